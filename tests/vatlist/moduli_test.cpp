// The entry forms of pages 7 to 9.
#include "common/messaggio.h"
#include "elenco.h"
#include "support/modale.h"
#include "tables/ricerca.h"
#include "vatlist/ELENCO.h"
#include "vatlist/listaoperazioni.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Celle = std::vector<QStringList>;

// Drives the entry forms on tabs 6, 7 and 8, counted from zero, of the ELENCO window with keys,
// focus changes and clicks, then reads back the rows they add. A test picks a tab, fills boxes
// with digita, presses the add button with premi and calls esci where queued work must settle
// before the focus or the list is read. Refusals come back through messaggiotest, whose prendi
// also empties the queue, so an expected text has to be taken before a later check for silence.
// Accepted rows are compared through righe(), whose cells can differ from what the widgets
// display.
class ModuliElenco : public Spesometro {
protected:
    void SetUp() override {
        Spesometro::SetUp();
        edizioneelenco = 2016;
        f = std::make_unique<ELENCO>();
        f->show();
        // Qt reports a focus widget only for an active window, and the tests depend on boxes being
        // entered and left.
        f->activateWindow();
        QApplication::processEvents();
    }
    // Types into a box as the user does: the box is entered first.
    static void digita(QLineEdit* c, const QString& testo) {
        c->setFocus(Qt::TabFocusReason);
        // Events run before the first key, so that what the form does on entry, such as putting
        // the year's empty date in the box, cannot overwrite the typed text.
        QApplication::processEvents();
        QApplication::processEvents();
        QTest::keyClicks(c, testo);
    }
    // A click takes the focus to the button, as the mouse does.
    static void premi(QPushButton* b) {
        b->setFocus(Qt::MouseFocusReason);
        // The box being left completes its exit handling before the click reads the form.
        QApplication::processEvents();
        b->click();
    }
    static void esci() {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    std::unique_ptr<ELENCO> f;
};

TEST_F(ModuliElenco, ResidentsRowChecksInOrderAndIsAdded) {
    f->TabPro1->setCurrentIndex(6);
    const ModuloResidenti& m = f->modulo7;
    digita(m.Text700, "Bar & Caffe");
    digita(m.Text705, "150");
    digita(m.Text703, "20062015");
    premi(f->XPButton2013);
    // The amount and date are already filled in, so the missing tax code is the only thing to
    // refuse.
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Non è stato inserito il codice fiscale"});

    digita(m.Text702, "RSSMRA80A01H501U");
    m.Text705->clear();
    premi(f->XPButton2013);
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Non è stato inserito l'importo"});
    // The queue is empty again because prendi took the message; the checks for silence further
    // down rely on this.
    EXPECT_EQ(messaggiotest::mostrati().size(), 0u);

    // The date box takes the year's empty date at every entry.
    digita(m.Text705, "150");
    // Typing nothing still enters the box, which is enough to replace the earlier 20/06/2015 with
    // the empty date.
    digita(m.Text703, "");
    EXPECT_EQ(m.Text703->displayText(), "__/__/2015");
    premi(f->XPButton2013);
    esci();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data inserita non è valida"});
    EXPECT_EQ(QApplication::focusWidget(), m.Text703);
    // A real calendar day, refused because its year is 2014 while the list is for 2015.
    digita(m.Text703, "20062014");
    premi(f->XPButton2013);
    esci();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data inserita non è valida"});
    EXPECT_EQ(f->XPLV7->topLevelItemCount(), 0);

    digita(m.Text703, "20062015");
    EXPECT_EQ(m.Text703->displayText(), "20/06/2015");
    f->Combo800x->setCurrentIndex(1);
    premi(f->XPButton2013);
    esci();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    ASSERT_EQ(f->XPLV7->topLevelItemCount(), 1);
    // The stored name has its ampersand doubled, while the list shows a single one, as the next
    // check confirms.
    EXPECT_EQ(f->XPLV7->righe()[0].celle,
              (QStringList{"Bar && Caffe", "RSSMRA80A01H501U", "20/06/2015", "150",
                           "A - Autovetture", ""}));
    EXPECT_EQ(f->XPLV7->topLevelItem(0)->text(0), "Bar & Caffe");
    EXPECT_TRUE(f->XPLV7->topLevelItem(0)->textAlignment(3) & Qt::AlignRight);
    // The text boxes are emptied for the next row, but the rental type stays chosen and the focus
    // returns to the name.
    for (QLineEdit* c : {m.Text700, m.Text702, m.Text705})
        EXPECT_EQ(c->text(), "");
    EXPECT_EQ(f->Combo800x->currentText(), "A - Autovetture");
    EXPECT_EQ(QApplication::focusWidget(), m.Text700);

    // No name: a single blank.
    digita(m.Text702, "X");
    digita(m.Text705, "1");
    digita(m.Text703, "01012015");
    premi(f->XPButton2013);
    esci();
    EXPECT_EQ(f->XPLV7->righe()[1].celle[0], " ");
}

TEST_F(ModuliElenco, ResidentsNameFillsTheTaxCodeAndTheLookupCanBeLeft) {
    f->TabPro1->setCurrentIndex(6);
    const ModuloResidenti& m = f->modulo7;
    digita(m.Text700, "Rossi Mario");
    m.Text702->setFocus();
    esci();
    EXPECT_EQ(m.Text702->text(), "RSSMRA80A01H501U");
    m.Text702->setText("ABC");
    // This name matches no client, so leaving the box must keep the tax code typed by hand.
    digita(m.Text700, "x");
    m.Text702->setFocus();
    esci();
    EXPECT_EQ(m.Text702->text(), "ABC");

    m.Text700->setFocus();
    esci();
    m.Text700->clear(); // every client is listed (past the last name nothing would be)
    // The first function opens the lookup and the second answers it; rejecting it must change
    // neither the name nor the tax code.
    testsupport::rispondimodale<ricerca2>(
        [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5); },
        [](ricerca2* r) { r->reject(); });
    EXPECT_EQ(m.Text700->text(), "");
    EXPECT_EQ(m.Text702->text(), "ABC");
}

