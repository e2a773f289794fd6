#include "engine/scope.h"

#include "engine/archive.h"
#include "engine/status.h"
#include "engine/vmx.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sqlite3.h>
#include <sys/stat.h>

namespace vmx::detail {

namespace {

constexpr int kBusyTimeoutMs = 10000;

std::map<std::string, std::unique_ptr<Scope>>& registry() {
    static std::map<std::string, std::unique_ptr<Scope>> scopes;
    return scopes;
}

// One spelling per folder, so that one file gets one connection.
bool databasePath(const ArchiveName& name, std::string& path, int& error) {
    std::string folder = name.folder.empty() ? "." : name.folder;
    char* real = realpath(folder.c_str(), nullptr);
    if (!real) {
        error = errno;
        return false;
    }
    path = std::string(real) + "/" + name.scopeFile;
    std::free(real);
    return true;
}

// Rollback journal, not WAL: the data folder may be a network share.
Status configure(Scope& scope) {
    sqlite3_busy_timeout(scope.db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(scope.db, 1);
    if (Status s = scope.exec("PRAGMA journal_mode=DELETE"); s != Ok) return s;
    return scope.exec("PRAGMA synchronous=FULL");
}

} // namespace

Scope::~Scope() {
    archives.clear(); // finalizes their statements
    if (inTransaction) exec("ROLLBACK");
    sqlite3_close_v2(db);
}

Status Scope::exec(const char* sql) {
    return status(sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

Status Scope::status(int rc) const {
    return statusOf(rc, db);
}

int16_t Scope::writable() const {
    return inTransaction && sqlite3_get_autocommit(db) ? TransactionLost : Ok;
}

int16_t acquireScope(const ArchiveName& name, bool create, Scope*& scope) {
    std::string path;
    int error = 0;
    if (!databasePath(name, path, error)) {
        if (!create && (error == ENOENT || error == ENOTDIR)) return Missing;
        Status status = statusOfErrno(error);
        return status == Ok ? IoError : status;
    }
    auto& scopes = registry();
    if (auto found = scopes.find(path); found != scopes.end()) {
        scope = found->second.get();
        ++scope->users;
        return Ok;
    }
    struct stat info {};
    if (!create && stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? Missing : statusOfErrno(errno);

    auto opened = std::make_unique<Scope>();
    opened->path = path;
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &opened->db, flags, nullptr);
    int16_t status = rc == SQLITE_OK ? configure(*opened) : statusOf(rc, opened->db);
    if (status != Ok) return status; // the destructor closes the connection
    opened->users = 1;
    scope = opened.get();
    scopes.emplace(path, std::move(opened));
    return Ok;
}

void releaseScope(Scope* scope) {
    if (--scope->users > 0) return;
    registry().erase(scope->path);
}

StatementUse::~StatementUse() {
    sqlite3_reset(statement_);
}

AtomicWrite::AtomicWrite(Scope& scope) : scope_(scope) {
    status_ = scope.writable();
    if (status_ == Ok)
        status_ = scope.exec(scope.inTransaction ? "SAVEPOINT vmx_write" : "BEGIN IMMEDIATE");
    open_ = status_ == Ok;
}

AtomicWrite::~AtomicWrite() {
    if (!open_) return;
    if (scope_.inTransaction) {
        scope_.exec("ROLLBACK TO vmx_write");
        scope_.exec("RELEASE vmx_write");
    } else {
        scope_.exec("ROLLBACK");
    }
}

int16_t AtomicWrite::commit() {
    if (!open_) return status_;
    int16_t status = scope_.exec(scope_.inTransaction ? "RELEASE vmx_write" : "COMMIT");
    if (status == Ok) open_ = false;
    return status;
}

} // namespace vmx::detail
