#include "engine/status.h"

#include "engine/announce.h"
#include "engine/journal.h"
#include "engine/vmx.h"

#include <cerrno>
#include <sqlite3.h>

namespace vmx::detail {

Status statusOfErrno(int error) {
    switch (error) {
    case 0:
        return Ok;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return DiskFull;
    case ENOMEM:
        return OutOfMemory;
    case EMFILE:
    case ENFILE:
        return TooManyFiles;
    case ENOLCK:
        return NoLocks;
    case kTakenOver:
        return LocksNotShared;
    case kNotAFile:
        return NotAFile;
    default:
        return IoError;
    }
}

Status statusOf(int rc, sqlite3* db) {
    switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return Ok;
    case SQLITE_FULL:
        return DiskFull;
    case SQLITE_NOMEM:
        return OutOfMemory;
    case SQLITE_CONSTRAINT:
        // Only a taken key is a duplicate: the callers retry those under a new key, and any
        // other refusal (a trigger, a check) would have them retry for ever.
        if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE ||
            rc == SQLITE_CONSTRAINT_ROWID)
            return Duplicate;
        return IoError;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Busy;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        if (rc == SQLITE_IOERR_NOMEM) return OutOfMemory;
        if (db) {
            // The file layer's first: SQLite keeps none for a failed commit (a sync, say).
            Status status = statusOfErrno(lastSystemError(rc));
            if (status == Ok) status = statusOfErrno(sqlite3_system_errno(db));
            if (status != Ok) return status;
        }
        return IoError;
    default:
        return IoError;
    }
}

} // namespace vmx::detail
