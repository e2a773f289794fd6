#include "common/contatori.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_param.h"
#include "engine/faultvfs.h"
#include "salesreg/mcfv.h"
#include "support/clic.h"
#include "support/guastomostrato.h"
#include "support/lookupguasto.h"
#include "support/modale.h"
#include "support/rifiutocasella.h"
#include "tables/ricerca.h"
#include "vendite.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

class Finestra : public Vendite, protected Tastiera {
protected:
    void SetUp() override {
        Vendite::SetUp();
        if (HasFatalFailure()) return;
        letturaparam.pg_completamento_automatico = 0;
        letturaparam.pg_ritenuta_su_cassa = 0;
    }
    void TearDown() override {
        w.reset();
        Vendite::TearDown();
    }
    void apri() {
        w = std::make_unique<mcfv>();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    QLineEdit* box(const char* nome) const {
        return w->findChild<QLineEdit*>(QString::fromLatin1(nome));
    }
    // The invoice number 12 to the client, dated as registered, with 1,000.00 of fees at 22 %.
    void scrivionorari() {
        w->text1->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        scrivi("1612");
        tasto(Qt::Key_Tab);
        casella("text2", "12");
        tasto(Qt::Key_Tab);
        casella("text5", rossi);
        casella("controp(0)", onorari);
        casella("imponibile(0)", "1000");
        casella("codiva(0)", "22");
    }
    // The worked example typed from the registration date to the total.
    void scriviesempio() {
        w->text1->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(w->text1->displayText(), "__/__/2026");
        scrivi("1612");
        tasto(Qt::Key_Tab);
        EXPECT_EQ(w->text1->displayText(), "16/12/2026");
        casella("text2", "12");
        tasto(Qt::Key_Tab); // the document date is the registration date
        EXPECT_EQ(w->text3->displayText(), "16/12/2026");
        casella("text5", rossi);
        casella("controp(0)", onorari);
        casella("imponibile(0)", "1000");
        casella("codiva(0)", "22");
        EXPECT_EQ(box("importoiva(0)")->text(), "220,00");
        casella("controp(1)", rimborsi);
        casella("imponibile(1)", "100");
        casella("codiva(1)", "E");
        EXPECT_EQ(box("importoiva(1)")->text(), "");
        casella("controp(2)", cassaprev);
        EXPECT_EQ(box("imponibile(2)")->text(), "1.000,00"); // the fees are offered
        tasto(Qt::Key_Tab);
        casella("PercPrev(2)", "4");
        casella("codiva(2)", "22");
        EXPECT_EQ(box("importoPrev(2)")->text(), "40,00");
        EXPECT_EQ(box("importoiva(2)")->text(), "8,80");
        tasto(Qt::Key_Tab); // no second welfare-fund row
        casella("imponibile(3)", "");
        tasto(Qt::Key_Tab);
        tasto(Qt::Key_Tab);
        EXPECT_EQ(nomefuoco(), "imponibile(4)");
        EXPECT_EQ(box("imponibile(4)")->text(), "1.000,00");
        tasto(Qt::Key_Tab);
        casella("PercRA(4)", "20");
        EXPECT_EQ(box("importoRA(4)")->text(), "200,00");
        EXPECT_EQ(w->text6->text(), "1.168,80");
        EXPECT_EQ(importocasella(w->xxTotIva->text()), importocasella("228,80"));
    }

    std::unique_ptr<mcfv> w;
};

TEST_F(Finestra, AFeeNoteTypedAndRegisteredWithTheKeyboardAlone) {
    apri();
    scriviesempio();
    EXPECT_EQ(nomefuoco(), "text6");
    tasto(Qt::Key_Tab);
    EXPECT_EQ(nomefuoco(), "Check99");
    tasto(Qt::Key_Space);
    EXPECT_TRUE(w->Check99->isChecked());
    EXPECT_TRUE(w->Option5->isEnabled());
    EXPECT_TRUE(w->Option5->isChecked());
    while (fuoco() != w->command1 && fuoco())
        tasto(Qt::Key_Tab);
    tasto(Qt::Key_Return);
    ASSERT_TRUE(messaggiotest::mostrati().empty()) << messaggiotest::testi()[0].toStdString();

    EXPECT_EQ(quanti(), (std::vector<size_t>{3, 1, 5, 3, 1}));
    EXPECT_DOUBLE_EQ(saldo(cassa), 1168.8);
    for (const auto& [chiave, r] : tutti<RecTt>("tt"))
        if (r.conto == onorari) {
            // As typed, not as the box shows it once left ("1.000,00").
            EXPECT_EQ(r.imponibile, "1000,00");
            EXPECT_EQ(r.iva, "220,00");
        }
    // Cleared for the next document, the collection choice kept.
    EXPECT_EQ(w->text2->text(), "");
    EXPECT_EQ(w->text5->text(), "");
    EXPECT_EQ(w->text6->text(), "");
    EXPECT_EQ(box("controp(0)")->text(), "");
    EXPECT_EQ(box("PercRA(4)")->text(), "");
    EXPECT_TRUE(w->Check99->isChecked());
    EXPECT_EQ(fuoco(), w->text1);
    EXPECT_EQ(w->text1->displayText(), "__/__/2026");

    // The next document of the client gets its rows back.
    w->text5->setFocus(Qt::TabFocusReason);
    scrivi(rossi);
    tasto(Qt::Key_Tab);
    EXPECT_EQ(box("controp(0)")->text(), onorari);
    EXPECT_EQ(box("codiva(1)")->text(), "E");
    EXPECT_EQ(box("PercPrev(2)")->text(), "4");
    EXPECT_EQ(box("PercRA(4)")->text(), "20");
}

// A taxable changed and "Registra" pressed by its key at once, the focus still in the box: the
// VAT and the total follow the amount as it is typed, and the VAT stored is the one shown.
TEST_F(Finestra, RegistraByItsKeyRightAfterAChangeStoresTheVatShown) {
    apri();
    scriviesempio();
    // Types over a box, the focus left in it.
    const auto ribatti = [this](const char* nome, const char* testo) {
        box(nome)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        tasto(Qt::Key_A, Qt::ControlModifier);
        scrivi(QString::fromLatin1(testo));
    };
    // A percentage too: the withholding and the total follow it at once.
    ribatti("PercRA(4)", "10");
    EXPECT_EQ(box("importoRA(4)")->text(), "100,00");
    EXPECT_EQ(w->text6->text(), "1.268,80");
    ribatti("imponibile(0)", "2.000");
    EXPECT_EQ(box("importoiva(0)")->text(), "440,00");
    // The welfare fund's and the withholding's bases, as offered, follow the fees.
    EXPECT_EQ(box("importoPrev(2)")->text(), "80,00");
    EXPECT_EQ(box("importoRA(4)")->text(), "200,00");
    EXPECT_EQ(w->text6->text(), "2.437,60");
    QSignalSpy premuto(w->command1, &QPushButton::clicked);
    tasto(Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(premuto.count() > 0 || premuto.wait());
    ASSERT_TRUE(messaggiotest::mostrati().empty()) << messaggiotest::testi()[0].toStdString();
    bool onorario = false;
    for (const auto& [chiave, r] : tutti<RecTt>("tt"))
        if (r.conto == onorari) {
            onorario = true;
            EXPECT_EQ(r.imponibile, "2000");
            EXPECT_EQ(importocasella(r.iva), importocasella("440,00"));
        }
    EXPECT_TRUE(onorario);
}

// A VAT code typed over and "Registra" pressed by its key at once, the focus still in the code
// box: the VAT and the total follow the code as it is typed, and the VAT stored is the one shown.
TEST_F(Finestra, RegistraByItsKeyRightAfterACodeStoresTheVatShown) {
    apri();
    scriviesempio();
    box("codiva(0)")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    tasto(Qt::Key_A, Qt::ControlModifier);
    scrivi("E");
    EXPECT_EQ(box("importoiva(0)")->text(), "");
    EXPECT_EQ(w->text6->text(), "948,80");
    QSignalSpy premuto(w->command1, &QPushButton::clicked);
    tasto(Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(premuto.count() > 0 || premuto.wait());
    ASSERT_TRUE(messaggiotest::mostrati().empty()) << messaggiotest::testi()[0].toStdString();
    size_t onorario = 0;
    for (const auto& [chiave, r] : tutti<RecIv>("iv"))
        if (r.conto == codiceonorari) {
            ++onorario;
            EXPECT_EQ(r.codice_iva, "E");
            EXPECT_DOUBLE_EQ(r.iva, 0.0);
            EXPECT_DOUBLE_EQ(r.totale_documento, 948.8);
        }
    EXPECT_EQ(onorario, 1u);
}

// A VAT typed by hand in the box a double click unlocks: the total follows it as it is typed,
// and a later change elsewhere computes the others and leaves it as typed.
TEST_F(Finestra, AVatTypedByHandStaysAndTheTotalFollowsIt) {
    apri();
    scriviesempio();
    QLineEdit* iva = box("importoiva(0)");
    QTest::mouseDClick(iva, Qt::LeftButton);
    ASSERT_FALSE(iva->isReadOnly());
    iva->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    tasto(Qt::Key_A, Qt::ControlModifier);
    scrivi("230");
    EXPECT_EQ(w->text6->text(), "1.178,80");
    box("PercRA(4)")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    tasto(Qt::Key_A, Qt::ControlModifier);
    scrivi("10");
    EXPECT_EQ(iva->text(), "230,00");
    EXPECT_EQ(box("importoRA(4)")->text(), "100,00");
    EXPECT_EQ(w->text6->text(), "1.278,80");
}

// Clicks held as a hand holds them, the press and the release apart, with the cursor in a
// taxable box: "Registra" saves at its first press what the window shows, or refuses an emptied
// withholding base at once; a click into a row's code box lands there, not in the row's next
// box, so what is typed next goes where it was aimed.
TEST_F(Finestra, AHeldClickActsWhereItIsAimedAtItsFirstPress) {
    apri();
    scrivionorari();
    box("PercRA(4)")->setText("20");
    box("imponibile(4)")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    tasto(Qt::Key_A, Qt::ControlModifier);
    tasto(Qt::Key_Backspace);
    testsupport::cliccatenuto(w->command1);
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"E' stata inserita la percentuale ma il campo \"Ritenuta acconto "
                          "Imponibile\" è vuoto"});
    EXPECT_EQ(nomefuoco(), "imponibile(4)");
    EXPECT_EQ(box("imponibile(4)")->text(), "1.000,00"); // entered again, it offers the fees

    box("controp(2)")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    scrivi(cassaprev);
    tasto(Qt::Key_Tab);
    ASSERT_EQ(nomefuoco(), "imponibile(2)");
    testsupport::cliccatenuto(box("codiva(2)"));
    EXPECT_EQ(nomefuoco(), "codiva(2)");
    scrivi("22");
    EXPECT_EQ(box("codiva(2)")->text(), "22");
    EXPECT_TRUE(box("PercPrev(2)")->text().isEmpty());
    testsupport::cliccatenuto(box("PercPrev(2)"));
    scrivi("4");

    box("imponibile(0)")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    tasto(Qt::Key_A, Qt::ControlModifier);
    scrivi("2.000");
    EXPECT_EQ(box("importoiva(0)")->text(), "440,00");
    EXPECT_EQ(box("importoiva(2)")->text(), "17,60");
    testsupport::cliccatenuto(w->command1);
    ASSERT_TRUE(messaggiotest::mostrati().empty())
        << messaggiotest::testi().join("|").toStdString();
    const auto iv = tutti<RecIv>("iv");
    ASSERT_EQ(iv.size(), 2u);
    EXPECT_EQ(iv.begin()->second.imponibile, 2000);
    EXPECT_EQ(iv.begin()->second.iva, 440);
    EXPECT_EQ(iv.rbegin()->second.imponibile, 80);
    EXPECT_EQ(iv.rbegin()->second.iva, 17.6);
    EXPECT_EQ(iv.begin()->second.ritenuta, 400);
}

// Clicks as the window system delivers them, to the window's surface, which finds the control
// under the pointer: a click into another box or on a check box takes the focus there and leaves
// the box the cursor was in, checked (a date that is none is told, the box keeps the focus) and
// done with (the number left gives the document its registration date); a click on "Registra"
// right after the registration date and the number are changed leaves the number too, and the
// save stores the document date its leaving gave, not the one before the change.
TEST_F(Finestra, AClickThroughTheWindowSurfaceLeavesTheBoxForTheControlClicked) {
    apri();
    w->text1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    scrivi("3213");
    messaggiotest::pulisci();
    testsupport::cliccasuperficie(w->text2);
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data inserita non è valida"});
    EXPECT_EQ(nomefuoco(), "text1");
    // Entered again, the box offers its year to type before.
    EXPECT_EQ(w->text1->displayText(), "__/__/2026");
    scrivi("1612");
    testsupport::cliccasuperficie(w->text2);
    EXPECT_EQ(nomefuoco(), "text2");
    EXPECT_EQ(w->text1->displayText(), "16/12/2026");
    scrivi("12");
    const QPoint spunta(w->Check9->height() / 2, w->Check9->height() / 2);
    testsupport::cliccasuperficie(w->Check9, spunta);
    EXPECT_EQ(fuoco(), w->Check9);
    EXPECT_TRUE(w->Check9->isChecked());
    EXPECT_EQ(w->text3->displayText(), "16/12/2026");
    testsupport::cliccasuperficie(w->Check9, spunta);
    EXPECT_FALSE(w->Check9->isChecked());
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());

