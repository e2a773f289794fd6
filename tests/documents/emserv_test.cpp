// The issue window driven through its boxes: opening, the kinds' effects, the lines and their
// sums, the remembered defaults, and a fee note issued, registered and printed in one pass.
#include "documenti.h"
#include "documents/EMSERV.h"
#include "documents/RISTDOC2.h"
#include "documents/stampadocumento.h"
#include "documents/trovadocumento.h"
#include "printing/ANTEP.h"
#include "printing/codici.h"
#include "printing/uscita.h"
#include "salesreg/contiricordati.h"
#include "support/clic.h"
#include "support/dialoghitest.h"
#include "support/modale.h"
#include "support/rifiutocasella.h"
#include "support/tastiera.h"
#include "tables/ricerca.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <set>

namespace {

class Emissione : public Documenti, protected Tastiera {
protected:
    void SetUp() override {
        Documenti::SetUp();
        if (HasFatalFailure()) return;
        uscita::servizi().stampanti = [] { return QStringList{QStringLiteral("Ufficio")}; };
        uscita::servizi().invia = [this](QPrinter&, const Documento& d) {
            stampati.push_back(static_cast<int>(d.pagine.size()));
            return uscita::Invio::Accettato;
        };
    }
    void TearDown() override {
        w.reset();
        uscita::ripristina();
        Documenti::TearDown();
    }
    void apri() {
        w = std::make_unique<EMSERV>();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QApplication::processEvents();
    }
    template <typename T = QLineEdit> T* box(const char* nome) const {
        return w->findChild<T*>(QString::fromLatin1(nome));
    }
    // Puts the focus into the box, types over what it holds and leaves it with Tab.
    void compila(const char* nome, const QString& testo) {
        QLineEdit* c = box(nome);
        ASSERT_TRUE(c) << nome;
        c->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        c->selectAll();
        QTest::keyClicks(c, testo);
        tasto(Qt::Key_Tab);
    }
    // The fee note of the fixture typed line by line and row by row.
    void scriviparcella() {
        compila("text1", "12");
        compila("text3", rossi);
        compila("Des(1)", "Consulenza");
        compila("Importo(1)", "600");
        EXPECT_EQ(nomefuoco(), "ComboX(1)");
        tasto(Qt::Key_Tab);
        EXPECT_EQ(nomefuoco(), "Des(2)");
        compila("Des(2)", "Parere");
        compila("Importo(2)", "400");
        tasto(Qt::Key_Tab);
        compila("Des(3)", "Trasferta");
        compila("Importo(3)", "100");
        auto* tipo = box<QComboBox>("ComboX(3)");
        tipo->setCurrentIndex(1);
        tasto(Qt::Key_Tab);
        EXPECT_EQ(box("imponibile(0)")->text(), "1.000,00");
        EXPECT_EQ(box("imponibile(1)")->text(), "100,00");
        compila("controp(0)", onorari);
        compila("codiva(0)", "22");
        compila("controp(1)", rimborsi);
        compila("codiva(1)", "E");
        compila("controp(2)", cassaprev);
        EXPECT_EQ(box("imponibile(2)")->text(), "1.000,00");
        compila("PercPrev(2)", "4");
        compila("codiva(2)", "22");
        // The withholding on the base the window offers.
        box("imponibile(4)")->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        compila("PercRA(4)", "20");
    }

