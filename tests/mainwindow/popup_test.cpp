/*
 * Exercises the popup menus, the commands behind their entries and the grid functions for sums,
 * insertion and deletion. The Popup tests show a main window, send a right click to a box or
 * trigger a menu entry, and read the effect from the focused box, the clipboard or the dialog that
 * opens. The Foglio tests call the grid functions directly on a QTableWidget and need no main
 * window. Commands that open a dialog return only after it closes, so the code that closes it has
 * to be waiting before the command starts.
 */
#include "common/archivi.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/PASS.h"
#include "mainwindow/finestre.h"
#include "mainwindow/popup.h"
#include "office/operazioni.h"
#include "support/modale.h"

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The main window has to exist before menu() is used, because the menus come from its XPPop1. The
// four box pointers are null until finestra() runs, and the boxes belong to the window it builds.
class Popup : public ::testing::Test {
protected:
    void SetUp() override {
        principale = std::make_unique<MDIForm1>();
        principale->show();
        // The clipboard outlives a test, so text left by an earlier one could otherwise pass for a
        // result.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        principale->area->closeAllSubWindows();
        // Deletions asked for with deleteLater wait for the event loop, which does not run here.
        // Sending them now destroys closed child windows while the main window still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        principale.reset();
    }
    // A window of the frame with one box of each kind, the edit popup attached in one call.
    QWidget* finestra() {
        auto* w = new QWidget;
        riga = new QLineEdit(w);
        ricco = new QTextEdit(w);
        lista = new QComboBox(w);
        // A combo box has a line edit only once it is editable; before that lineEdit() is null.
        lista->setEditable(true);
        numero = new QSpinBox(w);
        auto* colonna = new QVBoxLayout(w);
        // The casts give the braced list a single element type, without which the loop does not
        // compile.
        for (QWidget* c : {static_cast<QWidget*>(riga), static_cast<QWidget*>(ricco),
                           static_cast<QWidget*>(lista), static_cast<QWidget*>(numero)})
            colonna->addWidget(c);
        installamenumodifica(w);
        principale->area->addSubWindow(w)->show();
        principale->activateWindow();
        // Focus, and with it the edit commands, works only in an active window, and activation
        // arrives later from the window system. Tests may rely on setFocus as soon as this
        // function returns.
        EXPECT_TRUE(QTest::qWaitForWindowActive(principale.get()));
        return w;
    }
    static QMenu* menu(const char* nome) {
        return MenuPopup::istanza()->menu(QString::fromLatin1(nome));
    }
    static void tastodestro(QWidget* w) {
        QContextMenuEvent evento(QContextMenuEvent::Mouse, QPoint(2, 2),
                                 w->mapToGlobal(QPoint(2, 2)));
        // sendEvent handles the event before it returns, so the menu's state can be checked on the
        // next line.
        QApplication::sendEvent(w, &evento);
    }
    // Finds the entry by its object name, which equals its key, and hides the menu first, as a
    // real click does before the action runs. The parameter hides the function of the same name,
    // hence Popup::menu. A missing entry ends this helper only, not the test.
    static void scegli(const char* menu, const char* chiave) {
        QAction* a = Popup::menu(menu)->findChild<QAction*>(QString::fromLatin1(chiave));
        ASSERT_NE(a, nullptr) << chiave;
        Popup::menu(menu)->hide();
        a->trigger();
    }
    std::unique_ptr<MDIForm1> principale;
    QLineEdit* riga = nullptr;
    QTextEdit* ricco = nullptr;
    QComboBox* lista = nullptr;
    QSpinBox* numero = nullptr;
};

