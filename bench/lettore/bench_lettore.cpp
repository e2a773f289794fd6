// The reader program against the same reading done in the program's own process, and against
// libmdb alone, in the same run:
//   - "Apri" of a 10,000-row, 8-column .xls sheet (written by xlwt at the start) into the
//     spreadsheet's cells, with the reader the spreadsheet starts ahead (BM_ApriXls) or with
//     none (BM_ApriXlsSenza), against the same read done here as the program did it
//     before the reader (BM_ApriXlsPrima: freexl, the formula values, the cells; freexl alone
//     is importazione/BM_GrigliaFreexl);
//   - the import's table from the same sheet: "Connetti" then the sheet chosen
//     (BM_ConnettiEFoglio), and the sheet chosen again from the workbook kept open
//     (BM_FoglioXls), against the same done here as before (BM_ConnettiEFoglioPrima: freexl
//     opening the file for its names, then again for the sheet; BM_FoglioXlsPrima);
//   - the import's catalogue and its table "Order Details" (2,155 rows) of the Access sample
//     (BM_CatalogoAccess, BM_TabellaAccess: both, as a new connection reads them;
//     BM_SceltaAccess: the table again from the database connected, as the window does) against
//     libmdb doing the same here (BM_CatalogoQui, BM_TabellaQui) and the catalogue read in a
//     child forked from here, as the import did before the reader (BM_CatalogoAccessPrima);
//   - a request to the workbook kept open as long as a request may be, a name no sheet has
//     (BM_RichiestaLunga), against the same request with a one-letter name (BM_RichiestaBreve).
// The import's benches and "Apri" run with a reader started ahead, as the import program and the
// spreadsheet keep one; a connection's bench and "Apri" give it, untimed, the moment to start
// that the user's choosing a file gives it in the program.
// Wall-clock times: the reader's work is another process's.
#include "../support/cartella.h"
#include "../support/clienti.h"
#include "../support/letturafreexl.h"
#include "common/formulexls.h"
#include "common/lettore.h"
#include "common/librixls.h"
#include "importazione/sorgente.h"
#include "lettore/access.h"
#include "office/leggifoglio.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRighe = 10000;

// The reader started ahead after the last connection, given the time to be ready.
void attendilettore(benchmark::State& state) {
    state.PauseTiming();
    QCoreApplication::processEvents(); // as the program's events come between two of the user's
    usleep(30000);
    state.ResumeTiming();
}

// The sheet, written once a run.
const QString& libro() {
    static TempFolder cartella;
    static const QString file = scriviclienti(cartella.folder(), kRighe);
    return file;
}

