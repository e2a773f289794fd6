// The sales VAT register of a year of 100,000 "iv" rows: its composition (rows per second) and
// its pages written to PDF (pages per second), beside a plain ordered read of the same rows
// through the engine in the same run.
#include "../support/azienda.h"
#include "common/rec_conti.h"
#include "common/rec_iva.h"
#include "printing/rapporto.h"
#include "printing/superficie.h"
#include "vatregisters/registri.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

// Times three stages over one shared set of rows: reading them back, composing them into register
// pages, and drawing those pages to a PDF. Each benchmark calls prepara before its timed loop, and
// only the first call builds the data, so the filling stays outside the measured time. prepara
// also sets the page globals, and righepagina goes from there into componiregistrovendite, so it
// must run before any composition.
constexpr int righe = 100000;
constexpr int clienti = 2000;

// The company "AB" of 2026 with its clients and a year of invoices of one to three rows each,
// made once; the company's archives stay open as after the company choice.
void prepara() {
    static QTemporaryDir dati;
    // The static initialiser runs the lambda on the first call only; later calls find the data in
    // place. dati is static too, so the folder outlives the benchmark that created it.
    static const bool fatta = [] {
        verifica(dati.isValid(), "cartella");
        aziendaprova(dati.path() + QLatin1Char('/'));
        {
            vmx::Transaction transazione(hpc);
            for (int c = 0; c < clienti; ++c) {
                RecPc cliente;
                cliente.descrizione = QString::asprintf("Cliente %05d", c);
                cliente.tipo = QStringLiteral("c");
                cliente.mastro = QStringLiteral("00001");
                verifica(scrivirecord(hpc, QString::asprintf("%05d", 80000 + c), cliente,
                                      vmx::PutInsert) == 0,
                         "cliente");
            }
            verifica(transazione.commit() == 0, "commit pc");
        }
        apriiv();
        {
            vmx::Transaction transazione(hiv);
            int documento = 0;
            const char* codici[] = {"22", "10", "4"};
            // i counts rows and moves only in the inner loop, while documento moves here.
            // Documents of 1, 2 and 3 rows average two, so 100,000 rows take 50,001 documents, the
            // last cut to one row by the test on i.
            for (int i = 0; i < righe; ++documento) {
                const int mese = 1 + documento * 12 / 50000;
                const int righedocumento = 1 + documento % 3;
                for (int k = 0; k < righedocumento && i < righe; ++k, ++i) {
                    RecIv r;
                    r.numero_documento = QString::asprintf("%05d", 1 + documento % 99999);
                    // Document 50000 gives 1 + 600000 / 50000 = 13, so the month is held at 12.
                    // Days stay within 1 to 28, valid in every month.
                    r.data_registrazione =
                        QString::asprintf("%02d/%02d/2026", 1 + documento % 28, std::min(mese, 12));
                    r.data_documento = r.data_registrazione;
                    r.mese = r.data_registrazione.mid(3, 2);
                    r.cliente = QString::asprintf("%05d", 80000 + documento % clienti);
                    r.imponibile = 100.0 + i % 1000;
                    r.codice_iva = QString::fromLatin1(codici[k]);
                    r.aliquota = r.codice_iva;
                    r.iva = r.imponibile * r.aliquota.toDouble() / 100;
                    r.totale_documento = 500;
                    // Year, month, day and number at fixed widths, so text order is date order and
                    // then number order: document 0 gives 2026010100001. The rows of one document
                    // share this value.
                    r.data_numero = QStringLiteral("2026") + r.mese + r.data_registrazione.left(2) +
                                    r.numero_documento;
                    // i runs on across documents, so no two rows get the same key.
                    verifica(
                        scrivirecord(hiv, QString::asprintf(" %d", i + 1), r, vmx::PutInsert) == 0,
                        "riga");
                }
            }
            verifica(transazione.commit() == 0, "commit iv");
        }
        chiudiiv();
        righepagina = 65;
        caratterestampa = QStringLiteral("Courier New");
        dimensionecarattere = 8;
        marginesinistro = QStringLiteral("10mm");
        marginealto = QStringLiteral("10mm");
        return true;
    }();
    (void)fatta;
}

OpzioniRegistro anno() {
    OpzioniRegistro o;
    o.periodo = true;
    o.dal = QStringLiteral("01/01/2026");
    o.al = QStringLiteral("31/12/2026");
    return o;
}

// Baseline: every row of "iv" in the register's order, decoded, nothing else.
void LetturaOrdinata(benchmark::State& state) {
    prepara();
    int64_t lette = 0;
    for (auto _ : state) {
        apriiv();
        VmxBOF(hiv, 13);
        RecIv r;
        // Any nonzero status ends the loop, a failure as well as the end of the rows.
        while (leggirecord(hiv, 13, vmx::ModeNext, QString(), r) == 0)
            ++lette;
        chiudiiv();
    }
    // lette adds up over the iterations, so a pass that stopped early shows here as a total below
    // 300,000.
    verifica(lette == int64_t(righe) * state.iterations(), "righe lette");
    state.counters["righe/s"] = benchmark::Counter(double(lette), benchmark::Counter::kIsRate);
}

void Composizione(benchmark::State& state) {
    prepara();
    int64_t pagine = 0;
    for (auto _ : state) {
        const RegistroComposto registro = componiregistrovendite(anno(), righepagina);
        pagine += static_cast<int64_t>(registro.pagine.size());
    }
    state.counters["righe/s"] =
        benchmark::Counter(double(righe) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["pagine"] = double(pagine) / state.iterations();
}

void PDF(benchmark::State& state) {
    prepara();
    // Composed once ahead of the loop, so composition is not part of the measured time.
    const RegistroComposto registro = componiregistrovendite(anno(), righepagina);
    QTemporaryDir uscita;
    for (auto _ : state) {
        Superficie superficie;
        componipagine(superficie, QString(), registro.pagine, true);
        verifica(salvapdf(uscita.filePath(QStringLiteral("registro.pdf")), superficie), "pdf");
    }
    state.counters["pagine/s"] = benchmark::Counter(
        double(registro.pagine.size()) * state.iterations(), benchmark::Counter::kIsRate);
}

// Fixed iteration counts replace the library's own search for one, and real time makes the rates
// per second of wall clock.
BENCHMARK(LetturaOrdinata)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Composizione)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(PDF)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return mainqt(argc, argv);
}
