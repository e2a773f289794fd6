#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "engine/faultvfs.h"
#include "selfinvoice/MCREVERSE.h"
#include "support/archivio.h"
#include "support/clic.h"
#include "support/guastomostrato.h"
#include "support/lookupguasto.h"
#include "support/rigaiva.h"
#include "support/vendite.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class FinestraReverse : public testsupport::AziendaVendite {
protected:
    void SetUp() override {
        AziendaVendite::SetUp();
        if (HasFatalFailure()) return;
        letturaparam.pg_completamento_automatico = 0;
    }
    void TearDown() override {
        w.reset();
        AziendaVendite::TearDown();
    }
    void apri(MCREVERSE::Genere genere = MCREVERSE::Genere::Reverse) {
        w = std::make_unique<MCREVERSE>(nullptr, genere);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    static QWidget* fuoco() { return QApplication::focusWidget(); }
    static QString nomefuoco() { return fuoco() ? fuoco()->objectName() : QString(); }
    static void eventi() {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    static void tasto(Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QTest::keyClick(fuoco(), k, m);
        eventi();
    }
    static void scrivi(const QString& testo) {
        QTest::keyClicks(fuoco(), testo);
        QApplication::processEvents();
    }
    // Types over the box that has the focus and leaves it with Tab.
    static void casella(const char* nome, const QString& testo) {
        ASSERT_EQ(nomefuoco(), QString::fromLatin1(nome));
        tasto(Qt::Key_A, Qt::ControlModifier);
        tasto(Qt::Key_Backspace);
        scrivi(testo);
        tasto(Qt::Key_Tab);
    }
    // Leaves the box that has the focus for another, as a click would.
    static void lascia(QWidget* verso) {
        verso->setFocus(Qt::MouseFocusReason);
        eventi();
    }
    // The purchase head by keyboard, from the registration date to the supplier.
    void scrivitestata() {
        w->text1->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        scrivi("1612");
        tasto(Qt::Key_Tab);
        ASSERT_EQ(nomefuoco(), "text7");
        EXPECT_EQ(w->text7->text(), "1"); // the series' next number
        casella("text7", "4");
        casella("text2", "RC/3");
        ASSERT_EQ(nomefuoco(), "text3");
        scrivi("1012");
        tasto(Qt::Key_Tab);
        casella("text5", fornitore);
    }
    std::unique_ptr<MCREVERSE> w;
};

TEST_F(FinestraReverse, APurchaseTypedByKeyboardRegistersBothHalvesAndClearsTheWindow) {
    apri();
    EXPECT_EQ(w->windowTitle(), "Registrazione fattura acquisto reverse charge");
    scrivitestata();
    casella("controp(0)", onorari);
    casella("imponibile(0)", "100");
    casella("codiva(0)", "22");
    EXPECT_EQ(w->importoiva[0]->text(), "22,00");
    casella("controp(1)", rimborsi);
    casella("imponibile(1)", "50");
    casella("codiva(1)", "10");
    EXPECT_EQ(w->importoiva[1]->text(), "5,00");
    EXPECT_EQ(w->text6->text(), "177,00");
    for (int r = 2; r < righereverse; ++r)
        for (const char* nome : {"controp(%1)", "imponibile(%1)", "codiva(%1)"}) {
            ASSERT_EQ(nomefuoco(), QString::fromLatin1(nome).arg(r));
            tasto(Qt::Key_Tab);
        }
    casella("Text2x", "12");
    casella("Text5x", rossi);
    // The self-invoice row's VAT is the purchase's, whatever its own code computes.
    casella("codiva(5)", "22");
    EXPECT_EQ(w->imponibile[5]->text(), "150,00");
    EXPECT_EQ(w->importoiva[5]->text(), "27,00");
    EXPECT_EQ(w->xxTotImp->text(), "150,00");
    EXPECT_EQ(w->xxTotIva->text(), "27,00");
    ASSERT_EQ(fuoco(), w->command1);
    tasto(Qt::Key_Return);
    EXPECT_TRUE(messaggiotest::testi().isEmpty()) << messaggiotest::testi().join("|").toStdString();

    const auto ia = tutti<RecIa>("ia");
    const auto iv = tutti<RecIv>("iv");
    ASSERT_EQ(ia.size(), 2u);
    ASSERT_EQ(iv.size(), 1u);
    const RecIv& autofattura = iv.begin()->second;
    EXPECT_EQ(autofattura.numero_documento, "00012");
    EXPECT_EQ(autofattura.cliente, codicerossi);
    EXPECT_EQ(autofattura.imponibile, 150);
    EXPECT_EQ(autofattura.iva, 27);
    EXPECT_EQ(autofattura.origine, 1);
    for (const auto& [chiave, riga] : ia) {
        EXPECT_EQ(riga.protocollo, "00004");
        EXPECT_EQ(riga.data_documento, "10/12/2026");
        EXPECT_EQ(riga.registrazione_collegata, autofattura.numero_registrazione);
        EXPECT_EQ(autofattura.registrazione_collegata, riga.numero_registrazione);
    }

    // Cleared for the next purchase, the registration date kept.
    EXPECT_EQ(nomefuoco(), "text1");
    EXPECT_EQ(w->text1->text(), "16/12/2026");
    for (QLineEdit* c : {w->text2, w->text3, w->text5, w->text6, w->text7, w->Text2x, w->Text5x,
                         w->controp[0], w->imponibile[5], w->codiva[5], w->importoiva[5]})
        EXPECT_TRUE(c->text().isEmpty()) << c->objectName().toStdString();
    EXPECT_EQ(w->xxTotIva->text(), "0,00");
    EXPECT_TRUE(w->text3->inputMask().isEmpty());
}

TEST_F(FinestraReverse, TheIntraEuTwinIsTheSameWindowUnderItsOwnName) {
    apri(MCREVERSE::Genere::Intracomunitaria);
    EXPECT_EQ(w->objectName(), "MCINTRA");
    EXPECT_EQ(w->windowTitle(), "Registrazione fattura acquisto intracomunitaria");
    const QString trattini(62, QLatin1Char('-'));
    EXPECT_EQ(w->Label4->text(), trattini + " Iva vendite " + trattini);
    // Opened: the registration date has the focus and shows the working year's empty date.
    EXPECT_EQ(nomefuoco(), "text1");
    EXPECT_EQ(w->text1->displayText(), mascheradata);
    EXPECT_EQ(w->xxTotImp->text(), "0,00");
    EXPECT_TRUE(w->text6->text().isEmpty());
    EXPECT_TRUE(w->importoiva[0]->isReadOnly());
    scrivitestata();
    casella("controp(0)", onorari);
    casella("imponibile(0)", "200");
    casella("codiva(0)", "22");
    w->Text2x->setText("7");
    w->Text5x->setText(bianchi);
    w->codiva[5]->setText("22");
    w->command1->click();
    eventi();
    EXPECT_TRUE(messaggiotest::testi().isEmpty()) << messaggiotest::testi().join("|").toStdString();
    ASSERT_EQ(tutti<RecIv>("iv").size(), 1u);
    EXPECT_EQ(tutti<RecIv>("iv").begin()->second.iva, 44);
}

TEST_F(FinestraReverse, TotalsFollowTheRowsAndTheSelfInvoiceRowTakesTheirSums) {
    apri();
    w->controp[0]->setText(onorari);
    w->controp[1]->setText(rimborsi);
    w->imponibile[0]->setText("100");
    w->imponibile[1]->setText("50");
    w->codiva[1]->setText("2I");
    w->codiva[0]->setFocus(Qt::TabFocusReason);
    eventi();
    w->codiva[0]->setText("22");
    lascia(w->codiva[1]);
    lascia(w->text2);
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Iva indetraibile"});
    EXPECT_EQ(w->importoiva[1]->text(), "11,00");
    EXPECT_EQ(w->text6->text(), "183,00");
    EXPECT_EQ(w->imponibile[5]->text(), "150,00");
    EXPECT_EQ(w->importoiva[5]->text(), "33,00");

    // A taxable typed into the self-invoice row is replaced by the sum when it is left; the
    // click that left it goes where it was aimed.
    lascia(w->imponibile[5]);
    w->imponibile[5]->setText("999");
    lascia(w->text2);
    EXPECT_EQ(w->imponibile[5]->text(), "150,00");
    EXPECT_EQ(nomefuoco(), "text2");

    // A rate-0 code shows its description and empties the row's VAT; the totals wait for the
    // next box left.
    RecCiva esente;
    ASSERT_EQ(leggirecord(hciva, 1, vmx::ModeEqual, QStringLiteral("E"), esente), 0);
    lascia(w->codiva[1]);
    w->codiva[1]->setText("E");
    lascia(w->text2);
    EXPECT_EQ(messaggiotest::prendi(), QStringList{esente.descrizione});
    EXPECT_TRUE(w->importoiva[1]->text().isEmpty());
    EXPECT_EQ(w->text6->text(), "183,00");
    lascia(w->imponibile[1]);
    lascia(w->text2);
    EXPECT_EQ(w->text6->text(), "172,00");
    EXPECT_EQ(w->importoiva[5]->text(), "22,00");

    // A VAT box unlocked by a double click takes a typed amount until its code is left again.
    QTest::mouseDClick(w->importoiva[0], Qt::LeftButton);
    eventi();
    EXPECT_FALSE(w->importoiva[0]->isReadOnly());
    w->importoiva[0]->setText("21,50");
    lascia(w->text2);
    EXPECT_EQ(w->xxTotIva->text(), "21,50");
    lascia(w->codiva[0]);
    lascia(w->text2);
    EXPECT_EQ(w->importoiva[0]->text(), "22,00");
}

// A row's VAT and the totals follow its taxable at each key, before its box is left; a VAT
// typed in its unlocked box stays.
TEST_F(FinestraReverse, TheVatFollowsTheTaxableAsItIsTyped) {
    apri();
    w->controp[0]->setText(onorari);
    w->codiva[0]->setText("22");
    lascia(w->imponibile[0]);
    QTest::keyClicks(w->imponibile[0], QStringLiteral("1.500"));
    EXPECT_EQ(w->importoiva[0]->text(), "330,00");
    EXPECT_EQ(w->text6->text(), "1.830,00");
    EXPECT_EQ(w->importoiva[5]->text(), "330,00");
    EXPECT_TRUE(messaggiotest::testi().isEmpty()) << messaggiotest::testi().join("|").toStdString();
    QTest::mouseDClick(w->importoiva[0], Qt::LeftButton);
    eventi();
    ASSERT_FALSE(w->importoiva[0]->isReadOnly());
    lascia(w->imponibile[0]);
    w->importoiva[0]->setText("300,00");
    w->imponibile[0]->end(false);
    QTest::keyClick(w->imponibile[0], Qt::Key_Backspace);
    EXPECT_EQ(w->imponibile[0]->text(), "1.500,0");
    EXPECT_EQ(w->importoiva[0]->text(), "300,00");
    EXPECT_EQ(w->text6->text(), "1.800,00");
}

// A code typed over is the row's VAT at once, and "Registra" saves at its first press held as a
// hand holds it, with the cursor still in a taxable box: in both twins the purchase row and the
// self-invoice keep the code with the VAT the window showed.
TEST_F(FinestraReverse, ACodeTypedOverIsStoredAsShownAndAHeldClickSavesAtOnce) {
    int numero = 0;
    for (const auto genere : {MCREVERSE::Genere::Reverse, MCREVERSE::Genere::Intracomunitaria})
        for (const bool clic : {false, true}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(genere) << " clic " << clic);
            apri(genere);
            ++numero;
            w->text1->setText("16/12/2026");
            w->text7->setText(QString::number(numero + 20));
            w->text2->setText(QStringLiteral("RC/%1").arg(numero));
            w->text3->setText("10/12/2026");
            w->text5->setText(fornitore);
            w->controp[0]->setText(onorari);
            w->Text2x->setText(QString::number(numero + 40));
            w->Text5x->setText(rossi);
            w->codiva[5]->setText("22");
            lascia(w->imponibile[0]);
            testsupport::rigaventidue(w->imponibile[0], w->codiva[0], w->importoiva[0]);
            ASSERT_FALSE(HasFatalFailure());
            scrivi("10");
            EXPECT_EQ(w->importoiva[0]->text(), "100,00");
            EXPECT_EQ(w->importoiva[5]->text(), "100,00");
            messaggiotest::pulisci();
            if (clic) {
                // Back to the taxable, typed over, then the click.
                lascia(w->imponibile[0]);
                tasto(Qt::Key_A, Qt::ControlModifier);
                scrivi("2.000");
                EXPECT_EQ(w->importoiva[0]->text(), "200,00");
            }
            testsupport::premi(w->command1, Qt::Key_R, clic);
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_TRUE(messaggiotest::testi().isEmpty())
                << messaggiotest::testi().join("|").toStdString();
            const double iva = clic ? 200 : 100;
            RecIa acquisto;
            for (const auto& [chiave, riga] : tutti<RecIa>("ia"))
                if (riga.numero_documento == QStringLiteral("RC/%1").arg(numero)) acquisto = riga;
            EXPECT_EQ(acquisto.codice_iva, "10");
            EXPECT_EQ(acquisto.iva, iva);
            RecIv autofattura;
            for (const auto& [chiave, riga] : tutti<RecIv>("iv"))
                if (riga.numero_registrazione == acquisto.registrazione_collegata)
                    autofattura = riga;
            EXPECT_EQ(autofattura.iva, iva);
            w.reset();
        }
}

