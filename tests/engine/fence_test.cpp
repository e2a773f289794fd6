// A holder of a lock on a share whose locks are each workstation's own, once it may have been
// taken for stale: what it writes, and what its announcement says of it meanwhile.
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

class FenceSteps : public Share {};
using FenceStepsOnDisk = testsupport::SuDisco<FenceSteps>;

// A count or status as a child sends it: never 0, which is no answer.
char told(int value) {
    return static_cast<char>('A' + value);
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
        std::filesystem::copy_file(kept, database, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(database + "-journal");
        locks(Blocchi::Condivisi);
    }
}
