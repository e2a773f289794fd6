/*
 * Checks, reindexes, replaces, lists and copies archives and the SQLite files that hold them. Work
 * on a scope goes through a ScopeUse, which gives the scope back on every return and must answer
 * Ok before the connection is touched. Reading an archive through decodes its records and derives
 * their index values again: the check reports the differences, the reindex writes them back.
 * Reindex and replacement run inside an AtomicWrite, so a return before its commit undoes them.
 * The backup and WriterLocks keep other writers out by holding a file's writer lock.
 */
#include "engine/maintenance.h"

#include "engine/announce.h"
#include "engine/archive.h"
#include "engine/codec.h"
#include "engine/journal.h"
#include "engine/names.h"
#include "engine/scope.h"
#include "engine/status.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace vmx;
using namespace vmx::detail;

namespace {

// Bounds the retries of a busy copy step. It is looked at between steps, so one step's own busy
// wait can run past it.
constexpr auto kBackupPatience = std::chrono::seconds(60);

using KeyValues = std::vector<std::optional<std::string>>;

// Identifiers come only from catalogued codes, which are letters and digits.
std::string quoted(const std::string& code) {
    // The quotes let a code that starts with a digit or equals an SQL keyword, such as order,
    // stand as a table name. Nothing is escaped here.
    return "\"" + code + "\"";
}

// Starts with a comma because it is appended to a column list: three fields give ", f1, f2, f3",
// none give an empty string.
std::string fieldColumns(const Archive& archive) {
    std::string out;
    for (size_t i = 0; i < archive.fields.size(); ++i)
        out += ", f" + std::to_string(i + 1);
    return out;
}

// Owns one prepared statement. A failed prepare leaves the pointer null, which finalize accepts,
// so callers must look at rc() before stepping. Copying is barred because two owners would
// finalize the same statement.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) {
        rc_ =
            sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr);
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int rc() const { return rc_; }
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
    int rc_;
};

// A scope database held for the length of one call.
class ScopeUse {
public:
    // A scope that another's spanning transaction holds is refused: its own connection would
    // wait for that transaction.
    explicit ScopeUse(const ArchiveName& name) {
        // With create false, a file that is not there answers Missing instead of being made.
        status_ = acquireScope(name, false, scope_);
        if (status_ == Ok && scope_->host) {
            // Given back here because the destructor releases only on Ok, and the status is about
            // to change. A scope that itself hosts a spanning transaction has no host and passes
            // this test.
            releaseScope(scope_);
            status_ = InTransaction;
        }
    }
    ~ScopeUse() {
        if (status_ == Ok) releaseScope(scope_);
    }
    ScopeUse(const ScopeUse&) = delete;
    ScopeUse& operator=(const ScopeUse&) = delete;

    int16_t status() const { return status_; }
    // Valid only after status() has answered Ok; otherwise the pointer is null or the scope has
    // already been given back.
    Scope& operator*() const { return *scope_; }
    Scope* operator->() const { return scope_; }

private:
    Scope* scope_ = nullptr;
    int16_t status_;
};

// Splits at the last slash without judging the name: "data/2026AB.db" gives folder "data/" and
// scopeFile "2026AB.db", and code stays empty.
ArchiveName fileName(const std::string& path) {
    ArchiveName name;
    auto slash = path.rfind('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    name.folder = path.substr(0, start);
    name.scopeFile = path.substr(start);
    return name;
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// SQLite keeps only the message of the connection's latest call, so take it before making another
// call on the same connection.
std::string errorOf(Scope& scope) {
    return sqlite3_errmsg(scope.db);
}

// The index values the engine stores with a record, as its writes bind them: the write
// statements' parameters, selected back.
class KeyDeriver {
public:
    // The parameter numbers must agree with the positions where bindRecord puts the index values.
    // With three fields and three keys, first is 5 and the text becomes "SELECT ?5, ?6"; keys[0]
    // is skipped, as the primary key is read from column k.
    KeyDeriver(Scope& scope, const Archive& archive) : archive_(archive) {
        size_t first = 2 + archive.fields.size();
        std::string sql = "SELECT ";
        for (size_t i = 1; i < archive.keys.size(); ++i)
            sql += (i > 1 ? ", ?" : "?") + std::to_string(first + i - 1);
        // An archive with no key beyond the first gets no statement, since a bare SELECT would not
        // prepare. rc() then answers SQLITE_OK and derive() an empty list, which equals what
        // storedKeys gives for a count of 0.
        if (archive.keys.size() > 1) statement_ = std::make_unique<Statement>(scope.db, sql);
    }

    int rc() const { return statement_ ? statement_->rc() : SQLITE_OK; }

    // Binds the record as a write would, steps the select and reads the parameters back as text.
    // NULL becomes nullopt, so it stays distinct from an empty string.
    int derive(const std::string& primaryKey, const Record& record, KeyValues& out) {
        out.clear();
        if (!statement_) return SQLITE_OK;
        sqlite3_stmt* s = statement_->get();
        bindRecord(s, archive_, primaryKey, record);
        int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(s); ++i)
                out.push_back(sqlite3_column_type(s, i) == SQLITE_NULL
                                  ? std::nullopt
                                  : std::optional<std::string>(columnText(s, i)));
            rc = SQLITE_OK;
        }
        // A stepped statement must be reset before it can be bound again, and clearing keeps one
        // record's values out of the next. The texts were copied into out before this, as a reset
        // ends the life of SQLite's column pointers.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc;
    }

private:
    // Held by reference, so the archive must outlive the deriver.
    const Archive& archive_;
    std::unique_ptr<Statement> statement_;
};

