// Transactions on a scope database, and writes that survive the writer's crash.
#include "engine_fixture.h"

#include <cmath>
#include <csignal>
#include <fstream>
#include <functional>
#include <limits>

using namespace enginetest;

namespace {

class Transactions : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        iv = make("2015ABiv", 8, "x5$,#");
        pr = make("2015ABpr", 10, "&,$");
    }
    vmx::Record row(const std::string& account) { return {account, 12.5}; }
    vmx::Record counter(int32_t value) { return {value, std::string()}; }
    bool has(int32_t h, const std::string& key) {
        return get(h, 0, vmx::ModeEqual, key).status == vmx::Ok;
    }

    int32_t iv = 0;
    int32_t pr = 0;
};

} // namespace

TEST_F(Transactions, RollbackLeavesNothingInAnyArchiveOfTheScope) {
    int32_t other = make("2016ABiv", 8, "x5$,#"); // another scope: not part of it
    ASSERT_EQ(VmxPut(iv, "00000001", row("00001"), vmx::PutInsert), vmx::Ok);
    ASSERT_EQ(VmxBegin(pr), vmx::Ok);
    EXPECT_EQ(VmxPut(iv, "00000002", row("00002"), vmx::PutInsert), vmx::Ok);
    EXPECT_EQ(VmxDelete(iv, "00000001"), vmx::Ok);
    EXPECT_EQ(VmxPut(pr, "iv", counter(2), vmx::PutInsert), vmx::Ok);
    EXPECT_EQ(VmxPut(other, "00000009", row("00009"), vmx::PutInsert), vmx::Ok);
    EXPECT_TRUE(has(iv, "00000002")); // seen inside
    EXPECT_EQ(VmxBegin(iv), vmx::InTransaction);
    EXPECT_EQ(VmxRollback(iv), vmx::Ok);

    EXPECT_FALSE(has(iv, "00000002"));
    EXPECT_TRUE(has(iv, "00000001"));
    EXPECT_FALSE(has(pr, "iv"));
    EXPECT_TRUE(has(other, "00000009"));
    EXPECT_EQ(VmxCommit(iv), vmx::NoTransaction);
    EXPECT_EQ(VmxRollback(pr), vmx::NoTransaction);
}

TEST_F(Transactions, TheGuardRollsBackUnlessCommitted) {
    {
        vmx::Transaction t(iv);
        ASSERT_EQ(t.status(), vmx::Ok);
        ASSERT_EQ(VmxPut(iv, "00000001", row("00001"), vmx::PutInsert), vmx::Ok);
    }
    EXPECT_FALSE(has(iv, "00000001"));
    {
        vmx::Transaction outer(iv);
        ASSERT_EQ(VmxPut(pr, "iv", counter(1), vmx::PutInsert), vmx::Ok);
        {
            vmx::Transaction inner(pr); // same scope: refused, and leaves the outer alone
            EXPECT_EQ(inner.status(), vmx::InTransaction);
            EXPECT_NE(inner.commit(), vmx::Ok);
        }
        ASSERT_EQ(VmxPut(iv, "00000001", row("00001"), vmx::PutInsert), vmx::Ok);
        EXPECT_EQ(outer.commit(), vmx::Ok);
        EXPECT_NE(outer.commit(), vmx::Ok);
    }
    EXPECT_TRUE(has(iv, "00000001"));
    EXPECT_TRUE(has(pr, "iv"));
}

TEST_F(Transactions, ClosingTheScopesLastHandleRollsBack) {
    ASSERT_EQ(VmxBegin(iv), vmx::Ok);
    ASSERT_EQ(VmxPut(iv, "00000001", row("00001"), vmx::PutInsert), vmx::Ok);
    ASSERT_EQ(VmxClose(iv), vmx::Ok);
    EXPECT_EQ(VmxPut(pr, "iv", counter(1), vmx::PutInsert), vmx::Ok); // still inside
    closeAll();
    iv = open("2015ABiv");
    pr = open("2015ABpr");
    EXPECT_FALSE(has(iv, "00000001"));
    EXPECT_FALSE(has(pr, "iv"));
    EXPECT_EQ(VmxBegin(iv), vmx::Ok); // a fresh start
    EXPECT_EQ(VmxCommit(iv), vmx::Ok);
}

TEST_F(Transactions, AnotherProcessSeesOnlyWhatWasCommitted) {
    std::string name = path("2015ABiv");
    closeAll();
    Child child([&](Child& parent) {
        int32_t h = 0;
        VmxOpen(name, 0, 3, h, "");
        for (char command; (command = parent.receive()) == 'r';) {
            std::string key, primary;
            vmx::Record record;
            parent.send(
                static_cast<char>(VmxGet(h, 0, vmx::ModeEqual, "00000001", key, primary, record)));
        }
    });
    iv = open("2015ABiv");
    ASSERT_EQ(VmxBegin(iv), vmx::Ok);
    ASSERT_EQ(VmxPut(iv, "00000001", row("00001"), vmx::PutInsert), vmx::Ok);
    child.send('r');
    EXPECT_EQ(child.receive(), vmx::NotFound);
    ASSERT_EQ(VmxCommit(iv), vmx::Ok);
    child.send('r');
    EXPECT_EQ(child.receive(), vmx::Ok);
    child.send('q');
    EXPECT_EQ(child.wait(), 0);
}

// What survives a crash depends on the syncs reaching the disk.
using TransactionsOnDisk = testsupport::SuDisco<Transactions>;

