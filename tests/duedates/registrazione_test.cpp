/*
 * Drives the REGSCA form as a user would: text goes into its boxes, command1 is clicked, and the
 * outcome is read back from the stored due dates, the counters and the captured messages. Clients
 * and suppliers go to separate tables, each with its own counter, so a test looks at the pair it
 * expects to change and may check that the other stayed empty. Counters and the message queue are
 * shared state outside the form, which is why tests set or clear them before the click they want
 * to observe.
 */
#include "cartellascadenze.h"
#include "common/contatori.h"
#include "duedates/REGSCA.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class Registrazione : public CartellaScadenze {
protected:
    // The boxes of a complete client due date.
    static void compila(REGSCA& f, const QString& conto, const QString& numero) {
        // Fills the client's number box only: a supplier test must set Text2F itself, and must
        // change single boxes after this call or they are overwritten.
        f.text1->setText(conto);
        f.text2->setText(numero);
        f.text3->setText("15/03/2026");
        f.text4->setText("1234,5");
        f.text5->setText("30/04/2026");
    }
};

TEST_F(Registrazione, ClientDueDateTakesTheNextCounterKey) {
    // The counter holds the last number used: 41 becomes 42, written as the eight-digit key
    // "00000042".
    impostacontatore("scaclird", 41);
    REGSCA f;
    compila(f, "Rossi & Figli", "12");
    f.Option4->setChecked(true);
    f.command1->click();
    EXPECT_TRUE(messaggiotest::testi().isEmpty()) << messaggiotest::testi().join('|').toStdString();
    const auto sd = tuttesd();
    ASSERT_EQ(sd.size(), 1u);
    const RecSd& r = sd.at("00000042");
    // The typed "12" is padded to five digits, and dates are stored as year, month, day.
    EXPECT_EQ(r.scd_num_fatt, "00012");
    EXPECT_EQ(r.scd_data_fatt, "20260315");
    EXPECT_EQ(r.scd_cliente, "00101");
    EXPECT_DOUBLE_EQ(r.scd_importo, 1234.5);
    EXPECT_EQ(r.scd_scadenza, "20260430");
    EXPECT_EQ(r.scd_data_pag, "");
    // Client code followed by due date: "00101" + "20260430".
    EXPECT_EQ(r.scd_cliente_scadenza, "0010120260430");
    EXPECT_EQ(r.scd_tipo, "rb");
    EXPECT_EQ(r.scd_movimento, "");
    EXPECT_EQ(r.scd_registrazione, "");
    EXPECT_EQ(contatorepr("scaclird"), 42);
    // Cleared for the next entry, the options kept.
    for (QLineEdit* c : {f.text1, f.text2, f.text3, f.text4, f.text5})
        EXPECT_TRUE(c->text().remove('/').isEmpty());
    EXPECT_TRUE(f.Option4->isChecked());
    EXPECT_TRUE(f.Option1->isChecked());
}

TEST_F(Registrazione, ATakenKeyMovesOnToTheFirstFreeOne) {
    impostacontatore("scaclird", 41);
    // With the counter at 41, keys 42 and 43 are both occupied, so the search has to step twice
    // before it finds 44.
    sd("00000042", testsupport::scadenzacliente("1", "20260101", "00102", 1, "20260101", "", "rd"));
    sd("00000043", testsupport::scadenzacliente("2", "20260101", "00102", 1, "20260101", "", "rd"));
    REGSCA f;
    // 99999 is the highest client number accepted; 100000 is refused in the table of checks below.
    compila(f, "Rossi & Figli", "99999");
    f.command1->click();
    const auto sd = tuttesd();
    ASSERT_EQ(sd.count("00000044"), 1u);
    EXPECT_EQ(sd.at("00000044").scd_num_fatt, "99999");
    // Option4 was not chosen here, so the type is "rd" instead of "rb".
    EXPECT_EQ(sd.at("00000044").scd_tipo, "rd");
    // The counter is stored at the key really used, not at 42, so the next entry does not walk
    // over the taken keys again.
    EXPECT_EQ(contatorepr("scaclird"), 44);
}

