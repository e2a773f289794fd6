/*
 * Checks how a window's name becomes a page of the manual and a command line for the PDF reader.
 * The fixture puts a manual and a reader in a temporary data folder and replaces the program
 * starter and the document opener with recorders, so no process is started. apriguida takes the
 * folder from cartelladati and the reader from letturaparam, both shared, and the tests change
 * these before calling it. What it would have started is then read from avvii, and what it told
 * the user from messaggiotest::mostrati.
 */
#include "common/archivi.h"
#include "common/controlli.h"
#include "common/guida.h"
#include "common/messaggio.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "support/datafolder.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace {

// One recorded start. The arguments stay a list, so a test can see where one word ends and the
// next begins.
struct Avvio {
    QString programma;
    QStringList argomenti;
};

class Guida : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // File names are appended without a separator, so the folder must end with one.
        cartelladati = QString::fromStdString(folder());
        manuale = cartelladati + "manualeTarvo9professionisti.pdf";
        lettore = cartelladati + "lettore/AcroRd32.exe";
        crea(manuale);
        QDir().mkpath(cartelladati + "lettore");
        crea(lettore);
        letturaparam = RecParam{};
        letturaparam.pg_percorso_acrobat = lettore;
        // The start is recorded before the result is returned, so one that fails is counted too.
        // The function holds this fixture's address and must be removed before the fixture goes.
        impostaavviatoreprogramma([this](const QString& p, const QStringList& a) {
            avvii.push_back({p, a});
            return esitoavvio;
        });
        // Recorded so that the tests can show the manual is not handed to the desktop's opener
        // instead of the reader.
        impostaapritoredocumento([this](const QUrl& u) {
            aperti.push_back(u);
            return true;
        });
    }
    void TearDown() override {
        // Both recorders point into this fixture; left in place, they would be called after it is
        // destroyed.
        impostaavviatoreprogramma(nullptr);
        impostaapritoredocumento(nullptr);
        letturaparam = RecParam{};
        DataFolderTest::TearDown();
    }
    // Static, so that a lambda without captures can call it. A failed ASSERT here leaves only this
    // function: the test is marked failed but its caller goes on.
    static void crea(const QString& percorso) {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

    messaggiotest::Ambito hook;
    QString manuale, lettore;
    bool esitoavvio = true;
    std::vector<Avvio> avvii;
    std::vector<QUrl> aperti;
};

