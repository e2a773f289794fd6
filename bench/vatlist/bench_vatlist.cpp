// The collection of invoices issued from a year of 100,000 "iv" rows (50,000 documents of two
// rows, 2,000 clients) into the list of page 3, offscreen, beside a plain read of the same
// rows in the same order (index 2) through the engine in the same run; and the load of a
// working copy of 20,000 invoices issued beside the same rows put into the list from memory.
#include "../support/insiemi.h"
#include "../support/principale.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "company/installazione.h"
#include "company/nuovaazienda.h"
#include "vatlist/ELENCO.h"
#include "vatlist/copialavoro.h"
#include "vatlist/listaoperazioni.h"
#include "vatlist/raccolta.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

// Each document becomes two rows of iv, 100,000 in all, and the clients take turns, 25 documents
// each.
constexpr int documenti = 50000;
constexpr int clienti = 2000;

void verifica(bool riuscito, const char* cosa) {
    if (!riuscito) throw std::runtime_error(cosa);
}

// The company "AB" of 2015 with its clients and its year of invoices, made once.
void prepara() {
    // Static, so the folder lasts as long as the process, and declared before fatta because the
    // lambda uses it.
    static QTemporaryDir dati;
    // The initializer runs at the first call only, so each benchmark can call prepara() at no
    // further cost. If a step throws, fatta stays unset and the exception leaves prepara().
    static const bool fatta = [] {
        verifica(dati.isValid(), "cartella");
        // The order counts: the folder is set before the installation is prepared in it, and dataz
        // and civa are open before the company is created.
        cartelladati = dati.path() + QLatin1Char('/');
        dataodierna = QStringLiteral("30/12/2015");
        impostacostanti();
        messaggiotest::attiva();
        preparainstallazione();
        apridataz(0);
        apriciva(0);
        QString codice;
        verifica(creanuovaazienda({QStringLiteral("Studio AB"), QStringLiteral("Via Roma 1"),
                                   QStringLiteral("Milano"), QStringLiteral("00595000217"),
                                   QStringLiteral("2015")},
                                  &codice) == EsitoNuovaAzienda::Creata,
                 "azienda");
        // Code and year go into the globals before pr, ct and pc are opened, as these belong to
        // the company-year.
        codiceazienda = codice;
        annolavoro = QStringLiteral("2015");
        verifica(leggirecord(hdataz, 0, vmx::ModeEqual, codice, letturadataz) == 0, "dataz");
        apripr(0);
        aprict(0);
        apripc(0);
        {
            // The block ends the transaction's life before iv is opened and filled under its own.
            // Clients get the codes 80000 to 81999, which the invoices refer to.
            vmx::Transaction transazione(hpc);
            for (int c = 0; c < clienti; ++c) {
                RecPc cliente;
                cliente.descrizione = QString::asprintf("Cliente & figli %05d", c);
                cliente.tipo = QStringLiteral("c");
                cliente.mastro = QStringLiteral("00001");
                cliente.partita_iva = QString::asprintf("%011d", 1000000 + c);
                verifica(scrivirecord(hpc, QString::asprintf("%05d", 80000 + c), cliente,
                                      vmx::PutInsert) == 0,
                         "cliente");
            }
            verifica(transazione.commit() == 0, "commit pc");
        }
        apriiv();
        {
            vmx::Transaction transazione(hiv);
            // Row keys count on across documents, from 1 to 100,000, so the two rows of one
            // document have different keys but the same document and registration number.
            int chiave = 0;
            for (int d = 0; d < documenti; ++d) {
                for (const char* codice : {"22", "10"}) {
                    RecIv r;
                    r.numero_documento = QString::asprintf("%05d", 1 + d);
                    // Days stay within 1 to 28, valid in every month, and the months advance with
                    // the document number: document 0 falls on 01/01, document 25000 on 25/07 and
                    // the last in December. The product d * 12 stays below 600,000, well within an
                    // int.
                    r.data_registrazione =
                        QString::asprintf("%02d/%02d/2015", 1 + d % 28, 1 + d * 12 / documenti);
                    r.data_documento = r.data_registrazione;
                    // Characters 3 and 4 of "25/07/2015" are the month, "07".
                    r.mese = r.data_registrazione.mid(3, 2);
                    r.cliente = QString::asprintf("%05d", 80000 + d % clienti);
                    r.imponibile = 100.0 + d % 1000;
                    r.codice_iva = QString::fromLatin1(codice);
                    r.aliquota = r.codice_iva;
                    // The rate is the code read as a number. Document 250 has a taxable amount of
                    // 350, so its rows carry 77 at 22 and 35 at 10.
                    r.iva = r.imponibile * r.aliquota.toDouble() / 100;
                    r.numero_registrazione = QString::asprintf("%08d", 1 + d);
                    verifica(scrivirecord(hiv, QString::asprintf(" %d", ++chiave), r,
                                          vmx::PutInsert) == 0,
                             "riga");
                }
            }
            verifica(transazione.commit() == 0, "commit iv");
        }
        // Closed after the filling; LetturaOrdinata opens and closes it in each round, inside the
        // timed part.
        chiudiiv();
        return true;
    }();
    (void)fatta;
}

