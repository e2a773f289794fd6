/*
 * Checks the due-date schedules and the party statements as lists of text lines, comparing full
 * pages with expected lines built column by column. The fixture stores a few client due dates,
 * single tests add their own, and the page builders read them back for a range given as yyyymmdd
 * text and a number of lines per page. Later tests go through the window and the print functions,
 * where such pages end in the preview or in a printer service replaced by the test. Exact widths
 * and blanks matter, since a full page is compared line for line.
 */
#include "cartellascadenze.h"
#include "duedates/STSCAD.h"
#include "duedates/stampascadenze.h"
#include "printing/ANTEP.h"
#include "printing/uscita.h"
#include "support/lettureguaste.h"
#include "support/modale.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace {

using testsupport::scadenzacliente;
using testsupport::scadenzafornitore;

// Blanks for a column left empty or for the gap around a title; their number is part of the
// expected layout.
QString b(int n) {
    return QString(n, ' ');
}

// Holds the client due dates shared by the tests and rebuilds the lines they print. Stored and
// printed values differ: number 00012 prints as 12, a yyyymmdd date as dd/mm/yyyy and an account
// code as the party's name, so a matching line proves these conversions too.
class Stampe : public CartellaScadenze {
protected:
    void SetUp() override {
        CartellaScadenze::SetUp();
        impostastampa();
        // The due dates straddle the range most used below: the first and third fall on its first
        // day, the fourth on its last, the second one day before it and the fifth one day after. A
        // bound wrong by a day would therefore add a row, and 100 or 10 to the total.
        sd("00000001", scadenzacliente("00012", "20260110", "00101", 1234.5, "20260315", "", "rd"));
        sd("00000002", scadenzacliente("7", "20260111", "00102", 100, "20260314", "", "rd"));
        // The one paid due date of the five, so it alone tells the paid selection from the unpaid
        // one.
        sd("00000003", scadenzacliente("8", "20260112", "00101", 50, "20260315", "20260320", "rb"));
        sd("00000004", scadenzacliente("9", "20260113", "00102", 200, "20260401", "", "rb"));
        sd("00000005", scadenzacliente("10", "20260114", "00999", 10, "20260402", "", "rd"));
    }
    void TearDown() override {
        // A test may put its own lambdas into the output services, and one of them refers to a
        // vector local to that test. They have to be gone before another test prints.
        uscita::ripristina();
        CartellaScadenze::TearDown();
    }
    // The width depends on the report: 92 for the client schedule, 100 for the supplier schedule
    // and 87 for the statement.
    static QString riga(int n) { return rigarapporto(n); }
    // Builds a client row of 91 characters: 6+1+10+2+30 up to the name, 14 for the amount aligned
    // right, then 2+10+1+10+3+2. An empty payment date still fills its ten blanks, which keeps the
    // type in its column.
    static QString dettaglio(const char* numero, const char* data, const QString& nome,
                             const char* importo, const char* scadenza, const char* pagamento,
                             const char* tipo) {
        return QString(numero).leftJustified(6) + " " + data + "  " + nome.leftJustified(30) +
               QString(importo).rightJustified(14) + "  " + scadenza + " " +
               QString(pagamento).leftJustified(10) + "   " + tipo;
    }
    // The five lines that open a client page. The print date is a constant, so the comparison
    // holds only while the reports take that day as today. The column titles come from the schema
    // itself, so their place is checked here and not their wording.
    static QStringList testata() {
        return {riga(92),
                "Data: 16/12/2026" + b(10) + "     SCADENZARIO CLIENTI           " + b(15) +
                    "Pag.  1",
                "Azienda di prova", riga(92), schemascadenzario(TipoScadenza::Clienti).colonne};
    }
};

