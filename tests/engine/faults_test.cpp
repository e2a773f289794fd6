// Saves through a file layer that fails one call at a time: a save reported failed has
// written nothing, one reported done is whole, and nothing of a save runs outside its
// transaction.
#include "engine/faultvfs.h"
#include "engine_fixture.h"
#include "support/sistemafile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <utility>

using namespace enginetest;

namespace {

class Faults : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        iv = make("2015ABiv", 8, "x5$,#");
        pr = make("2015ABpr", 10, "&,$");
        ASSERT_EQ(VmxPut(pr, "iv", counter(0), vmx::PutInsert), vmx::Ok);
    }
    static vmx::Record counter(int32_t value) { return {value, std::string()}; }
    int32_t number() {
        const Found f = get(pr, 0, vmx::ModeEqual, "iv");
        return f.status == vmx::Ok ? std::get<int32_t>(f.record[0]) : -1;
    }
    // A registration as the program's windows make one: the counter lock, then in one
    // transaction the next number and the record under it.
    bool registra(const std::vector<int32_t>& scopes) {
        if (VmxLock(pr, "iv") != vmx::Ok) return false;
        bool done = false;
        {
            vmx::Transaction t(scopes);
            const int32_t n = number() + 1;
            const std::string key = std::to_string(10000000 + n);
            done = t.status() == vmx::Ok && n > 0 &&
                   VmxPut(pr, "iv", counter(n), vmx::PutReplace) == vmx::Ok &&
                   VmxPut(iv, key, {std::string("00001"), 12.5}, vmx::PutInsert) == vmx::Ok;
            for (size_t i = 1; done && i < scopes.size(); ++i)
                done = VmxPut(scopes[i], key, {std::string("x")}, vmx::PutInsert) == vmx::Ok;
            done = done && t.commit() == vmx::Ok;
        }
        VmxUnlock(pr, "iv");
        return done;
    }
    // What this process reads back, not only what is on disk: the saves done, once each.
    void registrate(int done, const std::vector<int32_t>& scopes) {
        EXPECT_EQ(number(), done);
        for (int32_t h : scopes)
            EXPECT_EQ(walk(h == pr ? iv : h, 0).size(), static_cast<size_t>(done));
    }

    // A fault for guastoapertura: the first open of the folder after a file of it whose name
    // begins with prefix was made and removed fails with error, once.
    sistemafile::GuastoApertura apertacartella(const std::string& prefix, int error, bool* hit) {
        *hit = false;
        auto made = std::make_shared<std::string>();
        return [=, this](const std::string& p, int flags) {
            const std::filesystem::path file(p);
            if ((flags & O_CREAT) && file.filename().string().rfind(prefix, 0) == 0) *made = p;
            std::error_code e;
            if (*hit || made->empty() || std::filesystem::exists(*made) || !(flags & O_DIRECTORY) ||
                !std::filesystem::equivalent(file, folder(), e))
                return 0;
            *hit = true;
            return error;
        };
    }

    void sweepover(const std::vector<int32_t>& scopes) {
        const faultvfs::Sweep sweep =
            faultvfs::sweep(folder(), {[&] { return registra(scopes); },
                                       [&](int, int done) { registrate(done, scopes); },
                                       [&](int done) { registrate(done, scopes); }});
        EXPECT_GT(sweep.refused, 0);
    }

    int32_t iv = 0;
    int32_t pr = 0;
};

} // namespace

TEST_F(Faults, AFailedCallAnywhereInASaveWritesNothing) {
    sweepover({pr});
}

TEST_F(Faults, AFailedCallAnywhereInASaveOverTwoYearsWritesNothingInEither) {
    sweepover({pr, make("2016ABxx", 8, "$")});
}

