// Scope databases: one SQLite connection per scope file per process, shared by every handle
// of that scope's archives. The archives opened through it stay loaded, with their prepared
// statements, as long as the connection. When the last handle goes the connection is kept a
// while, idle, for the next open of the same file (a window saving again); it holds no lock,
// no transaction and no data that is not checked again at its next use (SQLite's pages, and
// the records it knows the file holds, against the file's change counter), and it is used
// again only while the path still names the very file it opened.
//
// A transaction may span several scopes: the first one's connection attaches the others' files
// and runs every statement of theirs until the transaction ends, so that the rollback journal
// commits them all at once.
#pragma once

#include "engine/announce.h"
#include "engine/names.h"
#include "engine/vmx.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vmx::detail {

struct Archive;

// The statements that begin and end transactions and savepoints, prepared once per connection.
enum class Control {
    BeginImmediate,
    BeginDeferred,
    Commit,
    Rollback,
    Savepoint,  // SAVEPOINT vmx_write
    Release,    // RELEASE vmx_write
    RollbackTo, // ROLLBACK TO vmx_write
    Count
};

struct Scope {
    std::string path;      // the database file
    sqlite3* db = nullptr; // its own connection
    int users = 0;
    bool inTransaction = false;
    // While a spanning transaction holds this scope: the scope whose connection runs it, and
    // the schema name this database has there ("main" on its own connection).
    Scope* host = nullptr;
    std::string schema = "main";
    std::vector<Scope*> guests; // of the spanning transaction this scope runs
    uint32_t schemaVersion = 0; // of the database when its archives were loaded
    // Bumped at every transaction step and record lock, when other writers may have been
    // seen: read-aheads taken before are dropped.
    uint64_t generation = 0;
    std::map<std::string, std::unique_ptr<Archive>> archives; // open ones, by code
    // The file the connection opened, and the process that opened it.
    uint64_t device = 0, inode = 0;
    int owner = 0;
    uint64_t idleSince = 0; // order of release while no handle holds it
    // Held from before a write transaction begins to after it ends (announce.h).
    WriterLock writer;
    sqlite3_stmt* schemaQuery = nullptr; // of readSchemaVersion, on the connection of now

    ~Scope();

    // The connection that runs this scope's statements now.
    sqlite3* connection() const { return host ? host->db : db; }
    bool spanned() const { return host || !guests.empty(); }
    // In a transaction that writes (not a read lock or snapshot).
    bool writing() const;
    Status exec(const char* sql);
    // Gives the writer lock back once the connection is out of its transaction.
    void writeEnded();
    // Runs a transaction step on the connection of now: through a statement prepared once on
    // this scope's own connection, or as plain SQL while a spanning transaction attaches
    // others to it (the statements of then would not cover them).
    Status control(Control step);
    // The page cache setting of the scope's own database (negative in KiB), read once and then
    // kept, as only the engine sets it; 0 when it cannot be read.
    int cacheSize();
    void setCacheSize(int value);
    Status status(int rc) const;
    // The status of a COMMIT that answered rc.
    Status committed(int rc) const;
    int lastResult() const { return lastResult_; } // of the last exec
    // No statement may run in a transaction that the database has already rolled back: it
    // would run outside it, and a write would commit on its own.
    int16_t writable() const;
    // Reads the database's schema version; a change means another connection may have
    // replaced an archive since it was loaded.
    int16_t readSchemaVersion(uint32_t& version);
    // Drops every prepared statement of the scope and its loaded archives (they belong to one
    // connection).
    void dropStatements();
    // After a rollback: the archives loaded meanwhile may have gone with it, so the next open of
    // each checks it at once instead of at its first use.
    void rolledBack();

    // What the connection knows its file holds: the records it last wrote under their primary
    // keys and those its equal lookups found (Archive::known, Archive::lookups), true while no
    // other connection has changed the file since
    // (the pager's data version, which every commit elsewhere moves, read under the file's
    // lock) and nothing this connection wrote has been rolled back or run around the archives.
    // A lookup of such a record is answered from it, and a rewrite of it changes nothing.
    // knows() answers whether that knowledge may be used or added to now: only in a transaction
    // on the connection's own file, under its lock (taken here if the transaction has not yet
    // read), the version checked there once.
    bool knows();
    // Every archive's known records go (they are dropped at their next use).
    void forget() { ++knowledge; }
    // While a report's snapshot reads: its lookups are many and seldom asked again, and
    // keeping them would cost more than it saves.
    bool reporting = false;
    uint64_t knowledge = 1;

private:
    // The schema version read under the lock of the transaction open now: no other connection
    // can change it before the transaction ends, and this one changes it only through exec.
    bool schemaKnown_ = false;
    uint32_t schemaOfTransaction_ = 0;
    std::array<sqlite3_stmt*, static_cast<size_t>(Control::Count)> controls_{};
    int lastResult_ = 0;
    // The data version the known records were true at, and whether it was read in the
    // transaction open now (under its lock: no other connection can move it until the end).
    unsigned knownVersion_ = 0;
    bool versionChecked_ = false;
    int cacheSize_ = 0;                         // 0: not read yet
    std::map<int, sqlite3_stmt*> cacheSetters_; // "PRAGMA main.cache_size=N" by N
};

// Finds or opens the scope database of the name. Without create, a missing file answers
// Missing. Every acquire is matched by a release.
int16_t acquireScope(const ArchiveName& name, bool create, Scope*& scope);
void releaseScope(Scope* scope);

// One transaction over several scopes; the first runs it. The scopes must be distinct and none
// in a transaction. endSpan commits or rolls back and gives each scope its own connection back.
int16_t beginSpan(const std::vector<Scope*>& scopes);
int16_t endSpan(Scope& host, bool commit);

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
