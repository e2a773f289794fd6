// The preview window offscreen: pages, zoom, buttons and its lifecycle.
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "printing/ANTEP.h"
#include "printing/rapporto.h"
#include "printing/uscita.h"
#include "support/dialoghitest.h"
#include "support/modale.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// antep() loads the one preview window on first use and returns the same one until it is unloaded.
// The tests share it and the global print settings, so the fixture sets these up anew and answers
// for the printer and the dialogs through its own fields.
class AntepTest : public ::testing::Test {
protected:
    // The parameters are set before the first antep(), because the window takes its zoom from them
    // while it loads.
    void SetUp() override {
        ASSERT_TRUE(cartella.isValid());
        letturaparam.pg_zoom = QStringLiteral("80");
        letturaparam.pg_stile_sfondo = 0;
        caratterestampa = QStringLiteral("Courier New");
        dimensionecarattere = 10;
        righepagina = 65;
        marginesinistro = marginealto = QStringLiteral("15mm");
        schema.titolo = QStringLiteral("PROVA");
        schema.lunghezzariga = 60;
        uscita::servizi().stampanti = [] { return QStringList{QStringLiteral("Ufficio")}; };
        // Stands in for the printer and notes only the page count. The dialog lambdas below read
        // the fixture's fields when called, so a test may change an answer after the window is up.
        uscita::servizi().invia = [this](QPrinter&, const Documento& d) {
            stampati.push_back(static_cast<int>(d.pagine.size()));
            return uscita::Invio::Accettato;
        };
        scelte.rispostastampante = [this](const testsupport::DialogoChiesto&) {
            return confermastampante;
        };
        scelte.rispostafile = [this](const testsupport::DialogoChiesto&) { return nomepdf; };
    }
    void TearDown() override {
        // The check matters: antep() alone would load a window just to unload it. ripristina then
        // drops the lambdas that hold this fixture.
        if (antepcaricato()) antep().scarica();
        uscita::ripristina();
        letturaparam = RecParam{};
    }
    static QStringList corpo(int righe) {
        QStringList linee;
        for (int i = 1; i <= righe; ++i)
            linee << QStringLiteral("riga %1").arg(i);
        return linee;
    }
    // A composed document of three pages on the window's surface, with the preview on.
    ANTEP& composta(int righe = 130) {
        // 130 lines give three pages although 130 / 65 is 2, since not all of a page's 65 lines
        // are left for the body.
        componirapporto(antep().superficie(), schema, corpo(righe), true);
        return antep();
    }

    QTemporaryDir cartella;
    SchemaRapporto schema;
    // One entry for each document sent to the printer, holding its page count: {3} is one job of
    // three pages.
    std::vector<int> stampati;
    testsupport::DialoghiTest scelte;
    // False is a printer dialog that was cancelled, as an empty nomepdf is a cancelled file
    // dialog.
    bool confermastampante = false;
    QString nomepdf;
    messaggiotest::Ambito gancio;
};

TEST_F(AntepTest, LoadsHiddenWithTheParameterZoom) {
    letturaparam.pg_zoom = QStringLiteral("120");
    ANTEP& finestra = antep();
    EXPECT_FALSE(finestra.isVisible());
    EXPECT_EQ(finestra.windowTitle(), QStringLiteral("Anteprima di stampa"));
    EXPECT_EQ(finestra.VSPrinter->zoom(), 120.0);
    EXPECT_EQ(finestra.Label3->text(), QStringLiteral("120"));
    EXPECT_EQ(finestra.command1->text(), QStringLiteral("&Stampa"));
    EXPECT_EQ(finestra.Command2->text(), QStringLiteral("S&tampante"));
    EXPECT_EQ(finestra.Commad5->text(), QStringLiteral("&Crea PDF"));
    EXPECT_EQ(finestra.command3->text(), QStringLiteral("&Annulla"));
    // finestra must not be used from here on; the next antep() loads a new window, which reads the
    // parameters again.
    finestra.scarica();
    EXPECT_FALSE(antepcaricato());
    // A zoom that is not a number keeps the start zoom.
    letturaparam.pg_zoom = QStringLiteral("abc");
    // This 80 is not SetUp's value, which was overwritten above, but the window's own start zoom.
    EXPECT_EQ(antep().VSPrinter->zoom(), 80.0);
    EXPECT_EQ(antep().Label3->text(), QStringLiteral("80"));
}

// Shown, the preview's frame lies inside the screen's available area, its scroll bars in sight.
TEST_F(AntepTest, ThePreviewOpensInsideTheScreen) {
    ANTEP& finestra = composta();
    finestra.show();
    QApplication::processEvents();
    const QRect area = finestra.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(finestra.frameGeometry()));
    const QSize cornice = finestra.frameGeometry().size() - finestra.size();
    // The wanted size is cut in each direction on its own: 800 x 800 available without a frame
    // gives 800 x 760.
    EXPECT_EQ(finestra.size(), QSize(1000, 760).boundedTo(area.size() - cornice));
    finestra.hide();
}

