/*
 * Checks how credit notes are registered, both by calling registrafattura directly and by typing
 * into the mcCV window. A shared fixture supplies one valid document with positive amounts, and
 * each test changes the few fields it needs before registering it. The tests then read the stored
 * records back and compare them with expected values, where the amounts carry the opposite sign.
 * Refused documents must give one message, name the field at fault and leave the record counts as
 * they were.
 */
#include "common/contatori.h"
#include "common/messaggio.h"
#include "common/rec_documenti.h"
#include "salesreg/contiricordati.h"
#include "salesreg/mcfv.h"
#include "vendite.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

class NotaCredito : public Vendite {
protected:
    // 100,00 at 22 % to Rossi Mario, number 7: total 122,00.
    FatturaVendita nota() const {
        FatturaVendita f;
        f.notacredito = true;
        f.dataregistrazione = QStringLiteral("16/12/2026");
        f.numero = QStringLiteral("7");
        f.datadocumento = QStringLiteral("15/12/2026");
        f.cliente = rossi;
        f.totale = QStringLiteral("122,00");
        f.totaleiva = QStringLiteral("22,0000");
        // The order is account, taxable amount, VAT code and VAT. The amounts are entered
        // positive, because the sign is turned during registration.
        f.righe[0] = {onorari, "100", "22", "22,00", "", ""};
        return f;
    }
};

TEST_F(NotaCredito, StoresTheAmountsNegatedAndOneOpenDueDate) {
    const Contatori prima = contatori();
    FatturaVendita f = nota();
    f.incasso = true; // a credit note is never collected, whatever the document says
    const RisultatoFattura r = registrafattura(f);
    ASSERT_EQ(r.esito, EsitoFattura::Registrata) << messaggiotest::testi().join("|").toStdString();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // The registration number is the first of the two values by which the iv counter advances. It
    // is worked out from the counters read before the call, so that snapshot must come first.
    const QString R = chiaveotto(prima.iv + 1);
    EXPECT_EQ(r.registrazione, R);
    // No collection number, no movement.
    EXPECT_EQ(contatori(),
              (Contatori{prima.iv + 2, prima.pp, prima.dati + 5, prima.mcc, prima.scaclird + 1}));
    EXPECT_EQ(quanti(), (std::vector<size_t>{1, 0, 5, 1, 0}));

    const auto iv = tutti<RecIv>("iv");
    ASSERT_EQ(iv.size(), 1u);
    RecIv atteso;
    atteso.mese = "12";
    atteso.numero_documento = "00007";
    atteso.data_documento = "15/12/2026";
    atteso.cliente = codicerossi;
    atteso.imponibile = -100;
    atteso.codice_iva = "22";
    // The rate is stored padded to three characters, unlike the code just above.
    atteso.aliquota = " 22";
    atteso.iva = -22;
    atteso.data_registrazione = "16/12/2026";
    atteso.conto = codiceonorari;
    // Registration date as year, month and day, then the number padded to five digits: 20261216
    // followed by 00007.
    atteso.data_numero = "2026121600007";
    atteso.numero_registrazione = R;
    atteso.imponibile_compensi = -100;
    atteso.totale_documento = -122;
    // The whole record is compared, so the fields not set above must still hold their default
    // values.
    EXPECT_EQ(iv.begin()->second, atteso);

    // The typed rows keep what the boxes showed.
    const auto tt = tutti<RecTt>("tt");
    // All five rows are stored although only the first is filled in, which is why the dati counter
    // moves by 5.
    ASSERT_EQ(tt.size(), 5u);
    EXPECT_EQ(tt.begin()->second.imponibile, "100");
    EXPECT_EQ(tt.begin()->second.iva, "22,00");

    // Three bank-receipt instalments become one open "rd" due date on the credit note date.
    const auto sd = tutti<RecSd>("sd");
    ASSERT_EQ(sd.size(), 1u);
    RecSd attesa =
        testsupport::scadenzacliente("00007", "20261215", "09001", -122, "20261215", "", "rd");
    attesa.scd_registrazione = R;
    EXPECT_EQ(sd.begin()->second, attesa);
    // The cash balance stays at zero even though incasso was set on the document.
    EXPECT_DOUBLE_EQ(saldo(cassa), 0.0);
    // A credit note must not leave a first account to propose, neither for the client nor for
    // codiceazienda00.
    EXPECT_FALSE(proponiconti(codicerossi)[0]);
    EXPECT_FALSE(proponiconti(codiceazienda00)[0]);
    nessunblocco();
}