// Must give the same shape as KeyDeriver::derive, key order and NULL handling included, because
// readThrough compares the two lists directly.
KeyValues storedKeys(sqlite3_stmt* row, int first, size_t count) {
    KeyValues out;
    for (size_t i = 0; i < count; ++i) {
        int column = first + static_cast<int>(i);
        out.push_back(sqlite3_column_type(row, column) == SQLITE_NULL
                          ? std::nullopt
                          : std::optional<std::string>(columnText(row, column)));
    }
    return out;
}

std::string keyColumns(const Archive& archive) {
    std::string out;
    for (size_t i = 1; i < archive.keys.size(); ++i)
        out += ", " + archive.keys[i].column;
    return out;
}

// A record whose index values are not those its fields give.
struct Mismatch {
    // The row's id, by which updateKeys finds the record again. The expected values beside it run
    // in the order of the archive's keys from keys[1] on.
    int64_t id;
    KeyValues expected;
};

// Reads every record of the archive, decoding it and deriving its index values; the records
// whose stored values differ go to mismatches.
int16_t readThrough(Scope& scope, const Archive& archive, std::vector<Mismatch>& mismatches,
                    std::string& message) {
    // Relies on the archive having at least its primary key, since an unsigned count would wrap
    // below zero.
    size_t keyCount = archive.keys.size() - 1;
    // Column 0 is the id, 1 the primary key, then come the index values and last the fields. With
    // two index values these sit in columns 2 and 3, and the fields start at 4.
    Statement rows(scope.db, "SELECT id, k" + keyColumns(archive) + fieldColumns(archive) +
                                 " FROM " + quoted(archive.code) + " ORDER BY id");
    KeyDeriver deriver(scope, archive);
    for (int rc : {rows.rc(), deriver.rc()})
        if (rc != SQLITE_OK) {
            message = errorOf(scope);
            return scope.status(rc);
        }
    Record record;
    KeyValues expected;
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        std::string primaryKey = columnText(rows.get(), 1);
        // One record that cannot be decoded ends the whole read, and its primary key goes into the
        // message.
        if (readFields(rows.get(), 2 + static_cast<int>(keyCount), archive, record) != Ok) {
            message = "record " + primaryKey + " illeggibile";
            return IoError;
        }
        if (int d = deriver.derive(primaryKey, record, expected); d != SQLITE_OK) {
            message = errorOf(scope);
            return scope.status(d);
        }
        // Differences are only gathered here, so that the table is not changed under the select
        // still stepping through it.
        if (storedKeys(rows.get(), 2, keyCount) != expected)
            mismatches.push_back({sqlite3_column_int64(rows.get(), 0), expected});
    }
    if (rc != SQLITE_DONE) {
        message = errorOf(scope);
        // A read that broke off must not pass for a complete one, so a code that maps to Ok is
        // answered as IoError.
        int16_t status = scope.status(rc);
        return status == Ok ? int16_t{IoError} : status;
    }
    return Ok;
}

int16_t databaseCheck(Scope& scope, const std::string& pragma, std::string& message) {
    Statement check(scope.db, pragma);
    // A failed prepare takes the place of the step's result, so one branch below answers for both.
    int rc = check.rc() == SQLITE_OK ? sqlite3_step(check.get()) : check.rc();
    if (rc != SQLITE_ROW) {
        message = errorOf(scope);
        int16_t status = scope.status(rc);
        return status == Ok ? int16_t{IoError} : status;
    }
    std::string first = columnText(check.get(), 0);
    if (first == "ok") return Ok;
    message = first;
    return IoError;
}

