// The archive engine: keyed record archives with indexes, record locks and transactions.
//
// An archive is named by a path without extension; the last component gives its scope and code:
//   "<folder>/2015ABpp" company-year "2015AB", code "pp"
//   "<folder>/ABba"     company "AB", code "ba"
//   "<folder>/dataz"    installation, code "dataz"
// Codes match without regard to case. Each scope is one database file in the folder
// ("2015AB.db", "AB.db", "installazione.db"), so writes to many archives of one scope can be
// one transaction.
//
// Every call answers a status: 0 success, or one of the codes below.
#pragma once

#include <cstdint>
#include <string>

#include "engine/value.h"

namespace vmx {

enum Status : int16_t {
    Ok = 0,
    NotFound = 1,     // no such record / past the last / before the first
    Duplicate = 2,    // insert on a key that exists
    Locked = 3,       // another holder has the record lock
    BadHandle = 9,    // closed, failed or unknown handle
    DiskFull = 11,
    OutOfMemory = 12,
    Missing = 13,     // the archive does not exist
    IoError = 14,
    BadArgument = 15, // unknown key number or mode, record not shaped as the archive's fields
    TooManyFiles = 18,
};

// Read modes of VmxGet.
enum Mode : int16_t { ModeEqualAlias = 0, ModeEqual = 1, ModeNext = 2, ModePrevious = 4 };

// Write modes of VmxPut.
enum PutMode : int16_t { PutInsertOrReplace = 0, PutInsert = 1, PutReplace = 2 };

// The chart of accounts' kind-then-name order.
constexpr int16_t KeyKindName = 58;

} // namespace vmx

int16_t VmxOpen(const std::string& name, int16_t option1, int16_t option2, int32_t& handle,
                const std::string& password);
int16_t VmxClose(int32_t handle);

// key 0 is the primary key, N the index on field N. On success fills record, the found key
// value and the found primary key; on any other status they are left untouched.
int16_t VmxGet(int32_t handle, int16_t key, int16_t mode, const std::string& value,
               std::string& foundKey, std::string& foundPrimary, vmx::Record& record);
int16_t VmxBOF(int32_t handle, int16_t key);

int16_t VmxPut(int32_t handle, const std::string& primaryKey, const vmx::Record& record,
               int16_t mode);
int16_t VmxDelete(int32_t handle, const std::string& primaryKey);
int16_t VmxFlush(int32_t handle);

int16_t VmxLock(int32_t handle, const std::string& primaryKey);
int16_t VmxUnlock(int32_t handle, const std::string& primaryKey);

int16_t VmxCreate(const std::string& name, int16_t keyLength, int16_t option, int16_t reserved1,
                  int16_t reserved2, const std::string& descriptor);
int16_t VmxKill(const std::string& name);

// Transactions on the scope database of the handle's archive. Take record locks before
// beginning, never inside a transaction.
int16_t VmxBegin(int32_t handle);
int16_t VmxCommit(int32_t handle);
int16_t VmxRollback(int32_t handle);

namespace vmx {

// Rolls back on destruction unless commit() answered 0.
class Transaction {
public:
    explicit Transaction(int32_t handle);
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

} // namespace vmx
