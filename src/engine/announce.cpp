#include "engine/announce.h"

#include "engine/status.h"
#include "engine/vmx.h"
#include "engine/workstation.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vmx::detail {

namespace {

// An announcement that stays unchanged this long has no live holder (it has ended, or it is
// stopped); it is also how long a writer waits for another's writer lock, as SQLite does. A
// holder renews its announcements every renewal period, well within half of it.
std::atomic<int64_t> staleAfter{10000};
std::atomic<int64_t> renewalPeriod{1000};
constexpr auto kPause = std::chrono::milliseconds(5);

// Past every record's byte (a hash below 2^40).
constexpr off_t kWriterByte = off_t{1} << 40;

// The renewal line of an announcement whose withdrawal the disk refused: its holder no longer
// holds the lock, and whoever meets it removes it.
constexpr char kWithdrawn[] = "----ritirato----\n";
constexpr size_t kRenewalSize = sizeof kWithdrawn - 1;

// In milliseconds, on a clock that goes on while the machine sleeps: a holder on a laptop
// suspended is one stopped as long.
int64_t nowMs() {
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    return int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

// One announcement this process made: its file stays open, for its renewals.
struct Made {
    std::string path;
    std::string tag; // its first line, this process's tag
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
    // How many names its file has of its own: its temporary's too where the disk refused that
    // one's removal. One more is a takeover's (claimOf), seen first then (0: none).
    nlink_t names = 1;
    int64_t claimedSince = 0;
    std::mutex writing; // one renewal or removal at a time, by either thread
    uint64_t renewals = 0;
    // When its last renewal began that found it still in its place.
    std::atomic<int64_t> confirmed{0};
    // Its name is another's now, or none: its holder was taken for ended.
    std::atomic<bool> lost{false};
    // Its lock was given back and the disk refused its removal: marked, and removed later.
    std::atomic<bool> withdrawn{false};

    ~Made() {
        if (fd >= 0) ::close(fd);
    }
};

// The announcements this process holds, and the thread that renews them (started with the
// first: nothing runs where nothing is announced).
struct Registry {
    explicit Registry(pid_t of) : pid(of) {}
    pid_t pid;
    std::mutex guard;
    std::condition_variable wake;
    std::map<std::string, std::shared_ptr<Made>> held;
    bool renewing = false;
};

// How many announcements some registry holds: the file layer asks nothing more where none is.
std::atomic<size_t> announced{0};

Registry& registry() {
    // A forked child holds none of its parent's and has none of its threads: a registry of its
    // own, the parent's left untouched (its renewal may have held its guard at the fork).
    static Registry* current = nullptr;
    if (!current || current->pid != processNumber()) current = new Registry(processNumber());
    return *current;
}

std::shared_ptr<Made> heldAt(Registry& r, const std::string& path) {
    const std::lock_guard<std::mutex> lock(r.guard);
    const auto found = r.held.find(path);
    return found == r.held.end() ? nullptr : found->second;
}

void forget(Registry& r, const std::shared_ptr<Made>& made) {
    const std::lock_guard<std::mutex> lock(r.guard);
    const auto found = r.held.find(made->path);
    if (found == r.held.end() || found->second != made) return;
    r.held.erase(found);
    --announced;
}

// The second name under which a takeover holds the announcement it judged stale while it
// removes it (takeOver): made by a link, which fails where another takeover holds one.
std::string claimOf(const std::string& path) {
    return path + ".tolto";
}

// The system error of an announcement of this process whose file a takeover holds under its
// second name: the takeover's verdict is not in yet.
constexpr int kClaimed = -1000;

// Learns which file the announcement's is, the first time it is needed (most are withdrawn
// fresh, never asked): 0, kTakenOver where the server removed it, or the disk's error.
int fileOf(Made& m) {
    if (m.inode != 0) return 0;
    struct stat info {};
    if (::fstat(m.fd, &info) != 0) // ESTALE: removed on the server
        return errno == ESTALE ? kTakenOver : errno != 0 ? errno : EIO;
    m.device = info.st_dev;
    m.inode = info.st_ino;
    return 0;
}

// Whether the announcement's name still names its file, asked of the server rather than of
// what the client keeps of it: 0, kTakenOver where it names another or none, kClaimed, or the
// disk's error.
int inPlace(Made& m) {
    if (const int known = fileOf(m); known != 0) return known;
    struct statx now {};
    if (::statx(AT_FDCWD, m.path.c_str(), AT_STATX_FORCE_SYNC, STATX_INO | STATX_NLINK, &now) != 0)
        return errno == ENOENT ? kTakenOver : errno != 0 ? errno : EIO;
    const bool same =
        now.stx_ino == m.inode && makedev(now.stx_dev_major, now.stx_dev_minor) == m.device;
    if (!same) return kTakenOver;
    return now.stx_nlink > m.names ? kClaimed : 0;
}

// Whether name, asked of the server, is a name of the announcement's file (its second name).
bool namesItsFile(const std::string& name, const Made& m) {
    struct statx now {};
    return ::statx(AT_FDCWD, name.c_str(), AT_STATX_FORCE_SYNC, STATX_INO, &now) == 0 &&
           now.stx_ino == m.inode;
}

// As inPlace, once a takeover that holds its file under a second name has given its verdict:
// it removes the announcement (judged stale) or gives the second name back (it found the
// announcement renewed). A second name that stands for the bound was left by a takeover that
// ended or stopped halfway: it goes, and the announcement is its holder's. Without waiting (the
// renewal's thread, which renews the others too) kClaimed while the verdict is not in.
int settled(Made& m, bool wait) {
    for (;;) {
        const int place = inPlace(m);
        if (place != kClaimed) {
            m.claimedSince = 0;
            return place;
        }
        if (m.claimedSince == 0) m.claimedSince = nowMs();
        if (nowMs() - m.claimedSince >= staleAfter.load()) break;
        if (!wait) return kClaimed;
        std::this_thread::sleep_for(kPause);
    }
    const std::string claim = claimOf(m.path);
    if (namesItsFile(claim, m)) ::unlink(claim.c_str());
    const int place = inPlace(m);
    return place == kClaimed ? 0 : place;
}

// Writes the announcement's next renewal, then checks that its name is still its file's: 0,
// kTakenOver, or the disk's error. Its file is open for synchronous writes, so that every
// workstation reads the renewal from the server. The caller holds m.writing.
int renewHeld(Made& m, bool wait = true) {
    if (m.lost) return kTakenOver;
    if (m.withdrawn) return 0; // its mark stays
    const int64_t began = nowMs();
    char line[kRenewalSize + 1];
    std::snprintf(line, sizeof line, "%016llx\n", static_cast<unsigned long long>(++m.renewals));
    if (::pwrite(m.fd, line, kRenewalSize, static_cast<off_t>(m.tag.size())) !=
        static_cast<ssize_t>(kRenewalSize)) {
        const int error = errno != 0 ? errno : EIO;
        if (error != ESTALE) return error;
        m.lost = true; // removed on the server
        return kTakenOver;
    }
    // A takeover that holds the file under its second name has read it before this renewal or
    // after: what it read decides, and the renewal is confirmed only once it gave it back.
    const int place = settled(m, wait);
    if (place == kTakenOver) m.lost = true;
    if (place == 0) m.confirmed = began;
    return place;
}

int renew(Made& m, bool wait = true) {
    const std::lock_guard<std::mutex> one(m.writing);
    return renewHeld(m, wait);
}

// Whether the announcement was renewed lately enough that no other workstation can have
// judged it stale (a takeover watches it unchanged for the whole bound).
bool fresh(const Made& m) {
    return nowMs() - m.confirmed < staleAfter.load() / 2;
}

// Removes the announcement unless its name is another's now: true once it is not there as
// this process's. One renewed longer ago may be being taken over: renewed first, so that a
// takeover that reads it gives it back, and removed only then.
bool removeMade(Made& m) {
    const std::lock_guard<std::mutex> one(m.writing);
    if (m.lost) return true;
    if (!m.withdrawn && !fresh(m))
        if (const int renewal = renewHeld(m); renewal != 0) return renewal == kTakenOver;
    // One renewed lately is no other's to take yet; one marked withdrawn is given back for
    // anyone to take at once, renewed lately or not.
    if (m.withdrawn || !fresh(m))
        if (const int place = settled(m, true); place != 0) return place == kTakenOver;
    return ::unlink(m.path.c_str()) == 0 || errno == ENOENT;
}

// Removes an announcement marked withdrawn, which every workstation takes for stale at once:
// under its second name, as a takeover does, so that no takeover that read it removes another's
// announcement made at the name meanwhile. True once it is not there as this process's.
bool removeWithdrawn(Made& m) {
    const std::lock_guard<std::mutex> one(m.writing);
    if (m.lost) return true;
    if (const int known = fileOf(m); known != 0) return known == kTakenOver;
    const std::string claim = claimOf(m.path);
    if (::link(m.path.c_str(), claim.c_str()) != 0) {
        const int error = errno;
        if (error == ENOENT) return true;
        // A takeover holds it, and removes it (or gives it back, to be removed next time).
        if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS) return false;
        // A share without links: no takeover holds a second name there.
        if (const int place = inPlace(m); place != 0) return place == kTakenOver;
        return ::unlink(m.path.c_str()) == 0 || errno == ENOENT;
    }
    const bool gone = !namesItsFile(claim, m) || ::unlink(m.path.c_str()) == 0 || errno == ENOENT;
    ::unlink(claim.c_str());
    return gone;
}

void renewing(Registry* r) {
    std::unique_lock<std::mutex> lock(r->guard);
    for (;;) {
        // Woken by nobody: a save would pay a wake-up at each lock it takes.
        r->wake.wait_for(lock, std::chrono::milliseconds(renewalPeriod.load()));
        std::vector<std::shared_ptr<Made>> now;
        for (const auto& [path, made] : r->held)
            now.push_back(made);
        lock.unlock();
        for (const auto& made : now)
            if (!made->withdrawn) {
                // One renewed lately (by a fence, or made since) waits for its turn.
                if (nowMs() - made->confirmed >= renewalPeriod.load() / 2) renew(*made, false);
            } else if (removeWithdrawn(*made)) {
                forget(*r, made);
            }
        lock.lock();
    }
}

// Counts the announcement as held, renewed from now on; errno when no thread can renew it.
int hold(Registry& r, const std::shared_ptr<Made>& made) {
    const std::lock_guard<std::mutex> lock(r.guard);
    if (!r.renewing) {
        try {
            std::thread(renewing, &r).detach();
        } catch (const std::system_error&) {
            return EAGAIN;
        }
        r.renewing = true;
    }
    r.held[made->path] = made; // renewed in its turn
    ++announced;
    return 0;
}

const std::string& systemPrefix() {
    // A forked child asks again: a test gives its workstations names of their own.
    static pid_t of = 0;
    static std::string prefix;
    if (of != processNumber()) {
        of = processNumber();
        prefix = workstationName() + ' ' + systemPrint() + ' ';
    }
    return prefix;
}

std::string firstLine(const std::string& content) {
    return content.substr(0, content.find('\n'));
}

bool ofThisSystem(const std::string& content) {
    return content.rfind(systemPrefix(), 0) == 0;
}

bool markedWithdrawn(const std::string& content) {
    const size_t line = content.find('\n');
    return line != std::string::npos && content.compare(line + 1, kRenewalSize, kWithdrawn) == 0;
}

std::mutex refusedGuard;
std::string refusedName;

int notAFile(const std::string& path) {
    const std::lock_guard<std::mutex> lock(refusedGuard);
    refusedName = path;
    return kNotAFile;
}

// What the announcement at path holds, and its file: 0, ENOENT when it is not there,
// kNotAFile, or the disk's error. Opened without blocking and without following a link: a
// pipe at its name would hold the open until a writer came, and a link would be followed to
// whatever it names, or to nothing (taken for an announcement withdrawn, for good).
int readAnnouncement(const std::string& path, std::string& content, ino_t* inode = nullptr) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno != 0 ? errno : EIO;
        return error == ELOOP || error == ENXIO ? notAFile(path) : error;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = info.st_mode != 0 ? notAFile(path) : errno != 0 ? errno : EIO;
        ::close(fd);
        return error;
    }
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    const int error = n < 0 ? (errno != 0 ? errno : EIO) : 0;
    ::close(fd);
    if (error != 0) return error;
    content.assign(buffer, static_cast<size_t>(n));
    if (inode) *inode = info.st_ino;
    return 0;
}