    scrivionorari();
    w->text1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    scrivi("1512");
    w->text2->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    tasto(Qt::Key_A, Qt::ControlModifier);
    scrivi("13");
    messaggiotest::pulisci();
    testsupport::cliccasuperficie(w->command1);
    ASSERT_TRUE(messaggiotest::mostrati().empty())
        << messaggiotest::testi().join("|").toStdString();
    const auto iv = tutti<RecIv>("iv");
    ASSERT_EQ(iv.size(), 1u);
    EXPECT_EQ(iv.begin()->second.numero_documento, "00013");
    EXPECT_EQ(iv.begin()->second.data_registrazione, "15/12/2026");
    EXPECT_EQ(iv.begin()->second.data_documento, "15/12/2026");
}

// A box that refuses what it holds as a held click on "Registra" leaves it: the press goes on
// to the save, which refuses the box with its message at the first click, rather than the
// focus taken back cancelling the press in silence.
TEST_F(Finestra, AHeldClickLeavingARefusedBoxIsToldBySave) {
    apri();
    scrivionorari();
    box("codiva(0)")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    tasto(Qt::Key_A, Qt::ControlModifier);
    scrivi("Q");
    messaggiotest::pulisci();
    testsupport::cliccatenuto(w->command1);
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{QStringLiteral("Il codice iva \"Q\" non risulta registrato")});
    QApplication::processEvents();
    EXPECT_EQ(nomefuoco(), "codiva(0)");
    EXPECT_EQ(quanti(), (std::vector<size_t>{0, 0, 0, 0, 0}));
}