TEST_F(Stampe, ClientSchedulesBySelection) {
    const QString l1 =
        dettaglio("12", "10/01/2026", "Rossi & Figli", "1.234,50", "15/03/2026", "", "rd");
    const QString l3 =
        dettaglio("8", "12/01/2026", "Rossi & Figli", "50,00", "15/03/2026", "20/03/2026", "rb");
    const QString l4 =
        dettaglio("9", "13/01/2026", "Bianchi srl", "200,00", "01/04/2026", "", "rb");
    // These two sizes check the expected texts rather than the report, so that a blank lost while
    // editing them shows here first. The title line is 16+10+35+15+7 = 83.
    EXPECT_EQ(l1.size(), 91);
    EXPECT_EQ(testata()[1].size(), 83);
    struct Caso {
        SelezionePagamento selezione;
        QStringList righe;
        const char* totale;
    };
    // Paid and unpaid split the full list without overlap: 1.234,50 + 200,00 = 1.434,50 unpaid,
    // plus 50,00 paid, gives 1.484,50. Rows keep the order in which they were stored.
    const Caso casi[] = {
        {SelezionePagamento::Tutte, {l1, l3, l4}, "1.484,50"},
        {SelezionePagamento::NonPagate, {l1, l4}, "1.434,50"},
        {SelezionePagamento::Pagate, {l3}, "50,00"},
    };
    for (const Caso& c : casi) {
        const auto pagine =
            paginescadenzario(TipoScadenza::Clienti, c.selezione, "20260315", "20260401", 65);
        // Fatal on purpose, because pagine[0] below must not be read from an empty vector.
        ASSERT_EQ(pagine.size(), 1u);
        const QStringList fine{riga(92), QString("Totale importo: ") + c.totale};
        EXPECT_EQ(pagine[0], testata() + c.righe + fine);
    }
    // An empty range: the frame and a zero total.
    EXPECT_EQ(paginescadenzario(TipoScadenza::Clienti, SelezionePagamento::Tutte, "20260316",
                                "20260331", 65)[0],
              testata() + QStringList({riga(92), "Totale importo: 0,00"}));
}

// Supplier numbers are text and keep their zeros and slashes, as in A/0001 and 0099, where a
// client number loses its leading zeros. Their column is 16 wide instead of 6, and the row is as
// wide as the rule, 100.
TEST_F(Stampe, SupplierSchedulesBySelection) {
    sf("00000001",
       scadenzafornitore("A/0001", "20260201", "00201", 300, "20260316", "20260318", "rb"));
    // A negative amount is listed like the others and lowers the total: 300 - 20 = 280,00, or
    // -20,00 when it is the only row selected.
    sf("00000002", scadenzafornitore("0099", "20260202", "00201", -20, "20260320", "", "rd"));
    sf("00000003", scadenzafornitore("X", "20260203", "00201", 5, "20260321", "", "rd"));
    const QString pagata = QString("A/0001").leftJustified(16) + " 01/02/2026  " +
                           QString("Verdi spa").leftJustified(30) +
                           QString("300,00").rightJustified(14) + "  16/03/2026 18/03/2026  rb";
    const QString aperta = QString("0099").leftJustified(16) + " 02/02/2026  " +
                           QString("Verdi spa").leftJustified(30) +
                           QString("-20,00").rightJustified(14) + "  20/03/2026 " + b(10) + "  rd";
    EXPECT_EQ(pagata.size(), 100);
    struct Caso {
        SelezionePagamento selezione;
        QStringList righe;
        const char* totale;
    };
    const Caso casi[] = {
        {SelezionePagamento::Tutte, {pagata, aperta}, "280,00"},
        {SelezionePagamento::NonPagate, {aperta}, "-20,00"},
        {SelezionePagamento::Pagate, {pagata}, "300,00"},
    };
    const QStringList testata{
        riga(100), "Data: 16/12/2026" + b(10) + "SCADENZARIO FORNITORI" + b(40) + "Pag.  1",
        "Azienda di prova", riga(100), schemascadenzario(TipoScadenza::Fornitori).colonne};
    EXPECT_EQ(testata[1].size(), 94);
    for (const Caso& c : casi) {
        // The last one is due a day after the end.
        const auto pagine =
            paginescadenzario(TipoScadenza::Fornitori, c.selezione, "20260316", "20260320", 65);
        ASSERT_EQ(pagine.size(), 1u);
        const QStringList fine{riga(100), QString("Totale importo: ") + c.totale};
        EXPECT_EQ(pagine[0], testata + c.righe + fine);
    }
}