TEST_F(Faults, ATransactionTheDatabaseRolledBackRefusesEveryStatementUntilItsRollback) {
    ASSERT_EQ(VmxBegin(pr), vmx::Ok);
    ASSERT_EQ(VmxPut(pr, "iv", counter(1), vmx::PutReplace), vmx::Ok);
    ASSERT_EQ(VmxPut(iv, "00000001", {std::string("00001"), 12.5}, vmx::PutInsert), vmx::Ok);
    // The journal's first write, handed over at the commit, finds the disk full: SQLite ends
    // the transaction by itself.
    faultvfs::arm(faultvfs::Call::Write, 1, SQLITE_FULL);
    EXPECT_EQ(VmxCommit(pr), vmx::DiskFull);
    faultvfs::disarm();
    EXPECT_EQ(VmxPut(iv, "00000002", {std::string("00002"), 1.0}, vmx::PutInsert),
              vmx::TransactionLost);
    EXPECT_EQ(VmxDelete(pr, "iv"), vmx::TransactionLost);
    EXPECT_EQ(get(iv, 0, vmx::ModeEqual, "00000001").status, vmx::TransactionLost);
    EXPECT_EQ(get(pr, 0, vmx::ModeEqual, "iv").status, vmx::TransactionLost);
    EXPECT_EQ(VmxCommit(pr), vmx::TransactionLost);
    EXPECT_EQ(VmxRollback(pr), vmx::Ok);
    EXPECT_EQ(number(), 0);
    EXPECT_EQ(get(iv, 0, vmx::ModeEqual, "00000001").status, vmx::NotFound);
    EXPECT_EQ(VmxPut(iv, "00000002", {std::string("00002"), 1.0}, vmx::PutInsert), vmx::Ok);
}

// The folder sync after the removal that commits (the journal's, or the super-journal's over two
// years) is the commit's last step: when the disk refuses it the transaction is stored, and the
// commit says so rather than that it failed, which would have it saved twice.
TEST_F(Faults, ACommitWhoseLastFolderSyncFailsAnswersItStored) {
    struct Caso {
        const char* nome;
        bool dueanni;
        const char* rimosso; // the removal whose folder sync fails
        int errore;
        bool apertura; // the folder's open for its sync fails, not the sync
    };
    const Caso casi[] = {
        {"one year", false, "2015AB.db-journal", EIO, false},
        {"one year, disk full", false, "2015AB.db-journal", ENOSPC, false},
        {"two years", true, "2015AB.db-mj", EIO, false},
        {"one year, the folder not opened", false, "2015AB.db-journal", EMFILE, true},
    };
    const int32_t altro = make("2016ABxx", 8, "$");
    int fatte = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::vector<int32_t> ambiti{pr};
        if (c.dueanni) ambiti.push_back(altro);
        bool colpito = false;
        if (c.apertura)
            sistemafile::guastoapertura(apertacartella(c.rimosso, c.errore, &colpito));
        else
            sistemafile::guastosincronizza(
                sistemafile::dopolarimozione(folder(), c.rimosso, c.errore, &colpito));
        int16_t stato = -1;
        {
            vmx::Transaction t(ambiti);
            const std::string key = std::to_string(10000001 + fatte);
            ASSERT_EQ(VmxPut(pr, "iv", counter(fatte + 1), vmx::PutReplace), vmx::Ok);
            ASSERT_EQ(VmxPut(iv, key, {std::string("00001"), 12.5}, vmx::PutInsert), vmx::Ok);
            if (c.dueanni) {
                ASSERT_EQ(VmxPut(altro, key, {std::string("x")}, vmx::PutInsert), vmx::Ok);
            }
            stato = t.commit();
        }
        sistemafile::guastosincronizza({});
        sistemafile::guastoapertura({});
        EXPECT_TRUE(colpito);
        EXPECT_EQ(stato, vmx::StoredDiskError);
        ++fatte;
        registrate(fatte, {pr});
        if (c.dueanni) {
            EXPECT_EQ(walk(altro, 0).size(), 1u);
        }
        EXPECT_FALSE(exists("2015AB.db-journal"));
        // The transaction is over: the next one begins and commits as any other.
        ASSERT_TRUE(registra({pr}));
        ++fatte;
    }
    // A write outside a transaction commits on its own, the same way.
    const std::pair<const char*, std::function<int16_t()>> scritture[] = {
        {"rewrite", [&] { return VmxPut(pr, "iv", counter(99), vmx::PutReplace); }},
        {"insert",
         [&] {
             return VmxPut(iv, "00000099", {std::string("x"), 1.0}, vmx::PutInsert);
         }},
        {"delete", [&] { return VmxDelete(iv, "00000099"); }},
    };
    for (const auto& [nome, scrivi] : scritture) {
        SCOPED_TRACE(nome);
        bool colpito = false;
        sistemafile::guastosincronizza(
            sistemafile::dopolarimozione(folder(), "2015AB.db-journal", EIO, &colpito));
        const int16_t stato = scrivi();
        sistemafile::guastosincronizza({});
        EXPECT_TRUE(colpito);
        EXPECT_EQ(stato, vmx::StoredDiskError);
    }
    EXPECT_EQ(number(), 99);
    EXPECT_EQ(get(iv, 0, vmx::ModeEqual, "00000099").status, vmx::NotFound);
    EXPECT_EQ(walk(iv, 0).size(), static_cast<size_t>(fatte));
}

