// The engine's upkeep of archives and database files.
#include "engine/faultvfs.h"
#include "engine/maintenance.h"
#include "engine/vmx.h"
#include "manutenzione_supporto.h"
#include "support/datafolder.h"

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace manutenzione;

namespace {

// Two texts and a number, in the order in which riga fills a Record; the two have to change
// together.
constexpr const char* kDescrittore = "x10$,$,#";

vmx::Record riga(const std::string& nome, const std::string& nota, double importo) {
    return {nome, nota, importo};
}

// Handles opened through apri are remembered in aperti, so a test that stops at a failed ASSERT
// still has them closed before the data folder is torn down.
class Manutenzione : public testsupport::DataFolderTest {
protected:
    void TearDown() override {
        for (int32_t h : aperti)
            VmxClose(h);
        DataFolderTest::TearDown();
    }

    // Uses EXPECT because an ASSERT needs a function returning void. The name carries scope and
    // archive code together: "2026ABiv" is the archive "iv" inside the file 2026AB.db.
    int32_t apri(const std::string& nome) {
        int32_t h = 0;
        EXPECT_EQ(VmxOpen(path(nome), 0, 3, h, ""), vmx::Ok) << nome;
        aperti.push_back(h);
        return h;
    }
    void chiudi(int32_t h) {
        EXPECT_EQ(VmxClose(h), vmx::Ok);
        // Forgetting the handle here keeps TearDown from closing it a second time.
        std::erase(aperti, h);
    }

    // An archive of n records named "k00000000" ... with a name index, closed again.
    void riempi(const std::string& nome, int n) {
        ASSERT_EQ(VmxCreate(path(nome), 8, 0, 0, 0, kDescrittore), vmx::Ok);
        int32_t h = apri(nome);
        // One transaction covers the whole fill, and it has to be committed while the handle is
        // still open. An ASSERT that fails in the loop leaves before the commit.
        vmx::Transaction insieme(h);
        for (int i = 0; i < n; ++i) {
            char chiave[16];
            std::snprintf(chiave, sizeof chiave, "%08d", i);
            // For i = 3 the key is "00000003" and the name "k00000003". The 300-character note
            // gives the table bulk: 200 records carry 60,000 characters of notes.
            ASSERT_EQ(VmxPut(h, chiave, riga("k" + std::string(chiave), std::string(300, 'n'), i),
                             vmx::PutInsert),
                      vmx::Ok);
        }
        ASSERT_EQ(insieme.commit(), vmx::Ok);
        chiudi(h);
    }

    // Returns the primary key of the record found through the given key: 0 looks up the primary
    // key itself, 1 the name. A "-" stands for every result other than Ok, so it does not tell a
    // missing record from a failed read.
    std::string trova(int32_t h, int16_t chiave, const std::string& valore) {
        std::string k, primaria;
        vmx::Record r;
        return VmxGet(h, chiave, vmx::ModeEqual, valore, k, primaria, r) == vmx::Ok ? primaria
                                                                                    : "-";
    }

