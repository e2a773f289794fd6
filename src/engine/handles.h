// The handle table: what an open handle holds.
#pragma once

#include "engine/cursor.h"
#include "engine/locks.h"

#include <cstdint>

namespace vmx::detail {

struct Archive;
struct Scope;

struct Handle {
    Scope* scope = nullptr;
    Archive* archive = nullptr;
    Cursor cursor;
    RecordLocks locks;
};

// Nothing for a closed, failed or unknown handle.
Handle* findHandle(int32_t handle);

} // namespace vmx::detail
