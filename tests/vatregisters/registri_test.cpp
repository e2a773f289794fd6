/*
 * Checks the sales and purchase VAT registers, from the lines laid out on a page to the progress
 * stored after a definitive print. The fixture fills a test company, sets font, margins and lines
 * a page in shared globals, and swaps the printer for a hook that notes job names and page counts.
 * Tests write VAT rows, then compose a register and compare its lines, print it and read the pages
 * back from the preview's surface, or work the STRIV and STRIA windows. Later tests make output or
 * disk reads fail and check that progress does not move.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "common/slotiva.h"
#include "engine/faultvfs.h"
#include "printing/ANTEP.h"
#include "printing/caratteri.h"
#include "printing/rapporto.h"
#include "printing/superficie.h"
#include "printing/uscita.h"
#include "support/azienda.h"
#include "support/lettureguaste.h"
#include "support/modale.h"
#include "support/record.h"
#include "support/righeregistro.h"
#include "support/uscitafallita.h"
#include "vatregisters/STRIA.h"
#include "vatregisters/STRIV.h"
#include "vatregisters/progresso.h"
#include "vatregisters/registri.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <tuple>
#include <utility>

namespace {

using testregistri::acquisto;
using testregistri::vendita;

using testregistri::b;
using testregistri::d;
using testregistri::s;
const QString macron(QChar(0x00AF));

// Gives each test a fresh company with two customers and one supplier. Expected lines are built as
// literal text, so a change to a column width or a heading shows up here as a string difference.
class RegistriTest : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        impostacostanti();
        // These settings are globals that outlive a test. A test may overwrite them, as the paging
        // tests do, because the next SetUp puts them back before anything is laid out.
        righepagina = 65;
        caratterestampa = QStringLiteral("Courier New");
        dimensionecarattere = 8;
        marginesinistro = QStringLiteral("10mm");
        marginealto = QStringLiteral("10mm");
        uscita::servizi().stampanti = [] { return QStringList{QStringLiteral("Ufficio")}; };
        // Stands in for sending a job to the printer: it notes the page count and the job's name
        // and reports the job as accepted. The lambda holds the fixture's address, so it must not
        // stay installed after the test ends.
        uscita::servizi().invia = [this](QPrinter& stampante, const Documento& documento) {
            stampate.push_back(static_cast<int>(documento.pagine.size()));
            nomi << stampante.docName();
            return uscita::Invio::Accettato;
        };
        conto("80001", "Rossi Mario", "c");
        conto("80002", "Enti Pubblici Spa", "c");
        conto("90001", "Fornitore Uno", "f");
    }
    // The output services are put back before the base class takes the company down, so the hook
    // that points into this fixture is gone first.
    void TearDown() override {
        uscita::ripristina();
        AziendaTest::TearDown();
    }
    // Inserts one account and expects status 0. The assertion is fatal only inside this helper: on
    // a failure it returns from here and the calling test carries on.
    static void conto(const char* codice, const char* nome, const char* tipo) {
        ASSERT_EQ(scrivirecord(hpc, QString::fromLatin1(codice),
                               testsupport::vocepiano(QString::fromLatin1(codice),
                                                      QString::fromLatin1(nome),
                                                      QString::fromLatin1(tipo), "00001"),
                               vmx::PutInsert),
                  0);
    }
    // March: an invoice of three rows, a gap (1 then 3) with a split-payment invoice, a credit
    // note, a document of the separate register and an April row that belongs to no March print.
    void marzo() {
        // Three rows with the same number and date make one invoice. Its total is repeated on
        // every row: 1000 + 220 + 500 + 50 + 200 = 1970.
        scrivi(vendita("00001", "05/03/2026", "80001", 1000, "22", "22", 220, 1970));
        scrivi(vendita("00001", "05/03/2026", "80001", 500, "10", "10", 50, 1970));
        scrivi(vendita("00001", "05/03/2026", "80001", 200, "E", "0", 0, 1970));
        // With split payment the document total leaves the tax out, so it is 1000 and not 1220.
        // Number 2 does not exist, which gives the gap from 1 to 3.
        RecIv split = vendita("00003", "10/03/2026", "80002", 1000, "22", "22", 220, 1000);
        split.split_payment = QStringLiteral("1");
        scrivi(split);
        scrivi(vendita("20005", "12/03/2026", "80001", 300, "22", "22", 66, 366));
        scrivi(vendita("00004", "15/03/2026", "80001", -100, "22", "22", -22, -122));
        scrivi(vendita("00005", "01/04/2026", "80001", 50, "22", "22", 11, 61));
    }
    // Sets the month and leaves the other options at their defaults. The tests show what those
    // are: numbering starts at 1, no page numbers, and purchase totals on a page of their own.
    static OpzioniRegistro mese(int m) {
        OpzioniRegistro o;
        o.mese = m;
        return o;
    }
    // The seven lines that open a page, indexes 0 to 6, with a full-width rule at both ends. Two
    // column-head lines follow at 7 and 8, so the first separator stands at index 9 and the first
    // document at 10; the fixed indexes in the tests rest on this. The width is 97 for sales and
    // 98 for purchases.
    static QStringList testata(const QString& titolo, int larghezza) {
        return {QString(larghezza, QChar(0x00AF)),
                titolo,
                "Azienda di prova",
                "Via Roma 1",
                "Milano",
                "P.IVA 01234567890",
                QString(larghezza, QChar(0x00AF))};
    }
    // Reads a page back from the preview's surface, which still holds the last printout after the
    // job has gone. Page numbers start at 1 here, while the composed register's vector starts at
    // 0.
    static QStringList testipagina(int pagina) {
        QStringList linee;
        for (const TestoPagina& t : antep().superficie().testipagina(pagina))
            linee.append(t.testo);
        return linee;
    }

    testregistri::Scrittore scrivi;
    // One entry for each job that reached the hook, holding its number of pages. An empty vector
    // therefore means that nothing was sent.
    std::vector<int> stampate;
    QStringList nomi; // the jobs' names in the printer's queue
};

// Of the rows written for March, number 20005 belongs to the separate register and number 5 is
// dated April, so three documents remain and are numbered 1 to 3. The totals by code come from all
// their rows: at 22% the taxable amount is 1000 + 1000 - 100 = 1900 and the tax 220 + 220 - 22 =
// 418. Split payment is shown again below the totals but is already part of them.
TEST_F(RegistriTest, SalesMonthLinesAtTheirColumnsAndTotalsByCode) {
    marzo();
    const RegistroComposto r = componiregistrovendite(mese(3), righepagina);
    ASSERT_EQ(r.pagine.size(), 1u);
    const QString sep(97, QLatin1Char('-'));
    // The note fills 15 characters and the last column 10. Together with 6 + 30 + 10 + 5 + 10 + 10
    // + 1 before them they make the 97 characters of the line.
    const QString nota22 = s("Ordinaria 22%", 15) + b(10);
    QStringList attese = testata(b(23) + "REGISTRO IVA VENDITE    Mese: Marzo  Anno: 2026", 97);
    attese << s("N.    Data reg.   Fatt. Data", 91)
           << "      Ragione sociale/Descrizione   Imponibile Aliq.  Imposta Tot.Fatt. Note" +
                  b(12);
    attese << sep << "00001 05/03/2026      1 05/03/2026"
           << b(6) + s("Rossi Mario", 30) + "   1000,00" + "   22" + "    220,00" + "   1970,00 " +
                  nota22
           << b(36) + "    500,00" + "   10" + "     50,00" + b(10) + " " + s("Ridotta 10%", 15) +
                  b(10)
           << b(36) + "    200,00" + b(5) + b(10) + b(10) + " " + s("Esente art. 10", 15) + b(10)
           << sep << "00002 10/03/2026      3 10/03/2026"
           << b(6) + s("Enti Pubblici Spa", 30) + "   1000,00   22    220,00   1000,00 " +
                  s("Split payment", 15) + b(10)
           << sep << "00003 15/03/2026      4 15/03/2026"
           << b(6) + s("Rossi Mario", 30) + "   -100,00   22    -22,00   -122,00 " + nota22
           << QString(97, QChar(0x00AF)) << "T O T A L I"
           << "Aliquota             Imponibile       Imposta"
           << "22  " + b(13) + d("1.900,00", 14) + d("418,00", 14)
           << "10  " + b(13) + d("500,00", 14) + d("50,00", 14)
           << s("Esente art. 10", 17) + d("200,00", 14) + b(14) << QString(50, QChar(0x00AF))
           << b(17) + d("2.600,00", 14) + d("468,00", 14) << QString(50, QChar(0x00AF)) << ""
           << "Split payment    " + d("1.000,00", 14) + d("220,00", 14)
           << QString(50, QChar(0x00AF));
    EXPECT_EQ(r.pagine[0], attese);
    // A line may be shorter than the page, like a document's first line, but a longer one would
    // run past the rule.
    for (const QString& linea : r.pagine[0])
        EXPECT_LE(linea.size(), 97) << linea.toStdString();
    EXPECT_EQ(r.ultimoprogressivo, 3);
    // The gap is found between document numbers, 1 then 3, and not between the register's own
    // progressive numbers, which run on without a break.
    EXPECT_EQ(r.salti, QStringList{"Salto fattura dal numero: 1- 3"});
}

// Four documents stand on the days just inside and just outside March. Numbering follows what is
// selected: the document of 01/03 is 00001 in the March print, but 00002 in the range that starts
// on 28/02.
TEST_F(RegistriTest, AMonthOrARangeTakesItsFirstAndLastDayAndNothingAround) {
    const char* const date[] = {"28/02/2026", "01/03/2026", "31/03/2026", "01/04/2026"};
    for (int i = 0; i < 4; ++i) {
        // Kept in a named variable because constData() is used by two statements below; a
        // temporary would be gone after the first.
        const QByteArray numero = QString::number(i + 1).rightJustified(5, '0').toLatin1();
        scrivi(vendita(numero.constData(), date[i], "80001", 100, "22", "22", 22, 122));
        scrivi(acquisto(numero.constData(), date[i], "A1", date[i], "90001", 100, "22", "22", 22,
                        122));
    }
    // The entry lines' start: progressive number and registration date.
    static const QRegularExpression entrata(QStringLiteral("^\\d{5} \\d\\d/\\d\\d/\\d{4}"));
    // Picks the entry lines out of the pages by their pattern and keeps 16 characters: five
    // digits, a blank and a ten-character date. Headings, separators and name lines do not match,
    // so the result does not depend on where the entries stand.
    const auto voci = [](const RegistroComposto& r) {
        QStringList trovate;
        for (const QStringList& pagina : r.pagine)
            for (const QString& riga : pagina)
                if (entrata.match(riga).hasMatch()) trovate << riga.left(16);
        return trovate;
    };
    // Both ends of a range belong to it, so this two-day range takes one document from February
    // and one from March.
    OpzioniRegistro intervallo;
    intervallo.periodo = true;
    intervallo.dal = "28/02/2026";
    intervallo.al = "01/03/2026";
    const struct {
        OpzioniRegistro opzioni;
        QStringList attese;
    } casi[] = {
        {mese(3), {"00001 01/03/2026", "00002 31/03/2026"}},
        {mese(2), {"00001 28/02/2026"}},
        {intervallo, {"00001 28/02/2026", "00002 01/03/2026"}},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(voci(componiregistrovendite(c.opzioni, righepagina)), c.attese);
        EXPECT_EQ(voci(componiregistroacquisti(c.opzioni, righepagina)), c.attese);
    }
}

// Number 20005 is the one row of the March data that this register takes. It is also left out of
// the ordinary register, so a document is printed in one of the two.
TEST_F(RegistriTest, TheSeparateRegisterHoldsOnlyTheSeriesOfTwo) {
    marzo();
    OpzioniRegistro o = mese(3);
    o.sezionale = true;
    o.numeroanno = true;
    o.progressivo = 8;
    const RegistroComposto r = componiregistrovendite(o, righepagina);
    const QStringList& p = r.pagine[0];
    EXPECT_EQ(p[1], b(23) + "REGISTRO IVA VENDITE 2   Mese: Marzo  Anno: 2026");
    EXPECT_EQ(p[7], s("N.    Data reg.   Fatt.      Data", 91));
    EXPECT_EQ(p[9], QString(97, QLatin1Char('-')));
    // The leading 2 of 20005 marks the series and is not printed. What remains is 5, followed by
    // the year because of numeroanno. The progressive number starts from the 8 given in the
    // options, and with one document the last number is 8 as well.
    EXPECT_EQ(p[10], "00008 12/03/2026      5/2026 12/03/2026");
    EXPECT_EQ(p[12], QString(97, QChar(0x00AF))); // one document, then the closing rule
    EXPECT_EQ(r.ultimoprogressivo, 8);
    EXPECT_TRUE(r.salti.isEmpty());
}

// One purchase mixes an ordinary row, a non-deductible row and the posting of the non-deductible
// tax: 1000 + 220 + 300 + 66 = 1586. The totals keep the kinds apart: ordinary 1000 - 100 = 900
// with tax 220 - 22 = 198, non-deductible 300 with 66, exempt 500 without tax.
TEST_F(RegistriTest, PurchaseMonthWithNonDeductibleAndExemptRowsAndTotalsApart) {
    RecIa fattura =
        acquisto("00012", "02/04/2026", "A/15", "01/04/2026", "90001", 1000, "22", "22", 220, 1586);
    scrivi(fattura);
    scrivi(
        acquisto("00012", "02/04/2026", "A/15", "01/04/2026", "90001", 300, "2I", "22", 66, 1586));
    // The posting is derived from the invoice record. On paper it becomes an entry with its own
    // progressive number, no protocol or document data, and its 66,00 in the last column.
    scrivi(testregistri::postazioneindetraibile(fattura, "Iva indetraibile", 66));
    scrivi(acquisto("00013", "05/04/2026", "B1", "05/04/2026", "90001", 500, "E", "", 0, 500));
    scrivi(
        acquisto("00015", "20/04/2026", "NC1", "18/04/2026", "90001", -100, "22", "22", -22, -122));
    const RegistroComposto r = componiregistroacquisti(mese(4), righepagina);
    ASSERT_EQ(r.pagine.size(), 2u);
    const QString sep(98, QLatin1Char('-'));
    const QString titolo = b(23) + "REGISTRO IVA ACQUISTI    Mese: Aprile  Anno: 2026";
    QStringList attese = testata(titolo, 98);
    attese << s("N.    Data Reg.   N.Prot. Data doc.   N.doc.", 90)
           << s("Ragione sociale/Descrizione         Imponibile Aliq.  Imposta  Tot.Fatt. Note", 88)
           << sep << "00001 02/04/2026    12    01/04/2026  A/15"
           << b(6) + s("Fornitore Uno", 30) + "   1000,00  22      220,00   1586,00 " +
                  s("Ordinaria 22%", 15) + b(10)
           << b(36) + "    300,00  22       66,00" + b(10) + " " + s("22% indetraib.", 15) + b(10)
           // the non-deductible posting: an entry of its own with a separator under it
           << sep << "00002 02/04/2026" + b(6) + b(4) + b(2)
           << b(6) + s("Iva indetraibile", 30) + b(10) + b(2) + b(4) + b(10) + "   1586,00 " +
                  b(15) + "     66,00"
           << sep
           // no separator and no gap check after it
           << "00003 05/04/2026    13    05/04/2026  B1"
           << b(6) + s("Fornitore Uno", 30) + "    500,00" + b(2) + b(4) + b(10) + "    500,00 " +
                  s("Esente art. 10", 15) + b(10)
           << sep << "00004 20/04/2026    15    18/04/2026  NC1"
           << b(6) + s("Fornitore Uno", 30) + "   -100,00  22      -22,00   -122,00 " +
                  s("Ordinaria 22%", 15) + b(10)
           << QString(98, QChar(0x00AF));
    EXPECT_EQ(r.pagine[0], attese);
    const QString corta(50, QChar(0x00AF));
    const QString testa = "Aliquota             Imponibile       Imposta";
    // The totals page repeats the heading but carries no column heads, so its first section begins
    // at index 7.
    QStringList totali = testata(titolo, 98);
    totali << "  "
           << "IVA NORMALE" << testa << "22  " + b(13) + d("900,00", 14) + d("198,00", 14) << corta
           << b(17) + d("900,00", 14) + d("198,00", 14) << corta << "  "
           << "  "
           << "IVA INDETRAIBILE" << testa << "22  " + b(13) + d("300,00", 14) + d("66,00", 14)
           << corta << b(17) + d("300,00", 14) + d("66,00", 14) << corta << "  "
           << "  "
           << "ESENTE - NON SOGGETTO"
           << "Articolo           Imponibile  " << s("Esente art. 10", 15) + d("500,00", 14)
           << corta << b(15) + d("500,00", 14) << corta;
    EXPECT_EQ(r.pagine[1], totali);
    // Three documents and the posting make four entries. The gap check compares protocol numbers
    // instead: 12 to 13 is in sequence, 13 to 15 is not.
    EXPECT_EQ(r.ultimoprogressivo, 4);
    EXPECT_EQ(r.salti, QStringList{"Salto protocollo dal numero: 13- 15"});
}

// A supplier's name and a code's description longer than their columns are cut to them, on a
// document's line and on a continuation line alike; shorter ones are filled out.
TEST_F(RegistriTest, PurchaseNamesAndNotesLongerThanTheirColumnsAreCut) {
    conto("90002", "Forniture Industriali Lombarde Srl", "f");
    // The description is 20 characters long and the note column 15, so "Esente art. 10 n. 18" is
    // cut after the blank that follows the 10. The supplier's name loses its last four characters
    // in the same way, at 30.
    RecCiva lungo;
    lungo.codice = QStringLiteral("LX");
    lungo.descrizione = QStringLiteral("Esente art. 10 n. 18");
    // The key is a slot number and not the code itself. Insert-or-replace lets the write succeed
    // whether or not the slot is already taken.
    ASSERT_EQ(scrivirecord(hciva, chiaveslotiva(20), lungo, vmx::PutInsertOrReplace), 0);
    scrivi(acquisto("00021", "03/05/2026", "Z9", "02/05/2026", "90002", 400, "LX", "", 0, 522));
    scrivi(acquisto("00021", "03/05/2026", "Z9", "02/05/2026", "90002", 100, "22", "22", 22, 522));
    const RegistroComposto r = componiregistroacquisti(mese(5), righepagina);
    ASSERT_FALSE(r.pagine.empty());
    const QStringList attese{"00001 03/05/2026    21    02/05/2026  Z9",
                             b(6) + "Forniture Industriali Lombarde" + "    400,00" + b(2) + b(4) +
                                 b(10) + "    522,00 " + "Esente art. 10 " + b(10),
                             b(36) + "    100,00  22       22,00" + b(10) + " " +
                                 s("Ordinaria 22%", 15) + b(10)};
    const QStringList& pagina = r.pagine[0];
    // The document is looked up by its first line, so the check does not depend on the heading's
    // height. indexOf gives -1 when the line is absent, and the fatal assertion below then stops
    // the test and shows the page.
    const qsizetype inizio = pagina.indexOf(attese[0]);
    ASSERT_GE(inizio, 0) << pagina.join(u'\n').toStdString();
    EXPECT_EQ(pagina.mid(inizio, 3), attese);
}

// With no documents the page still has its heading, the closing rule and the sections of totals.
// Turning totaliseparati off keeps them on page one.
TEST_F(RegistriTest, AnEmptyPurchaseMonthPrintsItsSectionsOnTheSamePage) {
    OpzioniRegistro o = mese(5);
    o.totaliseparati = false;
    // Two empty lines go above the heading and push everything down by two: the company's name
    // moves from index 2 to 4, and the closing rule from 9 to 11.
    o.righeiniziali = 2;
    o.numerazione = true;
    o.annopagina = true;
    o.pagina = 5;
    const RegistroComposto r = componiregistroacquisti(o, righepagina);
    ASSERT_EQ(r.pagine.size(), 1u);
    const QStringList& p = r.pagine[0];
    EXPECT_EQ(p[0], "");
    EXPECT_EQ(p[1], "");
    EXPECT_EQ(p[4], s("Azienda di prova", 84) + "2026/5");
    EXPECT_EQ(p[4].indexOf(QLatin1Char('5'), 84), 89); // the digits from column 90
    EXPECT_EQ(p[11], QString(98, QChar(0x00AF)));
    EXPECT_EQ(p[12], "  ");
    EXPECT_EQ(p[13], "IVA NORMALE");
    EXPECT_EQ(p[16], b(17) + d("0,00", 14) + d("0,00", 14)); // zero sums print here
    // The second section's sums are blank over the same width as printed ones: 17 + 14 + 14 = 45.
    EXPECT_EQ(p[23], b(45));                                 // and are blank in the others
    EXPECT_EQ(r.ultimoprogressivo, 0);
}

TEST_F(RegistriTest, PagesBreakAfterTheRowThatPassesTheLastLine) {
    // The byte array made in the call is a temporary that lives until the whole statement ends, so
    // its constData() stays valid while the record is built and written.
    for (int i = 1; i <= 30; ++i)
        scrivi(vendita(QString::asprintf("%05d", i).toLatin1().constData(), "05/03/2026", "80001",
                       100, "22", "22", 22, 122));
    OpzioniRegistro o = mese(3);
    o.numerazione = true;
    o.pagina = 3;
    // The limit is tested by passing it, not by reaching it. After 17 documents the counter is 9 +
    // 17 * 3 = 60, which still lets the 18th in.
    const RegistroComposto r = componiregistrovendite(o, 60);
    ASSERT_EQ(r.pagine.size(), 3u);
    // 9 heading lines, then 3 lines a document: the 18th brings the counter to 63.
    EXPECT_EQ(r.pagine[0].size(), 9 + 18 * 3 + 1);
    EXPECT_EQ(r.pagine[0].last(), QString(97, QChar(0x00AF)));
    // The starting number 3 applies to the first page, and the pages after it count on, the totals
    // page included. The number stands behind the company's name, which is filled out to 88
    // characters.
    EXPECT_EQ(r.pagine[0][2], s("Azienda di prova", 88) + " 3");
    EXPECT_EQ(r.pagine[1][2], s("Azienda di prova", 88) + " 4");
    EXPECT_EQ(r.pagine[1][10], "00019 05/03/2026     19 05/03/2026");
    // 12 documents and the rule leave fewer than 15 lines: the totals go on a page of their own,
    // whose heading has an empty line in place of the column heads.
    EXPECT_EQ(r.pagine[1].size(), 9 + 12 * 3 + 1);
    EXPECT_EQ(r.pagine[2][2], s("Azienda di prova", 88) + " 5");
    EXPECT_EQ(r.pagine[2].mid(7, 3),
              QStringList({"", "T O T A L I", "Aliquota             Imponibile       Imposta"}));
}

// When the last row passes the page's last line, the closing rule stays under it and the totals
// go on the next page: no page holds the rule alone.
TEST_F(RegistriTest, TheClosingRuleStaysUnderTheLastRow) {
    // 9 heading lines and 3 lines a document: the 18th brings the counter to 63.
    for (int i = 1; i <= 18; ++i) {
        const QByteArray numero = QByteArray::number(i).rightJustified(5, '0');
        scrivi(vendita(numero, "05/03/2026", "80001", 100, "22", "22", 22, 122));
        scrivi(
            acquisto(numero, "05/03/2026", "F1", "05/03/2026", "90001", 100, "22", "22", 22, 122));
    }
    // Both registers are composed while this array is built, before the loop, so the checks below
    // work on finished pages.
    const struct {
        const char* registro;
        RegistroComposto r;
        const char* totali; // the totals' first line under the heading
    } casi[] = {
        {"vendite", componiregistrovendite(mese(3), 60), "T O T A L I"},
        {"acquisti", componiregistroacquisti(mese(3), 60), "IVA NORMALE"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.registro);
        ASSERT_EQ(c.r.pagine.size(), 2u);
        const QStringList& prima = c.r.pagine[0];
        EXPECT_EQ(prima.size(), 9 + 18 * 3 + 1);
        // The heading's first line is the same full-width rule, so comparing with it serves both
        // widths without naming 97 or 98.
        EXPECT_EQ(prima.last(), prima[0]);
        // The heading itself holds two full-width rules and has to be skipped before looking for a
        // stray closing one. The rules among the totals are 50 characters long and do not match,
        // because contains() compares whole lines.
        const QStringList seconda = c.r.pagine[1].mid(7);
        EXPECT_FALSE(seconda.contains(prima[0]));
        EXPECT_TRUE(seconda.mid(0, 3).contains(c.totali));
    }
}

// A document's rows stand on one sheet: the page breaks before a document whose rows would pass
// its last line, never inside it, and every line is printed once, in its order.
TEST_F(RegistriTest, ADocumentsRowsStandOnOneSheet) {
    // Documents of one to three rows, so that the last line falls inside some of them.
    for (int i = 1; i <= 40; ++i)
        for (int riga = 0; riga <= i % 3; ++riga) {
            const QByteArray numero = QByteArray::number(i).rightJustified(5, '0');
            scrivi(vendita(numero, "05/03/2026", "80001", 100 + riga, "22", "22", 22, 122));
            scrivi(acquisto(numero, "05/03/2026", "F1", "05/03/2026", "90001", 100 + riga, "22",
                            "22", 22, 122));
        }
    // The registers are kept as functions of the lines a page, so the same data can be laid out on
    // one long page and on short ones.
    const struct {
        const char* registro;
        int larghezza;
        std::function<RegistroComposto(int)> componi;
    } casi[] = {
        {"vendite", 97, [](int righe) { return componiregistrovendite(mese(3), righe); }},
        {"acquisti", 98, [](int righe) { return componiregistroacquisti(mese(3), righe); }},
    };
    const QRegularExpression primariga(QStringLiteral("^\\d{5} 05/03/2026"));
    for (const auto& c : casi) {
        SCOPED_TRACE(c.registro);
        const QString separatore(c.larghezza, QLatin1Char('-'));
        const QString regola(c.larghezza, QChar(0x00AF));
        // The rows of the pages, from under the heading to the closing rule.
        const auto corpo = [&](const std::vector<QStringList>& pagine) {
            QStringList righe;
            // A page without a separator at index 9 holds no rows and is passed over. The search
            // for the closing rule also starts at 9, because the heading has equal rules at 0 and
            // 6.
            for (const QStringList& pagina : pagine)
                if (pagina.size() > 9 && pagina[9] == separatore)
                    righe += pagina.mid(9, pagina.indexOf(regola, 9) - 9);
            return righe;
        };
        // At 1000 lines a page nothing breaks. The 40 documents take 3 lines each plus one for
        // every further row, 40 * 3 + 40 = 160, so this layout gives the row order that the short
        // pages must reproduce.
        const RegistroComposto intero = c.componi(1000);
        // The purchase register may have its totals on a page of their own.
        ASSERT_LE(intero.pagine.size(), 2u);
        const RegistroComposto r = c.componi(60);
        ASSERT_GE(r.pagine.size(), 3u);
        // The last page is left out because it may hold the totals and then has neither a
        // separator nor a closing rule in these places.
        for (size_t p = 0; p + 1 < r.pagine.size(); ++p) {
            ASSERT_GT(r.pagine[p].size(), 11) << p;
            // The bound is 64 lines: the 63 a page reaches when three-line documents run just past
            // 60, and the closing rule.
            EXPECT_LE(r.pagine[p].size(), 9 + 60 - 9 + 4) << p;
            EXPECT_EQ(r.pagine[p].last(), regola) << p;
            EXPECT_EQ(r.pagine[p][9], separatore) << p;
            EXPECT_TRUE(primariga.match(r.pagine[p][10]).hasMatch())
                << p << ": " << r.pagine[p][10].toStdString();
        }
        EXPECT_EQ(corpo(r.pagine), corpo(intero.pagine));
        EXPECT_EQ(r.ultimoprogressivo, intero.ultimoprogressivo);
    }
}

// At more lines a page than a sheet holds the register is laid out with fewer: every sheet is
// one page, headed and numbered, its lines never closer than they stand apart.
TEST_F(RegistriTest, MoreLinesAPageThanASheetHoldsGiveEverySheetItsHeading) {
    // 150 documents of three lines make 450 lines of rows. The setting of 200 lines a page is more
    // than a sheet takes at this font, so the print has to choose its own lower figure.
    righepagina = 200;
    for (int i = 1; i <= 150; ++i)
        scrivi(vendita(QByteArray::number(i).rightJustified(5, '0'), "05/03/2026", "80001", 100,
                       "22", "22", 22, 122));
    OpzioniRegistro o = mese(3);
    o.numerazione = true;
    o.pagina = 1;
    ASSERT_TRUE(stamparegistrovendite(o, false, false));
    const Superficie& superficie = antep().superficie();
    const int fogli = superficie.numeropagine();
    ASSERT_GT(fogli, 2);
    // One job was sent, and its page count equals the number of sheets on the surface. A page
    // spilling onto a second sheet would make the two differ.
    EXPECT_EQ(stampate, std::vector<int>{fogli});
    // The smallest line step comes from the font the printed document really used. The thousandth
    // taken off absorbs rounding in the positions.
    const double minimo =
        MisureCarattere(superficie.documento().caratteri.at(0)).passominimo - 1e-3;
    for (int p = 1; p <= fogli; ++p) {
        const auto testi = superficie.testipagina(p);
        ASSERT_GT(testi.size(), 9u) << p;
        EXPECT_EQ(testi[2].testo, s("Azienda di prova", 88) + " " + QString::number(p));
        // Each line is compared with the one before it, so this also fails if a line stands above
        // or on top of its predecessor.
        for (size_t i = 1; i < testi.size(); ++i)
            EXPECT_GT(testi[i].y - testi[i - 1].y, minimo) << p << " " << i;
    }
}

// Follows the stored progress through two definitive prints. The range from 10/03 to 15/03 holds
// invoices 3 and 4, so it stores 2 and the end date. The April print then numbers its one invoice
// 3 and stores 3 with "04". Each window is closed and a new one opened, because the label and the
// next number are read from what was stored.
TEST_F(RegistriTest, ARangePrintStoresItsEndDateAndTheMonthPrintTellsTheFormsApart) {
    marzo();
    {
        STRIV finestra;
        EXPECT_EQ(finestra.Label2->text(), "");
        EXPECT_EQ(finestra.text2->text(), "1");
        finestra.Check25->setChecked(true);
        finestra.text1x->setText("10/03/2026"); // the first and the last day are in the range
        finestra.text2x->setText("15/03/2026");
        finestra.Check1->setChecked(true);
        finestra.command1->click();
        EXPECT_TRUE(messaggiotest::prendi().isEmpty()); // the gap check starts afresh
        ASSERT_EQ(stampate, std::vector<int>{1});
        EXPECT_EQ(nomi, QStringList{"Stampa registro iva vendite"});
        const QStringList pagina = testipagina(1);
        EXPECT_EQ(pagina[1], b(30) + "REGISTRO IVA VENDITE ");
        EXPECT_EQ(pagina[10], "00001 10/03/2026      3 10/03/2026");
        EXPECT_EQ(pagina[13], "00002 15/03/2026      4 15/03/2026");
    }
    ProgressoRegistro p = leggiprogresso("regiv1", 0);
    EXPECT_EQ(p.valore, 2);
    EXPECT_EQ(p.testo, "15/03/2026");
    {
        STRIV finestra;
        EXPECT_EQ(finestra.Label2->text(), "fino al 15/03/2026");
        EXPECT_EQ(finestra.text2->text(), "3");
        // The month buttons are indexed by the month's own number, so 4 is April.
        finestra.mese[4]->setChecked(true);
        finestra.Check1->setChecked(true);
        finestra.command1->click();
    }
    p = leggiprogresso("regiv1", 0);
    EXPECT_EQ(p.valore, 3);
    EXPECT_EQ(p.testo, "04");
    STRIV finestra;
    EXPECT_EQ(finestra.Label2->text(), "Aprile");
    EXPECT_EQ(finestra.text2->text(), "4");
    // The separate register keeps its own counter.
    finestra.Check15->setChecked(true);
    EXPECT_EQ(finestra.text2->text(), "1");
    EXPECT_EQ(finestra.Label2->text(), "");
}

// A refused print must leave no trace: one message, no job and no stored progress. Taking the
// messages also empties the list, so the second check sees what the second click produced.
TEST_F(RegistriTest, TheWindowsRefuseAPageZeroAndABadRangeDate) {
    STRIA finestra;
    EXPECT_EQ(finestra.windowTitle(), "Stampa registro iva acquisti");
    EXPECT_TRUE(finestra.Check7->isChecked());
    finestra.Check4->setChecked(true);
    finestra.text10->setText("0");
    finestra.Check1->setChecked(true);
    finestra.command1->click();
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"Il numero di pagina iniziale non può essere zero"});
    finestra.Check25->setChecked(true);
    // February has no 31st, so this text fits the date's shape but names no day. text10 still
    // reads 0, yet only the date is reported.
    finestra.text1x->setText("31/02/2026");
    finestra.text2x->setText("31/03/2026");
    finestra.command1->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data inserita non è valida"});
    EXPECT_TRUE(stampate.empty());
    EXPECT_EQ(leggiprogresso("regia1", 0).testo, ""); // nothing recorded
    // Without the company block there is no page numbering.
    finestra.Check3->setChecked(false);
    EXPECT_FALSE(finestra.Check4->isChecked());
    EXPECT_FALSE(finestra.Check4->isEnabled());
    EXPECT_FALSE(finestra.Check5->isEnabled());
}

// The stored text has two valid forms: a two-digit month from 01 to 12, or a full date for a
// range. Anything else gives an empty label, such as a month of 0 or 13, or a year alone.
TEST_F(RegistriTest, TheProgressLabelReadsMonthsAndEndDates) {
    const struct {
        const char* testo;
        const char* atteso;
    } casi[] = {{"03", "Marzo"}, {"12", "Dicembre"}, {"", ""},
                {"0", ""},       {"13", ""},         {"31/03/2024", "fino al 31/03/2024"},
                {"2024", ""}};
    for (const auto& c : casi)
        EXPECT_EQ(testoprogresso(QString::fromLatin1(c.testo)), QString::fromLatin1(c.atteso))
            << c.testo;
}

} // namespace

namespace {

// A box has a caption if some label with text names it as its buddy. text10 is the exception and
// carries its caption as an accessible name.
TEST_F(RegistriTest, EveryBoxHasItsCaptionAndTheRangeBoxesStartFromTheYear) {
    STRIV vendite;
    STRIA acquisti;
    // The casts give both elements one type, which the braced list needs for its element type to
    // be deduced.
    for (QWidget* finestra : {static_cast<QWidget*>(&vendite), static_cast<QWidget*>(&acquisti)}) {
        for (QLineEdit* casella : finestra->findChildren<QLineEdit*>()) {
            if (casella->objectName() == QLatin1String("text10")) {
                EXPECT_EQ(casella->accessibleName(), "Numerazione fogli dal n.:");
                continue;
            }
            bool conetichetta = false;
            for (QLabel* l : finestra->findChildren<QLabel*>())
                conetichetta |= l->buddy() == casella && !l->text().isEmpty();
            EXPECT_TRUE(conetichetta) << casella->objectName().toStdString();
        }
    }
    EXPECT_EQ(vendite.Command2->text(), "&Annulla");
    EXPECT_FALSE(vendite.text1x->isEnabled());
    // The window has to be shown for the focus to reach the box, and processing the events below
    // delivers it.
    vendite.show();
    vendite.Check25->click();
    ASSERT_TRUE(vendite.text1x->isEnabled());
    vendite.text1x->setText("05/03/2026");
    vendite.text1x->setFocus();
    QApplication::processEvents();
    // Taking the focus clears day and month and keeps the year, so a user types just the part that
    // changes. displayText() is used because it includes the mask's blanks.
    EXPECT_EQ(vendite.text1x->displayText(), "__/__/2026");
}

} // namespace

namespace {

// Closing the preview without printing still counts as a definitive print: no job is sent, yet the
// progress is stored. It is stored after the preview closes, not when it opens. One document
// starting at 58 leaves 58 as the last number.
TEST_F(RegistriTest, ADefinitivePrintOnlyPreviewedStillRecordsItsMonth) {
    scrivi(acquisto("00012", "02/04/2026", "A/15", "01/04/2026", "90001", 1000, "22", "22", 220,
                    1220));
    STRIA finestra;
    finestra.mese[4]->setChecked(true);
    finestra.text2->setText("58");
    finestra.Check2->setChecked(true);
    finestra.Check1->setChecked(true);
    // Starts as true so that the test fails if the preview never opens and the callback that sets
    // it is not run.
    bool scrittoprima = true;
    // The first function clicks the button and is held there while the preview is open. The second
    // runs in that time and must close the preview for the click to return.
    testsupport::rispondimodale<ANTEP>([&] { finestra.command1->click(); },
                                       [&](ANTEP* anteprima) {
                                           // Nothing is recorded while the preview is open.
                                           scrittoprima = leggiprogresso("regia1", 0).valore != 0;
                                           anteprima->command3->click();
                                       });
    EXPECT_FALSE(scrittoprima);
    EXPECT_TRUE(stampate.empty());
    const ProgressoRegistro p = leggiprogresso("regia1", 0);
    EXPECT_EQ(p.valore, 58);
    EXPECT_EQ(p.testo, "04");
}

// Straight to the printer, the progress moves only when the pages went out.
TEST_F(RegistriTest, ADefinitivePrintThatWentNowhereKeepsTheProgress) {
    scrivi(vendita("00041", "05/03/2026", "80001", 1000, "22", "22", 220, 1220));
    scrivi(
        acquisto("00061", "06/03/2026", "A/15", "01/03/2026", "90001", 500, "22", "22", 110, 610));
    for (const bool vendite : {true, false}) {
        SCOPED_TRACE(vendite ? "vendite" : "acquisti");
        const QString chiave = vendite ? QStringLiteral("regiv1") : QStringLiteral("regia1");
        // A known earlier state, February up to number 40. The print starts at 41 and has one
        // document, so a recorded print leaves 41 and "03", while a failed one leaves 40 and "02".
        ASSERT_TRUE(scriviprogresso(chiave, 40, QStringLiteral("02"), 0));
        OpzioniRegistro o = mese(3);
        o.nomestampa = vendite ? QStringLiteral("Stampa registro iva vendite")
                               : QStringLiteral("Stampa registro iva acquisti");
        o.progressivo = 41;
        const auto stampa = [&] {
            return vendite ? stamparegistrovendite(o, false, true)
                           : stamparegistroacquisti(o, false, true);
        };
        for (const testsupport::UscitaFallita modo : testsupport::uscitefallite) {
            SCOPED_TRACE(testsupport::nomeuscita(modo));
            // The failure lasts as long as this object, that is one turn of the loop, so the print
            // after the loop finds the output working again.
            const testsupport::UscitaNonRiuscita fallita(modo);
            EXPECT_FALSE(stampa());
            const ProgressoRegistro p = leggiprogresso(chiave, 0);
            EXPECT_EQ(p.valore, 40);
            EXPECT_EQ(p.testo, "02");
            const QStringList detti = messaggiotest::prendi();
            ASSERT_FALSE(detti.isEmpty());
            // Only the last message is compared, since the failure itself may have been told
            // before it.
            EXPECT_EQ(detti.back(), "La stampa definitiva non è stata registrata.");
        }
        // On the second pass the list still holds the job name of the first register, so it is
        // emptied before the one print that must succeed.
        nomi.clear();
        EXPECT_TRUE(stampa());
        EXPECT_EQ(nomi, QStringList{o.nomestampa});
        const ProgressoRegistro p = leggiprogresso(chiave, 0);
        EXPECT_EQ(p.valore, 41);
        EXPECT_EQ(p.testo, "03");
        EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    }
}

// Each read of a register's print failing in turn (its rows, its parties' names, the VAT
// table): the pages of the sound run, or the disk's error told once and no page; a definitive
// print records its progress only from the whole register.
TEST_F(RegistriTest, ARegisterFromAReadThatFailedIsToldAndNotPrinted) {
    marzo();
    scrivi(acquisto("00012", "02/03/2026", "A/15", "01/03/2026", "90001", 1000, "22", "22", 220,
                    1220));
    scrivi(acquisto("00013", "09/03/2026", "A/16", "05/03/2026", "90001", 500, "E", "0", 0, 500));
    for (const bool vendite : {true, false}) {
        SCOPED_TRACE(vendite ? "vendite" : "acquisti");
        OpzioniRegistro o = mese(3);
        o.nomestampa = "Stampa registro iva";
        const auto componi = [&] {
            return vendite ? componiregistrovendite(o, righepagina)
                           : componiregistroacquisti(o, righepagina);
        };
        const RegistroComposto sano = componi();
        ASSERT_FALSE(sano.pagine.empty());
        // A register of one entry could not show whether a read failed halfway. Sales have three
        // entries here and purchases two, so a register cut short would end on a different number.
        ASSERT_GT(sano.ultimoprogressivo, 1);
        using Registro = std::tuple<std::vector<QStringList>, QStringList, int32_t>;
        // Pages, gaps and last number are compared together with those of a sound run. An empty
        // result stands for a failure that was reported, and such a register must hold no pages at
        // all.
        testsupport::rapportoconletture(folder(), [&]() -> std::optional<Registro> {
            const RegistroComposto r = componi();
            if (!r.fallita) return Registro{r.pagine, r.salti, r.ultimoprogressivo};
            EXPECT_TRUE(r.pagine.empty());
            return std::nullopt;
        });

        const QString chiave = vendite ? QStringLiteral("regiv1") : QStringLiteral("regia1");
        ASSERT_TRUE(scriviprogresso(chiave, 0, QStringLiteral("02"), 0));
        // Counts the runs that recorded their progress. The check after the sweep wants at least
        // one, otherwise the branch for a complete print might never have been tried.
        int registrate = 0;
        const int punti = faultvfs::sweepReads(
            folder(),
            [&] {
                const size_t prima = stampate.size();
                const bool uscito = vendite ? stamparegistrovendite(o, false, true)
                                            : stamparegistroacquisti(o, false, true);
                // The returned value must agree with what reached the hook: true with a new job,
                // false without one.
                EXPECT_EQ(uscito, stampate.size() > prima);
                return uscito;
            },
            [&](bool stampato) {
                const QStringList mostrati = messaggiotest::prendi();
                const ProgressoRegistro p = leggiprogresso(chiave, 0);
                // The starting state is written back after the progress has been read and before
                // the next point is tried. Without it, a progress stored by one run would look
                // like the result of the next.
                ASSERT_TRUE(scriviprogresso(chiave, 0, QStringLiteral("02"), 0));
                if (p.valore == sano.ultimoprogressivo) {
                    EXPECT_TRUE(stampato);
                    EXPECT_EQ(p.testo, "03");
                    ++registrate;
                    return;
                }
                // Not printed, or printed and its progress not stored: told either way.
                EXPECT_EQ(p.valore, 0);
                EXPECT_EQ(p.testo, "02");
                // A run can print and still fail to store its progress, so the page count proves
                // nothing in this branch. What is required is that the error was told.
                EXPECT_FALSE(mostrati.filter("Errore: ").isEmpty())
                    << mostrati.join("|").toStdString();
            });
        EXPECT_GT(punti, 0);
        EXPECT_GT(registrate, 0);
    }
}

} // namespace

// Whatever font and lines a page the parameters hold, up to the window's bound or stored above
// it, and whatever font an earlier printout left on the surface, every sheet of a register is
// one page: headed and numbered in sequence, beginning with a whole document or with the
// totals, every row once and in its order.
TEST_F(RegistriTest, EverySheetIsOneWholePageAtAnySettingTheParametersHold) {
    marginesinistro = QStringLiteral("15mm");
    // January and February: a page's rows or a little more at most lines a page; June: many
    // pages. Documents of one to three rows, some entries of their own with an extra amount.
    for (const auto& [nummese, documenti] :
         {std::pair{"01", 21}, std::pair{"02", 30}, std::pair{"06", 200}})
        for (int i = 1; i <= documenti; ++i)
            for (int riga = 0; riga <= i % 3; ++riga) {
                const QByteArray numero = QByteArray::number(i).rightJustified(5, '0');
                const QByteArray data = "05/" + QByteArray(nummese) + "/2026";
                RecIv v =
                    vendita(numero, data.constData(), "80001", 100 + riga, "22", "22", 22, 122);
                RecIa a = acquisto(numero, data.constData(), "F1", data.constData(), "90001",
                                   100 + riga, "22", "22", 22, 122);
                // The chained assignment gives both records the amount 2, on every row of each
                // seventh document.
                if (i % 7 == 0) v.importo_aggiuntivo = a.importo_indetraibile = 2;
                scrivi(v);
                scrivi(a);
            }
    // The first three cases, and the last, use the highest count the parameters window accepts at
    // that size. The others go beyond it. The last case repeats the first with bold and underline
    // left on the surface, which must not change how the register is laid out.
    const struct {
        double dimensione;
        int righe;
        bool grassetto; // left on the surface by the printout before
    } casi[] = {{8, 106, false}, {9, 94, false},  {10, 85, false}, {10, 115, false},
                {8, 180, false}, {9, 200, false}, {8, 106, true}};
    const QRegularExpression primariga(QStringLiteral("^\\d{5} 05/0[126]/2026"));
    for (const auto& c : casi) {
        dimensionecarattere = c.dimensione;
        righepagina = c.righe;
        // 110 lies between the two groups of line counts: 106, 94 and 85 are window limits, while
        // 115, 180 and 200 are above them. The limits are checked against righefoglio, so a change
        // in the font's measures is noticed here and not as a layout failure.
        const bool limite = c.righe < 110;
        // The most lines the parameters window accepts, at the font's size.
        if (limite) {
            ASSERT_EQ(righefoglio(caratterestampa, c.dimensione, marginealto, 0), c.righe);
        }
        for (const bool vendite : {true, false})
            for (const int m : {1, 2, 6}) {
                SCOPED_TRACE(QStringLiteral("%1 pt, %2 righe%3, %4, mese %5")
                                 .arg(c.dimensione)
                                 .arg(c.righe)
                                 .arg(c.grassetto ? " in grassetto" : "")
                                 .arg(vendite ? "vendite" : "acquisti")
                                 .arg(m)
                                 .toStdString());
                const QString regola(vendite ? 97 : 98, QChar(0x00AF));
                const QString separatore(regola.size(), QLatin1Char('-'));
                const QString totale = vendite ? "T O T A L I" : "IVA NORMALE";
                OpzioniRegistro o = mese(m);
                o.numerazione = true;
                o.pagina = 1;
                ModificaCarattere carattere;
                carattere.grassetto = carattere.sottolineato = c.grassetto;
                // Applied in the plain cases too, so that bold or underline set for one case does
                // not carry over to another.
                antep().superficie().impostacarattere(carattere);
                ASSERT_TRUE(vendite ? stamparegistrovendite(o, false, true)
                                    : stamparegistroacquisti(o, false, true));
                const Superficie& superficie = antep().superficie();
                const int fogli = superficie.numeropagine();
                QStringList righe, totali;
                for (int p = 1; p <= fogli; ++p) {
                    const QStringList testi = testipagina(p);
                    EXPECT_GT(testi.size(), 10) << p;
                    // The lines at indexes 9 and 10 are read below, so a page too short for them
                    // is reported above and then passed over.
                    if (testi.size() <= 10) continue;
                    EXPECT_EQ(testi[2], s("Azienda di prova", 88) + " " + QString::number(p));
                    if (testi[9] == separatore) {
                        EXPECT_TRUE(primariga.match(testi[10]).hasMatch())
                            << p << ": " << testi[10].toStdString();
                        righe += testi.mid(9, testi.indexOf(regola, 9) - 9);
                    }
                    // If the page has no closing rule, indexOf gives -1 and dopo becomes 0, so
                    // nothing is taken. If the rule is the last line, dopo equals the size and
                    // again nothing follows. In between, the totals begin right under the rule.
                    const qsizetype dopo = testi.indexOf(regola, 9) + 1;
                    if (dopo > 0 && dopo < testi.size()) totali += testi.mid(dopo);
                    // A sheet without rows holds the totals under its heading.
                    if (testi[9] != separatore) {
                        EXPECT_TRUE(testi.mid(7, 2).contains(totale)) << p;
                        totali += testi.mid(7);
                    }
                }
                // At 100000 lines a page the register stays on one page, so its rows up to the
                // closing rule are the sequence that the printed sheets, joined together, must
                // give back.
                const RegistroComposto intero = vendite ? componiregistrovendite(o, 100000)
                                                        : componiregistroacquisti(o, 100000);
                QStringList attese = intero.pagine[0].mid(9);
                attese = attese.mid(0, attese.indexOf(regola));
                EXPECT_EQ(righe, attese);
                EXPECT_TRUE(totali.contains(totale));
            }
    }
}
