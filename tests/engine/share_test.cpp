// Shares whose locks are each workstation's own (NFS "nolock", SMB "nobrl": every lock granted
// at once, SQLite's and the engine's), and shares whose locks work, as the engine tells them
// apart by the announcements of the locks held.
#include "engine/announce.h"
#include "engine/locks.h"
#include "engine/maintenance.h"
#include "engine/workstation.h"
#include "share_fixture.h"
#include "support/sistemafile.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

using namespace enginetest;
using sistemafile::Blocchi;

namespace {

// In a child: replaces record 1 of "iv" with the value given, waiting at the sync of the
// database file (the journal's done, the commit under way) until the parent answers; then sends
// the save's status.
void saveHeldInItsCommit(Child& parent, const std::string& name, const std::string& value) {
    int32_t w = 0;
    if (VmxOpen(name, 0, 3, w, "") != vmx::Ok) return;
    sistemafile::guastosincronizza([&](const std::string& file, bool folder) {
        if (!folder && file.ends_with("2015AB.db")) {
            parent.send('p');
            parent.receive();
        }
        return 0;
    });
    const int16_t s = VmxPut(w, "iv", {int32_t{2}, value}, vmx::PutReplace);
    sistemafile::guastosincronizza({});
    parent.send(static_cast<char>(s));
    VmxClose(w);
}

// In a child, another workstation: a save writing over every one of the records with the value
// given and adding as many again under keys of their own (pages split), which calls held at
// the tenth write of the database file (its journal synced, some of its pages written over, the
// check before the write passed); then sends the save's status.
void saveHeldInsideItsWrite(Child& parent, const std::string& name, const std::string& value,
                            const std::function<void()>& held) {
    anotherWorkstation();
    int32_t w = 0;
    if (VmxOpen(name, 0, 3, w, "") != vmx::Ok || VmxBegin(w) != vmx::Ok) return;
    for (int i = 0; i < kRecords; ++i) {
        VmxPut(w, recordKey(i), filled(i, value), vmx::PutReplace);
        for (int j = 0; j < kAdded; ++j)
            VmxPut(w, addedKey(i, j), filled(i, value), vmx::PutInsert);
    }
    int writes = 0;
    sistemafile::guastoscrittura([&](const std::string& file, long long) {
        if (file.ends_with("2015AB.db") && ++writes == 10) held();
        return 0;
    });
    const int16_t s = VmxCommit(w);
    sistemafile::guastoscrittura({});
    if (s != vmx::Ok) VmxRollback(w);
    parent.send(static_cast<char>(s));
    VmxClose(w);
}

std::string text(const Found& found, size_t field) {
    return found.status == vmx::Ok ? std::get<std::string>(found.record.at(field)) : "";
}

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
// nothing, and its read neither reads the transaction not yet committed nor takes the writer's
// journal for one left by a dead writer and rolls it back under it (the save answered done
// would be lost): it waits for the writer, and past the bound is refused as its write is. A writer
// killed halfway is rolled back by the next, whose write goes through, also while the killed one
// has ended and is not yet reaped by its parent (a workstation started again at once).
TEST_F(ShareOnDisk, AWriterHalfwayThroughItsCommitIsLeftToFinish) {
    const std::string name = path("2015ABpr");
    int32_t h = open("2015ABpr");
    ASSERT_EQ(VmxPut(h, "iv", {int32_t{1}, std::string("prima")}, vmx::PutInsert), vmx::Ok);
    closeAll();
    enum class End { Finished, Killed, KilledNotReaped };
    struct Caso {
        const char* what;
        End end;
    };
    for (const Caso& c :
         {Caso{"left to finish", End::Finished}, Caso{"killed halfway", End::Killed},
          Caso{"killed, not yet reaped", End::KilledNotReaped}}) {
        SCOPED_TRACE(c.what);
        const bool killed = c.end != End::Finished;
        locks(Blocchi::Locali);
        Child child(
            [&](Child& parent) { saveHeldInItsCommit(parent, name, killed ? "mai" : "dopo"); });
        ASSERT_EQ(child.receive(), 'p');
        h = open("2015ABpr");
        EXPECT_EQ(VmxPut(h, "altro", {int32_t{3}, std::string()}, vmx::PutInsert),
                  vmx::LocksNotShared);
        Found read = get(h, 0, vmx::ModeEqual, "iv");
        EXPECT_EQ(read.status, vmx::LocksNotShared);
        if (killed) {
            child.kill();
            if (c.end == End::KilledNotReaped) {
                siginfo_t ended{};
                ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child.pid()), &ended, WEXITED | WNOWAIT),
                          0);
            } else {
                EXPECT_EQ(child.wait(), -1);
            }
            EXPECT_EQ(VmxPut(h, "altro", {int32_t{3}, std::string()}, vmx::PutInsert), vmx::Ok);
            // As the save before left it.
            EXPECT_EQ(text(get(h, 0, vmx::ModeEqual, "iv"), 1), "dopo");
            EXPECT_EQ(VmxDelete(h, "altro"), vmx::Ok);
            if (c.end == End::KilledNotReaped) {
                EXPECT_EQ(child.wait(), -1);
            }
        } else {
            child.send('g');
            EXPECT_EQ(child.receive(), vmx::Ok);
            EXPECT_EQ(child.wait(), 0);
            EXPECT_EQ(text(get(h, 0, vmx::ModeEqual, "iv"), 1), "dopo");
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
// later) is a dead holder's, taken at once where every lock is granted; the holder itself,
// started when its announcement says and renewing it, is alive. Watched for the bound, the one
// of the later process would keep the lock from the next workstation for that long.
TEST_F(ShareOnDisk, AProcessNumberGivenAgainIsNotTheHolder) {
    locks(Blocchi::Locali);
    const std::string name = path("2015ABpr");
    Child holder([&](Child& parent) {
        int32_t w = 0;
        if (VmxOpen(name, 0, 3, w, "") != vmx::Ok) return;
        parent.send(static_cast<char>(VmxLock(w, "conto")));
        parent.receive();
        VmxUnlock(w, "conto");
        parent.send('u');
        parent.receive();
    });
    ASSERT_EQ(holder.receive(), vmx::Ok);
    const int32_t h = open("2015ABpr");
    EXPECT_EQ(VmxLock(h, "conto"), vmx::LocksNotShared) << "the holder";
    EXPECT_EQ(VmxUnlock(h, "conto"), vmx::Ok);
    const std::string announcement = recordAnnouncement(path(""), "conto");
    std::string tag;
    {
        std::ifstream file(announcement);
        std::getline(file, tag);
    }
    holder.send('u');
    ASSERT_EQ(holder.receive(), 'u');
    // The holder's number, given to a process started after it.
    std::ofstream(announcement) << tag << "1\n0000000000000000\n";
    closeAll();
    vmx::detail::setAnnouncementTimes(std::chrono::minutes(1), kRenewal);
    Child next([&](Child& parent) {
        int32_t w = 0;
        if (VmxOpen(name, 0, 3, w, "") != vmx::Ok) return;
        parent.send(static_cast<char>(VmxLock(w, "conto")));
        parent.send(static_cast<char>(VmxUnlock(w, "conto")));
    });
    EXPECT_EQ(next.receive(), vmx::Ok) << "a later process";
    EXPECT_EQ(next.receive(), vmx::Ok);
    EXPECT_EQ(next.wait(), 0);
    EXPECT_TRUE(announcements().empty());
    holder.send('q');
}

// A workstation whose commit lasts past the bound (one long statement: an index rebuild, a
// year's opening), on a share whose locks are each workstation's own: it renews its
// announcement meanwhile, so another workstation reading does not roll its journal back under
// it (nor reads what it has not committed: refused past the bound) and one saving is refused
// and writes nothing; its own save is then stored whole.
TEST_F(ShareOnDisk, AWriterHoldingItsLockPastTheBoundIsNeverTakenOver) {
    const std::string name = path("2015ABpr");
    int32_t h = open("2015ABpr");
    ASSERT_EQ(VmxPut(h, "iv", {int32_t{1}, std::string("prima")}, vmx::PutInsert), vmx::Ok);
    closeAll();
    locks(Blocchi::Locali);
    Child child([&](Child& parent) {
        anotherWorkstation();
        saveHeldInItsCommit(parent, name, "dopo");
    });
    ASSERT_EQ(child.receive(), 'p');
    std::this_thread::sleep_for(3 * kStale);
    h = open("2015ABpr");
    EXPECT_EQ(get(h, 0, vmx::ModeEqual, "iv").status, vmx::LocksNotShared);
    EXPECT_EQ(VmxPut(h, "altro", {int32_t{3}, std::string()}, vmx::PutInsert), vmx::LocksNotShared);
    child.send('g');
    EXPECT_EQ(child.receive(), vmx::Ok);
    EXPECT_EQ(child.wait(), 0);
    EXPECT_EQ(text(get(h, 0, vmx::ModeEqual, "iv"), 1), "dopo");
    EXPECT_EQ(get(h, 0, vmx::ModeEqual, "altro").status, vmx::NotFound);
    closeAll();
    std::string message;
    EXPECT_EQ(VmxCheckDatabase(path("2015AB.db"), message), vmx::Ok) << message;
    EXPECT_TRUE(announcements().empty());
}

// A workstation stopped past the bound in the middle of a save (a laptop suspended, a share
// stalled) is taken for ended, and another saves meanwhile: once it goes on it writes nothing
// more, neither to the database nor to a journal, and its save is refused as another
// workstation's writing; the other's save stays, and the file is sound. Stopped before its
// commit, or inside it with its journal written.
TEST_F(ShareOnDisk, AWriterStoppedPastTheBoundWritesNothingOnceItGoesOn) {
    const std::string name = path("2015ABpr");
    int32_t h = open("2015ABpr");
    ASSERT_EQ(VmxPut(h, "iv", {int32_t{1}, std::string("prima")}, vmx::PutInsert), vmx::Ok);
    closeAll();
    for (const bool inCommit : {false, true}) {
        SCOPED_TRACE(inCommit ? "stopped with its journal written" : "stopped before its commit");
        locks(Blocchi::Locali);
        Child child([&](Child& parent) {
            anotherWorkstation();
            int32_t w = 0;
            if (VmxOpen(name, 0, 3, w, "") != vmx::Ok || VmxBegin(w) != vmx::Ok) return;
            const auto stop = [&] {
                parent.send('p');
                raise(SIGSTOP);
            };
            VmxPut(w, "iv", {int32_t{2}, std::string("fermo")}, vmx::PutReplace);
            VmxPut(w, "suo", {int32_t{4}, std::string()}, vmx::PutInsert);
            if (inCommit)
                sistemafile::guastosincronizza([&](const std::string& file, bool folder) {
                    if (!folder && file.ends_with("2015AB.db-journal")) stop();
                    return 0;
                });
            else
                stop();
            const int16_t s = VmxCommit(w);
            sistemafile::guastosincronizza({});
            if (s != vmx::Ok) VmxRollback(w);
            parent.send(static_cast<char>(s));
            VmxClose(w);
        });
        ASSERT_EQ(child.receive(), 'p');
        ASSERT_TRUE(stoppedPastTheBound(child));
        h = open("2015ABpr");
        ASSERT_EQ(VmxBegin(h), vmx::Ok);
        EXPECT_EQ(VmxPut(h, "altro", {int32_t{3}, std::string("mio")}, vmx::PutInsert), vmx::Ok);
        EXPECT_EQ(VmxCommit(h), vmx::Ok);
        kill(child.pid(), SIGCONT);
        EXPECT_EQ(child.receive(), vmx::LocksNotShared);
        EXPECT_EQ(child.wait(), 0);
        EXPECT_EQ(text(get(h, 0, vmx::ModeEqual, "iv"), 1), "prima");
        EXPECT_EQ(text(get(h, 0, vmx::ModeEqual, "altro"), 1), "mio");
        EXPECT_EQ(get(h, 0, vmx::ModeEqual, "suo").status, vmx::NotFound);
        EXPECT_EQ(VmxDelete(h, "altro"), vmx::Ok);
        closeAll();
        std::string message;
        EXPECT_EQ(VmxCheckDatabase(path("2015AB.db"), message), vmx::Ok) << message;
        EXPECT_TRUE(announcements().empty());
        locks(Blocchi::Condivisi);
    }
}

// A workstation opening the archives while another is halfway through writing the database
// (its journal synced, some pages written over), on a share whose locks are each
// workstation's own: the opening waits for the writer and, past the bound, is refused as
// another workstation's writing, never read half written (a disk error, or records of both
// states) nor rolled back; whether the writer writes all along or was stopped and went on
// within the bound. Once the writer has committed, the next opening of the same workstation
// reads its save whole.
TEST_F(ShareOnDisk, AnOpeningThatMeetsAWriterHalfwayThroughTheDatabaseWaitsForIt) {
    const std::string name = path("2015ABpr");
    fill("prima");
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped, gone on within the bound" : "writing all along");
        locks(Blocchi::Locali);
        Child writer([&](Child& parent) {
            saveHeldInsideItsWrite(parent, name, "dopo", [&] {
                parent.send('p');
                if (stopped) raise(SIGSTOP);
                parent.receive();
            });
        });
        ASSERT_EQ(writer.receive(), 'p');
        std::thread goingOn;
        if (stopped) {
            int status = 0;
            ASSERT_EQ(waitpid(writer.pid(), &status, WUNTRACED), writer.pid());
            goingOn = std::thread([&] {
                std::this_thread::sleep_for(kStale / 3);
                kill(writer.pid(), SIGCONT);
            });
        }
        // A third workstation opens the archives, and once asked opens them again: each time
        // the opening's status, or the first read's.
        Child reader([&](Child& parent) {
            sistemafile::nomepostazione("postazione3");
            for (int attempt = 0; attempt < 2; ++attempt) {
                int32_t r = 0;
                int16_t s = VmxOpen(name, 0, 3, r, "");
                for (int i = 0; i < kRecords && s == vmx::Ok; ++i)
                    if (const Found f = get(r, 0, vmx::ModeEqual, recordKey(i));
                        f.status != vmx::Ok)
                        s = f.status;
                    else if (text(f, 1) != filledText("dopo"))
                        s = vmx::BadArgument; // not the save answered done
                VmxClose(r);
                parent.send(static_cast<char>(s));
                parent.receive();
            }
        });
        EXPECT_EQ(reader.receive(), vmx::LocksNotShared);
        if (goingOn.joinable()) goingOn.join();
        writer.send('g');
        EXPECT_EQ(writer.receive(), vmx::Ok);
        EXPECT_EQ(writer.wait(), 0);
        reader.send('a');
        EXPECT_EQ(reader.receive(), vmx::Ok);
        reader.send('q');
        EXPECT_EQ(reader.wait(), 0);
        std::string message;
        EXPECT_EQ(VmxCheckDatabase(path("2015AB.db"), message), vmx::Ok) << message;
        EXPECT_TRUE(announcements().empty());
        fill("prima");
        locks(Blocchi::Condivisi);
    }
}