TEST_F(Registrazione, AFailedSaveKeepsWhatWasTyped) {
    // Without its counter record the save cannot obtain a key, which forces the error path.
    ASSERT_EQ(cancellarecord(hpr, QStringLiteral("scaclird")), 0);
    REGSCA f;
    compila(f, "Rossi & Figli", "12");
    f.command1->click();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "Errore durante operazione sugli archivi");
    EXPECT_TRUE(messaggiotest::mostrati()[0].testo.endsWith("Posizione:  1137"));
    EXPECT_TRUE(tuttesd().empty());
    EXPECT_EQ(f.text1->text(), "Rossi & Figli");
    EXPECT_EQ(f.text4->text(), "1234,5");
}

// Another workstation holds the counter and the user stops waiting: nothing is written.
TEST_F(Registrazione, TheCounterIsTakenUnderItsLock) {
    // A second handle on the same archive plays the other workstation; its lock conflicts with the
    // one the form needs.
    int32_t altra = 0;
    ASSERT_EQ(apriarchivio(nomeannoazienda("pr"), altra, passwordarchivio), 0);
    ASSERT_EQ(VmxLock(altra, "scaclird"), 0);
    impostaattesacontatore(1, 0);
    REGSCA f;
    compila(f, "Rossi & Figli", "12");
    // The answer must be queued before the click, because the question is asked while the click is
    // being handled.
    messaggiotest::accoda(RispostaNo);
    f.command1->click();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u); // the question only, no error report
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 36);
    EXPECT_TRUE(tuttesd().empty());
    EXPECT_EQ(contatorepr("scaclird"), 0);
    EXPECT_EQ(f.text2->text(), "12");

    ASSERT_EQ(VmxUnlock(altra, "scaclird"), 0);
    VmxClose(altra);
    // Drops the question already recorded, so the check for no messages concerns the second click
    // alone. The form is not refilled: the text it kept is enough to save.
    messaggiotest::pulisci();
    f.command1->click();
    impostaattesacontatore(50, 10000);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_EQ(tuttesd().size(), 1u);
}

TEST_F(Registrazione, SupplierDueDateKeepsTheTypedNumber) {
    REGSCA f;
    // click() emits clicked() like a real press, which setChecked() would not.
    f.Option2->click();
    EXPECT_EQ(f.Label1->text(), "Fornitore:");
    // isVisible() is false for children of a window not yet shown, so the form must be shown
    // before the two number boxes are compared.
    f.show();
    EXPECT_TRUE(f.Text2F->isVisible());
    EXPECT_FALSE(f.text2->isVisible());
    compila(f, "Verdi spa", "7"); // the client's box is ignored
    f.Text2F->setText("A/0012");
    f.text4->setText("-50");
    f.Option4->setChecked(true);
    f.command1->click();
    const auto sf = tuttesf();
    ASSERT_EQ(sf.size(), 1u);
    const RecSf& r = sf.begin()->second;
    EXPECT_EQ(sf.begin()->first, "00000001");
    EXPECT_EQ(r.sfd_num_fatt, "A/0012");
    EXPECT_EQ(r.sfd_forn, "00201");
    EXPECT_DOUBLE_EQ(r.sfd_importo, -50.0); // a negative amount as typed
    EXPECT_EQ(r.sfd_forn_scadenza, "0020120260430");
    EXPECT_EQ(r.sfd_tipo, "rb");
    // Suppliers count separately: this counter goes from 0 to 1, giving key "00000001".
    EXPECT_EQ(contatorepr("scafornrd"), 1);
    EXPECT_TRUE(tuttesd().empty());

    // The next one is again a supplier's of type "rb"; an empty number is allowed.
    compila(f, "Verdi spa", "");
    // Text2F is not refilled, so the empty number stored below also shows that the first save
    // cleared it.
    f.command1->click();
    const auto dopo = tuttesf();
    ASSERT_EQ(dopo.size(), 2u);
    EXPECT_EQ(dopo.at("00000002").sfd_num_fatt, "");
    EXPECT_EQ(dopo.at("00000002").sfd_tipo, "rb");
}