TEST_F(Popup, TheThreeMenusHoldTheirEntriesInOrder) {
    struct Caso {
        const char* menu;
        std::vector<const char*> voci; // "key|caption", "-" a separator
    };
    const Caso casi[] = {
        {"PopMenu1", {"popa|Taglia", "popb|Copia", "popc|Incolla", "-", "popd|Seleziona tutto"}},
        {"PopMenu3",
         {"pop3a|Inserisci cella (sposta a destra)", "pop3b|Inserisci cella (sposta in basso)",
          "pop3c|Inserisci riga", "pop3d|Inserisci colonna", "-",
          "pop3e|Elimina cella (sposta a sinistra)", "pop3f|Elimina cella (sposta in alto)",
          "pop3g|Elimina riga", "pop3h|Elimina colonna", "-", "pop3i|Altezza riga",
          "pop3l|Larghezza colonna", "pop3m|Larghezza colonna automatica", "-",
          "pop3n|Formato numero", "pop3o|Ordinamento", "pop3p|Somma automatica", "-",
          "pop3r|Impostazioni stampa"}},
        {"PopMenu7",
         {"pop7a|Taglia", "pop7b|Copia", "pop7c|Incolla", "pop7d|Seleziona tutto", "-",
          "pop7e|Font", "pop7f|Stampa", "pop7g|Parametri"}},
    };
    // The menus under test must be those of this main window, not of one left by an earlier test.
    ASSERT_EQ(MenuPopup::istanza(), principale->XPPop1);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.menu);
        QMenu* m = menu(c.menu);
        ASSERT_NE(m, nullptr);
        const QList<QAction*> voci = m->actions();
        // The loop below indexes voci by position, so a differing length has to stop the test
        // here.
        ASSERT_EQ(voci.size(), static_cast<qsizetype>(c.voci.size()));
        for (size_t i = 0; i < c.voci.size(); ++i) {
            const QString atteso = QString::fromUtf8(c.voci[i]);
            QAction* a = voci[static_cast<qsizetype>(i)];
            if (atteso == u"-") {
                EXPECT_TRUE(a->isSeparator()) << i;
                continue;
            }
            // An entry such as "popa|Taglia" splits into the key held in the action's data and the
            // caption shown.
            EXPECT_EQ(a->data().toString(), atteso.section(u'|', 0, 0));
            EXPECT_EQ(a->text(), atteso.section(u'|', 1));
        }
    }
}

TEST_F(Popup, TheRightButtonInAnyTextBoxOpensTheEditMenuAtThePointer) {
    finestra();
    // Mouse events of a QTextEdit arrive at its viewport and those of an editable combo at its
    // line edit, so these inner widgets are the ones to receive the click.
    for (QWidget* w : {static_cast<QWidget*>(riga), ricco->viewport(),
                       static_cast<QWidget*>(lista->lineEdit()), static_cast<QWidget*>(numero)}) {
        SCOPED_TRACE(w->metaObject()->className());
        QCursor::setPos(w->mapToGlobal(QPoint(3, 3)));
        tastodestro(w);
        QMenu* m = menu("PopMenu1");
        EXPECT_TRUE(m->isVisible());
        // At the pointer (the menu may open up or left of it near the screen's edge).
        EXPECT_TRUE(m->geometry().adjusted(-2, -2, 2, 2).contains(QCursor::pos()));
        m->hide();
    }
}

TEST_F(Popup, EditCommandsActOnTheFocusedBox) {
    finestra();
    QClipboard* appunti = QGuiApplication::clipboard();
    riga->setText(QStringLiteral("Rossi Mario"));
    riga->setFocus();
    riga->setSelection(0, 5);
    ASSERT_EQ(QApplication::focusWidget(), riga);

    tastodestro(riga); // showing the menu keeps the focus and the selection
    EXPECT_EQ(riga->selectedText(), "Rossi");
    scegli("PopMenu1", "popb");
    EXPECT_EQ(appunti->text(), "Rossi");
    EXPECT_EQ(riga->text(), "Rossi Mario");

    scegli("PopMenu1", "popa");
    EXPECT_EQ(appunti->text(), "Rossi");
    EXPECT_EQ(riga->text(), " Mario");

    // Position 6 is the end of " Mario", so the paste appends "Rossi".
    riga->setCursorPosition(6);
    scegli("PopMenu1", "popc"); // at the caret when nothing is selected
    EXPECT_EQ(riga->text(), " MarioRossi");

    scegli("PopMenu1", "popd");
    EXPECT_EQ(riga->selectedText(), " MarioRossi");
    appunti->clear();
    scegli("PopMenu1", "popc"); // nothing to paste: the selection stays
    EXPECT_EQ(riga->text(), " MarioRossi");
    EXPECT_EQ(riga->selectedText(), " MarioRossi");

    riga->deselect();
    appunti->setText(QStringLiteral("prima"));
    // QLineEdit's own cut leaves the clipboard alone when nothing is selected and would keep
    // "prima", so the command has to do more than call it.
    scegli("PopMenu1", "popa"); // cutting nothing leaves an empty clipboard
    EXPECT_EQ(appunti->text(), "");
    EXPECT_EQ(riga->text(), " MarioRossi");

    // The notes menu's edit commands do the same on the focused box.
    ricco->setFocus();
    ricco->setHtml(QStringLiteral("<p>prima riga</p><p>seconda</p>"));
    scegli("PopMenu7", "pop7d");
    scegli("PopMenu7", "pop7b");
    // A QTextCursor separates paragraphs with U+2029 in its selected text; the clipboard must
    // carry an ordinary newline instead.
    EXPECT_EQ(appunti->text(), "prima riga\nseconda");
    scegli("PopMenu7", "pop7a");
    EXPECT_EQ(ricco->toPlainText(), "");
    scegli("PopMenu7", "pop7c");
    EXPECT_EQ(ricco->toPlainText(), "prima riga\nseconda");

    // The line edit of an editable combo passes its focus to the combo, so the command finds a
    // QComboBox focused and has to reach the line edit inside it.
    lista->setFocus();
    lista->setEditText(QStringLiteral("2026"));
    scegli("PopMenu1", "popd");
    scegli("PopMenu1", "popb");
    EXPECT_EQ(appunti->text(), "2026");

    // An unknown key does nothing.
    eseguivocepopup(QStringLiteral("pop3q"));
    eseguivocepopup(QStringLiteral("popz"));
    EXPECT_EQ(appunti->text(), "2026");
}

