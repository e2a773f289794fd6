// The archive engine: keyed record archives with indexes, record locks and transactions.
//
// An archive is named by a path without extension; the last component gives its scope and code:
//   "<folder>/2015ABpp" company-year "2015AB", code "pp"
//   "<folder>/ABba"     company "AB", code "ba"
//   "<folder>/dataz"    installation, code "dataz"
// Codes are letters and digits and match without regard to case ("Kra" = "kra"). Each scope is
// one database file in the folder ("2015AB.db", "AB.db", "installazione.db"), so writes to many
// archives of one scope can be one transaction.
//
// Keys. Key 0 is the primary key: a text of at most the archive's key length in characters,
// blanks significant. Key N is the index on field N (an indexed text) on its first width
// characters; a record whose indexed text is empty has no entry in that index. On "pc", key 58
// orders by kind then name: the first character of field 11 (the entry type) followed by the
// first 30 characters of field 1; accounts ("cc") and clients ("c") share the letter "c". Key
// 59 orders by the whole kind instead, padded with blanks to two characters ("c " clients, "cc"
// accounts), then by the same name; a chart made before it had that key gets it at its first
// open outside a transaction, and without it answers BadArgument for key 59. On the VAT
// registers "iv", "ia" and "ic", key 1 is the index on field 1 (the month) on its first 8
// characters, which their layouts leave unindexed; a register made before it gets it the same
// way, and answers BadArgument for key 1 until then. Keys
// compare by the bytes of their UTF-8 text; equal values come back in insertion order. A search
// value is cut to the key's width before it is compared.
//
// Cursor. Each handle keeps its own position: the key, the key value and the insertion order
// of the last record seen, so it survives writes made through other handles. Mode 1 that finds
// nothing leaves the position where the value would stand. Mode 2 past the last answers
// NotFound and leaves the position after the last (mode 4 then gives the last); mode 4 before the
// first leaves it before the first. Mode 2 or 4 on another key than the position's continues
// from the same record in that key's order, or from that key's start (end) when the position is
// on no record. Writes do not move the cursor of the writing handle.
// Consecutive reads in one direction are served from a short read-ahead, which any write or
// transaction step of this process on the archive's scope discards; outside a transaction it
// is kept for at most a few milliseconds, so another workstation's commit shows at the latest
// that long after it.
//
// Durability. Outside a transaction each write is committed and on disk when it answers 0.
//
// Record locks are held per handle: a second handle (in this or another process) asking for
// a record that a handle holds answers Locked until it is unlocked, the handle closed or its
// process ended. Different records may share a lock (one chance in 2^40 per pair).
//
// The engine is used from one thread. On a network share it starts one of its own, which
// renews the announcements of the locks held (announce.h) and touches nothing else.
#pragma once

#include "engine/value.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vmx {

enum Status : int16_t {
    Ok = 0,
    NotFound = 1,  // no such record / past the last / before the first
    Duplicate = 2, // insert on a key that exists
    Locked = 3,    // another holder has the record lock
    BadHandle = 9, // closed, failed or unknown handle
    Busy = 10,     // the scope database stayed locked by another workstation
    DiskFull = 11,
    OutOfMemory = 12,
    Missing = 13, // the archive does not exist
    IoError = 14,
    BadArgument = 15,   // bad name, key or mode; record not shaped as the archive's fields
    InTransaction = 16, // begin while a transaction is open on the scope
    NoTransaction = 17, // commit or roll back with no transaction open
    TooManyFiles = 18,
    InUse = 19,           // kill of an archive that is open in this process
    TransactionLost = 20, // the database rolled the transaction back after an error
    // A commit whose transaction is in the file, but whose last step, the folder sync of the
    // removal that commits it, the disk refused: the save is done, the disk reported an error.
    StoredDiskError = 21,
    NoLocks = 22, // the folder's share keeps no file locks (every lock refused with ENOLCK)
    // A lock another workstation holds was granted here: the share's locks are not shared
    // between workstations, and nothing was written.
    LocksNotShared = 23,
    // A write of this workstation's that reached the file only after another workstation had
    // taken its writer lock over (it was stopped inside the write past the bound): refused, and
    // the file may be damaged, the other's transaction written over.
    MayBeDamaged = 24,
    // The database file was put in place by another (a restore) since its connection opened
    // it, or removed: nothing was written, and its archives must be opened afresh.
    Replaced = 25,
    // At the name of a lock's announcement stands what is not a regular file (a pipe, a link, a
    // folder): nothing was written; VmxNotAFile names it.
    NotAFile = 26,
};

