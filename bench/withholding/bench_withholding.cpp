// The view of the withholding register over a year of 20,000 registrations of 500 payees: the
// rows as plain data and the window's whole filling (rows, payees' names, grid, total), beside
// a plain ordered read of the same records on the date index through the engine in the same
// run.
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "registro.h"
#include "withholding/VISRAK.h"
#include "withholding/ritenute.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

constexpr int registrazioni = 20000;
constexpr int percipienti = 500;

// The company "AB" of 2026 with its payees and a year of registrations, made once; the
// company's archives stay open as after the company choice.
void prepara() {
    static QTemporaryDir dati;
    static const bool fatta = [] {
        verifica(dati.isValid(), "cartella");
        aziendaprova(dati.path() + QLatin1Char('/'));
        popolaregistro(percipienti, registrazioni, [](int i) {
            return QDate(2026, 1, 1)
                .addDays(i * 365 / registrazioni)
                .toString(QStringLiteral("yyyyMMdd"));
        });
        return true;
    }();
    (void)fatta;
}

// Baseline: every registration in date order, decoded, nothing else.
void LetturaOrdinata(benchmark::State& state) {
    prepara();
    int64_t lette = 0;
    for (auto _ : state) {
        aprikra();
        VmxBOF(hkra, 1);
        RecKra r;
        while (leggirecord(hkra, 1, vmx::ModeNext, QString(), r) == 0)
            ++lette;
        chiudikra();
    }
    verifica(lette == int64_t(registrazioni) * state.iterations(), "righe lette");
    state.counters["righe/s"] = benchmark::Counter(double(lette), benchmark::Counter::kIsRate);
}

void Righe(benchmark::State& state) {
    prepara();
    int64_t lette = 0;
    for (auto _ : state)
        lette += static_cast<int64_t>(
            elencaritenute(QStringLiteral("20260101"), QStringLiteral("20261231")).size());
    verifica(lette == int64_t(registrazioni) * state.iterations(), "righe");
    state.counters["righe/s"] = benchmark::Counter(double(lette), benchmark::Counter::kIsRate);
}

void Finestra(benchmark::State& state) {
    prepara();
    VISRAK finestra;
    finestra.Text2->setText(QStringLiteral("31/12/2026"));
    int64_t righe = 0;
    for (auto _ : state) {
        finestra.caricadati();
        righe += finestra.righe->rowCount();
    }
    verifica(righe == int64_t(registrazioni) * state.iterations(), "griglia");
    state.counters["righe/s"] = benchmark::Counter(double(righe), benchmark::Counter::kIsRate);
}

BENCHMARK(LetturaOrdinata)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Righe)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Finestra)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return mainqt(argc, argv);
}
