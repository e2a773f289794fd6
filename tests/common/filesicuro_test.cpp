// A single file saved whole and on the disk before it is reported saved; what a killed save
// of it left is removed by the next save of the same file, and nothing the user keeps beside.
#include "common/erroresistema.h"
#include "common/filesicuro.h"
#include "common/messaggio.h"
#include "support/datafolder.h"
#include "support/salvataggioguasto.h"
#include "support/sistemafile.h"
#include "support/tenuto.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The number of a process that has ended and been waited for.
pid_t pidfinito() {
    const pid_t figlio = fork();
    if (figlio == 0) _exit(0);
    waitpid(figlio, nullptr, 0);
    return figlio;
}

class FileSicuroTest : public testsupport::DataFolderTest {
protected:
    void TearDown() override {
        sistemafile::guastorinomina(nullptr);
        sistemafile::guastosincronizza(nullptr);
        DataFolderTest::TearDown();
    }
    QString percorso(const QString& nome) const { return QString::fromStdString(folder()) + nome; }
    bool salva(const QByteArray& contenuto, QString* errore = nullptr) const {
        FileSicuro file(percorso(QStringLiteral("dati.txt")));
        const bool fatto = file.open(QIODevice::WriteOnly) &&
                           file.write(contenuto) == contenuto.size() && file.commit();
        if (errore) *errore = file.errorString();
        return fatto;
    }
    QByteArray leggi(const QString& nome) const {
        QFile f(percorso(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(manca)");
    }
    QStringList cartella() const {
        return QDir(QString::fromStdString(folder())).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(FileSicuroTest, APowerCutAtAnySyncLeavesTheOldFileOrTheNewAndTheNewOnceAnswered) {
    ASSERT_TRUE(salva("vecchio"));
    sistemafile::sorveglia(folder());
    ASSERT_TRUE(salva("nuovo"));
    const std::vector<sistemafile::Immagine> immagini = sistemafile::smetti();
    ASSERT_GT(immagini.size(), 1u);
    for (const sistemafile::Immagine& i : immagini) {
        const auto dati = i.find("dati.txt");
        ASSERT_NE(dati, i.end());
        EXPECT_TRUE(dati->second == "vecchio" || dati->second == "nuovo") << dati->second;
    }
    EXPECT_EQ(immagini.back().at("dati.txt"), "nuovo");
}

TEST_F(FileSicuroTest, AKilledSavesLeftoverGoesWithTheNextSaveAndTheUsersFilesStay) {
    ASSERT_TRUE(salva("vecchio"));
    const pid_t figlio = fork();
    if (figlio == 0) {
        FileSicuro file(percorso(QStringLiteral("dati.txt")));
        if (file.open(QIODevice::WriteOnly)) file.write("a metà");
        file.flush();
        raise(SIGKILL);
    }
    int stato = 0;
    waitpid(figlio, &stato, 0);
    ASSERT_TRUE(WIFSIGNALED(stato));
    ASSERT_EQ(cartella().filter(QStringLiteral(".tmp")).size(), 1);
    EXPECT_EQ(leggi(QStringLiteral("dati.txt")), "vecchio");
    // The user's own beside it, and a save going on whose name alone would say it is gone:
    // this workstation's name (a cloned machine's too) and a process that has ended here (one
    // of another namespace on the share), held by its writer's lock.
    const QString vivo = QStringLiteral("dati.txt.") +
                         etichettasalvataggio().section(QLatin1Char('-'), 0, -3) +
                         QStringLiteral("-%1-00000000000000aa.tmp").arg(pidfinito());
    // One of another namespace with this very process's number, which no lock guards where the
    // share keeps none.
    const QString stessonumero = QStringLiteral("dati.txt.") +
                                 etichettasalvataggio().section(QLatin1Char('-'), 0, -2) +
                                 QStringLiteral("-00000000000000ab.tmp");
    const QStringList altri{QStringLiteral("dati.txt.backup"),
                            QStringLiteral("dati.txt.Ab12Cd"),
                            QStringLiteral("dati.txt.vecchio.tmp"),
                            QStringLiteral("dati.txt.tmp"),
                            vivo,
                            stessonumero};
    for (const QString& nome : altri) {
        QFile f(percorso(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("dell'utente");
    }
    std::optional<testsupport::Tenuto> scrittore(std::in_place, percorso(vivo));
    // Where the share has no locks its writer holds none.
    ASSERT_TRUE(scrittore->tenuto() || sistemafile::blocchi() == sistemafile::Blocchi::Assenti);
    // Another workstation's leftover, its lock free and unchanged for longer than any save
    // takes; and another's whose lock tells nothing where the share's locks are each client's
    // own, which may be a save going on.
    const QString lasciato = QStringLiteral("dati.txt.altra-postazione-4242-00000000000000bb.tmp");
    {
        QFile vecchio(percorso(lasciato));
        ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
        ASSERT_TRUE(vecchio.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                        QFileDevice::FileModificationTime));
    }
    const QString altrui = QStringLiteral("dati.txt.altra-postazione-4243-00000000000000cc.tmp");
    QFile(percorso(altrui)).open(QIODevice::WriteOnly);
    ASSERT_TRUE(salva("nuovo"));
    scrittore.reset();
    EXPECT_EQ(leggi(QStringLiteral("dati.txt")), "nuovo");
    QStringList attesi = altri;
    attesi << QStringLiteral("dati.txt") << altrui;
    attesi.sort();
    EXPECT_EQ(cartella(), attesi);
}

// Another workstation's save going on (a process of its own, which on a share whose locks are
// each client's own holds a lock nobody else sees): the clean-up of a save beside it leaves its
// temporary, and it saves.
TEST_F(FileSicuroTest, AnotherWorkstationsSaveGoingOnIsLeftAlone) {
    ASSERT_TRUE(salva("vecchio"));
    int avanti[2], indietro[2];
    ASSERT_EQ(pipe(avanti), 0);
    ASSERT_EQ(pipe(indietro), 0);
    const pid_t figlio = fork();
    if (figlio == 0) {
        FileSicuro file(percorso(QStringLiteral("dati.txt")));
        const bool aperto = file.open(QIODevice::WriteOnly) && file.write("altrui") == 6;
        char c = aperto ? '1' : '0';
        if (write(indietro[1], &c, 1) != 1 || read(avanti[0], &c, 1) != 1) _exit(2);
        _exit(aperto && file.commit() ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(read(indietro[0], &c, 1), 1);
    ASSERT_EQ(c, '1');
    EXPECT_TRUE(salva("nostro"));
    ASSERT_EQ(write(avanti[1], "v", 1), 1);
    int stato = 0;
    waitpid(figlio, &stato, 0);
    for (const int fd : {avanti[0], avanti[1], indietro[0], indietro[1]})
        close(fd);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    EXPECT_EQ(leggi(QStringLiteral("dati.txt")), "altrui");
    EXPECT_EQ(cartella(), QStringList{QStringLiteral("dati.txt")});
}

// What a library writes for a save, named after the save's own temporary, stays while the
// save holds that, and goes once the save is gone; two saves of one file in one program leave
// each other's alone.
TEST_F(FileSicuroTest, ATemporaryGoesOnlyOnceItsWriterIsGone) {
    const QString zip = percorso(QStringLiteral("copia.zip"));
    const QStringList dellalibreria{QStringLiteral(".zip"), QStringLiteral(".zip.Ab12Cd")};
    QString nostro;
    {
        const Custodia custodia(percorsotemporaneo(zip, etichettasalvataggio()));
        ASSERT_TRUE(custodia.tenuta());
        nostro = custodia.percorso();
        for (const QString& coda : dellalibreria)
            QFile(nostro + coda).open(QIODevice::WriteOnly);
        rimuoviabbandonati(zip);
        EXPECT_EQ(cartella().size(), 3);
    }
    // A kill leaves them; the next save's clean-up takes them.
    EXPECT_EQ(cartella().size(), 2);
    rimuoviabbandonati(zip);
    EXPECT_EQ(cartella(), QStringList{});
    // Ours left with them and free, as a kill leaves it.
    for (const QString& coda : QStringList{QString()} + dellalibreria)
        QFile(nostro + coda).open(QIODevice::WriteOnly);
    rimuoviabbandonati(zip);
    EXPECT_EQ(cartella(), QStringList{});

    FileSicuro primo(percorso(QStringLiteral("dati.txt")));
    ASSERT_TRUE(primo.open(QIODevice::WriteOnly));
    primo.write("primo");
    ASSERT_TRUE(salva("secondo"));
    ASSERT_TRUE(primo.commit()) << primo.errorString().toStdString();
    EXPECT_EQ(leggi(QStringLiteral("dati.txt")), "primo");
    EXPECT_EQ(cartella(), QStringList{QStringLiteral("dati.txt")});
}

TEST_F(FileSicuroTest, ASaveThatCannotBePutInPlaceLeavesTheOldFileAndNoTemporary) {
    ASSERT_TRUE(QDir(QString::fromStdString(folder())).mkdir(QStringLiteral("dati.txt")));
    QString errore;
    EXPECT_FALSE(salva("nuovo", &errore));
    EXPECT_TRUE(errore.contains(percorso(QStringLiteral("dati.txt")))) << errore.toStdString();
    EXPECT_EQ(cartella(), QStringList{});
    // Dropped before its commit: the old file stays.
    ASSERT_TRUE(QDir(QString::fromStdString(folder())).rmdir(QStringLiteral("dati.txt")));
    ASSERT_TRUE(salva("vecchio"));
    {
        FileSicuro file(percorso(QStringLiteral("dati.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("nuovo");
    }
    EXPECT_EQ(leggi(QStringLiteral("dati.txt")), "vecchio");
    EXPECT_EQ(cartella(), QStringList{QStringLiteral("dati.txt")});
}

// A write the disk refused fails the commit even where the caller wrote without looking (the
// seller file, the description kept for a purchase): the file stays as it was.
TEST_F(FileSicuroTest, AWriteTheDiskRefusedFailsTheCommit) {
    ASSERT_TRUE(salva("vecchio"));
    const QByteArray grande(64 * 1024, 'x');
    for (const QIODevice::OpenMode modo : {QIODevice::OpenMode(QIODevice::WriteOnly),
                                           QIODevice::WriteOnly | QIODevice::Unbuffered}) {
        // The disk full at 4 KB of the file: writes beyond are refused (EFBIG).
        struct rlimit prima {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &prima), 0);
        const auto segnale = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit piccolo = prima;
        piccolo.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &piccolo), 0);
        FileSicuro file(percorso(QStringLiteral("dati.txt")));
        const bool aperto = file.open(modo);
        file.write(grande);
        const bool fatto = aperto && file.commit();
        setrlimit(RLIMIT_FSIZE, &prima);
        std::signal(SIGXFSZ, segnale);
        EXPECT_TRUE(aperto);
        EXPECT_FALSE(fatto);
        EXPECT_EQ(leggi(QStringLiteral("dati.txt")), "vecchio");
        EXPECT_EQ(cartella(), QStringList{QStringLiteral("dati.txt")});
    }
}

// Whichever step fails, the user reads one Italian message: the file's path and the system's
// reason, never Qt's English text nor its "Unknown error".
TEST_F(FileSicuroTest, AFailedSaveSaysWhyInItalianWithThePath) {
    const QDir dir(QString::fromStdString(folder()));
    ASSERT_TRUE(dir.mkdir(QStringLiteral("cartella")));
    QFile(percorso(QStringLiteral("file"))).open(QIODevice::WriteOnly);
    const struct {
        const char* nome;
        const char* motivo;
        QIODevice::OpenMode modo = QIODevice::WriteOnly;
        qsizetype limite = 0; // the disk full at these bytes of the file
        int rinomina = 0;     // the rename fails with this code
    } casi[] = {
        {"manca/dati.txt", "file inesistente"},
        {"file/dati.txt", "una parte del percorso non è una cartella"},
        {"cartella", "è una cartella"},
        {"dati.txt", "file troppo grande", QIODevice::WriteOnly, 4096},
        {"dati.txt", "file troppo grande", QIODevice::WriteOnly | QIODevice::Unbuffered, 4096},
        {"dati.txt",
         "la cartella non consente di riservare i file (servizio dei blocchi non "
         "disponibile)",
         QIODevice::WriteOnly, 0, ENOLCK},
    };
    const QByteArray grande(64 * 1024, 'x');
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        SCOPED_TRACE(c.motivo);
        struct rlimit prima {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &prima), 0);
        const auto segnale = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit piccolo = prima;
        if (c.limite) piccolo.rlim_cur = static_cast<rlim_t>(c.limite);
        sistemafile::guastorinomina(
            [&](const std::string&, const std::string&) { return c.rinomina; });
        const QString bersaglio = percorso(QString::fromUtf8(c.nome));
        FileSicuro file(bersaglio);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &piccolo), 0);
        const bool fatto =
            file.open(c.modo) && file.write(grande) == grande.size() && file.commit();
        setrlimit(RLIMIT_FSIZE, &prima);
        std::signal(SIGXFSZ, segnale);
        sistemafile::guastorinomina(nullptr);
        file.cancelWriting();
        EXPECT_FALSE(fatto);
        EXPECT_EQ(file.errorString(), QStringLiteral("Impossibile salvare il file ") +
                                          QDir::toNativeSeparators(bersaglio) +
                                          QStringLiteral(": ") + QString::fromUtf8(c.motivo));
        EXPECT_EQ(cartella(), QStringList{QStringLiteral("file")});
    }
}

// Once the file is in place it is saved, whatever the disk says after (the folder's sync): the
// user reads the disk's warning, never "not saved" for a file that is there. A failure before
// the rename (the file's own sync) says not saved and leaves the old file.
TEST_F(FileSicuroTest, AFileInPlaceIsToldSavedWithTheDisksWarning) {
    const messaggiotest::Ambito messaggi;
    const QString bersaglio = percorso(QStringLiteral("dati.txt"));
    ASSERT_TRUE(salva("vecchio"));
    for (const auto& c : testsupport::guastisalvataggio) {
        SCOPED_TRACE(testsupport::descrizione(c));
        const QByteArray prima = leggi(QStringLiteral("dati.txt"));
        const QByteArray nuovo = prima + "+";
        sistemafile::guastosincronizza([&](const std::string&, bool cartella) {
            return cartella == c.cartella ? c.errore : 0;
        });
        FileSicuro file(bersaglio);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(nuovo);
        const bool salvato = salvafile(file);
        sistemafile::guastosincronizza(nullptr);
        EXPECT_EQ(salvato, c.cartella);
        EXPECT_EQ(file.salvato(), c.cartella);
        EXPECT_EQ(leggi(QStringLiteral("dati.txt")), c.cartella ? nuovo : prima);
        EXPECT_EQ(cartella(), QStringList{QStringLiteral("dati.txt")});
        const std::vector<messaggiotest::Mostrato> mostrati = messaggiotest::mostrati();
        if (c.cartella) {
            ASSERT_NO_FATAL_FAILURE(testsupport::avvisato(mostrati, bersaglio));
        } else {
            // Told by the caller, as every failure.
            EXPECT_TRUE(mostrati.empty());
            EXPECT_EQ(file.errorString(), testsupport::nonsalvato(bersaglio, c.errore));
        }
        messaggiotest::pulisci();
    }
}

// As QSaveFile: a link is written through, and the file keeps its permissions.
TEST_F(FileSicuroTest, ALinkIsWrittenThroughAndTheFileKeepsItsPermissions) {
    ASSERT_TRUE(salva("vecchio"));
    ASSERT_TRUE(QFile::setPermissions(percorso(QStringLiteral("dati.txt")),
                                      QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(QFile::link(percorso(QStringLiteral("dati.txt")),
                            percorso(QStringLiteral("collegamento"))));
    FileSicuro file(percorso(QStringLiteral("collegamento")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("nuovo");
    ASSERT_TRUE(file.commit());
    EXPECT_TRUE(QFileInfo(percorso(QStringLiteral("collegamento"))).isSymLink());
    EXPECT_EQ(leggi(QStringLiteral("dati.txt")), "nuovo");
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(percorso(QStringLiteral("dati.txt"))).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A file a library wrote takes the mode of the one it replaces too.
    const QString provvisorio =
        percorsotemporaneo(percorso(QStringLiteral("dati.txt")), etichettasalvataggio());
    QFile scritto(provvisorio);
    ASSERT_TRUE(scritto.open(QIODevice::WriteOnly));
    scritto.write("dalla libreria");
    scritto.close();
    ASSERT_TRUE(QFile::setPermissions(provvisorio, QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ReadOther | QFile::ReadGroup));
    ASSERT_EQ(mettiaposto(provvisorio, percorso(QStringLiteral("dati.txt"))), 0);
    EXPECT_EQ(leggi(QStringLiteral("dati.txt")), "dalla libreria");
    ASSERT_EQ(stat(QFile::encodeName(percorso(QStringLiteral("dati.txt"))).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The permissions only: a set-id bit of the file replaced would make the saver's file run as
    // the saver.
    const QByteArray nome = QFile::encodeName(percorso(QStringLiteral("dati.txt")));
    for (const bool libreria : {false, true}) {
        SCOPED_TRACE(libreria ? "mettiaposto" : "FileSicuro");
        ASSERT_EQ(chmod(nome.constData(), 06750), 0);
        ASSERT_EQ(stat(nome.constData(), &info), 0);
        ASSERT_EQ(info.st_mode & 07777, 06750u) << "the set-id bits could not be set";
        if (libreria) {
            const QString scritto =
                percorsotemporaneo(percorso(QStringLiteral("dati.txt")), etichettasalvataggio());
            QFile(scritto).open(QIODevice::WriteOnly);
            ASSERT_EQ(mettiaposto(scritto, percorso(QStringLiteral("dati.txt"))), 0);
        } else {
            ASSERT_TRUE(salva("con permessi"));
        }
        ASSERT_EQ(stat(nome.constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0750u);
    }
}

} // namespace
