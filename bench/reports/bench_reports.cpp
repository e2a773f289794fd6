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
//   - BM_RegistroVenditeMese / BM_RegistroVenditeMeseGrezzo: the sales register of March;
//   - BM_RegistroAcquistiMese / BM_RegistroAcquistiMeseGrezzo: the purchase register of March;
//   - BM_VociPeriodo / BM_VociPeriodoGrezzo: the collections of 1-7 March as the period list
//     reads them, every record whole; BM_VociPeriodoPagamenti / ...Grezzo: the payments of
//     1-14 March, the same way.
#include "../support/cartella.h"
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
#include "printing/rapporto.h"
#include "reports/riepilogore.h"
#include "riepilogogrezzo.h"
#include "vatregisters/registri.h"
#include "vatsettlement/liquidazione.h"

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

// Every line of righe stands in the pages, in the same order.
bool inordine(const std::vector<QStringList>& pagine, const QStringList& righe) {
    qsizetype i = 0;
    for (const QStringList& pagina : pagine)
        for (const QString& riga : pagina)
            if (i < righe.size() && riga == righe[i]) ++i;
    return i == righe.size();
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

Mese mesegrezzo() {
    Grezzo& g = grezzo();
    Mese m;
    check(sqlite3_exec(g.db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
    perogniriga(g.prepara("SELECT f5, f8, f17, f6 FROM iv WHERE i13 >= '202603' AND i13 < "
                          "'202604' AND f6 <> ''"),
                [&](sqlite3_stmt* r) {
                    m.imponibilevendite += Importo::dadouble(sqlite3_column_double(r, 0));
                    m.ivavendite += Importo::dadouble(sqlite3_column_double(r, 1));
                    if (testo(r, 2) == u"1")
                        m.splitiva += Importo::dadouble(sqlite3_column_double(r, 1));
                });
    perogniriga(g.prepara("SELECT f6, f9 FROM ia WHERE i14 >= '202603' AND i14 < '202604' AND "
                          "f7 <> ''"),
                [&](sqlite3_stmt* r) {
                    m.imponibileacquisti += Importo::dadouble(sqlite3_column_double(r, 0));
                    m.ivaacquisti += Importo::dadouble(sqlite3_column_double(r, 1));
                });
    sqlite3_exec(g.db, "COMMIT", nullptr, nullptr, nullptr);
    return m;
}

void BM_LiquidazioneMese(benchmark::State& state) {
    anno();
    const Mese atteso = mesegrezzo();
    SceltaLiquidazione scelta;
    scelta.periodo = PeriodoIva::Mese;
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

void BM_LiquidazioneMeseGrezzo(benchmark::State& state) {
    for (auto _ : state) {
        const Mese m = mesegrezzo();
        benchmark::DoNotOptimize(m.ivavendite);
    }
}

// The sales register of March: its entries' lines, as the register prints them (the same
// amount and number formatting), and its totals line.
struct RegistroMese {
    int voci = 0;
    QString totale;
    QStringList righe; // each document's name line or a continuation line, in order
};

QString vuotoazero(double importo) {
    return importo == 0.0 ? QString() : importoregistro(importo);
}

RegistroMese registrogrezzo() {
    Grezzo& g = grezzo();
    RegistroMese m;
    Importo imponibile, iva;
    // The codes' descriptions, from the installation's database.
    QHash<QString, QString> descrizioni;
    const Grezzo installazione(QStringLiteral("installazione.db"));
    perogniriga(installazione.prepara("SELECT f1, f4 FROM civa"), [&](sqlite3_stmt* r) {
        if (!descrizioni.contains(testo(r, 0))) descrizioni.insert(testo(r, 0), testo(r, 1));
    });
    QString precedente;
    check(sqlite3_exec(g.db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
    perogniriga(g.prepara("SELECT iv.f2, iv.f5, iv.f8, iv.f6, c.f1, iv.f7, iv.f17, iv.f22, iv.f23, "
                          "iv.f10, iv.f9, iv.f3 FROM iv LEFT JOIN pc c ON c.k = iv.f4 WHERE iv.i13 "
                          ">= '202603' AND "
                          "iv.i13 < '202604' ORDER BY iv.i13, iv.id"),
                [&](sqlite3_stmt* r) {
                    const QString numero = testo(r, 0);
                    if (numero.startsWith(u'2')) return;
                    const double imp = sqlite3_column_double(r, 1),
                                 imposta = sqlite3_column_double(r, 2);
                    QString nota;
                    if (!testo(r, 3).isEmpty()) {
                        nota = descrizioni.value(testo(r, 3));
                        imponibile += Importo::dadouble(imp);
                        iva += Importo::dadouble(imposta);
                    }
                    if (testo(r, 6) == u"1") nota = QStringLiteral("Split payment");
                    const double valorealiquota = valoretesto(testo(r, 5));
                    const QString aliquota =
                        valorealiquota == 0.0 ? QString() : testovalore(valorealiquota);
                    QString totale =
                        importoregistro(sqlite3_column_double(r, 7) + sqlite3_column_double(r, 8));
                    if (totale.size() > 10) totale = totale.right(10);
                    const QString importi = vuotoazero(imp).rightJustified(10) + u' ' +
                                            aliquota.rightJustified(4) +
                                            vuotoazero(imposta).rightJustified(10);
                    const QString coda = u' ' + colonnasinistra(nota, 15) +
                                         vuotoazero(sqlite3_column_double(r, 9)).rightJustified(10);
                    if (numero != precedente) {
                        ++m.voci;
                        const double valorenumero = valoretesto(numero);
                        m.righe << cifre(m.voci, 5) + u' ' + testo(r, 10) + QStringLiteral("  ") +
                                       (valorenumero == 0.0 ? QString() : testovalore(valorenumero))
                                           .rightJustified(5) +
                                       u' ' + testo(r, 11);
                        m.righe << QString(6, u' ') + colonnasinistra(testo(r, 4), 30) + importi +
                                       totale.rightJustified(10) + coda;
                    } else {
                        m.righe << QString(36, u' ') + importi + QString(10, u' ') + coda;
                    }
                    precedente = numero;
                });
    sqlite3_exec(g.db, "COMMIT", nullptr, nullptr, nullptr);
    m.totale = QString(17, u' ') + formattaimporto(imponibile).rightJustified(14) +
               formattaimporto(iva).rightJustified(14);
    return m;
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
        bool totale = atteso.totale.isEmpty();
        for (const QString& riga : r.pagine.back())
            totale = totale || riga == atteso.totale;
        check(totale, "register totals");
        check(r.ultimoprogressivo == atteso.voci, "register entries");
        check(inordine(r.pagine, atteso.righe), "register lines");
        state.ResumeTiming();
    }
}

void BM_RegistroVenditeMese(benchmark::State& state) {
    anno();
    apripc(0);
    registromese(state, registrogrezzo(), componiregistrovendite);
    chiudipc(0);
}

void BM_RegistroVenditeMeseGrezzo(benchmark::State& state) {
    for (auto _ : state) {
        const RegistroMese m = registrogrezzo();
        benchmark::DoNotOptimize(m.voci);
    }
}

// The purchase register of March: its entries' lines, as the register prints them, each
// supplier's name and code's description read once.
RegistroMese acquistigrezzo() {
    Grezzo& g = grezzo();
    RegistroMese m;
    QHash<QString, QString> descrizioni;
    const Grezzo installazione(QStringLiteral("installazione.db"));
    perogniriga(installazione.prepara("SELECT f1, f4 FROM civa"), [&](sqlite3_stmt* r) {
        if (!descrizioni.contains(testo(r, 0))) descrizioni.insert(testo(r, 0), testo(r, 1));
    });
    QString precedente = QStringLiteral("0");
    check(sqlite3_exec(g.db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
    perogniriga(
        g.prepara("SELECT ia.f2, ia.f6, ia.f9, ia.f7, c.f1, ia.f8, ia.f11, ia.f20, ia.f10, ia.f4, "
                  "ia.f3, ia.f13 FROM ia LEFT JOIN pc c ON c.k = ia.f5 WHERE ia.i14 >= '202603' "
                  "AND ia.i14 < '202604' ORDER BY ia.i14, ia.id"),
        [&](sqlite3_stmt* r) {
            const QString protocollo = testo(r, 0);
            const double indetraibile = sqlite3_column_double(r, 6);
            const QString nota = testo(r, 3).isEmpty() ? QString() : descrizioni.value(testo(r, 3));
            const double valorealiquota = valoretesto(testo(r, 5));
            const QString aliquota =
                valorealiquota == 0.0 ? QString() : testovalore(valorealiquota);
            const QString importi = vuotoazero(sqlite3_column_double(r, 1)).rightJustified(10) +
                                    QStringLiteral("  ") + aliquota.leftJustified(4) +
                                    vuotoazero(sqlite3_column_double(r, 2)).rightJustified(10);
            const QString coda =
                u' ' + colonnasinistra(nota, 15) + vuotoazero(indetraibile).rightJustified(10);
            if (indetraibile != 0.0 || protocollo != precedente) {
                ++m.voci;
                const double valoreprotocollo = valoretesto(protocollo);
                const QString nome =
                    sqlite3_column_type(r, 4) == SQLITE_NULL ? testo(r, 11) : testo(r, 4);
                m.righe << cifre(m.voci, 5) + u' ' + testo(r, 8) +
                               (valoreprotocollo == 0.0 ? QString() : testovalore(valoreprotocollo))
                                   .rightJustified(6) +
                               QString(4, u' ') + testo(r, 9) + QStringLiteral("  ") + testo(r, 10);
                m.righe << QString(6, u' ') + colonnasinistra(nome, 30) + importi +
                               importoregistro(sqlite3_column_double(r, 7)).rightJustified(10) +
                               coda;
            } else {
                m.righe << QString(36, u' ') + importi + QString(10, u' ') + coda;
            }
            precedente = protocollo;
        });
    sqlite3_exec(g.db, "COMMIT", nullptr, nullptr, nullptr);
    return m;
}

void BM_RegistroAcquistiMese(benchmark::State& state) {
    anno();
    apripc(0);
    registromese(state, acquistigrezzo(), componiregistroacquisti);
    chiudipc(0);
}

void BM_RegistroAcquistiMeseGrezzo(benchmark::State& state) {
    for (auto _ : state) {
        const RegistroMese m = acquistigrezzo();
        benchmark::DoNotOptimize(m.voci);
    }
}

// ---- the period list of the cash book ---------------------------------------------------------

// The entries of one side of the period through the date index, each record whole with its key.
std::vector<VocePp> vocigrezze(const char* dal, const char* al, bool incassi) {
    Grezzo& g = grezzo();
    std::vector<VocePp> voci;
    std::string sql = "SELECT k";
    for (int i = 1; i <= 27; ++i)
        sql += ", f" + std::to_string(i);
    sql += " FROM pp WHERE i1 BETWEEN ?1 AND ?2 AND f6 = ?3 ORDER BY i1, id";
    sqlite3_stmt* st = g.prepara(sql.c_str());
    sqlite3_bind_text(st, 1, dal, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, al, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, incassi ? "c" : "f", -1, SQLITE_STATIC);
    check(sqlite3_exec(g.db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
    perogniriga(st, [&](sqlite3_stmt* r) {
        VocePp v{testo(r, 0), {}};
        int colonna = 1;
        std::apply(
            [&](auto&... campo) {
                const auto leggi = [&](auto& c) {
                    using T = std::decay_t<decltype(c)>;
                    if constexpr (std::is_same_v<T, QString>)
                        c = testo(r, colonna);
                    else if constexpr (std::is_same_v<T, double>)
                        c = sqlite3_column_double(r, colonna);
                    else
                        c = static_cast<T>(sqlite3_column_int(r, colonna));
                    ++colonna;
                };
                (leggi(campo), ...);
            },
            RecPp::campi(v.voce));
        voci.push_back(std::move(v));
    });
    sqlite3_exec(g.db, "COMMIT", nullptr, nullptr, nullptr);
    return voci;
}

void listaperiodo(benchmark::State& state, const char* dal, const char* al, bool incassi) {
    anno();
    const std::vector<VocePp> atteso = vocigrezze(dal, al, incassi);
    for (auto _ : state) {
        const std::vector<VocePp> voci =
            vociperiodo(QString::fromLatin1(dal), QString::fromLatin1(al), incassi);
        benchmark::DoNotOptimize(voci.size());
        state.PauseTiming();
        check(voci.size() == atteso.size() && !voci.empty(), "period entries");
        for (size_t i = 0; i < voci.size(); ++i)
            check(voci[i].chiave == atteso[i].chiave && voci[i].voce == atteso[i].voce,
                  "period entry");
        state.ResumeTiming();
    }
}

void BM_VociPeriodo(benchmark::State& state) {
    listaperiodo(state, "20260301", "20260307", true);
}

void BM_VociPeriodoGrezzo(benchmark::State& state) {
    for (auto _ : state) {
        const std::vector<VocePp> voci = vocigrezze("20260301", "20260307", true);
        benchmark::DoNotOptimize(voci.size());
    }
}

// The payments of 1-14 March, among twice as many collections of the same days.
void BM_VociPeriodoPagamenti(benchmark::State& state) {
    listaperiodo(state, "20260301", "20260314", false);
}

void BM_VociPeriodoPagamentiGrezzo(benchmark::State& state) {
    for (auto _ : state) {
        const std::vector<VocePp> voci = vocigrezze("20260301", "20260314", false);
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
BENCHMARK(BM_RegistroVenditeMese)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistroVenditeMeseGrezzo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistroAcquistiMese)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistroAcquistiMeseGrezzo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VociPeriodo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VociPeriodoGrezzo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VociPeriodoPagamenti)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VociPeriodoPagamentiGrezzo)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
