// What the issue window takes from a schema and from a proforma: the lines of a schema with
// amounts 0, the client, lines, rows and total of a proforma, its own number and date kept.
#include "documentiemessi.h"
#include "documents/CARPROF.h"
#include "documents/EMSERV.h"
#include "documents/REGSCHE2.h"
#include "documents/VISSH2.h"
#include "printing/cartelladocumenti.h"
#include "support/modale.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using testsupport::rispondimodale;

// Drives the issue window through its two modal choosers, VISSH2 behind Command56 and CARPROF
// behind Command7, and compares the document's boxes before and after each answer. The set-up adds
// the layout "Prova", the name documento() writes into its records, to what the base class
// prepares. Each test stores its schemas or proforma first, then builds the window and fills some
// boxes. rispondimodale takes the click that opens the chooser and the answer given inside it, so
// the checks that follow see the document after the chooser has closed.
class Caricamenti : public DocumentiEmessi {
protected:
    void SetUp() override {
        DocumentiEmessi::SetUp();
        aprimodulo2();
        ASSERT_EQ(scrivimodulo(QStringLiteral("Prova"), moduloprova(10)), 0);
        chiudimodulo2();
    }
};

TEST_F(Caricamenti, ASchemaFillsTheLinesWithAmountsZero) {
    QStringList cinquanta;
    for (int n = 1; n <= 50; ++n)
        cinquanta << QStringLiteral("Voce %1").arg(n);
    ASSERT_TRUE(registraschema("Lungo", cinquanta));
    ASSERT_TRUE(registraschema("Breve", {"Sopralluogo", "Relazione"}));
    EMSERV w;
    DocumentoVideo& d = *w.documento;
    d.text3->setText(rossi);
    d.Des[1]->setText("scritta");
    d.Importo[1]->setText("500");
    d.Des[7]->setText("altra");
    d.sommarighe();
    // The row must hold a sum now, or its zero after the load would prove nothing.
    ASSERT_FALSE(d.righe->imponibile[0]->text().isEmpty());
    // Left without a choice, the document stays as it was.
    rispondimodale<VISSH2>([&] { w.Command56->click(); }, [](VISSH2* s) { s->Command2->click(); });
    EXPECT_EQ(d.Des[1]->text(), "scritta");
    rispondimodale<VISSH2>([&] { w.Command56->click(); },
                           [](VISSH2* s) {
                               s->combo1->setCurrentText("Breve");
                               s->command1->click();
                           });
    EXPECT_EQ(d.Des[1]->text(), "Sopralluogo");
    EXPECT_EQ(d.Des[2]->text(), "Relazione");
    EXPECT_TRUE(d.Des[7]->text().isEmpty());
    // Amounts are compared, not texts, so the check does not depend on how a zero is written.
    for (int n = 1; n <= 50; ++n)
        EXPECT_EQ(importocasella(d.Importo[static_cast<size_t>(n)]->text()), Importo()) << n;
    EXPECT_EQ(importocasella(d.righe->imponibile[0]->text()), Importo());
    EXPECT_EQ(d.text3->text(), rossi);
    rispondimodale<VISSH2>([&] { w.Command56->click(); },
                           [](VISSH2* s) {
                               s->combo1->setCurrentText("Lungo");
                               s->command1->click();
                           });
    EXPECT_EQ(d.Des[1]->text(), "Voce 1");
    EXPECT_EQ(d.Des[50]->text(), "Voce 50");
}

TEST_F(Caricamenti, AProformaBringsItsDocumentAndLeavesNumberAndDate) {
    RecXx p = parcellaesempio(TipoDocumento::Proforma, "00007");
    // A line with a description but no amount, for the check on its kind box below.
    p.righe_importo[3] = 0;
    p.righe_descrizione[3] = "Senza importo";
    memorizza(p);
    EMSERV w;
    DocumentoVideo& d = *w.documento;
    // Both differ from the proforma's own 7 and 16/12/2026, so a value taken from it would show.
    d.text1->setText("15");
    d.text2->setText("10/12/2026");
    d.Des[9]->setText("resta?");
    // "&Annulla": nothing changes.
    rispondimodale<CARPROF>([&] { w.Command7->click(); }, [](CARPROF* c) { c->command2->click(); });
    EXPECT_EQ(d.Des[9]->text(), "resta?");
    rispondimodale<CARPROF>([&] { w.Command7->click(); },
                            [](CARPROF* c) {
                                c->text3->setText("7");
                                c->command1->click();
                            });
    EXPECT_EQ(d.text1->text(), "15");
    EXPECT_EQ(d.text2->text(), "10/12/2026");
    EXPECT_EQ(d.text3->text(), rossi);
    EXPECT_EQ(d.Des[1]->text(), "Onorari");
    EXPECT_EQ(d.Des[2]->text(), "Spese");
    EXPECT_EQ(d.ComboX[2]->currentIndex(), 1);
    // The window is never shown, so isVisible() would be false for every box; isVisibleTo() tells
    // whether this one was itself hidden.
    EXPECT_FALSE(d.ComboX[3]->isVisibleTo(&w));
    EXPECT_TRUE(d.Des[9]->text().isEmpty());
    EXPECT_EQ(d.righe->controp[2]->text(), cassaprev);
    EXPECT_EQ(d.righe->importoPrev[2]->text(), "40,00");
    EXPECT_EQ(d.righe->PercRA[4]->text(), "20");
    // Fees 1.000,00, expenses 100,00, fund 40,00 and VAT 228,80, less the withholding of 200,00.
    EXPECT_EQ(d.text6->text(), "1.168,80");
    EXPECT_EQ(importocasella(d.xxTotIva->text()), Importo::dadouble(228.80));
    // The proforma itself stays as it was.
    EXPECT_EQ(documenti().size(), 1u);
    EXPECT_EQ(documenti().begin()->second, p);
}

} // namespace
