// Finding an issued document by kind, series and number, and the windows that only show or
// print what they find: the viewing window and the reprint window.
#include "documentiemessi.h"
#include "documents/RISTDOC2.h"
#include "documents/VISDOC.h"
#include "printing/cartelladocumenti.h"
#include "support/modale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Stores issued documents and finds them again, first through trovadocumento alone, then through
// the VISDOC and RISTDOC2 windows. The fixtures build on one another: TrovaDocumento adds three
// documents to its base, and Ristampa adds a form, page settings and printing services that record
// instead of print. A search leaves its outcome in the globals valorepassato, indicedocumento,
// esitodocumento and letturaxx, while the printing tests read chiavedocumento and tipodocumento.
// These hold the latest operation only, so they are checked before the next one starts.
class TrovaDocumento : public DocumentiEmessi {
protected:
    void SetUp() override {
        DocumentiEmessi::SetUp();
        fattura =
            memorizza(documento(TipoDocumento::Fattura, "00042", "20260315", codicerossi, 1220));
        nota = memorizza(
            documento(TipoDocumento::NotaCredito, "20007", "20260401", codicebianchi, 50));
        proforma =
            memorizza(documento(TipoDocumento::Proforma, "00007", "20260502", codicerossi, 300));
    }
    // The keys that memorizza returned for the three documents. Tests compare with them rather
    // than assume what a key looks like.
    QString fattura, nota, proforma;
};

