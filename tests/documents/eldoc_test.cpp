// The list of issued documents: one kind in the order of its numbers, the date range, the
// headings, and the copy into the spreadsheet.
#include "common/guida.h"
#include "documentiemessi.h"
#include "documents/ELDOC.h"
#include "office/Foglio.h"
#include "office/esporta.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Follows the issued documents from the "xx" records to the list, the window's grid and the
// spreadsheet. The first two tests call elencodocumentiemessi directly; the others click through
// ELDOC, whose command2 fills Grid1 and whose riempifoglio() copies that grid out, so the list has
// to be loaded before it is exported. The set-up stores five documents of three kinds out of
// number order, which lets the tests tell sorting and filtering from mere storage order.
class ElencoDocumenti : public DocumentiEmessi {
protected:
    void SetUp() override {
        DocumentiEmessi::SetUp();
        // Stored first although its number sorts last among the invoices.
        memorizza(documento(TipoDocumento::Fattura, "20015", "20260310", codicebianchi, 50));
        memorizza(documento(TipoDocumento::Fattura, "00012", "20260301", codicerossi, 1234.5));
        memorizza(documento(TipoDocumento::NotaCredito, "00003", "20260305", codicerossi, 10));
        // No account has this client code, so the document tests the row of a client that cannot
        // be named.
        memorizza(documento(TipoDocumento::Fattura, "00013", "20260331", "09999", 200));
        // Shares number, date and client with an invoice: only the kind and the total tell them
        // apart.
        memorizza(documento(TipoDocumento::Proforma, "00012", "20260301", codicerossi, 7));
    }
    void TearDown() override {
        // The sheet is reached through foglioaperto(), not through a test's window, so it is
        // dropped here and does not pass to the next test.
        scaricafoglio();
        DocumentiEmessi::TearDown();
    }
    // Needs a header item in every column, since Qt returns null for one never set; a blank
    // heading is fine.
    static QStringList intestazioni(const QTableWidget* g) {
        QStringList t;
        for (int c = 0; c < g->columnCount(); ++c)
            t << g->horizontalHeaderItem(c)->text();
        return t;
    }
    static QStringList colonna(const QTableWidget* g, int c) {
        QStringList t;
        for (int r = 0; r < g->rowCount(); ++r)
            t << g->item(r, c)->text();
        return t;
    }
};

TEST_F(ElencoDocumenti, OneKindInTheOrderOfItsNumbers) {
    const auto righe = elencodocumentiemessi(TipoDocumento::Fattura);
    ASSERT_EQ(righe.size(), 3u);
    // Stored as "00012", "20260301" and 1234.5: the list drops the leading zeros and writes date
    // and amount in the Italian form.
    EXPECT_EQ(righe[0], QStringList({"12", "01/03/2026", rossi, "", "1.234,50"}));
    // The unknown client leaves the name empty, but the document keeps its row.
    EXPECT_EQ(righe[1], QStringList({"13", "31/03/2026", "", "", "200,00"}));
    EXPECT_EQ(righe[2], QStringList({"20015", "10/03/2026", bianchi, "", "50,00"}));
    EXPECT_EQ(elencodocumentiemessi(TipoDocumento::NotaCredito).size(), 1u);
    // 7,00 is the proforma's total; the invoice with the same number would give 1.234,50.
    EXPECT_EQ(elencodocumentiemessi(TipoDocumento::Proforma).at(0).at(4), "7,00");
    EXPECT_EQ(apertearchivio("xx"), 0);
}

TEST_F(ElencoDocumenti, TheDateRangeIncludesBothEnds) {
    struct Caso {
        const char *dal, *al;
        QStringList numeri;
    };
    // The first case has an invoice on each end. The second lists 13 of 31 March before 20015 of
    // 10 March, so the order stays by number, not by date. The third falls strictly between two
    // invoices and contains only the credit note of 5 March, which must not appear. The last is a
    // reversed range, which lists nothing.
    const Caso casi[] = {
        {"20260301", "20260310", {"12", "20015"}},
        {"20260310", "20260331", {"13", "20015"}},
        {"20260302", "20260309", {}},
        {"20260331", "20260301", {}},
    };
    for (const Caso& c : casi) {
        QStringList numeri;
        for (const QStringList& r : elencodocumentiemessi(TipoDocumento::Fattura, c.dal, c.al))
            numeri << r[0];
        EXPECT_EQ(numeri, c.numeri) << c.dal << " " << c.al;
    }
}

