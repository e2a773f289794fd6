#include "acquisti.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "engine/faultvfs.h"
#include "purchasereg/MCFA.h"
#include "support/archivio.h"
#include "support/clic.h"
#include "support/guastomostrato.h"
#include "support/lookupguasto.h"
#include "support/rigaiva.h"
#include "support/vendite.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

class FinestraAcquisti : public FinestraAcquisto {
protected:
    void apri() { mostra<MCFA>(); }
    // The head of the invoice, from the registration date to the protocol.
    void scrivitestata() {
        w->text1->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        scrivi("1612");
        tasto(Qt::Key_Tab);
        casella("text2", "A/15");
        ASSERT_EQ(nomefuoco(), "text3");
        scrivi("1012");
        tasto(Qt::Key_Tab);
        casella("text5", fornitore);
        ASSERT_EQ(nomefuoco(), "text7");
        EXPECT_EQ(w->text7->text(), "1"); // the series' next number
        casella("text7", "7");
    }
    // The n-th purchase of a run, one row of fees: the date of the invoice before is kept, so
    // typed over.
    void scriviacquisto(size_t n) {
        w->text1->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        casella("text1", "16122026");
        casella("text2", QString::number(n));
        scrivi("1012");
        tasto(Qt::Key_Tab);
        casella("text5", fornitore);
        casella("text7", QString::number(n + 6));
        casella("controp(0)", onorari);
        casella("imponibile(0)", "100");
        casella("codiva(0)", "22");
    }
};

// The sums of the taxable amounts and of the VAT stand under their columns, below the last row,
// and the invoice's total before them, in every kind of purchase window.
TEST_F(FinestraAcquisti, EachTotalStandsUnderTheColumnItSums) {
    const auto spazio = [this](const QWidget* c) {
        return QRect(c->mapTo(w.get(), QPoint(0, 0)), c->size());
    };
    const std::pair<const char*, std::function<void()>> finestre[] = {
        {"MCFA", [this] { mostra<MCFA>(); }},
        {"MCCA", [this] { mostra<MCCA>(); }},
        {"MCFAW", [this] { mostra<MCFAW>(); }},
    };
    for (const auto& [nome, apri] : finestre) {
        SCOPED_TRACE(nome);
        apri();
        ASSERT_FALSE(HasFatalFailure());
        const QRect ultima = spazio(w->imponibile.back());
        for (const auto& [somma, colonna] : {std::pair{w->xxTotImp, w->imponibile.back()},
                                             std::pair{w->xxTotIva, w->importoiva.back()}}) {
            SCOPED_TRACE(somma->objectName().toStdString());
            const QRect s = spazio(somma), c = spazio(colonna);
            EXPECT_GE(s.left(), c.left());
            EXPECT_LE(s.right(), c.right());
            EXPECT_GT(s.top(), ultima.bottom());
        }
        // Without the accounts' column the invoice's total goes on a line of its own below.
        const QRect totale = spazio(w->text6), sommaimponibili = spazio(w->xxTotImp);
        EXPECT_GT(totale.top(), ultima.bottom());
        if (w->controp[0])
            EXPECT_LT(totale.right(), sommaimponibili.left());
        else
            EXPECT_GT(totale.top(), sommaimponibili.bottom());
        EXPECT_LE(w->frameGeometry().width(), 1024);
        w.reset();
    }
}