    std::unique_ptr<EMSERV> w;
    std::vector<int> stampati;
};

// The texts of a composed document, page after page.
std::vector<TestoPagina> testidi(const Superficie& s) {
    std::vector<TestoPagina> testi;
    for (int p = 1; p <= s.numeropagine(); ++p)
        for (const TestoPagina& t : s.testipagina(p))
            testi.push_back(t);
    return testi;
}

// What the page prints on the line of "Netto a pagare", at its right; and whether it says it is
// a split payment.
struct Netto {
    QString importo;
    bool dicitura = false;
};
Netto nettostampato(const std::vector<TestoPagina>& testi) {
    Netto n;
    const auto etichetta = std::find_if(testi.begin(), testi.end(), [](const TestoPagina& t) {
        return t.testo == QLatin1String("Netto a pagare");
    });
    EXPECT_NE(etichetta, testi.end());
    for (const TestoPagina& t : testi) {
        if (etichetta != testi.end() && t.base == etichetta->base && t.x > etichetta->x)
            n.importo += t.testo;
        n.dicitura = n.dicitura || t.testo.contains(QStringLiteral("Scissione dei pagamenti"));
    }
    return n;
}

// A fee note to a public body: fees 2.000,00, 4 % fund 80,00, VAT 22 % 457,60, withholding
// 20 % 400,00, total 2.137,60. With split payment the body pays the VAT to the treasury: the
// client is asked 1.680,00 on the preview, the print after the issue and the reprint, which
// say so, the due dates take the same, and the stored total stays whole. Without it, the
// document prints as ever.
TEST_F(Emissione, ASplitPaymentDocumentPrintsItsNetToPayLessTheVatAndSaysSo) {
    struct Caso {
        bool split;
        const char* numero;
        const char* netto;
    };
    for (const Caso& caso : {Caso{true, "12", "1.680,00"}, Caso{false, "13", "2.137,60"}}) {
        SCOPED_TRACE(caso.split ? "split payment" : "no split payment");
        apri();
        compila("text1", caso.numero);
        compila("text3", rossi);
        compila("Des(1)", "Consulenza");
        compila("Importo(1)", "2000");
        compila("controp(0)", onorari);
        compila("codiva(0)", "22");
        compila("controp(2)", cassaprev);
        compila("PercPrev(2)", "4");
        compila("codiva(2)", "22");
        box("imponibile(4)")->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        compila("PercRA(4)", "20");
        ASSERT_EQ(w->documento->text6->text(), "2.137,60");
        w->documento->Check9->setChecked(caso.split);

        Netto anteprima;
        const auto attesa = testsupport::quandomodale<ANTEP>([&](ANTEP* a) {
            anteprima = nettostampato(testidi(a->superficie()));
            a->command3->click();
        });
        w->Command3->click();
        EXPECT_EQ(anteprima.importo.toStdString(), caso.netto) << "preview";
        EXPECT_EQ(anteprima.dicitura, caso.split) << "preview";

        w->Command1->click();
        ASSERT_TRUE(messaggiotest::mostrati().empty())
            << messaggiotest::testi().join("|").toStdString();
        const QString chiave = w->chiaveultimodocumento;
        w->Command2->click();
        const Netto emesso = nettostampato(testidi(antep().superficie()));
        EXPECT_EQ(emesso.importo.toStdString(), caso.netto) << "issue";
        EXPECT_EQ(emesso.dicitura, caso.split) << "issue";
        const auto testi = testidi(antep().superficie());
        if (caso.split) {
            const auto dicitura =
                std::find_if(testi.begin(), testi.end(), [](const TestoPagina& t) {
                    return t.testo.contains(QStringLiteral("Scissione"));
                });
            ASSERT_NE(dicitura, testi.end());
            EXPECT_EQ(dicitura->testo,
                      QString::fromUtf8("Scissione dei pagamenti – art. 17-ter D.P.R. 633/1972"));
        }
        // The document's own total, as the e-invoice and the registers read it.
        EXPECT_TRUE(std::any_of(testi.begin(), testi.end(), [](const TestoPagina& t) {
            return t.testo == QLatin1String("2.537,60");
        }));
        EXPECT_DOUBLE_EQ(tutti<RecXx>("xx").at(chiave).totale_documento, 2137.60);
        Importo scadenze;
        for (const auto& [k, sd] : tutti<RecSd>("sd"))
            if (sd.scd_num_fatt == QStringLiteral("000") + caso.numero)
                scadenze += Importo::dadouble(sd.scd_importo);
        EXPECT_EQ(formattaimporto(scadenze).toStdString(), caso.netto);

        RISTDOC2 ristampa;
        ristampa.scelta->text3->setText(caso.numero);
        ristampa.cerca();
        ristampa.command1->click();
        const Netto ristampato = nettostampato(testidi(antep().superficie()));
        EXPECT_EQ(ristampato.importo.toStdString(), caso.netto) << "reprint";
        EXPECT_EQ(ristampato.dicitura, caso.split) << "reprint";
        w.reset();
    }
    EXPECT_TRUE(messaggiotest::mostrati().empty())
        << messaggiotest::testi().join("|").toStdString();
}

TEST_F(Emissione, OpeningShowsAFeeNoteOfTodayWithTheListsAndTheCompanyDefaults) {
    ricorda("FV00", codiceonorari, "22");
    ricorda("FV400", "", "", "20");
    apri();
    DocumentoVideo* d = w->documento;
    EXPECT_TRUE(d->Option1->isChecked());
    EXPECT_EQ(d->text2->text(), dataodierna);
    EXPECT_EQ(w->combo4->count(), 2); // the cash account is never listed
    EXPECT_EQ(w->codicibanche, (QStringList{codicebancaa, codicebancab}));
    EXPECT_EQ(d->Combo66->currentText(), nomemodulostandard);
    EXPECT_EQ(d->Combo3->count(), 9);
    EXPECT_EQ(d->Combo3->currentText(), "1");
    for (QWidget* c : {static_cast<QWidget*>(w->Option5), static_cast<QWidget*>(w->Option6),
                       static_cast<QWidget*>(w->combo4), static_cast<QWidget*>(w->Command2)})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(w->Command3->isEnabled());
    EXPECT_EQ(box("controp(0)")->text(), onorari);
    EXPECT_EQ(box("PercRA(4)")->text(), "20");
    for (int n : {1, 50})
        EXPECT_FALSE(d->ComboX[static_cast<size_t>(n)]->isVisible()) << n;
    const std::pair<QPushButton*, const char*> pulsanti[] = {
        {w->Command1, "&Registra"},     {w->Command2, "&Stampa"},
        {w->Command3, "An&teprima"},    {w->Command56, "Carica sc&hema"},
        {w->Command7, "Carica &prof."}, {w->XPButton202, "&Nuovo doc."},
        {w->Command4, "&Annulla"}};
    for (const auto& [pulsante, testo] : pulsanti)
        EXPECT_EQ(pulsante->text(), QString::fromUtf8(testo));
}

TEST_F(Emissione, TheKeyboardWalksTheCollectionBeforeTheLayout) {
    ricorda("mod1", "Altro modulo", ""); // a layout no longer in the list changes nothing
    apri();
    DocumentoVideo* d = w->documento;
    EXPECT_EQ(d->Combo66->currentText(), nomemodulostandard);
    d->text6->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_Tab);
    EXPECT_EQ(fuoco(), w->Check99);
    tasto(Qt::Key_Space);
    tasto(Qt::Key_Tab);
    EXPECT_EQ(fuoco(), w->Option5);
    w->combo4->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_Tab);
    EXPECT_EQ(fuoco(), d->Combo66);
    tasto(Qt::Key_Delete);
    EXPECT_EQ(d->Combo66->currentIndex(), -1);
    tasto(Qt::Key_Tab);
    EXPECT_EQ(fuoco(), d->Combo3);
    tasto(Qt::Key_Tab);
    EXPECT_EQ(fuoco(), w->Command1);
}