TEST_F(Guida, StartsTheReaderWithTheWordsOfTheCommandLine) {
    apriguida("VISCLI");
    ASSERT_EQ(avvii.size(), 1u);
    EXPECT_EQ(avvii[0].programma, lettore);
    EXPECT_EQ(avvii[0].argomenti, QStringList({"/n", "/a", "page=36=openactions",
                                               cartelladati + "manualeTarvo9professionisti.pdf"}));
    EXPECT_TRUE(aperti.empty());
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    // Each F1 is a start of its own; a reader that fails to start shows nothing.
    esitoavvio = false;
    // The count reaches 2 because avvii is not cleared after the first call.
    apriguida("VISCLI");
    EXPECT_EQ(avvii.size(), 2u);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

// Case is ignored but blanks are not: "visforn" and "VISFORN" give 39, while "VISFORN " with its
// final blank gives 3, as the empty name does.
TEST_F(Guida, PageOfTheWindowWithoutRegardToCase) {
    const struct {
        const char* nome;
        int pagina;
    } casi[] = {
        {"visforn", 39}, {"VISFORN", 39},  {"VisForn", 39},    {"spsforn", 39}, {"Parges", 7},
        {"MDIForm1", 3}, {"", 3},          {"ABOUT", 1},       {"RPC", 14},     {"mccv", 20},
        {"Splash", 3},   {"scelta", 6},    {"FattElettr", 11}, {"MCCV2", 20},   {"riepre", 25},
        {"foglio", 51},  {"FOGLIOD3", 51}, {"ETIC", 78},       {"BACK2", 83},   {"VISFORN ", 3},
    };
    for (const auto& c : casi) {
        avvii.clear();
        apriguida(c.nome);
        ASSERT_EQ(avvii.size(), 1u) << c.nome;
        // The page is the third word in the form used for AcroRd32.exe, the fixture's reader.
        // value() gives an empty text when the list is shorter, so a wrong command fails the
        // comparison instead of stopping the program.
        EXPECT_EQ(avvii[0].argomenti.value(2), QString("page=%1=openactions").arg(c.pagina))
            << c.nome;
        EXPECT_EQ(paginaguida(c.nome), c.pagina) << c.nome;
    }
}

// The reader's file name decides the form of the arguments. The window stays "liqiva", page 27, so
// only the form changes between cases.
TEST_F(Guida, EachReaderGetsThePageItsOwnWay) {
    const struct {
        const char* programma;
        QStringList argomenti; // %1 the manual
    } casi[] = {
        {"evince", {"--page-label=27", "%1"}},
        {"okular", {"-p", "27", "%1"}},
        {"qpdfview", {"%1#27"}},
        {"zathura", {"-P", "27", "%1"}},
        {"AcroRd32.exe", {"/n", "/a", "page=27=openactions", "%1"}},
        {"Acrobat.exe", {"/n", "/a", "page=27=openactions", "%1"}},
        // A reader whose page option is not known opens the file at its first page.
        {"mupdf", {"%1"}},
        {"xdg-open", {"%1"}},
    };
    for (const auto& c : casi) {
        avvii.clear();
        letturaparam.pg_percorso_acrobat = cartelladati + "lettore/" + c.programma;
        // The file must exist, or apriguida would show its message and start nothing.
        crea(letturaparam.pg_percorso_acrobat);
        apriguida("liqiva");
        ASSERT_EQ(avvii.size(), 1u) << c.programma;
        EXPECT_EQ(avvii[0].programma, letturaparam.pg_percorso_acrobat);
        QStringList attesi;
        // replace() changes the string it is called on, hence the copy of the constant. For
        // qpdfview "%1#27" becomes the manual's path followed by #27, still one argument.
        for (const QString& a : c.argomenti)
            attesi.append(QString(a).replace("%1", manuale));
        EXPECT_EQ(avvii[0].argomenti, attesi) << c.programma;
    }
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

TEST_F(Guida, PathsWithBlanksAndQuotesReachTheReaderUnchanged) {
    // No shell stands between: each path is one argument as it is.
    const QString cartella = cartelladati + "Dati \"studio\" dell'anno $HOME;/";
    ASSERT_TRUE(QDir().mkpath(cartella + "bin con spazi"));
    const QString lettoreokular = cartella + "bin con spazi/okular";
    crea(lettoreokular);
    // The manual is looked for in the current data folder, so after this change it needs a copy
    // there.
    cartelladati = cartella;
    crea(cartelladati + "manualeTarvo9professionisti.pdf");
    letturaparam.pg_percorso_acrobat = lettoreokular;
    apriguida("VISCLI");
    ASSERT_EQ(avvii.size(), 1u);
    EXPECT_EQ(avvii[0].programma, lettoreokular);
    EXPECT_EQ(avvii[0].argomenti,
              QStringList({"-p", "36", cartella + "manualeTarvo9professionisti.pdf"}));
}

TEST_F(Guida, FindsTheFirstReaderOfTheMachine) {
    const QString primo = cartelladati + "primo", secondo = cartelladati + "secondo";
    QDir().mkpath(primo);
    QDir().mkpath(secondo);
    const auto eseguibile = [](const QString& percorso) {
        crea(percorso);
        // crea leaves the file without the right to run; the owner's execute bit is what makes it
        // count as a reader.
        QFile::setPermissions(percorso, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    EXPECT_EQ(cercalettorepdf({primo, secondo}), "");
    // A file that cannot run is no reader.
    crea(secondo + "/zathura");
    EXPECT_EQ(cercalettorepdf({primo, secondo}), "");
    eseguibile(secondo + "/zathura");
    EXPECT_EQ(cercalettorepdf({primo, secondo}), secondo + "/zathura");
    // Evince first, wherever it stands among the folders.
    eseguibile(secondo + "/evince");
    // Okular stands in the earlier folder, so a search that finished one folder before the next
    // would return it and fail the check below.
    eseguibile(primo + "/okular");
    EXPECT_EQ(cercalettorepdf({primo, secondo}), secondo + "/evince");
}

TEST_F(Guida, NoReaderShowsTheMessageNamingTheParameterAndStartsNothing) {
    // Empty, missing, or a folder.
    for (const QString& percorso :
         {QString(), cartelladati + "lettore/assente.exe", cartelladati + "lettore"}) {
        // Only the messages are cleared; avvii and aperti are left alone, so the checks after the
        // loop cover all three paths.
        messaggiotest::pulisci();
        letturaparam.pg_percorso_acrobat = percorso;
        apriguida("VISCLI");
        const auto& mostrati = messaggiotest::mostrati();
        ASSERT_EQ(mostrati.size(), 1u) << percorso.toStdString();
        EXPECT_TRUE(mostrati[0].testo.startsWith(
            "Non è stato trovato Acrobat Reader. Verificare il percorso nei parametri."));
        EXPECT_TRUE(mostrati[0].testo.contains("\"Parametri di gestione\", alla voce \"Percorso "
                                               "completo del programma AcroRd32.exe per lettura "
                                               "file PDF\""));
        EXPECT_EQ(mostrati[0].stile, 48);
        EXPECT_EQ(mostrati[0].titolo, "");
    }
    EXPECT_TRUE(avvii.empty());
    EXPECT_TRUE(aperti.empty());
}

TEST_F(Guida, MissingManualShowsItsMessageAndStartsNothing) {
    // The reader is still in place, so the only thing missing is the manual and the message must
    // name its full path.
    ASSERT_TRUE(QFile::remove(manuale));
    apriguida("VISCLI");
    const auto& mostrati = messaggiotest::mostrati();
    ASSERT_EQ(mostrati.size(), 1u);
    EXPECT_EQ(mostrati[0].testo, "Il manuale non è stato trovato: " + manuale);
    EXPECT_EQ(mostrati[0].stile, 48);
    EXPECT_EQ(mostrati[0].titolo, "");
    EXPECT_TRUE(avvii.empty());
    EXPECT_TRUE(aperti.empty());
}

} // namespace

namespace {

// Qt passes a key that a control does not accept on to its parent. F1 pressed in the box can thus
// be seen by both the box and the window, and the count of 1 shows it is answered once.
TEST_F(Guida, F1InAnyControlOfTheWindowOpensItsPageOnce) {
    QWidget finestra;
    auto* casella = new QLineEdit(&finestra);
    installaguida(&finestra, QStringLiteral("VISCLI"));
    QWidget altra; // no page of its own
    auto* altracasella = new QLineEdit(&altra);
    finestra.show();
    altra.show();
    QTest::keyClick(casella, Qt::Key_F1);
    ASSERT_EQ(avvii.size(), 1u);
    EXPECT_EQ(avvii[0].argomenti.value(2), "page=36=openactions");
    QTest::keyClick(altracasella, Qt::Key_F1);
    // Still 1: installing the help on one window must not make F1 work in another.
    EXPECT_EQ(avvii.size(), 1u);
}

} // namespace