enum class Holder { Gone, Stale, Live, Unreadable };

struct Judged {
    Holder holder = Holder::Gone;
    std::string content; // what was judged
    ino_t inode = 0;     // its file
    int error = 0;       // Unreadable: the disk's
};

Judged unread(int error) {
    return {error == ENOENT ? Holder::Gone : Holder::Unreadable, {}, 0, error};
}

// A holder of what the announcement holds that is known without waiting: one of this system
// whose process has ended, or one marked withdrawn. One of this system still running is
// watched as another workstation's is: holding the lock, it renews the announcement; a holder
// whose withdrawal and mark the disk both refused no longer does.
bool knownAtOnce(const std::string& content, Holder& holder) {
    if (markedWithdrawn(content) ||
        (ofThisSystem(content) && !holderLiveHere(firstLine(content)))) {
        holder = Holder::Stale;
        return true;
    }
    return false;
}

// The holder of the announcement that stands at path while this process holds its lock (or
// found the lock free). One not known at once is watched: a live holder renews it within the
// bound, so one unchanged for the bound is stale. One not yet written (made where the share
// refuses links, caught before its first write) is written at once or never: watched for two
// renewal periods.
Judged holderOf(const std::string& path) {
    Judged j;
    if (const int error = readAnnouncement(path, j.content, &j.inode); error != 0)
        return unread(error);
    if (knownAtOnce(j.content, j.holder)) return j;
    const int64_t bound = j.content.empty() ? 2 * renewalPeriod.load() : staleAfter.load();
    const int64_t until = nowMs() + bound;
    while (nowMs() < until) {
        std::this_thread::sleep_for(kPause);
        std::string now;
        ino_t inode = 0;
        if (const int error = readAnnouncement(path, now, &inode); error != 0) return unread(error);
        if (now == j.content && inode == j.inode) continue;
        j.content = now;
        j.inode = inode;
        if (!knownAtOnce(now, j.holder)) j.holder = Holder::Live;
        return j;
    }
    j.holder = Holder::Stale;
    return j;
}

