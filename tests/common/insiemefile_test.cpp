// A set of files put in place together: what a save leaves beside the set, what the next one
// clears, and a save that cannot finish.
#include "common/erroresistema.h"
#include "common/insiemefile.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "support/datafolder.h"
#include "support/salvataggioguasto.h"
#include "support/sistemafile.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class InsiemeFile : public testsupport::DataFolderTest {
protected:
    void TearDown() override {
        impostapassoinsieme(nullptr);
        impostaattesainsieme(50, 10000);
        impostapresentatoremessaggio(nullptr);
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

// The set's files hold clients' tax codes: a file kept from others stays so when saved again.
TEST_F(InsiemeFile, EachFileKeepsTheModeOfTheOneItReplaces) {
    ASSERT_EQ(scriviinsieme(insieme("uno")), "");
    ASSERT_TRUE(QFile::setPermissions(percorso("A.dat"), QFile::ReadOwner | QFile::WriteOwner));
    // A set-id bit is not a permission: it would pass to a file of the saver's.
    ASSERT_EQ(chmod(QFile::encodeName(percorso("B.dat")).constData(), 04640), 0);
    const auto modo = [&](const char* nome) {
        struct stat info {};
        EXPECT_EQ(stat(QFile::encodeName(percorso(nome)).constData(), &info), 0);
        return info.st_mode & 07777;
    };
    ASSERT_EQ(modo("B.dat"), 04640u);
    ASSERT_EQ(scriviinsieme(insieme("due")), "");
    EXPECT_EQ(leggi("A.dat"), "due-a");
    EXPECT_EQ(modo("A.dat"), 0600u);
    EXPECT_EQ(modo("B.dat"), 0640u);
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
    // Another workstation's save that was not committed, left for longer than any save takes.
    scrivi("A.dat.w2-2-00000000000000ee.tmp", "tre-a");
    const QDateTime ieri = QDateTime::currentDateTime().addDays(-2);
    {
        QFile vecchio(percorso("A.dat.w2-2-00000000000000ee.tmp"));
        ASSERT_TRUE(vecchio.open(QIODevice::ReadWrite));
        ASSERT_TRUE(vecchio.setFileTime(ieri, QFileDevice::FileModificationTime));
    }
    // The user's own, however they look like a temporary, and another set's; and what another
    // workstation may be writing now, where the share's locks are each client's own.
    const QStringList dellutente{"A.dat.backup",
                                 "A.dat.copia1",
                                 "B.dat.giugno",
                                 "B.dat.vecchio.tmp",
                                 "B.dat.tmp",
                                 "A.dat.Ab12Cd",
                                 "A.dat.orig",
                                 "A.dat.insieme.giugno",
                                 "C.dat.tmp",
                                 "C.dat.w2-2-00000000000000ee.tmp",
                                 "B.dat.w3-3-00000000000000dd.tmp"};
    for (const QString& nome : dellutente)
        scrivi(nome.toLatin1().constData(), "dell'utente");
    {
        const BloccoInsieme lettura({percorso("A.dat"), percorso("B.dat")});
        EXPECT_EQ(lettura.errore(), "");
    }
    EXPECT_EQ(leggi("A.dat"), "due-a");
    EXPECT_EQ(leggi("B.dat"), "due-b");
    QStringList attesi = dellutente;
    attesi << "A.dat"
           << "A.dat.insieme.lck"
           << "B.dat";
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

// Only a folder in a file's place is told a folder; a file whose status the disk cannot tell
// is told as the disk's error, with its reason. Either way the old set stays.
TEST_F(InsiemeFile, OnlyAFolderIsToldAFolderAndADiskErrorIsTheDisks) {
    ASSERT_EQ(scriviinsieme(insieme("uno")), "");
    const std::string b = QFile::encodeName(percorso("B.dat")).toStdString();
    for (const int errore : {EIO, ESTALE}) {
        SCOPED_TRACE(errore);
        sistemafile::guastostato([&](const std::string& p) { return p == b ? errore : 0; });
        const QString detto = scriviinsieme(insieme("due"));
        sistemafile::guastostato(nullptr);
        EXPECT_EQ(detto, testoerrore(errore) + QStringLiteral(": ") + percorso("B.dat"));
        EXPECT_EQ(leggi("A.dat"), "uno-a");
        EXPECT_EQ(leggi("B.dat"), "uno-b");
        EXPECT_EQ(cartella(), (QStringList{"A.dat", "A.dat.insieme.lck", "B.dat"}));
    }
    ASSERT_TRUE(QFile::remove(percorso("B.dat")));
    ASSERT_TRUE(QDir(QString::fromStdString(folder())).mkdir(QStringLiteral("B.dat")));
    EXPECT_EQ(scriviinsieme(insieme("due")),
              QStringLiteral("è una cartella: ") + percorso("B.dat"));
    EXPECT_EQ(leggi("A.dat"), "uno-a");
}

// Once the set is committed it is saved, whatever the disk says after (a rename, the folder's
// sync after the renames): the user reads the disk's warning naming the set's first file, as
// for a single file in place. A failure before the commit says not saved, the old set staying.
TEST_F(InsiemeFile, ASetCommittedIsToldSavedWithTheDisksWarning) {
    const messaggiotest::Ambito messaggi;
    enum class Guasto { SyncDopoRinomine, Rinomina, SyncMarcatore, SyncFile };
    const struct {
        Guasto guasto;
        int errore;
        bool salvato;
    } casi[] = {{Guasto::SyncDopoRinomine, EIO, true},  {Guasto::SyncDopoRinomine, ENOSPC, true},
                {Guasto::Rinomina, EIO, true},          {Guasto::SyncMarcatore, EIO, false},
                {Guasto::SyncMarcatore, ENOSPC, false}, {Guasto::SyncFile, EIO, false},
                {Guasto::SyncFile, ENOSPC, false}};
    ASSERT_EQ(scriviinsieme(insieme("uno")), "");
    int numero = 0;
    for (const auto& c : casi) {
        ++numero;
        SCOPED_TRACE(std::to_string(numero) + " " + testoerrore(c.errore).toStdString());
        const QByteArray prima = leggi("A.dat").chopped(2);
        const QByteArray nuovo = prima + "+";
        int syncscartella = 0;
        sistemafile::guastosincronizza([&](const std::string&, bool cartella) {
            if (cartella) ++syncscartella;
            switch (c.guasto) {
            case Guasto::SyncDopoRinomine:
                return cartella && syncscartella == 2 ? c.errore : 0;
            case Guasto::SyncMarcatore:
                return cartella && syncscartella == 1 ? c.errore : 0;
            case Guasto::SyncFile:
                return cartella ? 0 : c.errore;
            case Guasto::Rinomina:
                return 0;
            }
            return 0;
        });
        if (c.guasto == Guasto::Rinomina)
            sistemafile::guastorinomina([&](const std::string&, const std::string& a) {
                return a == QFile::encodeName(percorso("B.dat")).toStdString() ? c.errore : 0;
            });
        const QString detto = scriviinsieme(insieme(nuovo));
        sistemafile::guastosincronizza(nullptr);
        sistemafile::guastorinomina(nullptr);
        const std::vector<messaggiotest::Mostrato> mostrati = messaggiotest::mostrati();
        const BloccoInsieme lettura({percorso("A.dat"), percorso("B.dat")});
        EXPECT_EQ(leggi("A.dat"), (c.salvato ? nuovo : prima) + "-a");
        EXPECT_EQ(leggi("B.dat"), (c.salvato ? nuovo : prima) + "-b");
        if (c.salvato) {
            EXPECT_EQ(detto, "");
            ASSERT_NO_FATAL_FAILURE(testsupport::avvisato(mostrati, percorso("A.dat")));
        } else {
            // Told by the caller, as every failure.
            EXPECT_TRUE(detto.contains(testoerrore(c.errore))) << detto.toStdString();
            EXPECT_TRUE(mostrati.empty());
        }
        EXPECT_EQ(cartella(), (QStringList{"A.dat", "A.dat.insieme.lck", "B.dat"}));
        messaggiotest::pulisci();
    }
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

// Another workstation's program holding the set's lock (stopped, or hung on a share) until
// told to let it go.
class Detentore {
public:
    explicit Detentore(const QStringList& percorsi) {
        int a[2], b[2];
        if (pipe(a) != 0 || pipe(b) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            char c = 0;
            {
                const BloccoInsieme blocco(percorsi, BloccoInsieme::Uso::Scrittura);
                c = blocco.errore().isEmpty() ? 'h' : 'x';
                if (write(a[1], &c, 1) != 1 || read(b[0], &c, 1) < 0) _exit(1);
            }
            // Said once the lock is let go, so that the test never waits for it by the clock.
            c = 'l';
            _exit(write(a[1], &c, 1) == 1 ? 0 : 1);
        }
        dalfiglio_ = a[0];
        alfiglio_ = b[1];
        close(a[1]);
        close(b[0]);
        char c = 0;
        tenuto_ = read(dalfiglio_, &c, 1) == 1 && c == 'h';
    }
    ~Detentore() {
        rilascia();
        int stato = 0;
        if (pid_ > 0) waitpid(pid_, &stato, 0);
        close(dalfiglio_);
    }
    bool tenuto() const { return tenuto_; }
    // Returns once the lock is free.
    void rilascia() {
        if (alfiglio_ < 0) return;
        char c = 'r';
        if (write(alfiglio_, &c, 1) != 1) ADD_FAILURE() << "the holder has gone";
        close(alfiglio_);
        alfiglio_ = -1;
        if (tenuto_ && (read(dalfiglio_, &c, 1) != 1 || c != 'l'))
            ADD_FAILURE() << "the holder did not let the lock go";
    }

private:
    pid_t pid_ = -1;
    int dalfiglio_ = -1, alfiglio_ = -1;
    bool tenuto_ = false;
};

TEST_F(InsiemeFile, ALockHeldElsewhereIsWaitedForWithAQuestionAndNoWaitIsEndless) {
    ASSERT_EQ(scriviinsieme(insieme("uno")), "");
    impostaattesainsieme(1, 20);
    messaggiotest::disattiva();
    for (const int16_t risposta : {RispostaNo, RispostaSi}) {
        SCOPED_TRACE(risposta == RispostaSi ? "waiting on" : "not waiting");
        Detentore altro({percorso("A.dat"), percorso("B.dat")});
        ASSERT_TRUE(altro.tenuto());
        QStringList domande;
        // What the pointer shows while the program waits, and over the question.
        std::set<int> inattesa;
        std::vector<int> sopradomanda;
        const auto puntatore = [] {
            const QCursor* c = QApplication::overrideCursor();
            return c ? static_cast<int>(c->shape()) : -1;
        };
        impostaattesainsieme(1, 20, [&] { inattesa.insert(puntatore()); });
        // A yes lets the other workstation finish meanwhile.
        impostapresentatoremessaggio([&] {
            domande.append(messaggiotesto);
            sopradomanda.push_back(puntatore());
            messaggiorisposta = risposta;
            if (risposta == RispostaSi) altro.rilascia();
        });
        const QString errore = scriviinsieme(insieme("due"));
        EXPECT_EQ(inattesa, std::set<int>{Qt::WaitCursor});
        EXPECT_EQ(sopradomanda, std::vector<int>{Qt::ArrowCursor});
        EXPECT_EQ(puntatore(), -1);
        ASSERT_EQ(domande.size(), 1);
        EXPECT_TRUE(domande[0].contains(
            QDir::toNativeSeparators(QString::fromStdString(folder()).chopped(1))))
            << domande[0].toStdString();
        // The holder may as well be another window of this workstation.
        EXPECT_TRUE(domande[0].endsWith(" sono in uso da un altro programma o da un'altra "
                                        "postazione.\rContinuare ad attendere?"))
            << domande[0].toStdString();
        if (risposta == RispostaSi) {
            EXPECT_EQ(errore, "");
            EXPECT_EQ(leggi("B.dat"), "due-b");
        } else {
            EXPECT_TRUE(errore.startsWith("Operazione annullata: i dati nella cartella "))
                << errore.toStdString();
            EXPECT_TRUE(errore.contains("in uso da un altro programma o da un'altra postazione"))
                << errore.toStdString();
            EXPECT_EQ(leggi("B.dat"), "uno-b");
        }
    }
    EXPECT_EQ(cartella(), (QStringList{"A.dat", "A.dat.insieme.lck", "B.dat"}));
}

TEST_F(InsiemeFile, ALockThatCannotBeTakenRefusesTheSaveAndLetsTheLoadRead) {
    ASSERT_EQ(scriviinsieme(insieme("uno")), "");
    ASSERT_TRUE(QFile::remove(percorso("A.dat.insieme.lck")));
    ASSERT_TRUE(QDir(QString::fromStdString(folder())).mkdir(QStringLiteral("A.dat.insieme.lck")));
    const QString errore = scriviinsieme(insieme("due"));
    EXPECT_TRUE(errore.contains(percorso("A.dat.insieme.lck"))) << errore.toStdString();
    EXPECT_EQ(leggi("A.dat"), "uno-a");
    EXPECT_EQ(leggi("B.dat"), "uno-b");
    const BloccoInsieme lettura({percorso("A.dat"), percorso("B.dat")});
    EXPECT_EQ(lettura.errore(), "");
    EXPECT_EQ(lettura.file(1), percorso("B.dat"));
}

} // namespace
