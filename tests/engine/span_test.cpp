// Transactions over two scopes of one company: all or nothing, also when the process dies in the
// middle of the commit.
#include "engine/faultvfs.h"
#include "engine_fixture.h"

#include <csignal>
#include <sqlite3.h>

using namespace enginetest;

namespace {

// Checks that a transaction begun over several handles is stored or undone as one across two
// yearly databases, 2015AB and 2016AB. SetUp creates three archives for each test; the tests write
// through their handles and look the keys up again with has. After closeAll a test must open the
// archives anew and use the new handles. The last test runs the writes in child processes killed
// at successive file operations, and the parent judges what is left from the reopened databases.
class Spans : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        thisYear = make("2015ABpc", 5, "x30$,$");
        nextYear = make("2016ABpc", 5, "x30$,$");
        // This archive shares 2015AB with thisYear, so a transaction over the two years covers its
        // writes even when this handle is not named.
        counters = make("2015ABpr", 10, "&,$");
    }
    // Any status but Ok reads as absent: false can also mean a bad handle or a failed read, not
    // just NotFound.
    bool has(int32_t h, const std::string& key) {
        return get(h, 0, vmx::ModeEqual, key).status == vmx::Ok;
    }
    vmx::Record account(const std::string& name) { return {name, std::string("c")}; }

    int32_t thisYear = 0;
    int32_t nextYear = 0;
    int32_t counters = 0;
};

} // namespace

TEST_F(Spans, CommitOrRollbackCoversBothScopes) {
    // Three handles but two scopes, since thisYear and counters belong to the same one.
    ASSERT_EQ(VmxBegin({thisYear, counters, nextYear}), vmx::Ok);
    EXPECT_EQ(VmxPut(thisYear, "00051", account("Rossi"), vmx::PutInsert), vmx::Ok);
    EXPECT_EQ(VmxPut(counters, "conto", {int32_t{51}, std::string()}, vmx::PutInsert), vmx::Ok);
    EXPECT_EQ(VmxPut(nextYear, "00051", account("Rossi"), vmx::PutInsert), vmx::Ok);
    EXPECT_TRUE(has(nextYear, "00051")); // seen inside, through either scope's handles
    // Index 1 looks the record up by its first field and gives back the primary key, so the
    // secondary index shows the uncommitted write as well.
    EXPECT_EQ(get(nextYear, 1, vmx::ModeEqual, "Rossi").primary, "00051");
    EXPECT_EQ(VmxBegin(nextYear), vmx::InTransaction);
    EXPECT_EQ(VmxBegin(thisYear), vmx::InTransaction);
    EXPECT_EQ(VmxRollback(nextYear), vmx::Ok); // any handle of the span ends it
    EXPECT_FALSE(has(thisYear, "00051"));
    EXPECT_FALSE(has(counters, "conto"));
    EXPECT_FALSE(has(nextYear, "00051"));
    // The rollback went through nextYear, yet this scope has no transaction left to commit either.
    EXPECT_EQ(VmxCommit(thisYear), vmx::NoTransaction);

    {
        vmx::Transaction both({thisYear, nextYear});
        ASSERT_EQ(both.status(), vmx::Ok);
        ASSERT_EQ(VmxPut(thisYear, "00052", account("Bianchi"), vmx::PutInsert), vmx::Ok);
        ASSERT_EQ(VmxPut(nextYear, "00052", account("Bianchi"), vmx::PutInsert), vmx::Ok);
        EXPECT_EQ(both.commit(), vmx::Ok);
    }
    EXPECT_TRUE(has(thisYear, "00052"));
    EXPECT_TRUE(has(nextYear, "00052"));
    // Each scope is its own again: single-scope transactions and new archives work.
    EXPECT_EQ(VmxBegin(nextYear), vmx::Ok);
    EXPECT_EQ(VmxCommit(nextYear), vmx::Ok);
    EXPECT_EQ(VmxCreate(path("2016ABpr"), 10, 0, 0, 0, "&,$"), vmx::Ok);
    closeAll();
    // Read through a handle opened after closeAll, so the record must come from the database
    // itself.
    EXPECT_TRUE(has(open("2016ABpc"), "00052"));
}

