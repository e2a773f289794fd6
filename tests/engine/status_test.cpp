// Statuses for failures that can be provoked: unreachable folders, closed handles, the
// process's file limit, a file that may not grow.
#include "engine/status.h"
#include "engine_fixture.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace enginetest;

namespace {

// Provokes real failures, such as missing folders, dead handles, exhausted descriptors and a
// capped file size, and checks both the status answered and what stays stored. The descriptor
// limit is lowered in the test process under a guard that restores it, while the file-size limit
// is set in a child and ends with it. Children send each status as one char, so the parent must
// receive them in the order sent. SQLite and errno codes that are not provoked go straight to the
// mapping functions.
class Statuses : public EngineTest {};

// Lowers the process's open-file limit to what is open now, for the guard's lifetime.
class NoMoreFiles {
public:
    NoMoreFiles() {
        getrlimit(RLIMIT_NOFILE, &saved_);
        // open returns the lowest free descriptor, so every number below it is taken. With 0 to 11
        // open it gives 12, and a limit of 12 allows numbers up to 11: nothing more can be opened,
        // while open files go on working.
        int next = ::open("/dev/null", O_RDONLY);
        ::close(next);
        rlimit lowered = saved_;
        // Only the soft limit is lowered; the hard one stays, so the destructor may raise it again
        // without privileges.
        lowered.rlim_cur = static_cast<rlim_t>(next);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~NoMoreFiles() { setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

} // namespace

TEST_F(Statuses, CreateInAFolderThatDoesNotExist) {
    EXPECT_EQ(VmxCreate(folder() + "manca/2015ABpp", 8, 0, 0, 0, "x8$"), vmx::IoError);
    // The temporary stream closes at the end of the statement, leaving a plain file where the next
    // path needs a folder.
    std::ofstream(path("file")) << "not a folder";
    EXPECT_EQ(VmxCreate(path("file/2015ABpp"), 8, 0, 0, 0, "x8$"), vmx::IoError);
}

TEST_F(Statuses, ClosedFailedAndUnknownHandles) {
    int32_t closed = make("2015ABpp", 8, "x8$");
    ASSERT_EQ(VmxPut(closed, "1", texts({"a"}, 1), vmx::PutInsert), vmx::Ok);
    closeAll();
    int32_t failed = 99;
    ASSERT_EQ(VmxOpen(path("2015ABzz"), 0, 3, failed, ""), vmx::Missing);

    // One handle that was valid once, one left by a failed open and one never obtained from an
    // open: each call must refuse all three alike.
    for (int32_t h : {closed, failed, int32_t{12345}}) {
        SCOPED_TRACE(h);
        std::string key, primary;
        vmx::Record record;
        EXPECT_EQ(VmxGet(h, 0, vmx::ModeEqual, "1", key, primary, record), vmx::BadHandle);
        EXPECT_EQ(VmxBOF(h, 0), vmx::BadHandle);
        EXPECT_EQ(VmxPut(h, "2", texts({"b"}, 1), vmx::PutInsert), vmx::BadHandle);
        EXPECT_EQ(VmxDelete(h, "1"), vmx::BadHandle);
        EXPECT_EQ(VmxFlush(h), vmx::BadHandle);
        EXPECT_EQ(VmxLock(h, "1"), vmx::BadHandle);
        EXPECT_EQ(VmxUnlock(h, "1"), vmx::BadHandle);
        EXPECT_EQ(VmxBegin(h), vmx::BadHandle);
        EXPECT_EQ(VmxCommit(h), vmx::BadHandle);
        EXPECT_EQ(VmxRollback(h), vmx::BadHandle);
        EXPECT_EQ(VmxClose(h), vmx::BadHandle);
    }
    EXPECT_EQ(get(open("2015ABpp"), 0, vmx::ModeEqual, "1").status, vmx::Ok); // untouched
}

TEST_F(Statuses, TooManyOpenFiles) {
    ASSERT_EQ(VmxCreate(path("2015ABpp"), 8, 0, 0, 0, "x8$"), vmx::Ok);
    ASSERT_EQ(VmxCreate(path("ABba"), 8, 0, 0, 0, "x8$"), vmx::Ok);
    // Put in place anew, the file is one no connection kept from its creation has open.
    std::filesystem::copy_file(path("AB.db"), path("copia.db"));
    // The rename puts a different file under the old name, so opening ABba needs a new descriptor.
    ASSERT_EQ(std::rename(path("copia.db").c_str(), path("AB.db").c_str()), 0);
    // Opened before the limit drops, so that VmxLock below fails for want of a descriptor and not
    // for a bad handle.
    int32_t h = open("2015ABpp");
    {
        NoMoreFiles limit;
        int32_t other = 0;
        EXPECT_EQ(VmxOpen(path("ABba"), 0, 3, other, ""), vmx::TooManyFiles);
        EXPECT_EQ(VmxLock(h, "1"), vmx::TooManyFiles); // its lock file
    }
    // The same handle gets the lock once the limit is back, so the refusal left nothing in the
    // way.
    EXPECT_EQ(VmxLock(h, "1"), vmx::Ok);
}

TEST_F(Statuses, AWriteThatCannotReachTheDiskChangesNothing) {
    ASSERT_EQ(VmxCreate(path("2015ABpp"), 8, 0, 0, 0, "x8$,$"), vmx::Ok);
    std::string name = path("2015ABpp");
    Child child([&](Child& parent) {
        int32_t h = 0;
        VmxOpen(name, 0, 3, h, "");
        // By default this signal ends the process; ignored, it lets the write fail with an error
        // the engine can report.
        signal(SIGXFSZ, SIG_IGN);
        // 262144 bytes hold about sixteen of the 16000-byte texts, so the loop fails long before
        // its bound of 120, which also keeps the count within a char.
        rlimit small{256 * 1024, RLIM_INFINITY}; // files may grow no further
        setrlimit(RLIMIT_FSIZE, &small);
        int16_t status = vmx::Ok;
        char written = 0;
        for (; written < 120 && status == vmx::Ok; ++written)
            status = VmxPut(h, std::to_string(written), texts({"x", std::string(16000, 'z')}, 2),
                            vmx::PutInsert);
        parent.send(static_cast<char>(status));
        // The loop also counts the put that failed: if the one with key 14 fails, written ends at
        // 15 and 14 records, keys 0 to 13, were stored.
        parent.send(static_cast<char>(written - 1));
    });
    EXPECT_EQ(child.receive(), vmx::DiskFull); // a file that may not grow tells a full disk
    char written = child.receive();
    EXPECT_EQ(child.wait(), 0);
    EXPECT_GT(written, 3);
    // As many records as puts answered Ok: the failed one left no record behind.
    EXPECT_EQ(walk(open("2015ABpp"), 0).size(), static_cast<size_t>(written));
}

TEST(StatusOf, SqliteCodesThatCannotBeProvokedHere) {
    struct Case {
        int rc;
        int16_t status;
    };
    // Extended codes matter: SQLITE_IOERR_NOMEM and SQLITE_IOERR_FSYNC share a primary code but
    // need different statuses.
    for (const Case& c :
         {Case{SQLITE_FULL, vmx::DiskFull}, Case{SQLITE_NOMEM, vmx::OutOfMemory},
          Case{SQLITE_IOERR_NOMEM, vmx::OutOfMemory}, Case{SQLITE_IOERR_FSYNC, vmx::IoError},
          Case{SQLITE_CANTOPEN, vmx::IoError}, Case{SQLITE_BUSY_SNAPSHOT, vmx::Busy},
          Case{SQLITE_CONSTRAINT_UNIQUE, vmx::Duplicate}, Case{SQLITE_DONE, vmx::Ok}})
        EXPECT_EQ(vmx::detail::statusOf(c.rc), c.status) << c.rc;
    // EMFILE is the process's own limit and ENFILE the system's; callers get one status for both.
    for (int error : {EMFILE, ENFILE})
        EXPECT_EQ(vmx::detail::statusOfErrno(error), vmx::TooManyFiles) << error;
    EXPECT_EQ(vmx::detail::statusOfErrno(ENOSPC), vmx::DiskFull);
    EXPECT_EQ(vmx::detail::statusOfErrno(EIO), vmx::IoError);
}

// Past the page cache the transaction spills to a file that may not grow: the database rolls
// the whole transaction back, and later writes must not go on committing one by one.
TEST_F(Statuses, AFailedWriteCanLoseTheWholeTransaction) {
    ASSERT_EQ(VmxCreate(path("2015ABpp"), 8, 0, 0, 0, "x8$,$"), vmx::Ok);
    std::string name = path("2015ABpp");
    Child child([&](Child& parent) {
        int32_t h = 0;
        VmxOpen(name, 0, 3, h, "");
        signal(SIGXFSZ, SIG_IGN);
        rlimit small{256 * 1024, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &small);
        VmxBegin(h);
        int16_t status = vmx::Ok;
        // Up to 2000 texts of 4000 bytes make about 8 MB, far beyond the 256 KB a file may reach,
        // so a put fails once pages spill.
        for (int i = 0; i < 2000 && status == vmx::Ok; ++i)
            status = VmxPut(h, std::to_string(i), texts({"x", std::string(4000, 'z')}, 2),
                            vmx::PutInsert);
        parent.send(static_cast<char>(status));
        parent.send(static_cast<char>(VmxPut(h, "z", texts({"x"}, 2), vmx::PutInsert)));
        // A commit does not clear the lost state; it takes the rollback below to make the handle
        // writable again.
        parent.send(static_cast<char>(VmxCommit(h)));
        parent.send(static_cast<char>(VmxRollback(h)));
        parent.send(static_cast<char>(VmxPut(h, "z", texts({"x"}, 2), vmx::PutInsert)));
    });
    EXPECT_EQ(child.receive(), vmx::DiskFull);
    EXPECT_EQ(child.receive(), vmx::TransactionLost);
    EXPECT_EQ(child.receive(), vmx::TransactionLost);
    EXPECT_EQ(child.receive(), vmx::Ok);
    EXPECT_EQ(child.receive(), vmx::Ok);
    EXPECT_EQ(child.wait(), 0);
    // None of the numbered records remains, and the one z is from the last put: had the refused
    // one been stored, that insert would have met a duplicate.
    EXPECT_EQ(walk(open("2015ABpp"), 0), std::vector<std::string>{"z"});
}
