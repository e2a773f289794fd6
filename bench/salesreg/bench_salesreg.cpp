// The save of a fee note against plain SQLite doing the same writes with prepared statements:
// the worked example collected in cash for a client with three instalments, in one
// transaction of the company year with synchronous=EXTRA (three VAT rows, the collection, five
// typed rows, three due dates, the movement, the balance and five counters), then the ten
// remembered rows of the company's database.
//   - BM_SaveFeeNote: registrafattura, checks and locks included;
//   - BM_BaselineRawSqlite: the same rows inserted and updated by plain SQLite, in one
//     transaction of each database; a remembered row is read and written only when it is
//     missing or differs, as the program writes it (here only at the first save).
// and the issue of the same fee note from the document window: the same registration without
// the typed rows, with the whole document stored in "xx" and the last number of its series
// raised, then the rows and the layout remembered.
//   - BM_IssueFeeNote: registradocumento, checks and locks included;
//   - BM_BaselineRawSqliteDocument: its rows through plain SQLite the same way.
// Both baselines keep as many indexes as the archives keep, one per key that the registers, the
// due dates, the movements and the documents are read by (six for a VAT row, three for a
// collection, eight for a document ...), on values that grow with the registrations as dates and
// numbers do: the files' layout asks for them of any program writing these records.
// BM_BaselineOneIndex and BM_BaselineOneIndexDocument are the same rows through plain SQLite
// with one index beside the key of each table, to show what the indexes alone cost.
// With TARVO_BENCH_CONDIVISIONE set, every open file's filesystem is told as an NFS share's, so
// that each lock is announced as on a share (without the network's round trips).
#include "../support/cartella.h"
#include "../support/condivisione.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "company/installazione.h"
#include "company/nuovaazienda.h"
#include "documents/registradocumento.h"
#include "salesreg/registrazione.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace {

// The company "AB" of 2026 with the fee note's client, accounts and term.
struct Azienda {
    TempFolder folder;
    Azienda() {
        messaggiotest::attiva();
        cartelladati = folder.folder();
        dataodierna = QStringLiteral("16/12/2026");
        preparainstallazione();
        apridataz(0);
        apriciva(0);
        QString creato;
        const DatiNuovaAzienda dati{QStringLiteral("Studio"), QStringLiteral("Via Roma 1"),
                                    QStringLiteral("Milano"), QStringLiteral("01234567890"),
                                    QStringLiteral("2026")};
        check(creanuovaazienda(dati, &creato) == EsitoNuovaAzienda::Creata, "company");
        codiceazienda = creato;
        annolavoro = QStringLiteral("2026");
        mascheradata = QStringLiteral("__/__/2026");
        apripr(0);
        aprict(0);
        apripc(0);
        apricpag();
        RecCpag t;
        t.pag_descrizione = QStringLiteral("3 RB fine mese");
        t.pag_tipo = QStringLiteral("rb");
        t.pag_rate = 3;
        t.pag_salto = 1;
        t.pag_scadenza = 30;
        check(scrivirecord(hcpag, QStringLiteral("9001"), t, vmx::PutInsert) == 0, "term");
        chiudicpag();
        const auto voce = [](const char* codice, const char* nome, const char* tipo,
                             const QString& termine = {}) {
            RecPc r;
            r.descrizione = QString::fromLatin1(nome);
            r.tipo = QString::fromLatin1(tipo);
            r.pagamento = termine;
            check(scrivirecord(hpc, QString::fromLatin1(codice), r, vmx::PutInsert) == 0, "pc");
        };
        voce("09001", "Rossi Mario", "c", t.pag_descrizione);
        voce("09101", "Onorari professionali", "cc");
        voce("09102", "Rimborsi spese", "cc");
        voce("09103", "Contributo cassa", "cc");
        apricc(); // the cash account
        chiudicc();
    }
};

Azienda& azienda() {
    static Azienda fatta;
    return fatta;
}

FatturaVendita esempio(int numero) {
    FatturaVendita f;
    f.dataregistrazione = QStringLiteral("16/12/2026");
    f.numero = QString::number(numero);
    f.datadocumento = f.dataregistrazione;
    f.cliente = QStringLiteral("Rossi Mario");
    f.totale = QStringLiteral("1168,80");
    f.totaleiva = QStringLiteral("228,80");
    f.righe[0] = {QStringLiteral("Onorari professionali"), "1000", "22", "220,00", "", ""};
    f.righe[1] = {QStringLiteral("Rimborsi spese"), "100", "E", "", "", ""};
    f.righe[2] = {QStringLiteral("Contributo cassa"), "1000", "22", "8,80", "4", "40,00"};
    f.righe[4] = {"", "1000", "", "", "20", "200,00"};
    f.incasso = true;
    return f;
}