// A code the row's box refuses (one with non-deductible VAT, one not in the table), typed over
// and saved at once by its Alt key: the save refuses it, naming it, with the focus on its box,
// and stores nothing, rather than the code beside the VAT of the code before.
TEST_F(Finestra, ACodeTheRowRefusesIsRefusedByASaveByItsKey) {
    const std::pair<const char*, const char*> codici[] = {
        {"2I", "Il codice iva \"2I\" ha iva indetraibile e non può essere usato nelle vendite"},
        {"Q", "Il codice iva \"Q\" non risulta registrato"}};
    apri();
    scrivionorari();
    for (const auto& [codice, detto] : codici) {
        SCOPED_TRACE(codice);
        box("codiva(0)")->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        tasto(Qt::Key_A, Qt::ControlModifier);
        scrivi("10");
        EXPECT_EQ(box("importoiva(0)")->text(), "100,00");
        tasto(Qt::Key_A, Qt::ControlModifier);
        scrivi(QString::fromLatin1(codice));
        messaggiotest::pulisci();
        testsupport::premi(w->command1, Qt::Key_R, false);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(messaggiotest::prendi(), QStringList{QString::fromUtf8(detto)});
        EXPECT_EQ(nomefuoco(), "codiva(0)");
        EXPECT_EQ(quanti(), (std::vector<size_t>{0, 0, 0, 0, 0}));
    }
}

