/*
 * Puts a layer over SQLite's default VFS and drives tests through it. Each open file is a Faulty
 * holding the real file behind it; the kinds of call listed in Call ask check() first and go down
 * to the real layer only on SQLITE_OK. The armed fault and the observers are shared by all
 * connections of the process, so one fault is armed at a time. A sweep arms, runs, disarms and
 * asks fired(), moving the failing position one further until a run ends without reaching it;
 * sweep() also compares snapshots taken between the runs.
 */
#include "engine/faultvfs.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace faultvfs {

namespace {

// The VFS that was the default before this one was registered, set once by the initializer of
// installed. Opens and removals are forwarded to it, with itself as the VFS argument.
sqlite3_vfs* below = nullptr;

struct Armed {
    Call call = Call::Write;
    int nth = 0; // 0: nothing armed
    int code = SQLITE_OK;
    // Indexed by the value of Call, so kCalls must keep one entry for each enumerator. Only the
    // armed kind's slot moves, since check() returns before counting the others.
    std::array<int, std::size(kCalls)> seen{};
    bool fired = false;
};
Armed armed;

Observer observer;
FileObserver fileObserver;

// The answer of a call about to be made: the observers', or the armed code when it is the one
// chosen.
int check(Call call, bool journal = false, const char* path = nullptr) {
    // Observers are asked even with nothing armed. A call they fail returns here, so it does not
    // count towards the armed one.
    if (observer)
        if (int rc = observer(call, journal); rc != SQLITE_OK) return rc;
    if (fileObserver)
        if (int rc = fileObserver(call, path ? path : ""); rc != SQLITE_OK) return rc;
    if (armed.nth == 0 || call != armed.call) return SQLITE_OK;
    // With nth 3, the first two calls of the kind pass, the third gets the code, and the fourth
    // counts 4 and passes again: one arming fails one call.
    if (++armed.seen[static_cast<size_t>(call)] != armed.nth) return SQLITE_OK;
    armed.fired = true;
    return armed.code;
}

// What SQLite holds as its sqlite3_file. The base must stay the first member, because SQLite's
// pointer is cast to this type and back; the real file's own structure lies in the same
// allocation, right after this one.
struct Faulty {
    sqlite3_file base;
    sqlite3_file* real;
    bool journal;
    const char* name; // SQLite keeps it until the file's close
};

sqlite3_file* realOf(sqlite3_file* f) {
    return reinterpret_cast<Faulty*>(f)->real;
}
bool journalOf(sqlite3_file* f) {
    return reinterpret_cast<Faulty*>(f)->journal;
}
const char* nameOf(sqlite3_file* f) {
    return reinterpret_cast<Faulty*>(f)->name;
}
// Not a kind that can be made to fail: the real file is closed whatever is armed. SQLite owns the
// memory and releases it itself.
int faultyClose(sqlite3_file* f) {
    return realOf(f)->pMethods->xClose(realOf(f));
}
int faultyRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    // Asked before going down, here and in the calls below, so a failed call has no effect
    // underneath: a failed write leaves the file as it was, and a failed unlock leaves the real
    // lock held.
    if (int rc = check(Call::Read, journalOf(f), nameOf(f)); rc != SQLITE_OK) return rc;
    return realOf(f)->pMethods->xRead(realOf(f), b, n, o);
}
int faultyWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    if (int rc = check(Call::Write, journalOf(f), nameOf(f)); rc != SQLITE_OK) return rc;
    return realOf(f)->pMethods->xWrite(realOf(f), b, n, o);
}
int faultyTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (int rc = check(Call::Truncate, journalOf(f), nameOf(f)); rc != SQLITE_OK) return rc;
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int faultySync(sqlite3_file* f, int flags) {
    if (int rc = check(Call::Sync, journalOf(f), nameOf(f)); rc != SQLITE_OK) return rc;
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int faultyFileSize(sqlite3_file* f, sqlite3_int64* size) {
    if (int rc = check(Call::FileSize, journalOf(f), nameOf(f)); rc != SQLITE_OK) return rc;
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int faultyLock(sqlite3_file* f, int level) {
    if (int rc = check(Call::Lock, journalOf(f), nameOf(f)); rc != SQLITE_OK) return rc;
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int faultyUnlock(sqlite3_file* f, int level) {
    if (int rc = check(Call::Unlock, journalOf(f), nameOf(f)); rc != SQLITE_OK) return rc;
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int faultyReserved(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int faultyControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int faultySector(sqlite3_file* f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int faultyCharacteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}

// Version 1 (no shared memory, no mapping): the engine keeps a rollback journal.
const sqlite3_io_methods* faultyMethods() {
    // Built at the first open and shared by all files; static because SQLite keeps the pointer for
    // as long as a file is open. The methods of later versions stay null, and version 1 keeps
    // SQLite from looking at them.
    static const sqlite3_io_methods methods = [] {
        sqlite3_io_methods m{};
        m.iVersion = 1;
        m.xClose = faultyClose;
        m.xRead = faultyRead;
        m.xWrite = faultyWrite;
        m.xTruncate = faultyTruncate;
        m.xSync = faultySync;
        m.xFileSize = faultyFileSize;
        m.xLock = faultyLock;
        m.xUnlock = faultyUnlock;
        m.xCheckReservedLock = faultyReserved;
        m.xFileControl = faultyControl;
        m.xSectorSize = faultySector;
        m.xDeviceCharacteristics = faultyCharacteristics;
        return m;
    }();
    return &methods;
}

int faultyOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<Faulty*>(f);
    // Cleared before anything can fail: SQLite calls xClose after a failed open when the methods
    // are set, and after an injected failure there is no real file to close.
    file->base.pMethods = nullptr;
    if (int rc = check(Call::Open, false, name); rc != SQLITE_OK) return rc;
    // The room after this structure was asked for in szOsFile when the layer was registered.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // True for the main rollback journal only; other kinds of file, temporary ones included, read
    // as false.
    file->journal = (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0;
    file->name = name;
    const int rc = below->xOpen(below, name, file->real, flags, outFlags);
    // Follows the real layer even when its open failed: if that one set its methods, SQLite's
    // xClose must reach it; if not, there is nothing to close.
    file->base.pMethods = file->real->pMethods ? faultyMethods() : nullptr;
    return rc;
}

int faultyDelete(sqlite3_vfs*, const char* name, int syncDirectory) {
    if (int rc = check(Call::Delete, false, name); rc != SQLITE_OK) return rc;
    return below->xDelete(below, name, syncDirectory);
}

// The default layer from the start of the process, before the engine lays its own over the
// default of then.
const bool installed = [] {
    static sqlite3_vfs faulty;
    below = sqlite3_vfs_find(nullptr);
    if (!below) return false;
    // The copy keeps the default layer's remaining methods and its application data, so whatever
    // is not replaced below works as it did there.
    faulty = *below;
    faulty.iVersion = 1;
    // SQLite allocates this many bytes for each file. If Faulty takes 32 and the layer below asks
    // for 120, a file gets 152, the real one starting at byte 32.
    faulty.szOsFile = static_cast<int>(sizeof(Faulty)) + below->szOsFile;
    faulty.zName = "faultvfs";
    faulty.xOpen = faultyOpen;
    faulty.xDelete = faultyDelete;
    return sqlite3_vfs_register(&faulty, 1) == SQLITE_OK;
}();

// Reads a whole result as text, one line per row.
std::string rowsOf(sqlite3* db, const std::string& sql) {
    std::string out;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        return std::string("error: ") + sqlite3_errmsg(db);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            // Asked as a blob, then for its length, so that zero bytes inside a value are kept.
            // SQLite turns numbers into their text here.
            const auto* text = sqlite3_column_blob(statement, i);
            out.append(text ? static_cast<const char*>(text) : "NULL",
                       text ? static_cast<size_t>(sqlite3_column_bytes(statement, i)) : 4);
            out += '|';
        }
        out += '\n';
    }
    // A result that breaks off midway keeps the rows already read and ends with the error, so it
    // does not pass for a complete one.
    if (rc != SQLITE_DONE) out += std::string("error: ") + sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return out;
}

} // namespace

// The names stand in the order of the enumerators of Call, which index them; a new kind needs its
// name at the same place.
const char* name(Call call) {
    static const char* const names[] = {"xWrite",    "xSync",     "xLock", "xUnlock", "xRead",
                                        "xTruncate", "xFileSize", "xOpen", "xDelete"};
    return names[static_cast<size_t>(call)];
}

// The sweeps make a separate series of runs for each code, so a kind with two answers, such as a
// write, is swept twice.
std::vector<int> failures(Call call) {
    switch (call) {
    case Call::Write:
        return {SQLITE_IOERR_WRITE, SQLITE_FULL};
    case Call::Sync:
        return {SQLITE_IOERR_FSYNC};
    case Call::Lock:
        return {SQLITE_IOERR_LOCK};
    case Call::Unlock: // stepping down to shared takes a read lock first
        return {SQLITE_IOERR_UNLOCK, SQLITE_IOERR_RDLOCK};
    case Call::Read:
        return {SQLITE_IOERR_READ};
    case Call::Truncate:
        return {SQLITE_IOERR_TRUNCATE};
    case Call::FileSize:
        return {SQLITE_IOERR_FSTAT};
    case Call::Open:
        return {SQLITE_CANTOPEN};
    case Call::Delete:
        return {SQLITE_IOERR_DELETE};
    }
    return {};
}

void arm(Call call, int nth, int code) {
    armed = Armed{call, nth, code, {}, false};
}

void disarm() {
    // Only the position is cleared: fired() still tells of the last arming, which the sweeps rely
    // on by asking it after disarming. The observers stay in place too.
    armed.nth = 0;
}

bool fired() {
    return armed.fired;
}

void observe(Observer o) {
    // Stays until replaced, through any arming; an empty function removes it.
    observer = std::move(o);
}

void observeFiles(FileObserver o) {
    fileObserver = std::move(o);
}

Snapshot snapshot(const std::string& folder) {
    Snapshot s;
    // The fault must not strike the snapshot's own reads, nor the rollback of a journal they may
    // set off.
    disarm();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // This also passes over journals, whose extension is ".db-journal".
        if (entry.path().extension() != ".db") continue;
        const std::string file = entry.path().filename().string();
        sqlite3* db = nullptr;
        // A journal that a failed save left behind is rolled back here, as the engine's next
        // read would: the rows must then be those of before.
        if (sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK) {
            s.integrity[file] = std::string("cannot open: ") + sqlite3_errmsg(db);
            // SQLite usually hands back a connection even when the open fails; it holds the
            // message read above and must still be closed.
            sqlite3_close(db);
            continue;
        }
        s.integrity[file] = rowsOf(db, "PRAGMA integrity_check");
        const std::string tables =
            rowsOf(db, "SELECT name FROM sqlite_schema WHERE type='table' ORDER BY name");
        // The key with nothing after the slash holds the schema, so a table or index created,
        // changed or dropped shows as a difference of its own.
        s.rows[file + "/"] = rowsOf(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY name");
        size_t start = 0;
        // From "a|\nb|\n" the first end is 1, giving "a"; the search goes on from 3 and gives "b".
        for (size_t end; (end = tables.find("|\n", start)) != std::string::npos; start = end + 2) {
            const std::string table = tables.substr(start, end - start);
            s.rows[file + "/" + table] = rowsOf(db, "SELECT * FROM \"" + table + "\"");
        }
        sqlite3_close(db);
    }
    return s;
}

// The first pass finds tables that are new or changed, the second only those that have gone, so no
// table is listed twice. Integrity texts are not compared here.
std::vector<std::string> differences(const Snapshot& before, const Snapshot& after) {
    std::vector<std::string> found;
    for (const auto& [table, rows] : after.rows) {
        const auto old = before.rows.find(table);
        if (old == before.rows.end() || old->second != rows) found.push_back(table);
    }
    for (const auto& [table, rows] : before.rows)
        if (!after.rows.count(table)) found.push_back(table);
    return found;
}

void damageTable(const std::string& database, const std::string& table) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // The number is read up to the bar that rowsOf puts after it: "4096|\n" gives 4096.
    const long size = std::stol(rowsOf(db, "PRAGMA page_size"));
    // Needs an SQLite built with the dbstat virtual table, which lists the pages of each table.
    const std::string pages = rowsOf(db, "SELECT pageno FROM dbstat WHERE name = '" + table +
                                             "' AND pagetype = 'leaf' ORDER BY pageno");
    sqlite3_close(db);
    std::vector<long> leaves;
    for (size_t start = 0, end; (end = pages.find("|\n", start)) != std::string::npos;
         start = end + 2)
        leaves.push_back(std::stol(pages.substr(start, end - start)));
    // With two leaves or more, the index chosen below is at least 1, so the first leaf in page
    // order is left as it was.
    ASSERT_GE(leaves.size(), 2u) << "table " << table << " has one page";
    std::fstream file(database, std::ios::binary | std::ios::in | std::ios::out);
    std::string page(static_cast<size_t>(size), '\0');
    // The first byte becomes 0xA5, which is none of the page types of SQLite's b-trees (2, 5, 10
    // and 13), so the page is refused as soon as it is read.
    for (size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<char>(0xA5 ^ (i * 7));
    // Pages are numbered from 1. With leaves 3, 5, 8 and 9 and pages of 4096 bytes, index 2 picks
    // page 8, at offset 7 * 4096 = 28672.
    file.seekp((leaves[leaves.size() / 2] - 1) * size);
    file.write(page.data(), static_cast<std::streamsize>(page.size()));
    char counter = 0;
    // The file change counter is the big-endian number at bytes 24 to 27 of the header, so this is
    // its lowest byte. One more, even wrapping from 255 to 0, makes it differ from what a
    // connection remembers.
    file.seekg(27);
    file.get(counter);
    // Reading moved the position on by one, and a file stream needs a seek between reading and
    // writing.
    file.seekp(27);
    file.put(static_cast<char>(counter + 1));
    ASSERT_TRUE(file.good()) << database;
}

namespace {

// A commit of another connection to each database of the folder: the next reads of the
// engine's connections find their cached pages stale.
void changeAll(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".db") continue;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        // The user version lives in the database header, so each commit moves the change counter
        // and leaves the rows of the tables alone.
        const std::string version = rowsOf(db, "PRAGMA user_version");
        const std::string next = "PRAGMA user_version = " + std::to_string(std::stoi(version) + 1);
        EXPECT_EQ(sqlite3_exec(db, next.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << entry.path();
        sqlite3_close(db);
    }
}

} // namespace

int sweepReads(const std::string& folder, const std::function<bool()>& run,
               const std::function<void(bool done)>& checked) {
    EXPECT_TRUE(installed);
    int points = 0;
    for (Call call : {Call::Lock, Call::FileSize, Call::Read}) {
        for (int code : failures(call)) {
            for (int nth = 1;; ++nth) {
                SCOPED_TRACE(std::string(name(call)) + " #" + std::to_string(nth) + " answering " +
                             std::to_string(code));
                // Before arming, so that this connection's own locks and reads are neither counted
                // nor failed.
                changeAll(folder);
                arm(call, nth, code);
                const bool done = run();
                disarm();
                const bool met = fired();
                // Called for the last run of each series too, the one that met no failure.
                checked(done);
                // If the run makes 5 calls of the kind, positions 1 to 5 are met and the sixth run
                // ends the series, having added 5 points.
                if (!met) break;
                ++points;
                if (::testing::Test::HasFailure()) return points;
            }
        }
    }
    return points;
}

Sweep sweep(const std::string& folder, const Save& save) {
    Sweep result;
    EXPECT_TRUE(installed);
    Snapshot before = snapshot(folder);
    for (Call call : kCalls) {
        for (int code : failures(call)) {
            for (int nth = 1;; ++nth) {
                SCOPED_TRACE(std::string(name(call)) + " #" + std::to_string(nth) + " answering " +
                             std::to_string(code));
                arm(call, nth, code);
                const bool done = save.run();
                disarm();
                const bool failed = fired();
                if (failed) ++result.points;
                // Opening the databases rolls back any journal left behind, so this is the state a
                // later reader would find.
                const Snapshot after = snapshot(folder);
                for (const auto& [file, check] : after.integrity)
                    EXPECT_EQ(check, "ok|\n") << file;
                if (done) {
                    ++result.done;
                    save.passed(result.done);
                    // A save reported done becomes the new base, even if a call failed during it;
                    // later refused saves are compared with this state.
                    before = after;
                } else {
                    ++result.refused;
                    EXPECT_TRUE(failed) << "a save with nothing failed was reported failed";
                    EXPECT_EQ(differences(before, after), std::vector<std::string>{});
                    save.failed(code, result.done);
                }
                // A run that met no failure has passed the last call of its kind, so a higher
                // position would fail nothing either.
                if (!failed || ::testing::Test::HasFatalFailure()) break;
                // One point that goes wrong says what is wrong; the rest would say it again.
                if (::testing::Test::HasFailure()) return result;
            }
        }
    }
    ::testing::Test::RecordProperty("points", result.points);
    return result;
}

} // namespace faultvfs
