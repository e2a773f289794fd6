// Transactions on a handle's scope database.
#include "engine/handles.h"
#include "engine/scope.h"
#include "engine/vmx.h"

#include <sqlite3.h>

using namespace vmx;
using namespace vmx::detail;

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

int16_t VmxCommit(int32_t handle) {
    Handle* h = findHandle(handle);
    if (!h) return BadHandle;
    Scope& scope = *h->scope;
    if (!scope.inTransaction) return NoTransaction;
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
    Scope& scope = *h->scope;
    if (!scope.inTransaction) return NoTransaction;
    int16_t status = sqlite3_get_autocommit(scope.db) ? Ok : scope.exec("ROLLBACK");
    scope.inTransaction = !sqlite3_get_autocommit(scope.db);
    ++scope.generation;
    return status;
}

namespace vmx {

Transaction::Transaction(int32_t handle)
    : handle_(handle), status_(VmxBegin(handle)), open_(status_ == Ok) {}

Transaction::~Transaction() {
    if (open_) VmxRollback(handle_);
}

int16_t Transaction::commit() {
    if (!open_) return status_ != Ok ? status_ : int16_t{NoTransaction};
    int16_t status = VmxCommit(handle_);
    if (status == Ok) open_ = false;
    return status;
}

} // namespace vmx