// A name beside path that only this process uses: processes of other workstations on the
// share may have the same number.
std::string ownNameBeside(const std::string& path, const char* what) {
    return path + '.' + workstationName() + '-' + std::to_string(processNumber()) + '.' + what;
}

// Where the share has no links: the announcement moved aside under a name of this process's
// own, read, and put back where it is not the one judged. Its name is free meanwhile, so that a
// renewal of a live holder that falls there finds it gone.
int takeOverMoving(const std::string& path, const Judged& judged) {
    const std::string aside = ownNameBeside(path, "tolto");
    if (::rename(path.c_str(), aside.c_str()) != 0)
        return errno == ENOENT ? 0 : errno != 0 ? errno : EIO;
    std::string moved;
    const int error = readAnnouncement(aside, moved);
    const bool same = error == 0 && moved == judged.content;
    if (!same) ::link(aside.c_str(), path.c_str());
    ::unlink(aside.c_str());
    return same ? 0 : error != 0 ? error : kTakenOver;
}

// Waits for the second name another takeover holds to go (its verdict given): 0 once it has,
// or once it has stood, the same file, for the bound (left by a takeover that ended or stopped
// halfway: removed); or the disk's error.
int awaitClaim(const std::string& claim) {
    ino_t standing = 0;
    int64_t until = 0;
    for (;;) {
        struct statx now {};
        if (::statx(AT_FDCWD, claim.c_str(), AT_STATX_FORCE_SYNC, STATX_INO, &now) != 0)
            return errno == ENOENT ? 0 : errno != 0 ? errno : EIO;
        if (now.stx_ino != standing) {
            standing = now.stx_ino;
            until = nowMs() + staleAfter.load();
        } else if (nowMs() >= until) {
            return ::unlink(claim.c_str()) == 0 || errno == ENOENT ? 0 : errno != 0 ? errno : EIO;
        }
        std::this_thread::sleep_for(kPause);
    }
}

