/*
 * Tests for the notebook and card windows and their two parameter dialogs, driven with keys and
 * mouse clicks. A window opens its own archive handle, follows its tabs to choose the pages shown,
 * and stores text as it is typed; the tests check this by reading the archive through a separate
 * handle. A dialog changes its own half of the parameters and refreshes the matching window if
 * that is open. The tests share letturaparnot, ultimaschedanote and riquadronote with the windows,
 * so these are set or cleared before being relied on.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_param.h"
#include "common/rec_ufficio.h"
#include "common/shared.h"
#include "company/parametri.h"
#include "office/NOTES.h"
#include "office/NOTES2.h"
#include "office/PARNOTE.h"
#include "office/libro.h"
#include "office/note.h"
#include "support/azienda.h"
#include "support/dialoghitest.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <memory>
#include <set>

namespace {

class NotesFinestra : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        ultimaschedanote = 0; // as a run starts
    }
    // The windows hold archive handles, so they are destroyed before the base fixture ends.
    void TearDown() override {
        notes.reset();
        notes2.reset();
        AziendaTest::TearDown();
    }
    // Pages written or read as another session would, through a handle of the test's own.
    static void scrivipagina(const QString& chiave, const QString& testo) {
        int32_t h = aprinote();
        ASSERT_NE(h, 0);
        ASSERT_EQ(registranota(h, chiave, QStringLiteral("<p>") + testo + QStringLiteral("</p>")),
                  0);
        chiudinote(h);
    }
    static QString testopagina(const QString& chiave) {
        int32_t h = aprinote();
        // The archive holds HTML; passing it through a text edit reduces it to the plain text the
        // tests compare. If the archive does not open, the result is an empty string.
        QTextEdit lettore;
        lettore.setHtml(caricanota(h, chiave));
        chiudinote(h);
        return lettore.toPlainText();
    }
    static void scrivi(QTextEdit* riquadro, const QString& testo) {
        riquadro->setFocus();
        // Without this the text would be typed wherever the cursor stands, and the tests expect it
        // after what the page already has.
        riquadro->moveCursor(QTextCursor::End);
        QTest::keyClicks(riquadro, testo);
    }
    // The assignment builds the new window before destroying an earlier one, so a test that
    // reopens the window resets the pointer first. The check on exposure is an EXPECT because a
    // function returning a reference cannot use ASSERT.
    NOTES& apri() {
        notes = std::make_unique<NOTES>();
        notes->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(notes.get()));
        return *notes;
    }
    NOTES2& apri2() {
        notes2 = std::make_unique<NOTES2>();
        notes2->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(notes2.get()));
        return *notes2;
    }
    std::unique_ptr<NOTES> notes;
    std::unique_ptr<NOTES2> notes2;
};

TEST_F(NotesFinestra, ThePanesFollowThePageMap) {
    scrivipagina("1102", "due");
    scrivipagina("1103", "tre");
    scrivipagina("1110", "dieci");
    scrivipagina("1401", "uno");
    scrivipagina("1402", "non letta");
    NOTES& n = apri();
    EXPECT_EQ(n.findChild<QTextEdit*>("RichTextBox1"), n.RichTextBox1);
    EXPECT_EQ(n.findChild<QTextEdit*>("RichTextBox2"), n.RichTextBox2);

    // Position 3 is odd, so page 3 is on the right and page 2 on the left.
    n.vaTabPro1->impostaposizione(1, 3);
    EXPECT_EQ(n.RichTextBox1->toPlainText(), "due");
    EXPECT_EQ(n.RichTextBox2->toPlainText(), "tre");
    // The text is in the archive straight after typing, with no page turn or closing, and only
    // under the key of the pane typed in.
    scrivi(n.RichTextBox1, " bis");
    EXPECT_EQ(testopagina("1102"), "due bis");
    EXPECT_EQ(testopagina("1103"), "tre");

    // Position 0 of section 2: the previous section's last page, which is only shown.
    n.vaTabPro1->impostaposizione(2, 0);
    EXPECT_EQ(n.RichTextBox1->toPlainText(), "dieci");
    EXPECT_TRUE(n.RichTextBox1->isVisible());
    EXPECT_TRUE(n.RichTextBox1->isReadOnly());
    // A pane with no key to show is hidden, not left empty.
    EXPECT_FALSE(n.RichTextBox2->isVisible());

    n.vaTabPro1->impostaposizione(4, 1);
    EXPECT_FALSE(n.RichTextBox1->isVisible());
    EXPECT_TRUE(n.RichTextBox2->isVisible());
    // The pane can be written in because page 1 has a key to store under, unlike the page shown at
    // position 0.
    EXPECT_FALSE(n.RichTextBox2->isReadOnly());
    EXPECT_EQ(n.RichTextBox2->toPlainText(), "uno");

    // The page buttons turn over the positions of the section.
    n.vaTabPro1->avanti()->click();
    // From position 1 to 2 the left pane appears with page 1402.
    EXPECT_EQ(n.vaTabPro1->posizione(), 2);
    EXPECT_EQ(n.RichTextBox1->toPlainText(), "non letta");
    n.vaTabPro1->impostaposizione(4, 10);
    // Page 10 is the last of a section, so there is nowhere further to turn.
    EXPECT_FALSE(n.vaTabPro1->avanti()->isEnabled());
    scrivi(n.RichTextBox1, "fine");
    EXPECT_EQ(testopagina("1410"), "fine");
    EXPECT_FALSE(n.RichTextBox2->isVisible());
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

// In the main window's working area: Tab leaves a page for the other page and the book's tabs
// and buttons; Ctrl+Tab types a tab into the page.
TEST_F(NotesFinestra, TabLeavesThePageAndCtrlTabTypesATab) {
    QMdiArea area;
    area.resize(1000, 700);
    // The area takes ownership of the window, so it is not kept in the fixture's pointer, which
    // would delete it a second time.
    auto* n = new NOTES;
    QMdiSubWindow* cornice = area.addSubWindow(n);
    area.show();
    area.activateWindow();
    // focusWidget() is null while no window of the program is active, and the key presses below
    // need it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    cornice->show();
    area.setActiveSubWindow(cornice);
    n->vaTabPro1->impostaposizione(0, 2); // both pages open
    QApplication::processEvents();
    ASSERT_TRUE(n->RichTextBox1->isVisible());
    ASSERT_TRUE(n->RichTextBox2->isVisible());
    n->RichTextBox1->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(n->RichTextBox1, QStringLiteral("Rossi"));
    QTest::keyClick(n->RichTextBox1, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(n->RichTextBox1->toPlainText(), "Rossi\t");
    EXPECT_EQ(QApplication::focusWidget(), n->RichTextBox1);
    // The stops are collected in a set, so the test asks which controls Tab reaches, not in what
    // order.
    std::set<QWidget*> raggiunti;
    for (int i = 0; i < 12; ++i) {
        // The key goes to whatever has the focus at that moment, so one press starts where the
        // last one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        raggiunti.insert(QApplication::focusWidget());
    }
    EXPECT_TRUE(raggiunti.count(n->RichTextBox2));
    EXPECT_TRUE(raggiunti.count(n->vaTabPro1->linguette()));
    EXPECT_EQ(n->RichTextBox1->toPlainText(), "Rossi\t");
    EXPECT_EQ(n->RichTextBox2->toPlainText(), "");
}

TEST_F(NotesFinestra, TheTabsTakeTheirLooksFromTheParameters) {
    // The record is read first and three fields changed, so the rest keeps the installed values.
    leggiparametrinote();
    RecParnot r = letturaparnot;
    r.pn_coloreetichetta_notebook[2] = 1;
    r.pn_coloreetichetta_notebook[3] = 0; // never chosen: as designed
    r.pn_colore_copertina = valorecolore(QColor(10, 20, 30));
    registraparametrinote(PartiNote::Notebook, r);
    // The window opens after the parameters are saved, so its looks come from them.
    NOTES& n = apri();
    LinguetteLibro* l = n.vaTabPro1->linguette();
    ASSERT_EQ(l->count(), 5);
    EXPECT_EQ(l->tabText(0), "Appunti");
    EXPECT_EQ(l->tabText(4), "Varie");
    // Tabs count from 0 and parameters from 1: tab 0 takes slot 1, and the white set in slot 2
    // appears on tab 1.
    EXPECT_EQ(l->colore(0), coloreparametro(r.pn_colore_notebook[1]));
    EXPECT_EQ(l->tabTextColor(0), QColor(Qt::black));
    EXPECT_EQ(l->tabTextColor(1), QColor(Qt::white));
    // An invalid colour is how a tab bar says that no text colour was set and the default applies.
    EXPECT_FALSE(l->tabTextColor(2).isValid());
    EXPECT_EQ(n.vaTabPro1->copertina(), QColor(10, 20, 30));
}

TEST_F(NotesFinestra, ADragMovesTheWindowNeverPastTheTopLeftCorner) {
    NOTES& n = apri();
    n.move(100, 100);
    QWidget* linguette = n.vaTabPro1->linguette();
    const QPoint p(10, 5);
    QTest::mousePress(linguette, Qt::LeftButton, {}, p);
    // The release alone carries the movement: (100, 100) plus (30, 20) gives (130, 120).
    QTest::mouseRelease(linguette, Qt::LeftButton, {}, p + QPoint(30, 20));
    EXPECT_EQ(n.pos(), QPoint(130, 120));
    QTest::mousePress(linguette, Qt::LeftButton, {}, p);
    // The two axes are limited separately: 130 - 500 falls below 0 and stops there, while 120 + 10
    // still gives 130.
    QTest::mouseRelease(linguette, Qt::LeftButton, {}, p + QPoint(-500, 10));
    EXPECT_EQ(n.pos(), QPoint(0, 130));
}

TEST_F(NotesFinestra, TheRightButtonNamesThePaneAndEscCloses) {
    NOTES& n = apri();
    const struct {
        QTextEdit* riquadro;
        int16_t numero;
    } casi[] = {{n.RichTextBox2, 2}, {n.RichTextBox1, 1}};
    n.vaTabPro1->impostaposizione(0, 2);
    for (const auto& c : casi) {
        // Cleared at each turn, so a number left by the previous pane cannot pass for this one.
        riquadronote = 0;
        // In a text edit the viewport receives the mouse, so the press is sent there.
        QTest::mousePress(c.riquadro->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        EXPECT_EQ(riquadronote, c.numero);
        EXPECT_TRUE(c.riquadro->hasFocus());
    }
    NOTES2& s = apri2();
    QTest::mousePress(s.RichTextBox1->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    // The cards' single pane is number 3, so the one shared variable tells it from the notebook's
    // panes 1 and 2.
    EXPECT_EQ(riquadronote, 3);
    QTest::keyClick(&n, Qt::Key_Escape);
    EXPECT_FALSE(n.isVisible());
    EXPECT_EQ(NOTES::aperto(), &n); // closed, not yet destroyed
}

TEST_F(NotesFinestra, TheCardsReopenOnTheLastCardWithinARun) {
    scrivipagina("2000", "zero");
    scrivipagina("2500", "cinque");
    NOTES2& s = apri2();
    EXPECT_EQ(s.vaTabPro1->linguetta(), 0);
    EXPECT_EQ(s.RichTextBox1->toPlainText(), "zero");
    ASSERT_EQ(s.vaTabPro1->linguette()->count(), 8);
    EXPECT_EQ(s.vaTabPro1->linguette()->tabText(0), "Lavoro");
    EXPECT_EQ(s.vaTabPro1->linguette()->tabTextColor(0), QColor(Qt::white));
    // Here the tab index is the card number of the key with no shift: tab 5 is 2500.
    s.vaTabPro1->linguette()->setCurrentIndex(5);
    EXPECT_EQ(s.RichTextBox1->toPlainText(), "cinque");
    scrivi(s.RichTextBox1, " bis");
    EXPECT_EQ(testopagina("2500"), "cinque bis");
    notes2.reset(); // closed on card 5
    EXPECT_EQ(ultimaschedanote, 5);

    NOTES2& di_nuovo = apri2();
    EXPECT_EQ(di_nuovo.vaTabPro1->linguetta(), 5);
    EXPECT_EQ(di_nuovo.RichTextBox1->toPlainText(), "cinque bis");
    di_nuovo.close();
    notes2.reset();
    // Cleared once the window is gone, so nothing it does while closing can set the value again.
    ultimaschedanote = 0; // a new run
    EXPECT_EQ(apri2().vaTabPro1->linguetta(), 0);
}

TEST_F(NotesFinestra, TheCardsBackgroundIsTheProgramsUnlessAPictureIs) {
    letturaparam.pg_colore_sfondo = valorecolore(QColor(0, 0, 128));
    // With 0 the window takes the program's background colour; with 1, for a picture, it is white
    // whatever that colour is.
    letturaparam.pg_test_immagine_sfondo = 0;
    EXPECT_EQ(apri2().palette().color(QPalette::Window), QColor(0, 0, 128));
    notes2.reset();
    letturaparam.pg_test_immagine_sfondo = 1;
    EXPECT_EQ(apri2().palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(NotesFinestra, BothWindowsOpenTogetherEachStoresItsOwnPages) {
    NOTES& n = apri();
    NOTES2& s = apri2();
    EXPECT_NE(n.handlenote(), s.handlenote());
    // At position 1 only the right pane is open, on page 1001.
    n.vaTabPro1->impostaposizione(0, 1);
    scrivi(n.RichTextBox2, "libro");
    scrivi(s.RichTextBox1, "scheda");
    s.close();
    // Typed after the cards have closed: the notebook has its own handle, so it still stores.
    scrivi(n.RichTextBox2, " ancora");
    EXPECT_EQ(testopagina("1001"), "libro ancora");
    EXPECT_EQ(testopagina("2000"), "scheda");
}

TEST_F(NotesFinestra, AMissingArchiveIsToldOnceAndNothingIsStored) {
    ASSERT_EQ(VmxKill(nomeinstallazione(QStringLiteral("nn")).toStdString()), 0);
    NOTES& n = apri();
    // prendi() empties the list, so the check at the end sees only messages that came after the
    // opening.
    EXPECT_FALSE(messaggiotest::prendi().isEmpty());
    n.vaTabPro1->impostaposizione(0, 1);
    scrivi(n.RichTextBox2, "perso");
    // The text stays in the pane although it cannot be stored, and typing brings no further
    // message.
    EXPECT_EQ(n.RichTextBox2->toPlainText(), "perso");
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

// Adds to the window tests a copy of the parameters as installed, to compare with after a save,
// and prepared answers for the colour dialogs.
class ParametriNoteTest : public NotesFinestra {
protected:
    void SetUp() override {
        NotesFinestra::SetUp();
        leggiparametrinote();
        installato = letturaparnot;
    }
    // Returns what the archive holds, not what is in memory: the shared record is emptied before
    // it is read again. It therefore overwrites letturaparnot as a side effect.
    static RecParnot memorizzato() {
        letturaparnot = RecParnot{};
        leggiparametrinote();
        return letturaparnot;
    }
    RecParnot installato;
    testsupport::DialoghiTest dialoghi;
};

TEST_F(ParametriNoteTest, TheNotebookDialogKeepsTheCardsAndRefreshesTheOpenNotebook) {
    NOTES& n = apri();
    PARNOTE1 d;
    EXPECT_EQ(d.windowTitle(), "Parametri Notebook");
    EXPECT_EQ(d.etichetta[1]->text(), "Appunti");
    EXPECT_EQ(d.findChild<QLineEdit*>("text1(5)"), d.etichetta[5]);
    // The notebook has five tabs, so the slots after 5 have no control and must not be used
    // through the pointer.
    EXPECT_EQ(d.etichetta[6], nullptr);
    d.etichetta[2]->setText(QStringLiteral("Riunioni"));
    d.etichetta[5]->clear();
    d.bianco[3]->setChecked(true);
    // An answer is queued before the click that asks for it, since the click needs it ready when
    // the colour is requested.
    dialoghi.colori.push_back(QColor(1, 2, 3));
    d.comando[1]->click();
    dialoghi.colori.push_back(std::nullopt); // cancelled: the swatch stays
    d.comando[2]->click();
    dialoghi.colori.push_back(QColor(200, 100, 50));
    d.command8->click();
    // This button saves; until then the choices live only in the dialog.
    d.command5->click();

    const RecParnot r = memorizzato();
    EXPECT_EQ(r.pn_etichetta_notebook[2], "Riunioni");
    // A label cleared by the user is kept empty and does not return to the installed one.
    EXPECT_EQ(r.pn_etichetta_notebook[5], "");
    EXPECT_EQ(r.pn_colore_notebook[1], valorecolore(QColor(1, 2, 3)));
    EXPECT_EQ(r.pn_colore_notebook[2], installato.pn_colore_notebook[2]);
    EXPECT_EQ(r.pn_coloreetichetta_notebook[3], 1);
    EXPECT_EQ(r.pn_colore_copertina, valorecolore(QColor(200, 100, 50)));
    EXPECT_EQ(r.pn_colore_notecards, installato.pn_colore_notecards);
    EXPECT_EQ(r.pn_etichetta_notecards, installato.pn_etichetta_notecards);
    EXPECT_EQ(r.pn_coloreetichetta_notecards, installato.pn_coloreetichetta_notecards);

    // The window was open before the dialog and is not reopened, so these looks come from the
    // refresh. Slot 2 appears on tab 1 and slot 3 on tab 2.
    LinguetteLibro* l = n.vaTabPro1->linguette();
    EXPECT_EQ(l->tabText(1), "Riunioni");
    EXPECT_EQ(l->tabText(4), "");
    EXPECT_EQ(l->tabTextColor(2), QColor(Qt::white));
    EXPECT_EQ(l->colore(0), QColor(1, 2, 3));
    EXPECT_EQ(n.vaTabPro1->copertina(), QColor(200, 100, 50));
}

TEST_F(ParametriNoteTest, TheCardsDialogKeepsTheNotebookAndTheCover) {
    RecParnot r = installato;
    // 0 means that no caption colour was ever chosen. The dialog has only white and black to offer
    // and shows it as black.
    r.pn_coloreetichetta_notecards[4] = 0;
    registraparametrinote(PartiNote::Notecards, r);
    NOTES2& s = apri2();
    PARNOTE2 d;
    EXPECT_EQ(d.windowTitle(), "Parametri Notecards");
    EXPECT_EQ(d.findChild<QRadioButton*>("Option20(4)"), d.nero[4]);
    EXPECT_TRUE(d.nero[4]->isChecked()); // stored 0: "Nero"
    EXPECT_TRUE(d.bianco[1]->isChecked());
    d.etichetta[8]->setText(QStringLiteral("Ultima"));
    d.command5->click();
    const RecParnot dopo = memorizzato();
    // Saving writes the button that was checked, so the 0 becomes 2 although nobody touched that
    // card.
    EXPECT_EQ(dopo.pn_coloreetichetta_notecards[4], 2);
    EXPECT_EQ(dopo.pn_etichetta_notecards[8], "Ultima");
    EXPECT_EQ(dopo.pn_colore_notebook, installato.pn_colore_notebook);
    EXPECT_EQ(dopo.pn_etichetta_notebook, installato.pn_etichetta_notebook);
    EXPECT_EQ(dopo.pn_coloreetichetta_notebook, installato.pn_coloreetichetta_notebook);
    EXPECT_EQ(dopo.pn_colore_copertina, installato.pn_colore_copertina);
    // Slot 8 is the last card, on tab 7 of the open window.
    EXPECT_EQ(s.vaTabPro1->linguette()->tabText(7), "Ultima");
}

TEST_F(ParametriNoteTest, CancelWritesNothing) {
    NOTES& n = apri();
    PARNOTE1 d;
    d.etichetta[1]->setText(QStringLiteral("Cambiata"));
    dialoghi.colori.push_back(QColor(9, 9, 9));
    d.comando[1]->click();
    d.Command6->click();
    // The whole record is compared, so neither the label nor the colour picked before cancelling
    // has reached the archive.
    EXPECT_EQ(memorizzato(), installato);
    EXPECT_EQ(n.vaTabPro1->linguette()->tabText(0), "Appunti");
    // Esc does not close it.
    PARNOTE2 e;
    e.show();
    QTest::keyClick(&e, Qt::Key_Escape);
    EXPECT_TRUE(e.isVisible());
}

} // namespace