TEST_F(Popup, APasswordNeverReachesTheClipboard) {
    messaggiotest::Ambito hook;
    PASS password(principale.get());
    password.show();
    password.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&password));
    password.text1->setText(QStringLiteral("segreta"));
    password.text1->setFocus();
    // Known text on the clipboard shows up both a leaked password and a clipboard that was
    // emptied.
    QGuiApplication::clipboard()->setText(QStringLiteral("altro"));
    tastodestro(password.text1);
    EXPECT_TRUE(menu("PopMenu1")->isVisible());
    scegli("PopMenu1", "popd");
    scegli("PopMenu1", "popb");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "altro");
    scegli("PopMenu1", "popa");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "altro");
    // Cutting still removes the selected password from the box, though nothing is copied.
    EXPECT_EQ(password.text1->text(), "");
    // Hiding avoids close(), which on this window ends the program.
    password.hide();
}

// Each cell holds its row and column counted from 1, so "23" comes from row 2, column 3 and shows
// where it started after a move. The caller owns the table, and the table owns its items.
QTableWidget* foglio(int righe, int colonne) {
    auto* f = new QTableWidget(righe, colonne);
    for (int r = 0; r < righe; ++r)
        for (int c = 0; c < colonne; ++c)
            f->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1%2").arg(r + 1).arg(c + 1)));
    return f;
}

// Rows and columns count from 1 here, while QTableWidget counts from 0. A cell without an item
// reads as empty text.
QString cella(const QTableWidget& f, int riga, int colonna) {
    const QTableWidgetItem* i = f.item(riga - 1, colonna - 1);
    return i ? i->text() : QString();
}

void seleziona(QTableWidget& f, int r1, int c1, int r2, int c2) {
    // setRangeSelected adds to what is already selected, so the old selection has to go first. The
    // corners count from 1 and are both included.
    f.clearSelection();
    f.setRangeSelected(QTableWidgetSelectionRange(r1 - 1, c1 - 1, r2 - 1, c2 - 1), true);
}

TEST(Foglio, TheAutomaticSumGoesRightOfARowOrBelowAColumn) {
    struct Caso {
        int r1, c1, r2, c2;
        EsitoSomma esito;
        int riga, colonna;
        const char* formula;
    };
    // Row 5, columns 2 to 4 puts its sum in column 5; column 2, rows 3 to 7 puts it in row 8. A
    // single cell or a block gives no direction and is refused. Columns 8 to 10 would need column
    // 11 and rows 18 to 20 row 21, both outside the sheet.
    const Caso casi[] = {
        {5, 2, 5, 4, EsitoSomma::Scritta, 5, 5, "Sum(B5:D5)"},
        {3, 2, 7, 2, EsitoSomma::Scritta, 8, 2, "Sum(B3:B7)"},
        {4, 4, 4, 4, EsitoSomma::UnaCella, 0, 0, nullptr},
        {2, 2, 3, 3, EsitoSomma::Blocco, 0, 0, nullptr},
        {1, 8, 1, 10, EsitoSomma::Fuori, 0, 0, nullptr},  // the sheet ends at column 10
        {18, 3, 20, 3, EsitoSomma::Fuori, 0, 0, nullptr}, // and at row 20
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.r1 * 100 + c.c1);
        std::unique_ptr<QTableWidget> f(foglio(20, 10));
        seleziona(*f, c.r1, c.c1, c.r2, c.c2);
        // An untouched sheet of the same size is the reference: a refused sum must leave all 200
        // cells as they were.
        std::unique_ptr<QTableWidget> prima(foglio(20, 10));
        EXPECT_EQ(inseriscisomma(*f), c.esito);
        if (c.formula) {
            EXPECT_EQ(cella(*f, c.riga, c.colonna), c.formula);
        } else {
            for (int r = 1; r <= 20; ++r)
                for (int k = 1; k <= 10; ++k)
                    EXPECT_EQ(cella(*f, r, k), cella(*prima, r, k));
        }
    }
    // The four numbers are first row, first column, last row, last column. Columns past Z take two
    // letters: 27 is AA, and 53 = 2 * 26 + 1 is BA.
    EXPECT_EQ(testointervallo({1, 27, 3, 53}), "AA1:BA3");
}

