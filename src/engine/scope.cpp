#include "engine/scope.h"

#include "engine/archive.h"
#include "engine/journal.h"
#include "engine/status.h"
#include "engine/vmx.h"
#include "engine/workstation.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vmx::detail {

namespace {

constexpr int kBusyTimeoutMs = 10000;
constexpr size_t kMaxGuests = 8; // SQLite attaches at most ten databases by default
// Idle connections kept: the installation's, a company's and two of its years.
constexpr size_t kIdleScopes = 4;

std::map<std::string, std::unique_ptr<Scope>>& registry() {
    static std::map<std::string, std::unique_ptr<Scope>> scopes;
    return scopes;
}

// Each folder's real path as last resolved, for the reopen of a connection still kept.
std::map<std::string, std::string>& realFolders() {
    static std::map<std::string, std::string> folders;
    return folders;
}

// One spelling per folder, so that one file gets one connection.
bool databasePath(const ArchiveName& name, std::string& path, int& error) {
    std::string folder = name.folder.empty() ? "." : name.folder;
    char* real = realpath(folder.c_str(), nullptr);
    if (!real) {
        error = errno;
        return false;
    }
    if (folder.front() == '/') realFolders()[folder] = real;
    path = std::string(real) + "/" + name.scopeFile;
    std::free(real);
    return true;
}

// The path of a connection kept for that folder's file, resolved as the last time; "" when
// the folder is to be resolved again (always for a relative one, which follows the current
// directory). Made in one buffer kept from open to open, good until the next call.
const std::string& keptPath(const ArchiveName& name) {
    static std::string path;
    path.clear();
    if (name.folder.empty() || name.folder.front() != '/') return path;
    const auto folder = realFolders().find(name.folder);
    if (folder == realFolders().end()) return path;
    path.append(folder->second).append(1, '/').append(name.scopeFile);
    return path;
}

// Rollback journal, not WAL: the data folder may be a network share.
Status configure(Scope& scope) {
    sqlite3_busy_timeout(scope.db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(scope.db, 1);
    if (Status s = scope.exec("PRAGMA journal_mode=DELETE"); s != Ok) return s;
    return scope.exec("PRAGMA synchronous=EXTRA");
}

// The schema names are ours; the file name goes in as a parameter.
Status attach(Scope& host, const Scope& guest, const std::string& schema) {
    const std::string sql = "ATTACH ?1 AS " + schema;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(host.db, sql.c_str(), -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, guest.path.c_str(), -1, SQLITE_STATIC);
        rc = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return host.status(rc);
    if (Status s = host.exec(("PRAGMA " + schema + ".journal_mode=DELETE").c_str()); s != Ok)
        return s;
    return host.exec(("PRAGMA " + schema + ".synchronous=EXTRA").c_str());
}

// The idle connection may serve again: same process, and the path still names its file (a
// file removed or put in place by a rename is another one; the kept descriptor keeps the old
// inode from being given again).
bool stillTheFile(const Scope& scope) {
    struct stat info {};
    return scope.owner == processNumber() && stat(scope.path.c_str(), &info) == 0 &&
           static_cast<uint64_t>(info.st_dev) == scope.device &&
           static_cast<uint64_t>(info.st_ino) == scope.inode;
}

size_t idleScopes() {
    size_t idle = 0;
    for (const auto& [path, scope] : registry())
        if (scope->users == 0) ++idle;
    return idle;
}

// Keeps the scope for the next open, closing the longest idle beyond the few kept. A scope
// still in a transaction is closed, which rolls it back, as closing its last handle always did.
void keepIdle(Scope* scope) {
    auto& scopes = registry();
    if (scope->inTransaction || scope->spanned()) {
        scopes.erase(scope->path);
        return;
    }
    // Nothing of the connection may keep a read open while no handle is there to finish it.
    for (sqlite3_stmt* s = sqlite3_next_stmt(scope->db, nullptr); s;
         s = sqlite3_next_stmt(scope->db, s))
        if (sqlite3_stmt_busy(s)) sqlite3_reset(s);
    static uint64_t releases = 0;
    scope->idleSince = ++releases;
    if (idleScopes() <= kIdleScopes) return;
    auto oldest = scopes.end();
    for (auto it = scopes.begin(); it != scopes.end(); ++it)
        if (it->second->users == 0 &&
            (oldest == scopes.end() || it->second->idleSince < oldest->second->idleSince))
            oldest = it;
    scopes.erase(oldest);
}

const char* controlSql(Control step) {
    switch (step) {
    case Control::BeginImmediate:
        return "BEGIN IMMEDIATE";
    case Control::BeginDeferred:
        return "BEGIN DEFERRED";
    case Control::Commit:
        return "COMMIT";
    case Control::Rollback:
        return "ROLLBACK";
    case Control::Savepoint:
        return "SAVEPOINT vmx_write";
    case Control::Release:
        return "RELEASE vmx_write";
    case Control::RollbackTo:
        return "ROLLBACK TO vmx_write";
    case Control::Count:
        break;
    }
    return "";
}

void detachGuests(Scope& host) {
    for (Scope* guest : host.guests) {
        guest->dropStatements();
        host.exec(("DETACH " + guest->schema).c_str());
        guest->host = nullptr;
        guest->schema = "main";
        guest->inTransaction = false;
        ++guest->generation;
    }
    host.guests.clear();
}

} // namespace

Scope::~Scope() {
    dropStatements();
    archives.clear();
    if (inTransaction) exec("ROLLBACK");
    for (sqlite3_stmt* s : controls_)
        sqlite3_finalize(s);
    for (auto& [value, s] : cacheSetters_)
        sqlite3_finalize(s);
    sqlite3_close_v2(db);
}

void Scope::writeEnded() {
    if (writer.held() && sqlite3_get_autocommit(db)) writer.give();
}

Status Scope::exec(const char* sql) {
    schemaKnown_ = false; // the statement may make, change or remove a table
    if (host) host->schemaKnown_ = false;
    // or write records, end a transaction, attach or detach a file
    forget();
    versionChecked_ = false;
    if (host) {
        host->forget();
        host->versionChecked_ = false;
    }
    lastResult_ = sqlite3_exec(connection(), sql, nullptr, nullptr, nullptr);
    return status(lastResult_);
}

Status Scope::control(Control step) {
    if (spanned()) {
        const Status s = exec(controlSql(step));
        return step == Control::Commit ? committed(lastResult_) : s;
    }
    schemaKnown_ = false; // a transaction begins or ends, or a savepoint's changes go
    auto& cached = controls_[static_cast<size_t>(step)];
    if (!cached) {
        int rc = sqlite3_prepare_v3(db, controlSql(step), -1, SQLITE_PREPARE_PERSISTENT, &cached,
                                    nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(cached);
            cached = nullptr;
            return status(rc);
        }
    }
    if (step == Control::BeginImmediate)
        if (const int16_t s = writer.take(path); s != Ok) return static_cast<Status>(s);
    // A rollback of what wrote nothing (a read lock's end) leaves what the file holds.
    const bool undoes = (step == Control::Rollback || step == Control::RollbackTo) &&
                        sqlite3_txn_state(db, nullptr) == SQLITE_TXN_WRITE;
    const int rc = sqlite3_step(cached);
    sqlite3_reset(cached);
    const Status result = step == Control::Commit ? committed(rc) : status(rc);
    if (step == Control::BeginImmediate || step == Control::Commit || step == Control::Rollback)
        writeEnded();
    switch (step) {
    case Control::BeginImmediate:
    case Control::BeginDeferred:
        versionChecked_ = false;
        break;
    case Control::Commit:
        reporting = false;
        // The commit moved the version itself; what was checked in the transaction holds on
        // after it. Unchecked, the next check finds the version moved and forgets.
        if (stored(result) && versionChecked_ &&
            sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &knownVersion_) !=
                SQLITE_OK)
            forget();
        if (!stored(result)) forget();
        versionChecked_ = false;
        break;
    case Control::Rollback:
        versionChecked_ = false;
        reporting = false; // a snapshot's end, also one whose handle went first
        [[fallthrough]];
    case Control::RollbackTo:
        if (undoes) forget();
        break;
    case Control::Savepoint:
    case Control::Release:
    case Control::Count:
        break;
    }
    return result;
}