TEST_F(TransactionsOnDisk, AnAnsweredWriteSurvivesACrashRightAfterIt) {
    std::string name = path("2015ABiv");
    closeAll();
    Child child([&](Child& parent) {
        int32_t h = 0;
        VmxOpen(name, 0, 3, h, "");
        parent.send(
            static_cast<char>(VmxPut(h, "00000007", {std::string("00007"), 1.5}, vmx::PutInsert)));
        raise(SIGKILL);
    });
    ASSERT_EQ(child.receive(), vmx::Ok);
    EXPECT_EQ(child.wait(), -1);
    Found found = get(open("2015ABiv"), 0, vmx::ModeEqual, "00000007");
    EXPECT_EQ(found.status, vmx::Ok);
    EXPECT_EQ(found.record, (vmx::Record{std::string("00007"), 1.5}));

    // Rollback journal, never WAL: the header says so and no WAL file appears.
    std::ifstream file(path("2015AB.db"), std::ios::binary);
    char header[20] = {};
    file.read(header, sizeof header);
    EXPECT_EQ(header[18], 1);
    EXPECT_EQ(header[19], 1);
    EXPECT_FALSE(exists("2015AB.db-wal"));
}

// An archive made, opened and closed inside a transaction that rolls back went with it: the
// next open answers 13, though the archive stayed loaded on the scope's connection; a read
// transaction's end keeps the archives as they were.
TEST_F(Transactions, AnArchiveMadeInARolledBackTransactionIsMissingAtTheNextOpen) {
    ASSERT_EQ(VmxBegin(pr), vmx::Ok);
    ASSERT_EQ(VmxCreate(path("2015ABct"), 8, 0, 0, 0, "x8$,$"), vmx::Ok);
    int32_t ct = open("2015ABct");
    ASSERT_EQ(VmxPut(ct, "00000001", {std::string("uno"), std::string()}, vmx::PutInsert), vmx::Ok);
    ASSERT_EQ(VmxClose(ct), vmx::Ok);
    ASSERT_EQ(VmxRollback(pr), vmx::Ok);
    int32_t again = 7;
    EXPECT_EQ(VmxOpen(path("2015ABct"), 0, 3, again, ""), vmx::Missing);
    EXPECT_EQ(again, 0);

    ASSERT_EQ(VmxPut(iv, "00000001", row("00001"), vmx::PutInsert), vmx::Ok);
    {
        const vmx::ReadLock lettura(iv);
        EXPECT_TRUE(lettura.open());
        EXPECT_TRUE(has(iv, "00000001"));
    }
    EXPECT_TRUE(has(open("2015ABiv"), "00000001"));
}

// In a transaction, a record read by its key, rewritten, then read again by the same handle
// (a counter taken twice) reads as the database holds it, whatever came in between.
TEST_F(Transactions, ARecordRewrittenInATransactionReadsBackAsStored) {
    const int32_t dd = make("2015ABdd", 10, "#,$");
    const int32_t other = open("2015ABdd");
    const auto value = [](const Found& f) {
        return f.status == vmx::Ok ? std::get<double>(f.record.at(0)) : -1.0;
    };
    const auto same = [](double a, double b) {
        return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
    };
    const struct {
        const char* key;
        double written;
        std::function<void(const std::string&)> between; // another handle of the archive
    } cases[] = {
        {"plain", 2.0, nullptr},
        {"nan", std::numeric_limits<double>::quiet_NaN(), nullptr}, // stored as NULL
        {"minuszero", -0.0, nullptr},
        {"rewritten", 2.0,
         [other](const std::string& key) {
             ASSERT_EQ(VmxPut(other, key, {3.0, std::string("altro")}, vmx::PutReplace), vmx::Ok);
         }},
        {"deleted", 2.0,
         [other](const std::string& key) { ASSERT_EQ(VmxDelete(other, key), vmx::Ok); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_EQ(VmxPut(dd, c.key, {1.0, std::string("uno")}, vmx::PutInsert), vmx::Ok);
        vmx::Transaction t(dd);
        ASSERT_EQ(value(get(dd, 0, vmx::ModeEqual, c.key)), 1.0);
        ASSERT_EQ(VmxPut(dd, c.key, {c.written, std::string("due")}, vmx::PutReplace), vmx::Ok);
        if (c.between) c.between(c.key);
        const Found mine = get(dd, 0, vmx::ModeEqual, c.key);
        const Found stored = get(other, 0, vmx::ModeEqual, c.key);
        EXPECT_EQ(mine.status, stored.status);
        EXPECT_TRUE(same(value(mine), value(stored))) << value(mine) << " " << value(stored);
        if (stored.status != vmx::Ok) continue;
        EXPECT_EQ(mine.record.at(1), stored.record.at(1));
        // The position is on the record, as after any lookup.
        EXPECT_EQ(get(dd, 0, vmx::ModeNext).primary, get(other, 0, vmx::ModeNext).primary);
    }
    // Rolled back: the next transaction reads what was committed.
    {
        vmx::Transaction t(dd);
        ASSERT_EQ(value(get(dd, 0, vmx::ModeEqual, "plain")), 1.0);
        ASSERT_EQ(VmxPut(dd, "plain", {5.0, std::string("cinque")}, vmx::PutReplace), vmx::Ok);
    }
    vmx::Transaction t(dd);
    EXPECT_EQ(value(get(dd, 0, vmx::ModeEqual, "plain")), 1.0);
}