TEST_F(Emissione, TheWithholdingBaseOffersTheContributionWhenTheParametersSaySo) {
    letturaparam.pg_ritenuta_su_cassa = 1;
    apri();
    scriviparcella(); // 1.000,00 of fees and 40,00 of contribution
    EXPECT_EQ(box("imponibile(4)")->text(), "1.040,00");
    EXPECT_EQ(box("importoRA(4)")->text(), "208,00");
    EXPECT_EQ(w->documento->text6->text(), "1.160,80");
}

TEST_F(Emissione, EachKindHasItsEffects) {
    apri();
    DocumentoVideo* d = w->documento;
    compila("controp(0)", onorari);
    // A credit note unticks and disables the collection with its choices.
    w->Check99->setChecked(true);
    EXPECT_TRUE(w->Option5->isEnabled());
    d->Option2->click();
    EXPECT_FALSE(w->Check99->isChecked());
    EXPECT_FALSE(w->Check99->isEnabled());
    EXPECT_FALSE(w->Option5->isEnabled());
    EXPECT_FALSE(w->combo4->isEnabled());
    EXPECT_FALSE(w->Command7->isEnabled());
    // A proforma with the separate series: unticked, disabled, the number emptied, 99999 again.
    d->Option1->click();
    d->Check15->setChecked(true);
    EXPECT_EQ(d->text1->maxLength(), 4);
    d->text1->setText("7");
    d->Option3->click();
    EXPECT_FALSE(d->Check15->isChecked());
    EXPECT_FALSE(d->Check15->isEnabled());
    EXPECT_EQ(d->text1->maxLength(), 5);
    EXPECT_EQ(fuoco(), d->text1);
    // A delivery note greys the rows, keeps their values and leaves the number alone.
    d->text1->setText("9");
    d->Option4->click();
    EXPECT_FALSE(box("controp(0)")->isEnabled());
    EXPECT_FALSE(box("codiva(2)")->isEnabled());
    EXPECT_FALSE(box("imponibile(4)")->isEnabled());
    EXPECT_TRUE(box("imponibile(0)")->isEnabled());
    EXPECT_EQ(box("controp(0)")->palette().color(QPalette::Base), QColor(224, 224, 224));
    EXPECT_EQ(box("controp(0)")->text(), onorari);
    EXPECT_EQ(d->text1->text(), "9");
    EXPECT_FALSE(d->Check15->isEnabled());
    // Back to a fee note: the rows enabled and white, the number emptied.
    d->Option1->click();
    EXPECT_TRUE(box("controp(0)")->isEnabled());
    EXPECT_EQ(box("controp(0)")->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_TRUE(w->Check99->isEnabled());
    EXPECT_TRUE(w->Command7->isEnabled());
}

TEST_F(Emissione, TheLinesSumInCentsIntoTheirRows) {
    apri();
    DocumentoVideo* d = w->documento;
    compila("codiva(0)", "22");
    // Ten fees of 0,10 make exactly 1,00, typed line after line with the keyboard.
    d->Importo[1]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    for (int n = 1; n <= 10; ++n) {
        ASSERT_EQ(fuoco(), d->Importo[static_cast<size_t>(n)]) << n;
        QTest::keyClicks(fuoco(), "0,10");
        tasto(Qt::Key_Tab);
        EXPECT_EQ(fuoco(), d->ComboX[static_cast<size_t>(n)]) << n;
        tasto(Qt::Key_Tab);
        EXPECT_EQ(fuoco(), d->Des[static_cast<size_t>(n + 1)]) << n;
        tasto(Qt::Key_Tab);
    }
    EXPECT_EQ(box("imponibile(0)")->text(), "1,00");
    EXPECT_EQ(box("importoiva(0)")->text(), "0,22");
    // The VAT is computed, never typed.
    QTest::mouseDClick(box("importoiva(0)"), Qt::LeftButton);
    EXPECT_TRUE(box("importoiva(0)")->isReadOnly());
    EXPECT_EQ(d->text6->text(), "1,22");
    // A line left at zero hides its kind; a line turned into an expense moves to row 1.
    compila("Importo(10)", "0");
    EXPECT_FALSE(d->ComboX[10]->isVisible());
    EXPECT_EQ(box("imponibile(0)")->text(), "0,90");
    d->ComboX[9]->setFocus(Qt::TabFocusReason);
    d->ComboX[9]->setCurrentIndex(1);
    tasto(Qt::Key_Tab);
    EXPECT_EQ(nomefuoco(), "Des(10)");
    EXPECT_EQ(box("imponibile(0)")->text(), "0,80");
    EXPECT_EQ(box("imponibile(1)")->text(), "0,10");
    // Enter walks down the descriptions, Up back; line 50 is the last.
    d->Des[49]->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_Return);
    EXPECT_EQ(nomefuoco(), "Des(50)");
    tasto(Qt::Key_Return);
    EXPECT_EQ(nomefuoco(), "Des(50)");
    tasto(Qt::Key_Up);
    EXPECT_EQ(nomefuoco(), "Des(49)");
}

