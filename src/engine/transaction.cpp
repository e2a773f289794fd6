// Transactions on a handle's scope database, or on the scopes of several handles at once.
#include "engine/handles.h"
#include "engine/scope.h"
#include "engine/vmx.h"

#include <algorithm>
#include <sqlite3.h>

using namespace vmx;
using namespace vmx::detail;

namespace {

// The scope whose connection runs the handle's transaction.
Scope* runner(Handle* h) {
    return h->scope->host ? h->scope->host : h->scope;
}

// The page cache setting of the handle's database, negative in KiB; 0 when unknown. A snapshot
// begins only on a scope in no transaction, so never on one that a spanning transaction holds:
// its database is the "main" of its own connection.
int cacheSetting(int32_t handle) {
    Handle* h = findHandle(handle);
    return h ? h->scope->cacheSize() : 0;
}

void setCache(int32_t handle, int value) {
    if (Handle* h = findHandle(handle)) h->scope->setCacheSize(value);
}

void setReporting(int32_t handle, bool reporting) {
    if (Handle* h = findHandle(handle)) h->scope->reporting = reporting;
}

// 32 MiB: a company-year's chart, registers and their indexes. Only while reading, so that a
// write transaction still spills its changes, and finds a full disk, as early as before.
constexpr int kSnapshotCache = -32768;

} // namespace

// IMMEDIATE takes the write lock at once, so two workstations never deadlock halfway.
int16_t VmxBegin(int32_t handle) {
    Handle* h = findHandle(handle);
    if (!h) return BadHandle;
    Scope& scope = *h->scope;
    if (scope.inTransaction) return InTransaction;
    int16_t status = scope.control(Control::BeginImmediate);
    if (status == Ok) {
        scope.inTransaction = true;
        ++scope.generation;
    }
    return status;
}

int16_t VmxBeginRead(int32_t handle) {
    Handle* h = findHandle(handle);
    if (!h) return BadHandle;
    Scope& scope = *h->scope;
    if (scope.inTransaction) return InTransaction;
    int16_t status = scope.control(Control::BeginDeferred);
    if (status == Ok) {
        scope.inTransaction = true;
        ++scope.generation;
    }
    return status;
}

int16_t VmxBegin(const std::vector<int32_t>& handles) {
    std::vector<Scope*> scopes;
    for (int32_t handle : handles) {
        Handle* h = findHandle(handle);
        if (!h) return BadHandle;
        if (std::find(scopes.begin(), scopes.end(), h->scope) == scopes.end())
            scopes.push_back(h->scope);
    }
    if (scopes.empty()) return BadHandle;
    if (scopes.size() == 1) return VmxBegin(handles.front());
    return beginSpan(scopes);
}

int16_t VmxCommit(int32_t handle) {
    Handle* h = findHandle(handle);
    if (!h) return BadHandle;
    Scope& scope = *runner(h);
    if (!scope.inTransaction) return NoTransaction;
    if (!scope.guests.empty()) return endSpan(scope, true);
    if (int16_t s = scope.writable(); s != Ok) return s;
    int16_t status = scope.control(Control::Commit);
    // A busy commit leaves the transaction open to retry or roll back.
    if (stored(status)) scope.inTransaction = false;
    ++scope.generation;
    return status;
}

int16_t VmxRollback(int32_t handle) {
    Handle* h = findHandle(handle);
    if (!h) return BadHandle;
    Scope& scope = *runner(h);
    if (!scope.inTransaction) return NoTransaction;
    if (!scope.guests.empty()) return endSpan(scope, false);
    // A transaction that wrote, or that the database already rolled back by itself, may take
    // archives made or changed in it along; one that only read takes nothing.
    const bool wrote = sqlite3_get_autocommit(scope.db) ||
                       sqlite3_txn_state(scope.db, nullptr) == SQLITE_TXN_WRITE;
    int16_t status = sqlite3_get_autocommit(scope.db) ? Ok : scope.control(Control::Rollback);
    scope.inTransaction = !sqlite3_get_autocommit(scope.db);
    scope.writeEnded();
    if (wrote) scope.rolledBack();
    ++scope.generation;
    return status;
}

namespace vmx {

Transaction::Transaction(int32_t handle)
    : handle_(handle), status_(VmxBegin(handle)), open_(status_ == Ok) {}

Transaction::Transaction(const std::vector<int32_t>& handles)
    : handle_(handles.empty() ? 0 : handles.front()), status_(VmxBegin(handles)),
      open_(status_ == Ok) {}

Transaction::~Transaction() {
    if (open_) VmxRollback(handle_);
}

Snapshot::Snapshot(int32_t handle) : handle_(handle), open_(VmxBeginRead(handle) == Ok) {
    if (!open_) return;
    setReporting(handle, true);
    cache_ = cacheSetting(handle);
    if (cache_ != 0 && cache_ > kSnapshotCache)
        setCache(handle, kSnapshotCache);
    else
        cache_ = 0;
}

Snapshot::~Snapshot() {
    if (!open_) return;
    setReporting(handle_, false);
    VmxRollback(handle_);
    setCache(handle_, cache_);
}

ReadLock::ReadLock(int32_t handle) : handle_(handle), open_(VmxBeginRead(handle) == Ok) {}

ReadLock::~ReadLock() {
    if (open_) VmxRollback(handle_);
}

int16_t Transaction::commit() {
    if (!open_) return status_ != Ok ? status_ : int16_t{NoTransaction};
    int16_t status = VmxCommit(handle_);
    if (stored(status)) open_ = false;
    return status;
}

} // namespace vmx
