/*
 * Clicks the main window's buttons and labels and checks what opens, what is said and what the
 * status line shows. The fixture gives each test a fresh main window over an open company. The
 * effect of a click is read back from the open windows by name, from the recorded messages, or
 * through a replaced program starter. Starter and parameters outlive a single test, so the fixture
 * resets them, and cases that look for the same window close it in between.
 */
#include "common/archivi.h"
#include "common/guida.h"
#include "common/messaggio.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "common/stato.h"
#include "documents/EMSERV.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/MESSAGG.h"
#include "mainwindow/finestre.h"
#include "mainwindow/principale.h"
#include "mainwindow/pulsanti.h"
#include "purchasereg/MCFA.h"
#include "salesreg/mcfv.h"
#include "support/azienda.h"
#include "support/modale.h"
#include "tables/finestre.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace {

class Pulsanti : public testsupport::PrincipaleTest {
protected:
    // The windows go first, while the starter and the parameters are still set. The base class
    // then closes and resets again, which does nothing, because chiudifiglie returns at once on a
    // null principale. Dropping the starter matters when a test stops halfway: its lambda may hold
    // references to that test's local variables.
    void TearDown() override {
        chiudifiglie();
        principale.reset();
        impostaavviatoreprogramma(nullptr);
        letturaparam = RecParam{};
        PrincipaleTest::TearDown();
    }
    QPushButton* pulsante(int indice) { return principale->Button[indice]; }
};

TEST_F(Pulsanti, FifteenButtonsWithTheirTooltipsInTheirPlaces) {
    struct Caso {
        int indice, sinistra;
        const char* suggerimento;
    };
    // Rows follow the left edge, not the index: button 4 stands last, at 7320. The edges are in
    // twips, and twipsapixel turns them into the pixels that x() returns.
    const Caso casi[] = {{0, 240, "Esci"},
                         {1, 740, "Disponi finestre"},
                         {2, 1240, "Calcolatrice"},
                         {3, 1740, "Incassi e pagamenti"},
                         {5, 2265, "Agenda"},
                         {6, 2760, "Notes"},
                         {7, 3255, "Parametri"},
                         {8, 3765, "Emissione documento"},
                         {21, 4320, "Backup"},
                         {13, 4845, "Fattura vendita"},
                         {14, 5340, "Fattura acquisto"},
                         {15, 5835, "Nota credito cliente"},
                         {16, 6345, "Nota credito fornitore"},
                         {20, 6840, "Importi fuori Iva"},
                         {4, 7320, "Incassi/Pagamenti"}};
    int presenti = 0;
    // The table below can only reveal a missing button; this count of the filled places also
    // reveals one too many.
    for (QPushButton* b : principale->Button)
        if (b) ++presenti;
    EXPECT_EQ(presenti, 15);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.indice);
        QPushButton* b = pulsante(c.indice);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->objectName(), QStringLiteral("Button(%1)").arg(c.indice));
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(c.suggerimento));
        EXPECT_EQ(b->accessibleName(), b->toolTip());
        EXPECT_EQ(b->x(), twipsapixel(c.sinistra));
        EXPECT_EQ(b->width(), twipsapixel(495));
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_EQ(b->parentWidget(), principale->Picture5);
    }
}

