// The import programs against their libraries alone, in the same run:
//   - the sibling copy of a chart of 50,000 clients and suppliers into an empty company-year,
//     against plain SQLite inserting the same records in one transaction with a prepared
//     statement;
//   - filling the import grid from a 10,000-row .xls sheet, against freexl reading every cell
//     of it.
#include "../support/cartella.h"
#include "common/accesso.h"
#include "common/password.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "importarchivi/messaggi.h"
#include "importarchivi/prx1.h"
#include "importazione/Form1.h"
#include "importazione/griglia.h"
#include "siblingimport/copia.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <benchmark/benchmark.h>
#include <cstring>
#include <freexl.h>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kConti = 50000;
constexpr int kRighe = 10000;

RecPc conto(int i) {
    RecPc r;
    r.descrizione = QStringLiteral("Cliente %1").arg(i);
    r.indirizzo = QStringLiteral("Via Roma %1").arg(i % 300);
    r.citta = QStringLiteral("Forlì");
    r.provincia = QStringLiteral("FC");
    r.cap = QStringLiteral("47121");
    r.partita_iva = QStringLiteral("01404480202");
    r.tipo = i % 5 == 0 ? QStringLiteral("f") : QStringLiteral("c");
    r.mastro = i % 5 == 0 ? QStringLiteral("00002") : QStringLiteral("00001");
    r.codice_completo = r.mastro + QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
    r.pagamento = QStringLiteral("Rimessa diretta a vista");
    r.email = QStringLiteral("cliente%1@esempio.it").arg(i);
    return r;
}

QString chiave(int i) {
    return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
}

void BM_CopiaSibling(benchmark::State& state) {
    TempFolder origine;
    const QString o = origine.folder();
    check(creaarchivio<RecPc>(o + QStringLiteral("2015XYpc")) == 0, "create source");
    int32_t h = 0;
    check(apriarchivio(o + QStringLiteral("2015XYpc"), h, passwordarchivio) == 0, "open source");
    check(VmxBegin(h) == 0, "begin");
    for (int i = 1; i <= kConti; ++i)
        check(scrivirecord(h, chiave(i), conto(i), vmx::PutInsert) == 0, "fill source");
    check(VmxCommit(h) == 0, "commit");
    VmxClose(h);
    std::vector<std::unique_ptr<TempFolder>> cartelle; // removed after the timing
    for (auto _ : state) {
        state.PauseTiming();
        cartelle.push_back(std::make_unique<TempFolder>());
        importa::impostacartella(cartelle.back()->folder());
        importa::codiceazienda = QStringLiteral("AB");
        importa::annolavoro = QStringLiteral("2026");
        check(creaarchivio<RecPc>(importa::nomeannoazienda(QStringLiteral("pc"))) == 0, "pc");
        check(creaarchivio<RecPr>(importa::nomeannoazienda(QStringLiteral("pr"))) == 0, "pr");
        state.ResumeTiming();
        check(copiaanagrafiche(o + QStringLiteral("2015XYPC")), "copy");
    }
    state.counters["conti"] = kConti;
}

