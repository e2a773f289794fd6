// What a write costs the files: an update that changes nothing leaves the database file as it
// was, one that leaves a key's value keeps that key's index right; a transaction's journal
// reaches its file in a few writes, and a large transaction rolls back whole, also after its
// writer died with its changes half in the database file; a save is not skipped as one the file
// holds after a failed commit or another connection's commit the engine did not see.
#include "engine/faultvfs.h"
#include "engine_fixture.h"

#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <sqlite3.h>

using namespace enginetest;

namespace {

// A record of "x8$,x6$,$": two indexed texts and a plain one.
constexpr const char* kKeyed = "x8$,x6$,$";

vmx::Record keyed(const std::string& first, const std::string& second, const std::string& note) {
    return {first, second, note};
}

class Writes : public EngineTest {
protected:
    // The database file's change counter (bytes 24 to 27), bumped by every commit that wrote.
    uint32_t changes(const std::string& file) {
        std::ifstream in(path(file), std::ios::binary);
        unsigned char bytes[28] = {};
        in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
        return uint32_t{bytes[24]} << 24 | uint32_t{bytes[25]} << 16 | uint32_t{bytes[26]} << 8 |
               bytes[27];
    }
    // The note of the record "00000001" of kk as the file holds it, read by a connection of
    // its own.
    std::string stored(const std::string& file) {
        sqlite3* db = nullptr;
        std::string note = "(none)";
        sqlite3_stmt* s = nullptr;
        if (sqlite3_open_v2(path(file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT f3 FROM kk WHERE k = '00000001'", -1, &s, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            note = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        sqlite3_close(db);
        return note;
    }
    static int16_t put(int32_t h, const char* note, const char* primaryKey = "00000001") {
        return VmxPut(h, primaryKey, keyed("Rossi", "MI", note), vmx::PutInsertOrReplace);
    }
    std::vector<std::string> primaries(int32_t h, int16_t key, const std::string& value) {
        std::vector<std::string> found;
        Found f = get(h, key, vmx::ModeEqual, value);
        while (f.status == vmx::Ok && f.key == value) {
            found.push_back(f.primary);
            f = get(h, key, vmx::ModeNext);
        }
        return found;
    }
};

// The writes that reach each transaction's journal, through the test layer below the engine's.
int journalWrites = 0;

void installCounted() {
    faultvfs::observe([](faultvfs::Call call, bool journal) {
        if (call == faultvfs::Call::Write && journal) ++journalWrites;
        return SQLITE_OK;
    });
}

// Records of about 1,500 bytes: 1,600 of them fill more pages than SQLite's default page cache
// holds, so that rewriting them all spills pages into the database file before the commit.
constexpr int kMany = 1600;
std::string key(int i) {
    return std::to_string(10000000 + i);
}
std::string text(char c, int i) {
    return std::string(1500, c) + std::to_string(i);
}

} // namespace

TEST_F(Writes, AnUpdateThatChangesNothingLeavesTheFileAsItWas) {
    int32_t h = make("2015ABkk", 8, kKeyed);
    ASSERT_EQ(VmxPut(h, "00000001", keyed("Rossi", "MI", "nota"), vmx::PutInsert), vmx::Ok);
    const uint32_t before = changes("2015AB.db");
    EXPECT_EQ(VmxPut(h, "00000001", keyed("Rossi", "MI", "nota"), vmx::PutReplace), vmx::Ok);
    EXPECT_EQ(VmxPut(h, "00000001", keyed("Rossi", "MI", "nota"), vmx::PutInsertOrReplace),
              vmx::Ok);
    EXPECT_EQ(changes("2015AB.db"), before);
    EXPECT_EQ(VmxPut(h, "00000001", keyed("Rossi", "MI", "altra"), vmx::PutReplace), vmx::Ok);
    EXPECT_NE(changes("2015AB.db"), before);
    EXPECT_EQ(get(h, 0, vmx::ModeEqual, "00000001").record[2], vmx::Field(std::string("altra")));
    // A record that is not there: replacing it finds nothing, writing it anyway inserts it.
    EXPECT_EQ(VmxPut(h, "00000002", keyed("Bianchi", "TO", ""), vmx::PutReplace), vmx::NotFound);
    EXPECT_EQ(get(h, 0, vmx::ModeEqual, "00000002").status, vmx::NotFound);
    EXPECT_EQ(VmxPut(h, "00000002", keyed("Bianchi", "TO", ""), vmx::PutInsertOrReplace), vmx::Ok);
    EXPECT_EQ(primaries(h, 1, "Bianchi"), (std::vector<std::string>{"00000002"}));
}

TEST_F(Writes, AnUpdateMovesOnlyTheKeysWhoseValuesChange) {
    int32_t h = make("2015ABkk", 8, kKeyed);
    ASSERT_EQ(VmxPut(h, "00000001", keyed("Rossi", "MI", ""), vmx::PutInsert), vmx::Ok);
    ASSERT_EQ(VmxPut(h, "00000002", keyed("Rossi", "TO", ""), vmx::PutInsert), vmx::Ok);
    ASSERT_EQ(VmxBegin(h), vmx::Ok);
    EXPECT_EQ(VmxPut(h, "00000001", keyed("Verdi", "MI", "x"), vmx::PutReplace), vmx::Ok);
    EXPECT_EQ(VmxPut(h, "00000002", keyed("Rossi", "", "y"), vmx::PutInsertOrReplace), vmx::Ok);
    EXPECT_EQ(VmxCommit(h), vmx::Ok);
    EXPECT_EQ(primaries(h, 1, "Rossi"), (std::vector<std::string>{"00000002"}));
    EXPECT_EQ(primaries(h, 1, "Verdi"), (std::vector<std::string>{"00000001"}));
    EXPECT_EQ(primaries(h, 2, "MI"), (std::vector<std::string>{"00000001"}));
    EXPECT_TRUE(primaries(h, 2, "TO").empty());
    EXPECT_EQ(walk(h, 2), (std::vector<std::string>{"00000001"})); // an empty value has no entry
    EXPECT_EQ(walk(h, 1), (std::vector<std::string>{"00000002", "00000001"}));
}

TEST_F(Writes, AJournalReachesItsFileInAFewWrites) {
    closeAll();
    const std::string name = path("2016ABkk");
    ASSERT_EQ(VmxCreate(name, 8, 0, 0, 0, kKeyed), vmx::Ok);
    Child child([&](Child& parent) {
        installCounted();
        int32_t h = 0;
        VmxOpen(name, 0, 3, h, "");
        int16_t status = VmxBegin(h);
        for (int i = 0; i < 100 && status == vmx::Ok; ++i)
            status = VmxPut(h, key(i), keyed(key(i), "MI", text('a', i)), vmx::PutInsert);
        if (status == vmx::Ok) status = VmxCommit(h);
        // Each page is three writes of SQLite's (its number, itself, its checksum): about 40
        // pages would be some 120.
        parent.send(status != vmx::Ok ? 'e' : static_cast<char>(std::min(journalWrites, 100)));
    });
    const char writes = child.receive();
    EXPECT_EQ(child.wait(), 0);
    ASSERT_NE(writes, 'e');
    EXPECT_GT(writes, 0);
    EXPECT_LE(writes, 10);
    EXPECT_EQ(walk(open("2016ABkk"), 0).size(), 100u);
}

TEST_F(Writes, ALargeTransactionRollsBackWholeAlsoWhenItsWriterDies) {
    int32_t h = make("2015ABkk", 8, kKeyed);
    ASSERT_EQ(VmxBegin(h), vmx::Ok);
    for (int i = 0; i < kMany; ++i)
        ASSERT_EQ(VmxPut(h, key(i), keyed(key(i), "MI", text('a', i)), vmx::PutInsert), vmx::Ok);
    ASSERT_EQ(VmxCommit(h), vmx::Ok);
    const auto unchanged = [&](int32_t handle) {
        int wrong = 0;
        for (int i = 0; i < kMany; ++i) {
            const Found f = get(handle, 0, vmx::ModeEqual, key(i));
            wrong += f.status != vmx::Ok || f.record[2] != vmx::Field(text('a', i));
        }
        return wrong;
    };
    // Rolled back here: the journal is read back, pages spilled into the file among them.
    ASSERT_EQ(VmxBegin(h), vmx::Ok);
    for (int i = 0; i < kMany; ++i)
        ASSERT_EQ(VmxPut(h, key(i), keyed(key(i), "TO", text('b', i)), vmx::PutReplace), vmx::Ok);
    ASSERT_EQ(VmxRollback(h), vmx::Ok);
    EXPECT_EQ(unchanged(h), 0);
    EXPECT_EQ(primaries(h, 2, "MI").size(), static_cast<size_t>(kMany));
    // Killed before its commit: the next open finds the journal and puts every page back.
    const std::string name = path("2015ABkk");
    closeAll();
    Child child([&](Child& parent) {
        int32_t writer = 0;
        VmxOpen(name, 0, 3, writer, "");
        int16_t status = VmxBegin(writer);
        for (int i = 0; i < kMany && status == vmx::Ok; ++i)
            status = VmxPut(writer, key(i), keyed(key(i), "TO", text('b', i)), vmx::PutReplace);
        parent.send(status == vmx::Ok ? 'w' : 'e');
        raise(SIGKILL);
    });
    EXPECT_EQ(child.receive(), 'w');
    EXPECT_EQ(child.wait(), -1);
    EXPECT_TRUE(exists("2015AB.db-journal"));
    int32_t reader = open("2015ABkk");
    EXPECT_EQ(unchanged(reader), 0);
    EXPECT_TRUE(primaries(reader, 2, "TO").empty());
    EXPECT_FALSE(exists("2015AB.db-journal"));
}

// A lookup or a rewrite that the engine answers from what it wrote last must find the file
// holding that: whatever changed the record since (another workstation, a rollback, a
// deletion) makes it read and write the file again.
TEST_F(Writes, WhatTheEngineWroteLastStandsOnlyWhileTheFileHoldsIt) {
    // Each case starts with "nota" looked up and written by the engine and answers the handle
    // to go on with.
    const struct {
        const char* what;
        std::function<int32_t(int32_t, const std::string&)> meanwhile;
        const char* seen;  // what a lookup then finds
        const char* again; // what the engine writes next, and the file must then hold
        bool inTransaction;
        bool endsTransaction = false; // the one meanwhile began
    } cases[] = {
        {"nothing changed it", [](int32_t h, const std::string&) { return h; }, "nota", "nota",
         false},
        {"another connection changed it",
         [&](int32_t h, const std::string& year) {
             sql(year + "AB.db", "UPDATE kk SET f3 = 'altrui' WHERE k = '00000001'");
             return h;
         },
         "altrui", "nota", false},
        {"another workstation changed it while the writer's connection was idle",
         [&](int32_t, const std::string& year) {
             closeAll();
             const std::string name = path(year + "ABkk");
             Child child([&](Child& parent) {
                 int32_t other = 0;
                 VmxOpen(name, 0, 3, other, "");
                 parent.send(put(other, "altrui") == vmx::Ok ? 'w' : 'e');
             });
             EXPECT_EQ(child.receive(), 'w');
             EXPECT_EQ(child.wait(), 0);
             return open(year + "ABkk");
         },
         "altrui", "nota", true},
        {"the transaction that wrote it was rolled back",
         [&](int32_t h, const std::string&) {
             EXPECT_EQ(VmxBegin(h), vmx::Ok);
             EXPECT_EQ(put(h, "altrui"), vmx::Ok);
             EXPECT_EQ(VmxRollback(h), vmx::Ok);
             return h;
         },
         "nota", "altrui", false},
        {"it was deleted in the transaction that writes it again",
         [&](int32_t h, const std::string&) {
             EXPECT_EQ(VmxBegin(h), vmx::Ok);
             EXPECT_EQ(put(h, "nota"), vmx::Ok);
             EXPECT_EQ(VmxDelete(h, "00000001"), vmx::Ok);
             return h;
         },
         "(none)", "nota", false, true},
    };
    int year = 2015;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string y = std::to_string(year++);
        int32_t h = make(y + "ABkk", 8, kKeyed);
        ASSERT_EQ(put(h, "nota"), vmx::Ok);
        ASSERT_EQ(put(h, "seguente", "00000002"), vmx::Ok);
        ASSERT_EQ(VmxBegin(h), vmx::Ok); // as a counter is taken: looked up, then written
        ASSERT_EQ(get(h, 0, vmx::ModeEqual, "00000001").status, vmx::Ok);
        ASSERT_EQ(put(h, "nota"), vmx::Ok);
        ASSERT_EQ(VmxCommit(h), vmx::Ok);
        h = c.meanwhile(h, y);
        if (!c.endsTransaction) {
            ASSERT_EQ(VmxBegin(h), vmx::Ok);
        }
        ASSERT_EQ(get(h, 0, vmx::ModeEqual, "00000002").status, vmx::Ok); // the cursor elsewhere
        const Found f = get(h, 0, vmx::ModeEqual, "00000001");
        EXPECT_EQ(f.status == vmx::Ok ? std::get<std::string>(f.record[2]) : "(none)", c.seen);
        if (f.status == vmx::Ok) {
            EXPECT_EQ(get(h, 0, vmx::ModeNext).primary, "00000002");
        }
        if (!c.endsTransaction) {
            ASSERT_EQ(VmxRollback(h), vmx::Ok);
        }
        if (c.inTransaction) {
            ASSERT_EQ(VmxBegin(h), vmx::Ok);
        }
        EXPECT_EQ(put(h, c.again), vmx::Ok);
        if (c.inTransaction || c.endsTransaction) {
            ASSERT_EQ(VmxCommit(h), vmx::Ok);
        }
        EXPECT_EQ(stored(y + "AB.db"), c.again);
    }
}

// A save outside a transaction reported failed, run with each call of its under the engine
// failing in turn, is written when it is run again: where SQLite ended the transaction itself
// after its commit failed, what the engine was writing is not what the file holds.
TEST_F(Writes, ASaveRunAgainAfterItFailedIsWritten) {
    const int32_t h = make("2015ABkk", 8, kKeyed);
    ASSERT_EQ(put(h, "nota"), vmx::Ok);
    std::string held = "nota";
    const auto other = [&] { return held == "nota" ? "altrui" : "nota"; };
    const faultvfs::Sweep sweep =
        faultvfs::sweep(folder(), {[&] { return put(h, other()) == vmx::Ok; },
                                   [&](int, int) {
                                       EXPECT_EQ(put(h, other()), vmx::Ok);
                                       EXPECT_EQ(stored("2015AB.db"), other());
                                       // As before the run, for the next.
                                       EXPECT_EQ(put(h, held.c_str()), vmx::Ok);
                                       EXPECT_EQ(stored("2015AB.db"), held);
                                   },
                                   [&](int) {
                                       held = other();
                                       EXPECT_EQ(stored("2015AB.db"), held);
                                   }});
    EXPECT_GT(sweep.refused, 0);
}

// Another connection's commit, followed by a transaction of the engine's that only inserts and
// so never looked at the file's version: the commit moves the version past both, and the next
// save of the record the other changed must still be written.
TEST_F(Writes, ASaveAfterAnotherConnectionsCommitIsWrittenPastATransactionThatOnlyInserted) {
    const int32_t h = make("2015ABkk", 8, kKeyed);
    ASSERT_EQ(put(h, "nota"), vmx::Ok);
    sql("2015AB.db", "UPDATE kk SET f3 = 'altrui' WHERE k = '00000001'");
    ASSERT_EQ(VmxBegin(h), vmx::Ok);
    EXPECT_EQ(VmxPut(h, "00000002", keyed("Verdi", "TO", "nuova"), vmx::PutInsert), vmx::Ok);
    ASSERT_EQ(VmxCommit(h), vmx::Ok);
    EXPECT_EQ(put(h, "nota"), vmx::Ok);
    EXPECT_EQ(stored("2015AB.db"), "nota");
}

// Equal lookups by any key, answered again from the first within the knowledge that stands:
// a write to the archive, another connection's commit or a rollback sends the next to the file.
TEST_F(Writes, ALookupAnsweredAgainFindsWhatTheFileHoldsNow) {
    const auto lookup = [](int32_t h, bool walkOn) {
        const Found f = get(h, 1, vmx::ModeEqual, "Rossi");
        if (f.status != vmx::Ok) return std::string("(none)");
        std::string seen = f.primary + " " + std::get<std::string>(f.record[2]);
        if (walkOn) seen += " > " + get(h, 1, vmx::ModeNext).primary;
        return seen;
    };
    const struct {
        const char* what;
        std::function<void(int32_t, const std::string&)> meanwhile;
        const char* seen;
    } cases[] = {
        {"nothing changed it", [](int32_t, const std::string&) {}, "00000001 nota > 00000002"},
        {"another connection changed it",
         [&](int32_t, const std::string& year) {
             sql(year + "AB.db", "UPDATE kk SET f3 = 'altrui' WHERE k = '00000001'");
         },
         "00000001 altrui > 00000002"},
        {"this connection wrote to the archive",
         [](int32_t h, const std::string&) {
             EXPECT_EQ(VmxPut(h, "00000001", keyed("Russo", "MI", "nota"), vmx::PutReplace),
                       vmx::Ok);
         },
         "00000002 seconda > 00000001"},
        {"what it read in a transaction was rolled back",
         [](int32_t h, const std::string&) {
             EXPECT_EQ(VmxBegin(h), vmx::Ok);
             EXPECT_EQ(VmxPut(h, "00000001", keyed("Rossi", "MI", "annullata"), vmx::PutReplace),
                       vmx::Ok);
             EXPECT_EQ(std::get<std::string>(get(h, 1, vmx::ModeEqual, "Rossi").record[2]),
                       "annullata");
             EXPECT_EQ(VmxRollback(h), vmx::Ok);
         },
         "00000001 nota > 00000002"},
    };
    int year = 2015;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string y = std::to_string(year++);
        int32_t h = make(y + "ABkk", 8, kKeyed);
        ASSERT_EQ(VmxPut(h, "00000001", keyed("Rossi", "MI", "nota"), vmx::PutInsert), vmx::Ok);
        ASSERT_EQ(VmxPut(h, "00000002", keyed("Rossi", "TO", "seconda"), vmx::PutInsert), vmx::Ok);
        ASSERT_EQ(VmxPut(h, "00000003", keyed("Verdi", "TO", "terza"), vmx::PutInsert), vmx::Ok);
        ASSERT_EQ(VmxBeginRead(h), vmx::Ok);
        EXPECT_EQ(lookup(h, false), "00000001 nota");
        EXPECT_EQ(lookup(h, false), "00000001 nota");
        ASSERT_EQ(VmxRollback(h), vmx::Ok);
        c.meanwhile(h, y);
        ASSERT_EQ(VmxBeginRead(h), vmx::Ok);
        ASSERT_EQ(get(h, 1, vmx::ModeEqual, "Verdi").status, vmx::Ok); // the cursor elsewhere
        EXPECT_EQ(lookup(h, true), c.seen);
        ASSERT_EQ(VmxRollback(h), vmx::Ok);
    }
}