TEST(Foglio, InsertAndDeleteMoveTheCellsTheWayAsked) {
    struct Caso {
        bool inserisci;
        // 1 moves cells sideways, 2 moves them up or down, 3 takes whole rows and 4 whole columns.
        // Inserting grows the sheet by the selection's size: one column for 1 and 4, two rows for
        // 2 and 3. Deleting cells keeps the extent and leaves blanks at the far end, so with 2 the
        // "42" of row 4 rises to row 2 and rows 3 and 4 are empty; deleting rows or columns
        // shrinks the sheet.
        int spostamento;
        int righe, colonne; // the sheet's extent afterwards
        std::vector<std::tuple<int, int, const char*>> celle;
    };
    // Selection: rows 2-3, column 2 of a 4 x 3 sheet.
    const Caso casi[] = {
        {true, 1, 4, 4, {{2, 2, ""}, {2, 3, "22"}, {2, 4, "23"}, {1, 2, "12"}, {4, 2, "42"}}},
        {true, 2, 6, 3, {{2, 2, ""}, {3, 2, ""}, {4, 2, "22"}, {6, 2, "42"}, {2, 3, "23"}}},
        {true, 3, 6, 3, {{2, 1, ""}, {4, 1, "21"}, {6, 3, "43"}}},
        {true, 4, 4, 4, {{1, 2, ""}, {1, 3, "12"}, {4, 4, "43"}}},
        {false, 1, 4, 3, {{2, 2, "23"}, {2, 3, ""}, {1, 2, "12"}, {4, 2, "42"}}},
        {false, 2, 4, 3, {{2, 2, "42"}, {3, 2, ""}, {4, 2, ""}, {2, 3, "23"}}},
        {false, 3, 2, 3, {{2, 1, "41"}, {1, 1, "11"}}},
        {false, 4, 4, 2, {{1, 2, "13"}, {4, 2, "43"}}},
    };
    for (const Caso& c : casi) {
        // The trace number tells the cases apart: 12 is insertion with 2, 23 deletion with 3.
        SCOPED_TRACE((c.inserisci ? 10 : 20) + c.spostamento);
        std::unique_ptr<QTableWidget> f(foglio(4, 3));
        seleziona(*f, 2, 2, 3, 2);
        if (c.inserisci)
            inseriscicelle(*f, c.spostamento);
        else
            eliminacelle(*f, c.spostamento);
        EXPECT_EQ(f->rowCount(), c.righe);
        EXPECT_EQ(f->columnCount(), c.colonne);
        for (const auto& [riga, colonna, testo] : c.celle)
            EXPECT_EQ(cella(*f, riga, colonna), testo) << riga << "," << colonna;
    }
}