TEST_F(ElencoDocumenti, TheWindowChecksTheDatesOnlyForARange) {
    ELDOC w;
    EXPECT_EQ(intestazioni(w.Grid1),
              QStringList({"N.", "Data", "Ragione sociale", "Città", "Tot. merce", "Tot. fattura",
                           "Data spediz.", "Vettore", "N. colli", "Peso lordo"}));
    // The grid keeps its ten columns; those the loaded list does not use get blank headings.
    const QStringList cinque = {
        "N.", "Data", "Ragione sociale", "Città", "Tot. fattura", "", "", "", "", ""};
    // "Tutti" lists every document whatever the dates hold.
    w.text2->setText("31/02/2026");
    w.command2->click();
    EXPECT_EQ(intestazioni(w.Grid1), cinque);
    EXPECT_EQ(colonna(w.Grid1, 0), QStringList({"12", "13", "20015"}));
    // The mask leaves out any vertical alignment stored in the same flags.
    EXPECT_EQ(w.Grid1->item(0, 4)->textAlignment() & Qt::AlignRight, Qt::AlignRight);

    // A choice empties the list; an invalid first date lists nothing.
    w.Option14->click();
    EXPECT_EQ(w.Grid1->rowCount(), 0);
    // The first box still holds 31/02/2026, which "Tutti" ignored and the range now refuses.
    w.command2->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data inserita non è valida"});
    EXPECT_EQ(w.Grid1->rowCount(), 0);
    // Both boxes empty: today, when nothing was issued.
    w.text2->clear();
    w.text3->clear();
    w.command2->click();
    EXPECT_EQ(w.text2->text(), oggiprova);
    EXPECT_EQ(w.text3->text(), oggiprova);
    EXPECT_EQ(w.Grid1->rowCount(), 0);
    // The earlier message was taken by prendi(), so anything found here would come from this
    // search: an empty result is not reported.
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // A date of another year.
    w.text2->setText("01/03/2026");
    w.text3->setText("10/03/2025");
    w.command2->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data inserita non è valida"});
    w.text3->setText("10/03/2026");
    w.command2->click();
    // Invoice 13, of 31 March, falls outside the range.
    EXPECT_EQ(colonna(w.Grid1, 0), QStringList({"12", "20015"}));
    w.Option2->click();
    w.text2->setText("01/01/2026");
    w.command2->click();
    // The end date is still 10/03/2026, so the range takes in the credit note of 5 March.
    EXPECT_EQ(colonna(w.Grid1, 0), QStringList({"3"}));
}

TEST_F(ElencoDocumenti, TheSheetTakesTheTotalsAsNumbers) {
    // The grid shows a name as it is: the sheet takes it so, "&&" included.
    RecPc b;
    // The whole record is read and written back with only the name changed, before command2 loads
    // the grid that the sheet copies.
    ASSERT_EQ(leggirecord(hpc, 0, vmx::ModeEqual, codicebianchi, b), 0);
    b.descrizione = "Bianchi && Co";
    ASSERT_EQ(scrivirecord(hpc, codicebianchi, b, vmx::PutReplace), 0);
    ELDOC w;
    w.command2->click();
    // With 0 the grid goes to the program's own sheet, which foglioaperto() returns; the next test
    // sets 1 and gets a workbook file.
    letturaparam.pg_test_excel = 0;
    w.riempifoglio();
    Foglio* foglio = foglioaperto();
    ASSERT_NE(foglio, nullptr);
    const QTableWidget* f = foglio->F1Book1;
    EXPECT_EQ(f->item(0, 4)->text(), "Tot. fattura");
    // Row 0 of the sheet holds the headings, so each grid row lands one row lower: Bianchi, third
    // in the list, is in row 3.
    EXPECT_EQ(f->item(1, 0)->text(), "12");
    EXPECT_EQ(f->item(1, 2)->text(), rossi);
    EXPECT_EQ(f->item(3, 2)->text(), "Bianchi && Co");
    const QVariant totale = f->item(1, 4)->data(Qt::EditRole);
    EXPECT_EQ(totale.typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(totale.toDouble(), 1234.5);
    EXPECT_EQ(f->item(3, 4)->data(Qt::EditRole).toDouble(), 50.0);
    EXPECT_EQ(f->item(1, 4)->data(Foglio::ruoloformato).toString(), "#.##0,00");
    EXPECT_TRUE(f->item(1, 0)->data(Foglio::ruoloformato).toString().isEmpty());
}

TEST_F(ElencoDocumenti, TheWorkbookHoldsTheTotalsAsNumbers) {
    ELDOC w;
    w.command2->click();
    letturaparam.pg_test_excel = 1;
    letturaparam.pg_percorso_excel = "/opt/foglio/foglio";
    // Answers that the program started without starting any, so the test needs no spreadsheet
    // installed and only the written file counts.
    impostaavviatoreprogramma([](const QString&, const QStringList&) { return true; });
    w.riempifoglio();
    // Takes the replacement away again, as it is set outside the window and would outlast this
    // test.
    impostaavviatoreprogramma({});
    QProcess unzip;
    // An xlsx file is a zip archive; -p sends the sheet's XML to standard output. The test fails
    // here if unzip is not installed.
    unzip.start("unzip", {"-p", cartelladati + "Temp/Foglio1.xlsx", "xl/worksheets/sheet1.xml"});
    ASSERT_TRUE(unzip.waitForFinished());
    const QString foglio = QString::fromUtf8(unzip.readAllStandardOutput());
    // E2 is a number cell (no shared or inline string) holding 1234.5.
    const qsizetype e2 = foglio.indexOf("r=\"E2\"");
    ASSERT_GE(e2, 0) << foglio.toStdString();
    // Cuts the text at the cell's closing tag, so a string type or value in another cell cannot
    // affect the checks.
    const QString cella = foglio.mid(e2, foglio.indexOf("</c>", e2) - e2);
    EXPECT_FALSE(cella.contains("t=\"s\"") || cella.contains("inlineStr")) << cella.toStdString();
    EXPECT_TRUE(cella.contains("<v>1234.5</v>")) << cella.toStdString();
}

} // namespace