TEST_F(NotaCredito, SplitPaymentAndClientsWithoutTermsOrTotal) {
    FatturaVendita f = nota();
    f.splitpayment = true;
    ASSERT_EQ(registrafattura(f).esito, EsitoFattura::Registrata);
    EXPECT_EQ(tutti<RecIv>("iv").begin()->second.split_payment, "1");
    const auto sd = tutti<RecSd>("sd");
    ASSERT_EQ(sd.size(), 1u);
    // With split payment the VAT is left out of the due amount: 122 less 22 gives 100, stored as
    // -100.
    EXPECT_DOUBLE_EQ(sd.begin()->second.scd_importo, -100.0);

    f = nota();
    f.numero = "8";
    f.cliente = bianchi;
    ASSERT_EQ(registrafattura(f).esito, EsitoFattura::Registrata);
    f.numero = "9";
    f.cliente = rossi;
    f.totale.clear();
    ASSERT_EQ(registrafattura(f).esito, EsitoFattura::Registrata);
    // The notes numbered 8 and 9 are registered without a due date, one for its client and one for
    // its empty total, so the single record comes from the first note.
    EXPECT_EQ(tutti<RecSd>("sd").size(), 1u);

    // A negative row passes the checks and is stored positive.
    f = nota();
    f.numero = "10";
    f.righe[0].imponibile = "-50";
    f.righe[0].iva = "-11,00";
    ASSERT_EQ(registrafattura(f).esito, EsitoFattura::Registrata);
    // The iv table also holds the rows of the three earlier notes, so the row is picked by its
    // padded number.
    for (const auto& [chiave, riga] : tutti<RecIv>("iv"))
        if (riga.numero_documento == "00010") {
            EXPECT_DOUBLE_EQ(riga.imponibile, 50.0);
            EXPECT_DOUBLE_EQ(riga.iva, 11.0);
        }
}

TEST_F(NotaCredito, RefusalsNameTheAccountFirstAndShareTheInvoiceNumbers) {
    const struct {
        const char* caso;
        std::function<void(FatturaVendita&)> cambia;
        const char* messaggio;
        CampoFattura campo;
    } casi[] = {
        {"taxable without account nor code",
         [](FatturaVendita& f) { f.righe[1] = {"", "10", "", "", "", ""}; },
         "E' stato inserito l'imponibile ma non il conto ", CampoFattura::Conto},
        {"taxable without code", [](FatturaVendita& f) { f.righe[0].codiceiva.clear(); },
         "E' stato inserito l'imponibile ma non il codice iva", CampoFattura::CodiceIva},
        {"account without taxable",
         [](FatturaVendita& f) { f.righe[1] = {rimborsi, "", "", "", "", ""}; },
         "E' stato inserito il conto ma non l'imponibile", CampoFattura::Imponibile},
        {"registration before the document",
         [](FatturaVendita& f) { f.datadocumento = "17/12/2026"; },
         "La data di registrazione è precedente alla data del documento", CampoFattura::Nessuno},
        {"separate number above 9999",
         [](FatturaVendita& f) {
             // With sezionale set the highest number accepted is 9999, so 10000 is the first one
             // refused.
             f.sezionale = true;
             f.numero = "10000";
         },
         "Nel registro sezionale il numero del documento non può superare 9999",
         CampoFattura::Numero},
        {"the number of an invoice", [](FatturaVendita& f) { f.numero = "12"; },
         "Fattura già registrata", CampoFattura::Numero},
    };
    // The invoice has to be registered before the loop, since the last case reuses its number 12.
    // The counts taken next include it and serve as the baseline for every refusal.
    ASSERT_EQ(registrafattura(esempio()).esito, EsitoFattura::Registrata);
    const std::vector<size_t> registrati = quanti();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // Each case starts from a fresh valid note, so the change it makes is the only reason for
        // the refusal.
        FatturaVendita f = nota();
        c.cambia(f);
        const RisultatoFattura r = registrafattura(f);
        EXPECT_EQ(r.esito, EsitoFattura::Rifiutata);
        EXPECT_EQ(r.campo, c.campo);
        EXPECT_EQ(messaggiotest::prendi(), QStringList{QString::fromUtf8(c.messaggio)});
        EXPECT_EQ(quanti(), registrati);
    }
    nessunblocco();
}