// Baseline: every row of "iv" in index-2 order, decoded, nothing else.
void LetturaOrdinata(benchmark::State& state) {
    prepara();
    int64_t lette = 0;
    for (auto _ : state) {
        apriiv();
        // Places the cursor before the first row of index 2, from where ModeNext walks on.
        VmxBOF(hiv, 2);
        RecIv r;
        // Any status other than 0 ends the walk, an error as well as the end of the rows. The
        // total is therefore checked after the loop.
        while (leggirecord(hiv, 2, vmx::ModeNext, QString(), r) == 0)
            ++lette;
        chiudiiv();
    }
    // Each round must have read 100,000 rows, so three rounds give 300,000. The cast makes the
    // product 64-bit.
    verifica(lette == int64_t(2 * documenti) * state.iterations(), "righe lette");
    state.counters["righe/s"] = benchmark::Counter(double(lette), benchmark::Counter::kIsRate);
}

// "Carica dati" of page 3: the walk, the documents, the rows into the list, shown offscreen.
void Raccolta(benchmark::State& state) {
    prepara();
    ListaOperazioni lista(Lista::FattureEmesse, nullptr);
    lista.impostacolonne();
    lista.resize(900, 500);
    lista.show();
    for (auto _ : state) {
        const EsitoRaccolta esito = raccoglidocumenti(Lista::FattureEmesse, CodiciIva{});
        lista.sostituisci(esito.righe);
        // Handles the events the new rows have posted, so their layout and painting count in the
        // same round.
        QApplication::processEvents();
        // The two rows of a document must have merged into one item: 100,000 rows give 50,000.
        verifica(lista.topLevelItemCount() == documenti, "documenti");
    }
    // Counts the rows read, not the documents listed, so the rate compares directly with that of
    // LetturaOrdinata.
    state.counters["righe/s"] =
        benchmark::Counter(double(2 * documenti) * state.iterations(), benchmark::Counter::kIsRate);
}

constexpr int righecopia = 20000;

// Rows as the list takes them, with twelve cells each, for clients whose codes prepara() creates.
// Both the baseline and the working copy start from these, so they fill the list with the same
// content.
std::vector<RigaOperazione> righeinmemoria() {
    std::vector<RigaOperazione> righe;
    for (int i = 0; i < righecopia; ++i) {
        RigaOperazione r;
        r.conto = QString::asprintf("%05d", 80000 + i % clienti);
        r.celle = {QString::asprintf("Cliente && figli %05d", i % clienti),
                   QString::asprintf("%011d", 1000000 + i % clienti),
                   QString(),
                   QStringLiteral("15/03/2015"),
                   QString::number(i + 1),
                   QString::number(100 + i % 1000),
                   QString::number(22 + i % 220),
                   QString(),
                   QString(),
                   QString(),
                   QString(),
                   QString()};
        righe.push_back(std::move(r));
    }
    return righe;
}

