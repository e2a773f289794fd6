// The spreadsheet's "Salva" and "Apri" on a sheet of rows of 10 columns (nine numbers with a
// format and one SUM of them a row):
//   - "Salva" of 10,000 rows against libxlsxwriter writing the same cells, formats and formulas
//     with their values straight;
//   - "Apri" of 5,000 and 10,000 rows (50,000 and 100,000 cells) against unzipping the same
//     file and parsing its sheet XML without making cells;
//   - a SUM over the whole sheet against the same SUM over just the cells it finds.
#include "office/cella.h"
#include "office/leggifoglio.h"
#include "office/scrivifoglio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>
#include <memory>
#include <set>
#include <xlsxwriter.h>
#include <zip.h>

namespace {

constexpr int kRighe = 10000;
constexpr int kNumeri = 9;

QString percorso(const char* nome) {
    return QDir::tempPath() + QStringLiteral("/bench_office_") + QString::fromLatin1(nome);
}

double valore(int r, int c) {
    return (r * 31 + c * 7) % 1000 + 0.25 * c;
}

std::unique_ptr<QTableWidget> foglio(int righe = kRighe) {
    auto f = std::make_unique<QTableWidget>(righe, kNumeri + 1);
    for (int r = 0; r < righe; ++r) {
        for (int c = 0; c < kNumeri; ++c) {
            auto* cella = new CellaFoglio;
            cella->setData(Qt::EditRole, valore(r, c));
            cella->setData(ruoloformato, QStringLiteral("#.##0,00"));
            f->setItem(r, c, cella);
        }
        auto* somma = new CellaFoglio;
        somma->setData(Qt::EditRole, QStringLiteral("Sum(A%1:I%1)").arg(r + 1));
        f->setItem(r, kNumeri, somma);
    }
    return f;
}

void BM_Salva(benchmark::State& state) {
    const auto f = foglio();
    const QString file = percorso("salva.xlsx");
    for (auto _ : state)
        if (!scrivifoglioxlsx(*f, QStringLiteral("Foglio1"), file))
            state.SkipWithError("write failed");
}
BENCHMARK(BM_Salva)->Unit(benchmark::kMillisecond);

void BM_SalvaDiretto(benchmark::State& state) {
    const QByteArray file = QFile::encodeName(percorso("diretto.xlsx"));
    for (auto _ : state) {
        lxw_workbook* cartella = workbook_new(file.constData());
        lxw_worksheet* pagina = workbook_add_worksheet(cartella, "Foglio1");
        lxw_format* formato = workbook_add_format(cartella);
        format_set_num_format(formato, "#,##0.00");
        for (int r = 0; r < kRighe; ++r) {
            double somma = 0;
            for (int c = 0; c < kNumeri; ++c) {
                worksheet_write_number(pagina, r, c, valore(r, c), formato);
                somma += valore(r, c);
            }
            const QByteArray f = QStringLiteral("SUM(A%1:I%1)").arg(r + 1).toUtf8();
            worksheet_write_formula_num(pagina, r, kNumeri, f.constData(), formato, somma);
        }
        if (workbook_close(cartella) != LXW_NO_ERROR) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_SalvaDiretto)->Unit(benchmark::kMillisecond);

// The file of that many rows, written once a run.
QString fileapri(int righe) {
    static std::set<int> scritti;
    const QString file = percorso("apri") + QString::number(righe) + QStringLiteral(".xlsx");
    if (scritti.insert(righe).second)
        scrivifoglioxlsx(*foglio(righe), QStringLiteral("Foglio1"), file);
    return file;
}

void BM_Apri(benchmark::State& state) {
    const int righe = static_cast<int>(state.range(0));
    const QString file = fileapri(righe);
    QTableWidget f(righe, kNumeri + 1);
    for (auto _ : state) {
        FoglioLetto letto;
        if (!leggifoglio(file, &letto)) state.SkipWithError("read failed");
        letto.applica(f);
    }
}
BENCHMARK(BM_Apri)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ApriXml(benchmark::State& state) {
    const QString file = fileapri(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int errore = 0;
        zip_t* archivio = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &errore);
        zip_file_t* membro = zip_fopen(archivio, "xl/worksheets/sheet1.xml", 0);
        QByteArray dati;
        char blocco[65536];
        zip_int64_t letti = 0;
        while ((letti = zip_fread(membro, blocco, sizeof blocco)) > 0)
            dati.append(blocco, static_cast<qsizetype>(letti));
        zip_fclose(membro);
        zip_close(archivio);
        QXmlStreamReader x(dati);
        int valori = 0;
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"v") {
                benchmark::DoNotOptimize(x.readElementText().toDouble());
                ++valori;
            }
        benchmark::DoNotOptimize(valori);
    }
}
BENCHMARK(BM_ApriXml)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A running balance B(r) = B(r-1) + A(r) of that many rows: a change of A1 and the last value
// read again, every cell of the chain worked out anew. Linear in the rows: the time per row
// stays flat from 25,000 to 100,000.
void BM_SaldoProgressivo(benchmark::State& state) {
    const int righe = static_cast<int>(state.range(0));
    QTableWidget f(righe, 2);
    for (int r = 0; r < righe; ++r) {
        auto* a = new CellaFoglio;
        a->setData(Qt::EditRole, 1.0);
        f.setItem(r, 0, a);
        auto* b = new CellaFoglio;
        b->setData(Qt::EditRole,
                   r == 0 ? QStringLiteral("=A1") : QStringLiteral("=B%1+A%2").arg(r).arg(r + 1));
        f.setItem(r, 1, b);
    }
    double primo = 1;
    for (auto _ : state) {
        primo += 1;
        f.item(0, 0)->setData(Qt::EditRole, primo);
        const ValoreCella v = valorecella(f, righe, 2);
        if (v.numero != primo + righe - 1) state.SkipWithError("wrong balance");
    }
    state.SetItemsProcessed(state.iterations() * righe);
}
BENCHMARK(BM_SaldoProgressivo)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A SUM in B1 over that many numbers in column A, from A2, of a sheet 26 columns wide; A2
// changed and the sum read again: over the whole sheet below row 1 (A2:XFD1048576) against the
// range of just those cells (BM_SommaEsatta). The whole sheet reads the same cells and passes
// over the empty ones.
void sommaripetuta(benchmark::State& state, const QString& intervallo) {
    const int righe = static_cast<int>(state.range(0));
    QTableWidget f(righe + 1, 26);
    for (int r = 1; r <= righe; ++r) {
        auto* a = new CellaFoglio;
        a->setData(Qt::EditRole, 1.0);
        f.setItem(r, 0, a);
    }
    auto* somma = new CellaFoglio;
    somma->setData(Qt::EditRole, QStringLiteral("=SUM(%1)").arg(intervallo));
    f.setItem(0, 1, somma);
    double primo = 1;
    for (auto _ : state) {
        primo += 1;
        f.item(1, 0)->setData(Qt::EditRole, primo);
        if (valorecella(f, 1, 2).numero != primo + righe - 1) state.SkipWithError("wrong sum");
    }
    state.SetItemsProcessed(state.iterations() * righe);
}
void BM_SommaFoglioIntero(benchmark::State& state) {
    sommaripetuta(state, QStringLiteral("A2:XFD1048576"));
}
void BM_SommaEsatta(benchmark::State& state) {
    sommaripetuta(state, QStringLiteral("A2:A%1").arg(state.range(0) + 1));
}
BENCHMARK(BM_SommaFoglioIntero)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SommaEsatta)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
