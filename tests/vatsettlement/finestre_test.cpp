// The settlement windows driven through their controls.
#include "common/messaggio.h"
#include "printing/ANTEP.h"
#include "printing/uscita.h"
#include "registri.h"
#include "support/modale.h"
#include "support/stampa.h"
#include "vatsettlement/LIQIVA.h"
#include "vatsettlement/LIQIVA1.h"
#include "vatsettlement/REGCRED.h"
#include "vatsettlement/VIVA.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the windows with the output services replaced: each document sent to print lands in
// stampati as a list of its texts and is reported as accepted, so a test can click command1 and
// check the printout against the balances record.
class FinestreLiquidazione : public RegistriIva {
protected:
    void SetUp() override {
        RegistriIva::SetUp();
        // Must be set before a window is built: the 5th month and the 2nd quarter that the tests
        // find preselected come from this date.
        dataodierna = QStringLiteral("16/05/2026");
        uscita::servizi().stampanti = [] { return QStringList{"Ufficio"}; };
        // The lambda holds this, so it must be taken out of the services before the fixture goes
        // away; TearDown does that first.
        uscita::servizi().invia = [this](QPrinter&, const Documento& d) {
            stampati.push_back(testsupport::testidocumento(d));
            return uscita::Invio::Accettato;
        };
    }
    void TearDown() override {
        uscita::ripristina();
        RegistriIva::TearDown();
    }
    // Runs apertura, which has to open the preview, and returns the texts of its pages in order.
    // Pages count from 1, so the loop includes numeropagine(). The texts are copied out before
    // command3 is clicked.
    static QStringList anteprima(const std::function<void()>& apertura) {
        QStringList righe;
        testsupport::rispondimodale<ANTEP>(apertura, [&](ANTEP* a) {
            for (int p = 1; p <= a->superficie().numeropagine(); ++p)
                for (const auto& t : a->superficie().testipagina(p))
                    righe << t.testo;
            a->command3->click();
        });
        return righe;
    }
    std::vector<QStringList> stampati;
};

TEST_F(FinestreLiquidazione, StandardWindowOptions) {
    LIQIVA f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Liquidazione Iva");
    EXPECT_TRUE(f.mese[5]->isChecked());
    EXPECT_TRUE(f.trim[2]->isChecked());
    EXPECT_TRUE(f.Option1->isChecked());
    EXPECT_TRUE(f.Check4->isChecked());
    for (QCheckBox* c : {f.Check1, f.Check3, f.Check6, f.Check20, f.Check7, f.Check5})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    // Interest belongs to quarterly payers, so with Option1 (monthly) chosen the box and its rate
    // stay disabled.
    EXPECT_FALSE(f.Check5->isEnabled());
    EXPECT_FALSE(f.text600->isEnabled());
    EXPECT_FALSE(f.text900->isEnabled());
    EXPECT_EQ(f.Label1->buddy(), f.Text1);

    f.Option2->click();
    EXPECT_TRUE(f.Check5->isEnabled());
    EXPECT_FALSE(f.text600->isEnabled());
    // Ticked with no rate, the box proposes the legal one.
    f.Check5->click();
    EXPECT_TRUE(f.text600->isEnabled());
    EXPECT_EQ(f.text600->text(), "1,00");
    f.text600->setText("2,5");
    // Going back to monthly drops both the tick and the typed 2,5. LIQIVAXX differs here: it keeps
    // the tick and resets only the rate.
    f.Option1->click();
    EXPECT_FALSE(f.Check5->isChecked());
    EXPECT_FALSE(f.Check5->isEnabled());
    EXPECT_EQ(f.text600->text(), "0");
    EXPECT_FALSE(f.text600->isEnabled());

    f.Check7->click();
    EXPECT_TRUE(f.text900->isEnabled());
    // The selection makes the typed digits replace the present text. They are typed, not set,
    // because setText bypasses a line edit's validation: "1" and "10" are taken, the last "1"
    // would make 101 and is refused.
    f.text900->selectAll();
    QTest::keyClicks(f.text900, "101");
    EXPECT_EQ(f.text900->text(), "10"); // at most 100
    f.Check7->click();
    EXPECT_EQ(f.text900->text(), "0");
    EXPECT_EQ(f.text900->palette().color(QPalette::Base), QColor(224, 224, 224));
}