// Whether a write or commit that answered status is in the file.
constexpr bool stored(int16_t status) {
    return status == Ok || status == StoredDiskError;
}

// A record as a range read finds it: its key value, primary key and fields.
struct Entry {
    std::string key;
    std::string primary;
    Record record;
};

// Read modes of VmxGet.
enum Mode : int16_t { ModeEqualAlias = 0, ModeEqual = 1, ModeNext = 2, ModePrevious = 4 };

// Write modes of VmxPut.
enum PutMode : int16_t { PutInsertOrReplace = 0, PutInsert = 1, PutReplace = 2 };

// The chart of accounts' kind-then-name orders: by the kind's first letter, and by the kind
// itself (padded with blanks to two characters), each then by name.
constexpr int16_t KeyKindName = 58;
constexpr int16_t KeyExactKindName = 59;
// The VAT registers' order by month.
constexpr int16_t KeyMonth = 1;

} // namespace vmx

// The path that last answered NotAFile, for the message.
std::string VmxNotAFile();

// Options are accepted as given; the password is neither checked nor kept. On failure the
// handle is set to 0, which no call accepts. An archive this process has open or kept loaded
// is opened again without reading the database outside a transaction: whether another
// workstation replaced it meanwhile is checked at the handle's first read or write, which then
// uses the archive's layout of now, or answers Missing when the archive is gone.
int16_t VmxOpen(const std::string& name, int16_t option1, int16_t option2, int32_t& handle,
                const std::string& password);
// Releases the handle's record locks. Closing the last handle of a scope rolls back a
// transaction left open on it.
int16_t VmxClose(int32_t handle);

// key 0 is the primary key, N the index on field N. On success fills record, the found key
// value and the found primary key; on any other status they are left untouched.
int16_t VmxGet(int32_t handle, int16_t key, int16_t mode, const std::string& value,
               std::string& foundKey, std::string& foundPrimary, vmx::Record& record);
// As VmxGet, but the record holds only the listed fields (numbered from 1, as the keys number
// them), in the order listed: a walk that needs the names and kinds of a wide record decodes
// nothing else. An empty list reads the found key and primary key alone. The position moves as
// VmxGet moves it; a number the archive has no field of answers BadArgument.
int16_t VmxGetFields(int32_t handle, int16_t key, int16_t mode, const std::string& value,
                     const std::vector<int16_t>& fields, std::string& foundKey,
                     std::string& foundPrimary, vmx::Record& record);
int16_t VmxBOF(int32_t handle, int16_t key);
// Tells that the handle's walk forward on the key ends at the first record whose key value's
// leading characters, as many as prefix has (cut to the key's width), are greater than prefix:
// the reads ahead stop at that record instead of reading on. No read answers otherwise for it.
// It holds until the walk reads past that record, VmxBOF, or a read of another key; "" drops
// it.
int16_t VmxWalkUpTo(int32_t handle, int16_t key, const std::string& prefix);
// The records whose value of the key lies from from to to (both cut to the key's width), whole,
// in key order; with a field (numbered from 1, a text that is not an array) only those whose
// field holds equals byte for byte, which the read passes over without decoding the others;
// field 0 takes them all. One read of one state of the scope; the position does not move. On
// any status but 0 entries is left empty.
int16_t VmxGetRange(int32_t handle, int16_t key, const std::string& from, const std::string& to,
                    int16_t field, const std::string& equals, std::vector<vmx::Entry>& entries);
// The listed fields (as VmxGetFields lists them) of every record, in the order the archive
// stores them, which no key gives: for a total over a whole archive, which needs no order. One
// read of one state of the scope, each record handed to row in turn; row must not read the same
// archive meanwhile. The position does not move.
int16_t VmxScan(int32_t handle, const std::vector<int16_t>& fields,
                const std::function<void(const vmx::Record&)>& row);