TEST_F(FinestraAcquisti, AnInvoiceTypedByKeyboardIsRegisteredAndTheWindowCleared) {
    apri();
    scrivitestata();
    casella("controp(0)", onorari);
    casella("imponibile(0)", "100");
    casella("codiva(0)", "22");
    EXPECT_EQ(w->importoiva[0]->text(), "22,00");
    casella("controp(1)", rimborsi);
    casella("imponibile(1)", "50");
    casella("codiva(1)", "2I");
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Iva indetraibile"});
    EXPECT_EQ(w->importoiva[1]->text(), "11,00");
    EXPECT_EQ(w->text6->text(), "183,00");
    EXPECT_EQ(w->xxTotImp->text(), "150,00");
    EXPECT_EQ(w->xxTotIva->text(), "33,00");

    for (int i = 0; i < 60 && fuoco() != w->command1 && fuoco(); ++i)
        tasto(Qt::Key_Tab);
    ASSERT_EQ(fuoco(), w->command1);
    tasto(Qt::Key_Return);
    EXPECT_TRUE(messaggiotest::testi().isEmpty()) << messaggiotest::testi().join("|").toStdString();
    const auto ia = tutti<RecIa>("ia");
    ASSERT_EQ(ia.size(), 2u);
    EXPECT_EQ(ia.begin()->second.protocollo, "00007");
    EXPECT_EQ(ia.begin()->second.data_documento, "10/12/2026");
    EXPECT_EQ(ia.rbegin()->second.iva, 11);

    // Cleared for the next invoice, the registration date kept.
    EXPECT_EQ(nomefuoco(), "text1");
    EXPECT_EQ(w->text1->text(), "16/12/2026");
    for (QLineEdit* c : {w->text2, w->text5, w->text6, w->text7, w->controp[0], w->codiva[1]})
        EXPECT_TRUE(c->text().isEmpty()) << c->objectName().toStdString();
    EXPECT_EQ(w->xxTotIva->text(), "0,00");

    // Row 0 remembered for the supplier, and offered again when the supplier is left.
    aprinx();
    RecNx ricordati;
    EXPECT_EQ(leggirecord(hnx, 0, vmx::ModeEqual, QStringLiteral("FA09201"), ricordati), 0);
    chiudinx();
    EXPECT_EQ(ricordati.conto, codiceonorari);
    EXPECT_EQ(ricordati.codice_iva, "22");
    w->text5->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    casella("text5", fornitore);
    EXPECT_EQ(w->controp[0]->text(), onorari);
    EXPECT_EQ(w->codiva[0]->text(), "22");
}