// A final run of March from the window: the printout goes to the printer, the paid debit
// leaves 0 in March's balance; with the preview the same lines are shown first.
TEST_F(FinestreLiquidazione, FinalRunPrintsAndWrites) {
    // Element 2 is the balance carried into March; the 50 in element 3 is a stale value the final
    // run must replace. The result is 100 + 220 - 440 = -120, a debit large enough to be paid,
    // hence the 0 stored.
    scrivisaldi(elementi({{2, 100.00}, {3, 50.00}}));
    esempiomarzo();
    LIQIVA f;
    f.show();
    f.mese[3]->click();
    f.trim[4]->click(); // not read for a month
    f.Text1->setText("Versato il 16/04");
    // Check1 makes the run final; without it the balances record is left alone.
    f.Check1->click();
    f.command1->click();
    ASSERT_EQ(stampati.size(), 1u);
    EXPECT_TRUE(stampati[0].contains("Iva a debito:      " + campoimporto(euro(120), 15, false)));
    EXPECT_EQ(stampati[0].last(), "Versato il 16/04");
    EXPECT_EQ(saldi().saldo3, 0.0);
    EXPECT_TRUE(f.isVisible());

    // Turns the final run off again and the preview on, the other boxes and the note unchanged, so
    // the lines can be compared with the first printout.
    f.Check1->click();
    f.Check3->click();
    // The final run left 0 in element 3; putting 50 back lets the check below tell an untouched
    // record from a rewritten one.
    scrivisaldi(elementi({{2, 100.00}, {3, 50.00}}));
    const QStringList mostrate = anteprima([&] { f.command1->click(); });
    EXPECT_EQ(mostrate, stampati[0]);
    EXPECT_EQ(saldi().saldo3, 50.0); // not final: nothing written
    // Still the one job of the final run: closing the preview through command3 sent nothing to the
    // printer.
    EXPECT_EQ(stampati.size(), 1u);
}

// The period, the boxes and the confirm by keyboard alone.
TEST_F(FinestreLiquidazione, StandardWindowByKeyboard) {
    esempiomarzo("06");
    // Without this sale June's 220 and April's 1.980 of purchases against 440 of sales would give
    // a credit, and a credit bears no interest. With 2.200 more of sales VAT the quarter closes at
    // 2.200 - 2.640 = -440.
    vendita("05", "22", 10000, 2200); // a debit for the second quarter
    LIQIVA f;
    f.show();
    f.activateWindow();
    // Focus moves as expected only in an active window, so the test stops here if activation does
    // not come.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.Option1->setFocus();
    // An arrow key in a group of radio buttons moves the focus and the choice together, so the
    // options tied to the quarter must follow without a click.
    QTest::keyClick(f.Option1, Qt::Key_Down);
    EXPECT_TRUE(f.Option2->isChecked());
    EXPECT_TRUE(f.Check5->isEnabled());
    f.trim[2]->setFocus();
    QTest::keyClick(f.trim[2], Qt::Key_Down);
    EXPECT_TRUE(f.trim[3]->isChecked());
    QTest::keyClick(f.trim[3], Qt::Key_Up);
    EXPECT_TRUE(f.trim[2]->isChecked());
    f.Check5->setFocus();
    QTest::keyClick(f.Check5, Qt::Key_Space);
    EXPECT_TRUE(f.Check5->isChecked());
    EXPECT_EQ(f.text600->text(), "1,00");
    f.command1->setFocus();
    QTest::keyClick(f.command1, Qt::Key_Space);
    ASSERT_EQ(stampati.size(), 1u);
    EXPECT_TRUE(stampati[0][1].contains("2° Trimestre"));
    EXPECT_EQ(stampati[0].filter("Interessi:").size(), 1);
}

