// The engine against plain SQLite doing the same work with prepared statements: 100,000
// sales register rows inserted in one transaction, read back in the order of field 13, and
// read through the account index for one account in ten; and a registration's small commit
// (five rows, one transaction, the same durability on both sides) again and again; the same
// commit where the data folder is told to be an NFS share's, so that the engine announces its
// writer lock around each, renewed or with its renewal never due.
#include "../support/condivisione.h"
#include "engine/announce.h"
#include "engine/descriptor.h"
#include "engine/vmx.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs the same work through the Vmx functions and through SQLite's own interface, and reports the
// two side by side. layout(), rows() and primaryKey() feed both sides, so tables, keys and values
// agree; each side then has a function that makes an empty store, one that fills it, and one that
// keeps a filled store for the read benchmarks. The insert and small-commit benchmarks use folders
// of their own, since they change what they hold. check() ends the run on a failed call or a wrong
// row count.
constexpr const char* kDescriptor =
    "$,x5$,$,x5$,#,$,$,#,$,#,x5$,$,x13$,x8$,#,#,$,$,#,#,#,#,#,#,#,#,$,$,$";
// Has to stay a multiple of kAccounts, because the account benchmarks expect exactly kRows /
// kAccounts rows. Past 271,182 the product i * 7919 in row() would also overflow an int.
constexpr int kRows = 100000;
constexpr int kAccounts = 10;
// The fields marked x in kDescriptor, counted from 1. The raw table builds its indexes from this
// list, so a change to the descriptor has to be repeated here or the two sides maintain different
// indexes.
constexpr int kIndexed[] = {2, 4, 11, 13, 14};

const std::vector<vmx::FieldLayout>& layout() {
    // Parsed once and kept for the whole run. The result is dereferenced without a test, so
    // kDescriptor has to be a valid descriptor.
    static const auto fields = *vmx::parseDescriptor(kDescriptor);
    return fields;
}

std::string account(int i) {
    // Gives 00050 to 00059 in turn: i = 9 gives 00059 and i = 10 gives 00050 again.
    return "000" + std::to_string(50 + i % kAccounts);
}

std::string primaryKey(int i) {
    char key[16];
    // Eight characters, the number aligned right with spaces, so text order is number order: a
    // space sorts before a digit, and 9 comes before 10. This holds up to 9,999,999; a larger
    // number would lengthen the key.
    std::snprintf(key, sizeof key, " %7d", i + 1);
    return key;
}

// A register row: field 13 orders otherwise than insertion, field 2 is one of ten accounts.
vmx::Record row(int i) {
    vmx::Record record;
    char text[32];
    for (size_t f = 0; f < layout().size(); ++f) {
        // f counts from 0 and n from 1. The cases below, kIndexed and the numbers passed to VmxGet
        // use n.
        int n = static_cast<int>(f) + 1;
        if (layout()[f].kind == vmx::Kind::Double) {
            // Made in place: a temporary field moved in led GCC 12 to see its text unset.
            record.emplace_back(std::in_place_type<double>, i * 1.01 + n / 100.0);
            continue;
        }
        switch (n) {
        case 2:
            record.push_back(account(i));
            break;
        case 4:
            record.push_back(std::string(i % 3 ? "22" : "10"));
            break;
        case 11:
            record.push_back(std::string(i % 2 ? "00001" : "00002"));
            break;
        case 13:
            // For i = 13 this is 2015, 02, 14 and 02947 (13 * 7919 = 102947, less 100000), so
            // 2015021402947, thirteen characters. 7919 has no factor in common with 100000, so the
            // last five digits differ in every row and the field has no duplicates.
            std::snprintf(text, sizeof text, "2015%02d%02d%05d", 1 + i % 12, 1 + i % 28,
                          (i * 7919) % kRows);
            record.push_back(std::string(text));
            break;
        case 14:
            // The same date as the first eight characters of field 13, but without the
            // distinguishing digits, so many rows share a value.
            std::snprintf(text, sizeof text, "2015%02d%02d", 1 + i % 12, 1 + i % 28);
            record.push_back(std::string(text));
            break;
        default:
            record.push_back("descrizione " + std::to_string(n) + " riga " + std::to_string(i));
        }
    }
    return record;
}