TEST_F(FinestraReverse, ShiftTabWalksBackThroughARowWithoutBeingSentOnToItsCode) {
    apri();
    w->codiva[1]->setFocus(Qt::TabFocusReason);
    eventi();
    for (const char* atteso : {"imponibile(1)", "controp(1)", "codiva(0)"}) {
        tasto(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(nomefuoco(), QString::fromLatin1(atteso));
    }
}

TEST_F(FinestraReverse, TheDigitBoxesSwallowOtherKeysAndATakenSalesNumberIsRefused) {
    vendita("00031");
    apri();
    for (QLineEdit* c : {w->text7, w->Text2x}) {
        SCOPED_TRACE(c->objectName().toStdString());
        lascia(c);
        c->clear();
        scrivi("3a1");
        QSignalSpy invio(c, &QLineEdit::returnPressed);
        tasto(Qt::Key_Return);
        EXPECT_EQ(c->text(), "31");
        EXPECT_EQ(invio.count(), 0); // Enter is swallowed too
    }
    messaggiotest::pulisci();
    lascia(w->Text5x);
    EXPECT_EQ(messaggiotest::prendi(), QStringList{QStringLiteral("Fattura già registrata")});
    EXPECT_EQ(nomefuoco(), "Text2x");
}

// The supplier's name typed as the self-invoice's client: leaving the box says why it keeps the
// focus, and "Registra" pressed with the mouse says the same instead of doing nothing; nothing
// is written. "Annulla" still closes the window.
TEST_F(FinestraReverse, AClientThatIsNoClientIsToldByTheBoxAndByRegistra) {
    const QString nonregistrato = QStringLiteral("Il cliente indicato non risulta registrato");
    apri();
    scrivitestata();
    casella("controp(0)", onorari);
    casella("imponibile(0)", "100");
    casella("codiva(0)", "22");
    w->Text2x->setText("12");
    w->codiva[5]->setText("22");
    lascia(w->Text5x);
    scrivi(fornitore);
    messaggiotest::pulisci();
    tasto(Qt::Key_Tab);
    EXPECT_EQ(messaggiotest::prendi(), QStringList{nonregistrato});
    EXPECT_EQ(fuoco(), w->Text5x);

    QTest::mouseClick(w->command1, Qt::LeftButton);
    eventi();
    const QStringList detti = messaggiotest::prendi();
    ASSERT_FALSE(detti.isEmpty());
    for (const QString& t : detti)
        EXPECT_EQ(t, nonregistrato);
    EXPECT_EQ(fuoco(), w->Text5x);
    EXPECT_TRUE(tutti<RecIa>("ia").empty());
    EXPECT_TRUE(tutti<RecIv>("iv").empty());

    // A client's name is taken as before.
    w->Text5x->setText(rossi);
    lascia(w->Text2x);
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());

    w->Text5x->setText(fornitore);
    lascia(w->Text5x);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    eventi();
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    EXPECT_FALSE(w->isVisible());
}

