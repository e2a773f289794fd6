// Reports that read many records, each beside plain SQLite prepared statements computing the
// same lines over the same database file in the same run, the results compared to the cent
// inside the benchmark (a mismatch stops the run). A year of N sales rows (two a
// registration), N/2 purchase rows (with a non-deductible VAT posting for one in ten), N
// collections (two a sales registration, one in twenty entered by hand on an account) and N/2
// payments, 2,000 clients and 200 suppliers, March always holding 250 sales and 250 purchase
// registrations; N is TARVO_BENCH_N (default 1,000):
//   - BM_RiepilogoRE / BM_RiepilogoREGrezzo: the RE summary of the year, by account and line;
//   - BM_RegistroCassa / BM_RegistroCassaGrezzo: the cash book printout's composition, each
//     entry with its party's name and address, the year's totals;
//   - BM_LiquidazioneMese / BM_LiquidazioneMeseGrezzo: the settlement of March;
//   - BM_LiquidazioneAnno / BM_LiquidazioneAnnoGrezzo: the settlement of the year;
//   - BM_RegistroVenditeMese / BM_RegistroVenditeMeseGrezzo: the sales register of March;
//   - BM_RegistroAcquistiMese / BM_RegistroAcquistiMeseGrezzo: the purchase register of March;
//     BM_RegistroAcquistiMesePagine: the same composed whole (its pages compared to the
//     program's);
//   - BM_VociPeriodo / BM_VociPeriodoGrezzo: the collections of 1-7 March as the period list
//     reads them, every record whole; BM_VociPeriodoPagamenti / ...Grezzo: the payments of
//     1-14 March, the same way.
#include "../support/cartella.h"
#include "../support/principale.h"
#include "annoprova.h"
#include "cashbook/elenchi.h"
#include "cashbook/scadenzeaperte.h"
#include "cashbook/stampe.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/date.h"
#include "common/money.h"
#include "common/quadrore.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "common/valore.h"
#include "company/installazione.h"
#include "elencogrezzo.h"
#include "printing/rapporto.h"
#include "registrigrezzo.h"
#include "reports/riepilogore.h"
#include "riepilogogrezzo.h"
#include "vatregisters/registri.h"
#include "vatsettlement/liquidazione.h"

#include <QGuiApplication>
#include <QHash>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <map>
#include <sqlite3.h>
#include <string>

