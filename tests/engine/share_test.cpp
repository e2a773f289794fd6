// Shares whose locks are each workstation's own (NFS "nolock", SMB "nobrl": every lock granted
// at once, SQLite's and the engine's), and shares whose locks work, as the engine tells them
// apart by the announcements of the locks held.
#include "engine/locks.h"
#include "engine/workstation.h"
#include "engine_fixture.h"
#include "support/sistemafile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace enginetest;
using sistemafile::Blocchi;

namespace {

class Share : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(VmxCreate(path("2015ABpr"), 10, 0, 0, 0, "&,$"), vmx::Ok);
    }
    void TearDown() override {
        locks(Blocchi::Condivisi);
        sistemafile::suunacondivisione(false);
        EngineTest::TearDown();
    }
    // On a network share, its locks as given.
    static void locks(Blocchi mode) {
        sistemafile::suunacondivisione(true);
        sistemafile::blocchi(mode);
        sistemafile::blocchiprocesso(mode);
    }
    // The announcements left in the data folder.
    std::vector<std::string> announcements() const {
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(path("")))
            if (const std::string name = entry.path().filename().string();
                name.find(".db.lck.") != std::string::npos || name.ends_with(".db.writer"))
                left.push_back(name);
        return left;
    }
};

using ShareOnDisk = testsupport::SuDisco<Share>;

const char* modeName(Blocchi mode) {
    return mode == Blocchi::Condivisi ? "locks that work" : "each workstation's own locks";
}

} // namespace

// A record lock another process holds: refused, as held or, where the share granted it, as not
// shared. Once its holder is killed, its announcement left behind does not keep the lock from
// the next workstation, on either share.
TEST_F(ShareOnDisk, ALiveHoldersLockIsRefusedAndADeadOnesIsTaken) {
    const std::string name = path("2015ABpr");
    for (const Blocchi mode : {Blocchi::Condivisi, Blocchi::Locali}) {
        SCOPED_TRACE(modeName(mode));
        locks(mode);
        Child child([&](Child& parent) {
            int32_t h = 0;
            parent.send(static_cast<char>(VmxOpen(name, 0, 3, h, "")));
            if (parent.receive() == 'l') parent.send(static_cast<char>(VmxLock(h, "conto")));
            parent.receive(); // killed meanwhile
        });
        ASSERT_EQ(child.receive(), vmx::Ok);
        child.send('l');
        ASSERT_EQ(child.receive(), vmx::Ok);
        int32_t h = 0;
        ASSERT_EQ(VmxOpen(name, 0, 3, h, ""), vmx::Ok);
        EXPECT_EQ(VmxLock(h, "conto"),
                  mode == Blocchi::Condivisi ? vmx::Locked : vmx::LocksNotShared);
        EXPECT_EQ(announcements().size(), 1u);
        child.kill();
        EXPECT_EQ(child.wait(), -1);
        EXPECT_EQ(VmxLock(h, "conto"), vmx::Ok);
        EXPECT_EQ(VmxUnlock(h, "conto"), vmx::Ok);
        EXPECT_TRUE(announcements().empty());
        EXPECT_EQ(VmxClose(h), vmx::Ok);
    }
}