// Removes the stale announcement judged, unless it is no longer what was judged (renewed by its
// holder, or another's announced at the name meanwhile). The announcement's name stays its
// file's throughout: the file is held under a second name first (claimOf), which keeps every
// other takeover and the holder's own removals off the name; what that name holds is compared
// with what was judged, and the announcement's name removed only where it is the same. A holder
// that renews meanwhile sees its file's second name and waits for the verdict (settled).
// 0 once the judged one is gone, kTakenOver where it stays or another's stands, or the disk's
// error.
int takeOver(const std::string& path, const Judged& judged) {
    const std::string claim = claimOf(path);
    while (::link(path.c_str(), claim.c_str()) != 0) {
        const int error = errno != 0 ? errno : EIO;
        if (error == ENOENT) return 0;
        if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS)
            return takeOverMoving(path, judged);
        if (error != EEXIST) return error;
        if (const int waited = awaitClaim(claim); waited != 0) return waited;
    }
    std::string held;
    ino_t inode = 0;
    int answer = readAnnouncement(claim, held, &inode);
    if (answer == 0 && (held != judged.content || inode != judged.inode)) answer = kTakenOver;
    if (answer == ENOENT) answer = kTakenOver; // its second name taken for left meanwhile
    if (answer == 0 && ::unlink(path.c_str()) != 0 && errno != ENOENT)
        answer = errno != 0 ? errno : EIO;
    ::unlink(claim.c_str());
    return answer;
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