// The VAT and the totals follow the taxable amount at each key, before its box is left, so
// that "Registra" pressed by its key right after the change stores the VAT shown.
TEST_F(FinestraAcquisti, TheVatFollowsTheTaxableAsTypedAndIsStoredAsShown) {
    apri();
    scrivitestata();
    casella("controp(0)", onorari);
    casella("imponibile(0)", "600");
    casella("codiva(0)", "22");
    EXPECT_EQ(w->importoiva[0]->text(), "132,00");
    EXPECT_EQ(nomefuoco(), "controp(1)");
    tasto(Qt::Key_Backtab);
    tasto(Qt::Key_Backtab);
    ASSERT_EQ(nomefuoco(), "imponibile(0)");
    tasto(Qt::Key_A, Qt::ControlModifier);
    scrivi("1.800");
    EXPECT_EQ(w->imponibile[0]->text(), "1.800");
    EXPECT_EQ(w->importoiva[0]->text(), "396,00");
    EXPECT_EQ(w->text6->text(), "2.196,00");
    EXPECT_EQ(w->xxTotIva->text(), "396,00");
    // The button's press is shown before its click: the test waits for the click.
    QSignalSpy premuto(w->command1, &QPushButton::clicked);
    tasto(Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(premuto.count() > 0 || premuto.wait());
    EXPECT_TRUE(messaggiotest::testi().isEmpty()) << messaggiotest::testi().join("|").toStdString();
    const auto ia = tutti<RecIa>("ia");
    ASSERT_EQ(ia.size(), 1u);
    EXPECT_EQ(ia.begin()->second.imponibile, 1800);
    EXPECT_EQ(ia.begin()->second.iva, 396);
}

// A code typed over is the row's VAT at once in every purchase window: saved at once by its
// Alt key or by a click held as a hand holds it, the register and the typed rows keep the
// code with the VAT the window showed.
TEST_F(FinestraAcquisti, ACodeTypedOverIsStoredWithTheVatShownHoweverTheSaveIsMade) {
    const std::pair<const char*, std::function<void()>> finestre[] = {
        {"MCFA", [this] { mostra<MCFA>(); }},
        {"MCCA", [this] { mostra<MCCA>(); }},
        {"MCFAW", [this] { mostra<MCFAW>(); }},
    };
    const struct {
        const char* codice;
        const char* iva;
        double memorizzata;
    } codici[] = {{"10", "100,00", 100}, {"E", "", 0}};
    int numero = 0;
    for (const auto& [nome, apri] : finestre)
        for (const auto& c : codici)
            for (const bool clic : {false, true}) {
                SCOPED_TRACE(testing::Message() << nome << " " << c.codice << " clic " << clic);
                apri();
                ASSERT_FALSE(HasFatalFailure());
                const QString documento = QString::number(++numero);
                w->text1->setText("16/12/2026");
                w->text2->setText(documento);
                w->text3->setText("10/12/2026");
                w->text5->setText(fornitore);
                w->text7->setText(QString::number(numero + 20));
                if (w->controp[0]) w->controp[0]->setText(onorari);
                w->imponibile[0]->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                testsupport::rigaventidue(w->imponibile[0], w->codiva[0], w->importoiva[0]);
                ASSERT_FALSE(HasFatalFailure());
                scrivi(QString::fromLatin1(c.codice));
                EXPECT_EQ(w->importoiva[0]->text(), QString::fromLatin1(c.iva));
                EXPECT_EQ(w->xxTotIva->text(), *c.iva ? QString::fromLatin1(c.iva) : "0,00");
                messaggiotest::pulisci();
                testsupport::premi(w->command1, Qt::Key_R, clic);
                ASSERT_FALSE(HasFatalFailure());
                // Leaving a rate-0 code shows its description, as it always did.
                for (const QString& detto : messaggiotest::prendi())
                    EXPECT_TRUE(clic && *c.codice == 'E') << detto.toStdString();
                RecIa ia;
                for (const auto& [chiave, riga] : tutti<RecIa>("ia"))
                    if (riga.numero_documento == documento) ia = riga;
                ASSERT_FALSE(ia.numero_registrazione.isEmpty());
                EXPECT_EQ(ia.codice_iva, c.codice);
                EXPECT_EQ(std::abs(ia.iva), c.memorizzata);
                EXPECT_EQ(std::abs(ia.totale_documento), 1000 + c.memorizzata);
                RecTt digitata;
                for (const auto& [chiave, tt] : tutti<RecTt>("tt"))
                    if (tt.numero_registrazione == ia.numero_registrazione) digitata = tt;
                EXPECT_EQ(digitata.codice_iva, c.codice);
                EXPECT_EQ(digitata.iva, c.iva);
                w.reset();
            }
}

// A VAT typed in its unlocked box: the totals follow it at each key, and the taxable typed
// afterwards leaves it as typed.
TEST_F(FinestraAcquisti, AVatTypedByHandIsKeptAndTheTotalsFollowIt) {
    apri();
    w->codiva[0]->setText("22");
    QTest::mouseDClick(w->importoiva[0], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_FALSE(w->importoiva[0]->isReadOnly());
    ASSERT_EQ(fuoco(), w->importoiva[0]);
    scrivi("21,5");
    EXPECT_EQ(w->xxTotIva->text(), "21,50");
    EXPECT_EQ(w->text6->text(), "21,50");
    w->imponibile[0]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    scrivi("100");
    EXPECT_EQ(w->importoiva[0]->text(), "21,50");
    EXPECT_EQ(w->text6->text(), "121,50");
}

TEST_F(FinestraAcquisti, NonDeductibleVatIsPostedInASecondStep) {
    letturaparam.pg_test_indetraibile = 1;
    apri();
    scrivitestata();
    casella("controp(0)", onorari);
    casella("imponibile(0)", "100");
    casella("codiva(0)", "22");
    casella("controp(1)", rimborsi);
    casella("imponibile(1)", "50");
    casella("codiva(1)", "2I");
    messaggiotest::pulisci();
    w->registra();
    ASSERT_EQ(tutti<RecIa>("ia").size(), 2u);
    const QString fattura = tutti<RecIa>("ia").begin()->second.numero_registrazione;

    // The offer: the invoice stays shown and disabled, the second step proposes the VAT of
    // the non-deductible row and its account.
    EXPECT_TRUE(w->secondopasso->isVisible());
    EXPECT_FALSE(w->text5->isEnabled());
    EXPECT_FALSE(w->command1->isEnabled());
    EXPECT_EQ(w->text5->text(), fornitore);
    EXPECT_EQ(w->text60->text(), "11,00");
    EXPECT_EQ(w->text50->text(), rimborsi);
    EXPECT_EQ(nomefuoco(), "text50");

    w->text200->clear();
    w->Command5->click();
    QApplication::processEvents();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"NON E' STATA INSERITA LA CAUSALE"});
    EXPECT_EQ(nomefuoco(), "text200");
    EXPECT_EQ(tutti<RecIa>("ia").size(), 2u);

    scrivi("Iva indetraibile acquisti");
    w->Command5->click();
    QApplication::processEvents();
    EXPECT_TRUE(messaggiotest::testi().isEmpty()) << messaggiotest::testi().join("|").toStdString();
    const auto ia = tutti<RecIa>("ia");
    ASSERT_EQ(ia.size(), 3u);
    const RecIa& posta = ia.rbegin()->second;
    EXPECT_EQ(posta.codice_iva, "");
    EXPECT_EQ(posta.protocollo, "");
    EXPECT_EQ(posta.fornitore, "");
    EXPECT_EQ(posta.importo_indetraibile, 11);
    EXPECT_EQ(posta.conto, codicerimborsi);
    EXPECT_EQ(posta.causale, "Iva indetraibile acquisti");
    EXPECT_EQ(posta.data_registrazione, "16/12/2026");
    EXPECT_EQ(posta.data_protocollo, "2026121600007");
    EXPECT_EQ(posta.numero_registrazione, chiaveotto(fattura.toInt() + 3));
    EXPECT_EQ(posta.registrazione_collegata, fattura);
    EXPECT_EQ(posta.totale_documento, 183);

    // Back to invoice entry, cleared; the description is kept for the next opening.
    EXPECT_FALSE(w->secondopasso->isVisible());
    EXPECT_TRUE(w->text5->isEnabled());
    EXPECT_TRUE(w->text5->text().isEmpty());
    EXPECT_EQ(nomefuoco(), "text1");
    w.reset();
    apri();
    EXPECT_EQ(w->text200->text(), "Iva indetraibile acquisti");
}

