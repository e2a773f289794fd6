// Scope databases: one SQLite connection per scope file per process, shared by every handle
// of that scope's archives and closed when the last of them goes.
#pragma once

#include "engine/names.h"
#include "engine/vmx.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace vmx::detail {

struct Archive;

struct Scope {
    std::string path; // the database file
    sqlite3* db = nullptr;
    int users = 0;
    bool inTransaction = false;
    // Bumped at every transaction step and record lock, when other writers may have been
    // seen: read-aheads taken before are dropped.
    uint64_t generation = 0;
    std::map<std::string, std::unique_ptr<Archive>> archives; // open ones, by code

    ~Scope();

    Status exec(const char* sql);
    Status status(int rc) const;
    // Writes must not run in a transaction that the database has already rolled back.
    int16_t writable() const;
};

// Finds or opens the scope database of the name. Without create, a missing file answers
// Missing. Every acquire is matched by a release.
int16_t acquireScope(const ArchiveName& name, bool create, Scope*& scope);
void releaseScope(Scope* scope);

// A statement in use: reset when it goes, so that no read lock outlives the call.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse();
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

// Several statements as one: a transaction of their own, or a savepoint inside the caller's.
class AtomicWrite {
public:
    explicit AtomicWrite(Scope& scope);
    ~AtomicWrite();
    AtomicWrite(const AtomicWrite&) = delete;
    AtomicWrite& operator=(const AtomicWrite&) = delete;

    int16_t status() const { return status_; }
    int16_t commit();

private:
    Scope& scope_;
    int16_t status_;
    bool open_ = false;
};

} // namespace vmx::detail
