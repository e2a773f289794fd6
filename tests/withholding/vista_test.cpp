/*
 * Drives two windows over the register of withholdings, one that lists a period and one that
 * deletes a registration, and checks the query, total and line functions beside them. The fixture
 * writes three registrations before each test, and the expected counts and totals follow from
 * those plus whatever the test adds or removes. The listing window reads the register when its
 * load button is pressed, while the deletion window fills its list when the date box is left.
 * Answers to a question have to be queued before the action that asks it, and the messages shown
 * are read afterwards.
 */
#include "cartellaritenute.h"
#include "support/tastiera.h"
#include "withholding/ANNRAK.h"
#include "withholding/VISRAK.h"
#include "withholding/causali.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class Vista : public CartellaRitenute {
protected:
    // The withheld amounts are 100, 50 and 30, and two of the three rows share a payee and the
    // code A. The totals in the tests below are sums of these.
    void SetUp() override {
        CartellaRitenute::SetUp();
        // A fatal failure in the base's SetUp only returns from that function, so it is checked
        // here before anything is written.
        if (HasFatalFailure()) return;
        scrivi("00000001", registrazione("20260315", codicebianchi, "A", 500, 100));
        scrivi("00000002", registrazione("20260320", codiceverdi, "L1", 250, 50));
        scrivi("00000003", registrazione("20260401", codicebianchi, "A", 150, 30));
    }
    // Keyboard focus exists only in an active window, so the focus checks and simulated keys
    // depend on this wait. The ASSERT inside requires a void return type.
    static void attiva(QWidget& finestra) {
        finestra.show();
        finestra.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    }
    static QStringList riga(const QAbstractItemModel* m, int r) {
        QStringList celle;
        for (int c = 0; c < m->columnCount(); ++c)
            celle.append(m->index(r, c).data().toString());
        return celle;
    }
    static int allineamento(const QAbstractItemModel* m, int r, int c) {
        // The role also carries vertical alignment bits. Masking them off lets the result be
        // compared with plain AlignLeft or AlignRight.
        return m->index(r, c).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask;
    }
    static QStringList righe(const QListWidget* l) {
        QStringList testi;
        for (int i = 0; i < l->count(); ++i)
            testi.append(l->item(i)->text());
        return testi;
    }
};

TEST_F(Vista, TheGridOfAPeriodAndACausalCode) {
    VISRAK f;
    attiva(f);
    EXPECT_EQ(f.text1->text(), primogiornoanno);
    // displayText includes the mask's placeholders, while text would drop the blanks and leave
    // only the separators.
    EXPECT_EQ(f.Text2->displayText(), "__/__/____");
    EXPECT_EQ(f.Combo801->currentText(), " ");
    EXPECT_EQ(f.Combo801->count(), 28);
    ASSERT_EQ(f.righe->columnCount(), 9);
    QStringList intestazioni;
    for (int c = 0; c < 9; ++c)
        intestazioni.append(f.righe->headerData(c, Qt::Horizontal).toString());
    EXPECT_EQ(intestazioni.join('|'), "Data|Fornitore|Causale|Lordo corrisp.|Non soggette|"
                                      "Altre non sogg.|Codice|Imponibile|Ritenuta acconto");
    // At 15 twips to the pixel, 3750 / 15 = 250.
    EXPECT_EQ(f.Grid1->columnWidth(1), 250); // 3750 twips

    // The blanks after a code are part of the prefix: "L  " picks the entry L, where a bare "L"
    // could also match L1.
    struct Caso {
        const char* al;
        const char* causale; // the start of the entry chosen
        int righe;
        const char* totale;
    };
    // The end day is included: up to 20/03 the total is 100 + 50 = 150, up to 19/03 only 100. Code
    // A over the whole year gives 100 + 30 = 130, and L finds nothing although L1 has a row.
    const Caso casi[] = {
        {"31/03/2026", " ", 2, "150,00"},  {"31/03/2026", "L  ", 0, "0,00"},
        {"31/03/2026", "L1 ", 1, "50,00"}, {"20/03/2026", " ", 2, "150,00"}, // the end day shown
        {"19/03/2026", " ", 1, "100,00"},  {"31/12/2026", "A  ", 2, "130,00"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.al) + " " + c.causale);
        f.Text2->setText(QString::fromLatin1(c.al));
        const QString inizio = QString::fromLatin1(c.causale);
        // Entry 0 is the blank one, which leaves the rows unfiltered by code.
        f.Combo801->setCurrentIndex(
            inizio == " " ? 0 : f.Combo801->findText(inizio, Qt::MatchStartsWith));
        f.Command2->click();
        EXPECT_EQ(f.righe->rowCount(), c.righe);
        EXPECT_EQ(f.Label3->text(), QString::fromLatin1(c.totale));
    }

    f.Combo801->setCurrentIndex(0);
    f.Text2->setText("31/03/2026");
    f.Command2->click();
    ASSERT_EQ(f.righe->rowCount(), 2);
    // The two adjacent bars are the empty Codice column. The other columns keep the order of the
    // headings.
    EXPECT_EQ(riga(f.righe, 0).join('|'),
              "15/03/2026|Bianchi Studio|A|500,00|0,00|0,00||500,00|100,00");
    EXPECT_EQ(riga(f.righe, 1)[1], verdi);
    // The five amount columns (3, 4, 5, 7 and 8) are right-aligned and the rest left-aligned. The
    // column number is added to the failure text.
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(allineamento(f.righe, 0, c),
                  c == 3 || c == 4 || c == 5 || c >= 7 ? Qt::AlignRight : Qt::AlignLeft)
            << c;
    EXPECT_EQ(Tastiera::nomefuoco(), "Grid1");
    EXPECT_EQ(f.Grid1->currentIndex(), f.righe->index(0, 0));

    // A wrong end date leaves the grid as it was.
    f.Text2->setText("31/02/2026");
    // The date has the right form but is not in the calendar. It is refused before the register is
    // read, so rows and total stay, and the focus returns to the box to correct.
    f.Command2->click();
    EXPECT_EQ(messaggi(), QStringList{"La data inserita non è valida"});
    EXPECT_EQ(f.righe->rowCount(), 2);
    EXPECT_EQ(f.Label3->text(), "150,00");
    EXPECT_EQ(Tastiera::nomefuoco(), "Text2");
}

