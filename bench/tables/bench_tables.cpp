// The chart of accounts as the windows read it, against plain SQLite doing the same reads with
// prepared statements over the same database file: a company-year of 50,000 clients (or
// TARVO_BENCH_CLIENTI), 2,000 suppliers and 10,000 accounts under 50 mastri, each account with
// one row in each register.
//   - a keystroke of the type-ahead against one indexed prefix query (among accounts too, where
//     clients are named as the text);
//   - an F5 list against one indexed range query of the kind's names;
//   - the chart printout against a plain read of the same rows;
//   - an open, one read and a close of a register against the read alone;
//   - the first start (installation archives made and filled) against a normal start.
#include "../support/cartella.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/rec_conti.h"
#include "common/rec_iva.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "company/installazione.h"
#include "tables/casellanome.h"
#include "tables/ricerca.h"
#include "tables/stampapc.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace {

// TARVO_BENCH_CLIENTI clients (default 50,000), to show that a keystroke costs the same at any
// size.
int clienti() {
    // Unset means 50,000. A set value goes through atoi and is never taken below 100, so "250000"
    // gives 250,000 clients while "20", or text that is no number, gives 100.
    const char* n = std::getenv("TARVO_BENCH_CLIENTI");
    return n ? std::max(100, std::atoi(n)) : 50000;
}
constexpr int kSuppliers = 2000;
constexpr int kAccounts = 10000;
constexpr int kMastri = 50;

const char* const kWords[] = {"Rossi",    "Bianchi",  "Verdi",   "Esposito", "Romano",   "Colombo",
                              "Ricci",    "Marino",   "Greco",   "Bruno",    "Gallo",    "Conti",
                              "Costa",    "Giordano", "Mancini", "Rizzo",    "Lombardi", "Moretti",
                              "Barbieri", "Fontana",  "Santoro", "Mariani",  "Rinaldi",  "Caruso",
                              "Ferrara",  "Galli",    "Martini", "Leone",    "Longo",    "Gentile"};

// Accounts are named as accounts are, clients and suppliers by surname.
const char* const kAccountWords[] = {"Spese",      "Ricavi",        "Costi",        "Compensi",
                                     "Consulenze", "Utenze",        "Affitti",      "Cancelleria",
                                     "Telefono",   "Assicurazioni", "Manutenzioni", "Viaggi"};

// Steps through the 12 words by sevens. As 7 and 12 share no factor, 12 successive accounts get 12
// different words: 0 is "Spese voce 0", 1 is "Cancelleria voce 1", 2 is "Costi voce 2". The number
// keeps each name distinct.
QString accountName(int i) {
    return QString::fromLatin1(kAccountWords[(i * 7) % std::size(kAccountWords)]) +
           QStringLiteral(" voce ") + QString::number(i);
}

// The same stride over 30 surnames, each falling to about one name in thirty. The kind is passed
// with its trailing space: "cliente " and 1 give "Marino cliente 1".
QString name(const char* kind, int i) {
    return QString::fromLatin1(kWords[(i * 7) % std::size(kWords)]) + QLatin1Char(' ') +
           QString::fromLatin1(kind) + QString::number(i);
}

// Pads with zeros to at least five digits: 50 becomes "00050" and 12100 stays as it is.
QString code(int i) {
    return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
}