// LIQIVAXX offers the same choices as LIQIVA but enables only the frame of the chosen kind of
// period, and treats the interest box and its rate differently when the kind changes.
TEST_F(FinestreLiquidazione, AlternativeWindowOptions) {
    LIQIVAXX f;
    f.show();
    EXPECT_EQ(f.objectName(), "LIQIVAXX");
    EXPECT_EQ(f.Frame3->title(), "Trimestre");
    EXPECT_EQ(f.trim[2]->text(), " 2°");
    EXPECT_TRUE(f.Option1->isChecked());
    EXPECT_TRUE(f.mese[5]->isChecked());
    EXPECT_TRUE(f.trim[2]->isChecked());
    EXPECT_FALSE(f.Frame3->isEnabled());
    // Disabled through its frame: a Qt widget is disabled along with its parent.
    EXPECT_FALSE(f.trim[3]->isEnabled());
    EXPECT_FALSE(f.Check5->isEnabled());

    f.Option2->click();
    EXPECT_TRUE(f.Frame3->isEnabled());
    EXPECT_FALSE(f.Frame2->isEnabled());
    EXPECT_TRUE(f.mese[5]->isChecked());
    EXPECT_TRUE(f.text600->isEnabled()); // before the interest box is ticked
    EXPECT_EQ(f.text600->text(), "0");
    f.Check5->click();
    EXPECT_EQ(f.text600->text(), "1,00");
    f.text600->setText("2,5");
    f.Option1->click();
    // The tick survives while disabled, so it cannot by itself mean that interest is due; the rate
    // reset to 0 is what scelta() hands on.
    EXPECT_TRUE(f.Check5->isChecked());
    EXPECT_FALSE(f.Check5->isEnabled());
    EXPECT_EQ(f.text600->text(), "0");
    EXPECT_FALSE(f.text600->isEnabled());
    EXPECT_EQ(f.scelta().tassointeressi, 0.0); // a monthly run prints no interest
    // Back to quarterly, the ticked box gets a rate again rather than none.
    f.Option2->click();
    EXPECT_TRUE(f.Check5->isChecked());
    EXPECT_EQ(f.text600->text(), "1,00");
}

TEST_F(FinestreLiquidazione, BothWindowsPrintTheSameDocument) {
    // Element 13, the previous year's credit, opens the first quarter: 10 + 220 - (440 + 1.540) =
    // -1.750, a debit that makes the interest line appear.
    scrivisaldi(elementi({{13, 10.00}}));
    esempiomarzo("02");
    LIQIVA standard;
    LIQIVAXX alternativa;
    for (FinestraLiquidazione* f :
         std::initializer_list<FinestraLiquidazione*>{&standard, &alternativa}) {
        f->show();
        // Has to come before the quarter and the interest box: in LIQIVAXX both are disabled until
        // then, and click() on a disabled button does nothing.
        f->Option2->click();
        f->trim[1]->click();
        f->Check5->click();
        f->text600->setText("1,5");
        f->Check6->click();
        f->Check20->click();
        f->command1->click();
    }
    ASSERT_EQ(stampati.size(), 2u);
    EXPECT_EQ(stampati[0], stampati[1]);
    // Two documents both lacking the interest line would be equal too, so its presence is checked
    // apart.
    EXPECT_TRUE(stampati[0].filter("Interessi:").size() == 1);
}

TEST_F(FinestreLiquidazione, AnnualWindowPrintsTheYearAndWritesNothing) {
    scrivisaldi(elementi({{13, 300.00}}));
    esempiomarzo("01");
    LIQIVA1 f;
    f.show();
    EXPECT_EQ(f.Label1->text(), "Dati riepilogativi iva 2026");
    // The preview is on from the start here, which is why command1 below is run through anteprima
    // without ticking it.
    EXPECT_TRUE(f.Check3->isChecked());
    EXPECT_FALSE(f.text900->isEnabled());
    f.Check1->click();
    f.Check7->click();
    f.text900->setText("50");
    const RecSi prima = saldi();
    const QStringList righe = anteprima([&] { f.command1->click(); });
    ASSERT_FALSE(righe.isEmpty());
    EXPECT_TRUE(righe[1].endsWith("LIQUIDAZIONE IVA Anno: 2026"));
    // 220 + 1.980 of April, half of it deductible, against 440 + 1.540 of February.
    EXPECT_TRUE(righe.contains("Pro-rata  50%" + campoimporto(euro(1100), 21, false)));
    // The 300 of element 13 counts as well: 300 + 1.100 - 1.980 = -580, printed without its sign
    // under the debit caption.
    EXPECT_TRUE(righe.contains("Iva a debito:      " + campoimporto(euro(580), 15, false)));
    EXPECT_EQ(saldi(), prima);
    EXPECT_TRUE(f.isVisible());
    QTest::keyClick(&f, Qt::Key_Escape); // no Esc handling
    EXPECT_TRUE(f.isVisible());
    f.Command2->click();
    EXPECT_FALSE(f.isVisible());
}

