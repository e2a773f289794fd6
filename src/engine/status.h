// Engine statuses from SQLite result codes and system errors.
#pragma once

#include "engine/vmx.h"

#include <cstdint>

struct sqlite3;

namespace vmx::detail {

// rc is a SQLite result code; db, when given, supplies the system error behind it.
Status statusOf(int rc, sqlite3* db = nullptr);

// A failed system call's errno.
Status statusOfErrno(int error);

} // namespace vmx::detail