TEST_F(FinestraAcquisti, WithoutNonDeductibleVatTheWindowIsClearedAsUsual) {
    letturaparam.pg_test_indetraibile = 1;
    apri();
    scrivitestata();
    casella("controp(0)", onorari);
    casella("imponibile(0)", "100");
    casella("codiva(0)", "22");
    w->registra();
    EXPECT_EQ(tutti<RecIa>("ia").size(), 1u);
    EXPECT_FALSE(w->secondopasso->isVisible());
    EXPECT_TRUE(w->text5->text().isEmpty());
}

// The supplier's defaults are remembered after the purchase's commit, in the company's
// archive "nx", created at its first use. Each write of the save fails in turn: a purchase not
// saved is told by its error, and an error told after it was saved says that the registration
// was made.
TEST_F(FinestraAcquisti, AFailureRememberingTheDefaultsSaysTheRegistrationWasMade) {
    const QString nota = QStringLiteral("La registrazione è stata eseguita, ma il conto e il "
                                        "codice iva da proporre per il fornitore non sono stati "
                                        "memorizzati.");
    apri();
    int dopo = 0; // errors told after the purchase was saved
    size_t registrate = 0;
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE("write #" + std::to_string(nth));
        scriviacquisto(registrate + 1);
        // Leaving the supplier's box read the defaults, creating "nx": the save creates it again.
        const int16_t tolto = VmxKill(nomeazienda(QStringLiteral("nx")).toStdString());
        ASSERT_TRUE(tolto == 0 || tolto == vmx::Missing) << tolto;
        messaggiotest::prendi();
        faultvfs::arm(faultvfs::Call::Write, nth, SQLITE_IOERR_WRITE);
        w->registra();
        faultvfs::disarm();
        const QStringList mostrati = messaggiotest::prendi();
        const bool fatta = tutti<RecIa>("ia").size() > registrate;
        registrate = tutti<RecIa>("ia").size();
        for (const QString& m : mostrati)
            if (m.startsWith("Errore: ") && fatta) {
                ++dopo;
                EXPECT_TRUE(m.endsWith(QChar('\r') + nota)) << m.toStdString();
            }
        if (!fatta) {
            EXPECT_FALSE(mostrati.isEmpty());
        }
        if (!faultvfs::fired() || HasFailure()) break;
    }
    EXPECT_GT(dopo, 0) << "no failure after the purchase's commit was met";
}