// A line's amount shows its thousands once left, as the row it sums into, and both read back
// as the amounts typed.
TEST_F(Emissione, ALineShowingItsThousandsSumsAsTheAmountTyped) {
    apri();
    DocumentoVideo* d = w->documento;
    EXPECT_EQ(Tastiera::importo(d->Importo[1], "1234,56"), "1.234,56");
    EXPECT_EQ(Tastiera::importo(d->Importo[2], "1000"), "1.000,00");
    EXPECT_EQ(box("imponibile(0)")->text(), "2.234,56");
    EXPECT_EQ(importocasella(box("imponibile(0)")->text()), Importo::dacentesimi(223456));
    EXPECT_EQ(Tastiera::importo(d->Importo[1], "234,56"), "234,56");
    EXPECT_EQ(box("imponibile(0)")->text(), "1.234,56");
}

// A line typed over: the rows, their VAT and the total follow at each key, before the line is
// left, so that "Registra" pressed by its key at once saves what the window shows.
TEST_F(Emissione, TheRowsFollowALineAsItIsTyped) {
    apri();
    scriviparcella();
    ASSERT_EQ(w->documento->text6->text(), "1.168,80");
    QLineEdit* linea = box("Importo(2)");
    linea->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    linea->selectAll();
    QTest::keyClicks(linea, QStringLiteral("1.400"));
    EXPECT_EQ(box("imponibile(0)")->text(), "2.000,00");
    EXPECT_EQ(box("importoiva(0)")->text(), "440,00");
    // The welfare fund's and the withholding's bases, as offered, follow the fees.
    EXPECT_EQ(box("importoPrev(2)")->text(), "80,00");
    EXPECT_EQ(box("importoRA(4)")->text(), "400,00");
    EXPECT_EQ(w->documento->text6->text(), "2.237,60");
    EXPECT_TRUE(messaggiotest::testi().isEmpty()) << messaggiotest::testi().join("|").toStdString();
}