TEST_F(ModuliElenco, NonResidentsRowsOfPagesEightAndNine) {
    f->TabPro1->setCurrentIndex(7);
    const ModuloNonResidenti& m = f->modulo8;
    m.anagrafe[0]->setText("Müller & Co");
    digita(m.anagrafe[3], "094");
    digita(m.imposta, "100");
    digita(m.anagrafe[10], "15092015");
    // The spaces around the number are there to be trimmed: the row holds "inv-7".
    digita(m.numero, "  inv-7 ");
    premi(f->XPButton2016);
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Non è stato inserito l'imponibile"});

    digita(m.imponibile, "1234");
    digita(m.imposta, "");
    m.imposta->clear();
    m.anagrafe[0]->setFocus();
    esci();
    // Leaving the box groups the thousands for display only; the row further down still holds
    // "1234".
    EXPECT_EQ(m.imponibile->text(), "1.234");
    // A birth date partly typed is refused.
    digita(m.anagrafe[6], "0101");
    premi(f->XPButton2016);
    esci();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data inserita non è valida"});
    EXPECT_EQ(QApplication::focusWidget(), m.anagrafe[6]);
    // Unlike a partly typed birth date, an empty one is accepted and gives an empty cell.
    m.anagrafe[6]->clear();
    f->Combo800->setCurrentIndex(3);
    premi(f->XPButton2016);
    esci();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // The country code keeps its leading zero, and the tax left empty is stored as "0".
    EXPECT_EQ(f->XPLV8->righe()[0].celle,
              (QStringList{"Müller && Co", "", "", "094", "", "", "", "", "", "", "15/09/2015",
                           "inv-7", "1234", "0", "C - Altri veicoli", ""}));
    // Masked date boxes return their slashes even when empty, so these are removed before the
    // comparison.
    for (QLineEdit* c : m.anagrafe)
        EXPECT_EQ(c->text().remove('/'), "") << c->objectName().toStdString();
    EXPECT_EQ(m.imponibile->text(), "");
    EXPECT_EQ(f->Combo800->currentText(), "C - Altri veicoli");
    EXPECT_EQ(QApplication::focusWidget(), m.anagrafe[0]);

    f->TabPro1->setCurrentIndex(8);
    const ModuloNonResidenti& n = f->modulo9;
    EXPECT_EQ(n.anagrafe[0]->objectName(), "Text901");
    digita(n.anagrafe[4], "Smith");
    digita(n.Text920, "GB123");
    digita(n.anagrafe[10], "01102015");
    digita(n.imponibile, "100");
    premi(f->XPButton209);
    esci();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // Text920 goes in just before the document date, which moves the later cells one place on from
    // page 8's layout. The missing name becomes a single blank, although "Smith" is filled in.
    EXPECT_EQ(f->XPLV9->righe()[0].celle, (QStringList{" ", "", "", "", "Smith", "", "", "", "", "",
                                                       "GB123", "01/10/2015", "", "100", "0", ""}));
    EXPECT_EQ(n.Text920->text(), "");
}

} // namespace