// The two welfare-fund rows share their caption: each box of theirs is named by its row for
// the accessibility bus, as the refusals name them.
TEST_F(Finestra, TheTwoWelfareFundRowsAreNamedApart) {
    apri();
    for (const char* colonna :
         {"controp", "imponibile", "PercPrev", "importoPrev", "codiva", "importoiva"}) {
        SCOPED_TRACE(colonna);
        for (int riga : {2, 3}) {
            const QLineEdit* c = box(QStringLiteral("%1(%2)").arg(colonna).arg(riga).toLatin1());
            ASSERT_TRUE(c);
            EXPECT_TRUE(c->accessibleName().startsWith("Conto cassa previdenziale"))
                << c->accessibleName().toStdString();
            EXPECT_TRUE(c->accessibleName().endsWith(QStringLiteral(" riga %1").arg(riga)))
                << c->accessibleName().toStdString();
        }
    }
}

// The fee typed, then clicks into the percentages and "Registra" by its key: the bases follow
// the fees at each key as the VAT does, and what is stored is what the window shows. The next
// document of the client brings back its 20 % with an empty base, and a fee typed with nothing
// else stores its withholding too.
TEST_F(Finestra, TheWithholdingReachedByAClickIsStoredAsShown) {
    apri();
    const auto registraaltasto = [this] {
        QSignalSpy premuto(w->command1, &QPushButton::clicked);
        tasto(Qt::Key_R, Qt::AltModifier);
        ASSERT_TRUE(premuto.count() > 0 || premuto.wait());
        ASSERT_TRUE(messaggiotest::mostrati().empty()) << messaggiotest::testi()[0].toStdString();
    };
    const auto clic = [this](const char* nome) {
        QTest::mouseClick(box(nome), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(nomefuoco(), QString::fromLatin1(nome));
    };
    scrivionorari();
    box("controp(2)")->setText(cassaprev);
    box("codiva(2)")->setText("22");
    clic("PercPrev(2)");
    scrivi("4");
    EXPECT_EQ(box("imponibile(2)")->text(), "1.000,00");
    EXPECT_EQ(box("importoPrev(2)")->text(), "40,00");
    clic("PercRA(4)");
    scrivi("20");
    EXPECT_EQ(box("imponibile(4)")->text(), "1.000,00");
    EXPECT_EQ(box("importoRA(4)")->text(), "200,00");
    // The fee changed by a click into it: both bases follow.
    clic("imponibile(0)");
    tasto(Qt::Key_A, Qt::ControlModifier);
    scrivi("2000");
    EXPECT_EQ(box("imponibile(2)")->text(), "2.000,00");
    EXPECT_EQ(box("importoRA(4)")->text(), "400,00");
    EXPECT_EQ(w->text6->text(), "2.137,60");
    registraaltasto();

    w->text5->setFocus(Qt::TabFocusReason);
    scrivi(rossi);
    tasto(Qt::Key_Tab);
    ASSERT_EQ(box("PercRA(4)")->text(), "20");
    EXPECT_EQ(box("imponibile(4)")->text(), "");
    w->text2->setText("13");
    clic("imponibile(0)");
    scrivi("500");
    EXPECT_EQ(box("imponibile(4)")->text(), "500,00");
    registraaltasto();

    std::map<QString, std::array<double, 3>> registrati; // contribution, withholding, total
    for (const auto& [chiave, r] : tutti<RecIv>("iv"))
        registrati[r.numero_documento] = {r.cassa_previdenza, r.ritenuta, r.totale_documento};
    EXPECT_EQ(registrati, (std::map<QString, std::array<double, 3>>{
                              {"00012", {80.0, 400.0, 2137.6}}, {"00013", {20.0, 100.0, 534.4}}}));
}

// A base typed by hand (800 of 1.000 of fees) stands when its percentage is typed after it:
// only an empty base takes the fees.
TEST_F(Finestra, ABaseTypedByHandStaysWhenItsPercentageIsTypedAfterIt) {
    apri();
    scrivionorari();
    box("controp(2)")->setText(cassaprev);
    box("codiva(2)")->setText("22");
    const struct {
        const char *base, *percentuale, *valore, *importo, *atteso;
    } casi[] = {
        {"imponibile(2)", "PercPrev(2)", "4", "importoPrev(2)", "32,00"},
        {"imponibile(4)", "PercRA(4)", "20", "importoRA(4)", "160,00"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.base);
        box(c.base)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        tasto(Qt::Key_A, Qt::ControlModifier);
        scrivi("800");
        box(c.percentuale)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        scrivi(QString::fromLatin1(c.valore));
        EXPECT_EQ(box(c.base)->text(), "800,00");
        EXPECT_EQ(box(c.importo)->text(), c.atteso);
    }
}

// A percentage whose base the user emptied is refused by the save, naming the box, rather than
// stored as no withholding; the base typed then is stored.
TEST_F(Finestra, APercentageWithItsBaseEmptiedIsNotStoredAsNoWithholding) {
    apri();
    scriviesempio();
    box("imponibile(4)")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    tasto(Qt::Key_A, Qt::ControlModifier);
    tasto(Qt::Key_Backspace);
    EXPECT_EQ(box("importoRA(4)")->text(), "");
    w->command1->click(); // as its Alt key presses it: the focus stays in the box
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"E' stata inserita la percentuale ma il campo \"Ritenuta acconto "
                          "Imponibile\" è vuoto"});
    EXPECT_EQ(quanti(), (std::vector<size_t>{0, 0, 0, 0, 0}));
    ASSERT_EQ(nomefuoco(), "imponibile(4)");
    tasto(Qt::Key_A, Qt::ControlModifier);
    scrivi("800");
    w->command1->click();
    ASSERT_TRUE(messaggiotest::mostrati().empty()) << messaggiotest::testi()[0].toStdString();
    const auto righe = tutti<RecIv>("iv");
    ASSERT_FALSE(righe.empty());
    EXPECT_DOUBLE_EQ(righe.begin()->second.ritenuta, 160.0);
}

