// Files from other programs read where they cannot hurt the import: a workbook that crashes
// its library or declares more than a sheet holds, an Access table that loses rows, and the
// reader process that does the reading, which takes nothing of the program and ends with it.
#include "common/lettore.h"
#include "importarchivi/messaggi.h"
#include "importazione/Form1.h"
#include "importazione/griglia.h"
#include "importazione/sorgente.h"
#include "support/datafolder.h"
#include "support/figli.h"
#include "support/librixls.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QThread>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using importa::messaggitest::testi;
using testsupport::figlidi;

QString campione() {
    return QString::fromStdString((testsupport::oraclesDir() / "access" / "nwind.mdb").string());
}

// Whether the child pid, killed, has ended and waits to be waited for (given a while to).
bool finchemorto(pid_t pid) {
    const auto morto = [pid] {
        QFile stato(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stato.open(QIODevice::ReadOnly)) return false;
        const QByteArray riga = stato.readAll();
        return riga.mid(riga.lastIndexOf(')') + 2, 1) == "Z";
    };
    for (QDeadlineTimer limite(10000); !morto() && !limite.hasExpired();)
        QThread::msleep(1);
    return morto();
}

class Lettore : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        cartella = QString::fromStdString(folder());
    }

    // What Connetti shows for the file, and the tables it lists.
    QStringList connetti(bool excel, const QString& file) {
        FormImportazione f(cartella);
        (excel ? f.option11 : f.Option10)->click();
        f.text99->setText(file);
        importa::messaggitest::pulisci();
        f.connetti();
        tabelle.clear();
        for (int i = 0; i < f.combo1->count(); ++i)
            tabelle << f.combo1->itemText(i);
        return testi();
    }

    static void connettiexcel(FormImportazione& f, const QString& file) {
        f.option11->click();
        f.text99->setText(file);
        f.connetti();
    }

    QString cartella;
    QStringList tabelle;
};

TEST_F(Lettore, AWorkbookThatCrashesTheLibraryIsRefusedAndTheWindowGoesOn) {
    const importa::messaggitest::Ambito ambito;
    const QString file = cartella + QStringLiteral("clienti.xls");
    ASSERT_TRUE(testsupport::libroclienti(file));
    const QString guasto = cartella + QStringLiteral("guasto.xls");
    ASSERT_TRUE(testsupport::librorotto(guasto));
    EXPECT_EQ(connetti(true, guasto),
              QStringList{"Il file guasto.xls non è una cartella di lavoro Excel leggibile."});
    EXPECT_TRUE(tabelle.isEmpty());
    EXPECT_EQ(connetti(true, file), QStringList{"Connessione effettuata"});
    EXPECT_EQ(tabelle, (QStringList{"Clienti", "Vuoto"}));
}

TEST_F(Lettore, AWorkbookBeyondASheetsBoundsIsRefusedAtConnect) {
    const importa::messaggitest::Ambito ambito;
    const QString file = cartella + QStringLiteral("clienti.xls");
    ASSERT_TRUE(testsupport::libroclienti(file));
    // The empty sheet's dimensions record: the high byte of its row count.
    ASSERT_TRUE(testsupport::cambiabyte(file, QByteArray("\x00\x02\x0E\x00", 4), 1, 11, '\xFF'));
    const QString lontano = cartella + QStringLiteral("lontano.xls");
    ASSERT_TRUE(testsupport::librolontano(lontano, 1));
    const struct {
        QString file, griglia;
    } casi[] = {{file, QStringLiteral("4.278.190.080 righe per 0 colonne, oltre le 1.048.576 "
                                      "righe per 16.384 colonne del foglio")},
                {lontano, QStringLiteral("65.536 righe per 256 colonne: sono 16.777.216 celle, "
                                         "oltre il limite di 10.000.000 celle del foglio")}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_EQ(connetti(true, c.file),
                  QStringList{QStringLiteral("Il file %1 non può essere aperto: le sue celle "
                                             "occupano %2")
                                  .arg(QFileInfo(c.file).fileName(), c.griglia)});
        EXPECT_TRUE(tabelle.isEmpty());
    }
}

