/*
 * Registers two kinds of purchase entry, the supplier credit note and the invoice entered by VAT
 * code without accounts, first through registraacquisto() and then through their windows. The
 * direct tests build a sample entry, note the counters and records, register it and compare what
 * was stored with what was there before. The window tests type similar data with the keyboard and
 * then read the same archives. Messages gather in one list shared by the steps of a test, so it
 * has to be emptied before the next step is judged.
 */
#include "acquisti.h"
#include "common/messaggio.h"
#include "common/rec_documenti.h"
#include "purchasereg/MCFA.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

class Varianti : public Acquisti {};

// Runs the credit note twice against the same archives, with the due date parameter at 0 and then
// at 1. Amounts are entered positive and stored negative: 100 plus 22 of VAT becomes -100, -22 and
// -122.
TEST_F(Varianti, ACreditNoteIsStoredNegatedWithADueDateOnlyWhenAsked) {
    for (int16_t scadenza : {0, 1}) {
        SCOPED_TRACE(scadenza);
        letturaparam.pg_registra_nota_credito_scad = scadenza;
        FatturaAcquisto f = nota();
        // The second pass needs a protocol of its own, 9 after 8, because one already taken is
        // refused.
        f.protocollo = QString::number(8 + scadenza);
        const Contatori prima = contatori();
        // Due dates present before the call are removed by key further down, so what remains is
        // what this registration added.
        const auto sfprima = tutti<RecSf>("sf");
        const RisultatoAcquisto r = registraacquisto(f);
        ASSERT_EQ(r.esito, EsitoAcquisto::Registrata)
            << messaggiotest::testi().join("|").toStdString();
        EXPECT_EQ(r.pagamento, "");
        // No payment number, movement or payment: one number and one row key from "iv".
        EXPECT_EQ(contatori(), (Contatori{prima.iv + 2, prima.pp, prima.dati + 1, prima.mcc,
                                          prima.scafornrd + scadenza, 8 + scadenza}));
        EXPECT_TRUE(tutti<RecPp>("pp").empty());
        EXPECT_TRUE(tutti<RecCx>("cx").empty());

        RecIa riga;
        for (const auto& [chiave, ia] : tutti<RecIa>("ia"))
            if (ia.numero_registrazione == r.registrazione) riga = ia;
        EXPECT_EQ(riga.imponibile, -100);
        EXPECT_EQ(riga.iva, -22);
        EXPECT_EQ(riga.totale_documento, -122);
        EXPECT_EQ(riga.totale_imponibile, -100);
        EXPECT_EQ(riga.totale_iva, -22);
        EXPECT_EQ(riga.conto, codiceonorari);
        EXPECT_EQ(riga.senza_conto, 0);
        EXPECT_EQ(riga.pagamento_contestuale, 0);
        EXPECT_EQ(riga.chiave_pp, "");
        // The typed row keeps the texts as typed, unsigned.
        RecTt digitata;
        for (const auto& [chiave, tt] : tutti<RecTt>("tt"))
            if (tt.numero_registrazione == r.registrazione) digitata = tt;
        EXPECT_EQ(digitata.imponibile, "100");
        EXPECT_EQ(digitata.iva, "22,00");

        auto sf = tutti<RecSf>("sf");
        for (const auto& [chiave, s] : sfprima)
            sf.erase(chiave);
        ASSERT_EQ(sf.size(), static_cast<size_t>(scadenza));
        for (const auto& [chiave, s] : sf) {
            EXPECT_EQ(s.sfd_importo, -122);
            EXPECT_EQ(s.sfd_tipo, "rd");
            EXPECT_EQ(s.sfd_scadenza, "20261212");
            EXPECT_EQ(s.sfd_data_pag, "");
            EXPECT_EQ(s.sfd_registrazione, r.registrazione);
        }
    }
    nessunblocco();
}

