// Archive names, scope files, creation over an existing archive, and removal.
#include "engine_fixture.h"

#include <sqlite3.h>

using namespace enginetest;

namespace {

class Archives : public EngineTest {};

// Two text fields, the first indexed on 8 characters: "Cassa contante" is found on key 1 by "Cassa
// co".
constexpr const char* kPair = "x8$,$";

} // namespace

TEST_F(Archives, ScopeFilesLandWhereTheNameSays) {
    struct Case {
        const char* name;
        const char* file;
    };
    // A leading "2015AB" or "AB" names the scope file and the rest is the archive's code, so in
    // 2015ABKra the capital K belongs to the code. Names without such a prefix share
    // installazione.db.
    for (const Case& c :
         {Case{"2015ABpp", "2015AB.db"}, Case{"ABba", "AB.db"}, Case{"dataz", "installazione.db"},
          Case{"2015ABKra", "2015AB.db"}, Case{"temppc", "installazione.db"}}) {
        EXPECT_EQ(VmxCreate(path(c.name), 8, 0, 0, 0, kPair), vmx::Ok) << c.name;
        EXPECT_TRUE(exists(c.file)) << c.name;
    }
    for (const char* stray : {"2015ABpp.db", "ABba.db", "dataz.db", "2015ABpp", "ba.db"})
        EXPECT_FALSE(exists(stray)) << stray;
    EXPECT_EQ(VmxCreate(path("2016AB") + "pc", 5, 0, 0, 0, kPair), vmx::Ok);
    EXPECT_TRUE(exists("2016AB.db"));
}

TEST_F(Archives, CodesMatchWithoutRegardToCase) {
    int32_t created = make("2015ABkra", 8, kPair);
    // Both handles must reach one archive: what is put through this one is read through the other,
    // though the names differ in case.
    int32_t opened = open("2015ABKra");
    ASSERT_EQ(VmxPut(opened, "00000001", texts({"uno"}, 2), vmx::PutInsert), vmx::Ok);
    EXPECT_EQ(get(created, 0, vmx::ModeEqual, "00000001").status, vmx::Ok);
    EXPECT_EQ(VmxCreate(path("2015ABKRA"), 8, 0, 0, 0, kPair), vmx::Ok);
    EXPECT_EQ(get(open("2015ABkRa"), 0, vmx::ModeEqual, "00000001").status, vmx::Ok);
}

TEST_F(Archives, CreateOverAnExistingArchiveKeepsItsRecords) {
    int32_t h = make("2015ABcc", 5, kPair);
    ASSERT_EQ(VmxPut(h, "99999", texts({"Cassa contante"}, 2), vmx::PutInsert), vmx::Ok);
    // Leaving out the comma changes only the text of the descriptor. An existing archive is
    // compared by its fields, so this create succeeds and changes nothing.
    EXPECT_EQ(VmxCreate(path("2015ABcc"), 5, 0, 0, 0, "x8$$"), vmx::Ok); // same fields
    EXPECT_EQ(VmxCreate(path("2015ABcc"), 5, 0, 0, 0, "x8$,$,#"), vmx::BadArgument);
    // The fields agree here, but 6 in place of 5 is enough for a refusal.
    EXPECT_EQ(VmxCreate(path("2015ABcc"), 6, 0, 0, 0, kPair), vmx::BadArgument);
    // With no handle left open, the next create and open must go by what the file holds.
    closeAll();
    EXPECT_EQ(VmxCreate(path("2015ABcc"), 5, 0, 0, 0, kPair), vmx::Ok);
    Found found = get(open("2015ABcc"), 1, vmx::ModeEqual, "Cassa co");
    EXPECT_EQ(found.status, vmx::Ok);
    EXPECT_EQ(found.primary, "99999");
}

TEST_F(Archives, MissingArchivesAnswer13) {
    // Starts non-zero so that the check for 0 shows a failed open clearing the handle.
    int32_t h = 77;
    EXPECT_EQ(VmxOpen(path("2015ABpp"), 0, 3, h, ""), vmx::Missing); // no scope file
    EXPECT_EQ(h, 0);
    EXPECT_EQ(VmxOpen(folder() + "nowhere/2015ABpp", 0, 3, h, ""), vmx::Missing);
    EXPECT_FALSE(exists("2015AB.db")); // an open creates nothing
    // Now the scope file exists, so the next open misses on the code inside it and no longer on
    // the file.
    ASSERT_EQ(VmxCreate(path("2015ABiv"), 8, 0, 0, 0, kPair), vmx::Ok);
    EXPECT_EQ(VmxOpen(path("2015ABpp"), 0, 3, h, ""), vmx::Missing); // not in the scope
    EXPECT_EQ(VmxKill(path("2015ABpp")), vmx::Missing);
    EXPECT_EQ(VmxKill(path("2016ABiv")), vmx::Missing);
}