ELENCO& finestra() {
    // Made once and shared by the two benchmarks below. It is not deleted here, so no widget is
    // destroyed after the application object of mainqt has gone.
    static ELENCO* f = [] {
        // The archives, the company and edizioneelenco must be in place before the window is
        // built.
        prepara();
        edizioneelenco = 2016;
        auto* e = new ELENCO;
        e->show();
        DatiElenco dati;
        dati.righe(Lista::FattureEmesse) = righeinmemoria();
        // The copy is written under the window's own header, for apri() to find. Only the list of
        // invoices issued has rows. An empty result means success.
        verifica(scrivicopia(e->testatacopia(), dati).isEmpty(), "copia");
        return e;
    }();
    return *f;
}

// Baseline: the rows put into the list from memory through the same list operations.
void RigheDallaMemoria(benchmark::State& state) {
    ELENCO& f = finestra();
    // Built before the loop, so making the strings is not part of the baseline.
    const std::vector<RigaOperazione> righe = righeinmemoria();
    for (auto _ : state) {
        f.XPLV1->sostituisci(righe);
        QApplication::processEvents();
    }
    verifica(f.XPLV1->topLevelItemCount() == righecopia, "righe");
}

// "Apri": the eight files read and the window filled.
void AperturaCopia(benchmark::State& state) {
    ELENCO& f = finestra();
    for (auto _ : state) {
        // The answer is queued before each call, since apri() runs with no one there to reply.
        messaggiotest::accoda(RispostaSi);
        f.apri();
        QApplication::processEvents();
    }
    // Checked once at the end: the last opening must have replaced the rows, not added to them.
    verifica(f.XPLV1->topLevelItemCount() == righecopia, "righe");
}

// A working copy of 2,000 invoices issued and 200 rows in each other list, as "Salva" writes
// its eight files.
insiemi::Insieme copia(const QString& cartella) {
    // Builds contents only and writes nothing. Names carry a fixed year and company code, so
    // prepara() is not needed.
    insiemi::Insieme file;
    file.emplace_back(cartella + QStringLiteral("SPG2015AB.dat"),
                      contenutocopia(QStringList(27, QStringLiteral("Studio AB"))));
    for (Lista l : tutteleliste) {
        std::vector<RigaOperazione> righe;
        for (int i = 0; i < (l == Lista::FattureEmesse ? 2000 : 200); ++i) {
            QStringList celle;
            // As many cells as the list has columns, each a number taken from its place: row 3,
            // column 2 holds 23.
            for (size_t c = 0; c < colonne(l).size(); ++c)
                celle << QStringLiteral("%1").arg(i * 7 + static_cast<int>(c));
            righe.push_back({celle, QStringLiteral("00030")});
        }
        file.emplace_back(cartella + prefissolista(l) + QStringLiteral("2015AB.dat"),
                          contenutocopia(righelista(l, righe)));
    }
    return file;
}

void SalvaCopia(benchmark::State& state) {
    const QTemporaryDir dir;
    // The contents are built before salva starts its loop, so only the writing is timed. From the
    // second round on, the files replace those of the round before.
    insiemi::salva(state, copia(dir.path() + QLatin1Char('/')));
}

void SalvaCopiaPrima(benchmark::State& state) {
    const QTemporaryDir dir;
    // The same contents, each written to a .tmp file and then renamed in turn, for comparison with
    // SalvaCopia.
    insiemi::salvaprima(state, copia(dir.path() + QLatin1Char('/')), insiemi::primarinomina);
}

BENCHMARK(SalvaCopia)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(SalvaCopiaPrima)->Unit(benchmark::kMicrosecond)->UseRealTime();
// A round takes long, so the number is fixed instead of being searched for by the library.
BENCHMARK(LetturaOrdinata)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Raccolta)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(RigheDallaMemoria)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(AperturaCopia)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    // The default QApplication, because the lists and the window are widgets.
    return mainqt(argc, argv);
}
