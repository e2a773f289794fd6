// The takeover of a stale announcement on a share whose locks are each workstation's own, with
// other workstations' steps falling between its own: it removes only what it judged, and never
// leaves two holders of one lock.
#include "engine/maintenance.h"
#include "share_fixture.h"

#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace enginetest;

namespace {

class Takeover : public Share {};
using TakeoverOnDisk = testsupport::SuDisco<Takeover>;
// The steps of a takeover one by one, a suite of its own for its length.
class TakeoverSteps : public Share {};
using TakeoverStepsOnDisk = testsupport::SuDisco<TakeoverSteps>;

// A workstation of its own, forked before the test opens anything, that saves on the word 'g':
// in a transaction it holds until the word 'c' (telling the status of its put, then of its
// commit), or in one write alone (telling its status).
struct Rival {
    Rival(const std::string& name, const std::string& workstation, const std::string& key,
          bool holds)
        : child([=](Child& parent) {
              // What the test set for itself is not this workstation's.
              sistemafile::guastocollegamento({});
              sistemafile::guastorinomina({});
              sistemafile::guastorimozione({});
              sistemafile::guastoapertura({});
              sistemafile::nomepostazione(workstation);
              // Long enough that a takeover it meets halfway is given its time.
              vmx::detail::setAnnouncementTimes(std::chrono::seconds(10), kRenewal);
              if (parent.receive(60000) != 'g') return;
              int32_t w = 0;
              if (VmxOpen(name, 0, 3, w, "") != vmx::Ok) return;
              const vmx::Record record{int32_t{1}, workstation};
              if (!holds) {
                  parent.send(told(VmxPut(w, key, record, vmx::PutInsert)));
                  return;
              }
              int16_t put = VmxBegin(w);
              if (put == vmx::Ok) put = VmxPut(w, key, record, vmx::PutInsert);
              parent.send(told(put));
              if (put != vmx::Ok || parent.receive(60000) != 'c') return;
              parent.send(told(VmxCommit(w)));
          }) {}
    Child child;
    char first = 0;                      // its first answer, once given
    bool beforeTheTakeoverEnded = false; // answered while the takeover waited
    bool afterTheHolders = false;        // asked once the holder had answered
};

} // namespace

