// Shared helpers of the engine suite: archives in a fresh data folder, reads as values, and a
// forked child process to talk to.
#pragma once

#include "engine/vmx.h"
#include "support/datafolder.h"

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace enginetest {

struct Found {
    int16_t status = -1;
    std::string key;
    std::string primary;
    vmx::Record record;
};

// A record of texts, padded with "" up to size fields.
vmx::Record texts(std::vector<std::string> values, size_t size);

class EngineTest : public testsupport::DataFolderTest {
protected:
    void TearDown() override;

    // Creates the archive (expecting 0) and opens it.
    int32_t make(const std::string& name, int16_t keyLength, const std::string& descriptor);
    // Opens an archive, expecting 0; closed at the end of the test.
    int32_t open(const std::string& name);
    bool exists(const std::string& file) const;
    // Runs statements on the database file through a connection of its own, for what the
    // engine never does (an older layout, a broken trigger).
    void sql(const std::string& file, const std::string& statements);
    // Closes every handle of the test: a forked child must not inherit open databases.
    void closeAll();

    std::vector<int32_t> handles_;
};

Found get(int32_t handle, int16_t key, int16_t mode, const std::string& value = "");
// The primary keys met reading the key from its start (direction 2) or end (4).
std::vector<std::string> walk(int32_t handle, int16_t key, int16_t mode = vmx::ModeNext);

// A forked child running body; both sides talk in single bytes through pipes.
class Child {
public:
    using Body = std::function<void(Child&)>;
    explicit Child(const Body& body);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    void send(char message);
    // The next byte from the other side; 0 after the wait (10 s) or when the other side has gone.
    char receive(int waitMs = 10000);
    void kill();
    // Waits for the child and answers its exit status (-1 when killed by a signal).
    int wait();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int in_ = -1;  // what this side reads
    int out_ = -1; // what this side writes
};

} // namespace enginetest