    std::vector<int32_t> aperti;
};

TEST_F(Manutenzione, AHealthyArchivePassesAndKeepsItsRecordsThroughARebuild) {
    riempi("2026ABiv", 40);
    const Contenuto prima = contenuto(path("2026AB.db"));
    // Starts non-empty so that the comparison below proves a successful check clears the text.
    std::string messaggio = "x";
    EXPECT_EQ(VmxCheck(path("2026ABiv"), messaggio), vmx::Ok);
    EXPECT_EQ(messaggio, "");
    EXPECT_EQ(VmxReindex(path("2026ABiv")), vmx::Ok);
    EXPECT_EQ(contenuto(path("2026AB.db")), prima);
    EXPECT_EQ(VmxCheckDatabase(path("2026AB.db"), messaggio), vmx::Ok) << messaggio;
    EXPECT_EQ(VmxVerifyDatabase(path("2026AB.db"), messaggio), vmx::Ok) << messaggio;
}

TEST_F(Manutenzione, AnIndexOutOfStepIsFoundAndRebuilt) {
    riempi("2026ABiv", 5);
    // The archive is closed at this point. Afterwards the name lookup misses k00000000, and the
    // rebuild has to bring it back.
    disallineaindice(path("2026AB.db"), "iv", "i1");
    std::string messaggio;
    EXPECT_EQ(VmxCheck(path("2026ABiv"), messaggio), vmx::IoError);
    EXPECT_EQ(messaggio, "indici non allineati ai record");
    // Opening succeeds although the index is out of step. This same handle stays open through the
    // rebuild and is used again after it, without reopening.
    int32_t h = apri("2026ABiv");
    EXPECT_EQ(trova(h, 1, "k00000000"), "-"); // the index no longer leads to it

    // A rebuild while the archive is open in this process: its handle reads afresh.
    EXPECT_EQ(VmxReindex(path("2026ABiv")), vmx::Ok);
    EXPECT_EQ(VmxCheck(path("2026ABiv"), messaggio), vmx::Ok) << messaggio;
    EXPECT_EQ(trova(h, 1, "k00000000"), "00000000");
}

TEST_F(Manutenzione, ADamagedTableIsReportedAndARebuildChangesNothing) {
    riempi("2026ABiv", 200);
    riempi("2026ABpp", 3);
    faultvfs::damageTable(path("2026AB.db"), "iv");
    // Taken after the damage, so the later comparison shows that the refused rebuild left the
    // table just as it found it.
    const std::string pagine = paginedi(path("2026AB.db"), "iv");

    std::string messaggio;
    EXPECT_EQ(VmxCheck(path("2026ABiv"), messaggio), vmx::IoError);
    EXPECT_FALSE(messaggio.empty());
    EXPECT_NE(VmxReindex(path("2026ABiv")), vmx::Ok);
    EXPECT_EQ(paginedi(path("2026AB.db"), "iv"), pagine);
    // Both whole-file checks fail because of the one damaged table, while the check of a single
    // archive judges that archive alone.
    EXPECT_NE(VmxCheckDatabase(path("2026AB.db"), messaggio), vmx::Ok);
    EXPECT_NE(VmxVerifyDatabase(path("2026AB.db"), messaggio), vmx::Ok);
    // The other archive of the file is sound on its own.
    EXPECT_EQ(VmxCheck(path("2026ABpp"), messaggio), vmx::Ok) << messaggio;
}

TEST_F(Manutenzione, MissingArchivesAndFiles) {
    std::string messaggio;
    // First the file itself does not exist; after riempi it exists but holds just "pp". Both cases
    // give the same Missing code.
    EXPECT_EQ(VmxCheck(path("2026ABiv"), messaggio), vmx::Missing);
    EXPECT_EQ(messaggio, "archivio mancante");
    riempi("2026ABpp", 1);
    EXPECT_EQ(VmxCheck(path("2026ABiv"), messaggio), vmx::Missing);
    EXPECT_EQ(VmxReindex(path("2026ABiv")), vmx::Missing);
    EXPECT_EQ(VmxCheckDatabase(path("2030AB.db"), messaggio), vmx::Missing);
    EXPECT_EQ(VmxVerifyDatabase(path("2030AB.db"), messaggio), vmx::Missing);

    // For a file that is no database the exact code is left open; it must merely differ from Ok.
    scrivifile(path("ZZ.db"), "not a database at all, just some text of the right length....");
    EXPECT_NE(VmxCheckDatabase(path("ZZ.db"), messaggio), vmx::Ok);
    EXPECT_NE(VmxVerifyDatabase(path("ZZ.db"), messaggio), vmx::Ok);
    // An empty file is present, so it is not Missing: both checks report that the catalogue is
    // absent.
    scrivifile(path("ZY.db"), "");
    EXPECT_EQ(VmxCheckDatabase(path("ZY.db"), messaggio), vmx::IoError);
    EXPECT_EQ(messaggio, "catalogo mancante");
    EXPECT_EQ(VmxVerifyDatabase(path("ZY.db"), messaggio), vmx::IoError);
    EXPECT_EQ(messaggio, "catalogo mancante");
}

TEST_F(Manutenzione, ReplaceTakesTheSourceRecordsWithTheTargetsOwnIndexes) {
    // 41 fields: counting from 0, the # fields are 19 to 24 and the single % is field 30. The
    // record below has to hold a double or an int16_t in exactly those places and text elsewhere.
    const std::string pc = "x30$,$,$,$,$,$,x16$,$,$,$,x2$,$,x10$,$,$,$,$,$,$,#,#,#,#,#,#,$,$,$,$,$,"
                           "%,$,$,$,$,$,$,$,$,$,$";
    ASSERT_EQ(VmxCreate(path("2026ABpc"), 5, 0, 0, 0, pc), vmx::Ok);
    ASSERT_EQ(VmxCreate(path("2026ABtemppc"), 5, 0, 0, 0, pc), vmx::Ok);
    int32_t vecchio = apri("2026ABpc");
    vmx::Record r(41, std::string());
    for (int i = 19; i < 25; ++i)
        r[static_cast<size_t>(i)] = 0.0;
    r[30] = int16_t{0};
    r[0] = std::string("Vecchio");
    ASSERT_EQ(VmxPut(vecchio, "00099", r, vmx::PutInsert), vmx::Ok);
    chiudi(vecchio);
    int32_t nuovo = apri("2026ABtemppc");
    // The record is reused, so just the name and field 10 change. Bianchi gets 00051 and Azzurri
    // 00052: key order and name order differ, which lets the lookups below tell the indexes apart.
    for (const char* nome : {"Bianchi", "Azzurri"}) {
        r[0] = std::string(nome);
        r[10] = std::string("c");
        ASSERT_EQ(
            VmxPut(nuovo, std::string("000") + (nome[0] == 'B' ? "51" : "52"), r, vmx::PutInsert),
            vmx::Ok);
    }

    // The source is still open through nuovo, which is enough to refuse; the next attempt has the
    // target open instead.
    EXPECT_EQ(VmxReplace(path("2026ABpc"), path("2026ABtemppc")), vmx::InUse);
    chiudi(nuovo);
    int32_t aperto = apri("2026ABpc");
    EXPECT_EQ(VmxReplace(path("2026ABpc"), path("2026ABtemppc")), vmx::InUse);
    chiudi(aperto);
    // A source in another scope, 2025AB, is a bad argument, not a missing archive, although it was
    // not created. An existing source with a different descriptor is refused the same way.
    EXPECT_EQ(VmxReplace(path("2026ABpc"), path("2025ABtemppc")), vmx::BadArgument);
    riempi("2026ABiv", 1);
    EXPECT_EQ(VmxReplace(path("2026ABpc"), path("2026ABiv")), vmx::BadArgument);

    ASSERT_EQ(VmxReplace(path("2026ABpc"), path("2026ABtemppc")), vmx::Ok);
    int32_t h = apri("2026ABpc");
    // The old record is gone: the records are replaced, not merged.
    EXPECT_EQ(trova(h, 0, "00099"), "-");
    EXPECT_EQ(trova(h, 1, "Azzurri"), "00052");
    // This key joins field 10 and the name, "c" + "Bianchi", so the lookup works only if the
    // target's own index was filled from the new records.
    EXPECT_EQ(trova(h, vmx::KeyKindName, "cBianchi"), "00051"); // the chart's own order
    std::string messaggio;
    EXPECT_EQ(VmxCheck(path("2026ABpc"), messaggio), vmx::Ok) << messaggio;
    EXPECT_EQ(VmxCheck(path("2026ABtemppc"), messaggio), vmx::Ok) << messaggio;
}

TEST_F(Manutenzione, ArchivesOfAFileAndWhetherThisProcessHoldsIt) {
    riempi("2026ABiv", 1);
    riempi("2026ABpp", 1);
    std::vector<std::string> codici;
    EXPECT_EQ(VmxArchives(path("2026AB.db"), codici), vmx::Ok);
    EXPECT_EQ(codici, (std::vector<std::string>{"iv", "pp"}));
    EXPECT_EQ(VmxArchives(path("2025AB.db"), codici), vmx::Missing);

    // riempi closed its handles. One open archive, here "pp", is enough to make the whole file
    // count as in use.
    EXPECT_FALSE(VmxScopeInUse(path("2026AB.db")));
    int32_t h = apri("2026ABpp");
    EXPECT_TRUE(VmxScopeInUse(path("2026AB.db")));
    EXPECT_FALSE(VmxScopeInUse(path("2025AB.db")));
    chiudi(h);
    EXPECT_FALSE(VmxScopeInUse(path("2026AB.db")));
}

// A child process registers pairs of records, each pair in one transaction, while the parent
// copies the file: every copy holds whole pairs only. On disk, as a real data folder: the
// writer is killed at the end.
using ManutenzioneSuDisco = testsupport::SuDisco<Manutenzione>;

TEST_F(ManutenzioneSuDisco, ACopyTakenWhileAnotherProcessWritesIsOneConsistentState) {
    ASSERT_EQ(VmxCreate(path("2026ABiv"), 8, 0, 0, 0, kDescrittore), vmx::Ok);
    ASSERT_EQ(VmxCreate(path("2026ABpp"), 8, 0, 0, 0, kDescrittore), vmx::Ok);
    // The pipe lets the child tell the parent that enough pairs are committed to start copying.
    int pronto[2];
    ASSERT_EQ(pipe(pronto), 0);
    const std::string iv = path("2026ABiv"), pp = path("2026ABpp");
    // The parent has no handle of its own open on these archives here; the child opens its own
    // after the fork.
    pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        int32_t a = 0, b = 0;
        VmxOpen(iv, 0, 3, a, "");
        VmxOpen(pp, 0, 3, b, "");
        // With a 500 microsecond pause per turn the loop lasts at least 50 seconds, so the child
        // is meant to be still writing while the copies are made.
        for (int i = 0; i < 100000; ++i) {
            char chiave[16];
            std::snprintf(chiave, sizeof chiave, "%08d", i);
            // Begin and commit go through handle a alone, yet the record put through b belongs to
            // the same transaction, since both archives live in one file.
            VmxBegin(a);
            VmxPut(a, chiave, riga("r", std::string(500, 'x'), i), vmx::PutInsert);
            VmxPut(b, chiave, riga("r", std::string(500, 'y'), i), vmx::PutInsert);
            VmxCommit(a);
            usleep(500); // a workstation registering, not a flood
            // At i = 20 the child has committed 21 pairs, which is why each copy must hold more
            // than 20 records. It leaves with _exit so that it does not run the test program's own
            // exit handlers.
            if (i == 20 && write(pronto[1], "r", 1) != 1) _exit(2);
        }
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(pronto[0], &c, 1), 1);
    for (int copia = 0; copia < 5; ++copia) {
        const std::string destinazione = path("copia" + std::to_string(copia) + ".db");
        ASSERT_EQ(VmxBackupDatabase(path("2026AB.db"), destinazione), vmx::Ok);
        std::string messaggio;
        EXPECT_EQ(VmxCheckDatabase(destinazione, messaggio), vmx::Ok) << messaggio;
        const Contenuto dentro = contenuto(destinazione);
        EXPECT_GT(dentro.at("iv").size(), 20u);
        // Equal counts show that no copy caught a pair half written.
        EXPECT_EQ(dentro.at("iv").size(), dentro.at("pp").size());
    }
    kill(figlio, SIGKILL);
    // Reaps the killed child, so the writer is gone before the last checks and the teardown.
    waitpid(figlio, nullptr, 0);
    close(pronto[0]);
    close(pronto[1]);
    // copia0.db exists from the first turn of the loop, and a backup does not overwrite. A missing
    // source must not leave an empty destination behind either.
    EXPECT_EQ(VmxBackupDatabase(path("2026AB.db"), path("copia0.db")), vmx::BadArgument);
    EXPECT_EQ(VmxBackupDatabase(path("2020AB.db"), path("copia9.db")), vmx::Missing);
    EXPECT_FALSE(std::filesystem::exists(path("copia9.db")));
}

} // namespace