// The workbook stays open in its reader from Connetti to the sheets chosen, but a file changed
// meanwhile is read as it is now.
TEST_F(Lettore, ASheetChosenAfterTheFileChangedShowsItAsItIs) {
    const importa::messaggitest::Ambito ambito;
    const QString file = cartella + QStringLiteral("clienti.xls");
    ASSERT_TRUE(testsupport::libroclienti(file));
    FormImportazione f(cartella);
    connettiexcel(f, file);
    f.combo1->setCurrentIndex(f.combo1->findText(QStringLiteral("Clienti")));
    f.sceglitabella();
    EXPECT_EQ(f.Grid1->testo(1, 0), QStringLiteral("Rossi Mario"));
    // The shared text's first letter, in the file's single-byte form.
    ASSERT_TRUE(testsupport::cambiabyte(file, "Rossi Mario", 0, 0, 'B'));
    f.sceglitabella();
    EXPECT_EQ(f.Grid1->testo(1, 0), QStringLiteral("Bossi Mario"));
    EXPECT_EQ(f.Grid1->testo(0, 0), QStringLiteral("Studio Bianchi & C."));
}

// The reader that keeps the workbook open killed while it waits for the next sheet: the sheet
// is read afresh, and the request written to the reader gone does not end the program.
TEST_F(Lettore, ASheetChosenAfterTheKeptReaderDiedIsReadAfresh) {
    const importa::messaggitest::Ambito ambito;
    const QString file = cartella + QStringLiteral("clienti.xls");
    ASSERT_TRUE(testsupport::libroclienti(file));
    FormImportazione f(cartella);
    connettiexcel(f, file);
    const auto figli = figlidi(getpid());
    ASSERT_EQ(figli.size(), 1u);
    ASSERT_EQ(kill(figli.front(), SIGKILL), 0);
    // Gone, not yet waited for: its end of the requests closed.
    ASSERT_TRUE(finchemorto(figli.front()));
    importa::messaggitest::pulisci();
    // As in the import program, where nothing sets SIGPIPE aside (QProcess, here, does).
    const auto prima = signal(SIGPIPE, SIG_DFL);
    f.combo1->setCurrentIndex(f.combo1->findText(QStringLiteral("Clienti")));
    f.sceglitabella();
    signal(SIGPIPE, prima);
    EXPECT_TRUE(testi().isEmpty());
    EXPECT_EQ(f.Grid1->rowCount(), 2);
    EXPECT_EQ(f.Grid1->testo(1, 0), QStringLiteral("Rossi Mario"));
}

TEST_F(Lettore, AnAccessTableThatLosesRowsIsRefusedAndTheOthersRead) {
    const importa::messaggitest::Ambito ambito;
    QFile intero(campione());
    ASSERT_TRUE(intero.open(QIODevice::ReadOnly));
    QByteArray dati = intero.readAll();
    // A page of "Orders": libmdb warns and gives 813 of its 830 rows.
    dati.replace(543 * 2048, 2048, QByteArray(2048, '\0'));
    const QString file = cartella + QStringLiteral("azzerato.mdb");
    QFile azzerato(file);
    ASSERT_TRUE(azzerato.open(QIODevice::WriteOnly));
    azzerato.write(dati);
    azzerato.close();

    FormImportazione f(cartella);
    f.text99->setText(file);
    f.connetti();
    importa::messaggitest::pulisci();
    f.combo1->setCurrentIndex(f.combo1->findText(QStringLiteral("Orders")));
    f.sceglitabella();
    EXPECT_EQ(testi(), QStringList{"Impossibile leggere la tabella Orders: alcune sue righe sono "
                                   "in una parte del file danneggiata e non si possono leggere."});
    EXPECT_EQ(f.Grid1->columnCount(), 0); // nothing of it shown
    importa::messaggitest::pulisci();
    f.combo1->setCurrentIndex(f.combo1->findText(QStringLiteral("Customers")));
    f.sceglitabella();
    EXPECT_TRUE(testi().isEmpty());
    EXPECT_EQ(f.Grid1->rowCount(), 91);
}