// The page length is passed by, not kept under: with 65 lines, five of heading and 61 rows make
// 66, and the break follows there. A rule then closes the page, while the total is printed once,
// on the last page, and covers all 62 rows.
TEST_F(Stampe, SchedulePageBreaksAfterSixtyOneLines) {
    // These are due later than the fixture's own due dates, and the range starts between the two
    // groups, so just these 62 rows are printed.
    moltesd(62,
            [](int) { return scadenzacliente("1", "20260101", "00102", 1, "20260601", "", "rd"); });
    auto pagine = paginescadenzario(TipoScadenza::Clienti, SelezionePagamento::Tutte, "20260501",
                                    "20261231", 65);
    ASSERT_EQ(pagine.size(), 2u);
    EXPECT_EQ(pagine[0].size(), 5 + 61 + 1);
    EXPECT_EQ(pagine[0].last(), riga(92));
    EXPECT_TRUE(pagine[1][1].endsWith("Pag.  2"));
    EXPECT_EQ(pagine[1].size(), 5 + 1 + 2);
    EXPECT_EQ(pagine[1].last(), "Totale importo: 62,00");

    // When the last line passes the page's last line, the rule and the total stay under it:
    // no page holds them alone under its heading.
    pagine = paginescadenzario(TipoScadenza::Clienti, SelezionePagamento::Tutte, "20260501",
                               "20260601", 66);
    ASSERT_EQ(pagine.size(), 1u);
    ASSERT_EQ(pagine[0].size(), 5 + 62 + 2);
    EXPECT_EQ(pagine[0].mid(5 + 62), QStringList({riga(92), "Totale importo: 62,00"}));
}

// Each read of a schedule and of a statement failing in turn (the due dates, the parties'
// names, the party looked up by its name): the pages of the sound run, or the disk's error
// told once and no page.
TEST_F(Stampe, AScheduleFromAReadThatFailedIsToldAndHasNoPage) {
    // The two reports share one check, so each is wrapped as a function that can be run again for
    // every failing read.
    const struct {
        const char* nome;
        std::function<std::vector<QStringList>()> pagine;
    } casi[] = {
        {"scadenzario",
         [] {
             return paginescadenzario(TipoScadenza::Clienti, SelezionePagamento::Tutte, "20260315",
                                      "20260401", 65);
         }},
        {"estratto",
         [] {
             return pagineestratto(TipoScadenza::Clienti, "Rossi & Figli", "20260101", "20261231",
                                   65);
         }},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The reference pages are built before any read is made to fail.
        const std::vector<QStringList> sane = caso.pagine();
        ASSERT_EQ(sane.size(), 1u);
        // Heading and closing lines alone make 7, the size of a report with no rows. More than 7
        // proves that rows were really read, so a lost row could not pass for an empty range.
        ASSERT_GT(sane[0].size(), 7);
        testsupport::rapportoconletture(folder(), [&]() -> std::optional<std::vector<QStringList>> {
            auto pagine = caso.pagine();
            // No pages at all means the report was given up. An empty range cannot be mistaken for
            // it, since it still yields a page with a zero total.
            if (pagine.empty()) return std::nullopt;
            return pagine;
        });
    }
}

