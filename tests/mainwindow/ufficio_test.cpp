// The office tools open from the "Varie" menu, the tool buttons and the notes menu as the
// windows themselves, not their stand-ins.
#include "common/archivi.h"
#include "common/menupopup.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "mainwindow/finestre.h"
#include "mainwindow/popup.h"
#include "mainwindow/principale.h"
#include "office/AGENDA.h"
#include "office/NOTES.h"
#include "office/NOTES2.h"
#include "office/PARNOTE.h"
#include "office/RUBRICA.h"
#include "office/libro.h"
#include "office/note.h"
#include "support/modale.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

class Ufficio : public testsupport::PrincipaleTest {
protected:
    void TearDown() override {
        // letturaparam is shared by the whole test program, so a pg_notes left set here would
        // choose the notes window in the next test too.
        letturaparam = RecParam{};
        PrincipaleTest::TearDown();
    }
    // Entries are found by object name. An unknown key gives a null pointer, which the callers use
    // at once, so the key must exist under Menu1.
    QAction* comando(const char* chiave) {
        return principale->Menu1->findChild<QAction*>(QString::fromLatin1(chiave));
    }
    template <typename W> W* aperta(const char* nome) {
        return qobject_cast<W*>(finestraaperta(QString::fromLatin1(nome)));
    }
};

TEST_F(Ufficio, TheMenuAndTheButtonsOpenTheOfficeWindows) {
    comando("v1")->trigger();
    EXPECT_NE(aperta<AGENDA>("AGENDA"), nullptr);
    comando("v9")->trigger();
    EXPECT_NE(aperta<RUBRICA>("RUBRICA"), nullptr);
    // With the menu's windows closed, the next lookup can find only what the button opened.
    chiudifiglie();
    principale->Button[5]->click();
    EXPECT_NE(aperta<AGENDA>("AGENDA"), nullptr);
    chiudifiglie();

    // pg_notes chooses the notes window: empty or "1" gives NOTES, "2" gives NOTES2.
    letturaparam.pg_notes.clear();
    comando("v6")->trigger();
    NOTES* libro = aperta<NOTES>("NOTES");
    ASSERT_NE(libro, nullptr);
    QTest::qWait(10); // the frame loses its border once shown
    auto* cornice = qobject_cast<QMdiSubWindow*>(libro->parentWidget());
    ASSERT_NE(cornice, nullptr);
    EXPECT_TRUE(cornice->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(cornice->isVisible());
    chiudifiglie();
    letturaparam.pg_notes = QStringLiteral("2");
    principale->Button[6]->click();
    EXPECT_NE(aperta<NOTES2>("NOTES2"), nullptr);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

TEST_F(Ufficio, TheNotesMenuOpensTheParametersOfTheNotesInUse) {
    letturaparam.pg_notes = QStringLiteral("1");
    comando("v6")->trigger();
    NOTES* libro = aperta<NOTES>("NOTES");
    ASSERT_NE(libro, nullptr);
    // The first function opens the dialog through the popup entry; the second answers it while it
    // is modal.
    testsupport::rispondimodale<PARNOTE1>([] { eseguivocepopup(QStringLiteral("pop7g")); },
                                          [](PARNOTE1* d) {
                                              d->etichetta[1]->setText(QStringLiteral("Nuova"));
                                              d->command5->click();
                                          });
    // The window already open takes the new title without being reopened. Box 1 of the dialog
    // belongs to tab 0.
    EXPECT_EQ(libro->vaTabPro1->linguette()->tabText(0), "Nuova");
    chiudifiglie();
    letturaparam.pg_notes = QStringLiteral("2");
    testsupport::rispondimodale<PARNOTE2>([] { eseguivocepopup(QStringLiteral("pop7g")); },
                                          [](PARNOTE2* d) { d->Command6->click(); });
}

TEST_F(Ufficio, TheNotesMenuActsOnTheRightClickedPane) {
    letturaparam.pg_notes = QStringLiteral("2");
    comando("v6")->trigger();
    NOTES2* schede = aperta<NOTES2>("NOTES2");
    ASSERT_NE(schede, nullptr);
    // A QTextEdit receives its mouse events on the viewport, so the press must be sent there.
    QTest::mousePress(schede->RichTextBox1->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(riquadronote, 3);
    EXPECT_EQ(riquadronotes(), schede->RichTextBox1);
    // A paste from the menu is stored like typing.
    QApplication::clipboard()->setText(QStringLiteral("incollato"));
    // The popup's paste goes to the control that has the focus, and a control gets the focus only
    // in an active window.
    principale->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principale.get()));
    schede->RichTextBox1->setFocus();
    ASSERT_EQ(controllofocus(), schede->RichTextBox1);
    eseguivocepopup(QStringLiteral("pop7c"));
    EXPECT_EQ(schede->RichTextBox1->toPlainText(), "incollato");
    // Read back through the window's own handle while it is still open: the paste alone stored the
    // note.
    EXPECT_TRUE(caricanota(schede->handlenote(), chiavescheda(0)).contains(u"incollato"));
}

} // namespace
