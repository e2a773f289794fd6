// Locks a share may keep for each workstation alone. On an NFS share mounted without its lock
// service, or an SMB share mounted "nobrl", every lock is granted at once and holds nothing
// against another workstation: SQLite's locks and the record locks alike. So every lock that
// keeps other workstations out (a record lock, the scope's writer lock around every write
// transaction) is also announced where every workstation sees it without locks: a file created
// exclusively (O_CREAT|O_EXCL, atomic on NFS and SMB) beside the lock file, holding the
// holder's tag, from just after the lock is granted until just before it is given back. On a
// filesystem of this machine's own disks nothing is announced: the kernel's locks are every
// process's there.
//
// A lock granted while another holder's announcement stands means one of two things: the
// holder has ended without withdrawing it (killed), or it is alive and the share's locks are
// not shared. A holder of this system (same host, boot and process namespace) is asked
// directly; another workstation's announcement is live if it goes or changes within the wait
// (a lock is held for a save, never that long), and stale if it stays, as a share whose locks
// work only leaves it when its holder has died. A stale one is removed; a live one is the
// answer LocksNotShared, and nothing is written.
#pragma once

#include <cstdint>
#include <string>

namespace vmx::detail {

// Whether the file open as fd is on a filesystem of this machine's own disks (or memory), whose
// locks every process that reaches it meets: there nothing is announced. Any other (NFS, SMB,
// a filesystem in user space ...) may keep a workstation's locks for itself.
bool locksSharedHere(int fd);

// This process's tag: "<host> <system> <pid> <start>", the system being its boot and process
// namespace, the start when it began (so that a later process given its number is not it).
const std::string& holderTag();
// Whether a tag names another process of this system that is still running: this process's own
// announcements are known without asking (announce keeps them).
bool holderLiveHere(const std::string& tag);

// Announces the lock just granted under path; Ok, LocksNotShared, or the disk's refusal.
int16_t announce(const std::string& path);
// Withdraws this process's announcement; an announcement of another holder stays.
void withdraw(const std::string& path);
// Whether another process has announced the writer lock at path and may still be writing:
// waits, within the bound, for it to go; a stale announcement is removed. For the check of
// whether a journal left beside a database is to be rolled back; this process's own is not
// another's.
bool announcedWriter(const std::string& path);

// The lock every write transaction of a scope holds from before it begins to after it ends,
// a byte of the scope's lock file past those of the records, announced as "<db>.writer". It
// waits for another writer as SQLite does, within the busy timeout. Where the share keeps no
// such locks (ENOLCK) the transaction goes on under SQLite's locks alone.
class WriterLock {
public:
    WriterLock() = default;
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;
    ~WriterLock();

    int16_t take(const std::string& database);
    void give();
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
    int owner_ = 0;            // the process that took it
    std::string announcement_; // empty where the locks need none (locksSharedHere)
};

// The announcement of the writer of a database.
std::string writerAnnouncement(const std::string& database);

} // namespace vmx::detail