// A fee note whose withholding's "%" is reached by a click and saved by "Registra"'s key; then
// the next document, in a window that opens with the remembered 20 % and an empty base: each
// stores the withholding on its fees, as the window shows it.
TEST_F(Emissione, TheWithholdingFollowsTheFeesHoweverTheFocusMoves) {
    apri();
    const auto registraaltasto = [this] {
        QSignalSpy premuto(w->Command1, &QPushButton::clicked);
        tasto(Qt::Key_R, Qt::AltModifier);
        ASSERT_TRUE(premuto.count() > 0 || premuto.wait());
        ASSERT_TRUE(messaggiotest::mostrati().empty())
            << messaggiotest::testi().join("|").toStdString();
    };
    compila("text1", "12");
    compila("text3", rossi);
    compila("Des(1)", "Consulenza");
    compila("Importo(1)", "1000");
    compila("controp(0)", onorari);
    compila("codiva(0)", "22");
    QTest::mouseClick(box("PercRA(4)"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(nomefuoco(), "PercRA(4)");
    scrivi("20");
    EXPECT_EQ(box("imponibile(4)")->text(), "1.000,00");
    EXPECT_EQ(w->documento->text6->text(), "1.020,00");
    registraaltasto();

    // Opened again, the window brings the 20 % the fee note left remembered, with no base.
    w.reset();
    apri();
    ASSERT_EQ(box("PercRA(4)")->text(), "20");
    EXPECT_EQ(box("imponibile(4)")->text(), "");
    compila("text1", "13");
    compila("text3", rossi);
    compila("Des(1)", "Parere");
    box("Importo(1)")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    scrivi("500");
    EXPECT_EQ(box("imponibile(4)")->text(), "500,00");
    registraaltasto();

    std::vector<std::array<double, 3>> emessi; // withholding base, withholding, total
    for (const auto& [chiave, d] : tutti<RecXx>("xx"))
        emessi.push_back({d.imponibile4, d.importo_ritenuta, d.totale_documento});
    EXPECT_EQ(emessi,
              (std::vector<std::array<double, 3>>{{1000.0, 200.0, 1020.0}, {500.0, 100.0, 510.0}}));
    std::set<double> ritenute;
    for (const auto& [chiave, r] : tutti<RecIv>("iv"))
        ritenute.insert(r.ritenuta);
    EXPECT_EQ(ritenute, (std::set<double>{200.0, 100.0}));
}

// With the cursor still in a row's "Imponibile", "Registra" held as a hand holds it issues the
// document at its first press; a click into the row's code box from there lands in it.
TEST_F(Emissione, AHeldClickActsAtItsFirstPressWhereItIsAimed) {
    apri();
    compila("text1", "12");
    compila("text3", rossi);
    compila("Des(1)", "Consulenza");
    compila("Importo(1)", "1000");
    compila("controp(0)", onorari);
    box("imponibile(0)")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    testsupport::cliccatenuto(box("codiva(0)"));
    EXPECT_EQ(nomefuoco(), "codiva(0)");
    scrivi("22");
    EXPECT_EQ(box("importoiva(0)")->text(), "220,00");
    box("imponibile(0)")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    testsupport::cliccatenuto(w->Command1);
    EXPECT_TRUE(messaggiotest::testi().isEmpty()) << messaggiotest::testi().join("|").toStdString();
    ASSERT_EQ(tutti<RecXx>("xx").size(), 1u);
    const auto iv = tutti<RecIv>("iv");
    ASSERT_EQ(iv.size(), 1u);
    EXPECT_EQ(iv.begin()->second.iva, 220);
}

// A save by its key finds an amount no leave checked: the refusal names the box as the leave
// would, by its line or its row, and puts the focus on it with its text kept.
TEST_F(Emissione, ARefusedAmountIsNamedByItsLineOrRowAndFocused) {
    const struct {
        const char* casella;
        const char* testo;
        const char* nome;
    } casi[] = {{"Importo(3)", "1.5", "Importo riga 3"},
                {"imponibile(2)", "-", "Conto cassa previdenziale Imponibile riga 2"}};
    apri();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.casella);
        box(c.casella)->setText(QString::fromLatin1(c.testo));
        w->documento->text3->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QString detto;
        ASSERT_NO_FATAL_FAILURE(testsupport::rifiutatasullacasella(
            box(c.casella), QString::fromLatin1(c.testo), [&] { w->Command1->click(); }, detto));
        EXPECT_TRUE(detto.contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.nome))))
            << detto.toStdString();
        box(c.casella)->clear();
    }
    EXPECT_EQ(quanti(), (std::vector<size_t>{0, 0, 0, 0, 0, 0}));
}

// What the registration cannot keep, which the boxes' filters let through only from a
// program's hand (a lone surrogate, a fraction of a cent): saved by its key, the refusal names
// the box as its leave names it, by its line or its row's caption, puts the focus on it, and
// stores nothing. The client last, as its leave refuses a name that is no client's.
TEST_F(Emissione, WhatTheSaveCannotKeepIsNamedByItsLineOrRowAndFocused) {
    const QString surrogato(QChar(0xD800));
    const struct {
        const char* casella;
        QString testo;
        const char* nome;
        const char* motivo;
    } casi[] = {
        {"Des(3)", "Trasferta" + surrogato, "Descrizione riga 3", "un carattere"},
        {"Importo(2)", "400,001", "Importo riga 2", "un importo"},
        {"imponibile(1)", "100,005", "Conto rimborso spese Imponibile", "un importo"},
        {"text3", rossi + surrogato, "Cliente", "un carattere"},
    };
    apri();
    scriviparcella();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.casella);
        QLineEdit* casella = box(c.casella);
        const QString prima = casella->text();
        w->documento->Des[1]->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        casella->setText(c.testo);
        QString detto;
        ASSERT_NO_FATAL_FAILURE(testsupport::rifiutatasullacasella(
            casella, c.testo,
            [&] {
                QSignalSpy premuto(w->Command1, &QPushButton::clicked);
                tasto(Qt::Key_R, Qt::AltModifier);
                ASSERT_TRUE(premuto.count() > 0 || premuto.wait());
            },
            detto));
        EXPECT_EQ(detto, QStringLiteral("Il campo \"%1\" contiene %2 non valido")
                             .arg(QString::fromUtf8(c.nome), QString::fromLatin1(c.motivo)));
        casella->setText(prima);
    }
    EXPECT_EQ(quanti(), (std::vector<size_t>{0, 0, 0, 0, 0, 0}));
}

