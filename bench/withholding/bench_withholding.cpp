// The view of the withholding register over a year of 20,000 registrations of 500 payees: the
// rows as plain data and the window's whole filling (rows, payees' names, grid, total), beside
// a plain ordered read of the same records on the date index through the engine in the same
// run.
#include "../support/azienda.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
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

void verifica(bool riuscito, const char* cosa) {
    if (!riuscito) throw std::runtime_error(cosa);
}

// The company "AB" of 2026 with its payees and a year of registrations, made once; the
// company's archives stay open as after the company choice.
void prepara() {
    static QTemporaryDir dati;
    static const bool fatta = [] {
        verifica(dati.isValid(), "cartella");
        aziendaprova(dati.path() + QLatin1Char('/'));
        {
            vmx::Transaction transazione(hpc);
            for (int p = 0; p < percipienti; ++p) {
                RecPc voce;
                voce.descrizione = QString::asprintf("Fornitore %05d", p);
                voce.tipo = p % 5 == 0 ? QStringLiteral("ag") : QStringLiteral("f");
                voce.mastro = QStringLiteral("00002");
                verifica(scrivirecord(hpc, QString::asprintf("%05d", 70000 + p), voce,
                                      vmx::PutInsert) == 0,
                         "percipiente");
            }
            verifica(transazione.commit() == 0, "commit pc");
        }
        aprikra();
        {
            vmx::Transaction transazione(hkra);
            for (int i = 0; i < registrazioni; ++i) {
                RecKra r;
                const int giorno = i * 365 / registrazioni;
                const QDate data = QDate(2026, 1, 1).addDays(giorno);
                r.data = data.toString(QStringLiteral("yyyyMMdd"));
                r.fornitore = QString::asprintf("%05d", 70000 + (i * 7) % percipienti);
                r.data_fornitore = r.fornitore + r.data;
                r.causale = i % 3 == 0 ? QStringLiteral("L1") : QStringLiteral("A");
                r.importo_lordo = 1000;
                r.imponibile = 1000;
                r.ritenuta = 200;
                verifica(scrivirecord(hkra, QString::asprintf("%08d", i + 1), r, vmx::PutInsert) ==
                             0,
                         "registrazione");
            }
            verifica(transazione.commit() == 0, "commit kra");
        }
        chiudikra();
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