// The program that started the reader killed while the reader writes its answer, which the
// program no longer reads: the reader must not wait on it for ever.
TEST_F(Lettore, TheReaderEndsWithTheProgramThatStartedIt) {
    // Orphans come to this process, which can then wait for them.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    QProcess genitore;
    genitore.start(QStringLiteral(TARVO_GENITORE), {campione(), QStringLiteral("Order Details")});
    ASSERT_TRUE(genitore.waitForStarted());
    const pid_t pid = static_cast<pid_t>(genitore.processId());
    // The catalogue read and its reader gone: the next child is the table's reader.
    ASSERT_TRUE(genitore.waitForReadyRead(30000)) << genitore.readAllStandardError().toStdString();
    ASSERT_EQ(genitore.readLine(), "pronto\n");
    genitore.write("\n");
    ASSERT_TRUE(genitore.waitForBytesWritten());
    pid_t lettore = 0;
    for (QDeadlineTimer limite(30000); lettore == 0 && !limite.hasExpired();) {
        const auto figli = figlidi(pid);
        if (!figli.empty())
            lettore = figli.front();
        else
            QThread::msleep(1);
    }
    ASSERT_NE(lettore, 0) << genitore.readAllStandardError().toStdString();
    kill(pid, SIGSTOP);
    kill(pid, SIGKILL);
    genitore.waitForFinished();
    bool finito = false;
    for (QDeadlineTimer limite(20000); !finito && !limite.hasExpired();) {
        finito = waitpid(lettore, nullptr, WNOHANG) == lettore;
        if (!finito) QThread::msleep(10);
    }
    if (!finito) {
        kill(lettore, SIGKILL);
        waitpid(lettore, nullptr, 0);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_TRUE(finito);
}

// The reader is a process of its own: a file the program holds open does not reach it, and the
// memory the program has taken does not count against the reader's limit.
TEST_F(Lettore, NothingOfTheProgramReachesTheReader) {
    const QString segno = cartella + QStringLiteral("aperto.txt");
    const int aperto = open(QFile::encodeName(segno).constData(), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(aperto, 0);
    // More address space than the reader may have.
    const size_t riserva = 1200ULL << 20;
    void* memoria =
        mmap(nullptr, riserva, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(memoria, MAP_FAILED);

    // The reader's open files, looked at while it reads.
    std::atomic<bool> fine = false;
    QStringList descrittori;
    std::thread osservatore([&] {
        const pid_t io = getpid();
        while (!fine && descrittori.isEmpty())
            for (const pid_t figlio : figlidi(io)) {
                // Until its exec the child still holds this program's descriptors, which the
                // exec closes: only the reader program itself counts.
                if (!QFileInfo(QStringLiteral("/proc/%1/exe").arg(figlio))
                         .symLinkTarget()
                         .endsWith(QStringLiteral("/lettorefile")))
                    continue;
                const QString cartellafd = QStringLiteral("/proc/%1/fd").arg(figlio);
                for (const QString& fd : QDir(cartellafd).entryList(QDir::System)) {
                    char bersaglio[4096];
                    const ssize_t n =
                        readlink(QFile::encodeName(cartellafd + u'/' + fd).constData(), bersaglio,
                                 sizeof bersaglio);
                    if (n > 0) descrittori << QFile::decodeName(QByteArray(bersaglio, n));
                }
            }
    });
    std::vector<qsizetype> righe;
    for (int i = 0; i < 50 && descrittori.isEmpty(); ++i) {
        try {
            righe.push_back(aprisorgente(false, campione())
                                ->leggi(QStringLiteral("Order Details"))
                                .righe.size());
        } catch (const ErroreSorgente& e) {
            ADD_FAILURE() << e.testo().toStdString();
            break;
        }
    }
    fine = true;
    osservatore.join();
    munmap(memoria, riserva);
    close(aperto);

    ASSERT_FALSE(righe.empty());
    for (const qsizetype n : righe)
        EXPECT_EQ(n, 2155);
    ASSERT_FALSE(descrittori.isEmpty());
    for (const QString& d : descrittori)
        EXPECT_TRUE(d == QStringLiteral("/dev/null") || d.startsWith(QStringLiteral("pipe:")) ||
                    d.startsWith(QStringLiteral("socket:")) ||
                    QFileInfo(d) == QFileInfo(campione()))
            << d.toStdString();
    EXPECT_FALSE(descrittori.contains(QFileInfo(segno).absoluteFilePath()));
}

// The reader started ahead: a read takes it and leaves another waiting; one gone before it was
// asked is passed over, never a refusal of a sound file; and none stays when it is no longer
// wanted.
TEST_F(Lettore, AReaderStartedAheadIsTakenOrReplaced) {
    struct Pronto {
        Pronto() { lettorepronto(); }
        ~Pronto() { lettorepronto(false); }
    } pronto;
    // Each read as the window does it, then the program back to its events.
    const auto righe = [] {
        const auto n =
            aprisorgente(false, campione())->leggi(QStringLiteral("Order Details")).righe.size();
        QCoreApplication::processEvents();
        return n;
    };
    const auto prima = figlidi(getpid());
    ASSERT_EQ(prima.size(), 1u);
    EXPECT_EQ(righe(), 2155);
    const auto dopo = figlidi(getpid());
    ASSERT_EQ(dopo.size(), 1u);
    EXPECT_NE(dopo.front(), prima.front());

    ASSERT_EQ(kill(dopo.front(), SIGKILL), 0);
    ASSERT_TRUE(finchemorto(dopo.front()));
    EXPECT_EQ(righe(), 2155);
    EXPECT_EQ(figlidi(getpid()).size(), 1u); // the one killed waited for, another waiting

    lettorepronto(false);
    EXPECT_TRUE(figlidi(getpid()).empty());
}

} // namespace
