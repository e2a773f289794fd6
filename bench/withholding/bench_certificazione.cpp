// "Carica dati" of the certification over a register of 20,000 registrations of 2,000 payees:
// the totals as plain rows and the window's whole filling of its list, beside a plain read of
// the same records in primary-key order through the engine in the same run.
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "registro.h"
#include "withholding/CU2016.h"
#include "withholding/certificazione.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

constexpr int registrazioni = 20000;
constexpr int percipienti = 2000;

void prepara() {
    static QTemporaryDir dati;
    static const bool fatta = [] {
        verifica(dati.isValid(), "cartella");
        aziendaprova(dati.path() + QLatin1Char('/'));
        popolaregistro(percipienti, registrazioni, [](int) { return QStringLiteral("20150315"); });
        return true;
    }();
    (void)fatta;
}

// Baseline: every registration in primary-key order, decoded, nothing else.
void LetturaOrdinata(benchmark::State& state) {
    prepara();
    int64_t lette = 0;
    for (auto _ : state) {
        aprikra();
        VmxBOF(hkra, 0);
        RecKra r;
        while (leggirecord(hkra, 0, vmx::ModeNext, QString(), r) == 0)
            ++lette;
        chiudikra();
    }
    verifica(lette == int64_t(registrazioni) * state.iterations(), "righe lette");
    state.counters["righe/s"] = benchmark::Counter(double(lette), benchmark::Counter::kIsRate);
}

void Totali(benchmark::State& state) {
    prepara();
    const QStringList chiavi = percipienticertificazione();
    verifica(chiavi.size() == percipienti, "percipienti");
    int64_t righe = 0;
    for (auto _ : state)
        righe += static_cast<int64_t>(totalizzaritenute(chiavi).size());
    verifica(righe == int64_t(2 * percipienti) * state.iterations(), "totali");
    state.counters["righe/s"] = benchmark::Counter(double(righe), benchmark::Counter::kIsRate);
}

void Finestra(benchmark::State& state) {
    prepara();
    // The company-year of the register; the year warning has no window here.
    CU2016 finestra;
    int64_t righe = 0;
    for (auto _ : state) {
        finestra.XPLV1->clear();
        finestra.command6->click();
        righe += finestra.XPLV1->topLevelItemCount();
    }
    verifica(righe == int64_t(2 * percipienti) * state.iterations(), "elenco");
    state.counters["righe/s"] = benchmark::Counter(double(righe), benchmark::Counter::kIsRate);
}

BENCHMARK(LetturaOrdinata)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Totali)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Finestra)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return mainqt(argc, argv);
}
