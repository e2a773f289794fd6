/*
 * Drives the bank windows as a user would, by filling boxes, moving the focus and clicking, then
 * looks at the screen, the messages and the stored records. Messages are collected by
 * messaggiotest: an answer has to be queued before the click that asks for it, and an expected
 * message is taken out of the list before a later check for none. Entering or leaving a box has
 * effects of its own, so the tests that count on the focus activate their window first.
 */
#include "banca.h"
#include "bank/ANNMOVCA.h"
#include "bank/REGCC.h"
#include "bank/REGMOVCC.h"
#include "bank/SITCC.h"
#include "bank/VISCC.h"
#include "bank/VISMOVCA.h"
#include "bank/VISMOVCC.h"
#include "bank/conti.h"
#include "bank/movimentibanca.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "printing/ANTEP.h"
#include "printing/superficie.h"
#include "support/archivio.h"
#include "support/azienda.h"
#include "support/modale.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

class FinestreBanca : public BancaTest {
protected:
    // Focus events reach the boxes only in an active window, so the wait matters. A failed ASSERT
    // here leaves this helper and not the test that called it.
    static void attiva(QWidget& finestra) {
        finestra.show();
        finestra.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    }
    // Setting the index in code does not emit activated, which Qt keeps for a choice by the user.
    // The signal is sent by hand, after the index, so that its handler finds the new text in
    // place.
    static void scegli(QComboBox* combo, const QString& testo) {
        const int i = combo->findText(testo);
        ASSERT_GE(i, 0) << testo.toStdString();
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
};

TEST_F(FinestreBanca, DateBoxTakesTheYearMaskAndToday) {
    REGMOVCC finestra;
    attiva(finestra);
    // If the box already had the focus, the next check would not show that the mask is there
    // before entry.
    ASSERT_NE(QApplication::focusWidget(), finestra.Text1);
    EXPECT_EQ(finestra.Text1->displayText(), "__/__/2026"); // also before it is entered
    finestra.Text1->setFocus();
    EXPECT_EQ(finestra.Text1->displayText(), "__/__/2026");
    // Leaving the box with the mask untouched puts in today's date, without a message.
    finestra.Text2->setFocus();
    EXPECT_EQ(finestra.Text1->displayText(), dataodierna);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    finestra.Text1->setFocus(); // back in: the mask again, whatever it held
    EXPECT_EQ(finestra.Text1->displayText(), "__/__/2026");
    // The edit popup opening and closing neither leaves nor enters the box.
    finestra.Text1->setText("05/01/2026");
    // The events are sent directly, since their reason is what matters: with PopupFocusReason the
    // box must not put the mask back on the way in, which would wipe out 05/01/2026.
    QFocusEvent uscita(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(finestra.Text1, &uscita);
    QFocusEvent entrata(QEvent::FocusIn, Qt::PopupFocusReason);
    QApplication::sendEvent(finestra.Text1, &entrata);
    EXPECT_EQ(finestra.Text1->displayText(), "05/01/2026");
}

TEST_F(FinestreBanca, MovementRegistrationByTheWindow) {
    const QString uno = nuovoconto("Banca Uno");
    REGMOVCC finestra;
    attiva(finestra);
    EXPECT_EQ(finestra.Combo1->count(), 2); // the cash among the accounts
    EXPECT_EQ(finestra.Text2->text(), "Versamento");
    EXPECT_TRUE(finestra.Text3->isEnabled());
    EXPECT_FALSE(finestra.Text4->isEnabled());

    scegli(finestra.Combo1, "Banca Uno");
    finestra.Text1->setText("05/01/2026");
    finestra.Text3->setText("100,00");
    finestra.Command1->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_EQ(saldo(uno), 100.0);
    // After a save the amount goes back to zero while the account stays for the next movement. The
    // date stays too: the second save below uses it without typing it again.
    EXPECT_EQ(finestra.Text3->text(), "0,00");
    EXPECT_EQ(finestra.Combo1->currentText(), "Banca Uno");

    finestra.Option2->setChecked(true);
    EXPECT_EQ(finestra.Text2->text(), "Prelevamento");
    finestra.Text4->setText("30,00");
    finestra.Command1->click();
    EXPECT_EQ(saldo(uno), 70.0);
    const auto m = movimenti();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m.rbegin()->second.avere, 30.0);
    EXPECT_EQ(m.rbegin()->second.data, "20260105");
    EXPECT_EQ(m.rbegin()->second.descrizione, "Prelevamento");
}

// The amount shows its thousands once left and is saved as the amount typed.
TEST_F(FinestreBanca, AnAmountShowingItsThousandsIsSavedAsTyped) {
    const QString uno = nuovoconto("Banca Uno");
    REGMOVCC finestra;
    attiva(finestra);
    scegli(finestra.Combo1, "Banca Uno");
    finestra.Text1->setText("05/01/2026");
    // The box now reads 1.234,56. On saving, the point has to be taken as a thousands mark and the
    // comma as the decimal one.
    EXPECT_EQ(Tastiera::importo(finestra.Text3, "1234,56"), "1.234,56");
    finestra.Command1->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_EQ(saldo(uno), 1234.56);
    ASSERT_EQ(movimenti().size(), 1u);
    EXPECT_EQ(movimenti().begin()->second.dare, 1234.56);
}

struct CasoRifiuto {
    const char* caso;
    const char* conto;
    const char* descrizione;
    const char* dare;
    const char* avere;
    const char* messaggio;
};

TEST_F(FinestreBanca, MovementChecksStoreNothing) {
    nuovoconto("Banca Uno");
    const CasoRifiuto casi[] = {
        {"no account", "", "Versamento", "1", "0", "Non è stato inserito nessun conto corrente"},
        {"no description", "Banca Uno", "", "1", "0", "Non è stata inserita nessuna descrizione"},
        {"no amount", "Banca Uno", "V", "0", "0", "Non è stato inserito nessun importo"},
        {"both amounts", "Banca Uno", "V", "100", "40",
         "E' stato inserito sia un importo in dare che in avere"},
    };
    REGMOVCC finestra;
    attiva(finestra);
    finestra.Text1->setText("05/01/2026");
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // setEditText fills the text without choosing an entry, which is how the account can be
        // left blank.
        finestra.Combo1->setEditText(QString::fromUtf8(c.conto));
        finestra.Text2->setText(QString::fromUtf8(c.descrizione));
        finestra.Text3->setText(c.dare);
        // Setting text in code works on a disabled box too, so both amounts can be given although
        // the window starts with one of them closed.
        finestra.Text4->setText(c.avere);
        finestra.Command1->click();
        // Taking the messages also empties the list, so each case is measured against its own
        // message alone.
        EXPECT_EQ(messaggiotest::prendi(), QStringList{QString::fromUtf8(c.messaggio)});
    }
    // The amounts are made good first, so that 31 April, a day that does not exist, is the only
    // thing left to refuse.
    finestra.Text3->setText("1");
    finestra.Text4->setText("0");
    finestra.Text1->setText("31/04/2026");
    finestra.Command1->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data inserita non è valida"});
    EXPECT_TRUE(movimenti().empty());
}

