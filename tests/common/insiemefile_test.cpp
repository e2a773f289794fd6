// A set of files put in place together: what a save leaves beside the set, what the next one
// clears, and a save that cannot finish.
#include "common/insiemefile.h"
#include "support/datafolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class InsiemeFile : public testsupport::DataFolderTest {
protected:
    void TearDown() override {
        impostapassoinsieme(nullptr);
        DataFolderTest::TearDown();
    }
    QString percorso(const char* nome) const {
        return QString::fromStdString(folder()) + QString::fromLatin1(nome);
    }
    std::vector<std::pair<QString, QByteArray>> insieme(const QByteArray& contenuto) const {
        return {{percorso("A.dat"), contenuto + "-a"}, {percorso("B.dat"), contenuto + "-b"}};
    }
    QByteArray leggi(const char* nome) const {
        QFile f(percorso(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(manca)");
    }
    QStringList cartella() const {
        return QDir(QString::fromStdString(folder())).entryList(QDir::Files, QDir::Name);
    }
    void scrivi(const char* nome, const QByteArray& byte) const {
        QFile f(percorso(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(byte);
    }
};

TEST_F(InsiemeFile, TheSetIsWrittenAsItsFilesAndItsLockBeside) {
    ASSERT_EQ(scriviinsieme(insieme("uno")), "");
    EXPECT_EQ(leggi("A.dat"), "uno-a");
    EXPECT_EQ(leggi("B.dat"), "uno-b");
    EXPECT_EQ(cartella(), (QStringList{"A.dat", "A.dat.insieme.lck", "B.dat"}));
}

TEST_F(InsiemeFile, TwoSavesNeverShareATemporaryName) {
    QStringList temporanei;
    impostapassoinsieme([&](int passo) {
        if (passo == 1)
            temporanei.append(
                cartella().filter(QRegularExpression(QStringLiteral("^A\\.dat\\..*\\.tmp$"))));
    });
    ASSERT_EQ(scriviinsieme(insieme("uno")), "");
    ASSERT_EQ(scriviinsieme(insieme("due")), "");
    ASSERT_EQ(temporanei.size(), 2);
    EXPECT_NE(temporanei[0], temporanei[1]);
}

TEST_F(InsiemeFile, WhatAKillLeftIsFinishedOrDroppedByTheNextComerAndTheUsersFilesStay) {
    ASSERT_EQ(scriviinsieme(insieme("uno")), "");
    // A save committed (its marker made) with one file renamed, and the temporaries of one
    // that was not.
    scrivi("A.dat", "due-a");
    scrivi("B.dat.w1-1-00000000000000ff.tmp", "due-b");
    scrivi("A.dat.insieme.w1-1-00000000000000ff", "");
    scrivi("A.dat.w2-2-00000000000000ee.tmp", "tre-a");
    // The user's own, however they look like a temporary, and another set's.
    const QStringList dellutente{"A.dat.backup", "A.dat.copia1", "B.dat.giugno",
                                 "B.dat.vecchio.tmp", "B.dat.tmp", "A.dat.Ab12Cd",
                                 "A.dat.orig", "A.dat.insieme.giugno", "C.dat.tmp",
                                 "C.dat.w2-2-00000000000000ee.tmp"};
    for (const QString& nome : dellutente)
        scrivi(nome.toLatin1().constData(), "dell'utente");
    {
        const BloccoInsieme lettura({percorso("A.dat"), percorso("B.dat")});
        EXPECT_EQ(lettura.errore(), "");
    }
    EXPECT_EQ(leggi("A.dat"), "due-a");
    EXPECT_EQ(leggi("B.dat"), "due-b");
    QStringList attesi = dellutente;
    attesi << "A.dat" << "A.dat.insieme.lck" << "B.dat";
    attesi.sort();
    EXPECT_EQ(cartella(), attesi);
    for (const QString& nome : dellutente)
        EXPECT_EQ(leggi(nome.toLatin1().constData()), "dell'utente") << nome.toStdString();
    // A save beside them leaves them too.
    ASSERT_EQ(scriviinsieme(insieme("tre")), "");
    EXPECT_EQ(cartella(), attesi);
}

TEST_F(InsiemeFile, ASaveThatCannotPutAFileInPlaceLeavesTheOldSetAndNoTemporary) {
    ASSERT_EQ(scriviinsieme(insieme("uno")), "");
    ASSERT_TRUE(QFile::remove(percorso("B.dat")));
    ASSERT_TRUE(QDir(QString::fromStdString(folder())).mkdir(QStringLiteral("B.dat")));
    EXPECT_NE(scriviinsieme(insieme("due")), "");
    EXPECT_EQ(leggi("A.dat"), "uno-a");
    EXPECT_EQ(cartella().filter(QStringLiteral(".tmp")), QStringList{});
}

TEST_F(InsiemeFile, TwoWorkstationsSavingTheSameSetLeaveOneOfTheirSetsWhole) {
    ASSERT_EQ(scriviinsieme(insieme("zero")), "");
    std::vector<pid_t> figli;
    for (const char* chi : {"uno", "due"}) {
        const pid_t figlio = fork();
        if (figlio == 0) {
            bool ok = true;
            for (int i = 0; i < 100; ++i) {
                ok = ok && scriviinsieme(insieme(chi)).isEmpty();
                // Each save reads back its own set whole: the other waits for the lock.
                const BloccoInsieme lettura({percorso("A.dat"), percorso("B.dat")});
                const QByteArray a = leggi("A.dat"), b = leggi("B.dat");
                ok = ok && a.chopped(2) == b.chopped(2);
            }
            _exit(ok ? 0 : 1);
        }
        figli.push_back(figlio);
    }
    for (pid_t figlio : figli) {
        int stato = 0;
        waitpid(figlio, &stato, 0);
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    }
    EXPECT_TRUE(leggi("A.dat") == "uno-a" || leggi("A.dat") == "due-a");
    EXPECT_EQ(leggi("A.dat").chopped(2), leggi("B.dat").chopped(2));
    EXPECT_EQ(cartella(), (QStringList{"A.dat", "A.dat.insieme.lck", "B.dat"}));
}

} // namespace