namespace {

int righe() {
    const char* n = std::getenv("TARVO_BENCH_N");
    return n ? std::max(20, std::atoi(n)) : 1000;
}

struct Anno {
    TempFolder folder;
    int n = righe();
    Anno() {
        cartelladati = folder.folder();
        annolavoro = QStringLiteral("2026");
        codiceazienda = QStringLiteral("AB");
        dataodierna = QStringLiteral("16/12/2026");
        preparainstallazione();
        apridataz(0);
        apriciva(0);
        riempiquadrore();
        letturadataz.ragione_sociale = QStringLiteral("Studio di prova");
        letturadataz.indirizzo = QStringLiteral("Via Mazzini 12");
        letturadataz.citta = QStringLiteral("20121 Milano MI");
        letturadataz.partita_iva = QStringLiteral("01234567890");
        check(creaarchivio<RecPc>(nomeannoazienda(QStringLiteral("pc"))) == 0, "create pc");
        check(creaarchivio<RecPp>(nomeannoazienda(QStringLiteral("pp"))) == 0, "create pp");
        check(creaarchivio<RecIv>(nomeannoazienda(QStringLiteral("iv"))) == 0, "create iv");
        check(creaarchivio<RecIa>(nomeannoazienda(QStringLiteral("ia"))) == 0, "create ia");
        check(creaarchivio<RecSi>(nomeannoazienda(QStringLiteral("si"))) == 0, "create si");
        apripc(0);
        apripp();
        apriiv();
        apriia();
        aprisi();
        vmx::Transaction riempimento({hpc, hpp, hiv, hia, hsi});
        check(riempimento.status() == 0, "begin");
        check(scrivirecord(hsi, QStringLiteral("1"), RecSi{}, vmx::PutInsert) == 0, "si");
        scriviannoprova(n);
        check(riempimento.commit() == 0, "commit");
        chiudisi();
        chiudiia();
        chiudiiv();
        chiudipp();
    }
};

Anno& anno() {
    static Anno fatto;
    return fatto;
}

Grezzo& grezzo() {
    anno();
    static Grezzo fatto;
    return fatto;
}

// The installation's database, open for the whole run as the program's is.
Grezzo& installazione() {
    anno();
    static Grezzo fatto(QStringLiteral("installazione.db"));
    return fatto;
}

void BM_RiepilogoRE(benchmark::State& state) {
    anno();
    apripc(0);
    const SommeRE atteso =
        riepilogogrezzo(grezzo(), QStringLiteral("20260101"), QStringLiteral("20261231"));
    for (auto _ : state) {
        const DatiQuadroRE dati =
            raccogliquadrore(QStringLiteral("20260101"), QStringLiteral("20261231"));
        const auto pagine =
            paginequadrore(dati, {dataodierna, "01/01/2026", "31/12/2026"}, true, 60);
        benchmark::DoNotOptimize(pagine.size());
        state.PauseTiming();
        confronta(dati, atteso);
        state.ResumeTiming();
    }
    chiudipc(0);
}

void BM_RiepilogoREGrezzo(benchmark::State& state) {
    for (auto _ : state) {
        const SommeRE s =
            riepilogogrezzo(grezzo(), QStringLiteral("20260101"), QStringLiteral("20261231"));
        benchmark::DoNotOptimize(s.totali);
    }
}

// ---- the cash book printout -----------------------------------------------------------------

QString colonna(const QString& t, int n) {
    return t.left(n).leftJustified(n, u' ');
}
QString cifra(Importo v, int n) {
    return formattaimporto(v).rightJustified(n, u' ').left(n);
}

// The entries' lines and the totals line, from one ordered query joined with the chart.
struct Cassa {
    QStringList righe;
    QString finale;
    int voci = 0;
};

Cassa cassagrezza() {
    Grezzo& g = grezzo();
    Cassa c;
    Importo incassi, pagamenti, netto, ritenute, spese, cassa, iva;
    check(sqlite3_exec(g.db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
    perogniriga(
        g.prepara("SELECT pp.f1, pp.f4, pp.f5, pp.f6, pp.f8, pp.f16, pp.f11, pp.f15, pp.f13, "
                  "pp.f14, pp.f12, pp.f18, c.f1, c.f2, c.f3, c.f6, c.f4, c.f5 FROM pp "
                  "LEFT JOIN pc c ON c.k = pp.f7 AND pp.f7 <> '' WHERE pp.i1 IS NOT NULL "
                  "ORDER BY pp.i1, pp.id"),
        [&](sqlite3_stmt* r) {
            const auto importo = [r](int i) {
                return Importo::dadouble(sqlite3_column_double(r, i));
            };
            const QString tipo = testo(r, 3);
            const bool incasso = tipo == u"c";
            const Importo pagato = importo(5);
            if (incasso) incassi += pagato;
            if (tipo == u"f") pagamenti += pagato;
            netto += importo(6);
            ritenute += importo(7);
            spese += importo(8);
            cassa += importo(9);
            iva += importo(10);
            const bool altro = sqlite3_column_int(r, 11) == 2;
            const QString numero = altro     ? QString()
                                   : incasso ? QString::number(numeroiniziale(testo(r, 1)))
                                             : testo(r, 1);
            ++c.voci;
            c.righe << QString(140, u'-')
                    << cifre(c.voci, 5) + u' ' + dataconbarre(dataggmmaaaa(testo(r, 0))) + u' ' +
                           colonna(numero, 17) + colonna(altro ? QString() : testo(r, 2), 10) +
                           u' ';
            const auto facoltativa = [&](int i) {
                return importo(i) == Importo() ? QString(13, u' ') : cifra(importo(i), 13);
            };
            c.righe << QString(6, u' ') + colonna(altro ? testo(r, 4) : testo(r, 12), 43) +
                           (incasso ? cifra(pagato, 13) : QString(13, u' ')) +
                           (tipo == u"f" ? cifra(pagato, 13) : QString(13, u' ')) + facoltativa(6) +
                           facoltativa(7) + facoltativa(8) + facoltativa(9) + facoltativa(10);
            if (!altro && sqlite3_column_type(r, 12) != SQLITE_NULL) {
                if (!testo(r, 13).trimmed().isEmpty()) c.righe << QString(6, u' ') + testo(r, 13);
                c.righe << QString(6, u' ') + testo(r, 14)
                        << QString(6, u' ') + testo(r, 15) + u' ' + testo(r, 16) + u' ' +
                               testo(r, 17);
            }
        });
    sqlite3_exec(g.db, "COMMIT", nullptr, nullptr, nullptr);
    c.finale = colonna(QStringLiteral("Totali progressivi:"), 49) + cifra(incassi, 13) +
               cifra(pagamenti, 13) + cifra(netto, 13) + cifra(ritenute, 13) + cifra(spese, 13) +
               cifra(cassa, 13) + cifra(iva, 13);
    return c;
}

OpzioniStampa anno2026() {
    OpzioniStampa o;
    o.dal = QStringLiteral("01/01/2026");
    o.al = QStringLiteral("31/12/2026");
    return o;
}

void BM_RegistroCassa(benchmark::State& state) {
    anno();
    apripc(0);
    const Cassa atteso = cassagrezza();
    for (auto _ : state) {
        const StampaComposta s = componiregistro(anno2026());
        benchmark::DoNotOptimize(s.pagine.size());
        state.PauseTiming();
        check(s.ultimoprogressivo == atteso.voci, "cash book entries");
        check(s.pagine.back().back() == atteso.finale, "cash book totals");
        check(inordine(s.pagine, atteso.righe), "cash book lines");
        state.ResumeTiming();
    }
    chiudipc(0);
}

void BM_RegistroCassaGrezzo(benchmark::State& state) {
    for (auto _ : state) {
        const Cassa c = cassagrezza();
        benchmark::DoNotOptimize(c.righe.size());
    }
}

// ---- the settlement and the sales register of a month ----------------------------------------

struct Mese {
    Importo imponibilevendite, ivavendite, splitiva, imponibileacquisti, ivaacquisti;
};

// The settlement's totals of March, or of the year (every row, as the year's settlement counts
// a split payment with no code too).
Mese mesegrezzo(bool annuale = false) {
    Grezzo& g = grezzo();
    Mese m;
    check(sqlite3_exec(g.db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
    perogniriga(g.prepara(annuale
                              ? "SELECT f5, f8, f17, f6 FROM iv"
                              : "SELECT f5, f8, f17, f6 FROM iv WHERE i13 >= '202603' AND i13 < "
                                "'202604' AND f6 <> ''"),
                [&](sqlite3_stmt* r) {
                    if (testo(r, 2) == u"1")
                        m.splitiva += Importo::dadouble(sqlite3_column_double(r, 1));
                    if (annuale && sqlite3_column_bytes(r, 3) == 0) return;
                    m.imponibilevendite += Importo::dadouble(sqlite3_column_double(r, 0));
                    m.ivavendite += Importo::dadouble(sqlite3_column_double(r, 1));
                });
    perogniriga(g.prepara(annuale
                              ? "SELECT f6, f9 FROM ia WHERE f7 <> ''"
                              : "SELECT f6, f9 FROM ia WHERE i14 >= '202603' AND i14 < '202604' "
                                "AND f7 <> ''"),
                [&](sqlite3_stmt* r) {
                    m.imponibileacquisti += Importo::dadouble(sqlite3_column_double(r, 0));
                    m.ivaacquisti += Importo::dadouble(sqlite3_column_double(r, 1));
                });
    sqlite3_exec(g.db, "COMMIT", nullptr, nullptr, nullptr);
    return m;
}

// The settlement of March, or of the year, against the baseline's totals.
void liquidazione(benchmark::State& state, bool annuale) {
    anno();
    const Mese atteso = mesegrezzo(annuale);
    SceltaLiquidazione scelta;
    scelta.periodo = annuale ? PeriodoIva::Anno : PeriodoIva::Mese;
    scelta.mese = 3;
    for (auto _ : state) {
        const Liquidazione l = calcolaliquidazione(scelta, 25.82);
        benchmark::DoNotOptimize(l.saldo);
        state.PauseTiming();
        check(l.acquistinormale.iva == atteso.ivaacquisti, "purchases VAT");
        check(l.acquistinormale.imponibile == atteso.imponibileacquisti, "purchases taxable");
        check(l.venditenormale.iva == atteso.ivavendite - atteso.splitiva, "sales VAT");
        check(l.splitiva == atteso.splitiva, "split payment");
        state.ResumeTiming();
    }
}

void BM_LiquidazioneMese(benchmark::State& state) {
    liquidazione(state, false);
}

void BM_LiquidazioneMeseGrezzo(benchmark::State& state) {
    for (auto _ : state) {
        const Mese m = mesegrezzo();
        benchmark::DoNotOptimize(m.ivavendite);
    }
}

void BM_LiquidazioneAnno(benchmark::State& state) {
    liquidazione(state, true);
}

void BM_LiquidazioneAnnoGrezzo(benchmark::State& state) {
    for (auto _ : state) {
        const Mese m = mesegrezzo(true);
        benchmark::DoNotOptimize(m.ivavendite);
    }
}

// A register of March composed by componi, its lines and entries compared with atteso's (and
// its totals line, when atteso has one).
template <typename F>
void registromese(benchmark::State& state, const RegistroMese& atteso, F&& componi) {
    OpzioniRegistro o;
    o.mese = 3;
    for (auto _ : state) {
        const RegistroComposto r = componi(o, 60);
        benchmark::DoNotOptimize(r.pagine.size());
        state.PauseTiming();
        confrontaregistro(r, atteso);
        state.ResumeTiming();
    }
}

void BM_RegistroVenditeMese(benchmark::State& state) {
    anno();
    apripc(0);
    registromese(state, registrogrezzo(grezzo(), installazione()), componiregistrovendite);
    chiudipc(0);
}

void BM_RegistroVenditeMeseGrezzo(benchmark::State& state) {
    for (auto _ : state) {
        const RegistroMese m = registrogrezzo(grezzo(), installazione());
        benchmark::DoNotOptimize(m.voci);
    }
}

void BM_RegistroAcquistiMese(benchmark::State& state) {
    anno();
    apripc(0);
    registromese(state, acquistigrezzo(grezzo(), installazione()), componiregistroacquisti);
    chiudipc(0);
}

void BM_RegistroAcquistiMeseGrezzo(benchmark::State& state) {
    for (auto _ : state) {
        const RegistroMese m = acquistigrezzo(grezzo(), installazione());
        benchmark::DoNotOptimize(m.voci);
    }
}

// The same register composed whole by plain SQLite: the same pages, entries and gaps, checked
// against the program's before the timing.
void BM_RegistroAcquistiMesePagine(benchmark::State& state) {
    anno();
    apripc(0);
    OpzioniRegistro o;
    o.mese = 3;
    const RegistroComposto programma = componiregistroacquisti(o, 60);
    chiudipc(0);
    const RegistroImpaginato fatto = acquistiimpaginati(grezzo(), installazione(), 60);
    check(fatto.pagine == programma.pagine, "register pages");
    check(fatto.voci == programma.ultimoprogressivo, "register entries");
    check(fatto.salti == programma.salti, "register gaps");
    for (auto _ : state) {
        const RegistroImpaginato m = acquistiimpaginati(grezzo(), installazione(), 60);
        benchmark::DoNotOptimize(m.pagine.size());
    }
    state.counters["pagine"] = static_cast<double>(fatto.pagine.size());
}

// ---- the period list of the cash book ---------------------------------------------------------

void listaperiodo(benchmark::State& state, const char* dal, const char* al, bool incassi) {
    anno();
    const std::vector<VocePp> atteso = vocigrezze(grezzo(), dal, al, incassi);
    for (auto _ : state) {
        const std::vector<VocePp> voci =
            vociperiodo(QString::fromLatin1(dal), QString::fromLatin1(al), incassi).value();
        benchmark::DoNotOptimize(voci.size());
        state.PauseTiming();
        check(stessevoci(voci, atteso), "period entries");
        state.ResumeTiming();
    }
}

void BM_VociPeriodo(benchmark::State& state) {
    listaperiodo(state, "20260301", "20260307", true);
}

void BM_VociPeriodoGrezzo(benchmark::State& state) {
    for (auto _ : state) {
        const std::vector<VocePp> voci = vocigrezze(grezzo(), "20260301", "20260307", true);
        benchmark::DoNotOptimize(voci.size());
    }
}

// The payments of 1-14 March, among twice as many collections of the same days.
void BM_VociPeriodoPagamenti(benchmark::State& state) {
    listaperiodo(state, "20260301", "20260314", false);
}

void BM_VociPeriodoPagamentiGrezzo(benchmark::State& state) {
    for (auto _ : state) {
        const std::vector<VocePp> voci = vocigrezze(grezzo(), "20260301", "20260314", false);
        benchmark::DoNotOptimize(voci.size());
    }
}

} // namespace

BENCHMARK(BM_RiepilogoRE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RiepilogoREGrezzo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistroCassa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistroCassaGrezzo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiquidazioneMese)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiquidazioneMeseGrezzo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiquidazioneAnno)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiquidazioneAnnoGrezzo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistroVenditeMese)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistroVenditeMeseGrezzo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistroAcquistiMese)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistroAcquistiMeseGrezzo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistroAcquistiMesePagine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VociPeriodo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VociPeriodoGrezzo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VociPeriodoPagamenti)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VociPeriodoPagamentiGrezzo)->Unit(benchmark::kMillisecond);

// The cash book's composition measures its lines in the printer's font.
int main(int argc, char** argv) {
    return mainqt<QGuiApplication>(argc, argv);
}