// Leaving a name box, each read failing in turn: the name is taken, or the disk's error is told;
// never "non risulta registrato" for a name that is there.
TEST_F(FinestraReverse, ANameBoxLeftWhileItsLookupFailsTellsTheDisksError) {
    apri();
    const struct {
        QLineEdit* casella;
        QString testo;
    } casi[] = {{w->text5, fornitore}, {w->Text5x, rossi}, {w->controp[0], onorari}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.casella->objectName().toStdString());
        // Each run starts in the box, the box it went on to left while no read fails.
        testsupport::lasciaconletture(folder(), c.casella, c.testo, [&] { lascia(c.casella); });
        if (HasFailure()) return;
    }
}

TEST_F(FinestraReverse, ARefusedSaveKeepsWhatWasTypedAndFocusesTheBoxAtFault) {
    vendita("00031");
    apri();
    scrivitestata();
    casella("controp(0)", onorari);
    casella("imponibile(0)", "100");
    casella("codiva(0)", "22");
    w->Text5x->setText(rossi);
    w->codiva[5]->setText("22");
    w->text3->clear(); // the document date defaults to the registration date
    w->text3->setInputMask(QString());
    const struct {
        const char* numero;
        const char* codice;
        const char* testo;
        const char* fuoco;
    } casi[] = {
        {"31", "22", "Fattura vendita già registrata", "Text2x"},
        {"32", "E",
         "Il codice iva dell'autofattura non può avere aliquota zero né iva indetraibile: l'iva "
         "degli acquisti non sarebbe versata",
         "codiva(5)"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        w->Text2x->setText(QString::fromLatin1(c.numero));
        w->codiva[5]->setText(QString::fromLatin1(c.codice));
        messaggiotest::pulisci();
        w->registra();
        eventi();
        EXPECT_EQ(messaggiotest::testi(), QStringList{QString::fromUtf8(c.testo)});
        EXPECT_EQ(nomefuoco(), QString::fromLatin1(c.fuoco));
        EXPECT_EQ(w->text5->text(), fornitore);
        EXPECT_EQ(w->text3->text(), "16/12/2026");
        EXPECT_TRUE(tutti<RecIa>("ia").empty());
    }
}

} // namespace