bool Scope::knows() {
    if (spanned() || reporting) return false;
    if (sqlite3_txn_state(db, "main") == SQLITE_TXN_NONE) {
        if (!inTransaction) return false;
        // A read transaction that has not read yet: the schema's version takes the lock.
        uint32_t schemaVersion = 0;
        if (readSchemaVersion(schemaVersion) != Ok ||
            sqlite3_txn_state(db, "main") == SQLITE_TXN_NONE)
            return false;
    }
    if (versionChecked_) return true;
    unsigned version = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK) {
        forget();
        return false;
    }
    if (version != knownVersion_) {
        forget();
        knownVersion_ = version;
    }
    versionChecked_ = true;
    return true;
}

Status Scope::committed(int rc) const {
    // Stepping the file's lock down (to shared, then off) comes after the journal is gone,
    // which is the commit: the transaction is whole on disk, and reporting it failed would
    // have it saved twice.
    if (!sqlite3_get_autocommit(connection())) return status(rc);
    if (rc == SQLITE_IOERR_UNLOCK || rc == SQLITE_IOERR_RDLOCK) return Ok;
    // A folder sync fails in a commit only after a removal that commits: the journal's, or a
    // spanning transaction's super-journal. The removal itself went through, so no journal is
    // left to roll the transaction back; it is stored, and saving it again would store it twice.
    if (rc == SQLITE_IOERR_DIR_FSYNC) return StoredDiskError;
    return status(rc);
}