// A save by its key finds an amount the box's leave never checked: the refusal names the box
// as the leave would, with its row's caption, and puts the focus on it with its text kept.
TEST_F(Finestra, ARefusedAmountIsNamedByItsRowAndFocused) {
    const struct {
        const char* casella;
        const char* testo;
        const char* nome;
    } casi[] = {{"imponibile(0)", "1.5", "Conto ricavi Imponibile"},
                {"imponibile(4)", "-", "Ritenuta acconto Imponibile"},
                {"imponibile(2)", ",", "Conto cassa previdenziale Imponibile riga 2"}};
    apri();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.casella);
        box(c.casella)->setText(QString::fromLatin1(c.testo));
        w->text5->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QString detto;
        ASSERT_NO_FATAL_FAILURE(testsupport::rifiutatasullacasella(
            box(c.casella), QString::fromLatin1(c.testo), [&] { w->command1->click(); }, detto));
        EXPECT_TRUE(detto.contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.nome))))
            << detto.toStdString();
        box(c.casella)->clear();
    }
    EXPECT_EQ(quanti(), (std::vector<size_t>{0, 0, 0, 0, 0}));
}

// An amount the registration cannot keep (a fraction of a cent, which the boxes' filters let
// through only from a program's hand): saved by its key, the refusal names the box by its row's
// caption, as its leave names it, puts the focus on it, and stores nothing.
TEST_F(Finestra, AnAmountTheSaveCannotKeepIsNamedByItsRowAndFocused) {
    const struct {
        const char* casella;
        const char* testo;
        const char* nome;
    } casi[] = {{"imponibile(1)", "100,005", "Conto rimborso spese Imponibile"},
                {"imponibile(0)", "1.000,005", "Conto ricavi Imponibile"},
                {"text6", "1.168,805", "Totale fattura"}};
    apri();
    scriviesempio();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.casella);
        QLineEdit* casella = box(c.casella);
        const QString prima = casella->text();
        w->text2->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        casella->setText(QString::fromLatin1(c.testo));
        QString detto;
        ASSERT_NO_FATAL_FAILURE(testsupport::rifiutatasullacasella(
            casella, QString::fromLatin1(c.testo),
            [&] {
                QSignalSpy premuto(w->command1, &QPushButton::clicked);
                tasto(Qt::Key_R, Qt::AltModifier);
                ASSERT_TRUE(premuto.count() > 0 || premuto.wait());
            },
            detto));
        EXPECT_EQ(detto, QStringLiteral("Il campo \"%1\" contiene un importo non valido")
                             .arg(QString::fromUtf8(c.nome)));
        casella->setText(prima);
    }
    EXPECT_EQ(quanti(), (std::vector<size_t>{0, 0, 0, 0, 0}));
}