// The account deleted by another workstation after the list was filled: reported, nothing
// stored, and the window keeps what was typed.
TEST_F(FinestreBanca, AFailedRegistrationKeepsTheWindow) {
    nuovoconto("Banca Uno");
    REGMOVCC finestra;
    attiva(finestra);
    // Deleted after the window was built: its list still offers the account, so the choice
    // succeeds and the failure comes at the save.
    ASSERT_EQ(cancellaconto("Banca Uno"), EsitoCancellazioneConto::Cancellato);
    scegli(finestra.Combo1, "Banca Uno");
    finestra.Text1->setText("05/01/2026");
    finestra.Text3->setText("100,00");
    finestra.Command1->click();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_TRUE(messaggiotest::mostrati()[0].testo.endsWith("Posizione:  1147"));
    EXPECT_EQ(finestra.Text3->text(), "100,00");
    EXPECT_TRUE(movimenti().empty());
}

struct CasoGiroconto {
    const char* caso;
    const char* dare;
    const char* avere;
    const char* descrizione;
    const char* importo;
    const char* messaggio;
};

TEST_F(FinestreBanca, TransferChecksInTheirOrder) {
    nuovoconto("Banca Uno");
    // The first and third cases break several rules at once, and the message shows which check
    // comes first: the accounts, then the description, then the amount. The first has no debit
    // account, no description and no amount, yet only the account is reported.
    const CasoGiroconto casi[] = {
        {"no debit account", "", "Banca Uno", "", "0",
         "Non è stato inserito nessun conto corrente"},
        {"no credit account", "Banca Uno", "", "G", "5",
         "Non è stato inserito nessun conto corrente"},
        {"no description", "Cassa contante", "Banca Uno", "", "0",
         "Non è stata inserita nessuna descrizione"},
        {"amount last", "Cassa contante", "Banca Uno", "G", "0",
         "Non è stato inserito nessun importo"},
    };
    REGMVCC2 finestra;
    finestra.Text1->setText("07/01/2026");
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        finestra.Combo1->setEditText(QString::fromUtf8(c.dare));
        finestra.Combo2->setEditText(QString::fromUtf8(c.avere));
        finestra.Text2->setText(QString::fromUtf8(c.descrizione));
        finestra.Text3->setText(c.importo);
        finestra.Command1->click();
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
        EXPECT_EQ(messaggiotest::mostrati()[0].testo, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "Errore");
        messaggiotest::pulisci();
    }
    EXPECT_TRUE(movimenti().empty());
}