// Opens path, which must not be there, for synchronous writes and writes the announcement's
// tag and first renewal in it: 0 or the disk's error.
int create(Made& m, const std::string& path) {
    m.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_DSYNC, 0666);
    if (m.fd < 0) return errno != 0 ? errno : EIO;
    const std::string content = m.tag + std::string(kRenewalSize - 1, '0') + '\n';
    if (::write(m.fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
        const int error = errno != 0 ? errno : EIO;
        ::close(m.fd);
        m.fd = -1;
        ::unlink(path.c_str());
        return error;
    }
    return 0;
}

// Where the share refuses links: the announcement created under its own name, written at
// once, and checked to be still there once written (a holder stopped before its write may
// have been taken for ended). 0, EEXIST, or the disk's error.
int createInPlace(Made& m) {
    m.confirmed = nowMs();
    if (const int error = create(m, m.path); error != 0) return error;
    if (const int place = inPlace(m); place != 0) {
        ::close(m.fd);
        m.fd = -1;
        return place == kTakenOver ? EEXIST : place;
    }
    return 0;
}

std::string temporaryOf(const std::string& path) {
    return ownNameBeside(path, "nuovo");
}

// Puts the announcement m, written whole under a name of its own, in place under its name:
// a link, which fails where the name is taken, so that no announcement is ever seen empty.
// 0, EEXIST, or the disk's error.
int put(Made& m) {
    const std::string temporary = temporaryOf(m.path);
    int error = 0;
    if (m.fd < 0) {
        error = create(m, temporary);
        if (error == EEXIST) { // left by a process of this number killed before its link
            ::unlink(temporary.c_str());
            error = create(m, temporary);
        }
        if (error != 0) return error;
    }
    // Renewed from now on: no other workstation can read it earlier.
    m.confirmed = nowMs();
    if (::link(temporary.c_str(), m.path.c_str()) == 0)
        error = 0;
    else
        error = errno != 0 ? errno : EIO;
    struct stat info {};
    // A link whose answer was lost (NFS answers a retried one EEXIST) left two names.
    if (error != 0 && ::fstat(m.fd, &info) == 0 && info.st_nlink > 1) error = 0;
    if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS) {
        ::unlink(temporary.c_str());
        ::close(m.fd);
        m.fd = -1;
        return createInPlace(m);
    }
    if (error != EEXIST) {
        m.names = ::unlink(temporary.c_str()) == 0 || errno == ENOENT ? 1 : 2;
        if (error != 0) {
            ::close(m.fd);
            m.fd = -1;
        }
    }
    return error;
}

// Whether name, in an announcement's folder, is a name its announcement had for a moment: a
// temporary ("<announcement>.<workstation>-<pid>.nuovo") or a name a takeover held it under
// ("<announcement>.tolto", and "<announcement>.<workstation>-<pid>.tolto" of older copies);
// owner is the "<workstation>-<pid>" of those that have one.
bool momentaryName(const std::string& name, std::string& owner) {
    std::string rest;
    for (const char* suffix : {".nuovo", ".tolto"})
        if (name.size() > 6 && name.ends_with(suffix)) rest = name.substr(0, name.size() - 6);
    if (rest.empty()) return false;
    const auto announcement = [](const std::string& a) {
        const size_t lock = a.rfind(".db.lck.");
        return a.ends_with(".db.writer") ||
               (lock != std::string::npos && a.size() == lock + 8 + 16 &&
                a.find_first_not_of("0123456789abcdef", lock + 8) == std::string::npos);
    };
    owner.clear();
    if (announcement(rest)) return true;
    const size_t dot = rest.rfind('.');
    if (dot == std::string::npos || !announcement(rest.substr(0, dot))) return false;
    owner = rest.substr(dot + 1);
    return owner.find('-') != std::string::npos;
}