TEST_F(Varianti, AnInvoiceByVatCodeOnlyHasNoAccountsAndMayGoWithoutProtocol) {
    const Contatori prima = contatori();
    const RisultatoAcquisto r = registraacquisto(senzaconto());
    ASSERT_EQ(r.esito, EsitoAcquisto::Registrata) << messaggiotest::testi().join("|").toStdString();
    // Two rows take one registration number and two row keys from "iv", hence +3; dati moves by 2
    // for the typed rows and scafornrd by 3 for the due dates. prot1 stays as it was, since no
    // protocol is given.
    EXPECT_EQ(contatori(), (Contatori{prima.iv + 3, prima.pp, prima.dati + 2, prima.mcc,
                                      prima.scafornrd + 3, prima.prot1}));
    const auto ia = tutti<RecIa>("ia");
    ASSERT_EQ(ia.size(), 2u);
    for (const auto& [chiave, riga] : ia) {
        EXPECT_EQ(riga.senza_conto, 1);
        EXPECT_EQ(riga.conto, "");
        EXPECT_EQ(riga.protocollo, "00000");
        // The key joins the registration date, 20261216, to the protocol in five digits. Without a
        // protocol that part is 00000, which the second invoice of the same date runs into below.
        EXPECT_EQ(riga.data_protocollo, "2026121600000");
        EXPECT_EQ(riga.numero_registrazione, r.registrazione);
        // Both rows carry the total of the whole document: 50 without VAT from the last row and
        // 122 from the other.
        EXPECT_EQ(riga.totale_documento, 172);
    }
    EXPECT_EQ(ia.rbegin()->second.codice_iva, "E");
    EXPECT_EQ(ia.rbegin()->second.iva, 0);
    const auto tt = tutti<RecTt>("tt");
    ASSERT_EQ(tt.size(), 2u);
    for (const auto& [chiave, t] : tt)
        EXPECT_EQ(t.conto, "");
    EXPECT_EQ(tt.rbegin()->second.imponibile, "50");
    // Open due dates without a registration number.
    const auto sf = tutti<RecSf>("sf");
    ASSERT_EQ(sf.size(), 3u);
    for (const auto& [chiave, s] : sf) {
        EXPECT_EQ(s.sfd_registrazione, "");
        EXPECT_EQ(s.sfd_num_fatt, "B-44");
        EXPECT_EQ(s.sfd_data_fatt, "20261211");
        EXPECT_EQ(s.sfd_data_pag, "");
    }
    // A second one without protocol meets the first.
    messaggiotest::pulisci();
    FatturaAcquisto altra = senzaconto();
    altra.numero = "B-45";
    EXPECT_EQ(registraacquisto(altra).esito, EsitoAcquisto::Rifiutata);
    EXPECT_EQ(messaggiotest::testi(), QStringList{QStringLiteral("Protocollo già registrato")});
    EXPECT_EQ(tutti<RecIa>("ia").size(), 2u);
    nessunblocco();
}