TEST_F(Pulsanti, ButtonsOpenTheirWindowsOnce) {
    struct Caso {
        int indice;
        const char* finestra;
    };
    const Caso casi[] = {{3, "VISPP"}, {5, "AGENDA"}, {7, "Parges"}, {8, "EMSERV"}, {13, "mcfv"},
                         {14, "MCFA"}, {15, "mcCV"},  {16, "MCCA"},  {20, "REGXX"}, {4, "REGPF"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.finestra);
        // The hint is put there before each click, so an empty label afterwards proves that the
        // click wiped it.
        principale->Label1->setText(QStringLiteral("F5 ricerca facilitata"));
        pulsante(c.indice)->click();
        EXPECT_EQ(principale->Label1->text(), "");
        QWidget* w = finestraaperta(c.finestra);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        // A second click must bring back the same object, not build another. The count of 10 below
        // confirms it: twenty clicks leave ten windows.
        pulsante(c.indice)->click();
        EXPECT_EQ(finestraaperta(c.finestra), w);
    }
    // The invoice registration is the real window, no stand-in.
    EXPECT_NE(qobject_cast<mcfv*>(finestraaperta("mcfv")), nullptr);
    EXPECT_NE(qobject_cast<MCCA*>(finestraaperta("MCCA")), nullptr);
    EXPECT_NE(qobject_cast<EMSERV*>(finestraaperta("EMSERV")), nullptr);
    EXPECT_EQ(principale->area->subWindowList().size(), 10);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr); // the hourglass of "Parametri" is gone
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    // Cascade: each window a step right and down of the one before.
    pulsante(1)->click();
    const QList<QMdiSubWindow*> finestre = principale->area->subWindowList();
    for (qsizetype i = 1; i < finestre.size(); ++i) {
        EXPECT_GT(finestre[i]->y(), finestre[i - 1]->y());
        EXPECT_GT(finestre[i]->x(), finestre[i - 1]->x());
    }
}

TEST_F(Pulsanti, TheBackupButtonRunsOnlyAlone) {
    // nomemodale runs the click and gives the name of the modal window it brought up, or an empty
    // string when there was none. Here no other window is open; the second call, with the agenda
    // open, must end in the message alone.
    EXPECT_EQ(testsupport::nomemodale([this] { pulsante(21)->click(); }), "BACK1");
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    pulsante(5)->click();
    EXPECT_EQ(testsupport::nomemodale([this] { pulsante(21)->click(); }), "");
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo,
              "Le finestre non risultano tutte chiuse. Per effettuare il backup chiudere le "
              "finestre.");
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "Tarvo");
    EXPECT_NE(finestraaperta("AGENDA"), nullptr); // nothing was closed
}

TEST_F(Pulsanti, TheNotesButtonReadsTheParameterAsText) {
    struct Caso {
        const char* parametro;
        const char* finestra;
    };
    // The text is matched as it stands. A conversion to a number would read " 1" as 1 and open
    // NOTES, yet nothing may open for it. Empty, "0" and "1" share one window, and "3" has none.
    const Caso casi[] = {{"", "NOTES"},   {"0", "NOTES"}, {"1", "NOTES"},
                         {"2", "NOTES2"}, {"3", nullptr}, {" 1", nullptr}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.parametro);
        letturaparam.pg_notes = QString::fromLatin1(c.parametro);
        pulsante(6)->click();
        if (c.finestra)
            EXPECT_NE(finestraaperta(c.finestra), nullptr);
        else
            EXPECT_TRUE(principale->area->subWindowList().isEmpty());
        // NOTES is expected three times running, so each window must be gone before the next
        // click, or the lookup would find the old one.
        chiudifiglie();
    }
}

TEST_F(Pulsanti, TheCalculatorIsTheDesktopsOneFromThePath) {
    const QString cartella = QString::fromStdString(folder()) + "bin";
    ASSERT_TRUE(QDir().mkpath(cartella));
    QFile programma(cartella + "/galculator");
    ASSERT_TRUE(programma.open(QIODevice::WriteOnly));
    programma.write("#!/bin/sh\n");
    programma.close();
    programma.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(trovacalcolatrice({cartella}), cartella + "/galculator");
    EXPECT_EQ(trovacalcolatrice({cartella + "/vuota"}), "");

    std::vector<std::pair<QString, QStringList>> avviati;
    impostaavviatoreprogramma([&](const QString& p, const QStringList& argomenti) {
        avviati.emplace_back(p, argomenti);
        return true;
    });
    const QByteArray percorso = qgetenv("PATH");
    // The search path shrinks to the test's own folder, so a calculator installed on the machine
    // cannot be found. The old value is put back before the final checks.
    qputenv("PATH", cartella.toLocal8Bit());
    pulsante(2)->click();
    ASSERT_EQ(avviati.size(), 1u);
    EXPECT_EQ(avviati[0].first, cartella + "/galculator");
    EXPECT_TRUE(avviati[0].second.isEmpty());
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    // Found but not started.
    impostaavviatoreprogramma([](const QString&, const QStringList&) { return false; });
    pulsante(2)->click();
    // None at all.
    qputenv("PATH", (cartella + "/vuota").toLocal8Bit());
    // The starter in place still returns false, so a message ending in 53 instead of 75 shows that
    // the empty search is noticed before any start is tried.
    pulsante(2)->click();
    qputenv("PATH", percorso);
    ASSERT_EQ(messaggiotest::mostrati().size(), 2u);
    const QString testo = QStringLiteral(
        "Impossibile caricare il modulo. Chiudere le finestre aperte e ritentare. (");
    EXPECT_EQ(messaggiotest::mostrati()[0].testo, testo + "75)");
    EXPECT_EQ(messaggiotest::mostrati()[1].testo, testo + "53)");
    EXPECT_EQ(messaggiotest::mostrati()[1].stile, 16);
    EXPECT_EQ(messaggiotest::mostrati()[1].titolo, "");
}