TEST_F(FinestreLiquidazione, SituationWindowShowsThePosition) {
    scrivisaldi(elementi({{2, 100.00}, {13, 7}}));
    esempiomarzo();
    acquisto("03", "ZZ", 10, 5); // no such code: not deductible
    corrispettivo("03", 30.00);
    // April's takings lie outside both March and the first quarter, so they must not show in
    // either result.
    corrispettivo("04", 1000.00);
    VIVA f;
    f.show();
    EXPECT_TRUE(f.Option1->isChecked());
    EXPECT_TRUE(f.mese[5]->isChecked());
    EXPECT_TRUE(f.Label5->text().isEmpty());
    f.mese[3]->click();
    f.command1->click();
    EXPECT_EQ(f.Label5->text(), "100,00");
    EXPECT_EQ(f.Label6->text(), "220,00");
    EXPECT_EQ(f.Label7->text(), "440,00"); // the split-payment sale left out
    EXPECT_EQ(f.Label4->text(), "Iva a debito:");
    // Takings are deducted along with the sales although no line of their own is checked: 100 +
    // 220 - 440 - 30 = -150, the caption carrying the sign.
    EXPECT_EQ(f.Label8->text(), "150,00");
    EXPECT_EQ(f.Label1->buddy(), f.Label5);
    // Choosing another period empties the figures, so those of March never stand beside April's
    // choice.
    f.mese[4]->click();
    EXPECT_TRUE(f.Label5->text().isEmpty());
    EXPECT_TRUE(f.Label8->text().isEmpty());
    EXPECT_EQ(f.Label4->text(), "Iva a debito:"); // the caption keeps its last text

    // The first quarter from the previous year's credit, February's sales included.
    f.Option2->click();
    f.trim[1]->click();
    f.command1->click();
    EXPECT_EQ(f.Label5->text(), "7,00");
    EXPECT_EQ(f.Label7->text(), "1.980,00");
    // 7 + 220 - 1.980 - 30 = -1.783.
    EXPECT_EQ(f.Label8->text(), "1.783,00");
    // The period stays as it was; command1 must read the record again. 2.000 + 220 - 1.980 - 30 =
    // 210 turns the position into a credit and the caption with it.
    scrivisaldi(elementi({{13, 2000}}));
    f.command1->click();
    EXPECT_EQ(f.Label4->text(), "Iva a credito:");
    EXPECT_EQ(f.Label8->text(), "210,00");
}

TEST_F(FinestreLiquidazione, PreviousYearCreditGoesIntoElementThirteen) {
    scrivisaldi(elementi({{1, 11}, {12, 12}}));
    REGCRED f;
    f.show();
    EXPECT_EQ(f.Label1->buddy(), f.text1);
    // The field takes a sign and two decimals; the third decimal typed is refused, leaving
    // -1500,50.
    QTest::keyClicks(f.text1, "-1500,505");
    EXPECT_EQ(f.text1->text(), "-1500,50");
    f.command1->click();
    // The whole record is compared, to show that the save changes element 13 and keeps the others.
    EXPECT_EQ(saldi(), elementi({{1, 11}, {12, 12}, {13, -1500.50}}));
    EXPECT_FALSE(f.isVisible());

    // A failed save keeps the window and what was typed.
    aprisi();
    // With the record gone the save has nothing to update and fails.
    ASSERT_EQ(cancellarecord(hsi, QStringLiteral("1")), 0);
    chiudisi();
    REGCRED g;
    g.show();
    g.text1->setText("10");
    g.command1->click();
    EXPECT_TRUE(g.isVisible());
    EXPECT_FALSE(messaggiotest::mostrati().empty());
}

