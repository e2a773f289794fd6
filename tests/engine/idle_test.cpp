// The connection a scope keeps after its last handle closes: it serves the next open only while
// the path still names the file it opened, holds no lock meanwhile, and sees others' writes.
#include "engine_fixture.h"

#include <cstdio>
#include <filesystem>

using namespace enginetest;

namespace {

class IdleScopes : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        int32_t h = make("2015ABiv", 8, kLayout);
        put(h, "K1");
        closeAll(); // the scope's connection is idle from here
    }
    static void put(int32_t h, const std::string& key) {
        ASSERT_EQ(VmxPut(h, key, {key, std::string("x")}, vmx::PutInsert), vmx::Ok) << key;
    }
    std::vector<std::string> keys() { return walk(open("2015ABiv"), 0); }

    static constexpr const char* kLayout = "x8$,$";
};

} // namespace

// The file goes away or another takes its place (a restore, a company made again): the next
// open reads the file the path names now.
TEST_F(IdleScopes, AReplacedOrRemovedFileIsNeverReadThroughTheOldConnection) {
    namespace fs = std::filesystem;
    const std::string file = path("2015AB.db");
    const std::string copy = path("copia.db");
    fs::copy_file(file, copy); // holds K1 alone
    put(open("2015ABiv"), "K2");
    closeAll();
    ASSERT_EQ(std::rename(copy.c_str(), file.c_str()), 0);
    EXPECT_EQ(keys(), (std::vector<std::string>{"K1"}));
    closeAll();

    ASSERT_TRUE(fs::remove(file));
    int32_t h = 7;
    EXPECT_EQ(VmxOpen(path("2015ABiv"), 0, 3, h, ""), vmx::Missing);
    EXPECT_FALSE(exists("2015AB.db"));
    // Made again with other fields: the old layout must not come back.
    ASSERT_EQ(VmxCreate(path("2015ABiv"), 8, 0, 0, 0, "x8$,#,$"), vmx::Ok);
    h = open("2015ABiv");
    EXPECT_TRUE(walk(h, 0).empty());
    EXPECT_EQ(VmxPut(h, "K3", {std::string("tre"), 3.0, std::string("c")}, vmx::PutInsert),
              vmx::Ok);
}

// The data folder itself goes away and another of the same name takes its place: the next open
// reads the new folder's file, not through the connection kept for the old one.
TEST_F(IdleScopes, AFolderPutInPlaceOfTheOldOneIsReadAnew) {
    namespace fs = std::filesystem;
    const fs::path cartella = fs::path(folder()).parent_path();
    const fs::path vecchia = cartella.string() + "-vecchia";
    fs::copy_file(path("2015AB.db"), path("copia.db")); // holds K1 alone
    put(open("2015ABiv"), "K2");
    closeAll();
    fs::rename(cartella, vecchia);
    ASSERT_TRUE(fs::create_directory(cartella));
    fs::rename(vecchia / "copia.db", cartella / "2015AB.db");
    EXPECT_EQ(keys(), (std::vector<std::string>{"K1"}));
    closeAll();
    fs::remove_all(vecchia);
}

// Another workstation writes while this one keeps the connection idle: it is neither blocked
// by a read left open nor hidden behind pages read before.
TEST_F(IdleScopes, AnotherProcessWritesBetweenOpensAndTheyShow) {
    int32_t h = open("2015ABiv");
    for (const char* k : {"K2", "K3", "K4"})
        put(h, k);
    ASSERT_EQ(VmxBOF(h, 0), vmx::Ok);
    ASSERT_EQ(get(h, 0, vmx::ModeNext).primary, "K1"); // a walk left halfway
    closeAll();
    const std::string name = path("2015ABiv");
    Child child([&](Child& parent) {
        int32_t writer = 0;
        VmxOpen(name, 0, 3, writer, "");
        vmx::Transaction t(writer);
        const int16_t put =
            VmxPut(writer, "K5", {std::string("K5"), std::string("y")}, vmx::PutInsert);
        parent.send(static_cast<char>(put == vmx::Ok ? t.commit() : put));
    });
    EXPECT_EQ(child.receive(), vmx::Ok);
    EXPECT_EQ(child.wait(), 0);
    EXPECT_EQ(keys(), (std::vector<std::string>{"K1", "K2", "K3", "K4", "K5"}));
}

// Another workstation makes the archive again with other fields while this one keeps it loaded:
// the next open reads and writes with the fields of now, checked at the first read under its
// lock; an archive it removes answers Missing at that read.
TEST_F(IdleScopes, AnArchiveMadeAgainElsewhereIsUsedWithItsFieldsOfNow) {
    const std::string name = path("2015ABiv");
    make("2015ABpr", 10, "&,$"); // the scope file stays when "iv" goes
    EXPECT_EQ(keys(), (std::vector<std::string>{"K1"}));
    closeAll(); // "iv" stays loaded, idle
    const auto elsewhere = [](const std::function<int16_t()>& body) {
        Child child([&](Child& parent) { parent.send(static_cast<char>(body())); });
        const char status = child.receive();
        EXPECT_EQ(child.wait(), 0);
        return status;
    };
    EXPECT_EQ(
        elsewhere([&] {
            int16_t s = VmxKill(name);
            if (s == vmx::Ok) s = VmxCreate(name, 8, 0, 0, 0, "x8$,#,$");
            int32_t w = 0;
            if (s == vmx::Ok) s = VmxOpen(name, 0, 3, w, "");
            if (s == vmx::Ok)
                s = VmxPut(w, "K9", {std::string("nove"), 9.0, std::string("x")}, vmx::PutInsert);
            return s;
        }),
        vmx::Ok);
    int32_t h = open("2015ABiv");
    const Found nine = get(h, 0, vmx::ModeEqual, "K9");
    ASSERT_EQ(nine.status, vmx::Ok);
    EXPECT_EQ(nine.record.size(), 3u);
    EXPECT_EQ(get(h, 0, vmx::ModeEqual, "K1").status, vmx::NotFound);
    EXPECT_EQ(VmxPut(h, "K2", {std::string("K2"), std::string("x")}, vmx::PutInsert),
              vmx::BadArgument); // shaped as the old fields
    EXPECT_EQ(VmxPut(h, "K8", {std::string("otto"), 8.0, std::string("y")}, vmx::PutInsert),
              vmx::Ok);
    closeAll();

    EXPECT_EQ(elsewhere([&] { return VmxKill(name); }), vmx::Ok);
    int32_t gone = 0;
    ASSERT_EQ(VmxOpen(name, 0, 3, gone, ""), vmx::Ok);
    EXPECT_EQ(get(gone, 0, vmx::ModeEqual, "K9").status, vmx::Missing);
    EXPECT_EQ(VmxClose(gone), vmx::Ok);
    // Opened afresh, as any archive this process has not loaded.
    EXPECT_EQ(VmxOpen(name, 0, 3, gone, ""), vmx::Missing);
}