TEST_F(Finestra, OpeningListsTheBanksAndTheCompanyDefaults) {
    ricorda("FV00", codiceonorari, "22");
    ricorda("FV200", "09999", "22", "4"); // an account no longer in the chart
    ricorda("FV400", "", "", "20");
    apri();
    EXPECT_EQ(w->combo4->count(), 2);
    EXPECT_EQ(w->combo4->itemText(0), bancaa);
    EXPECT_EQ(w->combo4->itemText(1), bancab);
    EXPECT_EQ(w->codicibanche(), (QStringList{codicebancaa, codicebancab}));
    EXPECT_EQ(w->combo4->currentIndex(), 0);
    EXPECT_FALSE(w->Option5->isEnabled());
    EXPECT_FALSE(w->combo4->isEnabled());
    EXPECT_TRUE(w->Option5->isChecked());
    EXPECT_FALSE(w->Command3->isVisible());
    EXPECT_EQ(box("controp(0)")->text(), onorari);
    EXPECT_EQ(box("codiva(0)")->text(), "22");
    EXPECT_EQ(box("controp(2)")->text(), "");
    EXPECT_EQ(box("PercPrev(2)")->text(), "");
    EXPECT_EQ(box("PercRA(4)")->text(), "20");
    EXPECT_FALSE(box("controp(4)")->isVisible());
    EXPECT_FALSE(w->xxTotIva->isVisible());

    // Every box has its caption, every button its mnemonic.
    for (QLineEdit* c : w->findChildren<QLineEdit*>()) {
        if (!c->isVisible() || c->parentWidget() != w.get()) continue;
        bool buddy = !c->accessibleName().isEmpty();
        for (QLabel* l : w->findChildren<QLabel*>())
            buddy = buddy || l->buddy() == c;
        EXPECT_TRUE(buddy) << c->objectName().toStdString();
    }
    EXPECT_EQ(w->command1->text(), "&Registra");
    EXPECT_EQ(w->Command2->text(), "&Annulla");
}