TEST_F(Pulsanti, TheLabelsShowTheCompanyCodeAndTheStatusLineTheHint) {
    principale->mostraazienda();
    EXPECT_EQ(principale->Label2->text(), "2026");
    EXPECT_EQ(principale->Label2->toolTip(), "Anno contabile corrente: 2026");
    QTest::mouseClick(principale->Label2, Qt::LeftButton);
    QTest::mouseClick(principale->Label3, Qt::LeftButton);
    QTest::mouseClick(principale->Label4, Qt::LeftButton); // a single click on the name: nothing
    codiceazienda = QStringLiteral("ZZ");                  // the company chosen last
    QTest::mouseDClick(principale->Label4, Qt::LeftButton);
    const auto& mostrati = messaggiotest::mostrati();
    // Four mouse actions, three messages. The last reads ZZ although mostraazienda ran under AB,
    // so the code is looked up at the click and not kept from the time the labels were filled.
    ASSERT_EQ(mostrati.size(), 3u);
    EXPECT_EQ(mostrati[0].testo, "Codice azienda: AB");
    EXPECT_EQ(mostrati[1].testo, "Codice azienda: AB");
    EXPECT_EQ(mostrati[2].testo, "Codice azienda: ZZ");
    EXPECT_EQ(mostrati[0].stile, 64);
    EXPECT_EQ(mostrati[0].titolo, "");
    codiceazienda = codice;

    mostraricercaf5();
    EXPECT_EQ(principale->Label1->text(), "F5 ricerca facilitata");
    puliscistato();
    EXPECT_EQ(principale->Label1->text(), "");
    // The master tables write the same line.
    mostraricercaf5();
    EXPECT_EQ(principale->Label1->text(), "F5 ricerca facilitata");
    puliscistato();
    EXPECT_EQ(principale->Label1->text(), "");
}

TEST_F(Pulsanti, TheStatusBarCentresOnTheWindowWhateverItsWidth) {
    for (int larghezza : {1200, 700, 60}) {
        SCOPED_TRACE(larghezza);
        principale->resize(larghezza, 500);
        // The centre comes from the width of the frame, borders included, not from the width given
        // to resize. With a frame of 6000 twips m is 3000, so Label2 belongs at 2160, Line1 at
        // 2040 and Label4 at 4200. In a narrow window the results may be negative and are not held
        // at zero: m = 450 puts Label2 at -390.
        const double m = pixelatwips(principale->frameGeometry().width()) / 2.0;
        EXPECT_EQ(principale->Label2->x(), twipsapixel(static_cast<int>(m - 840)));
        EXPECT_EQ(principale->Label4->x(), twipsapixel(static_cast<int>(m + 1200)));
        EXPECT_EQ(principale->Line1->x(), twipsapixel(static_cast<int>(m - 960)));
        EXPECT_EQ(principale->Label1->x(), twipsapixel(240));
    }
}

} // namespace