// The CPU seconds of the children waited for so far.
double cpufigli(bool solosistema = false) {
    rusage uso{};
    getrusage(RUSAGE_CHILDREN, &uso);
    if (solosistema)
        return static_cast<double>(uso.ru_stime.tv_sec) +
               static_cast<double>(uso.ru_stime.tv_usec) / 1e6;
    return static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
           static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

// "Apri" with the reader the spreadsheet starts while the user chooses the file, or with none
// ahead, each read starting its own (BM_ApriXlsSenza).
void aprixls(benchmark::State& state, bool pronto) {
    lettorepronto(pronto);
    libro();
    const double prima = cpufigli(), sistema = cpufigli(true);
    for (auto _ : state) {
        attendilettore(state);
        FoglioLetto f;
        check(leggixls(libro(), &f), "leggixls");
        check(f.celle.size() == (kRighe + 1) * 8, "cells");
    }
    // The readers' own CPU (user and system), each waited for when its read ends.
    state.counters["lettore_ms"] =
        benchmark::Counter((cpufigli() - prima) * 1e3 / static_cast<double>(state.iterations()));
    state.counters["sistema_ms"] = benchmark::Counter((cpufigli(true) - sistema) * 1e3 /
                                                      static_cast<double>(state.iterations()));
}

void BM_ApriXls(benchmark::State& state) {
    aprixls(state, true);
}

void BM_ApriXlsSenza(benchmark::State& state) {
    aprixls(state, false);
}

// The program's read of a sheet before the reader, in its own process: the cells of the sheet
// with freexl, the formula values from the records; then each cell made by fai.
template <typename F> void leggiqui(const QString& percorso, F fai) {
    unsigned int righe = 0;
    unsigned short colonne = 0;
    const void* xls = aprifreexl(QFile::encodeName(percorso), righe, colonne);
    const FormuleXls formule = valoriformulexls(percorso, 0, righe, colonne);
    for (unsigned int r = 0; r < righe; ++r)
        for (unsigned short c = 0; c < colonne; ++c) {
            FreeXL_CellValue v;
            check(freexl_get_cell_value(xls, r, c, &v) == FREEXL_OK, "cell");
            QVariant valore;
            switch (v.type) {
            case FREEXL_CELL_INT:
                valore = static_cast<double>(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                valore = v.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                valore = QString::fromUtf8(v.value.text_value);
                break;
            default: {
                const auto f = formule.valori.find({static_cast<int>(r) + 1, c + 1});
                if (f == formule.valori.end()) continue;
                valore = f->second;
            }
            }
            fai(static_cast<int>(r), c, std::move(valore));
        }
    freexl_close(xls);
}

void BM_ApriXlsPrima(benchmark::State& state) {
    for (auto _ : state) {
        attendilettore(state); // the same pause, so that both start alike
        FoglioLetto f;
        leggiqui(libro(), [&f](int r, int c, QVariant valore) {
            CellaLetta cella;
            cella.riga = r + 1;
            cella.colonna = c + 1;
            cella.valore = std::move(valore);
            f.celle.push_back(std::move(cella));
        });
        check(f.celle.size() == (kRighe + 1) * 8, "cells");
    }
}

QString testonumero(double v) {
    if (v == static_cast<double>(static_cast<long long>(v)) && v > -1e15 && v < 1e15)
        return QString::number(static_cast<long long>(v));
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The import's table as it was read before the reader.
TabellaSorgente tabellaqui() {
    TabellaSorgente t;
    t.intestazioni = QStringList(8);
    t.righe = QList<QStringList>(kRighe, QStringList(8));
    leggiqui(libro(), [&t](int r, int c, const QVariant& valore) {
        (r == 0 ? t.intestazioni : t.righe[r - 1])[c] = valore.typeId() == QMetaType::Double
                                                            ? testonumero(valore.toDouble())
                                                            : valore.toString();
    });
    return t;
}

void BM_FoglioXlsPrima(benchmark::State& state) {
    for (auto _ : state)
        check(tabellaqui().righe.size() == kRighe, "rows");
}

// Connections as they go with a reader started ahead (the import program), or with none, when
// each read starts its reader (BM_…Senza).
void connettiefoglio(benchmark::State& state, bool pronto) {
    lettorepronto(pronto);
    for (auto _ : state) {
        attendilettore(state);
        const auto sorgente = aprisorgente(true, libro());
        check(sorgente->tabelle().size() == 1, "sheets");
        check(sorgente->leggi(QStringLiteral("Clienti")).righe.size() == kRighe, "rows");
    }
}

void BM_ConnettiEFoglio(benchmark::State& state) {
    connettiefoglio(state, true);
}

void BM_ConnettiEFoglioSenza(benchmark::State& state) {
    connettiefoglio(state, false);
}

void BM_ConnettiEFoglioPrima(benchmark::State& state) {
    const QByteArray file = QFile::encodeName(libro());
    for (auto _ : state) {
        attendilettore(state); // the same pause, so that both start alike
        const void* xls = nullptr;
        check(freexl_open(file.constData(), &xls) == FREEXL_OK, "open");
        const char* nome = nullptr;
        check(freexl_get_worksheet_name(xls, 0, &nome) == FREEXL_OK, "name");
        benchmark::DoNotOptimize(QString::fromUtf8(nome));
        freexl_close(xls);
        check(tabellaqui().righe.size() == kRighe, "rows");
    }
}

void BM_FoglioXls(benchmark::State& state) {
    lettorepronto(); // as the import program keeps one
    const auto sorgente = aprisorgente(true, libro());
    check(sorgente->tabelle().size() == 1, "sheets");
    for (auto _ : state)
        check(sorgente->leggi(QStringLiteral("Clienti")).righe.size() == kRighe, "rows");
}

void catalogo(benchmark::State& state, bool pronto) {
    lettorepronto(pronto);
    for (auto _ : state) {
        attendilettore(state);
        check(aprisorgente(false, QStringLiteral(TARVO_NWIND))->tabelle().size() == 8, "tables");
    }
}

void BM_CatalogoAccess(benchmark::State& state) {
    catalogo(state, true);
}

void BM_CatalogoAccessSenza(benchmark::State& state) {
    catalogo(state, false);
}

// The catalogue as the import read it before the reader program: libmdb in a child forked from
// this process, its answer through a pipe.
void BM_CatalogoAccessPrima(benchmark::State& state) {
    for (auto _ : state) {
        attendilettore(state); // the same pause, so that both start alike
        int tubo[2];
        check(pipe2(tubo, O_CLOEXEC) == 0, "pipe");
        const pid_t pid = fork();
        if (pid == 0) {
            const QByteArray b = tabelleaccess(TARVO_NWIND);
            _exit(write(tubo[1], b.constData(), static_cast<size_t>(b.size())) == b.size() ? 0 : 4);
        }
        close(tubo[1]);
        QByteArray risposta;
        char buffer[65536];
        for (ssize_t n; (n = read(tubo[0], buffer, sizeof buffer)) > 0;)
            risposta.append(buffer, n);
        close(tubo[0]);
        int stato = 0;
        waitpid(pid, &stato, 0);
        check(WIFEXITED(stato) && WEXITSTATUS(stato) == 0 && !risposta.isEmpty(), "child");
    }
}

void BM_CatalogoQui(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(tabelleaccess(TARVO_NWIND));
}

// The catalogue is read when the database is opened, the table when it is chosen: both here.
void BM_TabellaAccess(benchmark::State& state) {
    lettorepronto(); // as the import program keeps one
    for (auto _ : state) {
        attendilettore(state);
        const auto sorgente = aprisorgente(false, QStringLiteral(TARVO_NWIND));
        check(sorgente->leggi(QStringLiteral("Order Details")).righe.size() == 2155, "rows");
    }
}

// The table chosen again from the database connected once, as the window does.
void BM_SceltaAccess(benchmark::State& state) {
    lettorepronto(); // as the import program keeps one
    const auto sorgente = aprisorgente(false, QStringLiteral(TARVO_NWIND));
    for (auto _ : state)
        check(sorgente->leggi(QStringLiteral("Order Details")).righe.size() == 2155, "rows");
}

void BM_TabellaQui(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(tabelleaccess(TARVO_NWIND));
        benchmark::DoNotOptimize(tabellaaccess(TARVO_NWIND, "Order Details"));
    }
}

void richiesta(benchmark::State& state, qsizetype lunghezza) {
    CartellaXls cartella(libro());
    check(cartella.fogli().esito == LetturaXls::Letto, "sheets");
    const QString nome(lunghezza, u'x');
    const CellaXls nessuna = [](const LetturaXls&, int, int, QVariant) {};
    for (auto _ : state)
        check(cartella.foglio(nome, nessuna).esito == LetturaXls::NonXls, "answer");
}

void BM_RichiestaLunga(benchmark::State& state) {
    richiesta(state, massimarichiesta);
}

void BM_RichiestaBreve(benchmark::State& state) {
    richiesta(state, 1);
}

} // namespace

BENCHMARK(BM_ApriXls)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApriXlsSenza)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApriXlsPrima)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConnettiEFoglio)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConnettiEFoglioSenza)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConnettiEFoglioPrima)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FoglioXls)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FoglioXlsPrima)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CatalogoAccess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CatalogoAccessSenza)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CatalogoAccessPrima)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CatalogoQui)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TabellaAccess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceltaAccess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TabellaQui)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RichiestaLunga)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RichiestaBreve)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
