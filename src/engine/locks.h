// Record locks between processes: open-file-description locks on one byte per record of a
// side file of the scope database ("2015AB.db.lck"). The kernel drops them when the holder's
// file closes or its process dies. Each handle has its own open file, so two handles of one
// process exclude each other like two workstations. Each lock held is announced beside the
// lock file ("2015AB.db.lck.<byte>", announce.h), for shares whose locks are each
// workstation's own.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace vmx::detail {

// The byte that stands for a record: a hash over 2^40 offsets. Two records of one scope share
// a byte with odds of one in 2^40, which at worst makes a lock wait on an unrelated record.
uint64_t lockOffset(const std::string& code, const std::string& primaryKey);

class RecordLocks {
public:
    RecordLocks() = default;
    RecordLocks(const RecordLocks&) = delete;
    RecordLocks& operator=(const RecordLocks&) = delete;
    ~RecordLocks();

    // Locked while another holder has it; locking a record held already answers 0.
    int16_t lock(const std::string& lockFile, const std::string& code,
                 const std::string& primaryKey);
    // A record this holder does not hold is left alone.
    int16_t unlock(const std::string& code, const std::string& primaryKey);

private:
    std::string announcement(uint64_t offset) const;

    int fd_ = -1;
    std::string lockFile_; // where the locks are announced; empty where they need not be
    std::map<uint64_t, std::set<std::string>> held_; // byte -> records held on it
};

} // namespace vmx::detail