class FinestraNota : public NotaCredito, protected Tastiera {
protected:
    void TearDown() override {
        // The window is destroyed before the base fixture is torn down. Left to the member's own
        // destructor, it would outlive that teardown.
        w.reset();
        NotaCredito::TearDown();
    }
    std::unique_ptr<mcCV> w;
};

TEST_F(FinestraNota, ACreditNoteTypedAndRegisteredWithTheKeyboardAlone) {
    letturaparam.pg_completamento_automatico = 0;
    w = std::make_unique<mcCV>();
    w->show();
    w->activateWindow();
    // Keyboard focus needs an active window, so the test stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(w->objectName(), "mcCV");
    EXPECT_EQ(w->windowTitle(), "Registrazione nota credito");
    for (const char* nome : {"Check99", "Option5", "Option6", "combo4", "Command3"})
        EXPECT_EQ(w->findChild<QWidget*>(QString::fromLatin1(nome)), nullptr) << nome;
    EXPECT_EQ(w->findChild<QLabel*>("Label2")->text(), "Numero:");
    EXPECT_EQ(w->findChild<QLabel*>("Label3")->text(), "Data nota cr.:");
    EXPECT_EQ(w->findChild<QLabel*>("Label3")->buddy(), w->text3);
    EXPECT_EQ(w->findChild<QLineEdit*>("controp(0)")->text(), "");

    w->Check15->setChecked(true);
    w->text1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Only day and month are typed; the year is already in the box.
    scrivi("1612");
    tasto(Qt::Key_Tab);
    casella("text2", "15");
    tasto(Qt::Key_Tab); // the credit note date is the registration date
    EXPECT_EQ(w->text3->displayText(), "16/12/2026");
    casella("text5", rossi);
    casella("controp(0)", onorari);
    casella("imponibile(0)", "100");
    casella("codiva(0)", "22");
    EXPECT_EQ(w->text6->text(), "122,00");
    // The welfare-fund and withholding rows offer the fees as their base: left empty here.
    while (fuoco() != w->command1 && fuoco()) {
        // The walk starts beyond the first row, so its 100 is not erased and the total stays at
        // 122.
        if (fuoco()->objectName().startsWith("imponibile")) {
            tasto(Qt::Key_A, Qt::ControlModifier);
            tasto(Qt::Key_Backspace);
        }
        tasto(Qt::Key_Tab);
    }
    // The loop stopped on command1, so Return presses that button and registers the note.
    tasto(Qt::Key_Return);
    ASSERT_TRUE(messaggiotest::mostrati().empty()) << messaggiotest::testi()[0].toStdString();

    const auto iv = tutti<RecIv>("iv");
    ASSERT_EQ(iv.size(), 1u);
    // With Check15 ticked, 15 is stored as 20015, whereas the first test stores 7 as 00007.
    EXPECT_EQ(iv.begin()->second.numero_documento, "20015");
    EXPECT_DOUBLE_EQ(iv.begin()->second.totale_documento, -122.0);
    EXPECT_EQ(quanti(), (std::vector<size_t>{1, 0, 5, 1, 0}));
    // Ready for the next one: the date and the register kept.
    EXPECT_EQ(w->text2->text(), "");
    EXPECT_EQ(w->text5->text(), "");
    EXPECT_TRUE(w->Check15->isChecked());
    EXPECT_EQ(fuoco(), w->text1);
    // Day and month are blank again while the year remains, ready for typing four digits as
    // before.
    EXPECT_EQ(w->text1->displayText(), "__/__/2026");
}

} // namespace
