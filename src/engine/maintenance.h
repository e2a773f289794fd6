// Upkeep of archives and of whole scope databases: checks, index rebuilds, the swap of a rebuilt
// copy, and the consistent file copies and checks that backup and restore rely on.
//
// Archives are named as VmxOpen takes them; database files by their path ("<folder>2026AB.db").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vmx::detail {
class WriterLock;
}

// Checks one archive: the database's own check of its table and indexes, then every record
// read back and the index values stored with it compared with those its fields give. Ok;
// Missing when there is no such archive; IoError (or the status of the failing read) when it is
// damaged, with what was found in message.
int16_t VmxCheck(const std::string& name, std::string& message);

// Rebuilds every index of the archive from its records, in one transaction: nothing changes
// when it fails (a damaged table cannot be read through, and answers IoError).
int16_t VmxReindex(const std::string& name);

// Replaces every record of target by the records of source, in the order source holds them, in
// one transaction. Both archives belong to one scope and have one layout (else BadArgument);
// neither may be open in this process (InUse).
int16_t VmxReplace(const std::string& target, const std::string& source);

// The codes of the archives held by the database file.
int16_t VmxArchives(const std::string& path, std::vector<std::string>& codes);

// The schema objects of the database file that the engine does not make (a trigger, a view, a
// table or an index of anyone else's), by name: a file of the program's own holds none.
int16_t VmxForeignObjects(const std::string& path, std::vector<std::string>& names);

// True when an archive of the database file is open in this process.
bool VmxScopeInUse(const std::string& path);

// Copies the database file source into the file target (which must not exist) as one state
// of it, after every write answered before, while other processes and workstations write to it.
// It holds the writer lock of source meanwhile: a write under way elsewhere is waited for as a
// write waits (Busy after that), and one another workstation announces, on a share whose locks
// are each workstation's own, answers LocksNotShared; either may be tried again. InTransaction
// while this process is writing it.
int16_t VmxBackupDatabase(const std::string& source, const std::string& target);

namespace vmx {
// The writer locks of database files that are not open as scopes (files about to be put in
// their place), each held as a write transaction holds its own and announced as it is, until
// given back or the object goes: no process or workstation writes those files meanwhile.
class WriterLocks {
public:
    WriterLocks();
    ~WriterLocks();
    WriterLocks(const WriterLocks&) = delete;
    WriterLocks& operator=(const WriterLocks&) = delete;

    // The lock of the database file at path, which need not exist: a write going on is
    // waited for as a write waits (Busy after that), one another workstation announces on a
    // share whose locks are each workstation's own answers LocksNotShared; either may be tried
    // again. Take them in the order of their paths, as spanning transactions do.
    int16_t take(const std::string& path);
    void give();

private:
    std::vector<std::unique_ptr<detail::WriterLock>> held_;
};
} // namespace vmx

// What a check that failed met: the file found damaged (not a database, its own check, its
// catalogue, an archive's layout, records or indexes), or a file call the disk refused, with
// the system's error (0 when the system gave none), which says nothing of the file.
namespace vmx {
struct CheckFailure {
    bool damaged = false;
    int systemError = 0;
};
} // namespace vmx

// Checks a whole database file: the database's check, its catalogue, and every archive of it
// as VmxCheck does. With failure, what a failed check met.
int16_t VmxCheckDatabase(const std::string& path, std::string& message,
                         vmx::CheckFailure* failure = nullptr);

// What a copy of a database needs to restore: it opens, passes SQLite's own integrity check and
// every archive of its catalogue loads its layout. Unlike VmxCheckDatabase it does not read the
// records through, so it is as cheap as the integrity check itself.
int16_t VmxVerifyDatabase(const std::string& path, std::string& message);