const std::vector<vmx::Record>& rows() {
    // Made once and held in memory. The writing benchmarks call rows() before their loop so that
    // making the records does not fall inside the first timed pass.
    static const std::vector<vmx::Record> all = [] {
        std::vector<vmx::Record> made;
        for (int i = 0; i < kRows; ++i)
            made.push_back(row(i));
        return made;
    }();
    return all;
}

// A new folder under the system's temporary one, removed with its contents by the destructor.
// Archives and databases in it are meant to be closed first, so the benchmarks that write close
// theirs before the folder goes.
class TempFolder {
public:
    TempFolder() {
        auto pattern = (std::filesystem::temp_directory_path() / "tarvo-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, which is why it gets the string's own buffer and the
        // path is taken from it afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
    }
    ~TempFolder() { std::filesystem::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

// --- the engine -------------------------------------------------------------------------

int32_t layerArchive(const TempFolder& folder) {
    check(VmxCreate(folder.path("2015ABiv"), 8, 0, 0, 0, kDescriptor) == vmx::Ok, "create");
    // The handle is returned open, and closing it falls to the caller.
    int32_t h = 0;
    check(VmxOpen(folder.path("2015ABiv"), 0, 3, h, "") == vmx::Ok, "open");
    return h;
}

void layerInsert(int32_t h) {
    // All the rows go in under one commit, as in rawInsert, so the durable write is paid once for
    // the 100,000.
    vmx::Transaction transaction(h);
    for (int i = 0; i < kRows; ++i)
        check(VmxPut(h, primaryKey(i), rows()[i], vmx::PutInsert) == vmx::Ok, "put");
    check(transaction.commit() == vmx::Ok, "commit");
}

// Filled once, read by the read benchmarks.
int32_t layerFilled() {
    // The folder and the open handle last until the program ends and are shared by the two read
    // benchmarks, which therefore must not change the archive.
    static TempFolder folder;
    static int32_t h = [] {
        int32_t opened = layerArchive(folder);
        layerInsert(opened);
        return opened;
    }();
    return h;
}

void BM_EngineInsert(benchmark::State& state) {
    rows();
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that reset() can remove the folder while the clock is stopped; a
        // plain local would be removed at the end of the pass, with the clock running. The archive
        // is closed just before.
        auto folder = std::make_unique<TempFolder>();
        int32_t h = layerArchive(*folder);
        state.ResumeTiming();
        layerInsert(h);
        state.PauseTiming();
        VmxClose(h);
        folder.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_EngineReadKey13(benchmark::State& state) {
    int32_t h = layerFilled();
    std::string key, primary;
    vmx::Record record;
    int64_t read = 0;
    for (auto _ : state) {
        // Puts the position before the first entry of key 13, so each pass walks the whole index
        // again. The loop then ends on the first status other than Ok.
        VmxBOF(h, 13);
        int n = 0;
        while (VmxGet(h, 13, vmx::ModeNext, "", key, primary, record) == vmx::Ok)
            ++n;
        // A read that stopped early would look fast, so the count is compared at each pass.
        check(n == kRows, "rows read");
        read += n;
    }
    state.SetItemsProcessed(read);
}

void BM_EngineReadOneAccountInTen(benchmark::State& state) {
    int32_t h = layerFilled();
    std::string key, primary;
    vmx::Record record;
    int64_t read = 0;
    int pass = 0;
    for (auto _ : state) {
        const std::string wanted = account(pass++);
        int n = 0;
        // ModeEqual finds the first row of the account and ModeNext goes on along the index, past
        // the account's end. The comparison with wanted stops it there: after the 10,000 rows of
        // 00050 the next key is 00051. For 00059, the last account, the status ends the loop.
        for (int16_t s = VmxGet(h, 2, vmx::ModeEqual, wanted, key, primary, record);
             s == vmx::Ok && key == wanted;
             s = VmxGet(h, 2, vmx::ModeNext, "", key, primary, record))
            ++n;
        check(n == kRows / kAccounts, "rows of the account");
        read += n;
    }
    state.SetItemsProcessed(read);
}

// A registration's size: five rows in one transaction, each commit on the disk.
constexpr int kSmall = 5;

void BM_EngineSmallCommit(benchmark::State& state) {
    rows();
    TempFolder folder;
    const int32_t h = layerArchive(folder);
    // Runs on across the passes, so each insert has a new key. The records start again after
    // 100,000 rows, that is 20,000 commits, while the keys go on. The archive grows as the
    // benchmark runs.
    int next = 0;
    for (auto _ : state) {
        vmx::Transaction transaction(h);
        for (int i = 0; i < kSmall; ++i, ++next)
            check(VmxPut(h, primaryKey(next), rows()[next % kRows], vmx::PutInsert) == vmx::Ok,
                  "put");
        check(transaction.commit() == vmx::Ok, "commit");
    }
    VmxClose(h);
}

// The small commit on a share: the writer's announcement made, renewed and withdrawn around
// each, the file layer asking before each write that it be the holder's still.
void smallCommitsOnShare(benchmark::State& state) {
    // A global, set before the benchmark opens its archive and cleared afterwards so that the
    // benchmarks run later count as local again.
    suunacondivisione = true;
    BM_EngineSmallCommit(state);
    suunacondivisione = false;
}

void BM_EngineSmallCommitOnShare(benchmark::State& state) {
    smallCommitsOnShare(state);
}

// The same with the renewal never due (every hour, stale after ten): what the renewal itself
// costs a save is the difference.
void BM_EngineSmallCommitOnShareUnrenewed(benchmark::State& state) {
    // The first time is when an announcement goes stale, the second how often it is renewed. Both
    // are global to the engine, so the ten seconds and one second are put back once the benchmark
    // ends.
    vmx::detail::setAnnouncementTimes(std::chrono::hours(10), std::chrono::hours(1));
    smallCommitsOnShare(state);
    vmx::detail::setAnnouncementTimes(std::chrono::seconds(10), std::chrono::seconds(1));
}

// --- plain SQLite -------------------------------------------------------------------------

std::string columns() {
    // Gives k, f1, f2 and so on, numbered from 1 like the engine's fields. The inserts and the
    // selects use the same list, so a column's position is the same in both.
    std::string list = "k";
    for (size_t f = 0; f < layout().size(); ++f)
        list += ", f" + std::to_string(f + 1);
    return list;
}

sqlite3* rawDatabase(const TempFolder& folder) {
    sqlite3* db = nullptr;
    check(sqlite3_open(folder.path("raw.db").c_str(), &db) == SQLITE_OK, "raw open");
    // The synchronous setting belongs to the connection, not the file, so it is given at each
    // opening. id is the rowid and follows the order of insertion, which the selects use to order
    // rows that are otherwise equal.
    std::string schema = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; "
                         "CREATE TABLE iv (id INTEGER PRIMARY KEY, k TEXT NOT NULL UNIQUE";
    for (size_t f = 0; f < layout().size(); ++f)
        schema += ", f" + std::to_string(f + 1) +
                  (layout()[f].kind == vmx::Kind::Double ? " REAL" : " TEXT");
    schema += ");";
    // The indexes exist before any row does, so the timed inserts pay for keeping them up to date.
    for (int n : kIndexed)
        schema += "CREATE INDEX iv_" + std::to_string(n) + " ON iv (f" + std::to_string(n) + ");";
    check(sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK, "raw schema");
    return db;
}

sqlite3_stmt* prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK, "prepare");
    return statement;
}

sqlite3_stmt* prepareInsert(sqlite3* db) {
    // Parameter 1 is the key and field n is parameter n + 1, the numbering rawPut binds by.
    std::string values = "?1";
    for (size_t f = 0; f < layout().size(); ++f)
        values += ", ?" + std::to_string(f + 2);
    return prepare(db, "INSERT INTO iv (" + columns() + ") VALUES (" + values + ")");
}

// Row i of the register under the ith primary key.
void rawPut(sqlite3_stmt* insert, int i) {
    const std::string key = primaryKey(i);
    // SQLITE_STATIC makes SQLite keep the pointer instead of a copy, so key and the record have to
    // stay alive through the step below. The next call binds every parameter again before it
    // steps.
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    // The record wraps around at kRows while the key above does not, as in the engine's small
    // commits.
    const vmx::Record& record = rows()[i % kRows];
    for (size_t f = 0; f < record.size(); ++f) {
        int index = static_cast<int>(f) + 2;
        if (const auto* text = std::get_if<std::string>(&record[f]))
            sqlite3_bind_text(insert, index, text->data(), static_cast<int>(text->size()),
                              SQLITE_STATIC);
        else
            sqlite3_bind_double(insert, index, std::get<double>(record[f]));
    }
    check(sqlite3_step(insert) == SQLITE_DONE, "raw insert");
    // A statement has to be reset before new values can be bound to it.
    sqlite3_reset(insert);
}

void rawInsert(sqlite3* db) {
    sqlite3_stmt* insert = prepareInsert(db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < kRows; ++i)
        rawPut(insert, i);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "raw commit");
    sqlite3_finalize(insert);
}

sqlite3* rawFilled() {
    static TempFolder folder;
    static sqlite3* db = [] {
        sqlite3* opened = rawDatabase(folder);
        rawInsert(opened);
        return opened;
    }();
    return db;
}

// Steps the statement to its end, taking every row into a record as a program would.
int rawRead(sqlite3_stmt* statement) {
    std::string primary;
    vmx::Record record(layout().size());
    int n = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // Copies the text out, as the pointer SQLite gives is good only until the next step or
        // reset.
        auto text = [&](int column) {
            return std::string(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                static_cast<size_t>(sqlite3_column_bytes(statement, column)));
        };
        primary = text(0);
        for (size_t f = 0; f < layout().size(); ++f) {
            int column = static_cast<int>(f) + 1;
            if (layout()[f].kind == vmx::Kind::Double)
                record[f] = sqlite3_column_double(statement, column);
            else
                record[f] = text(column);
        }
        ++n;
    }
    // Returns the statement to its start, so the next pass can bind to it and run it again.
    sqlite3_reset(statement);
    // Keeps the compiler from dropping the work of filling a record that is not otherwise used.
    benchmark::DoNotOptimize(record);
    return n;
}