TEST_F(FinestreBanca, TransferByTheWindow) {
    const QString uno = nuovoconto("Banca Uno");
    REGMVCC2 finestra;
    attiva(finestra);
    EXPECT_EQ(finestra.Text1->displayText(), "__/__/2026");
    finestra.Text1->setText("07/01/2026");
    scegli(finestra.Combo1, "Cassa contante");
    // The same account on both sides is refused. The boxes keep their content, so changing the
    // second account alone is enough for the next click to go through.
    scegli(finestra.Combo2, "Cassa contante");
    finestra.Text2->setText("Giroconto");
    finestra.Text3->setText("200");
    finestra.Command1->click();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo, "Sono stati selezionati due conti uguali");
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "Errore");
    messaggiotest::pulisci();
    scegli(finestra.Combo2, "Banca Uno");
    finestra.Command1->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // Plus and minus 200,00 stand for one transfer, so the refused click stored nothing.
    EXPECT_EQ(saldo(codicecassa), 200.0);
    EXPECT_EQ(saldo(uno), -200.0);
    EXPECT_TRUE(finestra.Text2->text().isEmpty());
    EXPECT_EQ(finestra.Text3->text(), "0,00");
}

TEST_F(FinestreBanca, AccountRegistrationAndDuplicate) {
    REGCC finestra;
    attiva(finestra);
    // Blanks alone count as no description.
    finestra.Text1->setText("   ");
    finestra.Command1->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Non è stata inserita la descrizione "});
    finestra.Text1->setText("  Banca Uno ");
    // Sent as key presses, since it is typing that drops the letters: 03a06x9 leaves 03069.
    // Backspace and a new 9 then show that editing keys still work, and give the same code.
    QTest::keyClicks(finestra.Text5, "03a06x9");
    EXPECT_EQ(finestra.Text5->text(), "03069");
    QTest::keyClick(finestra.Text5, Qt::Key_Backspace);
    QTest::keyClick(finestra.Text5, Qt::Key_9);
    finestra.RichTextBox1->setPlainText("nota");
    finestra.Command1->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_TRUE(finestra.Text1->text().isEmpty());
    const auto conti = elencoconti(false);
    ASSERT_EQ(conti.size(), 1u);
    RecCc r;
    QString codice;
    ASSERT_TRUE(leggiconto("Banca Uno", r, codice));
    EXPECT_EQ(r.descrizione, "Banca Uno");
    EXPECT_EQ(r.abi, "03069");
    EXPECT_TRUE(r.note.contains("nota"));

    finestra.Text1->setFocus();
    finestra.Text1->setText("Banca Uno");
    // The check for a name in use runs when the focus leaves the box, before any click on the
    // button.
    finestra.Text2->setFocus();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Conto corrente già registrato"});
}