// The company-year, filled once; hpc stays open.
struct Chart {
    // Declared first, so it is destroyed last: the destructor closes raw before the folder holding
    // its database is removed. If the constructor throws, the folder is still removed.
    TempFolder folder;
    Chart() {
        // The globals come before any archive is created or opened. Folder, year and company code
        // also make up the path of the raw open below, which ends in "2026AB.db".
        cartelladati = folder.folder();
        annolavoro = QStringLiteral("2026");
        codiceazienda = QStringLiteral("AB");
        letturaparam.pg_completamento_automatico = 1;
        for (const char* c : {"pc", "ia", "iv", "ic"}) {
            const QString n = nomeannoazienda(QString::fromLatin1(c));
            // Each archive has its own record type, which must be a template argument, so the name
            // is matched by hand. The last branch takes whatever is left, here "ic"; a fifth name
            // in the list would need a branch of its own.
            int16_t s = std::string(c) == "pc"   ? creaarchivio<RecPc>(n)
                        : std::string(c) == "ia" ? creaarchivio<RecIa>(n)
                        : std::string(c) == "iv" ? creaarchivio<RecIv>(n)
                                                 : creaarchivio<RecIc>(n);
            check(s == 0, "create");
        }
        apripc(0);
        apriia();
        apriiv();
        apriic();
        // One transaction spans the four archives, because an account and its register rows are
        // written together. With the default size it holds 92,050 inserts: 62,050 in pc and 30,000
        // in the registers.
        vmx::Transaction filling({hpc, hia, hiv, hic});
        check(filling.status() == 0, "begin");
        // Codes are handed out in order of insertion: mastri 00050 to 00099, accounts 00100 to
        // 10099, suppliers 10100 to 12099, clients from 12100. The read benchmarks work out
        // account codes from this, so the order of the loops below matters.
        int next = 50;
        const auto put = [&](const QString& descrizione, const char* tipo, const QString& mastro) {
            RecPc r;
            r.descrizione = descrizione;
            r.tipo = QString::fromLatin1(tipo);
            r.mastro = mastro;
            check(scrivirecord(hpc, code(next++), r, vmx::PutInsert) == 0, "put pc");
            // next has already moved on, so the code just written is the one before it.
            return code(next - 1);
        };
        // The mastro passed is the row's own code: the first row is 00050 and names 00050. This
        // holds only while the mastri are the first rows put and next starts at 50.
        for (int i = 0; i < kMastri; ++i)
            put(QStringLiteral("Mastro %1").arg(i), "m", code(50 + i));
        // Accounts go round the 50 mastri, 200 to each. Account 123 gets code 00223, mastro 00073
        // and the register key 00000123, the same key in all three registers.
        for (int i = 0; i < kAccounts; ++i) {
            const QString conto = put(accountName(i), "cc", code(50 + i % kMastri));
            const QString key = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
            RecIa ia;
            ia.conto = conto;
            ia.imponibile = 10.0 + i;
            check(scrivirecord(hia, key, ia, vmx::PutInsert) == 0, "put ia");
            RecIv iv;
            iv.conto = conto;
            iv.imponibile = 20.0 + i;
            check(scrivirecord(hiv, key, iv, vmx::PutInsert) == 0, "put iv");
            RecIc ic;
            ic.conto = conto;
            ic.imponibile = 30.0 + i;
            check(scrivirecord(hic, key, ic, vmx::PutInsert) == 0, "put ic");
        }
        // The mastri 00002 and, for clients, 00001 lie below the first code handed out, so they
        // never coincide with a row put here.
        for (int i = 0; i < kSuppliers; ++i)
            put(name("fornitore ", i), "f", QStringLiteral("00002"));
        // Clients come last because their number can vary: the codes of mastri, accounts and
        // suppliers stay the same at any size.
        for (int i = 0, n = clienti(); i < n; ++i)
            put(name("cliente ", i), "c", QStringLiteral("00001"));
        // The commit must precede the raw open's reads: a separate SQLite connection sees only
        // committed rows.
        check(filling.commit() == 0, "commit");
        chiudiic();
        chiudiiv();
        chiudiia();
        // A second, read-only connection of plain SQLite on the engine's own file, so that the
        // baselines read the very same rows. The temporary bytes of the path live until the call
        // has returned.
        check(sqlite3_open_v2((cartelladati + QStringLiteral("2026AB.db")).toUtf8().constData(),
                              &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK,
              "raw open");
    }
    // Closing succeeds only once every statement on the connection is finalized. The benchmarks
    // keep theirs as locals, gone long before this static object is.
    ~Chart() { sqlite3_close(raw); }
    sqlite3* raw = nullptr;
};

// Built at the first call and kept to the end of the process, so the benchmarks share one filling.
// Later calls do not set the globals again.
Chart& chart() {
    static Chart made;
    return made;
}

// Holds one prepared statement for its scope. The baselines make it before their timed loop and
// only bind, step and reset inside, so preparing is not measured.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        check(sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) == SQLITE_OK, sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(s_); }
    sqlite3_stmt* operator*() const { return s_; }

private:
    sqlite3_stmt* s_ = nullptr;
};

