// The VAT settlement over a year of 100,000 register rows (50,000 purchase and 50,000 sales
// rows spread over the twelve months and the installation's VAT codes), against a plain read
// of the same rows in primary-key order through the engine, in the same run:
//   - the quarterly settlement (both registers read once, a quarter's rows totalled);
//   - the annual settlement (every row totalled);
//   - the baseline: both registers read through, record by record, nothing decoded.
#include "../support/cartella.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "company/installazione.h"
#include "vatsettlement/liquidazione.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

// Measures the settlement calculation against a bare record walk, on data that one static Year
// writes into a temporary folder. Each benchmark calls year() before its timed loop, so the first
// call fills the archives and later ones reuse them. The two settlement benchmarks differ only in
// the period they pass to settle, which makes the call and keeps the result from being optimised
// away. The archives are left closed after filling, and the plain read opens and closes both
// registers in each iteration.
constexpr int kRowsPerRegister = 50000;

// Taken by i % 8, so three rows in eight carry 22 and each other code one in eight.
const char* const kCodes[] = {"22", "22", "22", "10", "4", "E", "N8", "2I"};

QString twoDigits(int n) {
    return QString::asprintf("%02d", n);
}

// folder is a member, so it exists before the constructor body uses it and lasts as long as the
// Year. The globals for folder, year and company are set before any archive is created or opened.
struct Year {
    TempFolder folder;
    Year() {
        cartelladati = folder.folder();
        annolavoro = QStringLiteral("2026");
        codiceazienda = QStringLiteral("AB");
        preparainstallazione();
        apriciva(0);
        check(creaarchivio<RecIa>(nomeannoazienda(QStringLiteral("ia"))) == 0, "create ia");
        check(creaarchivio<RecIv>(nomeannoazienda(QStringLiteral("iv"))) == 0, "create iv");
        check(creaarchivio<RecSi>(nomeannoazienda(QStringLiteral("si"))) == 0, "create si");
        apriia();
        apriiv();
        aprisi();
        vmx::Transaction filling({hia, hiv, hsi});
        check(filling.status() == 0, "begin");
        RecSi saldi;
        saldi.credito_anno_precedente = 1234.56;
        check(scrivirecord(hsi, QStringLiteral("1"), saldi, vmx::PutInsert) == 0, "put si");
        for (int i = 0; i < kRowsPerRegister; ++i) {
            // Integer division splits the rows into twelve near-equal runs: i = 4166 gives month
            // 1, 4167 gives 2 and 49999 gives 12, so no upper limit has to be applied.
            const int month = 1 + (i * 12) / kRowsPerRegister;
            const QString date = QStringLiteral("%1/%2/2026")
                                     .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                     .arg(twoDigits(month));
            const QString code = QString::fromLatin1(kCodes[i % std::size(kCodes)]);
            const QString number = QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0'));
            RecIa ia;
            ia.mese = twoDigits(month);
            ia.protocollo = QStringLiteral("%1").arg(i % 99999, 5, 10, QLatin1Char('0'));
            ia.numero_documento = QStringLiteral("F/%1").arg(i);
            ia.data_documento = date;
            ia.fornitore = QStringLiteral("%1").arg(100 + i % 2000, 5, 10, QLatin1Char('0'));
            ia.imponibile = 100.0 + (i % 1000) * 1.37;
            ia.codice_iva = code;
            ia.aliquota = QStringLiteral("22");
            ia.iva = ia.imponibile * 0.22;
            ia.data_registrazione = date;
            ia.conto = QStringLiteral("00060");
            ia.numero_registrazione = number;
            // Purchase keys take the odd numbers and sales keys the even ones: i = 0 writes 1 and
            // 2, i = 49999 writes 99999 and 100000. No key is common to the two registers.
            check(scrivirecord(hia, QLatin1Char(' ') + QString::number(2 * i + 1), ia,
                               vmx::PutInsert) == 0,
                  "put ia");
            RecIv iv;
            iv.mese = twoDigits(month);
            iv.numero_documento = QStringLiteral("%1").arg(i % 99999, 5, 10, QLatin1Char('0'));
            iv.data_documento = date;
            iv.cliente = QStringLiteral("%1").arg(3000 + i % 5000, 5, 10, QLatin1Char('0'));
            iv.imponibile = 200.0 + (i % 500) * 2.11;
            iv.codice_iva = code;
            iv.aliquota = QStringLiteral("22");
            iv.iva = iv.imponibile * 0.22;
            iv.data_registrazione = date;
            iv.conto = QStringLiteral("00070");
            iv.numero_registrazione = number;
            // Multiples of 10 meet only the even indexes of kCodes, so the 5,000 flagged rows
            // carry 22, 4 or N8.
            if (i % 10 == 0) iv.split_payment = QStringLiteral("1");
            iv.totale_documento = iv.imponibile + iv.iva;
            check(scrivirecord(hiv, QLatin1Char(' ') + QString::number(2 * i + 2), iv,
                               vmx::PutInsert) == 0,
                  "put iv");
        }
        check(filling.commit() == 0, "commit");
        chiudisi();
        chiudiiv();
        chiudiia();
    }
};

Year& year() {
    // The library may call a benchmark function several times while it settles the iteration
    // count; the static object keeps the filling to once per process.
    static Year made;
    return made;
}

// The baseline: the same rows in the same order through the engine, nothing decoded.
void BM_PlainReadOfBothRegisters(benchmark::State& state) {
    year();
    for (auto _ : state) {
        int rows = 0;
        apriia();
        apriiv();
        for (int32_t handle : {hia, hiv}) {
            VmxBOF(handle, 0);
            std::string found, primary;
            vmx::Record record;
            while (VmxGet(handle, 0, vmx::ModeNext, std::string(), found, primary, record) == 0)
                ++rows;
        }
        chiudiiv();
        chiudiia();
        // The loop above also ends on an error status, so the count proves that both registers
        // were read to the end.
        check(rows == 2 * kRowsPerRegister, "rows");
        benchmark::DoNotOptimize(rows);
    }
}

void settle(benchmark::State& state, PeriodoIva periodo) {
    year();
    SceltaLiquidazione scelta;
    scelta.periodo = periodo;
    // Quarter 2 is April to June, which the filling gives to i from 12500 to 24999, a quarter of
    // each register.
    scelta.trimestre = 2;
    scelta.prorata = true;
    scelta.percentualeprorata = 80;
    for (auto _ : state) {
        const Liquidazione l = calcolaliquidazione(scelta, 25.82);
        benchmark::DoNotOptimize(l.saldo);
    }
}

void BM_QuarterlySettlement(benchmark::State& state) {
    settle(state, PeriodoIva::Trimestre);
}
void BM_AnnualSettlement(benchmark::State& state) {
    settle(state, PeriodoIva::Anno);
}

} // namespace

BENCHMARK(BM_PlainReadOfBothRegisters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarterlySettlement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnnualSettlement)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