// A workstation stopped past the bound inside a write of the database it had begun (the check
// before it passed), its lock taken over meanwhile by another that saves: once it goes on, that
// write reaches the file over the other's save, and its save is refused as one that may have
// damaged the archive, not as a lock taken over before it wrote (which writes nothing); of
// what it would write after, nothing reaches the file.
TEST_F(ShareOnDisk, AWriteInFlightWhenTheLockWasTakenOverIsToldAsPerhapsDamaging) {
    const std::string name = path("2015ABpr");
    fill("prima");
    locks(Blocchi::Locali);
    Child writer([&](Child& parent) {
        saveHeldInsideItsWrite(parent, name, "fermo", [&] {
            parent.send('p');
            raise(SIGSTOP);
        });
    });
    ASSERT_EQ(writer.receive(), 'p');
    ASSERT_TRUE(stoppedPastTheBound(writer));
    const int32_t h = open("2015ABpr");
    EXPECT_EQ(VmxPut(h, "altro", {int32_t{3}, std::string("mio")}, vmx::PutInsert), vmx::Ok);
    const auto file = [&] {
        std::ifstream in(path("2015AB.db"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = file();
    kill(writer.pid(), SIGCONT);
    EXPECT_EQ(writer.receive(), vmx::MayBeDamaged);
    EXPECT_EQ(writer.wait(), 0);
    const std::string after = file();
    constexpr size_t kPage = 4096;
    const auto page = [&](const std::string& of, size_t at) {
        return of.substr(std::min(at, of.size()), kPage);
    };
    size_t changed = 0; // a page past the end of the other counts as changed
    for (size_t at = 0; at < std::max(after.size(), before.size()); at += kPage)
        changed += page(after, at) != page(before, at);
    EXPECT_EQ(changed, 1u); // the write in flight, and nothing after it
}

// A record lock taken over from a holder stopped past the bound: the holder's unlock, once it
// goes on, leaves the announcement of the workstation that took it over.
TEST_F(ShareOnDisk, AWithdrawalLeavesTheAnnouncementOfWhoTookTheLockOver) {
    const std::string name = path("2015ABpr");
    locks(Blocchi::Locali);
    Child child([&](Child& parent) {
        anotherWorkstation();
        int32_t w = 0;
        if (VmxOpen(name, 0, 3, w, "") != vmx::Ok) return;
        parent.send(static_cast<char>(VmxLock(w, "conto")));
        raise(SIGSTOP);
        parent.send(static_cast<char>(VmxUnlock(w, "conto")));
        parent.receive();
    });
    ASSERT_EQ(child.receive(), vmx::Ok);
    ASSERT_TRUE(stoppedPastTheBound(child));
    const int32_t h = open("2015ABpr");
    ASSERT_EQ(VmxLock(h, "conto"), vmx::Ok);
    kill(child.pid(), SIGCONT);
    EXPECT_EQ(child.receive(), vmx::Ok);
    EXPECT_EQ(
        announcements(),
        std::vector<std::string>{std::filesystem::path(recordAnnouncement("", "conto")).string()});
    EXPECT_EQ(VmxUnlock(h, "conto"), vmx::Ok);
    EXPECT_TRUE(announcements().empty());
    child.send('q');
}

namespace {

// In a child: takes the record locks of "pr" given and gives them back with the removal of their
// announcements refused (EIO), says 'u', and once told lets the disk remove them, says 'd' and
// waits to be told again.
void withdrawRefused(Child& parent, const std::string& name, const std::vector<std::string>& keys) {
    int32_t w = 0;
    if (VmxOpen(name, 0, 3, w, "") != vmx::Ok) return;
    for (const std::string& key : keys)
        if (VmxLock(w, key) != vmx::Ok) return;
    const std::string folder = std::filesystem::path(name).parent_path().string() + '/';
    sistemafile::guastorimozione([&](const std::string& file) {
        for (const std::string& key : keys)
            if (file == recordAnnouncement(folder, key)) return EIO;
        return 0;
    });
    for (const std::string& key : keys)
        VmxUnlock(w, key);
    parent.send('u');
    parent.receive();
    sistemafile::guastorimozione({});
    parent.send('d');
    parent.receive();
}

} // namespace

// A withdrawal the disk refuses (the removal answers EIO), by a workstation that then stays
// open and idle: another workstation of the same host takes the lock at once, on either share,
// and the announcement goes once the disk lets it, without the first doing anything more.
TEST_F(ShareOnDisk, AWithdrawalTheDiskRefusedBlocksNobody) {
    const std::string name = path("2015ABpr");
    for (const Blocchi mode : {Blocchi::Condivisi, Blocchi::Locali}) {
        SCOPED_TRACE(modeName(mode));
        locks(mode);
        Child child([&](Child& parent) { withdrawRefused(parent, name, {"conto", "iv"}); });
        ASSERT_EQ(child.receive(), 'u');
        EXPECT_EQ(announcements().size(), 2u);
        const int32_t h = open("2015ABpr");
        EXPECT_EQ(VmxLock(h, "conto"), vmx::Ok);
        EXPECT_EQ(VmxUnlock(h, "conto"), vmx::Ok);
        child.send('d');
        ASSERT_EQ(child.receive(), 'd');
        for (int i = 0; i < 200 && !announcements().empty(); ++i)
            std::this_thread::sleep_for(kRenewal);
        EXPECT_TRUE(announcements().empty());
        child.send('q');
        EXPECT_EQ(child.wait(), 0);
        closeAll();
    }
}

// A withdrawal the disk refused, marked, and the lock then taken at once by another process:
// once the disk lets the first remove its announcement, it leaves the other's in its place,
// however lately it renewed its own.
TEST_F(ShareOnDisk, AMarkedWithdrawalLeavesTheNextHoldersAnnouncement) {
    const std::string name = path("2015ABpr");
    const std::string announcement = recordAnnouncement(path(""), "conto");
    locks(Blocchi::Locali);
    Child child([&](Child& parent) { withdrawRefused(parent, name, {"conto"}); });
    ASSERT_EQ(child.receive(), 'u');
    const int32_t h = open("2015ABpr");
    ASSERT_EQ(VmxLock(h, "conto"), vmx::Ok);
    child.send('d');
    ASSERT_EQ(child.receive(), 'd');
    std::this_thread::sleep_for(4 * kRenewal);
    EXPECT_EQ(announcements(),
              std::vector<std::string>{std::filesystem::path(announcement).filename().string()});
    EXPECT_EQ(VmxUnlock(h, "conto"), vmx::Ok);
    EXPECT_TRUE(announcements().empty());
    child.send('q');
    EXPECT_EQ(child.wait(), 0);
}

// Another workstation's announcement standing where the lock was granted, which the disk does
// not let be read: the lock is refused with the disk's error, not as the share's locks not
// shared; one its holder withdraws while this workstation holds the lock is the share's locks
// not shared. Record locks and the writer's lock alike.
TEST_F(ShareOnDisk, AnAnnouncementTheDiskCannotReadIsTheDisksError) {
    locks(Blocchi::Locali);
    const int32_t h = open("2015ABpr");
    struct Caso {
        const char* what;
        int error; // of the open that reads it; 0: removed at that open
        int16_t answer;
    };
    for (const Caso& c : {Caso{"EIO", EIO, vmx::IoError}, Caso{"EACCES", EACCES, vmx::IoError},
                          Caso{"ENOSPC", ENOSPC, vmx::DiskFull},
                          Caso{"withdrawn meanwhile", 0, vmx::LocksNotShared}}) {
        SCOPED_TRACE(c.what);
        for (const std::string& announcement :
             {recordAnnouncement(path(""), "conto"), path("2015AB.db.writer")}) {
            std::ofstream(announcement) << "altrapostazione 00000000 1 1\n0000000000000000\n";
            sistemafile::guastoapertura([&](const std::string& file, int flags) {
                if (file != announcement || (flags & O_CREAT)) return 0;
                if (c.error == 0) std::filesystem::remove(announcement);
                return c.error;
            });
            const int16_t s = announcement.ends_with(".writer")
                                  ? VmxPut(h, "nuovo", {int32_t{1}, std::string()}, vmx::PutInsert)
                                  : VmxLock(h, "conto");
            sistemafile::guastoapertura({});
            EXPECT_EQ(s, c.answer) << announcement;
            VmxUnlock(h, "conto");
            std::filesystem::remove(announcement);
            EXPECT_TRUE(announcements().empty());
        }
    }
    EXPECT_EQ(get(h, 0, vmx::ModeEqual, "nuovo").status, vmx::NotFound);
}

// A writer whose announcement the disk refuses to make gives its writer lock back: another
// workstation's save goes through at once, on a share whose locks work.
TEST_F(ShareOnDisk, AWriterLockWhoseAnnouncementFailedIsGivenBack) {
    const std::string name = path("2015ABpr");
    locks(Blocchi::Condivisi);
    int32_t h = open("2015ABpr");
    sistemafile::guastoapertura([](const std::string& file, int flags) {
        return (flags & O_CREAT) && file.find(".db.writer") != std::string::npos ? EIO : 0;
    });
    EXPECT_EQ(VmxBegin(h), vmx::IoError);
    sistemafile::guastoapertura({});
    closeAll(); // the database stays open in this process, idle, its lock file too
    Child child([&](Child& parent) {
        int32_t w = 0;
        if (VmxOpen(name, 0, 3, w, "") != vmx::Ok) return;
        parent.send(
            static_cast<char>(VmxPut(w, "suo", {int32_t{1}, std::string()}, vmx::PutInsert)));
        VmxClose(w);
    });
    EXPECT_EQ(child.receive(), vmx::Ok);
    EXPECT_EQ(child.wait(), 0);
    EXPECT_EQ(get(open("2015ABpr"), 0, vmx::ModeEqual, "suo").status, vmx::Ok);
    EXPECT_TRUE(announcements().empty());
}

// Two workstations taking the same stale announcement away at once: the one that comes second
// finds in its place the announcement the first made meanwhile, and leaves it.
TEST_F(ShareOnDisk, AStaleAnnouncementTakenAwayTwiceLeavesTheNewHolders) {
    locks(Blocchi::Locali);
    pid_t ended = 0;
    {
        Child dead([](Child&) {});
        ended = dead.pid();
        EXPECT_EQ(dead.wait(), 0);
    }
    const std::string announcement = recordAnnouncement(path(""), "conto");
    const std::string other = "altrapostazione 00000000 7 7\n0000000000000000\n";
    std::ofstream(announcement) << vmx::workstationName() << ' ' << vmx::systemPrint() << ' '
                                << ended << " 1\n";
    sistemafile::guastocollegamento([&](const std::string& from, const std::string&) {
        if (from == announcement) { // the first one's, now
            std::filesystem::remove(announcement);
            std::ofstream(announcement) << other;
        }
        return 0;
    });
    const int32_t h = open("2015ABpr");
    EXPECT_EQ(VmxLock(h, "conto"), vmx::LocksNotShared);
    sistemafile::guastocollegamento({});
    std::ifstream left(announcement);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(left), {}), other);
    EXPECT_EQ(announcements().size(), 1u);
}

// What processes killed halfway through an announcement (between its temporary's creation and
// its link) or a takeover left beside the announcements is removed at the next announcement of
// a process of that workstation once the one that left it has ended, and of any workstation once
// it is a day old; what a live process of this workstation is making, what is younger than a day
// of another workstation, and files of the user's stay.
TEST_F(ShareOnDisk, WhatKilledAnnouncementsLeftIsRemovedByTheNext) {
    locks(Blocchi::Locali);
    const std::string name = path("2015ABpr");
    const std::string writer = path("2015AB.db.writer");
    const std::string record = recordAnnouncement(path(""), "conto");
    Child killed([&](Child& parent) {
        int32_t w = 0;
        if (VmxOpen(name, 0, 3, w, "") != vmx::Ok) return;
        sistemafile::guastocollegamento([&](const std::string& from, const std::string&) {
            if (from.ends_with(".nuovo")) {
                parent.send('p');
                parent.receive(60000);
            }
            return 0;
        });
        VmxLock(w, "conto");
    });
    ASSERT_EQ(killed.receive(), 'p');
    const pid_t pid = killed.pid();
    killed.kill();
    EXPECT_EQ(killed.wait(), -1);
    const std::string left =
        record + '.' + vmx::workstationName() + '-' + std::to_string(pid) + ".nuovo";
    Child alive([](Child& parent) { parent.receive(60000); });
    const std::string own = '.' + vmx::workstationName() + '-' + std::to_string(alive.pid());
    const auto dayOld = std::filesystem::file_time_type::clock::now() - std::chrono::hours(25);
    struct Caso {
        std::string file;
        bool old;
        bool stays;
    };
    const std::vector<Caso> casi{
        {writer + own + ".nuovo", false, true},
        {writer + ".altrapostazione-77.nuovo", false, true},
        {writer + ".altrapostazione-78.nuovo", true, false},
        {writer + ".altrapostazione-79.tolto", true, false},
        {writer + ".tolto", true, false},
        {record + ".tolto", false, true},
        {writer + ".copia", true, true},
        {path("2015AB.db.nuovo"), true, true},
    };
    std::set<std::string> expected;
    for (const Caso& c : casi) {
        std::ofstream(c.file) << "x";
        if (c.old) std::filesystem::last_write_time(c.file, dayOld);
    }
    // A takeover's second name a day old whose announcement still stands under it: that
    // takeover may be at work.
    const std::string other = recordAnnouncement(path(""), "altro");
    std::ofstream(other) << "altrapostazione 00000000 7 7\n0000000000000000\n";
    std::filesystem::create_hard_link(other, other + ".tolto");
    std::filesystem::last_write_time(other, dayOld);
    const auto listing = [&] {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(path("")))
            files.insert(entry.path().string());
        return files;
    };
    ASSERT_TRUE(listing().count(left)) << left;
    for (const std::string& file : listing())
        if (file != left && std::none_of(casi.begin(), casi.end(),
                                         [&](const Caso& c) { return file == c.file && !c.stays; }))
            expected.insert(file);
    const int32_t h = open("2015ABpr");
    ASSERT_EQ(VmxLock(h, "iv"), vmx::Ok);
    EXPECT_EQ(VmxUnlock(h, "iv"), vmx::Ok);
    EXPECT_EQ(listing(), expected);
    alive.send('q');
}

