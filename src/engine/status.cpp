#include "engine/status.h"

#include "engine/announce.h"
#include "engine/journal.h"
#include "engine/vmx.h"

#include <cerrno>
#include <sqlite3.h>
#include <sys/stat.h>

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
    case kWrittenAfterTakeOver:
        return MayBeDamaged;
    case ESTALE: // the file open is no longer the one its name gives, on the server
        return Replaced;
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
    case SQLITE_READONLY:
        // SQLite writes no journal for a file whose name is now another's, as a rollback could
        // not find it; it takes a look at the name that failed for one too, which is the disk's
        // error.
        // Each database of the connection asked, those a spanning transaction attached too.
        for (int i = 0; rc == SQLITE_READONLY_DBMOVED && db && sqlite3_db_name(db, i); ++i) {
            const char* schema = sqlite3_db_name(db, i);
            const char* file = sqlite3_db_filename(db, schema);
            struct stat info {};
            int moved = 0;
            if (!file || !*file) continue;
            if (::stat(file, &info) != 0 && errno != ENOENT) {
                noteFailedCall(errno);
                return IoError;
            }
            if (sqlite3_file_control(db, schema, SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
                moved)
                return Replaced;
        }
        return IoError;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        // Whatever the rollback's refused writes said after it.
        if (takeWrittenAfterTakeOver()) return MayBeDamaged;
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