TEST_F(Vista, RowsInDateOrderWithTheirPayeesNames) {
    // Written out of date order; a payee deleted from the chart shows no name.
    scrivi("00000004", registrazione("20260316", "79999", "Z", 10, 2));
    scrivi("00000005", registrazione("20260315", codiceverdi, "M", 20, 4));
    // Dates are passed as year, month and day without separators. The start leaves out both
    // registrations of 15/03.
    const auto r = elencaritenute("20260316", "20261231");
    QStringList viste;
    for (const RitenutaRegistrata& riga : r)
        viste.append(riga.chiave + ' ' + riga.percipiente);
    // Registration 4 comes first because its date, 16/03, is the earliest, not because of its key.
    // The blank after it is the separator before an empty name.
    EXPECT_EQ(viste,
              (QStringList{"00000004 ", "00000002 Verdi Giorgio", "00000003 Bianchi Studio"}));
    // From a day with two registrations, in the order they were made; with no end date.
    const auto tutte = elencaritenute("20260315");
    ASSERT_EQ(tutte.size(), 5u);
    EXPECT_EQ(tutte[0].chiave, "00000001");
    EXPECT_EQ(tutte[1].chiave, "00000005");
    // 100 + 4 + 2 + 50 + 30 = 186, in date order.
    EXPECT_EQ(formattaimporto(totaleritenute(tutte)), "186,00");
}

TEST_F(Vista, AnEmptyRegisterGivesTheHeadingsAlone) {
    // Removes the fixture's three rows, so the load below finds nothing at all.
    sql("DELETE FROM kra");
    VISRAK f;
    attiva(f);
    f.Text2->setText("31/12/2026");
    f.Command2->click();
    EXPECT_EQ(f.righe->rowCount(), 0);
    EXPECT_EQ(f.righe->headerData(8, Qt::Horizontal).toString(), "Ritenuta acconto");
    EXPECT_EQ(f.Label3->text(), "0,00");
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

TEST_F(Vista, TheViewsDateBoxes) {
    VISRAK f;
    attiva(f);
    // An empty end date becomes today's on leaving and is checked only by "Carica dati".
    f.Text2->setFocus();
    Tastiera::tasto(Qt::Key_Tab);
    EXPECT_EQ(f.Text2->text(), dataodierna);
    f.text1->setFocus();
    // Only digits are typed, as the mask supplies the slashes. Day 32 is refused on leaving the
    // box, and the focus stays there.
    Tastiera::casella("text1", "32012026");
    EXPECT_EQ(messaggi(), QStringList{"La data inserita non è valida"});
    EXPECT_EQ(Tastiera::nomefuoco(), "text1");
    Tastiera::casella("text1", "01032025"); // any valid date starts the period
    // The earlier error is not seen again, because messaggi hands over the messages shown since it
    // was last called.
    EXPECT_TRUE(messaggi().isEmpty());
    // Then on with the keyboard alone.
    Tastiera::casella("Text2", "31032026");
    EXPECT_EQ(Tastiera::nomefuoco(), "Combo801");
    Tastiera::tasto(Qt::Key_Tab);
    EXPECT_EQ(Tastiera::nomefuoco(), "Command2");
    Tastiera::tasto(Qt::Key_Return);
    // From 01/03/2025 to 31/03/2026 with no code chosen: the two March registrations. The one of
    // 01/04 falls outside.
    EXPECT_EQ(f.righe->rowCount(), 2);
    EXPECT_EQ(Tastiera::nomefuoco(), "Grid1");
}

TEST_F(Vista, TheCancellationLinesAndTheDeletion) {
    ANNRAK f;
    attiva(f);
    EXPECT_EQ(f.text1->text(), primogiornoanno);
    // The list starts empty even though the date box already holds a valid day. It is filled on
    // leaving that box.
    EXPECT_EQ(f.List1->count(), 0);
    EXPECT_EQ(f.Label2->text(),
              "Data       Fornitore                         Imponibile     Ritenuta ");
    f.text1->setFocus();
    Tastiera::casella("text1", "01032026");
    const QStringList linee = righe(f.List1);
    ASSERT_EQ(linee.size(), 3);
    // Fixed columns: 10 for the date and 1 blank, 30 for the name, 13 for each amount, 30 blanks
    // and the 8-digit key, 105 in all. The key stands at the far end of the text and is also kept
    // as the item's data.
    const QString prima = "15/03/2026 " + bianchi.leftJustified(30) +
                          QString("500,00").rightJustified(13) +
                          QString("100,00").rightJustified(13) + QString(30, ' ') + "00000001";
    EXPECT_EQ(linee[0], prima);
    EXPECT_EQ(linee[0].size(), 105);
    EXPECT_EQ(f.List1->item(0)->data(Qt::UserRole).toString(), "00000001");

    // Nothing chosen: nothing asked.
    f.List1->setCurrentRow(-1);
    // The current row and the selection are separate in Qt, so both are cleared to make sure that
    // nothing is chosen.
    f.List1->clearSelection();
    f.command1->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // No keeps it.
    f.List1->setCurrentRow(0);
    messaggiotest::accoda(RispostaNo);
    f.command1->click();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo, "Cancellare la registrazione selezionata?");
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 292);
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "Attenzione");
    // Drops the first question, so that the check after the second one finds a single message.
    messaggiotest::pulisci();
    EXPECT_EQ(registro().size(), 3u);
    // Yes deletes it and the list is made again; chosen with the keyboard.
    f.List1->setFocus();
    // Home goes to the first line, and Tab leads from the list to the delete button, which Return
    // then presses.
    Tastiera::tasto(Qt::Key_Home);
    Tastiera::tasto(Qt::Key_Tab);
    EXPECT_EQ(Tastiera::nomefuoco(), "command1");
    messaggiotest::accoda(RispostaSi);
    Tastiera::tasto(Qt::Key_Return);
    EXPECT_EQ(messaggi(), QStringList{"Cancellare la registrazione selezionata?"});
    const auto rimaste = registro();
    ASSERT_EQ(rimaste.size(), 2u);
    EXPECT_EQ(rimaste[0].first, "00000002");
    EXPECT_EQ(f.List1->count(), 2);
    EXPECT_FALSE(righe(f.List1).contains(prima));
    EXPECT_EQ(Tastiera::nomefuoco(), "Command2");
}