// An open due date gives one line in the debit column. A paid one gives two, the same amount first
// as debit and then as credit, so it cancels out: 1.234,50 + 50,00 - 50,00 leaves 1.234,50 to pay.
TEST_F(Stampe, StatementDebitCreditAndBalance) {
    const auto pagine =
        pagineestratto(TipoScadenza::Clienti, "Rossi & Figli", "20260101", "20261231", 65);
    ASSERT_EQ(pagine.size(), 1u);
    const QString aperta = "12     10/01/2026 " + QString("1.234,50").rightJustified(14) + b(14) +
                           "  15/03/2026  " + b(10) + "   rd";
    const QString dare = "8      12/01/2026 " + QString("50,00").rightJustified(14) + b(14) +
                         "  15/03/2026  20/03/2026   rb";
    const QString avere = "8      12/01/2026 " + b(14) + QString("50,00").rightJustified(14) +
                          "  15/03/2026  20/03/2026   rb";
    EXPECT_EQ(aperta.size(), 75);
    EXPECT_EQ(pagine[0],
              (QStringList{riga(87), "Data: 16/12/2026" + b(10) + "CLIENTE: Rossi & Figli",
                           "Azienda di prova", riga(87),
                           "N. e data fatt.             Dare         Avere  Scadenza    Data pag. "
                           "   Tipo",
                           aperta, dare, avere, riga(87), "Totale a debito: 1.234,50"}));

    // A credit note larger than the open invoices.
    sd("00000006", scadenzacliente("11", "20260115", "00102", -500, "20260401", "", "rd"));
    // The party has 100 + 200 - 500 = -200 in this range. A negative balance changes the wording
    // to credit and prints the amount without its sign.
    const auto credito =
        pagineestratto(TipoScadenza::Clienti, "Bianchi srl", "20260314", "20260401", 65);
    EXPECT_EQ(credito[0].size(), 5 + 3 + 2);
    EXPECT_EQ(credito[0].last(), "Totale a credito: 200,00");
    // The due dates on the start date itself are printed.
    EXPECT_EQ(pagineestratto(TipoScadenza::Clienti, "Rossi & Figli", "20260315", "20260315", 65)[0]
                  .last(),
              "Totale a debito: 1.234,50");
    // An empty name gives no page at all, unlike an unknown name, which gives the heading and the
    // closing lines. The window test relies on this to print nothing.
    EXPECT_TRUE(pagineestratto(TipoScadenza::Clienti, "", "20260101", "20261231", 65).empty());
    // A name no account carries lists nothing.
    EXPECT_EQ(
        pagineestratto(TipoScadenza::Clienti, "Nessuno", "20260101", "20261231", 65)[0].size(), 7);
}

// The index starts at 0, so the paid due date is the 61st and its debit line is the page's 66th
// line, where the break would fall. Its credit line stays with it as the 62nd row, and the
// remaining due date opens the second page. The balance is 62 - 1 = 61.
TEST_F(Stampe, StatementKeepsAPaidDueDatesLinesTogether) {
    moltesd(62, [](int i) {
        return scadenzacliente("1", "20260101", "00101", 1, "20260601", i == 60 ? "20260602" : "",
                               "rd");
    });
    const auto pagine =
        pagineestratto(TipoScadenza::Clienti, "Rossi & Figli", "20260501", "20261231", 65);
    ASSERT_EQ(pagine.size(), 2u);
    EXPECT_EQ(pagine[0].size(), 5 + 62 + 1);
    // From the second page on the heading is that of the client schedule with its page number; the
    // party's name stands on the first page.
    EXPECT_EQ(pagine[1][1], "Data: 16/12/2026" + b(10) + "     SCADENZARIO CLIENTI           " +
                                b(15) + "Pag.  2");
    EXPECT_EQ(pagine[1].size(), 5 + 1 + 2);
    EXPECT_EQ(pagine[1].last(), "Totale a debito: 61,00");
}