void bindText(sqlite3_stmt* s, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once. Callers pass temporaries that are gone
    // before the step. Parameter indexes start at 1.
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// --- type-ahead --------------------------------------------------------------------------

void keystroke(benchmark::State& state, GenereNome genere, const char* typed, int character) {
    // Called for its effect: the chart is filled before the loop, outside the measured time.
    chart();
    for (auto _ : state) {
        // Made anew each round, so every keystroke starts from the same text whatever the call
        // does to it. strlen counts bytes, which equal characters here because the typed texts are
        // plain ASCII: "Ros" gives 3.
        TestoCasella casella{QString::fromUtf8(typed), static_cast<int>(std::strlen(typed)), 0};
        benchmark::DoNotOptimize(completadescrizione(casella, character, genere));
    }
}

void BM_KeystrokeNoNameClients(benchmark::State& state) {
    // The text becomes "Zzqx", and no surname in kWords begins with Z.
    keystroke(state, GenereNome::Clienti, "Zzq", 'x');
}
void BM_KeystrokeNoNameAccounts(benchmark::State& state) {
    // "Rosz" begins no name of any kind; the only account word in R is "Ricavi".
    keystroke(state, GenereNome::Conti, "Ros", 'z');
}
void BM_KeystrokeNoNameEveryKind(benchmark::State& state) {
    keystroke(state, GenereNome::Tutti, "Ros", 'z');
}
// No account begins with "Ross", about 1,700 clients do.
void BM_KeystrokeNoAccountPastClients(benchmark::State& state) {
    keystroke(state, GenereNome::Conti, "Ros", 's');
}
void BM_KeystrokeCompletesAccount(benchmark::State& state) {
    // "Spese" begins every twelfth account, 834 of the 10,000, so there is a name to complete
    // with.
    keystroke(state, GenereNome::Conti, "Spes", 'e');
}

// One indexed prefix query: the first name of the kind's letter that begins with the text.
void BM_BaselinePrefixQuery(benchmark::State& state) {
    // A half-open range stands for the prefix: raising the last letter, "cSpese" to "cSpesf",
    // bounds the texts that begin with "cSpese". The id settles ties.
    Statement s(chart().raw, "SELECT k, f1, f11 FROM pc WHERE i58 >= ?1 AND i58 < ?2 "
                             "ORDER BY i58, id LIMIT 1");
    for (auto _ : state) {
        bindText(*s, 1, "cSpese");
        bindText(*s, 2, "cSpesf");
        benchmark::DoNotOptimize(sqlite3_step(*s));
        // A stepped statement must be reset before it can be bound again, or the next round's
        // binds fail.
        sqlite3_reset(*s);
    }
}

// --- F5 lists ----------------------------------------------------------------------------

void list(benchmark::State& state, GenereNome genere, const char* typed) {
    chart();
    for (auto _ : state)
        benchmark::DoNotOptimize(righericerca(genere, QString::fromUtf8(typed)));
}
void BM_ListSuppliers(benchmark::State& state) {
    // Five of the thirty surnames begin with M, so about 330 suppliers do.
    list(state, GenereNome::Fornitori, "M");
}
void BM_ListAccounts(benchmark::State& state) {
    list(state, GenereNome::Conti, "Spe");
}
void BM_ListMastriAndAccounts(benchmark::State& state) {
    // Both kinds have names in M: the 50 called "Mastro" and the accounts called "Manutenzioni".
    list(state, GenereNome::MastriConti, "M");
}
void BM_ListClients(benchmark::State& state) {
    // About 8,300 of the default 50,000 clients begin with M, against some 330 suppliers.
    list(state, GenereNome::Clienti, "M");
}

// The same hundred names of one letter through the kind-then-name index.
void BM_BaselineListQuery(benchmark::State& state) {
    // "g" is the letter after "f", so the range runs from M to the end of the suppliers and the
    // LIMIT ends it. With some 330 suppliers in M, the hundred rows never reach the next letter.
    Statement s(chart().raw, "SELECT k, i58, f1, f11 FROM pc WHERE i58 > ?1 AND i58 < ?2 "
                             "ORDER BY i58, id LIMIT 100");
    for (auto _ : state) {
        bindText(*s, 1, "fM");
        bindText(*s, 2, "g");
        while (sqlite3_step(*s) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(*s, 2));
        sqlite3_reset(*s);
    }
}

// --- chart printout ----------------------------------------------------------------------

void BM_ChartPrintout(benchmark::State& state) {
    chart();
    for (auto _ : state)
        benchmark::DoNotOptimize(paginestampapc(true, 65));
}

// The chart in name order and, for each account, its rows of the three registers.
void BM_BaselineChartRead(benchmark::State& state) {
    sqlite3* db = chart().raw;
    Statement entries(db, "SELECT k, f1, f11, f32 FROM pc WHERE i1 IS NOT NULL ORDER BY i1, id");
    // The account code is indexed under a different column in each register: i12, i11 and i9.
    Statement ia(db, "SELECT f6, f11 FROM ia WHERE i12 = ?1 ORDER BY id");
    Statement iv(db, "SELECT f5, f10 FROM iv WHERE i11 = ?1 ORDER BY id");
    Statement ic(db, "SELECT f4, f8 FROM ic WHERE i9 = ?1 ORDER BY id");
    for (auto _ : state) {
        double total = 0;
        while (sqlite3_step(*entries) == SQLITE_ROW) {
            auto kind = reinterpret_cast<const char*>(sqlite3_column_text(*entries, 2));
            // A NULL column comes back as a null pointer, which std::string must not be given.
            // Only accounts go on, so mastri, suppliers and clients cost one step each and no
            // register query.
            if (!kind || std::string(kind) != "cc") continue;
            for (sqlite3_stmt* s : {*ia, *iv, *ic}) {
                // The account's code passes from one statement to the other without becoming a
                // string. It must be bound before entries steps again, since the column value
                // belongs to the current row.
                sqlite3_bind_value(s, 1, sqlite3_column_value(*entries, 0));
                while (sqlite3_step(s) == SQLITE_ROW)
                    total += sqlite3_column_double(s, 0) + sqlite3_column_double(s, 1);
                sqlite3_reset(s);
            }
        }
        sqlite3_reset(*entries);
        benchmark::DoNotOptimize(total);
    }
}

// --- open, read, close -------------------------------------------------------------------

void BM_OpenReadClose(benchmark::State& state) {
    chart();
    // Worked out before the loop, so only open, read and close are timed.
    const std::string name = nomeannoazienda(QStringLiteral("iv")).toStdString();
    int n = 0;
    for (auto _ : state) {
        int32_t h = 0;
        check(VmxOpen(name, 0, 3, h, "") == 0, "open");
        std::string key, primary;
        vmx::Record record;
        // Index 11 is the i11 of the baseline's query. The code runs from 00100 to 10099 and
        // starts over, since % binds tighter than +: each is an account with exactly one row in
        // iv.
        benchmark::DoNotOptimize(VmxGet(h, 11, vmx::ModeEqual,
                                        code(50 + kMastri + n++ % kAccounts).toStdString(), key,
                                        primary, record));
        VmxClose(h);
    }
}

void BM_BaselineRead(benchmark::State& state) {
    Statement s(chart().raw, "SELECT * FROM iv WHERE i11 = ?1 ORDER BY id LIMIT 1");
    int n = 0;
    for (auto _ : state) {
        // The same sequence of codes as BM_OpenReadClose, so both look for the same rows.
        bindText(*s, 1, code(50 + kMastri + n++ % kAccounts).toStdString());
        benchmark::DoNotOptimize(sqlite3_step(*s));
        sqlite3_reset(*s);
    }
}

// --- first start -------------------------------------------------------------------------

void BM_FirstStart(benchmark::State& state) {
    for (auto _ : state) {
        // Each round needs an empty folder, or the archives would already be there. Making and
        // removing it stays off the clock.
        state.PauseTiming();
        auto folder = std::make_unique<TempFolder>();
        cartelladati = folder->folder();
        state.ResumeTiming();
        preparainstallazione();
        state.PauseTiming();
        folder.reset();
        // The timer must be running when the round ends, because the library stops it itself after
        // the last one.
        state.ResumeTiming();
    }
}

void BM_NormalStart(benchmark::State& state) {
    TempFolder folder;
    cartelladati = folder.folder();
    // The untimed first call makes the archives; the loop then measures calls that find them in
    // place.
    preparainstallazione();
    for (auto _ : state)
        preparainstallazione();
}

} // namespace

BENCHMARK(BM_KeystrokeNoNameClients)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeNoNameAccounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeNoNameEveryKind)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeNoAccountPastClients)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeCompletesAccount)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselinePrefixQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListSuppliers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListAccounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListMastriAndAccounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListClients)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineListQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChartPrintout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineChartRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenReadClose)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineRead)->Unit(benchmark::kMicrosecond);
// The two start benchmarks point cartelladati at folders of their own and do not put it back,
// while chart() sets it only once. They therefore stay registered after the benchmarks that use
// the chart.
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalStart)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