// Removes what processes killed halfway through an announcement or a takeover left beside the
// announcements: a temporary or a takeover's name of this workstation's process that has ended,
// and any that has not changed for a day. Once a process in each folder, at its first
// announcement there.
void removeLeftovers(const std::string& path) {
    static pid_t of = 0;
    static std::set<std::string> done;
    if (of != processNumber()) {
        of = processNumber();
        done.clear();
    }
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
    if (!done.insert(folder).second) return;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return;
    const time_t dayAgo = std::time(nullptr) - 24 * 60 * 60;
    while (const dirent* entry = ::readdir(listing)) {
        std::string owner;
        if (!momentaryName(entry->d_name, owner)) continue;
        const std::string file = folder + '/' + entry->d_name;
        bool left = false;
        if (const size_t dash = owner.rfind('-'); dash != std::string::npos) {
            const long pid = std::strtol(owner.c_str() + dash + 1, nullptr, 10);
            left = owner.compare(0, dash, workstationName()) == 0 && pid > 0 &&
                   pid != processNumber() && !processRunning(pid);
        }
        struct stat info {
        }, named{};
        // A takeover's second name with no owner in it, only once the announcement's name no
        // longer names its file: that takeover is over.
        if (!left && ::lstat(file.c_str(), &info) == 0 && info.st_mtime < dayAgo)
            left = !owner.empty() ||
                   ::lstat(file.substr(0, file.size() - 6).c_str(), &named) != 0 ||
                   named.st_ino != info.st_ino;
        if (left) ::unlink(file.c_str());
    }
    ::closedir(listing);
}

// Reclaims an announcement of this process whose withdrawal the disk refused, for the lock
// granted again: renewed, unless it is no longer in its place.
int16_t reclaim(Registry& r, const std::shared_ptr<Made>& made) {
    made->withdrawn = false;
    const int error = renew(*made);
    if (error == 0) return Ok;
    made->withdrawn = true;
    if (error == kTakenOver) forget(r, made);
    return error == kTakenOver ? int16_t{Ok} : refusal(error);
}

} // namespace

std::chrono::milliseconds staleBound() {
    return std::chrono::milliseconds(staleAfter.load());
}

void setAnnouncementTimes(std::chrono::milliseconds stale, std::chrono::milliseconds renewal) {
    staleAfter = stale.count();
    renewalPeriod = renewal.count();
}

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

// What /proc says of a process: its state, and when it started in clock ticks since the boot
// (with its number, a process that a later one given the same number is not); empty when it
// cannot be read.
struct ProcessState {
    char state = 0;
    std::string start;
};

ProcessState stateOf(long pid) {
    std::string line;
    if (FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "re")) {
        char buffer[1024];
        line.assign(buffer, std::fread(buffer, 1, sizeof buffer, f));
        std::fclose(f);
    }
    // The fields after the name, which may hold anything up to its last ')'.
    const size_t name = line.rfind(')');
    if (name == std::string::npos || name + 2 >= line.size()) return {};
    ProcessState process;
    process.state = line[name + 2];
    size_t at = name + 2;
    for (int field = 3; field < 22 && at < line.size(); ++field)
        at = line.find(' ', at) + 1;
    if (at == 0 || at >= line.size()) return process;
    process.start = line.substr(at, line.find(' ', at) - at);
    return process;
}

} // namespace

const std::string& holderTag() {
    // A forked child is a holder of its own.
    static pid_t of = 0;
    static std::string tag;
    if (of != processNumber()) {
        of = processNumber();
        tag = systemPrefix() + std::to_string(of) + ' ' + stateOf(of).start + '\n';
    }
    return tag;
}

bool holderLiveHere(const std::string& tag) {
    if (tag.rfind(systemPrefix(), 0) != 0) return false;
    char* end = nullptr;
    const long pid = std::strtol(tag.c_str() + systemPrefix().size(), &end, 10);
    if (pid <= 0) return false;
    if (pid == processNumber()) return false; // ours are known without asking, see registry()
    if (!processRunning(pid)) return false;
    // Running, unless it has ended and waits to be reaped, or the number is another process's
    // now.
    std::string start(end);
    start.erase(std::min(start.size(), start.find('\n')));
    if (!start.empty() && start.front() == ' ') start.erase(0, 1);
    const ProcessState now = stateOf(pid);
    if (now.state == 'Z' || now.state == 'X') return false;
    // Gone between the two looks, or /proc unreadable: the number alone answers.
    if (now.start.empty()) return processRunning(pid);
    return start.empty() || now.start == start;
}