TEST_F(AntepTest, PagesAreCountedAndBrowsed) {
    ANTEP& finestra = composta();
    EXPECT_EQ(finestra.Label5->text(), QStringLiteral("1/3"));
    EXPECT_EQ(finestra.VSPrinter->paginamostrata(), 1);
    finestra.Spin->stepUp();
    EXPECT_EQ(finestra.VSPrinter->paginamostrata(), 2);
    EXPECT_EQ(finestra.Label1->text(), QStringLiteral("2"));
    EXPECT_EQ(finestra.Label5->text(), QStringLiteral("1/3")); // always "1/" and the total
    QTest::mouseClick(finestra.Spin3->Giu, Qt::LeftButton);
    EXPECT_EQ(finestra.VSPrinter->paginamostrata(), 3);
    EXPECT_EQ(finestra.Spin->value(), 3);
    EXPECT_EQ(finestra.Label1->text(), QStringLiteral("3"));
    finestra.Spin->stepUp(); // no page 4
    EXPECT_EQ(finestra.VSPrinter->paginamostrata(), 3);
    // From page 3 this goes straight to 1, not back to 2.
    QTest::mouseClick(finestra.Spin3->Su, Qt::LeftButton);
    EXPECT_EQ(finestra.VSPrinter->paginamostrata(), 1);
    EXPECT_EQ(finestra.Label1->text(), QStringLiteral("1"));
    // Pages run from 1 to the page count; a number outside is refused with false.
    EXPECT_FALSE(finestra.VSPrinter->mostrapagina(0));
    EXPECT_FALSE(finestra.VSPrinter->mostrapagina(4));

    // A new document on the same surface starts again at its first page.
    finestra.Spin->setValue(3);
    // Composing again reuses the loaded window, so finestra stays valid. Page 3 does not exist in
    // the new document, so the view has to go back to 1.
    composta(10);
    EXPECT_EQ(finestra.Label5->text(), QStringLiteral("1/1"));
    EXPECT_EQ(finestra.VSPrinter->paginamostrata(), 1);
    EXPECT_EQ(finestra.Label1->text(), QStringLiteral("1"));
}

TEST_F(AntepTest, ZoomMovesByFiveWithinTheSurfaceLimits) {
    ANTEP& finestra = composta();
    const int larghezza = finestra.VSPrinter->widget()->width();
    QTest::mouseClick(finestra.Spin2->Su, Qt::LeftButton);
    EXPECT_EQ(finestra.Label3->text(), QStringLiteral("85"));
    EXPECT_GT(finestra.VSPrinter->widget()->width(), larghezza);
    // From 85 it takes 15 steps of 5 to reach 10; the other five press against the limit. On the
    // way up, 78 steps reach 400 and 22 change nothing.
    for (int i = 0; i < 20; ++i)
        finestra.Spin2->giu();
    // Below the parameters' 40, down to the surface's own floor.
    EXPECT_EQ(finestra.VSPrinter->zoom(), VistaPagine::zoomminimo);
    EXPECT_EQ(finestra.Label3->text(), QStringLiteral("10"));
    for (int i = 0; i < 100; ++i)
        finestra.Spin2->su();
    EXPECT_EQ(finestra.VSPrinter->zoom(), VistaPagine::zoommassimo);
    EXPECT_EQ(finestra.Label3->text(), QStringLiteral("400"));
    finestra.VSPrinter->impostazoom(-5);
    EXPECT_EQ(finestra.VSPrinter->zoom(), VistaPagine::zoomminimo);
    // The page paints at every zoom without a document or with one.
    finestra.VSPrinter->widget()->grab();
}