TEST_F(Popup, TheNotesFontTakesTheSelectionsOwnAttributes) {
    const FabbricaFinestra prima =
        impostafabbrica(QStringLiteral("NOTES"), [](QWidget*) -> QWidget* {
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("NOTES"));
            auto* pane = new QTextEdit(w);
            pane->setObjectName(QStringLiteral("RichTextBox1"));
            return w;
        });
    ASSERT_EQ(mostrafinestra(QStringLiteral("NOTES"), principale->area, principale.get()), 0);
    impostafabbrica(QStringLiteral("NOTES"), prima);
    auto* pane = finestraaperta("NOTES")->findChild<QTextEdit*>("RichTextBox1");
    pane->document()->setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 11));
    pane->setHtml(QStringLiteral("<p><b>grassetto</b> <i>corsivo</i></p>"));
    QFontDialog* dialogo = principale->dialogocarattere();
    // This font differs from the pane's in family and size and is not bold, so the bold 11 point
    // font expected below can come only from the selection.
    const QFont precedente(QStringLiteral("Liberation Mono"), 14);
    dialogo->setCurrentFont(precedente);

    // With riquadronote at 1 the font command works on RichTextBox1.
    riquadronote = 1;
    QTextCursor c = pane->textCursor();
    c.setPosition(0);
    c.setPosition(9, QTextCursor::KeepAnchor); // "grassetto"
    pane->setTextCursor(c);
    QFont mostrato;
    {
        // The command blocks while the dialog runs, so the wait is started before it. The block
        // around both ends the wait before the next one begins.
        const auto attesa = testsupport::quandomodale<QFontDialog>([&](QFontDialog* d) {
            mostrato = d->currentFont();
            d->reject();
        });
        eseguivocepopup(QStringLiteral("pop7e"));
    }
    // The dialog showed the selection's own font; cancelled, the selection stays as it was.
    EXPECT_TRUE(mostrato.bold());
    EXPECT_EQ(mostrato.family(), "Liberation Sans");
    EXPECT_DOUBLE_EQ(mostrato.pointSizeF(), 11.0);
    EXPECT_TRUE(pane->textCursor().charFormat().font().bold());
    EXPECT_EQ(pane->textCursor().charFormat().font().family(), "Liberation Sans");

    // Mixed weight and slant: the dialog's earlier values go over the whole selection, the
    // uniform family and size stay.
    dialogo->setCurrentFont(precedente);
    c.setPosition(0);
    // The text is "grassetto corsivo": 9 letters, a blank, then 7 letters at positions 10 to 16.
    // Ending at 16 leaves the last "o" out, so that the edge of the change can be tested.
    c.setPosition(16, QTextCursor::KeepAnchor); // "grassetto corsiv"
    pane->setTextCursor(c);
    {
        const auto attesa =
            testsupport::quandomodale<QFontDialog>([](QFontDialog* d) { d->reject(); });
        eseguivocepopup(QStringLiteral("pop7e"));
    }
    // charFormat describes the character before the cursor, so 1 reads the "g" of the bold word
    // and 13 the "r" of the italic one. Both lose their style although the dialog was rejected.
    for (int posizione : {1, 13}) {
        QTextCursor dentro(pane->document());
        dentro.setPosition(posizione);
        EXPECT_FALSE(dentro.charFormat().font().bold()) << posizione;
        EXPECT_FALSE(dentro.charFormat().font().italic()) << posizione;
        EXPECT_EQ(dentro.charFormat().font().family(), "Liberation Sans") << posizione;
        EXPECT_DOUBLE_EQ(dentro.charFormat().font().pointSizeF(), 11.0) << posizione;
    }
    QTextCursor fuori(pane->document());
    fuori.setPosition(17); // after the last "o", outside the selection
    EXPECT_TRUE(fuori.charFormat().font().italic());

    // Another pane number: nothing opens.
    riquadronote = 4;
    bool aperto = false;
    {
        const auto attesa = testsupport::quandomodale<QFontDialog>(
            [&](QFontDialog* d) {
                aperto = true;
                d->reject();
            },
            testsupport::Modale::Facoltativa);
        eseguivocepopup(QStringLiteral("pop7e"));
        // The wait looks for a dialog every 5 ms, so 20 ms leaves time for several looks at one
        // that opens late.
        QTest::qWait(20);
    }
    EXPECT_FALSE(aperto);
    // riquadronote is shared by the whole program, so later tests must not find the 4.
    riquadronote = 0;
}

TEST_F(Popup, TheNotesSettingsOpenOneWindowByTheParameter) {
    messaggiotest::Ambito hook;
    struct Caso {
        const char* parametro;
        const char* finestra;
    };
    const Caso casi[] = {{"", "PARNOTE1"}, {"1", "PARNOTE1"}, {"2", "PARNOTE2"}, {"0", ""}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.parametro);
        letturaparam.pg_notes = QString::fromLatin1(c.parametro);
        EXPECT_EQ(testsupport::nomemodale([] { eseguivocepopup(QStringLiteral("pop7g")); }),
                  c.finestra);
    }
    // letturaparam is shared too and goes back to its default values before other tests read it.
    letturaparam = RecParam{};

    // Starting from 0 shows that the 2 checked below was set by pop3l, the column width entry,
    // before its dialog closed.
    tipodimensionefoglio = 0;
    EXPECT_EQ(testsupport::nomemodale([] { eseguivocepopup(QStringLiteral("pop3l")); }),
              "fogliod1");
    EXPECT_EQ(tipodimensionefoglio, 2);
}

} // namespace
