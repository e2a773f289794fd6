/*
 * Checks the client and supplier cards against records the tests put in the files themselves.
 * Parties go in through the program's own registration, due dates and documents are inserted
 * directly, then a name is typed into the card and its labels and lists are read back. The load
 * runs when the name box loses the focus, so the window must be active before a name is entered.
 * The cards share global state with the tests (the name handed over, the status line, the opener
 * of addresses), which TearDown resets.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/guida.h"
#include "common/rec_cassa.h"
#include "common/rec_documenti.h"
#include "common/shared.h"
#include "common/stato.h"
#include "parties/VISCLI.h"
#include "support/azienda.h"
#include "support/record.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds this by the namespace of its argument, so it stands in the global one beside
// QString; inside the unnamed namespace below it would not be picked up, and failures would not
// show the plain text.
inline void PrintTo(const QString& testo, std::ostream* os) {
    *os << '"' << testo.toStdString() << '"';
}

namespace {

QStringList righe(const QListWidget* lista) {
    QStringList testi;
    for (int i = 0; i < lista->count(); ++i)
        testi.append(lista->item(i)->text());
    return testi;
}

using testsupport::scadenzacliente;
using testsupport::scadenzafornitore;

class Scheda : public testsupport::AziendaTest {
protected:
    // The two callbacks may hold references to locals of the test that has just ended, and a name
    // left in nomeanagrafica would be loaded by the next card built. They are cleared before the
    // base class takes the company down.
    void TearDown() override {
        impostalineastato({});
        impostaapritoredocumento(nullptr);
        nomeanagrafica.clear();
        AziendaTest::TearDown();
    }
    static QString registra(Parte parte, DatiAnagrafica d) {
        // Overwrites whatever term the caller set; d is a copy, so the caller's data stay as they
        // were. The cards are expected to show this same text.
        d.pagamento = QStringLiteral("Rimessa diretta a vista");
        const RisultatoRegistrazione r = registraanagrafica(d, parte);
        EXPECT_EQ(r.esito, EsitoAnagrafica::Registrata);
        return r.codice;
    }
    static QString cliente(const QString& nome, const QString& email = QString()) {
        DatiAnagrafica d;
        d.nome = nome;
        d.email = email;
        return registra(Parte::Cliente, d);
    }
    // The record type picks the file: RecSd goes to the clients' due dates, RecSf to the
    // suppliers', RecXx to the documents. Each overload closes what it opened, so that a later
    // count of zero openings speaks for the card and not for the test's own writes.
    static void scrivi(const QString& chiave, const RecSd& s) {
        aprisd();
        ASSERT_EQ(scrivirecord(hsd, chiave, s, vmx::PutInsert), 0);
        chiudisd();
    }
    static void scrivi(const QString& chiave, const RecSf& s) {
        aprisf();
        ASSERT_EQ(scrivirecord(hsf, chiave, s, vmx::PutInsert), 0);
        chiudisf();
    }
    static void scrivi(const QString& chiave, const RecXx& d) {
        aprixx();
        ASSERT_EQ(scrivirecord(hxx, chiave, d, vmx::PutInsert), 0);
        chiudixx();
    }
    static void attiva(QWidget& finestra) {
        finestra.show();
        finestra.activateWindow();
        // Qt gives the keyboard focus only to a widget in the active window, so caricanome works
        // only after this wait has succeeded.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    }
    // Types a name into the box and leaves it, as the user does.
    static void caricanome(SchedaParte& scheda, const QString& nome) {
        scheda.text1->setFocus(Qt::TabFocusReason);
        scheda.text1->setText(nome);
        // Taking the focus away from the name box is what starts the load; setText alone would
        // change the text and load nothing.
        scheda.Option1->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
};

// A client's line gives the number 6 places and a blank, the invoice date from offset 7, the
// amount right-aligned up to offset 31, the due date at 33, the payment date at 44 and the type at
// 56. " 00012" is read as a number and shows "12". Seven digits overfill the first column, so the
// rest of that line moves right by one and its due date starts at 34.
TEST_F(Scheda, DueDateLinesInFixedColumns) {
    const struct {
        const char* caso;
        RecSd scadenza;
        QString riga;
    } clienti[] = {
        {"paid, number read as a number",
         scadenzacliente(" 00012", "20260115", "00051", 1234.5, "20260215", "20260220", "rb"),
         "12     15/01/2026       1.234,50 15/02/2026 20/02/2026  rb"},
        {"unpaid: blanks for the payment date",
         scadenzacliente("7", "20260301", "00051", 0.5, "20260331", "", "rd"),
         "7      01/03/2026           0,50 31/03/2026             rd"},
        {"a number longer than its column is shown whole",
         scadenzacliente("1234567", "20260301", "00051", -100000.0, "20260331", "", "rd"),
         "1234567 01/03/2026    -100.000,00 31/03/2026             rd"},
    };
    for (const auto& c : clienti) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(rigascadenzacliente(c.scadenza), c.riga);
    }
    EXPECT_EQ(rigascadenzacliente(clienti[1].scadenza).mid(56), "rd"); // column 57

    // Suppliers' numbers are free text, so their column is 17 wide and nothing is stripped: "0003"
    // keeps its zeros. The invoice date therefore starts at offset 17 and the type at 68, against
    // 7 and 56 for clients.
    const QString fornitore = rigascadenzafornitore(
        scadenzafornitore("FT 0012/A", "20260110", "00051", 49.5, "20260210", "", "rb"));
    EXPECT_EQ(fornitore, "FT 0012/A        10/01/2026          49,50 10/02/2026               rb");
    EXPECT_EQ(fornitore.mid(68), "rb"); // column 69
    EXPECT_EQ(rigascadenzafornitore(
                  scadenzafornitore("0003", "20260110", "00051", 1.0, "20260210", "20260211", "rd"))
                  .left(17),
              "0003             "); // the supplier's number as stored
}

TEST_F(Scheda, DueDatesOfTheChosenOptionWithTheOpenTotal) {
    const QString rossi = cliente("Rossi Mario");
    // The entries below name their client by a literal code, so the test stops here if the first
    // two clients registered did not get 00051 and 00052.
    ASSERT_EQ(cliente("Verdi Luca"), "00052");
    ASSERT_EQ(rossi, "00051");
    // Registered out of due-date order, with another client's entries before and after.
    scrivi("00000001", scadenzacliente("3", "20260105", "00051", 100.0, "20260430", "", "rd"));
    scrivi("00000002", scadenzacliente("3", "20260105", "00052", 7.0, "20260101", "", "rd"));
    scrivi("00000003", scadenzacliente("4", "20260106", "00051", 250.5, "20260130", "", "rb"));
    scrivi("00000004",
           scadenzacliente("5", "20260107", "00051", 80.0, "20260330", "20260401", "rd"));
    scrivi("00000005", scadenzacliente("6", "20260108", "00051", 49.5, "20260228", "", "rd"));
    // Code 00050 stands just before Rossi's and 00052 just after it; with these two entries in the
    // file, a read that runs past either end of the wanted code shows up as an extra line.
    scrivi("00000006", scadenzacliente("9", "20260108", "00050", 3.0, "20260601", "", "rd"));

    const ScadenzeParte tutte = scadenzeparte(Parte::Cliente, rossi, FiltroScadenze::Tutte);
    // Rossi has entries 1, 3, 4 and 5, due 30/04, 30/01, 30/03 and 28/02. They must come back by
    // due date, not by key, so the paid one, entry 4, lands at index 2.
    ASSERT_EQ(tutte.righe.size(), 4);
    EXPECT_EQ(tutte.righe[0].mid(33, 10), "30/01/2026");
    EXPECT_EQ(tutte.righe[1].mid(33, 10), "28/02/2026");
    EXPECT_EQ(tutte.righe[2].mid(33, 10), "30/03/2026");
    EXPECT_EQ(tutte.righe[3].mid(33, 10), "30/04/2026");
    // The read must leave the file closed behind it, as it found it.
    EXPECT_EQ(apertearchivio("sd"), 0);

    VISCLI scheda;
    attiva(scheda);
    EXPECT_EQ(scheda.label14->text(),
              "N. e data fatt.          Importo Scadenza   Data pag.   Tipo");
    caricanome(scheda, "Rossi Mario");
    EXPECT_TRUE(scheda.Option1->isChecked());
    EXPECT_EQ(righe(scheda.List2), tutte.righe);
    EXPECT_TRUE(scheda.Label83->isHidden());
    EXPECT_TRUE(scheda.Label18->isHidden());

    // Unpaid entries only: index 2, paid on 01/04/2026, drops out, and the total is 250,50 + 49,50
    // + 100,00 = 400,00. The total and its caption show for this option alone; for the paid
    // entries and for the full list they are hidden.
    scheda.Option2->click();
    ASSERT_EQ(scheda.List2->count(), 3);
    EXPECT_EQ(scheda.List2->item(0)->text(), tutte.righe[0]);
    EXPECT_EQ(scheda.List2->item(1)->text(), tutte.righe[1]);
    EXPECT_EQ(scheda.List2->item(2)->text(), tutte.righe[3]);
    EXPECT_EQ(scheda.Label83->text(), "400,00");
    EXPECT_FALSE(scheda.Label83->isHidden());
    EXPECT_FALSE(scheda.Label18->isHidden());

    scheda.Option3->click();
    EXPECT_EQ(righe(scheda.List2), QStringList{tutte.righe[2]});
    EXPECT_TRUE(scheda.Label83->isHidden());

    scheda.Option1->click();
    EXPECT_EQ(scheda.List2->count(), 4);
    EXPECT_TRUE(scheda.Label83->isHidden());

    // Another client sees only its own entry; a load chooses "Tutte" anew.
    scheda.Option2->click();
    caricanome(scheda, "Verdi Luca");
    EXPECT_TRUE(scheda.Option1->isChecked());
    EXPECT_EQ(scheda.List2->count(), 1);
    scheda.Option2->click();
    EXPECT_EQ(scheda.Label83->text(), "7,00");

    // A client without due dates: an empty list and, unpaid, a zero total.
    cliente("Neri Anna");
    caricanome(scheda, "Neri Anna");
    scheda.Option2->click();
    EXPECT_EQ(scheda.List2->count(), 0);
    EXPECT_EQ(scheda.Label83->text(), "0,00");
    EXPECT_EQ(apertearchivio("sd"), 0);
}

// One record can give several lines, one for each kind of document whose number it carries:
// fattura holds an invoice and a proforma, nota just a credit note. Lines follow the record keys
// and, within a record, put the invoice before the proforma; the record of the other client
// between them is passed over. Numbers lose their leading zeros, so "000005" shows as 5.
TEST_F(Scheda, DocumentsListedOncePerKind) {
    const QString rossi = cliente("Rossi Mario");
    const QString verdi = cliente("Verdi Luca");
    cliente("Senza documenti");
    RecXx fattura;
    fattura.numero_fattura = "000005";
    fattura.data_fattura = "20260110";
    fattura.numero_proforma = "000002";
    fattura.data_proforma = "20260105";
    fattura.cliente = rossi;
    RecXx nota;
    nota.numero_nota_credito = "000001";
    nota.data_nota_credito = "20260120";
    nota.cliente = rossi;
    RecXx altro;
    altro.numero_fattura = "000006";
    altro.data_fattura = "20260111";
    altro.cliente = verdi;
    // A record without an invoice or proforma number gives no blank lines for them.
    EXPECT_EQ(righedocumentoscheda(nota), QStringList{"Nota cred. n. 1 del 20/01/2026"});
    scrivi("00000001", fattura);
    scrivi("00000002", altro);
    scrivi("00000003", nota);

    VISCLI scheda;
    attiva(scheda);
    ASSERT_TRUE(scheda.List1);
    EXPECT_EQ(scheda.TabPro1->tabText(3), "Documenti");
    caricanome(scheda, "Rossi Mario");
    EXPECT_EQ(righe(scheda.List1),
              (QStringList{"Fattura n. 5 del 10/01/2026", "Proforma n. 2 del 05/01/2026",
                           "Nota cred. n. 1 del 20/01/2026"}));
    caricanome(scheda, "Verdi Luca");
    EXPECT_EQ(righe(scheda.List1), QStringList{"Fattura n. 6 del 11/01/2026"});
    caricanome(scheda, "Senza documenti");
    EXPECT_EQ(scheda.List1->count(), 0);
    EXPECT_EQ(apertearchivio("xx"), 0);
}

// The first label takes 24 characters and the second the next 16. An address of 30 is split 24 + 6
// and still opens whole, whichever of the two labels is double-clicked.
TEST_F(Scheda, EmailSplitOverTwoLabelsAndOpened) {
    const QString trenta = "amministrazione1@rossimario.it";
    const QString quarantacinque = "contabilita.amministrazione@rossimario-srl.it";
    ASSERT_EQ(trenta.size(), 30);
    ASSERT_EQ(quarantacinque.size(), 45);
    cliente("Rossi Mario", trenta);
    cliente("Verdi Luca", quarantacinque);
    std::vector<QUrl> aperti;
    impostaapritoredocumento([&](const QUrl& u) {
        aperti.push_back(u);
        return false; // no mail program: nothing is said
    });

    VISCLI scheda;
    attiva(scheda);
    caricanome(scheda, "Rossi Mario");
    EXPECT_EQ(scheda.Label41->text(), "amministrazione1@rossima");
    EXPECT_EQ(scheda.Label41A->text(), "rio.it");
    QTest::mouseDClick(scheda.Label41A, Qt::LeftButton);
    ASSERT_EQ(aperti.size(), 1u);
    EXPECT_EQ(aperti[0].toString(), "mailto:amministrazione1@rossimario.it");

    // At 45 characters the address is past the 40 the two labels hold, so the last five, "rl.it",
    // are not shown, and the link that opens carries the same 40 characters.
    caricanome(scheda, "Verdi Luca");
    EXPECT_EQ(scheda.Label41->text(), "contabilita.amministrazi");
    EXPECT_EQ(scheda.Label41A->text(), "one@rossimario-s");
    QTest::mouseDClick(scheda.Label41, Qt::LeftButton);
    ASSERT_EQ(aperti.size(), 2u);
    EXPECT_EQ(aperti[1].toString(), "mailto:contabilita.amministrazione@rossimario-s");
    EXPECT_EQ(aperti[1].scheme(), "mailto");

    // Whatever the label says, it stays the address: no query reaches the mail program.
    EXPECT_EQ(indirizzoemail("a@b.it?attach=x", "").query(), "");
}

TEST_F(Scheda, NameHandedOverLoadsAndIsEmptied) {
    DatiAnagrafica d;
    d.nome = "Rossi & Figli";
    d.nome2 = "Studio";
    d.indirizzo = "Via Po 3";
    d.citta = "Torino";
    d.provincia = "TO";
    d.cap = "10100";
    d.partitaiva = "01234567890";
    d.codicefiscale = "RSSMRA80A01L219X";
    d.telefono = "011 123";
    d.fax = "011 456";
    d.note = "<html><body><p><b>Paga</b> puntuale</p></body></html>";
    registra(Parte::Cliente, d);
    scrivi("00000001", scadenzacliente("1", "20260105", "00051", 10.0, "20260130", "", "rd"));
    DatiAnagrafica fornitore;
    fornitore.nome = "Neri Srl";
    registra(Parte::Fornitore, fornitore);
    QString stato = "?";
    impostalineastato([&](const QString& testo) { stato = testo; });

    // The name arrives padded with blanks and must still match the stored one. The card takes it
    // while it is being built, before it is shown, and empties the global so that the next card
    // does not load it again.
    nomeanagrafica = "Rossi & Figli                 ";
    // Built on the heap because the card deletes itself when it closes, at the end of the test.
    auto* scheda = new VISCLI;
    EXPECT_EQ(nomeanagrafica, "");
    EXPECT_EQ(scheda->windowTitle(), "Scheda cliente");
    EXPECT_EQ(scheda->text1->text(), "Rossi & Figli");
    EXPECT_EQ(scheda->Label1->text(), "Rossi & Figli");
    EXPECT_EQ(scheda->Label2->text(), "Studio");
    EXPECT_EQ(scheda->Label5->text(), "Via Po 3");
    EXPECT_EQ(scheda->Label8->text(), "Torino");
    EXPECT_EQ(scheda->Label9->text(), "TO");
    EXPECT_EQ(scheda->Label7->text(), "10100");
    EXPECT_EQ(scheda->Label13->text(), "01234567890");
    EXPECT_EQ(scheda->Label17->text(), "RSSMRA80A01L219X");
    EXPECT_EQ(scheda->Label25->text(), "011 123");
    EXPECT_EQ(scheda->Label27->text(), "011 456");
    EXPECT_EQ(scheda->Label29->text(), "Rimessa diretta a vista");
    EXPECT_EQ(scheda->RichTextBox1->toPlainText(), "Paga puntuale");
    EXPECT_TRUE(scheda->RichTextBox1->isReadOnly());
    EXPECT_EQ(scheda->List2->count(), 1);
    attiva(*scheda);

    // A supplier's name: nothing loads; what was shown stays, the due dates are emptied.
    caricanome(*scheda, "Neri Srl");
    // The refused name sends the focus back to the name box; a further turn of the event loop lets
    // that settle before the focus is checked.
    QApplication::processEvents();
    EXPECT_EQ(scheda->Label1->text(), "Rossi & Figli");
    EXPECT_EQ(scheda->RichTextBox1->toPlainText(), "Paga puntuale");
    EXPECT_EQ(scheda->List2->count(), 0);
    EXPECT_EQ(scheda->Label83->text(), "");
    EXPECT_TRUE(scheda->text1->hasFocus());
    EXPECT_EQ(scheda->text1->text(), "Neri Srl");

    // An empty box loads and clears nothing.
    caricanome(*scheda, "");
    EXPECT_EQ(scheda->Label1->text(), "Rossi & Figli");

    // A click in the notes goes back to the name box.
    scheda->TabPro1->setCurrentIndex(2);
    // The focus is first moved elsewhere, otherwise the check below would pass without the click
    // doing anything.
    scheda->Option1->setFocus(Qt::TabFocusReason);
    // A text edit receives its mouse events on the viewport, not on the widget itself.
    QTest::mouseClick(scheda->RichTextBox1->viewport(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(scheda->text1->hasFocus());

    // Esc in the name box closes the card and clears the status line.
    stato = "?";
    // From here on the card may vanish, so it is watched through a guarded pointer, which turns
    // null when the object is destroyed.
    QPointer<VISCLI> chiusa(scheda);
    scheda->setAttribute(Qt::WA_DeleteOnClose);
    QTest::keyClick(scheda->text1, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(stato, "");
    // Closing only posts the deletion, and processEvents does not deliver that kind of event here;
    // it has to be sent explicitly before the pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(chiusa.isNull());
}

TEST_F(Scheda, SupplierCardShowsTheWithholdingPage) {
    DatiAnagrafica d;
    d.nome = "Bianchi Luca";
    d.cognome = "Bianchi";
    d.nomeproprio = "Luca";
    d.sesso = "M";
    d.datanascita = "02/03/1970";
    d.comunenascita = "Como";
    d.provincianascita = "CO";
    // Filled by position: identifier, city, street, country. The labels are not numbered in that
    // order: the city is on Label43 and the street on Label42.
    d.percipiente = {"ID-77", "Paris", "Rue de Rivoli 1", "FR"};
    const QString codice = registra(Parte::Fornitore, d);
    cliente("Rossi Mario");
    // The temporary byte array lives until the end of this whole statement, so the pointer taken
    // from it stays valid while the record is built and written.
    scrivi("00000001", scadenzafornitore("A/12", "20260110", codice.toLatin1().constData(), 49.5,
                                         "20260210", "", "rb"));

    visforn scheda;
    attiva(scheda);
    EXPECT_EQ(scheda.windowTitle(), "Scheda fornitore");
    // The supplier card has no documents list, so the pointer stays null and must be tested before
    // use. With the withholding page at index 2, the notes move to 3, while on the client card
    // they are at 2.
    EXPECT_EQ(scheda.List1, nullptr);
    ASSERT_EQ(scheda.TabPro1->count(), 4);
    EXPECT_EQ(scheda.TabPro1->tabText(2), "Dati per rit. d'acconto");
    EXPECT_EQ(scheda.TabPro1->tabText(3), "Note");
    EXPECT_EQ(scheda.label14->text(),
              " N. e data fatt.                    Importo Scadenza   Data pag.   Tipo");

    // Each card accepts names of its own kind only: a client's name typed here leaves the labels
    // empty.
    caricanome(scheda, "Rossi Mario"); // a client: nothing loads
    EXPECT_EQ(scheda.Label1->text(), "");
    caricanome(scheda, "Bianchi Luca");
    EXPECT_EQ(scheda.Label1->text(), "Bianchi Luca");
    EXPECT_EQ(scheda.Label35->text(), "Bianchi");
    EXPECT_EQ(scheda.Label37->text(), "Luca");
    EXPECT_EQ(scheda.Label45->text(), "M");
    EXPECT_EQ(scheda.Label201->text(), "02/03/1970");
    EXPECT_EQ(scheda.Label202->text(), "Como");
    EXPECT_EQ(scheda.Label203->text(), "CO");
    EXPECT_EQ(scheda.Label38->text(), "ID-77");
    EXPECT_EQ(scheda.Label43->text(), "Paris");
    EXPECT_EQ(scheda.Label42->text(), "Rue de Rivoli 1");
    EXPECT_EQ(scheda.Label44->text(), "FR");
    ASSERT_EQ(scheda.List2->count(), 1);
    EXPECT_EQ(scheda.List2->item(0)->text().mid(68), "rb");
    EXPECT_EQ(apertearchivio("sf"), 0);
}

} // namespace