TEST_F(FinestreBanca, ChangeWindowKeepsTheBalance) {
    const QString uno = nuovoconto("Banca Uno");
    registramovimento({uno, "20260105", "V", Importo::dacentesimi(10000), {}});
    VARCC finestra;
    attiva(finestra);
    ASSERT_EQ(finestra.Combo1->count(), 1); // no cash
    scegli(finestra.Combo1, "Banca Uno");
    EXPECT_EQ(finestra.Text1->text(), "Banca Uno");
    finestra.Text2->setText("Via Roma 3");
    finestra.Command1->click();
    RecCc r;
    QString codice;
    ASSERT_TRUE(leggiconto("Banca Uno", r, codice));
    EXPECT_EQ(r.indirizzo, "Via Roma 3");
    EXPECT_EQ(r.saldo, 100.0);

    // This window is never shown; choosing the account is enough to fill its labels.
    VISCC scheda;
    scegli(scheda.Combo1, "Banca Uno");
    EXPECT_EQ(scheda.Label12->text(), "Via Roma 3");
    EXPECT_EQ(scheda.Label20->text(), "100,00");
}

TEST_F(FinestreBanca, DeletionRefusesAnAccountWithMovements) {
    const QString uno = nuovoconto("Banca Uno");
    // One cent is enough to make the account count as moved.
    const QString chiave = registramovimento({uno, "20260105", "V", Importo::dacentesimi(1), {}});
    {
        ANNCC finestra;
        ASSERT_EQ(finestra.Combo1->count(), 1);
        scegli(finestra.Combo1, "Banca Uno");
        finestra.Command1->click();
        EXPECT_EQ(
            messaggiotest::prendi(),
            QStringList{"Il conto corrente non può essere cancellato perchè già movimentato"});
        // A refusal leaves the dialog without a result, while the deletion that succeeds below
        // ends it as accepted.
        EXPECT_EQ(finestra.result(), 0);
    }
    ASSERT_TRUE(annullamovimento(chiave));
    ANNCC finestra;
    scegli(finestra.Combo1, "Banca Uno");
    finestra.Command1->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_EQ(finestra.result(), QDialog::Accepted);
    EXPECT_TRUE(elencoconti(false).empty());
}

TEST_F(FinestreBanca, CancellationWindow) {
    const QString uno = nuovoconto("Banca Uno");
    registramovimento({uno, "20260105", "Versamento", Importo::dacentesimi(50000), {}});
    const QString chiave =
        registramovimento({uno, "20260110", "Versamento", Importo::dacentesimi(10000), {}});
    aprisd();
    RecSd pagata;
    pagata.scd_scadenza = "20260110";
    pagata.scd_data_pag = "20260110";
    pagata.scd_movimento = chiave;
    ASSERT_EQ(scrivirecord(hsd, "00000001", pagata, vmx::PutInsert), 0);
    chiudisd();
    ANNMOVCA finestra;
    attiva(finestra);
    // The list is filled when the date box is left. Starting from 06/01 it leaves out the movement
    // of the 5th and shows the one of the 10th.
    finestra.Text1->setFocus();
    finestra.Text1->setText("06/01/2026");
    finestra.Command2->setFocus();
    ASSERT_EQ(finestra.List1->count(), 1);
    const QString riga = finestra.List1->item(0)->text();
    // The last 8 characters of a row are the movement's key, which ties the line to its record.
    EXPECT_EQ(riga.right(8), chiave);
    EXPECT_EQ(riga.size(), 92);
    EXPECT_EQ(finestra.Label2->text().size(), 4 + 20 + 11 + 107 + 4 + 19 + 5);

    finestra.List1->setCurrentRow(0);
    // The answer is queued before the click, because the question is asked and answered inside it.
    // With No the movement stays in the list.
    messaggiotest::accoda(RispostaNo);
    finestra.Command1->click();
    EXPECT_EQ(finestra.List1->count(), 1);
    finestra.List1->setCurrentRow(0);
    messaggiotest::accoda(RispostaSi);
    finestra.Command1->click();
    ASSERT_FALSE(messaggiotest::mostrati().empty());
    EXPECT_EQ(messaggiotest::mostrati().back().testo,
              "Cancellare il movimento selezionato?\n"
              "Le scadenze pagate con questo movimento tornano da pagare.");
    EXPECT_EQ(messaggiotest::mostrati().back().stile, 292);
    EXPECT_EQ(finestra.List1->count(), 0);
    // 500,00 + 100,00 less the cancelled 100,00. The due date paid by that movement loses its
    // payment date as well.
    EXPECT_EQ(saldo(uno), 500.0);
    const auto sd = testsupport::recordperchiave<RecSd>(nomeannoazienda("sd"));
    EXPECT_TRUE(sd.at("00000001").scd_data_pag.isEmpty());
}