TEST_F(Spans, AFailingSecondWriteLeavesNeitherYearChanged) {
    // The trigger makes every insert into the second year's pc table fail, so the failure comes
    // when the first year's writes have already been accepted.
    sql("2016AB.db", "CREATE TRIGGER guasto BEFORE INSERT ON pc BEGIN "
                     "SELECT RAISE(ABORT, 'disco guasto'); END");
    {
        // No commit follows: leaving the block runs the guard's destructor, which has to undo the
        // two puts that succeeded in 2015AB.
        vmx::Transaction both({thisYear, nextYear});
        ASSERT_EQ(both.status(), vmx::Ok);
        ASSERT_EQ(VmxPut(thisYear, "00051", account("Rossi"), vmx::PutInsert), vmx::Ok);
        ASSERT_EQ(VmxPut(counters, "conto", {int32_t{51}, std::string()}, vmx::PutInsert), vmx::Ok);
        EXPECT_NE(VmxPut(nextYear, "00051", account("Rossi"), vmx::PutInsert), vmx::Ok);
    }
    EXPECT_FALSE(has(thisYear, "00051"));
    EXPECT_FALSE(has(counters, "conto"));
    EXPECT_FALSE(has(nextYear, "00051"));
}

TEST_F(Spans, OnlyATakenKeyIsADuplicate) {
    // A refusal of another kind is a failure: the savers retry a duplicate under a new key.
    ASSERT_EQ(VmxPut(thisYear, "00051", account("Rossi"), vmx::PutInsert), vmx::Ok);
    EXPECT_EQ(VmxPut(thisYear, "00051", account("Bianchi"), vmx::PutInsert), vmx::Duplicate);
    closeAll();
    sql("2015AB.db", "CREATE TRIGGER guasto BEFORE INSERT ON pc BEGIN "
                     "SELECT RAISE(ABORT, 'disco guasto'); END");
    thisYear = open("2015ABpc");
    // Key 00052 is free, so this is no duplicate. SQLite reports RAISE(ABORT) as a constraint
    // error too, of the same primary code as a taken key; only the extended code tells them apart.
    EXPECT_EQ(VmxPut(thisYear, "00052", account("Verdi"), vmx::PutInsert), vmx::IoError);
}

TEST_F(Spans, ClosingTheLastHandleOfEitherScopeRollsBack) {
    // Both rounds insert the same key, so a record surviving the first would also make the second
    // round's put fail as a duplicate.
    for (bool closeNext : {true, false}) {
        SCOPED_TRACE(closeNext ? "next year closed" : "this year closed");
        ASSERT_EQ(VmxBegin({thisYear, nextYear}), vmx::Ok);
        ASSERT_EQ(VmxPut(thisYear, "00051", account("Rossi"), vmx::PutInsert), vmx::Ok);
        ASSERT_EQ(VmxPut(nextYear, "00051", account("Rossi"), vmx::PutInsert), vmx::Ok);
        // nextYear is the only handle of its scope, while 2015AB has two: thisYear and counters
        // must both be closed before that scope has none.
        if (closeNext) {
            ASSERT_EQ(VmxClose(nextYear), vmx::Ok);
        } else {
            ASSERT_EQ(VmxClose(thisYear), vmx::Ok);
            ASSERT_EQ(VmxClose(counters), vmx::Ok);
        }
        closeAll();
        thisYear = open("2015ABpc");
        nextYear = open("2016ABpc");
        counters = open("2015ABpr");
        EXPECT_FALSE(has(thisYear, "00051"));
        EXPECT_FALSE(has(nextYear, "00051"));
    }
}