// A stale announcement (its holder's withdrawal marked) that this workstation takes over while
// another workstation comes to save at any one of the takeover's steps, holding the lock once
// it has it, and a third comes at the same step or any later one. Whoever is given the lock is
// its only holder while it holds it: the holder keeps its announcement and its save is stored;
// nobody else saves meanwhile; no announcement is left behind.
TEST_F(TakeoverStepsOnDisk, AnotherWorkstationAtAnyStepOfATakeoverLeavesOneHolder) {
    locks(Blocchi::Locali);
    const std::string name = path("2015ABpr");
    const std::string writer = path("2015AB.db.writer");
    const auto mine = [&](const std::string& file) { return file.rfind(writer, 0) == 0; };
    closeAll();
    for (int second = 1;; ++second) {
        bool reached = false;
        for (int third = second; third <= second + 2; ++third) {
            SCOPED_TRACE("the second workstation at step " + std::to_string(second) +
                         ", the third at step " + std::to_string(third));
            std::ofstream(writer) << "altrapostazione 00000000 7 7\n----ritirato----\n";
            Rival holder(name, "postazione2", "h", true);
            Rival asker(name, "postazione3", "x", false);
            const int32_t h = open("2015ABpr");
            int step = 0;
            const auto at = [&](const std::string& file) {
                if (!mine(file)) return 0;
                ++step;
                for (auto [rival, when] : {std::pair{&holder, second}, std::pair{&asker, third}})
                    if (step == when) {
                        rival->afterTheHolders = holder.first != 0;
                        rival->child.send('g');
                        // One that meets the takeover's hold waits for it: asked again later.
                        rival->first = rival->child.receive(150);
                        rival->beforeTheTakeoverEnded = rival->first != 0;
                    }
                return 0;
            };
            sistemafile::guastocollegamento(
                [&](const std::string& from, const std::string& to) { return at(from) + at(to); });
            sistemafile::guastorinomina(
                [&](const std::string& from, const std::string& to) { return at(from) + at(to); });
            sistemafile::guastorimozione(at);
            sistemafile::guastoapertura([&](const std::string& file, int flags) {
                return (flags & O_CREAT) || file != writer ? at(file) : 0;
            });
            const int16_t taken = VmxPut(h, "t", {int32_t{1}, std::string("t")}, vmx::PutInsert);
            sistemafile::guastocollegamento({});
            sistemafile::guastorinomina({});
            sistemafile::guastorimozione({});
            sistemafile::guastoapertura({});
            reached = reached || step >= second;
            if (step < second) {
                holder.child.send('g');
                holder.first = holder.child.receive();
            }
            if (step < third) {
                asker.afterTheHolders = holder.first != 0;
                asker.child.send('g');
            }
            for (Rival* rival : {&holder, &asker})
                if (rival->first == 0) rival->first = rival->child.receive();
            const bool held = holder.first == told(vmx::Ok);
            // Saved while the holder held the lock: it held it from its answer to its commit.
            if (held && holder.beforeTheTakeoverEnded) {
                EXPECT_NE(taken, vmx::Ok);
            }
            if (held && asker.afterTheHolders) {
                EXPECT_NE(asker.first, told(vmx::Ok));
            }
            if (held) {
                holder.child.send('c');
                EXPECT_EQ(holder.child.receive(), told(vmx::Ok)) << "the holder made lost";
            }
            EXPECT_EQ(holder.child.wait(), 0);
            EXPECT_EQ(asker.child.wait(), 0);
            for (const auto& [key, saved] : {std::pair{"t", taken == vmx::Ok}, std::pair{"h", held},
                                             std::pair{"x", asker.first == told(vmx::Ok)}}) {
                EXPECT_EQ(get(h, 0, vmx::ModeEqual, key).status, saved ? vmx::Ok : vmx::NotFound)
                    << key;
                VmxDelete(h, key);
            }
            closeAll();
            EXPECT_EQ(announcements(), std::vector<std::string>{});
            std::string message;
            EXPECT_EQ(VmxCheckDatabase(path("2015AB.db"), message), vmx::Ok) << message;
        }
        if (!reached) break;
    }
}

// Another workstation's announcement judged stale (unchanged for the bound) that changes before
// the takeover has it in hand: renewed in place by its holder going on, or made again, the same
// bytes, by a holder announcing anew. It stays, and the lock is refused.
TEST_F(TakeoverOnDisk, AnAnnouncementThatChangedSinceItWasJudgedStays) {
    locks(Blocchi::Locali);
    const std::string announcement = recordAnnouncement(path(""), "conto");
    const std::string judged = "altrapostazione 00000000 7 7\n0000000000000004\n";
    struct Caso {
        const char* what;
        std::string now;
        bool anew;
    };
    for (const Caso& c :
         {Caso{"renewed in place", "altrapostazione 00000000 7 7\n0000000000000005\n", false},
          Caso{"made again", judged, true}}) {
        SCOPED_TRACE(c.what);
        std::ofstream(announcement) << judged;
        bool changed = false;
        sistemafile::guastocollegamento([&](const std::string& from, const std::string&) {
            if (from != announcement || changed) return 0;
            changed = true;
            if (c.anew) { // a file of its own, made while the judged one stood
                std::ofstream(announcement + ".altro") << c.now;
                std::filesystem::rename(announcement + ".altro", announcement);
            } else {
                std::fstream(announcement, std::ios::in | std::ios::out) << c.now;
            }
            return 0;
        });
        const int32_t h = open("2015ABpr");
        EXPECT_EQ(VmxLock(h, "conto"), vmx::LocksNotShared);
        sistemafile::guastocollegamento({});
        EXPECT_TRUE(changed);
        EXPECT_EQ(contentOf(announcement), c.now);
        EXPECT_EQ(announcements().size(), 1u);
        std::filesystem::remove(announcement);
    }
}