// Goes from the layout to SQLite's check of the table and then to the records, stopping at the
// first failure; each stage leaves its own message. Differing index values are reported, not
// corrected.
int16_t checkArchive(Scope& scope, const std::string& code, std::string& message) {
    std::unique_ptr<Archive> archive;
    if (int16_t s = loadArchive(scope, code, archive); s != Ok) {
        message = s == Missing ? "archivio mancante" : errorOf(scope);
        return s;
    }
    if (int16_t s = databaseCheck(scope, "PRAGMA integrity_check(" + quoted(code) + ")", message);
        s != Ok)
        return s;
    std::vector<Mismatch> mismatches;
    if (int16_t s = readThrough(scope, *archive, mismatches, message); s != Ok) return s;
    if (mismatches.empty()) return Ok;
    message = "indici non allineati ai record";
    return IoError;
}

int16_t catalogue(Scope& scope, std::vector<std::string>& codes) {
    codes.clear();
    Statement select(scope.db, "SELECT code FROM vmx_catalogue ORDER BY code");
    // Without the vmx_catalogue table the prepare fails with SQLITE_ERROR, answered as Missing.
    // Callers read that differently: VmxArchives and VmxForeignObjects take it as no archives,
    // checkDatabase as a failed check.
    if (select.rc() != SQLITE_OK)
        return select.rc() == SQLITE_ERROR ? int16_t{Missing} : int16_t{scope.status(select.rc())};
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW)
        codes.push_back(columnText(select.get(), 0));
    return rc == SQLITE_DONE ? int16_t{Ok} : int16_t{scope.status(rc)};
}

int16_t updateKeys(Scope& scope, const Archive& archive, const std::vector<Mismatch>& fixes) {
    // Also covers an archive without further keys, whose SET list would be empty: its records have
    // no index values that could differ.
    if (fixes.empty()) return Ok;
    std::string sql = "UPDATE " + quoted(archive.code) + " SET ";
    for (size_t i = 1; i < archive.keys.size(); ++i)
        sql += (i > 1 ? ", " : "") + archive.keys[i].column + " = ?" + std::to_string(i);
    // With three keys the statement sets two columns from ?1 and ?2 and finds the row by ?3.
    sql += " WHERE id = ?" + std::to_string(archive.keys.size());
    Statement update(scope.db, sql);
    if (update.rc() != SQLITE_OK) return scope.status(update.rc());
    for (const auto& fix : fixes) {
        sqlite3_stmt* s = update.get();
        for (size_t i = 0; i < fix.expected.size(); ++i) {
            int index = static_cast<int>(i + 1);
            // SQLITE_STATIC makes no copy of the text, which holds because fixes outlives the
            // steps that read it.
            if (fix.expected[i])
                sqlite3_bind_text(s, index, fix.expected[i]->data(),
                                  static_cast<int>(fix.expected[i]->size()), SQLITE_STATIC);
            else
                sqlite3_bind_null(s, index);
        }
        // The expected list has one entry fewer than the archive has keys, so this index is the
        // number given to id in the WHERE clause.
        sqlite3_bind_int64(s, static_cast<int>(fix.expected.size() + 1), fix.id);
        int rc = sqlite3_step(s);
        // Needed before the next pass can bind. Old bindings survive a reset, but each pass sets
        // all of them again.
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) return scope.status(rc);
    }
    return Ok;
}

} // namespace

// A name that does not parse answers BadArgument with an empty message, before any file is looked
// at.
int16_t VmxCheck(const std::string& name, std::string& message) {
    message.clear();
    auto parsed = parseArchiveName(name);
    if (!parsed) return BadArgument;
    ScopeUse scope(*parsed);
    if (scope.status() != Ok) {
        // Only a missing file gets a text; for the other statuses the caller has the status alone.
        message = scope.status() == Missing ? "archivio mancante" : "";
        return scope.status();
    }
    return checkArchive(*scope, parsed->code, message);
}

