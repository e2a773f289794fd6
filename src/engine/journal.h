// The file layer of the scope databases: SQLite's default one, except that the writes of a
// rollback journal are gathered in memory and handed to the file at once, before the journal
// is synced, read, sized, truncated or closed. A transaction's journal is written page by page
// in three writes each (the page number, the page, its checksum); gathered, it reaches the file
// in a few writes instead of three per page.
//
// What is on disk at every sync is what the default layer would have put there: SQLite never
// counts on a journal write it has not synced (a power cut loses those just the same), and it
// changes the database file only after the journal is synced. A process that dies before the
// sync leaves a journal that holds less, over a database file it has not touched.
//
// The folder syncs that make a journal count are the layer's own, fsyncs: after a journal's (or
// a super-journal's) first sync, so that its name is on disk before the database is written on
// its word, and after its removal, which commits, before the commit answers. SQLite's are
// fdatasyncs, which a filesystem may answer with the folder's entries not yet on disk, and it
// takes a folder it cannot open as synced.
//
// Where this process announces its writer lock (a network share, announce.h), every write of a
// database or its journal, and a journal's removal, first asks that the announcement be its own
// still: a holder taken over while it was stopped writes nothing more. A write of a database
// (its sync, a journal's removal) that returns only once the announcement is no longer its
// own was in flight when another workstation took the lock: it is refused all the same, and
// kept as one that may have reached the other's transaction. A read that finds another
// workstation's live writer with its journal written, so that the database may be half
// written, waits for it (within the bound) instead of reading.
//
// Every file of the layer also keeps the system's error of a call that fails: SQLite answers a
// failed sync, say, as an I/O error whatever the disk said, and sqlite3_system_errno does not
// follow a failed commit. A file that could not be created keeps the creation's error, which
// SQLite's try again read-only would replace by a file not found.
#pragma once

namespace vmx::detail {

// The name of the layer over the default one of now (registered at the first call for that
// default); nullptr, and so the default itself, when it cannot be registered.
const char* journalLayer();

// The system's error of the last file call through the layer that failed with an I/O error on
// this thread, when that error was rc (SQLite hands it on as it is); 0 for another code or when
// the system gave none.
int lastSystemError(int rc);

// How many file calls through the layer have failed on this thread (I/O errors, opens, folder
// syncs; not a lock another connection holds): a step that saw the count grow met the disk's
// refusal. The system's error of the last of them, 0 when the system gave none.
unsigned failedCalls();
// A file call of the engine's own that failed with error (a look at a file's status), counted
// and kept as the layer's are.
void noteFailedCall(int error);
int lastFailedError();

// Whether a write of a database by this thread returned after its writer's announcement was
// taken over, since the last time it was asked (asking clears it).
bool takeWrittenAfterTakeOver();

} // namespace vmx::detail
