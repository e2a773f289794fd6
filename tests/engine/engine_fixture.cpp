/*
 * Implements the suite's helpers over the engine's calls, a raw SQLite connection and a forked
 * process. Handles opened through the fixture gather in one list, which teardown closes before the
 * base class cleans up. Parent and child run the same Child class, each holding its own ends of
 * two pipes.
 */
#include "engine_fixture.h"

#include <csignal>
#include <filesystem>
#include <poll.h>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace enginetest {

vmx::Record texts(std::vector<std::string> values, size_t size) {
    values.resize(size);
    return vmx::Record(values.begin(), values.end());
}

void EngineTest::TearDown() {
    closeAll();
    DataFolderTest::TearDown();
}

// Clearing the list lets a test call this before forking; teardown then finds nothing left to
// close twice.
void EngineTest::closeAll() {
    for (int32_t h : handles_)
        VmxClose(h);
    handles_.clear();
}

int32_t EngineTest::make(const std::string& name, int16_t keyLength,
                         const std::string& descriptor) {
    EXPECT_EQ(VmxCreate(path(name), keyLength, 0, 0, 0, descriptor), vmx::Ok) << name;
    return open(name);
}

int32_t EngineTest::open(const std::string& name) {
    int32_t handle = 0;
    EXPECT_EQ(VmxOpen(path(name), 0, 3, handle, "PASSWORD0123456789A"), vmx::Ok) << name;
    handles_.push_back(handle);
    return handle;
}

bool EngineTest::exists(const std::string& file) const {
    return std::filesystem::exists(path(file));
}

void EngineTest::sql(const std::string& file, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path(file).c_str(), &db), SQLITE_OK);
    // The error text belongs to the connection, so it is read before the close.
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

Found get(int32_t handle, int16_t key, int16_t mode, const std::string& value) {
    Found found;
    found.status = VmxGet(handle, key, mode, value, found.key, found.primary, found.record);
    return found;
}

std::vector<std::string> walk(int32_t handle, int16_t key, int16_t mode) {
    EXPECT_EQ(VmxBOF(handle, key), vmx::Ok);
    if (mode == vmx::ModePrevious) // run past the last, then come back
        while (get(handle, key, vmx::ModeNext).status == vmx::Ok) {
        }
    std::vector<std::string> keys;
    Found found;
    while ((found = get(handle, key, mode)).status == vmx::Ok)
        keys.push_back(found.primary);
    // Any status but Ok ends the loop, so this tells a real end from a read error that would just
    // shorten the list.
    EXPECT_EQ(found.status, vmx::NotFound);
    return keys;
}

Child::Child(const Body& body) {
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
        // Each side drops the ends it doesn't use: a write end left open here would keep a read
        // from seeing that the other side has gone.
        close(down[1]);
        close(up[0]);
        in_ = down[0];
        out_ = up[1];
        body(*this);
        // Ends the child at once, so it never returns into the test runner's copy or runs its exit
        // handlers.
        _exit(0);
    }
    close(down[0]);
    close(up[1]);
    in_ = up[0];
    out_ = down[1];
}

Child::~Child() {
    if (pid_ > 0) {
        kill();
        wait();
    }
    close(in_);
    close(out_);
}

void Child::send(char message) {
    if (write(out_, &message, 1) != 1) return;
}

char Child::receive(int waitMs) {
    pollfd ready{in_, POLLIN, 0};
    char message = 0;
    // A hang-up also wakes poll, but read then gives 0 bytes and the answer is 0. A message must
    // therefore be a nonzero byte.
    if (poll(&ready, 1, waitMs) == 1 && read(in_, &message, 1) == 1) return message;
    return 0;
}

void Child::kill() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
}

int Child::wait() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
    // Once reaped, the pid may be reused, so kill and the destructor must no longer act on it; a
    // second wait answers -1.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace enginetest