TEST_F(TrovaDocumento, KindSeriesAndNumberMakeTheKeyOfTheKindsIndex) {
    struct Caso {
        const char* nome;
        TipoDocumento tipo;
        int numero;
        bool sezionale;
        QString testo, chiave;
    };
    // The number is padded to five digits and the separate series puts a 2 in the first place: 7
    // gives 00007 in the main series and 20007 in the separate one. The text is built even when
    // nothing is found, which an empty chiave stands for.
    const Caso casi[] = {
        {"fee note 42", TipoDocumento::Fattura, 42, false, "00042", fattura},
        {"separate-series credit note 7", TipoDocumento::NotaCredito, 7, true, "20007", nota},
        {"credit note 7 of the main series", TipoDocumento::NotaCredito, 7, false, "00007", ""},
        {"proforma 7", TipoDocumento::Proforma, 7, false, "00007", proforma},
        {"a proforma has no separate series", TipoDocumento::Proforma, 7, true, "20007", ""},
        {"an invoice number is no credit note", TipoDocumento::NotaCredito, 42, false, "00042", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Emptied for each case, so that a record left by the previous search cannot pass for the
        // one just found.
        letturaxx = RecXx{};
        EXPECT_EQ(trovadocumento(c.tipo, c.numero, c.sezionale), c.chiave);
        EXPECT_EQ(valorepassato, c.testo);
        EXPECT_EQ(indicedocumento, static_cast<int16_t>(c.tipo));
        EXPECT_EQ(esitodocumento == 0, !c.chiave.isEmpty());
        if (!c.chiave.isEmpty()) {
            EXPECT_EQ(letturaxx, documenti()[c.chiave]);
        }
    }
    EXPECT_TRUE(trovadocumento(TipoDocumento::Fattura, 0, false).isEmpty());
    // Each search, successful or not, must have closed what it opened.
    EXPECT_EQ(apertearchivio("xx"), 0);
}

TEST_F(TrovaDocumento, TheViewShowsTheLinesUpToTheLastDescription) {
    RecXx d = documento(TipoDocumento::Fattura, "00043", "20260316", codicerossi, 1234.5);
    d.righe_descrizione[1] = "Prima";
    d.righe_importo[1] = 1000;
    // An amount without a description still gets its row, because a described line follows it.
    d.righe_descrizione[2] = "";
    d.righe_importo[2] = 200;
    d.righe_descrizione[3] = QString(80, u'x');
    d.righe_importo[3] = 0;
    d.righe_importo[4] = 34.5; // after the last description: not shown
    const QStringList righe = righevisualizzazione(d);
    ASSERT_EQ(righe.size(), 3);
    for (const QString& r : righe)
        EXPECT_EQ(r.size(), 79);
    // A row is 65 characters of description and 14 of right-aligned amount, 79 in all: "1.000,00"
    // takes 8, so 6 spaces precede it. Longer descriptions are cut at 65, and a zero amount is
    // left blank.
    EXPECT_EQ(righe[0], QStringLiteral("Prima").leftJustified(65) + "      1.000,00");
    EXPECT_EQ(righe[1], QString(65, u' ') + "        200,00");
    EXPECT_EQ(righe[2], QString(65, u'x') + QString(14, u' '));

    RecXx sola;
    // Lines count from index 1, so a sole description at 12 gives 12 rows, the eleven empty ones
    // before it included.
    sola.righe_descrizione[12] = "Ultima";
    EXPECT_EQ(righevisualizzazione(sola).size(), 12);
    EXPECT_TRUE(righevisualizzazione(RecXx{}).isEmpty());
}

TEST_F(TrovaDocumento, TheViewFindsShowsAndEmptiesOnEveryChange) {
    RecXx d = documento(TipoDocumento::Fattura, "00043", "20260316", "09999", 1234.5);
    memorizza(d);
    VISDOC w;
    w.scelta->text3->setText("42");
    // The window is not shown in this test, so no focus change can start the search and it is
    // called directly.
    w.cerca();
    EXPECT_EQ(w.Label3->text(), "15/03/2026");
    EXPECT_EQ(w.Label5->text(), rossi);
    EXPECT_EQ(w.List1->count(), 1);
    EXPECT_EQ(w.Label12->text(), "1.220,00");
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    // A client gone from the chart: told, the rest still shown.
    w.scelta->text3->setText("43");
    w.cerca();
    // prendi also removes the messages it returns, so the later check for none concerns only what
    // follows.
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"Il nominativo non risulta registrato nel piano dei conti"});
    EXPECT_TRUE(w.Label5->text().isEmpty());
    EXPECT_EQ(w.Label12->text(), "1.234,50");
    EXPECT_EQ(w.List1->count(), 1);

    // Another kind empties the display; the number of no credit note finds nothing.
    w.scelta->Option2->click();
    EXPECT_EQ(w.List1->count(), 0);
    EXPECT_TRUE(w.Label3->text().isEmpty() && w.Label12->text().isEmpty());
    w.cerca();
    EXPECT_EQ(w.List1->count(), 0);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // The series box empties the number too.
    w.scelta->Check15->click();
    EXPECT_TRUE(w.scelta->text3->text().isEmpty());
}

