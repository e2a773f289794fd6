#include "engine/announce.h"

#include "engine/status.h"
#include "engine/vmx.h"
#include "engine/workstation.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <set>
#include <sys/vfs.h>
#include <thread>
#include <unistd.h>

namespace vmx::detail {

namespace {

// As long as SQLite waits for another workstation's lock: an announcement that stays longer
// has no live holder.
constexpr auto kWait = std::chrono::milliseconds(10000);
constexpr auto kPause = std::chrono::milliseconds(5);

// Past every record's byte (a hash below 2^40).
constexpr off_t kWriterByte = off_t{1} << 40;

// The announcements this process has made and not withdrawn.
std::set<std::string>& made() {
    static std::set<std::string> paths;
    static pid_t of = getpid();
    if (of != getpid()) { // a forked child holds none of its parent's
        of = getpid();
        paths.clear();
    }
    return paths;
}

const std::string& systemPrefix() {
    static const std::string prefix = workstationName() + ' ' + systemPrint() + ' ';
    return prefix;
}

// What the announcement at path holds; false when it is not there.
bool readAnnouncement(const std::string& path, std::string& tag) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[128];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    tag.assign(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    return true;
}

enum class Holder { Gone, Stale, Live };

// The holder of the announcement that stands at path while this process holds its lock (or
// found the lock free). One of this system is asked; another workstation's (or one not yet
// written) is watched for the bound.
Holder holderOf(const std::string& path) {
    std::string tag;
    if (!readAnnouncement(path, tag)) return Holder::Gone;
    const auto ours = [](const std::string& t) { return t.rfind(systemPrefix(), 0) == 0; };
    if (ours(tag)) return holderLiveHere(tag) ? Holder::Live : Holder::Stale;
    const auto until = std::chrono::steady_clock::now() + kWait;
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(kPause);
        std::string now;
        if (!readAnnouncement(path, now)) return Holder::Gone;
        if (now != tag) return ours(now) && !holderLiveHere(now) ? Holder::Stale : Holder::Live;
    }
    return Holder::Stale;
}

// The disk's refusal of a call that failed with error.
int16_t refusal(int error) {
    const Status s = statusOfErrno(error);
    return s == Ok ? int16_t{IoError} : int16_t{s};
}

bool setWriterLock(int fd, short type) {
    struct flock region {};
    region.l_type = type;
    region.l_whence = SEEK_SET;
    region.l_start = kWriterByte;
    region.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &region) == 0;
}

} // namespace

bool locksSharedHere(int fd) {
    struct statfs info {};
    if (fstatfs(fd, &info) != 0) return false;
    // The filesystems of a disk of this machine (and of its memory): whoever reaches their
    // files does through this kernel, a server sharing them (Samba, the NFS server) included,
    // and meets its locks.
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0x01021994: // tmpfs
    case 0x858458F6: // ramfs
    case 0xF2F52010: // f2fs
    case 0x2FC12FC1: // zfs
    case 0xCA451A4E: // bcachefs
    case 0x52654973: // reiserfs
    case 0x3153464A: // jfs
    case 0x794C7630: // overlayfs
    case 0x4D44:     // vfat
    case 0x2011BAB0: // exfat
    case 0x5346544E: // ntfs
    case 0x7366746E: // ntfs3
        return true;
    default:
        return false;
    }
}

namespace {

// When the process started, in clock ticks since the boot ("" when it cannot be read): with its
// number, a process that a later one given the same number is not.
std::string startOf(long pid) {
    std::string line;
    if (FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "re")) {
        char buffer[1024];
        line.assign(buffer, std::fread(buffer, 1, sizeof buffer, f));
        std::fclose(f);
    }
    // The fields after the name, which may hold anything up to its last ')'.
    const size_t name = line.rfind(')');
    if (name == std::string::npos) return {};
    size_t at = name + 2;
    for (int field = 3; field < 22 && at < line.size(); ++field)
        at = line.find(' ', at) + 1;
    if (at == 0 || at >= line.size()) return {};
    return line.substr(at, line.find(' ', at) - at);
}

} // namespace