// Each case takes a sample entry, breaks it with cambia and expects exactly one message, the field
// and row it refers to, and archives left as they were.
TEST_F(Varianti, EachKindRefusesWithItsOwnChecks) {
    ASSERT_EQ(registraacquisto(esempio()).esito, EsitoAcquisto::Registrata); // protocol 7
    const struct {
        const char* caso;
        bool nota; // else by VAT code only
        void (*cambia)(FatturaAcquisto&);
        const char* testo;
        CampoAcquisto campo;
        int riga;
    } casi[] = {
        {"credit note: a taken protocol, before the amounts", true,
         [](FatturaAcquisto& f) {
             // Two faults at once: protocol 7 belongs to the invoice registered above, and the
             // total is zero. Expecting the protocol message alone pins down the order of the
             // checks.
             f.protocollo = "7";
             f.totale = "0";
         },
         "Protocollo già registrato", CampoAcquisto::Protocollo, 0},
        {"credit note: no total", true, [](FatturaAcquisto& f) { f.totale = ""; },
         "NON E' STATO INSERITO L'IMPORTO DELLA FATTURA", CampoAcquisto::Totale, 0},
        {"credit note: no protocol", true, [](FatturaAcquisto& f) { f.protocollo = ""; },
         "NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO", CampoAcquisto::Protocollo, 0},
        {"credit note: taxable without account", true,
         [](FatturaAcquisto& f) { f.righe[0].conto.clear(); },
         "E' stato inserito l'imponibile ma non il conto ", CampoAcquisto::Conto, 0},
        {"by code: no total", false, [](FatturaAcquisto& f) { f.totale = "0"; },
         "NON E' STATO INSERITO L'IMPORTO DELLA FATTURA", CampoAcquisto::Totale, 0},
        {"by code: a code without taxable", false,
         [](FatturaAcquisto& f) {
             // The third row gets a code and no amount. The refusal points to it by its zero-based
             // index, 2, but names no field.
             f.righe[2] = {"", "", "22", ""};
         },
         "NON E' STATO INSERITO L'IMPONIBILE", CampoAcquisto::Nessuno, 2},
        {"by code: VAT without code", false,
         [](FatturaAcquisto& f) {
             f.righe[1].codiceiva.clear();
             f.righe[1].iva = "1,00";
             // The total grows from 172 to 173 with the extra 1,00 of VAT, so it still agrees with
             // the rows and the missing code is the fault left to find.
             f.totale = "173,00";
         },
         "E' stato inserito l'imponibile ma non il codice iva", CampoAcquisto::CodiceIva, 1},
        {"by code: an unknown code", false, [](FatturaAcquisto& f) { f.righe[1].codiceiva = "ZZ"; },
         "Il codice iva \"ZZ\" non risulta registrato", CampoAcquisto::CodiceIva, 1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        messaggiotest::pulisci();
        // Noted before the attempt, because a refusal must neither use up a running number nor
        // leave a record behind.
        const Contatori prima = contatori();
        const auto contenuto = quanti();
        FatturaAcquisto f = c.nota ? nota() : senzaconto();
        c.cambia(f);
        const RisultatoAcquisto r = registraacquisto(f);
        EXPECT_EQ(r.esito, EsitoAcquisto::Rifiutata);
        EXPECT_EQ(r.campo, c.campo);
        EXPECT_EQ(r.riga, c.riga);
        EXPECT_EQ(messaggiotest::testi(), QStringList{QString::fromUtf8(c.testo)});
        EXPECT_EQ(contatori(), prima);
        EXPECT_EQ(quanti(), contenuto);
    }
}

class FinestreVarianti : public FinestraAcquisto {
protected:
    // A label that does not exist gives an empty string, so the comparison fails instead of the
    // test crashing.
    QString etichetta(const char* nome) const {
        auto* l = w->findChild<QLabel*>(QString::fromLatin1(nome));
        return l ? l->text() : QString();
    }
};

TEST_F(FinestreVarianti, ACreditNoteTypedByKeyboard) {
    mostra<MCCA>();
    EXPECT_EQ(w->windowTitle(), "Registrazione nota di credito fornitore");
    EXPECT_EQ(etichetta("Label2"), "N. nota cr.:");
    EXPECT_EQ(etichetta("Label3"), "Data n.c.:");
    // The casts bring different widget classes to one pointer type, which the braced list needs.
    // Null means that this window does not create the control.
    for (QObject* assente :
         {static_cast<QObject*>(w->Combo1), static_cast<QObject*>(w->Check9),
          static_cast<QObject*>(w->combo4), static_cast<QObject*>(w->secondopasso)})
        EXPECT_EQ(assente, nullptr);
    w->text1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Day and month are enough: 1612 becomes 16/12/2026, as the check after saving shows.
    QTest::keyClicks(fuoco(), "1612");
    tasto(Qt::Key_Tab);
    casella("text2", "NC/3");
    QTest::keyClicks(fuoco(), "1212");
    tasto(Qt::Key_Tab);
    casella("text5", fornitore);
    // No defaults for the first row.
    EXPECT_EQ(w->controp[0]->text(), "");
    // The window proposes protocol 1; the 8 typed instead is where the prot1 counter ends up.
    EXPECT_EQ(w->text7->text(), "1");
    casella("text7", "8");
    casella("controp(0)", onorari);
    casella("imponibile(0)", "100");
    casella("codiva(0)", "22");
    EXPECT_EQ(w->text6->text(), "122,00");
    w->command1->click();
    EXPECT_TRUE(messaggiotest::testi().isEmpty()) << messaggiotest::testi().join("|").toStdString();
    const auto ia = tutti<RecIa>("ia");
    ASSERT_EQ(ia.size(), 1u);
    EXPECT_EQ(ia.begin()->second.totale_documento, -122);
    EXPECT_EQ(ia.begin()->second.data_documento, "12/12/2026");
    EXPECT_EQ(contatore("prot1"), 8);
    // After a successful save the window is ready for the next entry: cursor on the first box,
    // registration date kept, supplier emptied.
    EXPECT_EQ(nomefuoco(), "text1");
    EXPECT_EQ(w->text1->text(), "16/12/2026");
    EXPECT_TRUE(w->text5->text().isEmpty());
    // No defaults remembered.
    aprinx();
    RecNx ricordati;
    EXPECT_NE(leggirecord(hnx, 0, vmx::ModeEqual, QStringLiteral("FA09201"), ricordati), 0);
    chiudinx();
}

TEST_F(FinestreVarianti, AnInvoiceByVatCodeOnlyTypedByKeyboard) {
    mostra<MCFAW>();
    EXPECT_EQ(w->windowTitle(), "Registrazione fattura acquisto senza indicazione del conto ");
    // This window makes no account boxes: the pointers in controp stay null and must not be
    // dereferenced.
    for (QLineEdit* c : w->controp)
        EXPECT_EQ(c, nullptr);
    EXPECT_EQ(w->Combo1, nullptr);
    w->text1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(fuoco(), "1612");
    tasto(Qt::Key_Tab);
    casella("text2", "B-44");
    QTest::keyClicks(fuoco(), "1112");
    tasto(Qt::Key_Tab);
    casella("text5", fornitore);
    casella("text7", "0");
    // From the protocol straight to the first row's taxable amount.
    casella("imponibile(0)", "100");
    casella("codiva(0)", "22");
    // Stops the test if it fails, because the digits below go to whichever box has the focus.
    ASSERT_EQ(nomefuoco(), "imponibile(1)");
    // Six whole digits here, and the seventh is refused aloud.
    QTest::keyClicks(fuoco(), "12345678");
    EXPECT_EQ(w->imponibile[1]->text(), "123.456");
    QApplication::processEvents();
    // Of the eight digits the 7 and the 8 were refused, hence two messages. prendi() also empties
    // the list, so the check after saving can demand that none is left.
    const QStringList detti = messaggiotest::prendi();
    ASSERT_EQ(detti.size(), 2);
    EXPECT_TRUE(detti[0].endsWith("accetta al massimo 6 cifre prima della virgola e 2 dopo."))
        << detti[0].toStdString();
    // Taken away by the keys, the totals follow.
    tasto(Qt::Key_A, Qt::ControlModifier);
    tasto(Qt::Key_Backspace);
    EXPECT_EQ(w->text6->text(), "122,00");
    w->command1->click();
    EXPECT_TRUE(messaggiotest::testi().isEmpty()) << messaggiotest::testi().join("|").toStdString();
    const auto ia = tutti<RecIa>("ia");
    ASSERT_EQ(ia.size(), 1u);
    EXPECT_EQ(ia.begin()->second.senza_conto, 1);
    EXPECT_EQ(ia.begin()->second.totale_documento, 122);
    EXPECT_EQ(tutti<RecTt>("tt").size(), 1u);
}

} // namespace
