// F1 in the windows of the frame starts the PDF reader of the parameters at the window's page.
#include "common/archivi.h"
#include "common/guida.h"
#include "common/messaggio.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/finestre.h"
#include "mainwindow/principale.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

namespace {

// One start of a program as the launcher set in SetUp receives it, kept so that a test can compare
// path and arguments afterwards.
struct Avvio {
    QString programma;
    QStringList argomenti;
};

// Puts a recording launcher in place of the real start of programs: F1 leaves an entry in avvii,
// and no PDF reader has to be installed.
class GuidaFinestre : public testsupport::PrincipaleTest {
protected:
    void SetUp() override {
        PrincipaleTest::SetUp();
        // The names are joined with no separator, so cartelladati has to end with one.
        manuale = cartelladati + QStringLiteral("manualeTarvo9professionisti.pdf");
        QFile f(manuale);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        // QFile creates a file but not its folder, so bin must exist before the reader's file is
        // opened for writing.
        QDir().mkpath(cartelladati + QStringLiteral("bin"));
        lettore = cartelladati + QStringLiteral("bin/zathura");
        QFile l(lettore);
        ASSERT_TRUE(l.open(QIODevice::WriteOnly));
        l.close();
        letturaparam.pg_percorso_acrobat = lettore;
        // Returning true tells the caller that the program started.
        impostaavviatoreprogramma([this](const QString& p, const QStringList& a) {
            avvii.push_back({p, a});
            return true;
        });
    }
    void TearDown() override {
        // The launcher holds this fixture's pointer, so it is removed before the fixture goes.
        impostaavviatoreprogramma(nullptr);
        PrincipaleTest::TearDown();
    }
    QAction* comando(const char* chiave) {
        return principale->Menu1->findChild<QAction*>(QString::fromLatin1(chiave));
    }

    QString manuale, lettore;
    std::vector<Avvio> avvii;
};

TEST_F(GuidaFinestre, F1InAWindowStartsTheReaderAtItsPage) {
    const struct {
        const char* chiave;
        const char* finestra;
        int pagina;
    } casi[] = {
        {"g3", "VARCLI", 35}, {"h1", "visforn", 39}, {"o4", "REGCC", 40},
        {"a3", "REGDATI", 7}, {"d2", "VARPC", 9},    {"q17y", "FATTELETTR", 11},
    };
    for (const auto& c : casi) {
        // Emptied for each window, so that the count of one below belongs to this F1 alone.
        avvii.clear();
        comando(c.chiave)->trigger();
        QWidget* finestra = finestraaperta(QString::fromLatin1(c.finestra));
        ASSERT_NE(finestra, nullptr) << c.finestra;
        auto* casella = finestra->findChild<QLineEdit*>();
        ASSERT_NE(casella, nullptr) << c.finestra;
        casella->setFocus();
        // The key goes to a box inside the window, not to the window itself, as when a user is
        // typing there.
        QTest::keyClick(casella, Qt::Key_F1);
        ASSERT_EQ(avvii.size(), 1u) << c.finestra;
        EXPECT_EQ(avvii[0].programma, lettore);
        // For VARCLI the arguments are "-P", "35" and the manual's path, in that order.
        EXPECT_EQ(avvii[0].argomenti,
                  QStringList({"-P", QString::number(c.pagina), QDir::toNativeSeparators(manuale)}))
            << c.finestra;
        EXPECT_TRUE(finestra->isVisible()) << c.finestra;
        EXPECT_TRUE(messaggiotest::mostrati().empty()) << c.finestra;
        chiudifiglie();
    }
}

TEST_F(GuidaFinestre, F1WithoutAReaderNamesTheParameterAndStartsNothing) {
    // SetUp has filled in the path; the recording launcher stays in place, so a start would still
    // show in avvii.
    letturaparam.pg_percorso_acrobat.clear();
    comando("g3")->trigger();
    QWidget* finestra = finestraaperta(QStringLiteral("VARCLI"));
    ASSERT_NE(finestra, nullptr);
    auto* casella = finestra->findChild<QLineEdit*>();
    ASSERT_NE(casella, nullptr);
    casella->setFocus();
    QTest::keyClick(casella, Qt::Key_F1);
    EXPECT_TRUE(avvii.empty());
    // Stops the test unless there is exactly one message, since the next check reads the first.
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_TRUE(messaggiotest::mostrati()[0].testo.contains(
        "\"Percorso completo del programma AcroRd32.exe per lettura file PDF\""));
    EXPECT_TRUE(finestra->isVisible());
}

} // namespace
