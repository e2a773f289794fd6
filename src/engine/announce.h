// Locks a share may keep for each workstation alone. On an NFS share mounted without its lock
// service, or an SMB share mounted "nobrl", every lock is granted at once and holds nothing
// against another workstation: SQLite's locks and the record locks alike. So every lock that
// keeps other workstations out (a record lock, the scope's writer lock around every write
// transaction) is also announced where every workstation sees it without locks: a file put in
// place by a link, which fails where the name is taken (atomic on NFS and SMB), beside the lock
// file, holding the holder's tag and its last renewal, from just after the lock is granted until
// just before it is given back. On a filesystem of this machine's own disks nothing is announced:
// the kernel's locks are every process's there.
//
// A lock granted while another holder's announcement stands means one of two things: the
// holder has ended without withdrawing it (killed), or it is alive and the share's locks are
// not shared. A holder of this system (same host, boot and process namespace) is asked
// directly; another workstation's is live while it changes, as its holder renews it every
// second or so for as long as it holds the lock (a thread of the holder's own, started with its
// first announcement), and stale once unchanged for the bound, its holder ended or stopped. A
// stale one is removed; a live one is the answer LocksNotShared, and nothing is written.
//
// A holder taken for stale (stopped past the bound: a suspended laptop, a stalled share) must
// write nothing more once it goes on. The file layer asks writerFence before every write of a
// database, of its journal and before a journal's removal: a writer's announcement renewed
// lately enough is its own still; one renewed longer ago is renewed then and its name checked
// on the server first. Its transaction then fails as LocksNotShared and nothing of it is stored.
#pragma once

#include <chrono>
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

// The system error a write is refused with whose writer's announcement another workstation
// has taken over (told as LocksNotShared).
constexpr int kTakenOver = -23;
// The system error of a write of a database that returned only once its writer's announcement
// had been taken over (told as MayBeDamaged): it may have reached another's transaction.
constexpr int kWrittenAfterTakeOver = -24;
// The system error of an announcement's name that holds what is not a regular file (told as
// NotAFile).
constexpr int kNotAFile = -26;

// Announces the lock just granted under path; Ok, LocksNotShared, or the disk's refusal. The
// announcement is written whole under a name of its own and then linked under path, so it is
// never seen empty.
int16_t announce(const std::string& path);
// Withdraws this process's announcement; an announcement of another holder stays (its name is
// checked to be still this one's file). One the disk refuses to remove is marked withdrawn,
// which every workstation takes for a lock given back, and removed at the next renewal.
void withdraw(const std::string& path);
// Whether another process has announced the writer lock at path and may still be writing
// (live): watched, within the bound, for a renewal; a stale announcement is removed. For the
// check of whether a journal left beside a database is to be rolled back; this process's own is
// not another's. 0, or the disk's error reading it.
int announcedWriter(const std::string& path, bool& live);
// Whether this process holds an announcement now: where none is, the file layer asks nothing.
bool announcing();
// Before a write of the database (or its journal) by this process: 0, or why it must not be
// made (kTakenOver, the disk's error renewing the writer's announcement).
int writerFence(const std::string& database);

// How long an announcement unchanged is stale: also how long a lock held elsewhere is waited
// for.
std::chrono::milliseconds staleBound();

// For tests: how long an announcement unchanged is stale (and a writer waits for the writer
// lock), and how often a holder renews its own.
void setAnnouncementTimes(std::chrono::milliseconds stale, std::chrono::milliseconds renewal);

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