TEST_F(FinestreLiquidazione, CarriedBalanceIsReplacedAfterTheQuestion) {
    scrivisaldi(elementi({{2, 5}, {3, 6}, {13, 13}}));
    varsi f;
    f.show();
    // A QDialog closes on Esc by default; this one has to stay open.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.Option1->isChecked());
    EXPECT_TRUE(f.mese[5]->isChecked());
    f.Option2->click();
    f.trim[2]->click();
    f.mese[3]->click(); // plays no part for a quarter
    f.text1->setText("-12,5");
    // Queued before the click, because the question is asked and answered while click() is still
    // running.
    messaggiotest::accoda(RispostaNo);
    f.command1->click();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo, "Variare il saldo iva con il valore inserito?");
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 292);
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "Attenzione");
    EXPECT_EQ(saldi(), elementi({{2, 5}, {3, 6}, {13, 13}}));
    EXPECT_TRUE(f.isVisible());

    messaggiotest::accoda(RispostaSi);
    f.command1->click();
    // The 2nd quarter writes element 2. Had the month been read instead, element 3 would have
    // changed.
    EXPECT_EQ(saldi(), elementi({{2, -12.5}, {3, 6}, {13, 13}}));
    EXPECT_EQ(f.result(), QDialog::Accepted);

    varsi g;
    g.show();
    // Months and quarters share the elements: a month writes the one of its own number, so March
    // replaces element 3 and the -12,5 just stored stays.
    g.mese[3]->click();
    g.text1->setText("40");
    messaggiotest::accoda(RispostaSi);
    g.command1->click();
    EXPECT_EQ(saldi(), elementi({{2, -12.5}, {3, 40}, {13, 13}}));
}

} // namespace

#include "support/uscitafallita.h"
#include "vatsettlement/stampaliquidazione.h"

namespace {

// The balances of a definitive settlement are written when its document went out, never when it
// went nowhere.
TEST_F(FinestreLiquidazione, ADefinitiveSettlementThatWentNowhereWritesNoBalance) {
    scrivisaldi(elementi({{2, 100.00}, {3, 50.00}}));
    esempiomarzo();
    SceltaLiquidazione scelta;
    scelta.mese = 3;
    scelta.definitiva = true;
    OpzioniStampaLiquidazione opzioni;
    opzioni.nomestampa = QStringLiteral("Liquidazione Iva");
    for (const testsupport::UscitaFallita modo : testsupport::uscitefallite) {
        SCOPED_TRACE(testsupport::nomeuscita(modo));
        // The failure lasts as long as this object, one turn of the loop; the run after the loop
        // reaches the fixture's own output service again.
        testsupport::UscitaNonRiuscita fallita(modo);
        eseguiliquidazione(scelta, opzioni);
        EXPECT_EQ(saldi().saldo3, 50.00);
        EXPECT_EQ(saldi().saldo2, 100.00);
        // Takes the messages and empties the list, so each way of failing is judged on its own.
        // Only the last is compared, as the failure itself may be told before it.
        const QStringList detti = messaggiotest::prendi();
        ASSERT_FALSE(detti.isEmpty());
        EXPECT_EQ(detti.back(), "La stampa definitiva non è stata registrata.");
    }
    EXPECT_TRUE(stampati.empty());
    // The same choice with a working output: it proves that the unchanged balances above were due
    // to the failed printing. The debit of 120 is now paid and element 3 becomes 0.
    eseguiliquidazione(scelta, opzioni);
    EXPECT_EQ(stampati.size(), 1u);
    EXPECT_EQ(saldi().saldo3, 0.0);
    EXPECT_EQ(saldi().saldo2, 100.00);
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
}

} // namespace