TEST_F(Vista, ARegistrationRemovedMeanwhileDeletesNothing) {
    ANNRAK f;
    attiva(f);
    f.text1->setText("01/04/2026");
    // setText does not move the focus, so the handler for leaving the date box is called directly
    // to fill the list.
    f.uscitadata();
    ASSERT_EQ(f.List1->count(), 1);
    // Another workstation deletes it, then registers another.
    sql("DELETE FROM kra WHERE k = '00000003'");
    // Dated after the start day, so it belongs in the list once that is made again, though the
    // list on screen still shows registration 3.
    scrivi("00000004", registrazione("20260402", codiceverdi, "M", 20, 4));
    f.List1->setCurrentRow(0);
    messaggiotest::accoda(RispostaSi);
    f.command1->click();
    EXPECT_EQ(messaggi(), QStringList{"Cancellare la registrazione selezionata?"});
    // Registrations 1, 2 and 4 remain. The chosen key no longer exists, and the newcomer is not
    // deleted in its place.
    EXPECT_EQ(registro().size(), 3u);
    ASSERT_EQ(f.List1->count(), 1);
    EXPECT_TRUE(f.List1->item(0)->text().endsWith("00000004"));
}

TEST_F(Vista, LongAndFullNamesInTheCancellationLine) {
    // One name fills the 30-character column exactly and the other is 10 characters too long.
    voce("70010", QString(30, 'N'), "f");
    voce("70011", QString(40, 'M'), "f");
    scrivi("00000010", registrazione("20260501", "70010", "A", -1234.5, 1000000));
    scrivi("00000011", registrazione("20260502", "70011", "A", 1, 1));
    const auto r = elencaritenute("20260501");
    ASSERT_EQ(r.size(), 2u);
    const QString piena = rigaannullamento(r[0]);
    // The name starts at 11, after the date and a blank. The amounts follow at 11 + 30 = 41 and 41
    // + 13 = 54, and a minus sign or a million still fits in 13 characters.
    EXPECT_EQ(piena.mid(11, 30), QString(30, 'N'));
    EXPECT_EQ(piena.mid(41, 13), "    -1.234,50");
    EXPECT_EQ(piena.mid(54, 13), " 1.000.000,00");
    const QString lunga = rigaannullamento(r[1]);
    EXPECT_EQ(lunga.size(), 105);
    // The long name is cut at 30, and the blank after it is the padding of the amount 1,00. The
    // columns do not shift, so the key still ends the line.
    EXPECT_EQ(lunga.mid(11, 31), QString(30, 'M') + ' ');
    EXPECT_TRUE(lunga.endsWith("00000011"));
}

} // namespace
