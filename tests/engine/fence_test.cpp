// A holder of a lock on a share whose locks are each workstation's own, once it may have been
// taken for stale: what it writes, and what its announcement says of it meanwhile.
#include "engine/announce.h"
#include "engine/faultvfs.h"
#include "share_fixture.h"

#include <csignal>
#include <fstream>
#include <iterator>

using namespace enginetest;

namespace {

// Times short enough for a stop at every step of a commit.
constexpr auto kShortStale = std::chrono::milliseconds(300);
constexpr auto kShortRenewal = std::chrono::milliseconds(20);

class Fence : public Share {};
using FenceOnDisk = testsupport::SuDisco<Fence>;
// A stop at every step of a commit, a suite of its own for its length.
class FenceSteps : public Share {};
using FenceStepsOnDisk = testsupport::SuDisco<FenceSteps>;

// The line of an announcement after its holder's tag: its renewal, or the withdrawal's mark.
std::string renewalOf(const std::string& file) {
    const std::string content = contentOf(file);
    const size_t line = content.find('\n');
    return line == std::string::npos ? std::string() : content.substr(line + 1);
}

bool writes(faultvfs::Call call) {
    using faultvfs::Call;
    return call == Call::Write || call == Call::Sync || call == Call::Truncate ||
           call == Call::Delete;
}

} // namespace