int16_t announce(const std::string& path) {
    Registry& r = registry();
    if (const auto mine = heldAt(r, path)) {
        if (!mine->withdrawn) return Ok;
        if (const int16_t s = reclaim(r, mine); s != Ok || !mine->withdrawn) return s;
    }
    removeLeftovers(path);
    auto made = std::make_shared<Made>();
    made->path = path;
    made->tag = holderTag();
    for (;;) {
        const int error = put(*made);
        if (error == 0) break;
        if (error != EEXIST) return refusal(error);
        const Judged judged = holderOf(path);
        int failure = judged.error;
        switch (judged.holder) {
        case Holder::Stale:
            failure = takeOver(path, judged);
            if (failure == 0) continue;
            break; // another's, announced meanwhile, or the disk's error
        case Holder::Gone:
            // Its holder withdrew it while this process held the lock.
        case Holder::Live:
            failure = kTakenOver;
            break;
        case Holder::Unreadable:
            break;
        }
        ::unlink(temporaryOf(path).c_str());
        return failure == kTakenOver ? int16_t{LocksNotShared} : refusal(failure);
    }
    if (const int error = hold(r, made); error != 0) {
        removeMade(*made);
        return refusal(error);
    }
    return Ok;
}

void withdraw(const std::string& path) {
    Registry& r = registry();
    const auto made = heldAt(r, path);
    if (!made || made->withdrawn) return;
    if (removeMade(*made)) {
        forget(r, made);
        return;
    }
    // Refused: marked, so that whoever meets it knows the lock given back, and removed by the
    // renewal's thread as soon as the disk lets it. Where the mark cannot be written either, it
    // is no longer renewed and goes stale as an ended holder's does.
    const std::lock_guard<std::mutex> one(made->writing);
    made->withdrawn = true;
    const ssize_t marked =
        ::pwrite(made->fd, kWithdrawn, kRenewalSize, static_cast<off_t>(made->tag.size()));
    static_cast<void>(marked);
}

int announcedWriter(const std::string& path, bool& live) {
    live = false;
    // This process's own: the connection asking is the writer, or another of this process's
    // holds the reserved lock, which SQLite sees itself.
    if (const auto mine = heldAt(registry(), path); mine && !mine->lost) return 0;
    const Judged judged = holderOf(path);
    switch (judged.holder) {
    case Holder::Stale:
        if (const int error = takeOver(path, judged); error != kTakenOver) return error;
        live = true; // another's, announced meanwhile
        return 0;
    case Holder::Gone:
        return 0;
    case Holder::Live:
        live = true;
        return 0;
    case Holder::Unreadable:
        return judged.error;
    }
    return 0;
}

bool announcing() {
    return announced.load(std::memory_order_relaxed) != 0;
}

int writerFence(const std::string& database) {
    if (!announcing()) return 0;
    const auto made = heldAt(registry(), writerAnnouncement(database));
    if (!made || made->withdrawn) return 0;
    if (made->lost) return kTakenOver;
    if (fresh(*made)) return 0;
    return renew(*made);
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
    const int64_t until = nowMs() + staleAfter.load();
    while (!setWriterLock(fd_, F_WRLCK)) {
        // A share that keeps no locks of this kind leaves the file to SQLite's own, which
        // refuse where it keeps none of those either.
        if (errno == ENOLCK) return Ok;
        if (errno != EAGAIN && errno != EACCES) return refusal(errno);
        if (nowMs() >= until) return Busy;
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
    owner_ = processNumber();
    return Ok;
}

void WriterLock::give() {
    // A forked child's copy: the lock is its parent's, on the same open file.
    if (!held_ || owner_ != processNumber()) return;
    if (!announcement_.empty()) withdraw(announcement_);
    setWriterLock(fd_, F_UNLCK);
    held_ = false;
}

} // namespace vmx::detail

std::string VmxNotAFile() {
    const std::lock_guard<std::mutex> lock(vmx::detail::refusedGuard);
    return vmx::detail::refusedName;
}