TEST_F(Finestra, TheBoxesCheckWhatIsTyped) {
    apri();
    // A supplier is no client: beep, focus back, rows untouched.
    w->text5->setFocus(Qt::TabFocusReason);
    scrivi(fornitore);
    tasto(Qt::Key_Tab);
    EXPECT_EQ(fuoco(), w->text5);
    EXPECT_EQ(box("controp(0)")->text(), "");
    w->text5->clear();
    // A client's name as account is refused, an empty account accepted.
    box("controp(0)")->setFocus(Qt::TabFocusReason);
    scrivi(bianchi);
    tasto(Qt::Key_Tab);
    EXPECT_EQ(nomefuoco(), "controp(0)");
    box("controp(0)")->clear();
    // A VAT code the table does not hold, or a non-deductible one, keeps the focus.
    for (const char* codice : {"QQ", "2I"}) {
        box("codiva(1)")->setFocus(Qt::TabFocusReason);
        box("codiva(1)")->clear();
        scrivi(codice);
        tasto(Qt::Key_Tab);
        EXPECT_EQ(nomefuoco(), "codiva(1)") << codice;
    }
    box("codiva(1)")->clear();
    // The keypad's decimal key types a comma in every box, the code boxes too.
    for (const char* nome : {"codiva(1)", "imponibile(0)"}) {
        box(nome)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box(nome), Qt::Key_Period, Qt::KeypadModifier);
        EXPECT_EQ(box(nome)->text(), ",") << nome;
        box(nome)->clear();
    }
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    // A number already registered is told when the box is left; the document date takes the
    // registration date.
    FatturaVendita f = esempio();
    ASSERT_EQ(registrafattura(f).esito, EsitoFattura::Registrata);
    w->text1->setFocus(Qt::TabFocusReason);
    scrivi("0112");
    w->text3->setText("01/01/2026");
    w->text2->setFocus(Qt::TabFocusReason);
    scrivi("1a,2");
    tasto(Qt::Key_Tab);
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Fattura già registrata"});
    EXPECT_EQ(fuoco(), w->text2);
    EXPECT_EQ(w->text3->text(), "01/12/2026");

    // The separate register: the box is emptied and takes four digits.
    w->Check15->setChecked(true);
    EXPECT_EQ(w->text2->text(), "");
    EXPECT_EQ(w->text2->maxLength(), 4);
    w->Check15->setChecked(false);
    EXPECT_EQ(w->text2->maxLength(), 5);
}

// Leaving a box that looks up what it names, each read failing in turn: the box goes on as it
// does with what it finds (a number told registered), or tells the disk's error and keeps the
// focus; never a bare beep, nor a number told free or registered by a read that failed.
TEST_F(Finestra, ABoxLeftWhileItsLookupFailsTellsTheDisksError) {
    ASSERT_EQ(registrafattura(esempio()).esito, EsitoFattura::Registrata);
    messaggiotest::prendi();
    apri();
    w->text1->setFocus(Qt::TabFocusReason);
    scrivi("1612");
    tasto(Qt::Key_Tab);
    // The number last: one found keeps the focus, and leaving it again looks it up anew.
    const struct {
        const char* nome;
        QString testo;
        QStringList trovato; // what the box tells of what it finds
    } casi[] = {{"text5", rossi, {}},
                {"controp(0)", onorari, {}},
                {"codiva(0)", "22", {}},
                {"text2", "12", {"Fattura già registrata"}}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        QLineEdit* const b = box(c.nome);
        // Each run starts in the box, the box it went on to left while no read fails.
        testsupport::lasciaconletture(
            folder(), b, c.testo,
            [&] {
                b->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
            },
            c.trovato, true);
        if (HasFailure()) return;
    }
}