// A writer halfway through its commit (its journal synced, the database written, not yet
// synced) where every lock is granted: another workstation's write is refused and writes
// nothing, and its read does not take the writer's journal for one left by a dead writer and
// roll it back under it (the save answered done would be lost). A writer killed halfway is
// rolled back by the next, whose write goes through.
TEST_F(ShareOnDisk, AWriterHalfwayThroughItsCommitIsLeftToFinish) {
    const std::string name = path("2015ABpr");
    int32_t h = open("2015ABpr");
    ASSERT_EQ(VmxPut(h, "iv", {int32_t{1}, std::string("prima")}, vmx::PutInsert), vmx::Ok);
    closeAll();
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed halfway" : "left to finish");
        locks(Blocchi::Locali);
        Child child([&](Child& parent) {
            int32_t w = 0;
            if (VmxOpen(name, 0, 3, w, "") != vmx::Ok) return;
            // Stops at the sync of the database file, the journal's done.
            sistemafile::guastosincronizza([&](const std::string& file, bool folder) {
                if (!folder && file.ends_with("2015AB.db")) {
                    parent.send('p');
                    parent.receive();
                }
                return 0;
            });
            const int16_t s = VmxPut(w, "iv", {int32_t{2}, std::string(killed ? "mai" : "dopo")},
                                     vmx::PutReplace);
            sistemafile::guastosincronizza({});
            parent.send(static_cast<char>(s));
            VmxClose(w);
        });
        ASSERT_EQ(child.receive(), 'p');
        h = open("2015ABpr");
        EXPECT_EQ(VmxPut(h, "altro", {int32_t{3}, std::string()}, vmx::PutInsert),
                  vmx::LocksNotShared);
        Found read = get(h, 0, vmx::ModeEqual, "iv");
        EXPECT_EQ(read.status, vmx::Ok);
        if (killed) {
            child.kill();
            EXPECT_EQ(child.wait(), -1);
            EXPECT_EQ(VmxPut(h, "altro", {int32_t{3}, std::string()}, vmx::PutInsert), vmx::Ok);
            // As the save before left it.
            EXPECT_EQ(std::get<std::string>(get(h, 0, vmx::ModeEqual, "iv").record.at(1)), "dopo");
        } else {
            child.send('g');
            EXPECT_EQ(child.receive(), vmx::Ok);
            EXPECT_EQ(child.wait(), 0);
            EXPECT_EQ(std::get<std::string>(get(h, 0, vmx::ModeEqual, "iv").record.at(1)), "dopo");
            EXPECT_EQ(VmxGet(h, 0, vmx::ModeEqual, "altro", read.key, read.primary, read.record),
                      vmx::NotFound);
        }
        EXPECT_TRUE(announcements().empty());
        closeAll();
        locks(Blocchi::Condivisi);
    }
}

// On a disk of this machine every process meets the kernel's locks: a lock held and a write
// transaction announce nothing, and cost no file.
TEST_F(ShareOnDisk, OnThisMachinesOwnDiskNothingIsAnnounced) {
    const int32_t h = open("2015ABpr");
    ASSERT_EQ(VmxLock(h, "conto"), vmx::Ok);
    ASSERT_EQ(VmxBegin(h), vmx::Ok);
    ASSERT_EQ(VmxPut(h, "conto", {int32_t{1}, std::string()}, vmx::PutInsert), vmx::Ok);
    EXPECT_TRUE(announcements().empty());
    EXPECT_EQ(VmxCommit(h), vmx::Ok);
    EXPECT_EQ(VmxUnlock(h, "conto"), vmx::Ok);
    locks(Blocchi::Condivisi); // the same folder told as a share's, to a handle opened then
    const int32_t other = open("2015ABpr");
    ASSERT_EQ(VmxLock(other, "iv"), vmx::Ok);
    EXPECT_EQ(announcements().size(), 1u);
    EXPECT_EQ(VmxUnlock(other, "iv"), vmx::Ok);
    EXPECT_TRUE(announcements().empty());
}

// An announcement of this system whose process number is now another process's (started
// later) is a dead holder's, where every lock is granted; the holder itself, started when its
// announcement says, is alive.
TEST_F(ShareOnDisk, AProcessNumberGivenAgainIsNotTheHolder) {
    locks(Blocchi::Locali);
    Child child([](Child& parent) { parent.receive(); });
    const std::string announcement = path("2015AB.db.lck.") + [] {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx",
                      static_cast<unsigned long long>(vmx::detail::lockOffset("pr", "conto")));
        return std::string(hex);
    }();
    const std::string prefix =
        vmx::workstationName() + ' ' + vmx::systemPrint() + ' ' + std::to_string(child.pid()) + ' ';
    std::string start;
    {
        std::ifstream stat("/proc/" + std::to_string(child.pid()) + "/stat");
        std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        for (int field = 3; field <= 22; ++field)
            fields >> start;
    }
    const int32_t h = open("2015ABpr");
    struct Caso {
        const char* what;
        std::string start;
        int16_t answer;
    };
    for (const Caso& c : {Caso{"the holder", start, vmx::LocksNotShared},
                          Caso{"a later process", start + "1", vmx::Ok}}) {
        SCOPED_TRACE(c.what);
        std::ofstream(announcement) << prefix << c.start << '\n';
        EXPECT_EQ(VmxLock(h, "conto"), c.answer);
        EXPECT_EQ(VmxUnlock(h, "conto"), vmx::Ok);
        // The holder's stays; the dead one's went, and this process's own with its unlock.
        EXPECT_EQ(std::filesystem::exists(announcement), c.answer != vmx::Ok);
        std::filesystem::remove(announcement);
    }
    child.send('q');
}