TEST_F(Emissione, TheDefaultsFillOnlyWhenTheClientChanges) {
    ricorda("FV09001", codiceonorari, "22");
    ricorda("FV409001", "", "", "20");
    ricorda("mod1", nomemodulostandard, "");
    RecPc voce;
    ASSERT_EQ(leggirecord(hpc, 0, vmx::ModeEqual, codicerossi, voce), 0);
    voce.cap = QStringLiteral("20100");
    voce.citta = QStringLiteral("Milano");
    ASSERT_EQ(scrivirecord(hpc, codicerossi, voce, vmx::PutReplace), 0);
    apri();
    compila("text3", rossi);
    EXPECT_EQ(box("controp(0)")->text(), onorari);
    EXPECT_EQ(box("PercRA(4)")->text(), "20");
    EXPECT_EQ(box<QLabel>("Label12")->text(), "20100 Milano");
    EXPECT_EQ(nomefuoco(), "Des(1)");
    // The user changes the row; leaving the client box again or coming back to the window
    // keeps the change.
    box("codiva(0)")->setText("10");
    compila("text3", rossi);
    EXPECT_EQ(box("codiva(0)")->text(), "10");
    QWidget altra;
    altra.show();
    altra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&altra));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QApplication::processEvents();
    EXPECT_EQ(box("codiva(0)")->text(), "10");
    // A cleared document forgets the client: naming it again fills again, amounts included.
    w->XPButton202->click();
    EXPECT_EQ(w->documento->text3->text(), "");
    EXPECT_EQ(box("controp(0)")->text(), "");
    EXPECT_EQ(fuoco(), w->documento->text1);
    compila("Importo(1)", "100");
    compila("text3", rossi);
    EXPECT_EQ(box("codiva(0)")->text(), "22");
    EXPECT_EQ(box("importoiva(0)")->text(), "22,00");
    EXPECT_EQ(box("importoRA(4)")->text(), "20,00"); // the client's 20 % on the fees
    EXPECT_EQ(w->documento->text6->text(), "102,00");
}

TEST_F(Emissione, TheNumberIsProposedAndCheckedInItsSeries) {
    apri();
    DocumentoVideo* d = w->documento;
    apripr(0);
    for (auto [nome, valore] : {std::pair{"fv1", 41}, {"fv2", 6}, {"fp", 9}}) {
        RecPr c;
        c.valore = valore;
        ASSERT_EQ(scrivirecord(hpr, QString::fromLatin1(nome), c, vmx::PutReplace), 0);
    }
    const auto proposta = [&] {
        d->text2->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        d->text1->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        return d->text1->text();
    };
    EXPECT_EQ(proposta(), "42");
    d->Check15->setChecked(true);
    EXPECT_EQ(proposta(), "7");
    d->Option3->click();
    EXPECT_EQ(proposta(), "10");
    d->Option4->click();
    d->text1->clear();
    EXPECT_EQ(proposta(), ""); // a delivery note takes no proposal

    // A number a sales invoice already bears is refused and the proposal comes back.
    apriiv();
    RecIv altra;
    altra.numero_documento = "00042";
    ASSERT_EQ(scrivirecord(hiv, " 900", altra, vmx::PutInsert), 0);
    chiudiiv();
    d->Option1->click();
    QApplication::processEvents();
    d->text1->setText("42");
    tasto(Qt::Key_Tab);
    EXPECT_EQ(fuoco(), d->text1);
    EXPECT_EQ(d->text1->text(), "42");
    EXPECT_TRUE(d->text1->isEnabled());
    // A free number is fixed for the document.
    d->text1->setText("43");
    tasto(Qt::Key_Tab);
    EXPECT_FALSE(d->text1->isEnabled());
    EXPECT_FALSE(d->Label1->isEnabled());
    EXPECT_TRUE(w->Command3->isEnabled());
    EXPECT_FALSE(w->Command2->isEnabled());
}

// The proposed number is chosen whole however the box is entered: what is typed replaces it.
TEST_F(Emissione, TypingIntoTheProposedNumberReplacesIt) {
    for (const bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "click" : "Tab");
        apri(); // a number left free is fixed for the document: a fresh window each time
        DocumentoVideo* d = w->documento;
        d->text2->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        if (mouse)
            QTest::mouseClick(d->text1, Qt::LeftButton, {}, d->text1->rect().center());
        else
            d->text1->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(d->text1->text(), "1");
        scrivi("3");
        EXPECT_EQ(d->text1->text(), "3");
    }
}

