/*
 * Tests the numbering of register sheets at three levels: the function that builds the lines of
 * each sheet, the check of the entered values, and the window that joins the two and prints. The
 * window tests replace the printer services with fakes that note the page count of each job, and
 * read the resulting pages from the print surface. Messages are collected by a hook instead of
 * being shown. Year, font and margins are globals that the fixture sets before it builds the
 * window.
 */
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "company/NUMERAZ.h"
#include "company/numerazione.h"
#include "printing/ANTEP.h"
#include "printing/uscita.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// 20 characters long, a length the column cases below depend on: column 19 is refused, 20 fits
// exactly and 40 leaves 20 blanks.
const QString kTitolo = QStringLiteral("REGISTRO IVA VENDITE");

// A valid set for three sheets. The third line is left out on purpose, to show that an empty line
// keeps its place.
DatiNumerazione esempio() {
    DatiNumerazione d;
    d.riga1 = kTitolo;
    d.riga2 = QStringLiteral("Studio Rossi");
    d.riga4 = QStringLiteral("P.IVA 01234567890");
    d.numeroiniziale = 1;
    d.numerofinale = 3;
    d.colonna = 40;
    d.conanno = true;
    return d;
}

TEST(Numerazione, EachSheetCarriesTheHeadingAndItsNumberAtTheColumn) {
    const auto fogli = foglinumerazione(esempio(), QStringLiteral("2026"));
    ASSERT_EQ(fogli.size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        const QStringList& foglio = fogli[n - 1];
        ASSERT_EQ(foglio.size(), 4);
        EXPECT_EQ(foglio[0],
                  kTitolo + QString(20, QLatin1Char(' ')) + QStringLiteral("2026/%1").arg(n));
        // indexOf counts from 0, so the column number is the count of characters before the
        // number.
        EXPECT_EQ(foglio[0].indexOf(QStringLiteral("2026/")), 40); // character 41
        EXPECT_EQ(foglio[1], QStringLiteral("Studio Rossi"));
        EXPECT_EQ(foglio[2], QString()); // empty lines are printed too
        EXPECT_EQ(foglio[3], QStringLiteral("P.IVA 01234567890"));
    }
}

TEST(Numerazione, EdgeCasesOfTheFirstLine) {
    struct Caso {
        const char* nome;
        QString riga1;
        int colonna, saltorighe, da, a;
        bool conanno;
        QStringList primerighe; // the first lines of the first sheet
        size_t fogli;
    };
    // Padding is the column less the length of the trimmed first line, but the line itself is
    // printed with its blanks. In the second case the trimmed title has 20 characters and the
    // column is 22, so two blanks come before the 1.
    const Caso casi[] = {
        {"column equal to the length", kTitolo, 20, 0, 5, 5, true, {kTitolo + "2026/5"}, 1},
        {"blanks around are not counted",
         "  " + kTitolo + " ",
         22,
         0,
         1,
         1,
         false,
         {"  " + kTitolo + " " + "  1"},
         1},
        {"skipped lines come first", kTitolo, 21, 2, 7, 8, false, {"", "", kTitolo + " 7"}, 2},
        {"without the year the bare number", QString(), 3, 0, 1, 2, false, {"   1"}, 2},
        {"zero prints no digits", "X", 2, 0, -1, 1, false, {"X -1"}, 3},
    };
    for (const Caso& caso : casi) {
        DatiNumerazione d;
        d.riga1 = caso.riga1;
        d.colonna = caso.colonna;
        d.saltorighe = caso.saltorighe;
        d.numeroiniziale = caso.da;
        d.numerofinale = caso.a;
        d.conanno = caso.conanno;
        const auto fogli = foglinumerazione(d, QStringLiteral("2026"));
        ASSERT_EQ(fogli.size(), caso.fogli) << caso.nome;
        EXPECT_EQ(fogli[0].mid(0, caso.primerighe.size()), caso.primerighe) << caso.nome;
        // The skipped lines are added as empty strings before the four heading lines, which are
        // there even when empty.
        EXPECT_EQ(fogli[0].size(), caso.saltorighe + 4) << caso.nome;
    }
    DatiNumerazione zero;
    zero.riga1 = QStringLiteral("X");
    zero.colonna = 2;
    zero.numeroiniziale = -1;
    zero.numerofinale = 1;
    // Index 1 of the range -1 to 1 is the number 0. The one blank of padding, 2 - 1, stays and no
    // digit follows it.
    EXPECT_EQ(foglinumerazione(zero, QString())[1][0], QStringLiteral("X "));
}

TEST(Numerazione, ChecksRunInOrderAndTheFirstFailureIsTold) {
    const struct {
        int da, a, colonna;
        const char* messaggio;
    } casi[] = {
        {0, 0, 0, "Non è stato inserito il numero iniziale"},
        {1, 0, 0, "Non è stato inserito il numero finale"},
        {5, 3, 0, "Il numero finale è minore del numero iniziale"},
        {1, 3, 0, "Non è stato inserito il numero della colonna di stampa della numerazione "},
        {1, 3, 19,
         "il numero della colonna di stampa della numerazione è errato. Deve essere maggiore "
         "della lunghezza della prima riga."},
        {1, 3, 20, ""},
    };
    for (const auto& caso : casi) {
        DatiNumerazione d = esempio();
        d.numeroiniziale = caso.da;
        d.numerofinale = caso.a;
        d.colonna = caso.colonna;
        EXPECT_EQ(controllanumerazione(d), QString::fromUtf8(caso.messaggio)) << caso.messaggio;
    }
}

class NumerazTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The year has to be set before the window is built, because the caption of Check1 already
        // contains it then.
        annolavoro = QStringLiteral("2026");
        caratterestampa = QStringLiteral("Courier New");
        dimensionecarattere = 10;
        marginealto = marginesinistro = QStringLiteral("15mm");
        letturaparam.pg_orientamento = 0;
        finestra = std::make_unique<NUMERAZ>();
        uscita::servizi().stampanti = [] { return QStringList{QStringLiteral("Ufficio")}; };
        // Stands in for the printer: it notes the pages of the job and reports it accepted. It
        // captures the fixture, so TearDown has to put the real services back before the fixture
        // goes.
        uscita::servizi().invia = [this](QPrinter&, const Documento& d) {
            stampati.push_back(static_cast<int>(d.pagine.size()));
            return uscita::Invio::Accettato;
        };
    }
    void TearDown() override {
        if (antepcaricato()) antep().scarica();
        uscita::ripristina();
        annolavoro.clear();
    }
    // Fills the title, the first number, the last number and the column, in that order.
    void compila(const QString& da, const QString& a, const QString& colonna) {
        finestra->text1->setText(kTitolo);
        finestra->text10->setText(da);
        finestra->text11->setText(a);
        finestra->text20->setText(colonna);
    }

    // Declared before finestra and so destroyed after it: the hook outlives the window.
    messaggiotest::Ambito gancio;
    std::vector<int> stampati;
    std::unique_ptr<NUMERAZ> finestra;
};

TEST_F(NumerazTest, OkPrintsOneSheetPerNumberStraightToThePrinter) {
    EXPECT_EQ(finestra->Check1->text(), QStringLiteral("Stampa: 2026/numero"));
    EXPECT_EQ(finestra->Label1[6]->buddy(), finestra->text20);
    compila(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("40"));
    finestra->Check1->setChecked(true);
    QTest::mouseClick(finestra->command1, Qt::LeftButton);

    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // One job of three pages, not three jobs.
    EXPECT_EQ(stampati, std::vector<int>{3});
    ASSERT_TRUE(antepcaricato());
    const Superficie& superficie = antep().superficie();
    // The preview form is loaded to build the pages but stays hidden, and its surface is not in
    // preview mode.
    EXPECT_FALSE(antep().isVisible());
    EXPECT_FALSE(superficie.anteprima());
    ASSERT_EQ(superficie.numeropagine(), 3);
    for (int n = 1; n <= 3; ++n) {
        const auto testi = superficie.testipagina(n);
        ASSERT_EQ(testi.size(), 1u); // the three empty lines advance without text
        EXPECT_EQ(testi[0].testo,
                  kTitolo + QString(20, QLatin1Char(' ')) + QStringLiteral("2026/%1").arg(n));
        // A skip count of 0 puts the first line at the top margin.
        EXPECT_DOUBLE_EQ(testi[0].y, 850.5);
        EXPECT_DOUBLE_EQ(testi[0].x, 850.5);
    }
    EXPECT_EQ(superficie.documento().caratteri.at(0).nome, QStringLiteral("Courier New"));
    // No override cursor may be left over once printing is done.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The window stays for another run.
    QTest::mouseClick(finestra->command1, Qt::LeftButton);
    EXPECT_EQ(stampati, (std::vector<int>{3, 3}));
}

TEST_F(NumerazTest, AFailedCheckPrintsNothingAndReturnsToTheBox) {
    finestra->show();
    compila(QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("40"));
    QTest::mouseClick(finestra->command1, Qt::LeftButton);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo,
              QStringLiteral("Il numero finale è minore del numero iniziale"));
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
    EXPECT_TRUE(messaggiotest::mostrati()[0].titolo.isEmpty());
    EXPECT_TRUE(stampati.empty());
    // The focus goes to the last number, the box the failed check is about.
    EXPECT_EQ(finestra->focusWidget(), finestra->text11);
}

TEST_F(NumerazTest, F1OpensTheManual) {
    // A folder that does not exist makes the manual impossible to find, and the message then shows
    // the path that was tried. The global is cleared before the assertions, so a failing one
    // cannot leave it set for later tests.
    cartelladati = QStringLiteral("/nonexistent-folder/");
    QTest::keyClick(finestra.get(), Qt::Key_F1);
    cartelladati.clear();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo,
              QStringLiteral("Il manuale non è stato trovato: /nonexistent-folder/"
                             "manualeTarvo9professionisti.pdf"));
}

TEST_F(NumerazTest, NumberBoxesTakeDigitsOnly) {
    // The minus, the comma and the letter are dropped and the digits close up. Negative numbers,
    // which the sheet builder accepts, cannot be typed here.
    QTest::keyClicks(finestra->text10, QStringLiteral("-1,5a7"));
    EXPECT_EQ(finestra->text10->text(), QStringLiteral("157"));
}

} // namespace