int Scope::cacheSize() {
    if (cacheSize_ != 0) return cacheSize_;
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA main.cache_size", -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW)
        cacheSize_ = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    return cacheSize_;
}

void Scope::setCacheSize(int value) {
    if (value == 0) return;
    auto& setter = cacheSetters_[value];
    if (!setter) {
        const std::string sql = "PRAGMA main.cache_size=" + std::to_string(value);
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &setter, nullptr) !=
            SQLITE_OK) {
            sqlite3_finalize(setter);
            setter = nullptr;
            return;
        }
    }
    const int rc = sqlite3_step(setter);
    sqlite3_reset(setter);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) cacheSize_ = value;
}

Status Scope::status(int rc) const {
    return statusOf(rc, connection());
}

bool Scope::writing() const {
    return inTransaction && sqlite3_txn_state(connection(), nullptr) == SQLITE_TXN_WRITE;
}

int16_t Scope::writable() const {
    return inTransaction && sqlite3_get_autocommit(connection()) ? TransactionLost : Ok;
}

int16_t Scope::readSchemaVersion(uint32_t& version) {
    if (schemaKnown_ && inTransaction && !sqlite3_get_autocommit(connection())) {
        version = schemaOfTransaction_;
        return Ok;
    }
    if (!schemaQuery) {
        const std::string sql = "PRAGMA " + schema + ".schema_version";
        int rc = sqlite3_prepare_v3(connection(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT,
                                    &schemaQuery, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(schemaQuery);
            schemaQuery = nullptr;
            return status(rc);
        }
    }
    int rc = sqlite3_step(schemaQuery);
    if (rc == SQLITE_ROW) version = static_cast<uint32_t>(sqlite3_column_int64(schemaQuery, 0));
    const int16_t result = rc == SQLITE_ROW ? Ok : status(rc);
    sqlite3_reset(schemaQuery);
    // Kept while the transaction holds the database's lock (the read took it, if not before).
    if (result == Ok && inTransaction &&
        sqlite3_txn_state(connection(), schema.c_str()) != SQLITE_TXN_NONE) {
        schemaOfTransaction_ = version;
        schemaKnown_ = true;
    }
    return result;
}

void Scope::rolledBack() {
    forget();
    for (auto& [code, archive] : archives)
        archive->checkAtOpen = true;
}

void Scope::dropStatements() {
    schemaKnown_ = false;
    forget(); // the connection that runs the statements changes
    sqlite3_finalize(schemaQuery);
    schemaQuery = nullptr;
    for (auto& [code, archive] : archives)
        archive->dropStatements();
}

int16_t acquireScope(const ArchiveName& name, bool create, Scope*& scope) {
    auto& scopes = registry();
    // A connection in use or kept idle serves again without resolving its folder's path anew
    // (a few system calls at each open); any other open resolves it.
    if (const std::string& kept = keptPath(name); !kept.empty()) {
        const auto found = scopes.find(kept);
        if (found != scopes.end() && (found->second->users > 0 || stillTheFile(*found->second))) {
            scope = found->second.get();
            ++scope->users;
            return Ok;
        }
    }
    std::string path;
    int error = 0;
    if (!databasePath(name, path, error)) {
        if (!create && (error == ENOENT || error == ENOTDIR)) return Missing;
        Status status = statusOfErrno(error);
        return status == Ok ? IoError : status;
    }
    // An idle connection to another file is replaced once the new one is open; until then it
    // stays, idle and checked again at every open.
    auto found = scopes.find(path);
    if (found != scopes.end() && (found->second->users > 0 || stillTheFile(*found->second))) {
        scope = found->second.get();
        ++scope->users;
        return Ok;
    }
    struct stat info {};
    if (!create && stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return Missing;
        noteFailedCall(errno);
        return statusOfErrno(errno);
    }

    auto opened = std::make_unique<Scope>();
    opened->path = path;
    // The engine is used from one thread: the connection needs no mutex of its own.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &opened->db, flags, journalLayer());
    int16_t status = rc == SQLITE_OK ? configure(*opened) : statusOf(rc, opened->db);
    if (status != Ok) return status; // the destructor closes the connection
    // The file the connection holds: the path names it right after the open.
    if (stat(path.c_str(), &info) != 0) {
        noteFailedCall(errno);
        return statusOfErrno(errno);
    }
    opened->device = static_cast<uint64_t>(info.st_dev);
    opened->inode = static_cast<uint64_t>(info.st_ino);
    opened->owner = processNumber();
    opened->users = 1;
    scope = opened.get();
    if (found != scopes.end())
        found->second = std::move(opened);
    else
        scopes.emplace(path, std::move(opened));
    return Ok;
}

void releaseScope(Scope* scope) {
    // The last user of a scope in a spanning transaction ends it, as it would its own.
    if (scope->users == 1 && scope->spanned()) endSpan(scope->host ? *scope->host : *scope, false);
    if (--scope->users > 0) return;
    keepIdle(scope);
}

int16_t beginSpan(const std::vector<Scope*>& scopes) {
    for (Scope* scope : scopes)
        if (scope->inTransaction || scope->spanned()) return InTransaction;
    if (scopes.empty() || scopes.size() - 1 > kMaxGuests) return BadArgument;
    Scope& host = *scopes.front();
    // Each file's writer lock, in one order whatever the order named, so that two spanning
    // transactions never hold one each and wait for the other's.
    std::vector<Scope*> byPath(scopes);
    std::sort(byPath.begin(), byPath.end(),
              [](const Scope* a, const Scope* b) { return a->path < b->path; });
    int16_t status = Ok;
    for (Scope* scope : byPath)
        if (status == Ok) status = scope->writer.take(scope->path);
    const auto giveAll = [&] {
        for (Scope* scope : byPath)
            scope->writer.give();
    };
    if (status != Ok) {
        giveAll();
        return status;
    }
    for (size_t i = 1; i < scopes.size() && status == Ok; ++i) {
        Scope& guest = *scopes[i];
        std::string schema = "vmx_span" + std::to_string(i);
        status = attach(host, guest, schema);
        if (status != Ok) {
            host.exec(("DETACH " + schema).c_str());
            break;
        }
        guest.dropStatements();
        guest.host = &host;
        guest.schema = schema;
        host.guests.push_back(&guest);
    }
    // IMMEDIATE takes the write lock of every attached database at once.
    if (status == Ok) status = host.exec("BEGIN IMMEDIATE");
    if (status != Ok) {
        detachGuests(host);
        giveAll();
        return status;
    }
    host.inTransaction = true;
    ++host.generation;
    for (Scope* guest : host.guests) {
        guest->inTransaction = true;
        ++guest->generation;
    }
    return Ok;
}

int16_t endSpan(Scope& host, bool commit) {
    int16_t status = Ok;
    if (commit) {
        if ((status = host.writable()) != Ok) return status;
        host.exec("COMMIT");
        status = host.committed(host.lastResult());
    } else {
        const bool wrote = sqlite3_get_autocommit(host.db) ||
                           sqlite3_txn_state(host.db, nullptr) == SQLITE_TXN_WRITE;
        if (!sqlite3_get_autocommit(host.db)) status = host.exec("ROLLBACK");
        if (wrote) {
            host.rolledBack();
            for (Scope* guest : host.guests)
                guest->rolledBack();
        }
    }
    ++host.generation;
    for (Scope* guest : host.guests)
        ++guest->generation;
    // A busy commit leaves the transaction open to retry or roll back.
    if (!sqlite3_get_autocommit(host.db)) return status;
    host.inTransaction = false;
    for (Scope* guest : host.guests)
        guest->writer.give();
    host.writer.give();
    detachGuests(host);
    return status;
}

StatementUse::~StatementUse() {
    sqlite3_reset(statement_);
}

AtomicWrite::AtomicWrite(Scope& scope) : scope_(scope) {
    status_ = scope.writable();
    if (status_ == Ok)
        status_ = scope.control(scope.inTransaction ? Control::Savepoint : Control::BeginImmediate);
    open_ = status_ == Ok;
}

AtomicWrite::~AtomicWrite() {
    if (!open_) return;
    if (scope_.inTransaction) {
        scope_.control(Control::RollbackTo);
        scope_.control(Control::Release);
        ++scope_.generation; // what was read in it may be gone with it
    } else {
        scope_.control(Control::Rollback);
    }
}

int16_t AtomicWrite::commit() {
    if (!open_) return status_;
    int16_t status = scope_.control(scope_.inTransaction ? Control::Release : Control::Commit);
    if (stored(status)) open_ = false;
    return status;
}

} // namespace vmx::detail