int16_t VmxReindex(const std::string& name) {
    auto parsed = parseArchiveName(name);
    if (!parsed) return BadArgument;
    ScopeUse scope(*parsed);
    if (scope.status() != Ok) return scope.status();
    std::unique_ptr<Archive> archive;
    if (int16_t s = loadArchive(*scope, parsed->code, archive); s != Ok) return s;
    // Begun before the records are read, so that no other writer can change them between the
    // reading and the correction. Any return from here to the commit rolls the work back through
    // the destructor.
    AtomicWrite write(*scope);
    if (write.status() != Ok) return write.status();

    std::vector<Mismatch> fixes;
    std::string message;
    if (int16_t s = readThrough(*scope, *archive, fixes, message); s != Ok) return s;
    if (int16_t s = updateKeys(*scope, *archive, fixes); s != Ok) return s;
    // Comes after updateKeys so that the indexes are rebuilt from the corrected columns, within
    // the same transaction.
    if (int16_t s = scope->exec(("REINDEX " + quoted(archive->code)).c_str()); s != Ok) return s;
    const int16_t status = write.commit();
    // Asks stored() rather than comparing with Ok, because a commit can be on disk and still
    // answer StoredDiskError; the handles must then be told as well.
    if (!stored(status)) return status;
    // Handles of this process read afresh.
    if (auto open = scope->archives.find(archive->code); open != scope->archives.end())
        ++open->second->generation;
    ++scope->generation;
    return status;
}

int16_t VmxReplace(const std::string& target, const std::string& source) {
    auto to = parseArchiveName(target);
    auto from = parseArchiveName(source);
    // One connection does the whole work, so both names must lead to the same file. Folders are
    // compared as text: "data/" and "./data/" count as different. Equal codes are refused because
    // the DELETE would empty the source too.
    if (!to || !from || to->folder != from->folder || to->scopeFile != from->scopeFile ||
        to->code == from->code)
        return BadArgument;
    ScopeUse scope(*to);
    if (scope.status() != Ok) return scope.status();
    // An archive can stay listed in the scope without handles; only a count above zero means it is
    // open.
    for (const auto& code : {to->code, from->code})
        if (auto open = scope->archives.find(code);
            open != scope->archives.end() && open->second->handles > 0)
            return InUse;
    std::unique_ptr<Archive> into, out;
    if (int16_t s = loadArchive(*scope, to->code, into); s != Ok) return s;
    if (int16_t s = loadArchive(*scope, from->code, out); s != Ok) return s;
    // Records are decoded with the source's layout and bound with the target's, so fields and key
    // length must agree.
    if (into->fields != out->fields || into->keyLength != out->keyLength) return BadArgument;

    AtomicWrite write(*scope);
    if (write.status() != Ok) return write.status();
    // Empties the target inside the transaction: if a later step fails, its old records come back
    // with the rollback.
    if (int16_t s = scope->exec(("DELETE FROM " + quoted(into->code)).c_str()); s != Ok) return s;
    Statement rows(scope->db,
                   "SELECT k" + fieldColumns(*out) + " FROM " + quoted(out->code) + " ORDER BY id");
    if (rows.rc() != SQLITE_OK) return scope->status(rows.rc());
    sqlite3_stmt* insert = nullptr;
    if (int16_t s = into->statement(Write::Insert, insert); s != Ok) return s;
    Record record;
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        std::string primaryKey = columnText(rows.get(), 0);
        if (int16_t s = readFields(rows.get(), 1, *out, record); s != Ok) return s;
        bindRecord(insert, *into, primaryKey, record);
        // Resets the insert at the end of each pass so that the next bindRecord can bind it. On
        // the failing return below, the status is worked out before this reset happens.
        StatementUse use(insert);
        if (int step = sqlite3_step(insert); step != SQLITE_DONE) return scope->status(step);
    }
    if (rc != SQLITE_DONE) {
        int16_t status = scope->status(rc);
        return status == Ok ? int16_t{IoError} : status;
    }
    const int16_t status = write.commit();
    // No handle is open on either archive, as checked above, so moving the scope's generation is
    // enough.
    if (stored(status)) ++scope->generation;
    return status;
}

int16_t VmxArchives(const std::string& path, std::vector<std::string>& codes) {
    codes.clear();
    ScopeUse scope(fileName(path));
    // A file that is not there still answers Missing; only a missing catalogue is turned into an
    // empty list.
    if (scope.status() != Ok) return scope.status();
    int16_t status = catalogue(*scope, codes);
    return status == Missing ? int16_t{Ok} : status; // a file without a catalogue holds no archive
}