// What is not a regular file at an announcement's name (a pipe, which an open would wait on for
// a writer for good; a link to nothing; a folder), left by another user of the share: the lock
// or the save is refused at once as NotAFile, naming it, and nothing is written; it stays.
TEST_F(ShareOnDisk, WhatIsNotAFileAtAnAnnouncementsNameIsRefusedNamingIt) {
    locks(Blocchi::Locali);
    const std::string name = path("2015ABpr");
    struct Caso {
        const char* what;
        void (*make)(const std::string&);
    };
    for (const Caso& c :
         {Caso{"a pipe", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0666), 0); }},
          Caso{"a link to nothing",
               [](const std::string& at) { std::filesystem::create_symlink(at + ".manca", at); }},
          Caso{"a folder", [](const std::string& at) { std::filesystem::create_directory(at); }}}) {
        for (const std::string& at :
             {recordAnnouncement(path(""), "conto"), path("2015AB.db.writer")}) {
            SCOPED_TRACE(std::string(c.what) + " at " + at);
            c.make(at);
            const bool writer = at.ends_with(".writer");
            Child child([&](Child& parent) {
                int32_t w = 0;
                if (VmxOpen(name, 0, 3, w, "") != vmx::Ok) return;
                const int16_t s =
                    writer ? VmxPut(w, "suo", {int32_t{1}, std::string()}, vmx::PutInsert)
                           : VmxLock(w, "conto");
                parent.send(told(s));
                parent.send(VmxNotAFile() == at ? 'n' : '?');
                parent.send(get(w, 0, vmx::ModeEqual, "suo").status == vmx::NotFound ? 'v' : '?');
            });
            EXPECT_EQ(child.receive(), told(vmx::NotAFile));
            EXPECT_EQ(child.receive(), 'n');
            EXPECT_EQ(child.receive(), 'v');
            EXPECT_EQ(child.wait(), 0);
            std::error_code error;
            EXPECT_TRUE(std::filesystem::is_symlink(at) || std::filesystem::exists(at, error));
            std::filesystem::remove(at);
        }
    }
    EXPECT_TRUE(announcements().empty());
}
