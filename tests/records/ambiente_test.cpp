/*
 * Checks how preparacartellaruntime() settles XDG_RUNTIME_DIR at start: a value already set is
 * kept, otherwise a private folder in the temporary directory is made or taken again and named in
 * the variable. The fixture points TMPDIR to a folder of its own for each test, so the real one is
 * not touched, and puts both variables back afterwards.
 */
#include "common/ambiente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The variables as they were, back after each case.
class CartellaRuntime : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temporanea.isValid());
        qputenv("TMPDIR", QFile::encodeName(temporanea.path()));
        qunsetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override {
        ripristina("TMPDIR", tmpdir);
        ripristina("XDG_RUNTIME_DIR", runtime);
    }
    // A null value means the variable did not exist and must be removed again; one that was set
    // but empty is not null and is put back as empty.
    static void ripristina(const char* nome, const QByteArray& valore) {
        if (valore.isNull())
            qunsetenv(nome);
        else
            qputenv(nome, valore);
    }
    // Gives the path when exactly one matching folder exists, otherwise an empty string. Plain
    // files of that name are not counted.
    QString attesa() const {
        const QDir dentro(temporanea.path());
        const QStringList fatte = dentro.entryList({"runtime-*"}, QDir::Dirs);
        return fatte.size() == 1 ? dentro.filePath(fatte[0]) : QString();
    }
    // Read while the fixture is constructed, before SetUp() changes the variables.
    const QByteArray tmpdir = qgetenv("TMPDIR");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir temporanea;
};

TEST_F(CartellaRuntime, WithoutTheVariableAPrivateFolderOfTheUserIsMadeAndNamed) {
    preparacartellaruntime();
    const QString cartella = attesa();
    ASSERT_FALSE(cartella.isEmpty());
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), cartella);
    struct stat stato;
    ASSERT_EQ(stat(QFile::encodeName(cartella).constData(), &stato), 0);
    EXPECT_EQ(stato.st_mode & 0777, 0700u);
    EXPECT_EQ(stato.st_uid, geteuid());
    // A second start finds it and takes it again.
    qunsetenv("XDG_RUNTIME_DIR");
    // The variable had to be cleared first, or this call would simply keep the value set by the
    // first one.
    preparacartellaruntime();
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), cartella);
}

TEST_F(CartellaRuntime, ASessionsOwnVariableStays) {
    qputenv("XDG_RUNTIME_DIR", "/run/user/1000");
    preparacartellaruntime();
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), "/run/user/1000");
    EXPECT_TRUE(attesa().isEmpty());
}

// Someone else may have made a folder of that name in the shared temporary folder first.
TEST_F(CartellaRuntime, AFolderOthersCanReadOrAFileOfThatNameIsNotTaken) {
    preparacartellaruntime();
    const QString cartella = attesa();
    ASSERT_FALSE(cartella.isEmpty());
    // The order matters: the folder is first opened to others with 0755, then removed so that a
    // file can take its path.
    for (const bool file : {false, true}) {
        qunsetenv("XDG_RUNTIME_DIR");
        if (file) {
            ASSERT_TRUE(QDir(cartella).removeRecursively());
            QFile f(cartella);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        } else {
            ASSERT_EQ(chmod(QFile::encodeName(cartella).constData(), 0755), 0);
        }
        preparacartellaruntime();
        EXPECT_TRUE(qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) << (file ? "file" : "0755");
    }
}

} // namespace