int16_t VmxForeignObjects(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    ScopeUse scope(fileName(path));
    if (scope.status() != Ok) return scope.status();
    std::vector<std::string> codes;
    // A file without a catalogue goes on with no codes, so whatever it holds beyond SQLite's own
    // objects is reported.
    if (int16_t s = catalogue(*scope, codes); s != Ok && s != Missing) return s;
    // What the engine makes: its catalogue, each archive's table and the indexes of its keys,
    // and what SQLite makes for them (the indexes of unique columns, the sequence of row ids).
    std::set<std::string> tables{"vmx_catalogue"};
    std::map<std::string, std::string> indexes; // name -> statement
    for (const auto& code : codes) {
        std::unique_ptr<Archive> archive;
        if (int16_t s = loadArchive(*scope, code, archive); s != Ok) return s;
        tables.insert(code);
        // The name joins code and column with an underscore, as "abc_x" for code abc and column x.
        // The definition is kept to be compared with the text in the schema.
        for (size_t i = 1; i < archive->keys.size(); ++i)
            indexes[code + "_" + archive->keys[i].column] = indexDefinition(code, archive->keys[i]);
    }
    Statement objects(scope->db, "SELECT type, name, sql FROM sqlite_schema ORDER BY rowid");
    if (objects.rc() != SQLITE_OK) return scope->status(objects.rc());
    int rc;
    while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
        const std::string type = columnText(objects.get(), 0);
        const std::string name = columnText(objects.get(), 1);
        const std::string sql = columnText(objects.get(), 2);
        // SQLite reserves the sqlite_ prefix for its own objects. A trigger or view bearing it is
        // still reported.
        const bool sqlites = name.rfind("sqlite_", 0) == 0 && (type == "table" || type == "index");
        const auto index = indexes.find(name);
        // Tables are matched by name alone, indexes by name and exact statement, so an index
        // redefined under an expected name is foreign. Triggers and views match nothing here.
        const bool ours = sqlites || (type == "table" && tables.count(name)) ||
                          (type == "index" && index != indexes.end() && index->second == sql);
        if (!ours) names.push_back(name);
    }
    return rc == SQLITE_DONE ? int16_t{Ok} : int16_t{scope->status(rc)};
}

bool VmxScopeInUse(const std::string& path) {
    if (!fileExists(path)) return false;
    ScopeUse scope(fileName(path));
    // The ScopeUse above counts as a user itself: 1 means nobody else has the scope, 2 means one
    // other. InTransaction means it is the guest of a spanning transaction, and so in use.
    return scope.status() == InTransaction || (scope.status() == Ok && scope->users > 1);
}

