// A power cut at any moment of a save, on a filesystem that keeps a folder's entries (a name
// made, a name removed) only when the folder is fsynced, not on an fdatasync: the journal that
// undoes a write is on disk under its name before the write, and the commit that answered is on
// disk, its journal's removal included.
#include "engine/faultvfs.h"
#include "engine_fixture.h"
#include "support/sistemafile.h"

#include <filesystem>
#include <functional>
#include <set>
#include <sqlite3.h>

using namespace enginetest;

namespace {

namespace fs = std::filesystem;

// A journal of a transaction, or a spanning one's super-journal.
bool journalName(const std::string& name) {
    return name.ends_with("-journal") || name.find("-mj") != std::string::npos;
}

class PowerCut : public testsupport::SuDisco<EngineTest> {
protected:
    void SetUp() override {
        SuDisco::SetUp();
        thisYear = make("2015ABiv", 8, "x5$,#");
        nextYear = make("2016ABiv", 8, "x5$,#");
        company = make("ABpr", 10, "&,$");
    }
    void TearDown() override {
        faultvfs::observe({});
        sistemafile::smetti();
        sistemafile::entrateconfdatasync(true);
        SuDisco::TearDown();
    }

    // Before every write to a database file, each journal holding bytes on disk is also named
    // on disk, as a power cut then would leave it: without its name it undoes nothing.
    void watchWrites() {
        unnamed.clear();
        faultvfs::observe([this](faultvfs::Call call, bool journal) {
            if (call != faultvfs::Call::Write || journal) return SQLITE_OK;
            const sistemafile::Immagine survives = sistemafile::immagine();
            for (const auto& entry : fs::directory_iterator(folder())) {
                const std::string name = entry.path().filename().string();
                std::error_code e;
                if (journalName(name) && fs::file_size(entry.path(), e) > 0 && !e &&
                    !survives.count(name))
                    unnamed.insert(name);
            }
            return SQLITE_OK;
        });
    }

    int32_t thisYear = 0;
    int32_t nextYear = 0;
    int32_t company = 0;
    std::set<std::string> unnamed;
};

} // namespace

TEST_F(PowerCut, ACommitThatAnsweredIsOnDiskTheMomentAfter) {
    const vmx::Record row{std::string("00001"), 12.5};
    const auto counter = [](int32_t n) { return vmx::Record{n, std::string()}; };
    struct Case {
        const char* name;
        std::function<int16_t()> save;
    };
    const Case cases[] = {
        {"one scope",
         [&] {
             vmx::Transaction t(thisYear);
             if (VmxPut(thisYear, "10000001", row, vmx::PutInsert) != vmx::Ok ||
                 VmxPut(thisYear, "10000002", row, vmx::PutInsert) != vmx::Ok)
                 return int16_t{-1};
             return t.commit();
         }},
        {"a company and two years (a super-journal)",
         [&] {
             vmx::Transaction t({thisYear, nextYear, company});
             if (VmxPut(thisYear, "10000003", row, vmx::PutInsert) != vmx::Ok ||
                 VmxPut(nextYear, "10000003", row, vmx::PutInsert) != vmx::Ok ||
                 VmxPut(company, "iv", counter(3), vmx::PutInsert) != vmx::Ok)
                 return int16_t{-1};
             return t.commit();
         }},
        {"a write outside a transaction",
         [&] { return VmxPut(thisYear, "10000004", row, vmx::PutInsert); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const faultvfs::Snapshot before = faultvfs::snapshot(folder());
        sistemafile::entrateconfdatasync(false);
        sistemafile::sorveglia(folder());
        watchWrites();
        const int16_t status = c.save();
        const sistemafile::Immagine cut = sistemafile::immagine();
        faultvfs::observe({});
        sistemafile::smetti();
        sistemafile::entrateconfdatasync(true);
        ASSERT_EQ(status, vmx::Ok);
        EXPECT_EQ(unnamed, std::set<std::string>{});
        const faultvfs::Snapshot after = faultvfs::snapshot(folder());
        ASSERT_NE(faultvfs::differences(before, after), std::vector<std::string>{});

        for (const auto& [name, bytes] : cut)
            EXPECT_FALSE(journalName(name)) << name;
        const std::string restarted = path("dopo");
        fs::create_directory(restarted);
        sistemafile::ripristina(restarted, cut);
        const faultvfs::Snapshot found = faultvfs::snapshot(restarted);
        for (const auto& [file, check] : found.integrity)
            EXPECT_EQ(check, "ok|\n") << file;
        EXPECT_EQ(faultvfs::differences(after, found), std::vector<std::string>{});
        fs::remove_all(restarted);
    }
}
