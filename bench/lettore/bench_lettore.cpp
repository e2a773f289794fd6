// The reader program against the same reading done in the program's own process, and against
// the libraries alone, in the same run:
//   - "Apri" of a 10,000-row, 8-column .xls sheet (written by xlwt at the start) into the
//     spreadsheet's cells (BM_ApriXls), against the reader's own work done here
//     (BM_XlsQui: freexl, the formula values and the cells, as the program did before the
//     reader) and freexl alone reading every cell (BM_Freexl);
//   - the import's table from the same sheet (BM_TabellaXls);
//   - the import's catalogue and its table "Order Details" (2,155 rows) of the Access sample
//     (BM_CatalogoAccess, BM_TabellaAccess) against libmdb doing the same here
//     (BM_CatalogoQui, BM_TabellaQui).
// Wall-clock times: the reader's work is another process's.
#include "../support/cartella.h"
#include "importazione/sorgente.h"
#include "lettore/access.h"
#include "lettore/excel.h"
#include "office/leggifoglio.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstring>
#include <freexl.h>

namespace {

constexpr int kRighe = 10000;

const char* script = R"(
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

// The sheet, written once a run.
const QString& libro() {
    static TempFolder cartella;
    static const QString file = [] {
        const QString f = cartella.folder() + QStringLiteral("clienti.xls");
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QString::fromUtf8(script), f, QString::number(kRighe)});
        check(python.waitForFinished(120000) && python.exitCode() == 0, "xlwt");
        return f;
    }();
    return file;
}

void BM_ApriXls(benchmark::State& state) {
    for (auto _ : state) {
        FoglioLetto f;
        check(leggixls(libro(), &f), "leggixls");
        check(f.celle.size() == (kRighe + 1) * 8, "cells");
    }
}

void BM_XlsQui(benchmark::State& state) {
    const QByteArray file = QFile::encodeName(libro());
    for (auto _ : state) {
        const LetturaXls l = leggilibro(file, 0);
        check(l.celle.size() == (kRighe + 1) * 8, "cells");
    }
}

void BM_Freexl(benchmark::State& state) {
    const QByteArray file = QFile::encodeName(libro());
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
}

void BM_TabellaXls(benchmark::State& state) {
    for (auto _ : state) {
        const TabellaSorgente t = aprisorgente(true, libro())->leggi(QStringLiteral("Clienti"));
        check(t.righe.size() == kRighe, "rows");
    }
}

void BM_CatalogoAccess(benchmark::State& state) {
    for (auto _ : state)
        check(aprisorgente(false, QStringLiteral(TARVO_NWIND))->tabelle().size() == 8, "tables");
}

void BM_CatalogoQui(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(tabelleaccess(TARVO_NWIND));
}

// The catalogue is read when the database is opened, the table when it is chosen: both here.
void BM_TabellaAccess(benchmark::State& state) {
    for (auto _ : state) {
        const auto sorgente = aprisorgente(false, QStringLiteral(TARVO_NWIND));
        check(sorgente->leggi(QStringLiteral("Order Details")).righe.size() == 2155, "rows");
    }
}

void BM_TabellaQui(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(tabelleaccess(TARVO_NWIND));
        benchmark::DoNotOptimize(tabellaaccess(TARVO_NWIND, "Order Details"));
    }
}

} // namespace

BENCHMARK(BM_ApriXls)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_XlsQui)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Freexl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TabellaXls)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CatalogoAccess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CatalogoQui)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TabellaAccess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TabellaQui)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