TEST_F(Emissione, AFeeNoteIssuedRegisteredAndPrintedInThreeCopies) {
    apri();
    scriviparcella();
    EXPECT_EQ(box("imponibile(4)")->text(), "1.000,00");
    EXPECT_EQ(w->documento->text6->text(), "1.168,80");
    w->Check99->setChecked(true);
    w->documento->Combo3->setCurrentIndex(2);
    w->Command1->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_Return);
    ASSERT_TRUE(messaggiotest::mostrati().empty())
        << messaggiotest::testi().join("|").toStdString();
    EXPECT_EQ(quanti(), (std::vector<size_t>{3, 1, 3, 1, 0, 1}));
    const QString chiave = w->chiaveultimodocumento;
    EXPECT_EQ(tutti<RecXx>("xx").begin()->first, chiave);
    EXPECT_FALSE(w->numeroregistrazione.isEmpty());
    EXPECT_FALSE(w->chiaveincasso.isEmpty());
    // Cleared, the number emptied, the print ready.
    DocumentoVideo* d = w->documento;
    EXPECT_EQ(d->text3->text(), "");
    EXPECT_EQ(d->text1->text(), "");
    EXPECT_EQ(d->Des[1]->text(), "");
    EXPECT_FALSE(w->Check99->isChecked());
    EXPECT_EQ(d->Combo3->currentText(), "3");
    EXPECT_FALSE(w->Command3->isEnabled());
    EXPECT_EQ(fuoco(), w->Command2);

    tasto(Qt::Key_Return);
    EXPECT_TRUE(messaggiotest::mostrati().empty())
        << messaggiotest::testi().join("|").toStdString();
    ASSERT_EQ(stampati.size(), 3u);
    EXPECT_FALSE(w->Command2->isEnabled());
    QStringList testi;
    const Superficie& s = antep().superficie();
    for (int p = 1; p <= s.numeropagine(); ++p)
        for (const TestoPagina& t : s.testipagina(p))
            testi << t.testo;
    const QString pagina = testi.join(QLatin1Char('\n'));
    for (const char* atteso :
         {"Rossi Mario", "Consulenza", "Trasferta", "1.168,80", "12/2026", "16/12/2026"})
        EXPECT_TRUE(pagina.contains(QString::fromUtf8(atteso))) << atteso;
}

// "Stampa" of the document just registered, a print that did not go: the printer refusing it,
// the printer dialog cancelled (several printers, none the default). The button stays usable
// until a print goes.
TEST_F(Emissione, APrintThatDidNotGoLeavesStampaUsable) {
    testsupport::DialoghiTest scelte;
    apri();
    scriviparcella();
    w->Command1->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_Return);
    ASSERT_TRUE(messaggiotest::mostrati().empty())
        << messaggiotest::testi().join("|").toStdString();
    ASSERT_TRUE(w->Command2->isEnabled());
    uscita::Invio risposta = uscita::Invio::Rifiutato;
    uscita::servizi().invia = [&risposta](QPrinter&, const Documento&) { return risposta; };
    testsupport::cliccatenuto(w->Command2);
    EXPECT_EQ(messaggiotest::prendi().size(), 1u);
    EXPECT_TRUE(w->Command2->isEnabled());

    uscita::servizi().stampanti = [] { return QStringList{"Amministrazione", "Segreteria"}; };
    uscita::servizi().predefinita = [] { return QString(); };
    risposta = uscita::Invio::Accettato;
    scelte.stampanti = {false, true};
    testsupport::cliccatenuto(w->Command2);
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    EXPECT_TRUE(w->Command2->isEnabled());
    testsupport::cliccatenuto(w->Command2);
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    EXPECT_FALSE(w->Command2->isEnabled());
    EXPECT_EQ(scelte.chiestidi(testsupport::TipoDialogo::Stampante).size(), 2u);
}

// The client chosen from the F5 list, by Return or by a double click, then one held click into
// another box ("Numero:", "Data:", the first row's account): the click lands where it was
// aimed, not in the first line's description where leaving the client moves on.
TEST_F(Emissione, TheFirstClickAfterALookupGoesWhereItIsAimed) {
    const char* mete[] = {"text1", "text2", "controp(0)"};
    for (const bool doppio : {false, true})
        for (const char* meta : mete) {
            SCOPED_TRACE(testing::Message() << doppio << " " << meta);
            apri();
            DocumentoVideo* d = w->documento;
            d->text3->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            scrivi("Ro");
            {
                const auto attesa = testsupport::quandomodale<ricerca2>([doppio](ricerca2* r) {
                    ASSERT_GT(r->List1->count(), 0);
                    ASSERT_EQ(r->List1->currentItem()->text(), rossi);
                    if (!doppio) {
                        QTest::keyClick(r->List1, Qt::Key_Return);
                        return;
                    }
                    QWidget* riga = r->List1->viewport();
                    const QPoint punto = r->List1->visualItemRect(r->List1->currentItem()).center();
                    QTest::mouseClick(riga, Qt::LeftButton, {}, punto);
                    QTest::mouseDClick(riga, Qt::LeftButton, {}, punto);
                });
                tasto(Qt::Key_F5);
            }
            ASSERT_EQ(d->text3->text(), rossi);
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
            QApplication::processEvents();
            QLineEdit* dove = box(meta);
            ASSERT_TRUE(dove);
            testsupport::cliccatenuto(dove);
            QApplication::processEvents();
            EXPECT_EQ(nomefuoco(), QString::fromLatin1(meta));
            w.reset();
        }
}

