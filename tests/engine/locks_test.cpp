// Record locks: between handles of one process and between processes.
#include "engine_fixture.h"

using namespace enginetest;

namespace {

class Locks : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(VmxCreate(path("2015ABpr"), 10, 0, 0, 0, "&,$"), vmx::Ok);
    }
};

// The child's side: opens the counters, then obeys 'l' lock, 'u' unlock, 'q' quit, answering
// each with the status as a byte.
void counterHolder(Child& parent, const std::string& name) {
    int32_t h = 0;
    parent.send(static_cast<char>(VmxOpen(name, 0, 3, h, "")));
    for (char command; (command = parent.receive()) != 0 && command != 'q';)
        parent.send(
            static_cast<char>(command == 'l' ? VmxLock(h, "conto") : VmxUnlock(h, "conto")));
    VmxClose(h);
}

} // namespace

TEST_F(Locks, HandlesOfOneProcessExcludeEachOther) {
    int32_t first = open("2015ABpr");
    int32_t second = open("2015ABpr");
    EXPECT_EQ(VmxLock(first, "conto"), vmx::Ok);
    EXPECT_EQ(VmxLock(first, "conto"), vmx::Ok); // again: still the holder
    EXPECT_EQ(VmxLock(second, "conto"), vmx::Locked);
    EXPECT_EQ(VmxLock(second, "iv"), vmx::Ok);
    EXPECT_EQ(VmxLock(first, "iv"), vmx::Locked);

    // Unlocking what one does not hold leaves the holder's lock.
    EXPECT_EQ(VmxUnlock(second, "conto"), vmx::Ok);
    EXPECT_EQ(VmxLock(second, "conto"), vmx::Locked);
    int32_t other = make("2015ABpp", 10, "&,$"); // same key, another archive
    EXPECT_EQ(VmxLock(other, "conto"), vmx::Ok);

    EXPECT_EQ(VmxUnlock(first, "conto"), vmx::Ok);
    EXPECT_EQ(VmxLock(second, "conto"), vmx::Ok);
    EXPECT_EQ(VmxLock(first, "conto"), vmx::Locked);
    EXPECT_EQ(VmxClose(second), vmx::Ok); // closing releases
    EXPECT_EQ(VmxLock(first, "conto"), vmx::Ok);
    EXPECT_EQ(VmxLock(first, "iv"), vmx::Ok);
}

// A lock held by a process that dies, on the file system of a real data folder.
using LocksOnDisk = testsupport::SuDisco<Locks>;

TEST_F(LocksOnDisk, AnotherProcessWaitsUntilUnlockOrDeath) {
    std::string name = path("2015ABpr");
    Child child([&](Child& parent) { counterHolder(parent, name); });
    ASSERT_EQ(child.receive(), vmx::Ok);
    int32_t h = open("2015ABpr");

    child.send('l');
    ASSERT_EQ(child.receive(), vmx::Ok);
    EXPECT_EQ(VmxLock(h, "conto"), vmx::Locked);
    EXPECT_EQ(VmxLock(h, "conto"), vmx::Locked);
    child.send('u');
    ASSERT_EQ(child.receive(), vmx::Ok);
    EXPECT_EQ(VmxLock(h, "conto"), vmx::Ok);

    child.send('l');
    EXPECT_EQ(child.receive(), vmx::Locked); // and the other way round
    EXPECT_EQ(VmxUnlock(h, "conto"), vmx::Ok);
    child.send('l');
    ASSERT_EQ(child.receive(), vmx::Ok);
    EXPECT_EQ(VmxLock(h, "conto"), vmx::Locked);
    child.kill();
    EXPECT_EQ(child.wait(), -1);
    EXPECT_EQ(VmxLock(h, "conto"), vmx::Ok);
}
