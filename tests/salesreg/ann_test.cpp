/*
 * Drives the ANN window as a user does: a date typed and left fills the list, a row is chosen, and
 * command1 opens its revision or refuses it. Each test stores its invoices with registrafattura
 * before the list is filled, then calls apri, which must come before elenca and scegli because
 * they use the window it creates. The checks look at the rows listed, the kind of window opened
 * and the messages told.
 */
#include "common/messaggio.h"
#include "salesreg/ann.h"
#include "salesreg/mcfv.h"
#include "salesreg/rigaregistrazione.h"
#include "support/modale.h"
#include "vendite.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

namespace {

using testsupport::rispondimodale;

class Scelta : public Vendite {
protected:
    void TearDown() override {
        // The window is destroyed first, so it does not outlive what the base fixture tears down.
        w.reset();
        Vendite::TearDown();
    }
    void apri() {
        w = std::make_unique<ANN>();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // Types the date and leaves the box, as the user lists the rows.
    void elenca(const char* data) {
        // The list fills when the box loses the focus, so the box must have it before Tab is sent.
        w->text1->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        w->text1->setText(QString::fromLatin1(data));
        QTest::keyClick(w->text1, Qt::Key_Tab);
        QApplication::processEvents();
    }
    void scegli(int riga) { w->List1->setCurrentRow(riga); }
    std::unique_ptr<ANN> w;
};

TEST_F(Scelta, OpensOnPurchasesAndListsSalesFromTheDate) {
    ASSERT_EQ(registrafattura(esempio()).esito, EsitoFattura::Registrata);
    apri();
    EXPECT_EQ(w->text1->text(), dataodierna);
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_TRUE(w->Label2->text().endsWith("Iva  "));
    EXPECT_EQ(w->List1->count(), 0);

    QTest::mouseClick(w->Option2, Qt::LeftButton);
    EXPECT_EQ(w->List1->count(), 0); // until the date box is left
    elenca("01/12/2026");
    // The date is a lower bound: the invoice's three register rows show from 01/12 and none from
    // 17/12.
    EXPECT_EQ(w->List1->count(), 3);
    EXPECT_EQ(w->List1->item(0)->text(), elencoregistrazioni(Registro::Vendite)[0]);
    elenca("17/12/2026");
    EXPECT_EQ(w->List1->count(), 0);
    // An empty box becomes today's date.
    elenca("");
    EXPECT_EQ(w->text1->text(), dataodierna);

    // Nothing chosen: a beep, nothing opens.
    EXPECT_EQ(testsupport::nomemodale([&] { w->command1->click(); }), "");
}

TEST_F(Scelta, EachRegistrationOpensItsRevisionByTheSignOfItsTotal) {
    // An invoice with a negative row, and a credit note.
    FatturaVendita f = esempio();
    f.righe[1].imponibile = "-100";
    // Turning 100 into -100 takes 200 off 1168,80. The total stays positive, so the negative row
    // must still open as an invoice.
    f.totale = "968,80";
    ASSERT_EQ(registrafattura(f).esito, EsitoFattura::Registrata);
    FatturaVendita n;
    n.notacredito = true;
    n.dataregistrazione = "16/12/2026";
    n.numero = "13";
    n.cliente = rossi;
    n.totale = "122,00";
    n.righe[0] = {onorari, "100", "22", "22,00", "", ""};
    ASSERT_EQ(registrafattura(n).esito, EsitoFattura::Registrata);
    apri();
    QTest::mouseClick(w->Option2, Qt::LeftButton);
    elenca("16/12/2026");
    // Three rows of the invoice and one of the credit note.
    ASSERT_EQ(w->List1->count(), 4);

    // The negative row of the invoice opens the invoice; closed, nothing changes.
    const auto iv = tutti<RecIv>("iv");
    scegli(1);
    rispondimodale<mcfv2>([&] { w->command1->click(); }, [](mcfv2* r) { r->close(); });
    EXPECT_EQ(tutti<RecIv>("iv"), iv);
    EXPECT_EQ(w->List1->count(), 4);

    // The credit note, deleted: the list no longer shows it.
    scegli(3);
    // The answer is queued beforehand, as the deletion asks for it while the modal window is open.
    messaggiotest::accoda(RispostaSi);
    rispondimodale<mccv2>([&] { w->command1->click(); }, [](mccv2* r) { r->Command2->click(); });
    EXPECT_EQ(w->List1->count(), 3);
    EXPECT_EQ(tutti<RecIv>("iv").size(), 3u);
}

TEST_F(Scelta, DocumentIssuingRowsAreRefused) {
    ASSERT_EQ(registrafattura(esempio()).esito, EsitoFattura::Registrata);
    // Rewritten as a row of document issuing.
    auto [chiave, riga] = *tutti<RecIv>("iv").begin();
    riga.origine = 2;
    apriiv();
    // Written back under its own key, the row replaces the old one and the count stays at three.
    ASSERT_EQ(scrivirecord(hiv, chiave, riga, vmx::PutReplace), 0);
    chiudiiv();
    apri();
    QTest::mouseClick(w->Option2, Qt::LeftButton);
    elenca("16/12/2026");
    scegli(0);
    EXPECT_EQ(testsupport::nomemodale([&] { w->command1->click(); }), "");
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"La registrazione è stata effettuata con emissione documento, non può "
                          "essere eliminata con questa funzione"});
    EXPECT_EQ(w->List1->count(), 3);
}

} // namespace