int16_t VmxPut(int32_t handle, const std::string& primaryKey, const vmx::Record& record,
               int16_t mode);
int16_t VmxDelete(int32_t handle, const std::string& primaryKey);
// Every write is already on disk when it answers (or when its transaction commits).
int16_t VmxFlush(int32_t handle);

// Unlocking a record this handle does not hold answers 0 and leaves any other holder's lock.
int16_t VmxLock(int32_t handle, const std::string& primaryKey);
int16_t VmxUnlock(int32_t handle, const std::string& primaryKey);

// Creating over an existing archive with the same fields and key length keeps its records
// and answers 0; with another layout it answers BadArgument and changes nothing. The option
// (32768 for the issued documents) is kept with the archive and changes nothing here.
int16_t VmxCreate(const std::string& name, int16_t keyLength, int16_t option, int16_t reserved1,
                  int16_t reserved2, const std::string& descriptor);
// Removes the archive, and the scope file once it holds no archive.
int16_t VmxKill(const std::string& name);

// Transactions on the scope database of the handle's archive; they cover every archive of
// that scope. They do not nest: a begin while one is open answers InTransaction. After a
// write or a commit failed with a status that made the database roll the transaction back,
// reads, writes and the commit answer TransactionLost until VmxRollback, so that nothing of
// the transaction runs outside it. A commit answers Ok once the transaction is on disk, even
// when stepping the file's lock down after it failed, and StoredDiskError when the folder sync
// after the journal's removal failed: the transaction is stored and over, but a power cut before
// the disk recovers could still roll it back. The same holds for a write outside a transaction
// (VmxPut, VmxDelete), and for VmxCreate and VmxKill. Take record locks before beginning a
// transaction, never inside one.
int16_t VmxBegin(int32_t handle);
// One transaction over the scopes of the handles' archives (one company's databases: the
// company and a year, or two years), all committed or none, also when the process dies
// halfway through the commit. The handles name the scopes; several handles of one scope name
// it once, and a single scope makes it VmxBegin's. Any handle of those scopes commits or rolls
// it back, and closing the last handle of one of them rolls it back. None of the scopes may be
// in a transaction (InTransaction); at most nine scopes (BadArgument). While it is open the
// scopes after the first cannot create or remove archives (InTransaction).
int16_t VmxBegin(const std::vector<int32_t>& handles);
int16_t VmxCommit(int32_t handle);
int16_t VmxRollback(int32_t handle);
// A transaction for reading: many reads of the scope see one state of it and take its lock
// once, not once each. Other workstations' commits wait for its end (up to the busy timeout),
// so it is for reads that run through, such as a report. Ended by VmxRollback (or VmxCommit).
int16_t VmxBeginRead(int32_t handle);

namespace vmx {

// Rolls back on destruction unless commit() answered 0 or StoredDiskError.
class Transaction {
public:
    explicit Transaction(int32_t handle);
    // Over the scopes of several handles (VmxBegin of a list).
    explicit Transaction(const std::vector<int32_t>& handles);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    int16_t status() const { return status_; } // of the begin
    int16_t commit();

private:
    int32_t handle_;
    int16_t status_;
    bool open_ = false;
};

// A read transaction (VmxBeginRead) for the life of the object, when one could begin; reads go
// on without it otherwise. Meanwhile the scope keeps a report's working set of pages in memory.
class Snapshot {
public:
    explicit Snapshot(int32_t handle);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    bool open() const { return open_; }

private:
    int32_t handle_;
    bool open_;
    int cache_ = 0; // the scope's page cache setting before the snapshot
};

// A read transaction (VmxBeginRead) for a few reads that belong together, such as a save's
// lookups: they take the scope's lock once; the page cache stays as it is. Ended on destruction;
// reads go on without it when it could not begin (the scope is in a transaction already).
class ReadLock {
public:
    explicit ReadLock(int32_t handle);
    ~ReadLock();
    ReadLock(const ReadLock&) = delete;
    ReadLock& operator=(const ReadLock&) = delete;

    bool open() const { return open_; }

private:
    int32_t handle_;
    bool open_;
};

} // namespace vmx
