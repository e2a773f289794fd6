/*
 * Drives the agenda window as a user would, with keys, clicks and the scroll bar, and checks what
 * it shows and what it stores. The window opens on the day in dataodierna, loads that day's page
 * and writes it back at each change, with no save command. The calendar, the scroll bar and the
 * search all change the day shown, but the calendar does not move the scroll bar. Stored pages are
 * prepared and read through separate handles, so a check sees what is in the archive and not what
 * the window holds. Pages must be stored before apri if the window is to show them at once.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_ufficio.h"
#include "common/shared.h"
#include "office/AGENDA.h"
#include "office/agenda.h"
#include "printing/ANTEP.h"
#include "printing/uscita.h"
#include "support/azienda.h"
#include "support/dialoghitest.h"
#include "support/stampa.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <set>

namespace {

class AgendaFinestra : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        nomeutente = QStringLiteral("amministratore");
    }
    void TearDown() override {
        // The window goes first, while the print services and the company's data it may use are
        // still in place.
        agenda.reset();
        uscita::ripristina();
        if (antepcaricato()) antep().scarica();
        AziendaTest::TearDown();
    }
    // Sets today's date before creating the window, because the window reads it when it opens. The
    // reference is good until the next apri or the end of the test.
    AGENDA& apri(const char* oggi) {
        dataodierna = QString::fromLatin1(oggi);
        agenda = std::make_unique<AGENDA>();
        agenda->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(agenda.get()));
        return *agenda;
    }
    // A page stored as another session of the program would have left it.
    static void pagina(const QDate& data, const QString& testo) {
        int32_t h = 0;
        ASSERT_EQ(apriarchivio(nomeinstallazione(QStringLiteral("gg")), h, passwordarchivio), 0);
        RecGg r{testo, QStringLiteral("<p>") + testo + QStringLiteral("</p>")};
        ASSERT_EQ(scrivirecord(h, chiavegiorno(serialegiorno(data)), r, vmx::PutInsertOrReplace),
                  0);
        VmxClose(h);
    }
    // Any status other than 0 gives nullopt. Many callers use the result directly, so an unstored
    // page has to be checked with EXPECT_FALSE or ASSERT_TRUE first.
    static std::optional<RecGg> memorizzata(const QDate& data) {
        int32_t h = 0;
        EXPECT_EQ(apriarchivio(nomeinstallazione(QStringLiteral("gg")), h, passwordarchivio), 0);
        RecGg r;
        const int16_t s = leggirecord(h, 0, vmx::ModeEqual, chiavegiorno(serialegiorno(data)), r);
        VmxClose(h);
        return s == 0 ? std::optional<RecGg>(r) : std::nullopt;
    }
    // Sends real key events at the cursor's position. If some text is selected, the first key
    // replaces it.
    void scrivi(const QString& testo) {
        agenda->RichTextBox1->setFocus();
        QTest::keyClicks(agenda->RichTextBox1, testo);
    }
    QDate giorno() const { return agenda->CSCalendar1->selectedDate(); }
    std::unique_ptr<AGENDA> agenda;
};

TEST_F(AgendaFinestra, OpensOnTodayWithItsControls) {
    pagina(QDate(2026, 3, 5), QStringLiteral("Riunione"));
    AGENDA& a = apri("05/03/2026");
    EXPECT_EQ(a.windowTitle(), "Agenda");
    EXPECT_EQ(giorno(), QDate(2026, 3, 5));
    // The scroll bar's value is the day's serial number itself: 46086 is 5 March 2026.
    EXPECT_EQ(a.HPScroll->value(), 46086);
    EXPECT_EQ(a.giornocorrente, 46086);
    EXPECT_EQ(a.RichTextBox1->toPlainText(), "Riunione");
    EXPECT_EQ(a.CSCalendar1->firstDayOfWeek(), Qt::Monday);
    // The first column of the month's grid is Monday, its head "L".
    auto* griglia = a.CSCalendar1->findChild<QTableView*>();
    ASSERT_NE(griglia, nullptr);
    // Row 0 of the calendar's model holds the day heads. Column 0 is Monday only while no column
    // of week numbers stands in front.
    EXPECT_EQ(griglia->model()->index(0, 0).data().toString(), "L");
    EXPECT_EQ(griglia->model()->index(0, 6).data().toString(), "D");
    EXPECT_EQ(a.CSCalendar1->minimumDate(), QDate(1995, 1, 1));
    EXPECT_EQ(a.CSCalendar1->maximumDate(), QDate(2050, 12, 31));
    // The object name is the one Qt gives to the calendar's own month button.
    auto* mese = a.CSCalendar1->findChild<QToolButton*>("qt_calendar_monthbutton");
    ASSERT_NE(mese, nullptr);
    EXPECT_EQ(mese->text(), "Marzo");
    // Turns the displayed month without selecting another day.
    a.CSCalendar1->setCurrentPage(2026, 9);
    EXPECT_EQ(mese->text(), "Settembre");
    EXPECT_EQ(a.text1->maxLength(), 100);
    const struct {
        QPushButton* b;
        const char* suggerimento;
    } bottoni[] = {{a.XPButton203, "Font e colore"},
                   {a.XPButton201, "Allinea a sinistra"},
                   {a.XPButton202, "Centra"},
                   {a.XPButton204, "Allinea a destra"},
                   {a.XPButton206, "Stampa"},
                   {a.XPButton207, "Data odierna"},
                   {a.XPButton2013, "Ricerca indietro"},
                   {a.XPButton2012, "Ricerca avanti"}};
    for (const auto& b : bottoni) {
        EXPECT_EQ(b.b->toolTip(), QString::fromUtf8(b.suggerimento));
        // What the button shows is drawn: an icon, or signs its font has (no empty box).
        const QString segno = b.b->text();
        EXPECT_TRUE(!b.b->icon().isNull() || !segno.isEmpty()) << b.suggerimento;
        const QFontMetrics misure(b.b->font());
        for (const QChar c : segno)
            EXPECT_TRUE(misure.inFont(c))
                << b.suggerimento << " U+" << std::hex << static_cast<int>(c.unicode());
    }
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

// In the main window's working area, as the program shows it: Tab leaves the page and goes
// round the calendar and the buttons; Ctrl+Tab types a tab into the page and switches to no
// other window of the area.
TEST_F(AgendaFinestra, TabReachesTheCalendarAndTheButtonsAndCtrlTabTypesATab) {
    // apri is not used here: it shows the window on its own, and the keys under test depend on the
    // working area around it. The area owns both windows.
    dataodierna = QStringLiteral("05/03/2026");
    QMdiArea area;
    area.resize(1000, 700);
    auto* a = new AGENDA;
    QMdiSubWindow* cornice = area.addSubWindow(a);
    // A second window is needed, or Ctrl+Tab would have nowhere to switch to and the check would
    // prove nothing.
    QMdiSubWindow* altra = area.addSubWindow(new QWidget);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    altra->show();
    cornice->show();
    area.setActiveSubWindow(cornice);
    a->RichTextBox1->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(a->RichTextBox1, QStringLiteral("ore 9"));
    QTest::keyClick(a->RichTextBox1, Qt::Key_Tab, Qt::ControlModifier);
    // Lets a window switch still waiting in the event queue happen before the checks.
    QApplication::processEvents();
    EXPECT_EQ(a->RichTextBox1->toPlainText(), "ore 9\t");
    EXPECT_EQ(QApplication::focusWidget(), a->RichTextBox1);
    EXPECT_EQ(area.activeSubWindow(), cornice);

    std::set<QWidget*> raggiunti;
    // Each Tab goes to whatever has the focus at that moment, so the loop follows the real chain.
    // Forty presses are more than one round, since the page must be among the widgets reached.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        raggiunti.insert(QApplication::focusWidget());
    }
    // The calendar may pass the focus to one of its inner widgets, so those count as the calendar.
    EXPECT_TRUE(std::any_of(raggiunti.begin(), raggiunti.end(), [a](QWidget* w) {
        return w == a->CSCalendar1 || a->CSCalendar1->isAncestorOf(w);
    }));
    for (QPushButton* b :
         {a->XPButton203, a->XPButton201, a->XPButton206, a->XPButton207, a->XPButton2012})
        EXPECT_TRUE(raggiunti.count(b)) << b->objectName().toStdString();
    EXPECT_TRUE(raggiunti.count(a->RichTextBox1)); // and back into the page
    // The Tabs sent to the page moved the focus and added no character.
    EXPECT_EQ(a->RichTextBox1->toPlainText(), "ore 9\t");
    QTest::keyClick(a->RichTextBox1, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(QApplication::focusWidget(), a->RichTextBox1);
}

TEST_F(AgendaFinestra, EveryChangeStoresThePageAndAnEmptiedPageIsGone) {
    apri("05/03/2026");
    scrivi(QStringLiteral("Riunione"));
    // Read while the window is still open and nothing but typing has happened, so the keys alone
    // stored the page.
    auto r = memorizzata(QDate(2026, 3, 5));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->gg_testo, "Riunione");
    EXPECT_TRUE(r->gg_rtf.contains(u"Riunione"));
    EXPECT_TRUE(r->gg_rtf.contains(u"<html"));

    agenda->CSCalendar1->setSelectedDate(QDate(2026, 3, 6));
    EXPECT_EQ(agenda->RichTextBox1->toPlainText(), "");
    // Looking at an empty day must not create a record for it.
    EXPECT_FALSE(memorizzata(QDate(2026, 3, 6)));
    // Formatting alone is no page.
    agenda->XPButton202->click();
    agenda->RichTextBox1->setFontWeight(QFont::Bold);
    EXPECT_FALSE(memorizzata(QDate(2026, 3, 6)));

    agenda->CSCalendar1->setSelectedDate(QDate(2026, 3, 5));
    EXPECT_EQ(agenda->RichTextBox1->toPlainText(), "Riunione");
    agenda->RichTextBox1->selectAll();
    agenda->RichTextBox1->setFocus();
    QTest::keyClick(agenda->RichTextBox1, Qt::Key_Backspace);
    EXPECT_EQ(agenda->RichTextBox1->toPlainText(), "");
    EXPECT_FALSE(memorizzata(QDate(2026, 3, 5)));
    // Going to another day and back makes the window load the page again, so the empty text comes
    // from the archive and not from the editor.
    agenda->CSCalendar1->setSelectedDate(QDate(2026, 3, 6));
    agenda->CSCalendar1->setSelectedDate(QDate(2026, 3, 5));
    EXPECT_EQ(agenda->RichTextBox1->toPlainText(), "");
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

TEST_F(AgendaFinestra, TheKeypadsDecimalKeyTypesAComma) {
    apri("05/03/2026");
    agenda->RichTextBox1->setFocus();
    QTest::keyClicks(agenda->RichTextBox1, QStringLiteral("12"));
    // The event carries the keypad modifier, which sets this key apart from the full stop of the
    // main keyboard.
    QTest::keyClick(agenda->RichTextBox1, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(agenda->RichTextBox1, QStringLiteral("5"));
    EXPECT_EQ(memorizzata(QDate(2026, 3, 5))->gg_testo, "12,5");
}

TEST_F(AgendaFinestra, AnAlignmentOrFontChangeIsStoredAtOnce) {
    pagina(QDate(2026, 3, 5), QStringLiteral("Riunione"));
    apri("05/03/2026");
    // Makes sure the word is not there beforehand, or the check after the click would pass without
    // any change.
    ASSERT_FALSE(memorizzata(QDate(2026, 3, 5))->gg_rtf.contains(u"center"));
    agenda->XPButton202->click();
    EXPECT_TRUE(memorizzata(QDate(2026, 3, 5))->gg_rtf.contains(u"align=\"center\""));

    testsupport::DialoghiTest dialoghi;
    // The chosen font and colour apply to the selected text, so without a selection the stored
    // page would not change.
    agenda->RichTextBox1->selectAll();
    dialoghi.caratteri.push_back(std::nullopt); // cancelled: nothing changes
    agenda->XPButton203->click();
    // Cancelling the font ends the command: the colour is not asked for.
    EXPECT_TRUE(dialoghi.chiestidi(testsupport::TipoDialogo::Colore).empty());
    EXPECT_FALSE(memorizzata(QDate(2026, 3, 5))->gg_rtf.contains(u"font-weight:700"));
    QFont grassetto = agenda->RichTextBox1->currentFont();
    grassetto.setBold(true);
    // The answers are taken in the order of the dialogs, first the font and then the colour.
    dialoghi.caratteri.push_back(grassetto);
    dialoghi.colori.push_back(QColor(255, 0, 0));
    agenda->XPButton203->click();
    const QString html = memorizzata(QDate(2026, 3, 5))->gg_rtf;
    EXPECT_TRUE(html.contains(u"font-weight:700")) << html.toStdString();
    EXPECT_TRUE(html.contains(u"#ff0000")) << html.toStdString();
}

TEST_F(AgendaFinestra, TheScrollBarStepsThirtyDaysFromItsOwnPosition) {
    pagina(QDate(2027, 1, 13), QStringLiteral("Scadenza"));
    apri("14/12/2026");
    // 14 December plus 30 days is 13 January 2027.
    agenda->HPScroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(giorno(), QDate(2027, 1, 13));
    EXPECT_EQ(agenda->RichTextBox1->toPlainText(), "Scadenza");
    agenda->CSCalendar1->setSelectedDate(QDate(2026, 12, 20));
    // The calendar went to 20 December but the bar stayed on 13 January. The next step counts from
    // the bar and gives 12 February; counted from the calendar it would give 19 January.
    EXPECT_EQ(agenda->HPScroll->value(), serialegiorno(QDate(2027, 1, 13)));
    agenda->HPScroll->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(giorno(), QDate(2027, 2, 12));
    agenda->XPButton207->click();
    EXPECT_EQ(giorno(), QDate(2026, 12, 14));
    // The button for today, unlike the calendar, brings the bar back as well.
    EXPECT_EQ(agenda->HPScroll->value(), serialegiorno(QDate(2026, 12, 14)));

    agenda->HPScroll->setValue(agenda->HPScroll->maximum());
    // At either end the step has no room left, so the day stays on the limit.
    agenda->HPScroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(giorno(), QDate(2050, 12, 31));
    agenda->HPScroll->setValue(agenda->HPScroll->minimum());
    agenda->HPScroll->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(giorno(), QDate(1995, 1, 1));
    agenda->CSCalendar1->setSelectedDate(QDate(1994, 12, 31));
    EXPECT_EQ(giorno(), QDate(1995, 1, 1));
}

class AgendaRicerca : public AgendaFinestra {
protected:
    void SetUp() override {
        AgendaFinestra::SetUp();
        pagina(QDate(2026, 3, 2), QStringLiteral("Cena con Rossi"));
        pagina(QDate(2026, 3, 4), QStringLiteral("rossi pagato"));
        pagina(QDate(2026, 3, 10), QStringLiteral("Bianchi"));
        int32_t h = 0;
        ASSERT_EQ(apriarchivio(nomeinstallazione(QStringLiteral("gg")), h, passwordarchivio), 0);
        RecGg altro{QStringLiteral("Rossi"), QStringLiteral("<p>Rossi</p>")};
        // 46084 is 3 March 2026, between the two matches of the current user. A search that
        // ignored the user would stop there.
        ASSERT_EQ(
            scrivirecord(h, QStringLiteral("00046084altroutente"), altro, vmx::PutInsertOrReplace),
            0);
        VmxClose(h);
    }
    // Checks start and length, so it does not matter at which end of the selection the cursor
    // stands.
    void selezione(int inizio, int lunghezza) {
        const QTextCursor c = agenda->RichTextBox1->textCursor();
        EXPECT_EQ(c.selectionStart(), inizio);
        EXPECT_EQ(c.selectionEnd() - c.selectionStart(), lunghezza);
    }
};

TEST_F(AgendaRicerca, ForwardAndBackwardShowTheFoundDay) {
    apri("01/03/2026");
    agenda->text1->setText(QStringLiteral("ROSSI"));
    agenda->XPButton2012->click();
    EXPECT_EQ(giorno(), QDate(2026, 3, 2));
    // A search moves the scroll bar too, so the next step of the bar starts from the found day.
    EXPECT_EQ(agenda->HPScroll->value(), serialegiorno(QDate(2026, 3, 2)));
    EXPECT_EQ(agenda->RichTextBox1->toPlainText(), "Cena con Rossi");
    selezione(9, 5);
    // Pressed again, the search goes on from the day it has just shown and leaves that day out.
    agenda->XPButton2012->click();
    EXPECT_EQ(giorno(), QDate(2026, 3, 4));
    selezione(0, 5);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    agenda->XPButton2012->click();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo, "Fine ricerca");
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 64);
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "Agenda");
    // When nothing more is found the window keeps the last match and does not go back to where the
    // search began.
    EXPECT_EQ(giorno(), QDate(2026, 3, 4));
    EXPECT_EQ(agenda->RichTextBox1->toPlainText(), "rossi pagato");

    agenda->CSCalendar1->setSelectedDate(QDate(2026, 3, 10));
    agenda->text1->setText(QStringLiteral("rossi"));
    // The search starts from the calendar's day, 10 March. The bar is still on 4 March, and a
    // search from there would have ended on 2 March.
    agenda->XPButton2013->click();
    EXPECT_EQ(giorno(), QDate(2026, 3, 4));
    EXPECT_EQ(agenda->HPScroll->value(), serialegiorno(QDate(2026, 3, 4)));
    selezione(0, 5);
}

TEST_F(AgendaRicerca, ATextOnlyOnTheDayShownEndsBothWaysAndAnEmptyBoxDoesNothing) {
    apri("10/03/2026");
    // The search box is still empty: no search runs and no message appears.
    agenda->XPButton2012->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    agenda->text1->setText(QStringLiteral("bianchi"));
    agenda->XPButton2012->click();
    agenda->XPButton2013->click();
    EXPECT_EQ(messaggiotest::testi(), QStringList({"Fine ricerca", "Fine ricerca"}));
    EXPECT_EQ(giorno(), QDate(2026, 3, 10));
}

TEST_F(AgendaRicerca, TypingAfterASearchStoresTheFoundDay) {
    apri("01/03/2026");
    agenda->text1->setText(QStringLiteral("rossi"));
    agenda->XPButton2012->click();
    // The search leaves the found word selected. Moving to the end drops the selection, so the
    // typed text is added and does not replace "Rossi".
    agenda->RichTextBox1->moveCursor(QTextCursor::End);
    scrivi(QStringLiteral(" ore 20"));
    EXPECT_EQ(memorizzata(QDate(2026, 3, 2))->gg_testo, "Cena con Rossi ore 20");
    // Shows that the store follows the found day and not the day the window was opened on.
    EXPECT_FALSE(memorizzata(QDate(2026, 3, 1)));
}

TEST_F(AgendaFinestra, PrintsTheDayShownStraightToThePrinter) {
    std::vector<Documento> inviati;
    uscita::servizi().stampanti = [] { return QStringList{QStringLiteral("Prova")}; };
    uscita::servizi().invia = [&](QPrinter&, const Documento& d) {
        inviati.push_back(d);
        return uscita::Invio::Accettato;
    };
    pagina(QDate(2026, 3, 5), QStringLiteral("Riunione"));
    apri("05/03/2026");
    agenda->XPButton206->click();
    ASSERT_EQ(inviati.size(), 1u);
    // The list must match in full: the heading and the page, with no empty lines or other texts.
    EXPECT_EQ(testsupport::testidocumento(inviati[0]),
              QStringList({"Data: 05/03/2026", "Riunione"}));
    EXPECT_FALSE(antep().isVisible());
}

TEST_F(AgendaFinestra, EscStoresThePageAndClosesTheArchive) {
    apri("05/03/2026");
    scrivi(QStringLiteral("Telefonare"));
    QTest::keyClick(agenda.get(), Qt::Key_Escape);
    EXPECT_FALSE(agenda->isVisible());
    EXPECT_EQ(memorizzata(QDate(2026, 3, 5))->gg_testo, "Telefonare");
    RecGg r;
    // hgg is the handle the window worked with. BadHandle means that closing the window also
    // closed the archive.
    EXPECT_EQ(leggirecord(hgg, 0, vmx::ModeEqual, chiavegiorno(46086), r), vmx::BadHandle);
}

TEST_F(AgendaFinestra, TheHiddenCreationMakesTheArchiveOnly) {
    ASSERT_EQ(VmxKill(nomeinstallazione(QStringLiteral("gg")).toStdString()), 0);
    apri("05/03/2026");
    // Opening without the archive has reported an error; it is dropped here so that the later
    // checks see only what the button causes.
    messaggiotest::pulisci();
    EXPECT_FALSE(agenda->Command1->isVisible());
    // click() works on a hidden button as long as it is enabled, so the command can be run from
    // code.
    agenda->Command1->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_FALSE(memorizzata(QDate(2026, 3, 5))); // the archive is there, and empty
    pagina(QDate(2026, 3, 5), QStringLiteral("Riunione"));
    agenda->Command1->click(); // over the existing archive: its pages stay
    EXPECT_EQ(memorizzata(QDate(2026, 3, 5))->gg_testo, "Riunione");
    // The button does not reload the page: the record just added is in the archive, yet the editor
    // stays blank.
    EXPECT_EQ(agenda->RichTextBox1->toPlainText(), "");
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

TEST_F(AgendaFinestra, AMissingArchiveIsToldOnceAndTheWindowStaysUsable) {
    ASSERT_EQ(VmxKill(nomeinstallazione(QStringLiteral("gg")).toStdString()), 0);
    apri("05/03/2026");
    // prendi also empties the list, so the last check covers only what comes after the opening.
    const QStringList riportati = messaggiotest::prendi();
    ASSERT_FALSE(riportati.isEmpty());
    EXPECT_TRUE(riportati.join(u'\n').contains(u"agenda"));
    // Typing, changing day and closing all touch the missing archive, and none of them may report
    // it again.
    scrivi(QStringLiteral("Riunione"));
    agenda->CSCalendar1->setSelectedDate(QDate(2026, 3, 6));
    EXPECT_EQ(agenda->RichTextBox1->toPlainText(), "");
    agenda->close();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

} // namespace