// Leaving a box that looks up what it names, each read failing in turn: the box takes what it
// finds, or tells the disk's error; never a bare beep for a name that is there.
TEST_F(FinestraAcquisti, ABoxLeftWhileItsLookupFailsTellsTheDisksError) {
    apri();
    const struct {
        const char* nome;
        QString testo;
    } casi[] = {{"text5", fornitore}, {"controp(0)", onorari}, {"codiva(0)", "22"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        QLineEdit* const b = w->findChild<QLineEdit*>(QString::fromLatin1(c.nome));
        ASSERT_NE(b, nullptr);
        // Each run starts in the box, the box it went on to left while no read fails.
        testsupport::lasciaconletture(folder(), b, c.testo, [&] {
            b->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
        });
        if (HasFailure()) return;
    }
}

TEST_F(FinestraAcquisti, TheImageQuestionFollowsTheSettingAndLeavesTheRegistration) {
    // The answer changes nothing: the invoice is registered either way, and the step still
    // comes before the non-deductible offer.
    const struct {
        double impostazione;
        int16_t risposta;
        bool domanda;
    } casi[] = {{0, 0, false},          {1, 0, false},          {2, 0, false},
                {11, RispostaNo, true}, {13, RispostaSi, true}, {12, 0, false}};
    letturaparam.pg_test_indetraibile = 1;
    apri();
    size_t registrate = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.impostazione);
        letturaparam.pg_test_immagine = c.impostazione;
        scriviacquisto(registrate + 1);
        messaggiotest::pulisci();
        messaggiotest::accoda(c.risposta);
        w->registra();
        registrate += 1;
        EXPECT_EQ(messaggiotest::testi(),
                  c.domanda ? QStringList{"Registrare l'immagine del documento?"} : QStringList{});
        if (c.domanda) {
            EXPECT_EQ(messaggiotest::mostrati()[0].stile, 36);
        }
        EXPECT_EQ(tutti<RecIa>("ia").size(), registrate);
        EXPECT_TRUE(w->text5->text().isEmpty());
    }
}

TEST_F(FinestraAcquisti, VatCodesFollowThePurchaseRules) {
    apri();
    w->imponibile[0]->setText("100");
    const struct {
        const char* codice;
        bool descrizione; // the rate-0 code shows its description
        const char* iva;
    } casi[] = {
        {"E", true, ""},
        {"99", false, ""},
        {"", false, ""},
    };
    RecCiva esente;
    ASSERT_EQ(leggirecord(hciva, 1, vmx::ModeEqual, QStringLiteral("E"), esente), 0);
    ASSERT_FALSE(esente.descrizione.isEmpty());
    for (const auto& c : casi) {
        SCOPED_TRACE(c.codice);
        w->importoiva[0]->setText("5,00");
        w->codiva[0]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        messaggiotest::pulisci();
        w->codiva[0]->setText(QString::fromLatin1(c.codice));
        w->imponibile[1]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(messaggiotest::testi(),
                  c.descrizione ? QStringList{esente.descrizione} : QStringList());
        if (std::string(c.codice) == "99") {
            EXPECT_EQ(w->importoiva[0]->text(), "5,00"); // a refused code changes nothing
            EXPECT_EQ(nomefuoco(), "codiva(0)");
        } else {
            EXPECT_EQ(w->importoiva[0]->text(), c.iva);
            EXPECT_EQ(w->text6->text(), "100,00");
        }
    }
}

TEST_F(FinestraAcquisti, LeavingThePaymentTermWritesItIntoTheSupplier) {
    apri();
    w->text5->setText(fornitore);
    w->Combo1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    w->Combo1->setCurrentIndex(w->Combo1->findText(termine));
    tasto(Qt::Key_Tab);
    RecPc voce;
    ASSERT_EQ(leggirecord(hpc, 0, vmx::ModeEqual, QStringLiteral("09201"), voce), 0);
    EXPECT_EQ(voce.pagamento, termine);
}

TEST_F(FinestraAcquisti, PaymentAtOnceEnablesItsChoices) {
    apri();
    for (bool spuntata : {true, false}) {
        w->Check9->setChecked(spuntata);
        for (QWidget* c : {static_cast<QWidget*>(w->Option5), static_cast<QWidget*>(w->Option6),
                           static_cast<QWidget*>(w->combo4)})
            EXPECT_EQ(c->isEnabled(), spuntata);
    }
    EXPECT_EQ(w->combo4->count(), 2);
    EXPECT_EQ(w->chiaviconticorrenti().size(), 2);
}

} // namespace
