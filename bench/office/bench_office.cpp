// The office tools against their baselines in the same run:
//   - a forward agenda search through 20,000 stored days that finds nothing, against a plain
//     walk of "gg" in key order through the engine;
//   - one keystroke's save of a 20 KB agenda page, against a plain SQLite upsert of the same
//     bytes on the same database file, with the same journal and sync settings;
//   - the address book over a chart of 50,000 clients, against a plain walk of its name index.
#include "../support/cartella.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/rec_conti.h"
#include "common/rec_ufficio.h"
#include "common/shared.h"
#include "office/agenda.h"
#include "office/rubrica.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>

namespace {

// Each benchmark calls dati() before its timed loop; the first call fills gg and pc and leaves
// them open in hgg and hpc for the rest of the process. The walks and the tools then read those
// same records, with a check on the result in each pass. The two save benchmarks write about the
// same bytes under the same day key, one through registragg and the other through its own SQLite
// connection into a separate table.
constexpr int kDays = 20000;
constexpr int kClients = 50000;

// "Fumagalli" must stay out of this list, because BM_AgendaSearchWithoutAHit looks for that name
// and stops the run on a hit.
const char* const kWords[] = {"Rossi", "Bianchi", "Verdi", "Esposito", "Romano", "Colombo",
                              "Ricci", "Marino",  "Greco", "Bruno",    "Gallo",  "Conti"};

struct Installazione {
    TempFolder folder;
    // The globals set first outlive the constructor: BM_PlainUpsertOfA20KbPage later builds its
    // database path from cartelladati.
    Installazione() {
        cartelladati = folder.folder();
        annolavoro = QStringLiteral("2026");
        codiceazienda = QStringLiteral("AB");
        nomeutente = QStringLiteral("amministratore");
        check(creaarchivio<RecGg>(nomeinstallazione(QStringLiteral("gg"))) == 0, "create gg");
        check(apriarchivio(nomeinstallazione(QStringLiteral("gg")), hgg, passwordarchivio) == 0,
              "open gg");
        check(VmxBegin(hgg) == 0, "begin");
        for (int i = 0; i < kDays; ++i) {
            RecGg r;
            // The name cycles every 12 days and the hour runs from 9 to 17: i = 13 gives "Riunione
            // con Bianchi alle ore 13".
            r.gg_testo = QStringLiteral("Riunione con %1 alle ore %2")
                             .arg(QString::fromLatin1(kWords[i % std::size(kWords)]))
                             .arg(9 + i % 9);
            r.gg_rtf = QStringLiteral("<p>") + r.gg_testo + QStringLiteral("</p>");
            check(scrivirecord(hgg, chiavegiorno(primogiornoagenda + i), r,
                               vmx::PutInsertOrReplace) == 0,
                  "page");
        }
        check(VmxCommit(hgg) == 0, "commit");

        const QString pc = nomeannoazienda(QStringLiteral("pc"));
        check(creaarchivio<RecPc>(pc) == 0, "create pc");
        check(apriarchivio(pc, hpc, passwordarchivio) == 0, "open pc");
        check(VmxBegin(hpc) == 0, "begin");
        for (int i = 0; i < kClients; ++i) {
            RecPc c;
            // 7 and 12 share no factor, so all twelve surnames are used, and key order differs
            // from name order: i = 5 takes kWords[35 % 12] and becomes "Conti cliente 5".
            c.descrizione = QString::fromLatin1(kWords[(i * 7) % std::size(kWords)]) +
                            QStringLiteral(" cliente ") + QString::number(i);
            c.tipo = i % 10 == 0 ? QStringLiteral("f") : QStringLiteral("c");
            // The gaps give every mix of contacts: client 1 has only a phone, 3 has neither, 5 has
            // both and 15 has only an e-mail.
            c.telefono = i % 3 == 0 ? QString() : QStringLiteral("02 %1").arg(i);
            c.email = i % 5 == 0 ? QStringLiteral("c%1@esempio.it").arg(i) : QString();
            c.citta = QStringLiteral("Milano");
            c.indirizzo = QStringLiteral("Via Roma %1").arg(i);
            // Keys run from 20000 to 69999, so they stay five digits wide and PutInsert meets no
            // duplicate.
            check(scrivirecord(hpc, QStringLiteral("%1").arg(i + 20000, 5, 10, QLatin1Char('0')), c,
                               vmx::PutInsert) == 0,
                  "client");
        }
        check(VmxCommit(hpc) == 0, "commit");
    }
};

Installazione& dati() {
    // The library may call a benchmark function several times while it settles the iteration
    // count; the static keeps the fill to one.
    static Installazione d;
    return d;
}

void BM_PlainWalkOfTheAgenda(benchmark::State& state) {
    dati();
    for (auto _ : state) {
        std::string trovata, primaria;
        vmx::Record record;
        // No page is stored for the day before the first, so this read only places the cursor and
        // its status is ignored. The count below proves that the ModeNext reads start at the first
        // page and miss none.
        VmxGet(hgg, 0, vmx::ModeEqual, chiavegiorno(primogiornoagenda - 1).toStdString(), trovata,
               primaria, record);
        int letti = 0;
        while (VmxGet(hgg, 0, vmx::ModeNext, std::string(), trovata, primaria, record) == 0)
            ++letti;
        check(letti == kDays, "walk");
        benchmark::DoNotOptimize(letti);
    }
}

void BM_AgendaSearchWithoutAHit(benchmark::State& state) {
    dati();
    for (auto _ : state) {
        const auto trovata = cercapagina(primogiornoagenda - 1, QStringLiteral("Fumagalli"), true);
        check(!trovata, "no hit");
    }
}

QString paginagrande() {
    QString testo;
    // The phrase has 38 characters, so 264 copies give 10,032. The plain text and its HTML copy
    // together make the 20 KB.
    while (testo.size() < 10000)
        testo += QStringLiteral("Telefonare a Rossi per il preventivo. ");
    return testo;
}

void BM_KeystrokeSaveOfA20KbPage(benchmark::State& state) {
    dati();
    const QString testo = paginagrande();
    const QString html = QStringLiteral("<p>") + testo + QStringLiteral("</p>");
    int i = 0;
    for (auto _ : state) {
        // The growing number makes the text differ at each save, as a keystroke would; the HTML
        // stays the same. The outcome is read from statoarchivio.
        registragg(ultimogiornoagenda, testo + QString::number(++i), html);
        check(statoarchivio == 0, "save");
    }
}

void BM_PlainUpsertOfA20KbPage(benchmark::State& state) {
    dati();
    const std::string percorso = (cartelladati + QStringLiteral("installazione.db")).toStdString();
    sqlite3* db = nullptr;
    check(sqlite3_open(percorso.c_str(), &db) == SQLITE_OK, "sqlite open");
    // The engine still has this database open, so a locked file is retried for up to five seconds
    // before SQLite reports it busy.
    sqlite3_busy_timeout(db, 5000);
    // The sync setting belongs to the connection, so it has to be given here for this one.
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA;", nullptr, nullptr,
                 nullptr);
    check(sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS pagine(k TEXT PRIMARY KEY, t TEXT, r TEXT)",
                       nullptr, nullptr, nullptr) == SQLITE_OK,
          "table");
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO pagine(k, t, r) VALUES(?1, ?2, ?3) "
                             "ON CONFLICT(k) DO UPDATE SET t = excluded.t, r = excluded.r",
                             -1, &s, nullptr) == SQLITE_OK,
          "prepare");
    const std::string chiave = chiavegiorno(ultimogiornoagenda).toStdString();
    const std::string testo = paginagrande().toStdString();
    const std::string html = "<p>" + testo + "</p>";
    int i = 0;
    for (auto _ : state) {
        const std::string t = testo + std::to_string(++i);
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend on t,
        // which ends with the iteration.
        sqlite3_bind_text(s, 1, chiave.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, t.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 3, html.c_str(), -1, SQLITE_TRANSIENT);
        // With no explicit BEGIN, each step is a transaction of its own and pays for its commit.
        // The first one inserts the row and the later ones update it.
        check(sqlite3_step(s) == SQLITE_DONE, "upsert");
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(s);
    }
    // The statement goes first, since sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(s);
    sqlite3_close(db);
}

void BM_PlainWalkOfTheNameIndex(benchmark::State& state) {
    dati();
    for (auto _ : state) {
        std::string trovata, primaria;
        vmx::Record record;
        // Goes back to the start of index 1 on each pass; the previous pass left the cursor at the
        // end.
        VmxBOF(hpc, 1);
        int letti = 0;
        while (VmxGet(hpc, 1, vmx::ModeNext, std::string(), trovata, primaria, record) == 0)
            ++letti;
        check(letti == kClients, "walk");
    }
}

void BM_AddressBookOfClients(benchmark::State& state) {
    dati();
    for (auto _ : state) {
        const auto voci = caricarubrica(false);
        check(!voci.empty(), "list");
        benchmark::DoNotOptimize(voci.size());
    }
}

} // namespace

// Benchmarks run in the order registered here. The walk of gg comes before the keystroke saves
// because it expects exactly kDays pages, and a page saved outside the filled days would add one.
BENCHMARK(BM_PlainWalkOfTheAgenda)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgendaSearchWithoutAHit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainUpsertOfA20KbPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeSaveOfA20KbPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainWalkOfTheNameIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddressBookOfClients)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