TEST_F(Stampe, WindowChecksTheDatesAndDispatches) {
    STSCAD f;
    f.text1->setText("01/04/2026");
    // As plain text the start sorts before this end, so the message proves that the two are
    // compared as dates.
    f.text2->setText("31/03/2026");
    f.command1->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data finale è minore della data iniziale"});
    f.text2->setText("__/__/____");
    f.command1->click();
    // Taking the messages also empties their list, so this check sees the second click's message
    // alone. The text set above is the mask with nothing typed in.
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data inserita non è valida"});

    // The statement of a party without a name does nothing.
    f.Option5->click();
    f.Option7->click();
    // The statement takes no payment selection, so choosing a single party goes back to Option2
    // and disables Option4. Option6 enables it again further down.
    EXPECT_TRUE(f.Option2->isChecked());
    EXPECT_FALSE(f.Option4->isEnabled());
    f.text1->setText("01/03/2026");
    f.text2->setText("31/03/2026");
    // An empty result means that no dialog opened: without a name there are no pages to show.
    EXPECT_EQ(testsupport::nomemodale([&] { f.command1->click(); }), "");
    EXPECT_TRUE(messaggiotest::testi().isEmpty());

    // The supplier schedule of unpaid ones, previewed.
    f.Option3->click();
    EXPECT_EQ(f.Option7->text(), "Singolo fornitore");
    f.Option6->click();
    EXPECT_TRUE(f.Option4->isEnabled());
    f.Option4->click();
    f.Check1->setChecked(true);
    // Stored while the window is already open; the preview shows it because the click reads the
    // due dates anew.
    sf("00000001", scadenzafornitore("A/1", "20260201", "00201", 300, "20260316", "", "rb"));
    QStringList testi;
    // The click does not return while the preview is open, so the texts are collected from inside
    // it and the preview is closed there.
    testsupport::rispondimodale<ANTEP>([&] { f.command1->click(); },
                                       [&](ANTEP* a) {
                                           for (const auto& t : a->superficie().testipagina(1))
                                               testi.append(t.testo);
                                           a->command3->click();
                                       });
    // Five heading lines, one row and two closing lines, which puts the row at index 5 and the
    // total at 7. The indexes below depend on this size.
    ASSERT_EQ(testi.size(), 8);
    EXPECT_TRUE(testi[1].contains("SCADENZARIO FORNITORI"));
    EXPECT_TRUE(testi[5].startsWith("A/1 "));
    EXPECT_EQ(testi[7], "Totale importo: 300,00");

    // Without the preview the client statement goes to the printer.
    std::vector<int> stampate;
    uscita::servizi().stampanti = [] { return QStringList{"Ufficio"}; };
    // Stands in for the printer: it notes how many pages each document has and reports it as
    // accepted, so nothing is really printed.
    uscita::servizi().invia = [&](QPrinter&, const Documento& d) {
        stampate.push_back(static_cast<int>(d.pagine.size()));
        return uscita::Invio::Accettato;
    };
    f.Check1->setChecked(false);
    f.Option1->click();
    f.Option7->click();
    f.text10->setText("Rossi & Figli");
    f.command1->click();
    EXPECT_EQ(stampate, std::vector<int>{1});
}

} // namespace

#include "common/parametristampa.h"
#include "common/rec_param.h"
#include "company/installazione.h"
#include "support/fogli.h"

namespace {

TEST_F(Stampe, SchedulesAtTheInstallationSettingsStandClearOfTheEdges) {
    // Replaces the settings made in SetUp with those of a new installation, before any page is
    // laid out.
    impostaparametristampa(parametriinstallazione());
    // Odd and even indexes alternate between two parties and every third one is paid. The
    // statement's party gets 75 of the 150, 25 of them paid with two lines each, so both reports
    // run over more than one page.
    moltesd(150, [](int i) {
        return scadenzacliente(std::to_string(100 + i).c_str(), "20260101",
                               i % 2 ? "00101" : "00102", 1234.56 + i, "20260601",
                               i % 3 ? "" : "20260605", i % 2 ? "rd" : "rb");
    });
    RichiestaStampa r;
    // The request carries dates as a user types them, while the builders called below want
    // yyyymmdd. Both must name the same range, or the two sets of pages differ.
    r.dallascadenza = "01/01/2026";
    r.allascadenza = "31/12/2026";
    r.nome = "Rossi & Figli";
    r.anteprima = true;
    const struct {
        void (*stampa)(const RichiestaStampa&);
        std::vector<QStringList> pagine;
    } casi[] = {
        {stampascadenzeclienti, paginescadenzario(TipoScadenza::Clienti, SelezionePagamento::Tutte,
                                                  "20260101", "20261231", righepagina)},
        {stampasingolocliente,
         pagineestratto(TipoScadenza::Clienti, r.nome, "20260101", "20261231", righepagina)},
    };
    for (const auto& c : casi) {
        // At least two pages, so that a page closed by a break is measured as well as the last
        // one.
        ASSERT_GE(c.pagine.size(), 2u);
        const Documento d = testsupport::documentoinanteprima([&] { c.stampa(r); });
        EXPECT_EQ(testsupport::testifogli(d), testsupport::righepiene(c.pagine));
        // Lists the texts that reach beyond the border kept free around the sheet; with these
        // settings there must be none.
        EXPECT_EQ(testsupport::testifuoribordo(d, bordofoglio), std::vector<std::string>());
    }
}

} // namespace
