// The handle table: what an open handle holds.
#pragma once

#include "engine/cursor.h"
#include "engine/locks.h"

#include <cstdint>
#include <string>

namespace vmx::detail {

struct Archive;
struct Scope;

// A record by its primary key as of the archive's and its scope's generations then: the
// handle's last lookup that found one in a write transaction, and the record it wrote over
// it, which a lookup of the same key answers while neither generation moved (a save takes a
// counter's numbers one after the other).
struct KnownRecord {
    std::string primaryKey;
    int64_t id = 0;
    uint64_t archiveGeneration = 0;
    uint64_t scopeGeneration = 0;
    Record record; // the rewritten record only
};

struct Handle {
    Scope* scope = nullptr;
    Archive* archive = nullptr;
    Cursor cursor;
    RecordLocks locks;
    KnownRecord lookedUp;
    KnownRecord rewritten;
};

// Nothing for a closed, failed or unknown handle.
Handle* findHandle(int32_t handle);

} // namespace vmx::detail