TEST_F(AntepTest, PdfFirstThenPrintGiveTheSameDocument) {
    ANTEP& finestra = composta();
    nomepdf = cartella.filePath(QStringLiteral("anteprima.pdf"));
    QTest::mouseClick(finestra.Commad5, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(nomepdf));
    EXPECT_TRUE(antepcaricato()); // the window stays for printing or closing
    // An accepted print unloads the window, unlike the PDF button, so finestra must not be used
    // after this.
    QTest::mouseClick(finestra.command1, Qt::LeftButton);
    EXPECT_EQ(stampati, std::vector<int>{3});
    EXPECT_FALSE(antepcaricato());
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

TEST_F(AntepTest, CancelledDialogsLeaveTheWindowAsItWas) {
    ANTEP& finestra = composta();
    // An empty file name counts as cancelled: no message, and the window stays.
    nomepdf.clear();
    QTest::mouseClick(finestra.Commad5, Qt::LeftButton);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    confermastampante = false;
    QTest::mouseClick(finestra.Command2, Qt::LeftButton);
    EXPECT_TRUE(stampati.empty());
    EXPECT_TRUE(antepcaricato());
    confermastampante = true;
    QTest::mouseClick(finestra.Command2, Qt::LeftButton);
    EXPECT_EQ(stampati, std::vector<int>{3});
    EXPECT_FALSE(antepcaricato());
}

TEST_F(AntepTest, AFailedPdfIsTold) {
    ANTEP& finestra = composta();
    // The folder "non" is never created, so the file cannot be opened for writing.
    nomepdf = cartella.filePath(QStringLiteral("non/esiste.pdf"));
    QTest::mouseClick(finestra.Commad5, Qt::LeftButton);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_TRUE(messaggiotest::mostrati()[0].testo.startsWith(
        QStringLiteral("Impossibile creare il file PDF ")));
    EXPECT_TRUE(antepcaricato());
}

TEST_F(AntepTest, WithoutAPrinterStampaOffersThePdf) {
    // Replaces the printer list of SetUp before the click, so command1 turns to the file dialog.
    uscita::servizi().stampanti = [] { return QStringList(); };
    ANTEP& finestra = composta();
    nomepdf = cartella.filePath(QStringLiteral("stampa.pdf"));
    QTest::mouseClick(finestra.command1, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(nomepdf));
    EXPECT_TRUE(stampati.empty());
    // Here the PDF takes the place of the print and ends the preview; after Commad5 the window
    // stays.
    EXPECT_FALSE(antepcaricato());
}

TEST_F(AntepTest, ADocumentInMemoryCanOnlyBeLookedAt) {
    ANTEP& finestra = composta();
    finestra.bloccauscite();
    EXPECT_FALSE(finestra.command1->isEnabled());
    EXPECT_FALSE(finestra.Command2->isEnabled());
    EXPECT_FALSE(finestra.Commad5->isEnabled());
    EXPECT_TRUE(finestra.command3->isEnabled());
    QTest::mouseClick(finestra.command1, Qt::LeftButton);
    EXPECT_TRUE(stampati.empty());
}

TEST_F(AntepTest, F1OpensTheManualAndEscDoesNotClose) {
    // The fresh temporary folder holds no manual, which makes F1 answer with a message that can be
    // checked.
    cartelladati = cartella.path() + QLatin1Char('/');
    composta();
    bool caricata = false;
    // mostraantep blocks until the window is closed, so the keys are sent from the answer function
    // while it is open, and that function has to close it for the call to return.
    testsupport::rispondimodale<ANTEP>(mostraantep, [&](ANTEP* finestra) {
        QTest::keyClick(finestra, Qt::Key_Escape);
        QTest::keyClick(finestra, Qt::Key_F1);
        // Noted while the modal window is up; once command3 has ended it, the window is unloaded.
        caricata = antepcaricato() && finestra->isVisible();
        finestra->command3->click();
    });
    // Cleared before the checks: a failed ASSERT leaves the test at once, and TearDown does not
    // touch this global.
    cartelladati.clear();
    EXPECT_TRUE(caricata);
    // The manual is not in the test folder: the help says so, which shows it was asked.
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_TRUE(messaggiotest::mostrati()[0].testo.startsWith(
        QStringLiteral("Il manuale non è stato trovato: ")));
}

TEST_F(AntepTest, ModalShowEndsWithAnyButtonAndUnloads) {
    composta();
    bool visibile = false;
    QString pagine;
    testsupport::rispondimodale<ANTEP>(mostraantep, [&](ANTEP* finestra) {
        visibile = finestra->isVisible();
        pagine = finestra->Label5->text();
        QTest::mouseClick(finestra->command3, Qt::LeftButton);
    });
    EXPECT_TRUE(visibile);
    EXPECT_EQ(pagine, QStringLiteral("1/3"));
    EXPECT_FALSE(antepcaricato());
    EXPECT_TRUE(stampati.empty());
}

TEST_F(AntepTest, DirectPrintLeavesNoWindowAndTheNextPreviewShowsOnlyItsPages) {
    stamparapporto(schema, corpo(130), false);
    EXPECT_EQ(stampati, std::vector<int>{3});
    // Has to come before the calls of antep() below, which would load a window themselves and hide
    // the failure.
    ASSERT_TRUE(antepcaricato());
    EXPECT_FALSE(antep().isVisible());
    EXPECT_FALSE(antep().superficie().anteprima());

    QString pagine;
    // Ten lines fit on one page. A total of 1/4 would mean that the three printed pages were still
    // on the surface.
    testsupport::rispondimodale<ANTEP>([&] { stamparapporto(schema, corpo(10), true); },
                                       [&](ANTEP* finestra) {
                                           pagine = finestra->Label5->text();
                                           // Closing the window ends the modal call just as the
                                           // buttons do.
                                           finestra->close();
                                       });
    EXPECT_EQ(pagine, QStringLiteral("1/1"));
    EXPECT_EQ(stampati.size(), 1u);
    // Unloaded with its document: the next report starts on a fresh window, preview off.
    EXPECT_FALSE(antepcaricato());
    EXPECT_FALSE(antep().superficie().anteprima());
    EXPECT_EQ(antep().superficie().numeropagine(), 0);
}

} // namespace