// A workstation stopped past the bound at any step of its commit that changes a file (and
// before it), taken over meanwhile by another that saves: once it goes on, none of its writes,
// syncs, truncations or removals of the database or its journal reaches the disk after the one
// it was stopped in (which it had begun), and its commit is refused.
// Seen where the calls reach the disk, before any rollback could undo them.
TEST_F(FenceStepsOnDisk, AWriterTakenOverReachesTheDiskWithNothingMore) {
    vmx::detail::setAnnouncementTimes(kShortStale, kShortRenewal);
    const std::string name = path("2015ABpr");
    const std::string database = path("2015AB.db");
    int32_t h = open("2015ABpr");
    ASSERT_EQ(VmxPut(h, "iv", {int32_t{1}, std::string("prima")}, vmx::PutInsert), vmx::Ok);
    closeAll();
    const std::string kept = path("2015AB.db.prima");
    std::filesystem::copy_file(database, kept);
    for (int stop = 0;; ++stop) {
        SCOPED_TRACE("stopped at the change " + std::to_string(stop));
        locks(Blocchi::Locali);
        Child child([&](Child& parent) {
            anotherWorkstation();
            int32_t w = 0;
            if (VmxOpen(name, 0, 3, w, "") != vmx::Ok || VmxBegin(w) != vmx::Ok) return;
            VmxPut(w, "iv", {int32_t{2}, std::string("fermo")}, vmx::PutReplace);
            VmxPut(w, "suo", {int32_t{4}, std::string()}, vmx::PutInsert);
            int changes = 0, after = 0;
            bool resumed = false;
            const auto halt = [&] {
                parent.send('p');
                raise(SIGSTOP);
                resumed = true;
            };
            if (stop == 0) halt();
            faultvfs::observeFiles([&](faultvfs::Call call, const std::string& file) {
                if (file.rfind(database, 0) != 0 || !writes(call)) return 0;
                if (resumed)
                    ++after;
                else if (++changes == stop)
                    halt();
                return 0;
            });
            const int16_t s = VmxCommit(w);
            if (s != vmx::Ok) VmxRollback(w);
            faultvfs::observeFiles({});
            if (!resumed) parent.send('e');
            parent.send(told(after));
            parent.send(vmx::stored(s) ? 's' : 'r');
            VmxClose(w);
        });
        const char first = child.receive();
        if (first == 'e') {
            EXPECT_EQ(child.receive(), told(0));
            EXPECT_EQ(child.receive(), 's');
            EXPECT_EQ(child.wait(), 0);
            EXPECT_GT(stop, 4);
            break;
        }
        ASSERT_EQ(first, 'p');
        ASSERT_TRUE(stoppedPastTheBound(child, kShortStale));
        h = open("2015ABpr");
        EXPECT_EQ(VmxPut(h, "altro", {int32_t{3}, std::string("mio")}, vmx::PutInsert), vmx::Ok);
        kill(child.pid(), SIGCONT);
        EXPECT_EQ(child.receive(), told(0)) << "changes reaching the disk once taken over";
        EXPECT_EQ(child.receive(), 'r') << "its commit stored";
        EXPECT_EQ(child.wait(), 0);
        closeAll();
        // The change it had begun may have damaged the file (what only working locks rule out).
        std::filesystem::copy_file(kept, database,
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(database + "-journal");
        locks(Blocchi::Condivisi);
    }
}

// A writer whose announcement the server does not let be checked (its renewals write, their
// look at the name fails) for half the bound, a holder that may have been taken for stale
// meanwhile, writes nothing: its commit is refused with the disk's error, nothing stored.
TEST_F(FenceOnDisk, AWriterWhoseAnnouncementCannotBeCheckedForHalfTheBoundWritesNothing) {
    locks(Blocchi::Locali);
    const std::string writer = path("2015AB.db.writer");
    const int32_t h = open("2015ABpr");
    ASSERT_EQ(VmxBegin(h), vmx::Ok);
    ASSERT_EQ(VmxPut(h, "suo", {int32_t{1}, std::string()}, vmx::PutInsert), vmx::Ok);
    sistemafile::guastostato([&](const std::string& file) { return file == writer ? EIO : 0; });
    std::this_thread::sleep_for(kStale * 6 / 10);
    EXPECT_EQ(VmxCommit(h), vmx::IoError);
    sistemafile::guastostato({});
    VmxRollback(h);
    EXPECT_EQ(get(h, 0, vmx::ModeEqual, "suo").status, vmx::NotFound);
    closeAll();
    // Marked withdrawn where its removal could not be checked either, and removed later.
    for (int i = 0; i < 100 && !announcements().empty(); ++i)
        std::this_thread::sleep_for(kRenewal);
    EXPECT_TRUE(announcements().empty());
}

// A writer whose announcement another workstation replaced (taken it for stale, its renewals
// seen late) while it renews it often: its renewal finds another's file in its place, and from
// then on it writes nothing, however lately it was confirmed; the other's announcement stays.
TEST_F(FenceOnDisk, AWriterWhoseRenewalFoundAnothersAnnouncementWritesNothing) {
    locks(Blocchi::Locali);
    vmx::detail::setAnnouncementTimes(std::chrono::seconds(10), kRenewal);
    const std::string writer = path("2015AB.db.writer");
    const std::string other = "altrapostazione 00000000 7 7\n0000000000000000\n";
    const int32_t h = open("2015ABpr");
    ASSERT_EQ(VmxBegin(h), vmx::Ok);
    ASSERT_EQ(VmxPut(h, "suo", {int32_t{1}, std::string()}, vmx::PutInsert), vmx::Ok);
    std::filesystem::remove(writer);
    std::ofstream(writer) << other;
    // Renewals enough to have found it, well within half the bound.
    std::this_thread::sleep_for(20 * kRenewal);
    EXPECT_FALSE(vmx::stored(VmxCommit(h)));
    VmxRollback(h);
    EXPECT_EQ(get(h, 0, vmx::ModeEqual, "suo").status, vmx::NotFound);
    EXPECT_EQ(contentOf(writer), other);
}

// A lock given back whose announcement the disk does not let be looked at (renewed too long ago
// to be removed without a look) or removed: marked withdrawn meanwhile (so that it keeps nobody
// out), and removed by its holder once the disk lets it, without anything more asked of it.
TEST_F(FenceOnDisk, AWithdrawalTheDiskRefusedIsMarkedAndRemovedLater) {
    locks(Blocchi::Locali);
    const std::string announcement = recordAnnouncement(path(""), "conto");
    const int32_t h = open("2015ABpr");
    for (const bool look : {true, false}) {
        SCOPED_TRACE(look ? "its look refused" : "its removal refused");
        ASSERT_EQ(VmxLock(h, "conto"), vmx::Ok);
        const auto refused = [&](const std::string& file) {
            return file == announcement ? EIO : 0;
        };
        if (look) {
            sistemafile::guastostato(refused);
            // Renewed lately, it would be removed without a look: its renewals fail their look
            // until it is old enough to be asked.
            std::this_thread::sleep_for(kStale * 6 / 10);
        } else {
            sistemafile::guastorimozione(refused);
        }
        EXPECT_EQ(VmxUnlock(h, "conto"), vmx::Ok);
        EXPECT_EQ(renewalOf(announcement), "----ritirato----\n");
        sistemafile::guastostato({});
        sistemafile::guastorimozione({});
        for (int i = 0; i < 100 && std::filesystem::exists(announcement); ++i)
            std::this_thread::sleep_for(kRenewal);
        EXPECT_FALSE(std::filesystem::exists(announcement));
        EXPECT_TRUE(announcements().empty());
    }
}

// A holder's renewals rewrite its renewal count and leave its tag as it was, which is what
// another workstation reads to know it.
TEST_F(FenceOnDisk, ARenewalLeavesTheHoldersTag) {
    locks(Blocchi::Locali);
    const std::string announcement = recordAnnouncement(path(""), "conto");
    const int32_t h = open("2015ABpr");
    ASSERT_EQ(VmxLock(h, "conto"), vmx::Ok);
    for (int i = 0; i < 100 && renewalOf(announcement) == "0000000000000000\n"; ++i)
        std::this_thread::sleep_for(kRenewal);
    const std::string content = contentOf(announcement);
    EXPECT_EQ(content.substr(0, content.find('\n') + 1), vmx::detail::holderTag());
    const std::string renewal = renewalOf(announcement);
    EXPECT_EQ(renewal.size(), 17u);
    EXPECT_NE(renewal, "0000000000000000\n");
    EXPECT_EQ(VmxUnlock(h, "conto"), vmx::Ok);
}

// An empty announcement (made in place where the share refuses links, its holder killed before
// it wrote it) is no live holder's once two renewal periods have gone without its being written:
// the lock is taken then, not once the whole bound has gone.
TEST_F(FenceOnDisk, AnEmptyAnnouncementIsTakenAfterTwoRenewals) {
    locks(Blocchi::Locali);
    const std::string name = path("2015ABpr");
    std::ofstream(recordAnnouncement(path(""), "conto")).flush();
    vmx::detail::setAnnouncementTimes(std::chrono::minutes(1), kRenewal);
    Child child([&](Child& parent) {
        anotherWorkstation();
        int32_t w = 0;
        if (VmxOpen(name, 0, 3, w, "") != vmx::Ok) return;
        parent.send(told(VmxLock(w, "conto")));
        VmxUnlock(w, "conto");
    });
    EXPECT_EQ(child.receive(), told(vmx::Ok));
    child.kill();
    child.wait();
}

// A process forked while its parent holds a database's writer lock (the same open file of the
// lock file in both) gives none of it back when its copy goes: another process still waits.
TEST_F(FenceOnDisk, AForkedChildsCopyOfTheWriterLockGivesNothingBack) {
    const std::string database = path("2015AB.db");
    vmx::detail::WriterLock lock;
    ASSERT_EQ(lock.take(database), vmx::Ok);
    Child copy([&](Child&) { lock.give(); });
    EXPECT_EQ(copy.wait(), 0);
    Child other([&](Child& parent) {
        vmx::detail::WriterLock own;
        parent.send(told(own.take(database)));
    });
    EXPECT_EQ(other.receive(), told(vmx::Busy));
    EXPECT_EQ(other.wait(), 0);
    lock.give();
}

// A workstation whose withdrawal the disk refused twice (its removal and the mark meant to stand
// for it), then sits idle holding nothing: another workstation of the same computer, meeting
// the announcement unrenewed, takes it for stale after the bound rather than for a holder at
// work; where the share refuses it that removal too, it is told the disk's error.
TEST_F(FenceOnDisk, AWithdrawalWhoseRemovalAndMarkFailedGoesStale) {
    locks(Blocchi::Locali);
    const std::string name = path("2015ABpr");
    const std::string announcement = recordAnnouncement(path(""), "conto");
    const auto refused = [&](const std::string& file) { return file == announcement ? EIO : 0; };
    Child idle([&](Child& parent) {
        int32_t w = 0;
        if (VmxOpen(name, 0, 3, w, "") != vmx::Ok || VmxLock(w, "conto") != vmx::Ok) return;
        sistemafile::guastorimozione(refused);
        // Its file is open under the temporary name it was made under.
        sistemafile::guastoscrittura([&](const std::string& file, long long) {
            return file.rfind(announcement, 0) == 0 ? EIO : 0;
        });
        VmxUnlock(w, "conto");
        parent.send('u');
        parent.receive(60000);
    });
    ASSERT_EQ(idle.receive(), 'u');
    ASSERT_TRUE(std::filesystem::exists(announcement));
    EXPECT_NE(renewalOf(announcement), "----ritirato----\n");
    const int32_t h = open("2015ABpr");
    sistemafile::guastorimozione(refused);
    EXPECT_EQ(VmxLock(h, "conto"), vmx::IoError) << "its removal refused here too";
    sistemafile::guastorimozione({});
    EXPECT_EQ(VmxUnlock(h, "conto"), vmx::Ok);
    EXPECT_EQ(VmxLock(h, "conto"), vmx::Ok);
    EXPECT_EQ(VmxUnlock(h, "conto"), vmx::Ok);
    EXPECT_TRUE(announcements().empty());
    idle.send('q');
    EXPECT_EQ(idle.wait(), 0);
}

// A second name of a holder's announcement left by a takeover killed halfway (it took the
// announcement for stale and never gave its verdict) keeps neither it nor the holder's other
// announcements from their renewals: the others are renewed meanwhile, and once it has stood
// for the bound it goes, and the holder's save is stored.
TEST_F(FenceOnDisk, ASecondNameLeftByAKilledTakeoverGoesAfterTheBound) {
    locks(Blocchi::Locali);
    const std::string writer = path("2015AB.db.writer");
    const std::string record = recordAnnouncement(path(""), "conto");
    const int32_t h = open("2015ABpr");
    ASSERT_EQ(VmxLock(h, "conto"), vmx::Ok);
    ASSERT_EQ(VmxBegin(h), vmx::Ok);
    ASSERT_EQ(VmxPut(h, "suo", {int32_t{1}, std::string()}, vmx::PutInsert), vmx::Ok);
    ASSERT_EQ(::link(writer.c_str(), (writer + ".tolto").c_str()), 0);
    const std::string before = renewalOf(record);
    std::this_thread::sleep_for(kStale * 6 / 10);
    EXPECT_NE(renewalOf(record), before) << "the other announcement left unrenewed";
    EXPECT_EQ(VmxCommit(h), vmx::Ok);
    EXPECT_FALSE(std::filesystem::exists(writer + ".tolto"));
    EXPECT_EQ(get(h, 0, vmx::ModeEqual, "suo").status, vmx::Ok);
    EXPECT_EQ(VmxUnlock(h, "conto"), vmx::Ok);
    closeAll();
    EXPECT_TRUE(announcements().empty());
}
