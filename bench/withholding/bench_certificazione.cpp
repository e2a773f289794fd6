// "Carica dati" of the certification over a register of 20,000 registrations of 2,000 payees:
// the totals as plain rows and the window's whole filling of its list, beside a plain read of
// the same records in primary-key order through the engine in the same run.
#include "../support/insiemi.h"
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

// The certification's two files as "Salva" writes them: the front page's 26 lines and four
// rows of 22 boxes.
insiemi::Insieme voci(const QString& cartella) {
    QByteArray frontespizio, righe;
    for (int i = 0; i < 26; ++i)
        frontespizio += "01404480202 Studio Rossi\r\n";
    for (int i = 0; i < 4 * 22; ++i)
        righe += "RSSMRA45C12F205C 1.000,00\r\n";
    return {{cartella + QStringLiteral("01404480202.cug"), frontespizio},
            {cartella + QStringLiteral("01404480202.cu1"), righe}};
}

void SalvaCertificazione(benchmark::State& state) {
    const QTemporaryDir dir;
    insiemi::salva(state, voci(dir.path() + QLatin1Char('/')));
}

void SalvaCertificazionePrima(benchmark::State& state) {
    const QTemporaryDir dir;
    insiemi::salvaprima(state, voci(dir.path() + QLatin1Char('/')), insiemi::primaqsavefile);
}

BENCHMARK(SalvaCertificazione)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(SalvaCertificazionePrima)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(LetturaOrdinata)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Totali)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Finestra)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return mainqt(argc, argv);
}