void BM_SqliteInsert(benchmark::State& state) {
    rows();
    for (auto _ : state) {
        // The clock stops at the same points as in BM_EngineInsert: making, closing and removing
        // the database are left out.
        state.PauseTiming();
        auto folder = std::make_unique<TempFolder>();
        sqlite3* db = rawDatabase(*folder);
        state.ResumeTiming();
        rawInsert(db);
        state.PauseTiming();
        sqlite3_close(db);
        folder.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SqliteSmallCommit(benchmark::State& state) {
    rows();
    TempFolder folder;
    sqlite3* db = rawDatabase(folder);
    // Prepared once for all the commits, so a pass pays for binding and stepping but not for
    // parsing SQL.
    sqlite3_stmt* insert = prepareInsert(db);
    int next = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < kSmall; ++i)
            rawPut(insert, next++);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "raw commit");
    }
    // Before the close, since sqlite3_close refuses a connection that still has statements.
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

void BM_SqliteReadKey13(benchmark::State& state) {
    sqlite3_stmt* select =
        prepare(rawFilled(), "SELECT " + columns() + " FROM iv ORDER BY f13, id");
    int64_t read = 0;
    for (auto _ : state) {
        int n = rawRead(select);
        check(n == kRows, "raw rows read");
        read += n;
    }
    sqlite3_finalize(select);
    state.SetItemsProcessed(read);
}