TEST_F(FinestreBanca, ViewsShowTheMovements) {
    const QString uno = nuovoconto("Banca Uno");
    registramovimento({uno, "20260105", "V", Importo::dacentesimi(10000), {}});
    registramovimento({uno, "20260105", "P", {}, Importo::dacentesimi(10000)});
    VISMOVCC vista;
    scegli(vista.Combo1, "Banca Uno");
    ASSERT_EQ(vista.Grid1->rowCount(), 2);
    EXPECT_EQ(vista.Grid1->item(0, 0)->text(), "05/01/2026");
    EXPECT_EQ(vista.Grid1->item(0, 2)->text(), "100,00");
    EXPECT_TRUE(vista.Grid1->item(0, 3)->text().isEmpty());
    // The printed account leaves this column out at zero; the grid does not.
    EXPECT_EQ(vista.Grid1->item(1, 4)->text(), "0,00"); // a zero balance is shown
    EXPECT_EQ(vista.Grid1->rowSpan(0, 0), 2);           // one date for the day

    VISMOVCA cassa;
    attiva(cassa);
    cassa.Text1->setFocus();
    cassa.Text1->setText("01/01/2026");
    cassa.Text2->setFocus();
    cassa.Grid1->setFocus(); // leaving the untouched end copies the start
    EXPECT_EQ(cassa.Text2->displayText(), "01/01/2026");
    // The range is now 1 January alone, before the two movements, so no row appears; moving the
    // end to the 31st brings in both.
    EXPECT_EQ(cassa.Grid1->rowCount(), 0);
    cassa.Text2->setFocus();
    cassa.Text2->setText("31/01/2026");
    cassa.Grid1->setFocus();
    ASSERT_EQ(cassa.Grid1->rowCount(), 2);
    EXPECT_EQ(cassa.Grid1->item(1, 5)->text(), "Banca Uno");

    SITCC situazione;
    // One line for the bank, then dashes, subtotal, blank, cash, dashes, total and blank.
    ASSERT_EQ(situazione.List1->count(), 8); // one account, the cash and the totals
    EXPECT_EQ(situazione.Label1->text(), QString(37, ' ') + "Saldo");
}

// The cash print with the account column goes landscape whatever the parameter, through the
// preview when asked for.
TEST_F(FinestreBanca, CashPrintWithTheAccountColumn) {
    const QString uno = nuovoconto("Banca Uno");
    registramovimento({uno, "20260105", "Versamento", Importo::dacentesimi(10000), {}});
    // Set against the expected result: the parameter says 0, and the preview must still report 1.
    letturaparam.pg_orientamento = 0;
    righepagina = 65;
    STAMOVCA finestra;
    finestra.Text1->setText("01/01/2026");
    finestra.Text2->setText("31/12/2026");
    finestra.Check1->setChecked(true);
    finestra.Check2->setChecked(true);
    // A start value that is neither 0 nor 1, so a preview that never opened cannot pass.
    int16_t orientamento = -1;
    QStringList testi;
    // The click opens the preview, and the second function works on it while it is open: it copies
    // the orientation and the texts of the first page, then closes the window. The copies come
    // first because the surface belongs to the preview.
    testsupport::rispondimodale<ANTEP>([&] { finestra.Command1->click(); },
                                       [&](ANTEP* anteprima) {
                                           orientamento = anteprima->superficie().orientamento();
                                           for (const auto& t :
                                                anteprima->superficie().testipagina(1))
                                               testi.append(t.testo);
                                           anteprima->command3->click();
                                       });
    EXPECT_EQ(orientamento, 1);
    // Five heading texts and the one movement.
    ASSERT_EQ(testi.size(), 6); // no closing rule after the last line
    EXPECT_EQ(testi[1], QString(46, ' ') + "MOVIMENTI CASSA");
    EXPECT_TRUE(testi[5].endsWith("  Banca Uno"));
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

} // namespace