TEST_F(Spans, RefusesScopesAlreadyInATransaction) {
    ASSERT_EQ(VmxBegin(nextYear), vmx::Ok);
    EXPECT_EQ(VmxBegin({thisYear, nextYear}), vmx::InTransaction);
    EXPECT_EQ(VmxRollback(nextYear), vmx::Ok);
    EXPECT_EQ(VmxBegin({thisYear, 987654}), vmx::BadHandle);
    // The vector type is spelled out because a bare {} could also be taken for a single handle of
    // 0.
    EXPECT_EQ(VmxBegin(std::vector<int32_t>{}), vmx::BadHandle);
    // One scope named twice is a plain transaction of it.
    ASSERT_EQ(VmxBegin({thisYear, counters}), vmx::Ok);
    EXPECT_EQ(VmxCreate(path("2016ABxx"), 5, 0, 0, 0, "$"), vmx::Ok);
    EXPECT_EQ(VmxCommit(counters), vmx::Ok);
    ASSERT_EQ(VmxBegin({thisYear, nextYear}), vmx::Ok);
    // The second scope's tables are made by its own connection, after the transaction.
    EXPECT_EQ(VmxCreate(path("2016AByy"), 5, 0, 0, 0, "$"), vmx::InTransaction);
    EXPECT_EQ(VmxKill(path("2016ABxx")), vmx::InTransaction);
    EXPECT_EQ(VmxRollback(thisYear), vmx::Ok);
    EXPECT_EQ(VmxKill(path("2016ABxx")), vmx::Ok);
}

// The test layer below the engine's kills the process at its N-th write, sync, truncation or
// removal, so that the commit is cut at every step it takes.
namespace {

// Counted calls left before the kill; 0 means disarmed. With 3, two calls pass and the third
// raises the signal.
int stepsLeft = 0;

void installCut() {
    faultvfs::observe([](faultvfs::Call call, bool) {
        using faultvfs::Call;
        if ((call == Call::Write || call == Call::Sync || call == Call::Truncate ||
             call == Call::Delete) &&
            stepsLeft > 0 && --stepsLeft == 0)
            raise(SIGKILL);
        return SQLITE_OK;
    });
}

} // namespace

TEST_F(Spans, AKillAnywhereInTheCommitLeavesBothYearsOrNeither) {
    const std::string first = path("2015ABpc");
    const std::string second = path("2016ABpc");
    // SQLite connections must not be carried across a fork, so the parent has none open when it
    // starts a child; the closeAll in the loop keeps this true for later rounds.
    closeAll();
    int cutInside = 0; // kills that fell inside the commit
    for (int cutAt = 1;; ++cutAt) {
        ASSERT_LT(cutAt, 200) << "the commit never ran to its end";
        // A fresh key each round, 10001 for the first, so a record stored by an earlier child
        // cannot collide with this one's.
        const std::string key = std::to_string(10000 + cutAt);
        Child child([&](Child& parent) {
            installCut();
            int32_t a = 0, b = 0;
            // The results are not checked here: a handle that failed to open makes VmxBegin
            // refuse, the child answers 'e', and the parent's assertion stops the test.
            VmxOpen(first, 0, 3, a, "");
            VmxOpen(second, 0, 3, b, "");
            int16_t status = VmxBegin({a, b});
            if (status == vmx::Ok) status = VmxPut(a, key, account("Rossi" + key), vmx::PutInsert);
            if (status == vmx::Ok) status = VmxPut(b, key, account("Rossi" + key), vmx::PutInsert);
            stepsLeft = cutAt; // a kill before the commit plainly leaves nothing
            if (status == vmx::Ok) status = VmxCommit(a);
            // Disarmed before answering, so that file operations after the commit cannot kill a
            // child that has finished it.
            stepsLeft = 0;
            parent.send(status == vmx::Ok ? 'c' : 'e');
        });
        const char answer = child.receive();
        const int exit = child.wait();
        thisYear = open("2015ABpc");
        nextYear = open("2016ABpc");
        const bool inFirst = has(thisYear, key);
        // Reopening and reading come after the child's death, so SQLite has dealt with any journal
        // it left before the two years are compared.
        EXPECT_EQ(inFirst, has(nextYear, key)) << "killed at step " << cutAt;
        closeAll();
        // The commit took fewer than cutAt steps, so every earlier step has had its kill and the
        // loop can end.
        if (answer == 'c') {
            EXPECT_TRUE(inFirst);
            break;
        }
        ASSERT_EQ(exit, -1) << "step " << cutAt << " answered " << answer;
        // Only kills that left neither year changed are counted; one falling after the commit took
        // effect leaves both.
        cutInside += inFirst ? 0 : 1;
    }
    // Guards against a test that passes without ever interrupting a commit before it took effect.
    EXPECT_GT(cutInside, 3);
}
