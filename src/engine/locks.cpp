/*
 * Turns a record into one byte of the lock file by hash, locks that byte, and keeps in held_ the
 * records standing on it. The kernel is asked only for the first record on a byte, and the byte is
 * freed with the last. Where locksSharedHere says no for the opened file, lockFile_ is set, and
 * each byte locked is also announced, after its lock is taken.
 */
#include "engine/locks.h"

#include "engine/announce.h"
#include "engine/status.h"
#include "engine/vmx.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace vmx::detail {

namespace {

constexpr uint64_t kLockRange = uint64_t{1} << 40;

// The zero byte keeps the parts apart: "A" with "BC" and "AB" with "C" give different names.
std::string recordName(const std::string& code, const std::string& primaryKey) {
    return code + '\0' + primaryKey;
}

// F_OFD_SETLK never waits, and it requires l_pid to be 0, which the empty braces see to.
bool setLock(int fd, short type, uint64_t offset) {
    struct flock region {};
    region.l_type = type;
    region.l_whence = SEEK_SET;
    region.l_start = static_cast<off_t>(offset);
    region.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &region) == 0;
}

} // namespace

uint64_t lockOffset(const std::string& code, const std::string& primaryKey) {
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : recordName(code, primaryKey)) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash % kLockRange;
}

// The announcement of a record's byte, beside the lock file.
std::string RecordLocks::announcement(uint64_t offset) const {
    // Sixteen digits and the terminator: offset 255 ends the name in 00000000000000ff.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(offset));
    return lockFile_ + '.' + hex;
}

RecordLocks::~RecordLocks() {
    if (!lockFile_.empty())
        for (const auto& [offset, records] : held_)
            withdraw(announcement(offset));
    if (fd_ >= 0) close(fd_);
}

int16_t RecordLocks::lock(const std::string& lockFile, const std::string& code,
                          const std::string& primaryKey) {
    if (fd_ < 0) {
        fd_ = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0) return statusOfErrno(errno);
        if (!locksSharedHere(fd_)) lockFile_ = lockFile;
    }
    uint64_t offset = lockOffset(code, primaryKey);
    // This creates an empty entry, so each failure below erases it; otherwise the destructor would
    // withdraw an announcement never made.
    auto& records = held_[offset];
    if (records.empty() && !setLock(fd_, F_WRLCK, offset)) {
        int error = errno;
        held_.erase(offset);
        return error == EAGAIN || error == EACCES ? Locked : statusOfErrno(error);
    }
    if (records.empty() && !lockFile_.empty()) {
        if (const int16_t s = announce(announcement(offset)); s != Ok) {
            setLock(fd_, F_UNLCK, offset);
            held_.erase(offset);
            return s;
        }
    }
    records.insert(recordName(code, primaryKey));
    return Ok;
}

int16_t RecordLocks::unlock(const std::string& code, const std::string& primaryKey) {
    uint64_t offset = lockOffset(code, primaryKey);
    auto found = held_.find(offset);
    if (found == held_.end() || found->second.erase(recordName(code, primaryKey)) == 0) return Ok;
    if (!found->second.empty()) return Ok; // another record of this holder shares the byte
    held_.erase(found);
    // Withdrawn while the byte is still locked: once it is free, the next holder may announce
    // under the same name.
    if (!lockFile_.empty()) withdraw(announcement(offset));
    return setLock(fd_, F_UNLCK, offset) ? Ok : statusOfErrno(errno);
}

} // namespace vmx::detail