int16_t VmxBackupDatabase(const std::string& source, const std::string& target) {
    if (!fileExists(source)) return Missing;
    // An existing target is refused also because a failed copy unlinks the target at the end.
    if (fileExists(target)) return BadArgument;
    ScopeUse scope(fileName(source));
    if (scope.status() != Ok) return scope.status();
    // What a transaction of this process has written is no state of the file yet.
    if (scope->inTransaction || scope->spanned()) return InTransaction;
    // Read through the scope's own connection, under the writer lock every save holds (and its
    // announcement, where the share's locks may be each workstation's own): no save is under way
    // meanwhile, anywhere, and a journal found beside the file is one its writer left when it
    // ended, which the connection rolls back as any reader would. The copy is then one state
    // of the file, after every save answered before it.
    if (int16_t s = scope->writer.take(scope->path); s != Ok) return s;
    // SQLite usually hands out a connection even when the open fails, so it is closed below on
    // both outcomes.
    sqlite3* to = nullptr;
    int rc =
        sqlite3_open_v2(target.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    int16_t status = Ok;
    if (rc != SQLITE_OK) {
        status = statusOf(rc, to);
    } else if (sqlite3_backup* backup = sqlite3_backup_init(to, "main", scope->db, "main")) {
        // All pages in one step, under one read lock of the source.
        auto deadline = std::chrono::steady_clock::now() + kBackupPatience;
        // Busy and locked are worth another try every 20 ms; any other code ends the loop. Past
        // the deadline rc keeps the busy code, which becomes the answer.
        while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (std::chrono::steady_clock::now() > deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Called after a failed step too, as it frees the backup and ends its hold on the source;
        // both must happen before the target is closed.
        const int finish = sqlite3_backup_finish(backup);
        // A failed step is read from the source's connection, a failed finish from the target's.
        status = rc != SQLITE_DONE ? scope->status(rc) : statusOf(finish, to);
        if (status == Ok && rc != SQLITE_DONE) status = IoError;
    } else {
        status = statusOf(sqlite3_errcode(to), to);
    }
    scope->writer.give();
    // A failing close spoils a copy that had gone well, but does not hide an earlier status.
    if (to && sqlite3_close_v2(to) != SQLITE_OK && status == Ok) status = IoError;
    // Done after the close, so that no partial copy stays behind under the target's name.
    if (status != Ok) unlink(target.c_str());
    return status;
}

// Defined here because the header only declares WriterLock, and the vector of unique_ptr needs the
// complete type.
vmx::WriterLocks::WriterLocks() = default;

vmx::WriterLocks::~WriterLocks() {
    give();
}

int16_t vmx::WriterLocks::take(const std::string& path) {
    // Spelt as the scopes spell it, so that the announcement is known for this process's own
    // by the connections that read the file meanwhile.
    const ArchiveName name = fileName(path);
    // Only the folder is resolved, since the database file need not exist yet. An empty folder
    // means the current directory.
    char* real = realpath(name.folder.empty() ? "." : name.folder.c_str(), nullptr);
    if (!real)
        return errno == ENOENT || errno == ENOTDIR ? int16_t{Missing}
                                                   : int16_t{statusOfErrno(errno)};
    const std::string database = std::string(real) + "/" + name.scopeFile;
    std::free(real);
    auto lock = std::make_unique<WriterLock>();
    // On failure only the new lock is dropped; those taken by earlier calls stay held until
    // give().
    if (const int16_t s = lock->take(database); s != Ok) return s;
    held_.push_back(std::move(lock));
    return Ok;
}

// Gives the locks back in the reverse of the order taken. With none held it does nothing, so the
// destructor may follow an explicit call.
void vmx::WriterLocks::give() {
    for (auto lock = held_.rbegin(); lock != held_.rend(); ++lock)
        (*lock)->give();
    held_.clear();
}

namespace {

// Opens the database, runs SQLite's integrity check and then checks each archive of its
// catalogue: read through (every record and index) or only loaded (its layout).
int16_t checkDatabase(const std::string& path, std::string& message, bool readThrough) {
    // The parameter readThrough hides the function of that name, which is reached through
    // checkArchive.
    message.clear();
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Missing;
        // A file the disk would not tell of is not a file that is not there.
        noteFailedCall(errno);
        return errno == 0 ? int16_t{IoError} : int16_t{statusOfErrno(errno)};
    }
    ScopeUse scope(fileName(path));
    if (scope.status() != Ok) {
        message = "non è un database";
        return scope.status();
    }
    if (int16_t s = databaseCheck(*scope, "PRAGMA integrity_check", message); s != Ok) return s;
    std::vector<std::string> codes;
    if (int16_t s = catalogue(*scope, codes); s != Ok) {
        message = s == Missing ? "catalogo mancante" : errorOf(*scope);
        // Missing would tell VmxCheckDatabase that the file is not damaged, so an absent catalogue
        // is answered as IoError.
        return s == Missing ? int16_t{IoError} : s;
    }
    for (const auto& code : codes) {
        if (readThrough) {
            if (int16_t s = checkArchive(*scope, code, message); s != Ok) {
                // Puts the archive's code in front, as "abc: indici non allineati ai record". The
                // first failing archive ends the check.
                message = code + ": " + message;
                return s;
            }
            continue;
        }
        std::unique_ptr<Archive> archive;
        if (int16_t s = loadArchive(*scope, code, archive); s != Ok) {
            message = code + ": " + (s == Missing ? "archivio mancante" : errorOf(*scope));
            return s;
        }
    }
    return Ok;
}

} // namespace

int16_t VmxCheckDatabase(const std::string& path, std::string& message,
                         vmx::CheckFailure* failure) {
    // The last failed error may date from an earlier operation, so the count is compared before
    // and after to learn whether this check met a refused call.
    const unsigned before = failedCalls();
    const int16_t status = checkDatabase(path, message, true);
    if (failure) {
        *failure = {};
        if (status != Ok && failedCalls() != before) {
            failure->systemError = lastFailedError();
        } else if (status != Ok) {
            // Without a refused file call the answer is the file's: a full disk, a lack of
            // memory or files, a lock held elsewhere say nothing of it.
            failure->damaged = status != DiskFull && status != OutOfMemory &&
                               status != TooManyFiles && status != Busy && status != Missing;
        }
    }
    return status;
}

int16_t VmxVerifyDatabase(const std::string& path, std::string& message) {
    // With false, each archive only has its layout loaded.
    return checkDatabase(path, message, false);
}