void BM_SqliteReadOneAccountInTen(benchmark::State& state) {
    sqlite3_stmt* select =
        prepare(rawFilled(), "SELECT " + columns() + " FROM iv WHERE f2 = ?1 ORDER BY id");
    int64_t read = 0;
    int pass = 0;
    for (auto _ : state) {
        const std::string wanted = account(pass++);
        // Bound without a copy: wanted outlives the rawRead below, which also resets the statement
        // for the next binding.
        sqlite3_bind_text(select, 1, wanted.data(), static_cast<int>(wanted.size()), SQLITE_STATIC);
        int n = rawRead(select);
        check(n == kRows / kAccounts, "raw rows of the account");
        read += n;
    }
    sqlite3_finalize(select);
    state.SetItemsProcessed(read);
}

} // namespace

// Three passes are fixed because each one builds a store of 100,000 rows; the other benchmarks
// leave the number to the library.
BENCHMARK(BM_EngineInsert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SqliteInsert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineSmallCommit)->Unit(benchmark::kMillisecond);
// Wall-clock time counts the waits and whatever runs outside the benchmark's own thread, which
// processor time would leave out.
BENCHMARK(BM_EngineSmallCommitOnShare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineSmallCommitOnShareUnrenewed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SqliteSmallCommit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineReadKey13)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteReadKey13)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineReadOneAccountInTen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteReadOneAccountInTen)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