void BM_SaveFeeNote(benchmark::State& state) {
    azienda();
    static int numero = 1; // repetitions go on with the next numbers
    for (auto _ : state) {
        // Numbers of the main series run to 19999; start again in a new year of numbers.
        if (numero > 19999) state.SkipWithError("out of numbers");
        const RisultatoFattura r = registrafattura(esempio(numero++));
        if (r.esito != EsitoFattura::Registrata) state.SkipWithError("not registered");
    }
    state.counters["saves/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The fee note of the document window, numbered apart from the sales window's saves.
DatiDocumento documento(int numero) {
    const FatturaVendita f = esempio(numero);
    DatiDocumento d;
    d.numero = f.numero;
    d.data = f.datadocumento;
    d.cliente = f.cliente;
    d.linee[0] = {QStringLiteral("Consulenza"), QStringLiteral("600"), 0};
    d.linee[1] = {QStringLiteral("Parere"), QStringLiteral("400"), 0};
    d.linee[2] = {QStringLiteral("Trasferta"), QStringLiteral("100"), 1};
    d.righe = f.righe;
    d.totale = f.totale;
    d.totaleiva = f.totaleiva;
    d.incasso = true;
    d.modulo = QStringLiteral("Modulo standard");
    return d;
}

void BM_IssueFeeNote(benchmark::State& state) {
    azienda();
    static int numero = 10001; // repetitions go on with the next numbers
    for (auto _ : state) {
        if (numero > 19999) state.SkipWithError("out of numbers");
        DatiDocumento d = documento(numero++);
        const RisultatoDocumento r = registradocumento(d);
        if (r.esito != EsitoDocumento::Registrato) state.SkipWithError("not issued");
    }
    state.counters["saves/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The same rows through plain SQLite, in tables of the same columns as the engine's.
struct Grezzo {
    TempFolder folder;
    sqlite3* anno = nullptr;
    sqlite3* ditta = nullptr;
    sqlite3_stmt* iv = nullptr;
    sqlite3_stmt* pp = nullptr;
    sqlite3_stmt* tt = nullptr;
    sqlite3_stmt* sd = nullptr;
    sqlite3_stmt* cx = nullptr;
    sqlite3_stmt* cc = nullptr;
    sqlite3_stmt* pr = nullptr;
    sqlite3_stmt* nx = nullptr;
    sqlite3_stmt* letturanx = nullptr;
    sqlite3_stmt* xx = nullptr;
    sqlite3_stmt* massimo = nullptr;

    static void esegui(sqlite3* db, const char* sql) {
        check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql);
    }
    static sqlite3_stmt* prepara(sqlite3* db, const char* sql) {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK, sql);
        return s;
    }
    static sqlite3* apri(const std::string& nome) {
        sqlite3* db = nullptr;
        check(sqlite3_open(nome.c_str(), &db) == SQLITE_OK, "open");
        esegui(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA;");
        return db;
    }
    // A table of n text columns and m real columns with the key and one indexed column, and
    // `altre` text columns from the `primo` indexed too.
    static std::string tabella(const char* nome, int testi, int numeri, int altre, int primo) {
        std::string sql = std::string("CREATE TABLE ") + nome +
                          " (id INTEGER PRIMARY KEY AUTOINCREMENT, k TEXT UNIQUE, x TEXT";
        for (int i = 0; i < testi; ++i)
            sql += ", t" + std::to_string(i) + " TEXT";
        for (int i = 0; i < numeri; ++i)
            sql += ", n" + std::to_string(i) + " REAL";
        sql +=
            "); CREATE INDEX " + std::string(nome) + "_x ON " + nome + "(x) WHERE x IS NOT NULL;";
        for (int i = primo; i < primo + altre; ++i) {
            const std::string colonna = "t" + std::to_string(i);
            sql += "CREATE INDEX " + std::string(nome) + "_" + colonna + " ON " + nome + "(" +
                   colonna + ") WHERE " + colonna + " IS NOT NULL;";
        }
        return sql;
    }
    static std::string inserimento(const char* nome, int testi, int numeri) {
        std::string sql = std::string("INSERT INTO ") + nome + " VALUES (NULL, ?, ?";
        for (int i = 0; i < testi + numeri; ++i)
            sql += ", ?";
        return sql + ")";
    }

    // The indexed text columns beside x of each table: none, or as many as the archive keeps.
    int altreiv = 0, altrepp = 0, altresd = 0, altrecx = 0, altrexx = 0;

    explicit Grezzo(bool stessechiavi = true) {
        const std::string cartella = folder.folder().toStdString();
        anno = apri(cartella + "2026AB.db");
        ditta = apri(cartella + "AB.db");
        if (stessechiavi) {
            // with x: month, document number, client, account, date and number, number
            altreiv = 5;
            altrepp = 2; // registration date, payment date, order
            altresd = 2; // client, due date, client and due date
            altrecx = 2; // account, date, account and date
            altrexx = 7; // the document's eight keys
        }
        const struct {
            const char* nome;
            int testi, numeri, altre;
            sqlite3_stmt** s;
        } tabelle[] = {{"iv", 18, 16, altreiv, &iv}, {"pp", 13, 13, altrepp, &pp},
                       {"tt", 8, 0, 0, &tt},         {"sd", 10, 3, altresd, &sd},
                       {"cx", 6, 4, altrecx, &cx},   {"xx", 42, 32, altrexx, &xx}};
        for (const auto& t : tabelle) {
            // The document's first three texts are its line arrays.
            const int primo = t.s == &xx ? 3 : 0;
            esegui(anno, tabella(t.nome, t.testi, t.numeri, t.altre, primo).c_str());
            *t.s = prepara(anno, inserimento(t.nome, t.testi, t.numeri).c_str());
        }
        esegui(anno, "CREATE TABLE cc (k TEXT PRIMARY KEY, saldo REAL);"
                     "INSERT INTO cc VALUES ('99999', 0);"
                     "CREATE TABLE pr (k TEXT PRIMARY KEY, valore INTEGER);"
                     "INSERT INTO pr VALUES ('iv', 0), ('pp', 0), ('dati', 0), ('mcc', 0),"
                     " ('scaclird', 0), ('xx', 0), ('fv1', 0);");
        esegui(ditta, "CREATE TABLE nx (k TEXT PRIMARY KEY, conto TEXT, iva TEXT, p TEXT)");
        cc = prepara(anno, "UPDATE cc SET saldo = saldo + ? WHERE k = ?");
        pr = prepara(anno, "UPDATE pr SET valore = valore + 1 WHERE k = ? RETURNING valore");
        nx = prepara(ditta, "INSERT OR REPLACE INTO nx VALUES (?, ?, ?, ?)");
        letturanx = prepara(ditta, "SELECT conto, iva, p FROM nx WHERE k = ?");
        massimo = prepara(anno, "UPDATE pr SET valore = max(valore, ?) WHERE k = 'fv1'");
    }
    ~Grezzo() {
        for (sqlite3_stmt* s : {iv, pp, tt, sd, cx, cc, pr, nx, letturanx, xx, massimo})
            sqlite3_finalize(s);
        sqlite3_close(anno);
        sqlite3_close(ditta);
    }
    int prendi(const char* nome) {
        sqlite3_bind_text(pr, 1, nome, -1, SQLITE_STATIC);
        check(sqlite3_step(pr) == SQLITE_ROW, "counter");
        const int valore = sqlite3_column_int(pr, 0);
        sqlite3_step(pr);
        sqlite3_reset(pr);
        return valore;
    }
    // An indexed value that grows with the registrations, as dates and numbers do.
    static std::string crescente(int chiave, int colonna) {
        char testo[16];
        std::snprintf(testo, sizeof testo, "%08d%d", chiave, colonna);
        return testo;
    }
    void inserisci(sqlite3_stmt* s, int chiave, int testi, int numeri, int altre = 0) {
        const std::string k = std::to_string(chiave);
        sqlite3_bind_text(s, 1, k.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, "00012", -1, SQLITE_STATIC);
        for (int i = 0; i < testi; ++i) {
            if (i < altre)
                sqlite3_bind_text(s, 3 + i, crescente(chiave, i).c_str(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_text(s, 3 + i, "testo", -1, SQLITE_STATIC);
        }
        for (int i = 0; i < numeri; ++i)
            sqlite3_bind_double(s, 3 + testi + i, 389.6);
        check(sqlite3_step(s) == SQLITE_DONE, "insert");
        sqlite3_reset(s);
    }
    // The document: the three line arrays of texts and of amounts as the engine's blobs.
    void inseriscidocumento(int chiave) {
        static const std::string testi(101 * 8, 'a');
        static const std::string numeri(101 * 8, '\0');
        const std::string k = std::to_string(chiave);
        sqlite3_bind_text(xx, 1, k.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(xx, 2, "00012", -1, SQLITE_STATIC);
        for (int i = 0; i < 42; ++i) {
            if (i < 3)
                sqlite3_bind_blob(xx, 3 + i, testi.data(), static_cast<int>(testi.size()),
                                  SQLITE_STATIC);
            else if (i < 3 + altrexx)
                sqlite3_bind_text(xx, 3 + i, crescente(chiave, i).c_str(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_text(xx, 3 + i, "testo", -1, SQLITE_STATIC);
        }
        for (int i = 0; i < 32; ++i) {
            if (i < 3)
                sqlite3_bind_blob(xx, 45 + i, numeri.data(), static_cast<int>(numeri.size()),
                                  SQLITE_STATIC);
            else
                sqlite3_bind_double(xx, 45 + i, 389.6);
        }
        check(sqlite3_step(xx) == SQLITE_DONE, "document");
        sqlite3_reset(xx);
    }
    // A remembered row written only when it is missing or differs, as the program writes it.
    void ricorda(const char* chiave, const char* valore) {
        sqlite3_bind_text(letturanx, 1, chiave, -1, SQLITE_STATIC);
        bool uguale = sqlite3_step(letturanx) == SQLITE_ROW;
        for (int i = 0; uguale && i < 3; ++i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(letturanx, i));
            uguale = t && std::strcmp(t, valore) == 0;
        }
        sqlite3_reset(letturanx);
        if (uguale) return;
        sqlite3_bind_text(nx, 1, chiave, -1, SQLITE_STATIC);
        for (int i = 2; i <= 4; ++i)
            sqlite3_bind_text(nx, i, valore, -1, SQLITE_STATIC);
        check(sqlite3_step(nx) == SQLITE_DONE, "nx");
        sqlite3_reset(nx);
    }
    void salva(bool documento = false) {
        esegui(anno, "BEGIN IMMEDIATE");
        prendi("iv");
        prendi("pp");
        inserisci(pp, prendi("pp"), 13, 13, altrepp);
        for (int i = 0; i < 3; ++i)
            inserisci(iv, prendi("iv"), 18, 16, altreiv);
        for (int i = 0; i < 5 && !documento; ++i)
            inserisci(tt, prendi("dati"), 8, 0);
        if (documento) {
            inseriscidocumento(prendi("xx"));
            sqlite3_bind_int(massimo, 1, 12);
            check(sqlite3_step(massimo) == SQLITE_DONE, "last number");
            sqlite3_reset(massimo);
        }
        for (int i = 0; i < 3; ++i)
            inserisci(sd, prendi("scaclird"), 10, 3, altresd);
        inserisci(cx, prendi("mcc"), 6, 4, altrecx);
        sqlite3_bind_double(cc, 1, 1168.8);
        sqlite3_bind_text(cc, 2, "99999", -1, SQLITE_STATIC);
        check(sqlite3_step(cc) == SQLITE_DONE, "balance");
        sqlite3_reset(cc);
        esegui(anno, "COMMIT");
        esegui(ditta, "BEGIN IMMEDIATE");
        for (const char* k :
             {"FV09001", "FV109001", "FV209001", "FV409001", "FV00", "FV100", "FV200", "FV400"})
            ricorda(k, "09101");
        if (documento) ricorda("mod1", "Modulo standard");
        esegui(ditta, "COMMIT");
    }
};

// One of the baselines' saves or issues for each iteration.
void misura(benchmark::State& state, Grezzo& grezzo, bool documento) {
    for (auto _ : state)
        grezzo.salva(documento);
    state.counters["saves/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BaselineRawSqlite(benchmark::State& state) {
    static Grezzo grezzo;
    misura(state, grezzo, false);
}

void BM_BaselineRawSqliteDocument(benchmark::State& state) {
    static Grezzo grezzo;
    misura(state, grezzo, true);
}

void BM_BaselineOneIndex(benchmark::State& state) {
    static Grezzo grezzo(false);
    misura(state, grezzo, false);
}

void BM_BaselineOneIndexDocument(benchmark::State& state) {
    static Grezzo grezzo(false);
    misura(state, grezzo, true);
}

} // namespace

BENCHMARK(BM_SaveFeeNote)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();
BENCHMARK(BM_BaselineRawSqlite)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();
BENCHMARK(BM_IssueFeeNote)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();
BENCHMARK(BM_BaselineRawSqliteDocument)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->UseRealTime();
BENCHMARK(BM_BaselineOneIndex)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();
BENCHMARK(BM_BaselineOneIndexDocument)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->UseRealTime();

int main(int argc, char** argv) {
    suunacondivisione = std::getenv("TARVO_BENCH_CONDIVISIONE") != nullptr;
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