TEST_F(Registrazione, LeavingTheBoxesChecksPartyAndDates) {
    REGSCA f;
    f.show();
    f.activateWindow();
    // hasFocus() is true only in the active window; without this wait the focus checks would fail
    // whatever the form did.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_TRUE(f.text1->hasFocus());
    f.text1->setText("Verdi spa"); // a supplier while "Clienti" is chosen
    f.text2->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(f.text1->hasFocus());
    EXPECT_TRUE(messaggiotest::testi().isEmpty()); // a beep, no message
    // The same name is now valid as a supplier, so focus may leave the box.
    f.Option2->click();
    f.text3->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(f.text3->hasFocus());
    // Entering a date box puts the empty date of the year in it, whatever it held.
    EXPECT_EQ(f.text3->displayText(), "__/__/2026");
    f.text4->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data inserita non è valida"});
    EXPECT_TRUE(f.text3->hasFocus());
    // April has 30 days: a complete date is refused too when the day does not exist.
    f.text3->setText("31/04/2026");
    f.text4->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data inserita non è valida"});
    f.text3->setText("30/04/2026");
    f.text4->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(messaggiotest::testi().isEmpty());
    EXPECT_TRUE(f.text4->hasFocus());
    f.text3->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.text3->displayText(), "__/__/2026");
}

TEST_F(Registrazione, ChecksRefuseInTheirOrderAndWriteNothing) {
    struct Caso {
        const char* caso;
        bool fornitore;
        QString conto, numero, data, importo, scadenza;
        QString messaggio; // "" for a beep alone
        const char* casella;
    };
    const QString vuota = "__/__/____";
    // Rows leave later boxes wrong as well, so the message and the focused box prove the order.
    // The first row lacks a party too, yet focus lands on text2: the number's limit is tested
    // before the party. Whether the party exists comes last, once the other boxes are filled. The
    // last row has no number and still gets that far, since suppliers may omit it.
    const Caso casi[] = {
        {"number above 99999", false, "", "100000", vuota, "", vuota, "", "text2"},
        {"no party", false, "", "1", vuota, "", vuota, "NON E' STATO INSERITO IL CLIENTE", "text1"},
        {"no party, supplier", true, "", "", vuota, "", vuota, "NON E' STATO INSERITO IL CLIENTE",
         "text1"},
        {"no number", false, "Rossi & Figli", "0", vuota, "", vuota,
         "NON E' STATO INSERITO IL NUMERO DELLA FATTURA", "text2"},
        {"invoice date only the year", false, "Rossi & Figli", "3", "__/__/2026", "", vuota,
         "NON E' STATA INSERITA LA DATA DELLA FATTURA", "text3"},
        {"no amount", false, "Rossi & Figli", "3", "01/02/2026", "0", vuota,
         "NON E' STATO INSERITO L'IMPORTO", "text4"},
        {"no due date", false, "Rossi & Figli", "3", "01/02/2026", "10", "__/__/2026",
         "NON E' STATA INSERITA LA DATA DELLA SCADENZA", "text5"},
        {"unknown party", false, "Nessuno", "3", "01/02/2026", "10", "01/03/2026", "", "text1"},
        {"a supplier as client", false, "Verdi spa", "3", "01/02/2026", "10", "01/03/2026", "",
         "text1"},
        {"a client as supplier", true, "Rossi & Figli", "", "01/02/2026", "10", "01/03/2026", "",
         "text1"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        REGSCA f;
        if (c.fornitore) f.Option2->click();
        f.text1->setText(c.conto);
        f.text2->setText(c.numero);
        f.text3->setText(c.data);
        f.text4->setText(c.importo);
        f.text5->setText(c.scadenza);
        // Cleared after the boxes are filled, so only what the click itself reports is compared.
        messaggiotest::pulisci();
        f.command1->click();
        const QStringList testi = messaggiotest::prendi();
        if (c.messaggio.isEmpty())
            EXPECT_TRUE(testi.isEmpty());
        else
            EXPECT_EQ(testi, QStringList{c.messaggio});
        // The form is never shown here, so hasFocus() would be false; focusWidget() still tells
        // which box was last given focus.
        EXPECT_EQ(f.focusWidget() ? f.focusWidget()->objectName() : QString(), c.casella);
        EXPECT_EQ(f.text1->text(), c.conto); // nothing cleared
    }
    EXPECT_TRUE(tuttesd().empty());
    EXPECT_TRUE(tuttesf().empty());
    // A refused entry uses up no number either.
    EXPECT_EQ(contatorepr("scaclird"), 0);
}

} // namespace