// Entering a welfare-fund base offers the fees; a row only tabbed through, where nothing else
// was typed, is saved as empty rather than refused for the VAT code it does not need. Once a
// percentage is typed in it the row is in use and its base is checked as any.
TEST_F(Finestra, AWelfareFundRowOnlyTabbedThroughCountsAsEmpty) {
    apri();
    scrivionorari();
    while (nomefuoco() != "imponibile(2)" && fuoco())
        tasto(Qt::Key_Tab);
    EXPECT_EQ(box("imponibile(2)")->text(), "1.000,00");
    tasto(Qt::Key_Tab);
    casella("PercPrev(2)", "4");
    while (nomefuoco() != "PercRA(4)" && fuoco())
        tasto(Qt::Key_Tab);
    EXPECT_EQ(box("imponibile(3)")->text(), "1.000,00");
    w->command1->click();
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"E' stato inserito l'imponibile ma non il codice iva (Conto cassa "
                          "previdenziale riga 2)"});
    EXPECT_EQ(quanti(), (std::vector<size_t>{0, 0, 0, 0, 0}));

    box("PercPrev(2)")->setFocus(Qt::TabFocusReason);
    casella("PercPrev(2)", "");
    w->command1->click();
    ASSERT_TRUE(messaggiotest::mostrati().empty()) << messaggiotest::testi()[0].toStdString();
    const auto righe = tutti<RecIv>("iv");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_DOUBLE_EQ(righe.begin()->second.imponibile, 1000.0);
}

TEST_F(Finestra, AFailedSaveKeepsWhatWasTyped) {
    apri();
    scriviesempio();
    apricpag();
    ASSERT_EQ(cancellarecord(hcpag, QStringLiteral("9001")), 0);
    chiudicpag();
    w->Check99->setChecked(true);
    w->command1->click();
    EXPECT_EQ(messaggiotest::prendi().size(), 1);
    EXPECT_EQ(quanti(), (std::vector<size_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(w->text2->text(), "12");
    EXPECT_EQ(w->text5->text(), rossi);
    EXPECT_EQ(w->text6->text(), "1.168,80");             // the total has the focus, in the one form
    EXPECT_EQ(box("imponibile(0)")->text(), "1.000,00"); // as typed, as an amount shows once left
}

TEST_F(Finestra, F5ChoosesTheClientAndTheTotalFollowsAZeroRateCode) {
    apri();
    w->text5->setFocus(Qt::TabFocusReason);
    scrivi("Ro");
    {
        const auto attesa = testsupport::quandomodale<ricerca2>([](ricerca2* r) {
            ASSERT_GT(r->List1->count(), 0);
            EXPECT_EQ(r->List1->currentItem()->text(), rossi);
            QTest::keyClick(r->List1, Qt::Key_Return);
        });
        tasto(Qt::Key_F5);
    }
    EXPECT_EQ(w->text5->text(), rossi);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));

    box("imponibile(0)")->setFocus(Qt::TabFocusReason);
    scrivi("100");
    tasto(Qt::Key_Tab);
    scrivi("22");
    tasto(Qt::Key_Tab);
    EXPECT_EQ(w->text6->text(), "122,00");
    // A zero-rate code empties the VAT and the total follows at once.
    box("codiva(0)")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    tasto(Qt::Key_Backspace);
    scrivi("E");
    tasto(Qt::Key_Tab);
    EXPECT_EQ(box("importoiva(0)")->text(), "");
    EXPECT_EQ(w->text6->text(), "100,00");
    EXPECT_EQ(w->xxTotIva->text(), "0,0000");
}

TEST_F(Finestra, TodayByDefaultAndTheWithholdingBaseWithTheWelfareFund) {
    letturaparam.pg_ritenuta_su_cassa = 1;
    apri();
    // A registration date left as the empty mask is today.
    ASSERT_EQ(fuoco(), w->text1);
    tasto(Qt::Key_Tab);
    EXPECT_EQ(w->text1->displayText(), dataodierna);
    EXPECT_EQ(fuoco(), w->text2);

    box("imponibile(0)")->setFocus(Qt::TabFocusReason);
    scrivi("1000");
    box("imponibile(2)")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(box("imponibile(2)")->text(), "1.000,00");
    tasto(Qt::Key_Tab);
    scrivi("4");
    tasto(Qt::Key_Tab);
    EXPECT_EQ(box("importoPrev(2)")->text(), "40,00");
    // The fees and the contribution, not the fees twice.
    box("imponibile(4)")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(box("imponibile(4)")->text(), "1.040,00");
    tasto(Qt::Key_Tab);
    scrivi("20");
    tasto(Qt::Key_Tab);
    EXPECT_EQ(box("importoRA(4)")->text(), "208,00");
    EXPECT_EQ(w->text6->text(), "832,00");
}

} // namespace