TEST_F(Archives, KillRemovesTheArchiveThenTheEmptyScopeFile) {
    int32_t iv = make("2015ABiv", 8, kPair);
    ASSERT_EQ(VmxPut(iv, "1", texts({"a"}, 2), vmx::PutInsert), vmx::Ok);
    ASSERT_EQ(VmxLock(iv, "1"), vmx::Ok);
    // A second archive in the same scope, which keeps 2015AB.db in place when the first is
    // removed.
    make("2015ABia", 8, kPair);
    // Refused while a handle is open on the archive; after closeAll the same kill goes through.
    EXPECT_EQ(VmxKill(path("2015ABiv")), vmx::InUse);
    closeAll();

    EXPECT_EQ(VmxKill(path("2015ABIV")), vmx::Ok);
    int32_t h = 0;
    EXPECT_EQ(VmxOpen(path("2015ABiv"), 0, 3, h, ""), vmx::Missing);
    EXPECT_TRUE(exists("2015AB.db"));
    EXPECT_EQ(VmxCreate(path("2015ABiv"), 8, 0, 0, 0, kPair), vmx::Ok); // made anew: empty
    EXPECT_TRUE(walk(open("2015ABiv"), 0).empty());
    closeAll();

    EXPECT_EQ(VmxKill(path("2015ABiv")), vmx::Ok);
    // The last archive takes the scope file and its .lck file with it.
    EXPECT_EQ(VmxKill(path("2015ABia")), vmx::Ok);
    EXPECT_FALSE(exists("2015AB.db"));
    EXPECT_FALSE(exists("2015AB.db.lck"));
    EXPECT_EQ(VmxKill(path("2015ABia")), vmx::Missing);
}

TEST_F(Archives, NamesAndDescriptorsAreCheckedFirst) {
    int32_t h = 5;
    // The code becomes a table name, so punctuation, accented letters and an empty name are
    // refused. BadArgument instead of Missing from open and kill shows that the name is checked
    // before any file is looked for.
    for (const std::string bad : {"2015ABp-p", "pc\"; DROP TABLE x; --", "2015AB.pp", "2015AB_pp",
                                  "citt\xC3\xA0", "", "dati/"}) {
        EXPECT_EQ(VmxCreate(path(bad), 8, 0, 0, 0, kPair), vmx::BadArgument) << bad;
        EXPECT_EQ(VmxOpen(path(bad), 0, 3, h, ""), vmx::BadArgument) << bad;
        EXPECT_EQ(VmxKill(path(bad)), vmx::BadArgument) << bad;
    }
    EXPECT_EQ(VmxCreate(path("2015ABpp"), 8, 0, 0, 0, "x8$,?"), vmx::BadArgument);
    EXPECT_EQ(VmxCreate(path("2015ABpp"), 0, 0, 0, 0, kPair), vmx::BadArgument);
    // Neither file may appear, since a refused create must stop before it makes the scope file.
    EXPECT_FALSE(exists("2015AB.db"));
    EXPECT_FALSE(exists("installazione.db"));
}

// A closed archive stays loaded while its scope is open; it must not outlive a replacement by
// another connection, nor its own removal.
TEST_F(Archives, AReopenedArchiveHasTheLayoutOfNow) {
    int32_t keeper = make("2015ABpr", 10, "&,$"); // holds the scope open throughout
    int32_t h = make("2015ABxx", 8, kPair);
    ASSERT_EQ(VmxPut(h, "K1", {std::string("uno"), std::string("a")}, vmx::PutInsert), vmx::Ok);
    ASSERT_EQ(VmxClose(h), vmx::Ok);
    EXPECT_EQ(VmxKill(path("2015ABxx")), vmx::Ok); // not in use once closed
    ASSERT_EQ(VmxCreate(path("2015ABxx"), 8, 0, 0, 0, "x8$,#,$"), vmx::Ok);
    h = open("2015ABxx");
    EXPECT_EQ(get(h, 0, vmx::ModeEqual, "K1").status, vmx::NotFound);
    // Three values with a number in the middle fit "x8$,#,$" but not the two texts of kPair, so
    // this put fails if the old layout is still in use.
    ASSERT_EQ(VmxPut(h, "K2", {std::string("due"), 2.5, std::string("b")}, vmx::PutInsert),
              vmx::Ok);
    ASSERT_EQ(VmxClose(h), vmx::Ok);

    // Another workstation removes it and makes it again with other fields.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path("2015AB.db").c_str(), &db), SQLITE_OK);
        // An archive is a table named by its code and a row in vmx_catalogue. Both go through a
        // separate SQLite connection, so the engine is not told, while keeper still holds the
        // scope open.
        EXPECT_EQ(sqlite3_exec(db, "DROP TABLE xx; DELETE FROM vmx_catalogue WHERE code = 'xx'",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // Succeeds only if the engine notices the removal: against the remembered three fields, "$"
    // would be a mismatch and answer BadArgument.
    ASSERT_EQ(VmxCreate(path("2015ABxx"), 8, 0, 0, 0, "$"), vmx::Ok);
    h = open("2015ABxx");
    EXPECT_EQ(VmxPut(h, "K3", {std::string("tre")}, vmx::PutInsert), vmx::Ok);
    Found found = get(h, 0, vmx::ModeEqual, "K3");
    EXPECT_EQ(found.record, (vmx::Record{std::string("tre")}));
    // The handle held open throughout still works: NotFound is the plain answer for a key never
    // written.
    EXPECT_EQ(get(keeper, 0, vmx::ModeEqual, "x").status, vmx::NotFound);
}
