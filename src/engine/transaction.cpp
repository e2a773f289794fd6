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

} // namespace

// IMMEDIATE takes the write lock at once, so two workstations never deadlock halfway.
int16_t VmxBegin(int32_t handle) {
    Handle* h = findHandle(handle);
    if (!h) return BadHandle;
    Scope& scope = *h->scope;
    if (scope.inTransaction) return InTransaction;
    int16_t status = scope.exec("BEGIN IMMEDIATE");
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
    int16_t status = scope.exec("BEGIN DEFERRED");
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
    int16_t status = scope.exec("COMMIT");
    // A busy commit leaves the transaction open to retry or roll back.
    if (status == Ok) scope.inTransaction = false;
    ++scope.generation;
    return status;
}

int16_t VmxRollback(int32_t handle) {
    Handle* h = findHandle(handle);
    if (!h) return BadHandle;
    Scope& scope = *runner(h);
    if (!scope.inTransaction) return NoTransaction;
    if (!scope.guests.empty()) return endSpan(scope, false);
    int16_t status = sqlite3_get_autocommit(scope.db) ? Ok : scope.exec("ROLLBACK");
    scope.inTransaction = !sqlite3_get_autocommit(scope.db);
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

Snapshot::Snapshot(int32_t handle) : handle_(handle), open_(VmxBeginRead(handle) == Ok) {}

Snapshot::~Snapshot() {
    if (open_) VmxRollback(handle_);
}

int16_t Transaction::commit() {
    if (!open_) return status_ != Ok ? status_ : int16_t{NoTransaction};
    int16_t status = VmxCommit(handle_);
    if (status == Ok) open_ = false;
    return status;
}

} // namespace vmx