TEST_F(TrovaDocumento, TheViewSearchesWhenTheNumberIsLeft) {
    VISDOC w;
    w.show();
    w.activateWindow();
    // Focus events reach the box only in an active window, and the search under test depends on
    // them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.scelta->text3->setFocus(Qt::TabFocusReason);
    Tastiera::scrivi("42");
    Tastiera::tasto(Qt::Key_Tab);
    EXPECT_EQ(w.Label5->text(), rossi);
    EXPECT_EQ(w.List1->count(), 1);
    // Back into the box: the display empties until it is left again.
    w.scelta->text3->setFocus(Qt::BacktabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(w.List1->count(), 0);
}

// Makes printing possible without a printer: the replaced invia adds chiavedocumento to stampati
// and reports acceptance. The length of stampati is thus the number of copies sent, and its
// entries tell which document each was.
class Ristampa : public TrovaDocumento {
protected:
    void SetUp() override {
        TrovaDocumento::SetUp();
        aprimodulo2();
        ASSERT_EQ(scrivimodulo(QStringLiteral("Prova"), moduloprova(10)), 0);
        chiudimodulo2();
        marginesinistro = marginealto = QStringLiteral("15mm");
        caratterestampa = QStringLiteral("Courier New");
        dimensionecarattere = 10;
        uscita::servizi().stampanti = [] { return QStringList{QStringLiteral("Ufficio")}; };
        uscita::servizi().invia = [this](QPrinter&, const Documento&) {
            stampati.push_back(chiavedocumento);
            return uscita::Invio::Accettato;
        };
    }
    // The services are restored before the fixture goes away, because the invia set in SetUp holds
    // a pointer to it. The base clean-up comes last.
    void TearDown() override {
        if (antepcaricato()) antep().scarica();
        uscita::ripristina();
        TrovaDocumento::TearDown();
    }
    QStringList stampati;
};

TEST_F(Ristampa, TheCopiesAskedPrintTheStoredDocument) {
    RISTDOC2 w;
    w.scelta->text3->setText("42");
    w.cerca();
    EXPECT_EQ(w.Label3->text(), "15/03/2026");
    EXPECT_EQ(w.Label5->text(), rossi);
    w.Combo2->setCurrentText("2");
    w.command1->click();
    EXPECT_EQ(stampati, QStringList({fattura, fattura}));
    EXPECT_EQ(tipodocumento, "fv");
    EXPECT_EQ(mostraanteprima, 0);

    // The separate-series credit note, once more at once.
    stampati.clear();
    w.scelta->Option2->click();
    EXPECT_TRUE(w.Label3->text().isEmpty());
    w.scelta->Check15->click();
    w.scelta->text3->setText("7");
    w.Combo2->setCurrentText("1");
    // cerca is not called this time: printing has to work from the kind, series and number as they
    // stand. Each click sends one copy, so two clicks give two entries.
    w.command1->click();
    w.command1->click();
    EXPECT_EQ(stampati, QStringList({nota, nota}));
    EXPECT_EQ(tipodocumento, "nc");
}

TEST_F(Ristampa, NothingPrintsWithoutADocument) {
    RISTDOC2 w;
    // Three ways to have no document: no number, zero, and a number that was not stored.
    for (const char* numero : {"", "0", "99"}) {
        w.scelta->text3->setText(numero);
        w.command1->click();
    }
    // The proforma is not looked up in the separate series.
    w.scelta->Option3->click();
    w.scelta->Check15->click();
    // Proforma 7 does exist as 00007, so it is the ticked series box that keeps it from being
    // printed.
    w.scelta->text3->setText("7");
    w.command1->click();
    EXPECT_TRUE(stampati.isEmpty());
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

TEST_F(Ristampa, WithThePreviewEachCopyIsShownInTurn) {
    RISTDOC2 w;
    w.scelta->Option3->click();
    w.scelta->text3->setText("7");
    w.Check1->setChecked(true);
    w.Combo2->setCurrentText("3");
    int anteprime = 0;
    // Holds the waiters through pointers, so the vector can grow inside a running callback without
    // moving the waiter that called it.
    std::vector<std::unique_ptr<testsupport::AttesaModale>> attese;
    std::function<void(ANTEP*)> chiudi = [&](ANTEP* a) {
        ++anteprime;
        EXPECT_EQ(tipodocumento, "fp");
        EXPECT_EQ(chiavedocumento, proforma);
        // The next waiter is set before this preview closes, since the next copy's preview opens
        // within the same click on command1. After the third none is added.
        if (anteprime < 3) attese.push_back(testsupport::quandomodale<ANTEP>(chiudi));
        a->command3->click();
    };
    attese.push_back(testsupport::quandomodale<ANTEP>(chiudi));
    w.command1->click();
    // Drops the waiters while chiudi still exists; being declared after them, it would otherwise
    // be destroyed first.
    attese.clear();
    EXPECT_EQ(anteprime, 3);
    // Closing a preview with command3 sends nothing to the printer.
    EXPECT_TRUE(stampati.isEmpty());
}

} // namespace