// A commit the disk refuses, at the sync of its journal, of the folder that must hold the
// journal's name before the database is written, or of the database file, tells the system's
// reason: a full disk or quota as a full disk, any other error as such, never one carried over
// from the commit before. Nothing of it is stored.
TEST_F(Faults, ACommitTheDiskRefusesTellsTheSystemsReason) {
    struct Caso {
        const char* file; // whose first sync fails
        int errore;
        int16_t stato;
        bool cartella = false; // its folder's syncs fail instead, while it is there
    };
    const Caso casi[] = {
        {"2015AB.db-journal", ENOSPC, vmx::DiskFull},
        {"2015AB.db-journal", EIO, vmx::IoError},
        {"2015AB.db-journal", EDQUOT, vmx::DiskFull},
        {"2015AB.db-journal", EIO, vmx::IoError, true},
        {"2015AB.db", ENOSPC, vmx::DiskFull},
        {"2015AB.db", EIO, vmx::IoError},
    };
    int fatte = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.errore));
        bool colpito = false;
        sistemafile::guastosincronizza([&](const std::string& percorso, bool cartella) {
            if (c.cartella) {
                if (!cartella || !exists(c.file)) return 0;
            } else if (colpito || cartella ||
                       std::filesystem::path(percorso).filename() != c.file) {
                return 0;
            }
            colpito = true;
            return c.errore;
        });
        int16_t stato = -1;
        {
            vmx::Transaction t({pr});
            ASSERT_EQ(VmxPut(pr, "iv", counter(fatte + 1), vmx::PutReplace), vmx::Ok);
            ASSERT_EQ(VmxPut(iv, std::to_string(10000001 + fatte), {std::string("00001"), 1.0},
                             vmx::PutInsert),
                      vmx::Ok);
            stato = t.commit();
        }
        sistemafile::guastosincronizza({});
        EXPECT_TRUE(colpito);
        EXPECT_EQ(stato, c.stato);
        registrate(fatte, {pr});
        ASSERT_TRUE(registra({pr}));
        ++fatte;
    }
}

// Removing the last archive of a database file is stored when only the folder sync of its
// commit failed: the emptied file goes as after any removal.
TEST_F(Faults, TheLastArchiveRemovedWithADiskWarningTakesItsFileAway) {
    ASSERT_EQ(VmxClose(make("2016ABxx", 8, "$")), vmx::Ok);
    ASSERT_TRUE(exists("2016AB.db"));
    bool colpito = false;
    sistemafile::guastosincronizza(
        sistemafile::dopolarimozione(folder(), "2016AB.db-journal", EIO, &colpito));
    const int16_t stato = VmxKill(path("2016ABxx"));
    sistemafile::guastosincronizza({});
    EXPECT_TRUE(colpito);
    EXPECT_EQ(stato, vmx::StoredDiskError);
    EXPECT_FALSE(exists("2016AB.db"));
}