TEST_F(Emissione, ARefusedDocumentStaysOnScreenWithTheFocusOnItsBox) {
    apri();
    scriviparcella();
    DocumentoVideo* d = w->documento;
    box("codiva(2)")->clear();
    d->Combo66->setFocus(Qt::TabFocusReason);
    w->Command1->click();
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"E' stato inserito l'imponibile ma non il codice iva (Conto cassa "
                          "previdenziale riga 2)"});
    QApplication::processEvents();
    EXPECT_EQ(nomefuoco(), "codiva(2)");
    // A row account without a base is emptied on screen as in the registration.
    compila("codiva(2)", "22");
    box("controp(3)")->setText(cassaprev);
    d->text2->setText("01/01/2025");
    w->Command1->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data inserita non è valida"});
    EXPECT_EQ(fuoco(), d->text2);
    EXPECT_EQ(box("controp(3)")->text(), "");
    EXPECT_EQ(d->text3->text(), rossi);
    EXPECT_EQ(d->Des[1]->text(), "Consulenza");
    EXPECT_EQ(quanti(), (std::vector<size_t>{0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(w->Command2->isEnabled());
}

TEST_F(Emissione, ThePreviewShowsTheDocumentOnScreenWithoutPrintOrPdf) {
    apri();
    scriviparcella();
    bool mostrata = false;
    const auto attesa = testsupport::quandomodale<ANTEP>([&](ANTEP* a) {
        mostrata = true;
        EXPECT_FALSE(a->command1->isEnabled());
        EXPECT_FALSE(a->Command2->isEnabled());
        EXPECT_FALSE(a->Commad5->isEnabled());
        QStringList testi;
        for (int p = 1; p <= a->superficie().numeropagine(); ++p)
            for (const TestoPagina& t : a->superficie().testipagina(p))
                testi << t.testo;
        EXPECT_TRUE(testi.join(' ').contains("Consulenza"));
        a->command3->click();
    });
    w->Command3->click();
    EXPECT_TRUE(mostrata);
    EXPECT_TRUE(stampati.empty());
    EXPECT_TRUE(tutti<RecXx>("xx").empty());
    EXPECT_TRUE(messaggiotest::mostrati().empty())
        << messaggiotest::testi().join("|").toStdString();
}

TEST_F(Emissione, EveryKindPrintsTheStoredDocumentThroughItsLayout) {
    const TipoDocumento tipi[] = {TipoDocumento::Fattura, TipoDocumento::NotaCredito,
                                  TipoDocumento::Proforma, TipoDocumento::Ddt};
    int numero = 30;
    for (TipoDocumento tipo : tipi) {
        SCOPED_TRACE(static_cast<int>(tipo));
        stampati.clear();
        DatiDocumento d = parcella();
        d.tipo = tipo;
        d.numero = QString::number(numero++);
        const RisultatoDocumento r = registradocumento(d);
        ASSERT_EQ(r.esito, EsitoDocumento::Registrato);
        EXPECT_TRUE(stampadocumento(r.chiave, tipostampa(tipo), 1));
        EXPECT_TRUE(messaggiotest::mostrati().empty())
            << messaggiotest::testi().join("|").toStdString();
        EXPECT_EQ(stampati.size(), 1u);
        QStringList testi;
        const Superficie& s = antep().superficie();
        for (int p = 1; p <= s.numeropagine(); ++p)
            for (const TestoPagina& t : s.testipagina(p))
                testi << t.testo;
        EXPECT_TRUE(testi.contains(rossi));
        EXPECT_TRUE(testi.contains("1.168,80"));
        // A delivery note keeps no number: none is printed for it.
        EXPECT_EQ(testi.contains(d.numero + "/2026"), tipo != TipoDocumento::Ddt);
    }
}

TEST_F(Emissione, AMissingDocumentBeepsAndPrintsNothing) {
    for (const char* chiave : {"", "00000077"}) {
        messaggiotest::pulisci();
        EXPECT_FALSE(stampadocumento(QString::fromLatin1(chiave), "fv", 2)) << chiave;
        EXPECT_EQ(messaggiotest::testi(),
                  QStringList{"Il documento da stampare non risulta registrato"});
    }
    EXPECT_TRUE(stampati.empty());
}

// Copies to a printer that does not take the first: told once, the others not sent.
TEST_F(Emissione, CopiesStopAtTheFirstThatWentNowhere) {
    DatiDocumento d = parcella();
    const RisultatoDocumento r = registradocumento(d);
    ASSERT_EQ(r.esito, EsitoDocumento::Registrato);
    for (const uscita::Invio invio : {uscita::Invio::Accettato, uscita::Invio::NonAccetta}) {
        SCOPED_TRACE(static_cast<int>(invio));
        stampati.clear();
        uscita::servizi().invia = [&](QPrinter&, const Documento& d) {
            stampati.push_back(static_cast<int>(d.pagine.size()));
            return invio;
        };
        const bool presa = invio == uscita::Invio::Accettato;
        EXPECT_EQ(stampadocumento(r.chiave, "fv", 3), presa);
        EXPECT_EQ(stampati.size(), presa ? 3u : 1u);
        EXPECT_EQ(messaggiotest::prendi().size(), presa ? 0 : 1);
    }
}

} // namespace