const std::string& holderTag() {
    // A forked child is a holder of its own.
    static pid_t of = 0;
    static std::string tag;
    if (of != getpid()) {
        of = getpid();
        tag = systemPrefix() + std::to_string(of) + ' ' + startOf(of) + '\n';
    }
    return tag;
}

bool holderLiveHere(const std::string& tag) {
    if (tag.rfind(systemPrefix(), 0) != 0) return false;
    char* end = nullptr;
    const long pid = std::strtol(tag.c_str() + systemPrefix().size(), &end, 10);
    if (pid <= 0) return false;
    if (pid == getpid()) return false; // ours are known without asking, see made()
    if (!processRunning(pid)) return false;
    // Running, unless the number is another process's now.
    std::string start(end);
    if (!start.empty() && start.front() == ' ') start.erase(0, 1);
    if (!start.empty() && start.back() == '\n') start.pop_back();
    const std::string now = startOf(pid);
    return start.empty() || now.empty() || now == start;
}

int16_t announce(const std::string& path) {
    for (;;) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            const std::string& tag = holderTag();
            const bool written =
                ::write(fd, tag.data(), tag.size()) == static_cast<ssize_t>(tag.size());
            const int error = errno;
            ::close(fd);
            if (!written) {
                ::unlink(path.c_str());
                return refusal(error);
            }
            made().insert(path);
            return Ok;
        }
        if (errno != EEXIST) {
            return refusal(errno);
        }
        // Left by this process (a withdrawal the disk refused): nobody else holds it.
        if (made().count(path)) {
            ::unlink(path.c_str());
            made().erase(path);
            continue;
        }
        switch (holderOf(path)) {
        case Holder::Stale:
            ::unlink(path.c_str());
            continue;
        case Holder::Gone:
            // Its holder withdrew it while this process held the lock.
        case Holder::Live:
            return LocksNotShared;
        }
    }
}

void withdraw(const std::string& path) {
    if (made().erase(path) && ::unlink(path.c_str()) != 0 && errno != ENOENT)
        made().insert(path); // the next announcement knows it for its own
}

bool announcedWriter(const std::string& path) {
    // This process's own: the connection asking is the writer, or another of this process's
    // holds the reserved lock, which SQLite sees itself.
    if (made().count(path)) return false;
    switch (holderOf(path)) {
    case Holder::Stale:
        ::unlink(path.c_str());
        return false;
    case Holder::Gone:
        return false;
    case Holder::Live:
        return true;
    }
    return false;
}

std::string writerAnnouncement(const std::string& database) {
    return database + ".writer";
}

WriterLock::~WriterLock() {
    give();
    if (fd_ >= 0) ::close(fd_);
}

int16_t WriterLock::take(const std::string& database) {
    if (held_) return Ok;
    if (fd_ < 0) {
        fd_ = ::open((database + ".lck").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0) return refusal(errno);
    }
    const auto until = std::chrono::steady_clock::now() + kWait;
    while (!setWriterLock(fd_, F_WRLCK)) {
        // A share that keeps no locks of this kind leaves the file to SQLite's own, which
        // refuse where it keeps none of those either.
        if (errno == ENOLCK) return Ok;
        if (errno != EAGAIN && errno != EACCES) return refusal(errno);
        if (std::chrono::steady_clock::now() >= until) return Busy;
        std::this_thread::sleep_for(kPause);
    }
    if (announcement_.empty() && !locksSharedHere(fd_))
        announcement_ = writerAnnouncement(database);
    if (!announcement_.empty())
        if (const int16_t s = announce(announcement_); s != Ok) {
            setWriterLock(fd_, F_UNLCK);
            return s;
        }
    held_ = true;
    owner_ = getpid();
    return Ok;
}

void WriterLock::give() {
    // A forked child's copy: the lock is its parent's, on the same open file.
    if (!held_ || owner_ != getpid()) return;
    if (!announcement_.empty()) withdraw(announcement_);
    setWriterLock(fd_, F_UNLCK);
    held_ = false;
}

} // namespace vmx::detail