// The same records, read from memory, inserted by one prepared statement in one transaction.
void BM_CopiaSQLite(benchmark::State& state) {
    std::vector<vmx::Record> righe;
    righe.reserve(kConti);
    for (int i = 1; i <= kConti; ++i)
        righe.push_back(conto(i).toRecord());
    std::vector<std::unique_ptr<TempFolder>> cartelle;
    for (auto _ : state) {
        state.PauseTiming();
        cartelle.push_back(std::make_unique<TempFolder>());
        sqlite3* db = nullptr;
        check(sqlite3_open(
                  (cartelle.back()->folder() + QStringLiteral("base.db")).toUtf8().constData(),
                  &db) == SQLITE_OK,
              "open");
        std::string crea = "CREATE TABLE pc(k TEXT UNIQUE";
        std::string inserisci = "INSERT INTO pc VALUES(?";
        for (int c = 1; c <= 41; ++c) {
            crea += ", f" + std::to_string(c);
            inserisci += ",?";
        }
        crea += ", i1 TEXT); CREATE INDEX pc_i1 ON pc(i1)";
        inserisci += ",?)";
        check(sqlite3_exec(db, crea.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK, "create");
        state.ResumeTiming();
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(db, inserisci.c_str(), -1, &s, nullptr) == SQLITE_OK, "prepare");
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
        for (int i = 0; i < kConti; ++i) {
            const std::string k = chiave(i + 1).toStdString();
            sqlite3_bind_text(s, 1, k.c_str(), -1, SQLITE_TRANSIENT);
            const vmx::Record& r = righe[static_cast<size_t>(i)];
            for (size_t c = 0; c < r.size(); ++c) {
                const int p = static_cast<int>(c) + 2;
                if (const auto* t = std::get_if<std::string>(&r[c]))
                    sqlite3_bind_text(s, p, t->c_str(), -1, SQLITE_TRANSIENT);
                else if (const auto* d = std::get_if<double>(&r[c]))
                    sqlite3_bind_double(s, p, *d);
                else if (const auto* n = std::get_if<int16_t>(&r[c]))
                    sqlite3_bind_int(s, p, *n);
            }
            const auto* nome = std::get_if<std::string>(&r[0]);
            sqlite3_bind_text(s, 43, nome ? nome->substr(0, 30).c_str() : "", -1, SQLITE_TRANSIENT);
            check(sqlite3_step(s) == SQLITE_DONE, "insert");
            sqlite3_reset(s);
        }
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
    state.counters["conti"] = kConti;
}

const char* foglio = R"(
import sys, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('Clienti')
for c, v in enumerate(["Nome", "Indirizzo", "Città", "Provincia", "CAP", "P.IVA", "Email", "Telefono"]):
    ws.write(0, c, v)
for r in range(1, int(sys.argv[2]) + 1):
    ws.write(r, 0, "Cliente %d" % r); ws.write(r, 1, "Via Roma %d" % (r % 300))
    ws.write(r, 2, "Forlì"); ws.write(r, 3, "FC"); ws.write(r, 4, 47121)
    ws.write(r, 5, "01404480202"); ws.write(r, 6, "c%d@esempio.it" % r); ws.write(r, 7, 543000000 + r)
wb.save(sys.argv[1])
)";

QString scrivifoglio(const QString& cartella) {
    const QString file = cartella + QStringLiteral("clienti.xls");
    QProcess python;
    python.start(QFile::exists(QStringLiteral("/usr/bin/python3"))
                     ? QStringLiteral("/usr/bin/python3")
                     : QStringLiteral("python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(foglio), file, QString::number(kRighe)});
    check(python.waitForFinished(120000) && python.exitCode() == 0, "xlwt");
    return file;
}

void BM_GrigliaXls(benchmark::State& state) {
    TempFolder cartella;
    const QString file = scrivifoglio(cartella.folder());
    const importa::messaggitest::Ambito silenzio;
    FormImportazione f(cartella.folder());
    f.option11->click();
    f.text99->setText(file);
    f.connetti();
    f.combo1->setCurrentIndex(0);
    for (auto _ : state) {
        f.sceglitabella();
        check(f.Grid1->rowCount() == kRighe, "rows");
    }
    state.counters["righe"] = kRighe;
}

void BM_GrigliaFreexl(benchmark::State& state) {
    TempFolder cartella;
    const QByteArray file = scrivifoglio(cartella.folder()).toUtf8();
    for (auto _ : state) {
        const void* xls = nullptr;
        check(freexl_open(file.constData(), &xls) == FREEXL_OK, "open");
        check(freexl_select_active_worksheet(xls, 0) == FREEXL_OK, "sheet");
        unsigned int righe = 0;
        unsigned short colonne = 0;
        freexl_worksheet_dimensions(xls, &righe, &colonne);
        size_t caratteri = 0;
        for (unsigned int r = 0; r < righe; ++r)
            for (unsigned short c = 0; c < colonne; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(xls, r, c, &v) == FREEXL_OK &&
                    (v.type == FREEXL_CELL_TEXT || v.type == FREEXL_CELL_SST_TEXT))
                    caratteri += std::strlen(v.value.text_value);
            }
        benchmark::DoNotOptimize(caratteri);
        freexl_close(xls);
    }
    state.counters["righe"] = kRighe;
}

BENCHMARK(BM_CopiaSibling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopiaSQLite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrigliaXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrigliaFreexl)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
