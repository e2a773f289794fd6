/*
 * Checks the printed chart of accounts at each stage on its way to paper. Entries written with
 * voce() and register amounts written with registrazioneiv() are turned by paginestampapc() into
 * pages, each a list of text lines. componistampapc() places those lines on a Superficie, and the
 * STPC window sends the result to the output service or to the preview. Margins, font and lines
 * per page are globals, so the fixture sets them before a test runs, and a test that needs other
 * values assigns them before it lays out its pages.
 */
#include "cartellatabelle.h"
#include "common/messaggio.h"
#include "printing/ANTEP.h"
#include "printing/caratteri.h"
#include "printing/superficie.h"
#include "printing/uscita.h"
#include "support/lettureguaste.h"
#include "support/modale.h"
#include "tables/STPC.h"
#include "tables/stampapc.h"

#include <QApplication>
#include <QCheckBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

namespace {

class StampaPc : public CartellaTabelle {
protected:
    void SetUp() override {
        CartellaTabelle::SetUp();
        letturadataz.ragione_sociale = "Studio Rossi";
        marginealto = "15mm";
        marginesinistro = "10mm";
        caratterestampa = "Courier New";
        dimensionecarattere = 9;
        righepagina = 65;
    }
    void TearDown() override {
        letturadataz = RecDataz{};
        // The output services are global and outlive the test, while WindowPrintsOrPreviews
        // installs lambdas that capture its own locals by reference; they must be gone before
        // another test prints.
        uscita::ripristina();
        CartellaTabelle::TearDown();
    }
    static QString riga() { return rigarapporto(95); }
    static QString titolo(int pagina) { return intestazionerapporto(schemastampapc(), pagina)[1]; }
    // Writes one record of the register under the given key, opening and closing the table around
    // it. A failed ASSERT_EQ leaves only this helper, so the calling test goes on and fails later
    // on its totals.
    static void registrazioneiv(const QString& chiave, const QString& conto, double imponibile) {
        RecIv r;
        r.conto = conto;
        r.imponibile = imponibile;
        apriiv();
        ASSERT_EQ(scrivirecord(hiv, chiave, r, vmx::PutInsert), 0);
        chiudiiv();
    }
    static QStringList corpo(const QStringList& pagina) { return pagina.mid(5, pagina.size() - 6); }
};

TEST_F(StampaPc, HeadingStrings) {
    EXPECT_EQ(riga(), QString(95, QChar(0x00AF)));
    const QString primo = titolo(1);
    EXPECT_EQ(primo.size(), 95);
    EXPECT_EQ(primo.indexOf("PIANO DEI CONTI"), 42);
    EXPECT_EQ(primo.indexOf("Pag. "), 88);
    EXPECT_TRUE(primo.endsWith("Pag.  1"));
    // The expected day is a literal, so this holds only while the heading takes its date from a
    // pinned value and not from the machine's clock.
    EXPECT_TRUE(primo.startsWith("Data: 16/12/2026 "));
    // The page number has one blank before it and no fixed width: "Pag. " starts at 88 and " 1"
    // ends the line at 95, while " 10" takes one character more.
    EXPECT_EQ(titolo(10).size(), 96);
    const QString testata = schemastampapc().colonne;
    EXPECT_EQ(testata.size(), 87);
    EXPECT_EQ(testata.indexOf("Totale importi registrati (iva)"), 36);
    EXPECT_EQ(testata.indexOf("Rif. quadro RE"), 73);
}

TEST_F(StampaPc, SeventyEntriesBreakAfterSixtyOneLines) {
    vmx::Transaction inserimenti(hpc); // one commit for the many entries
    // Codes run from 00100 to 00169. The names carry two digits so that alphabetical order is also
    // insertion order; unpadded, "Mastro 10" would sort before "Mastro 2".
    for (int i = 0; i < 70; ++i) {
        const QString codice = QStringLiteral("%1").arg(100 + i, 5, 10, QChar('0'));
        voce(codice, QStringLiteral("Mastro %1").arg(i, 2, 10, QChar('0')), "m", codice, "c");
    }
    voce("00300", "Cliente", "c", "00001"); // never printed
    ASSERT_EQ(inserimenti.commit(), 0);
    const auto pagine = paginestampapc(true, 65);
    ASSERT_EQ(pagine.size(), 2u);
    // The break comes once the count has passed 65: five heading lines and 61 entries make 66, and
    // the closing rule is the 67th line. The other 9 of the 70 entries go to page 2.
    EXPECT_EQ(pagine[0].size(), 5 + 61 + 1);
    EXPECT_EQ(pagine[1].size(), 5 + 9 + 1);
    EXPECT_EQ(pagine[0][0], riga());
    EXPECT_EQ(pagine[0][1], titolo(1));
    EXPECT_EQ(pagine[0][2], "Studio Rossi");
    EXPECT_EQ(pagine[0][3], riga());
    EXPECT_EQ(pagine[0][4], schemastampapc().colonne);
    EXPECT_EQ(pagine[0].last(), riga());
    EXPECT_EQ(pagine[1][1], titolo(2));
    // Page 1 takes entries 00 to 60, so 61 opens page 2 at index 5 and 69 stands at 5 + 8 = 13.
    // "Cliente" sorts before the mastri, so printing it would shift all of these by one.
    EXPECT_EQ(pagine[1][5].left(10), "*Mastro 61");
    EXPECT_EQ(pagine[1][13].left(10), "*Mastro 69");
    EXPECT_EQ(pagine[1].last(), riga());
}

TEST_F(StampaPc, NoBreakRightAfterTheBlankLineOfAGroup) {
    // 57 accounts under one mastro fill page 1 to line 65; the next mastro's blank line is
    // line 66 and its own line 67: the break waits for the mastro, which stays on page 1.
    vmx::Transaction inserimenti(hpc); // one commit for the many entries
    voce("00050", "A mastro", "m", "00050", "c");
    for (int i = 0; i < 57; ++i)
        voce(QStringLiteral("%1").arg(100 + i, 5, 10, QChar('0')),
             QStringLiteral("Conto %1").arg(i), "cc", "00050", "c");
    voce("00060", "B mastro", "m", "00060", "c");
    voce("00061", "Conto B", "cc", "00060", "c");
    ASSERT_EQ(inserimenti.commit(), 0);
    // The 62 body lines are the blank between the passes, a blank and the line of "A mastro", its
    // 57 accounts, then a blank and the line of "B mastro".
    const auto pagine = paginestampapc(false, 65);
    ASSERT_EQ(pagine.size(), 2u);
    // Revenues: one blank; then the blank between the passes; then the costs.
    EXPECT_EQ(pagine[0].size(), 5 + 62 + 1);
    // The closing rule is the last line, so the mastro stands at size - 2 and its blank at size -
    // 3.
    EXPECT_TRUE(pagine[0][pagine[0].size() - 2].startsWith("B mastro"));
    EXPECT_EQ(pagine[0][pagine[0].size() - 3], "");
    // The second page goes straight on with the account; the mastro's line is not repeated under
    // the new heading.
    EXPECT_TRUE(pagine[1][5].startsWith(" Conto B "));
}

TEST_F(StampaPc, LaidOutOnThePageSurface) {
    voce("00050", "Spese", "m", "00050", "c", "RE19");
    voce("00051", "Telefono", "cc", "00050", "c", "RE19");
    Superficie superficie;
    const auto pagine = paginestampapc(true, 65);
    componistampapc(superficie, QString(), pagine, true);
    ASSERT_EQ(superficie.numeropagine(), 1);
    const auto testi = superficie.testipagina(1);
    // The alphabetical layout has no empty lines, so texts and lines pair up by index. By mastro
    // they would not, because an empty line places no text.
    ASSERT_EQ(testi.size(), static_cast<size_t>(pagine[0].size()));
    for (size_t i = 0; i < testi.size(); ++i)
        EXPECT_EQ(testi[i].testo, pagine[0][int(i)]);
    EXPECT_EQ(superficie.documento().caratteri.at(testi[0].carattere).dimensione, 9.0);
    // The surface counts 56.7 units to the millimetre: 15 x 56.7 = 850.5 and 10 x 56.7 = 567.
    EXPECT_DOUBLE_EQ(testi[0].y, 850.5); // 15 mm
    EXPECT_DOUBLE_EQ(testi[0].x, 567.0); // 10 mm
}

// With the default print settings the chart's 95- and 96-character lines stay one line each,
// inside the right margin, at the size the widest takes.
TEST_F(StampaPc, NoChartLineWrapsWithTheDefaultSettings) {
    marginesinistro = "15mm";
    marginealto = "10mm";
    // Too large on purpose. On an A4 sheet, 95 characters of Courier New at 10 points need about
    // 570 points, and a left margin of 15 mm leaves about 552, so the layout has to choose a
    // smaller size.
    dimensionecarattere = 10;
    voce("00050", QString(30, 'S'), "m", "00050", "c", "RE19");
    voce("00051", QString(30, 'T'), "cc", "00050", "c", "RE19");
    registrazioneiv("00000001", "00051", 1234567.89);
    voce("00052", QString(30, 'R'), "m", "00052", "r", "RE2");
    for (bool alfabetico : {true, false}) {
        SCOPED_TRACE(alfabetico);
        Superficie superficie;
        const auto pagine = paginestampapc(alfabetico, 65);
        componistampapc(superficie, QString(), pagine, true);
        ASSERT_EQ(superficie.numeropagine(), 1);
        int larga = 0;
        QStringList linee; // an empty line places no text
        for (const QString& linea : pagine[0]) {
            larga = std::max<int>(larga, linea.size());
            if (!linea.isEmpty()) linee.append(linea);
        }
        EXPECT_GE(larga, 95);
        const auto testi = superficie.testipagina(1);
        ASSERT_EQ(testi.size(), static_cast<size_t>(linee.size()));
        const Documento& d = superficie.documento();
        for (size_t i = 0; i < testi.size(); ++i) {
            EXPECT_EQ(testi[i].testo, linee[int(i)]);
            const MisureCarattere m(d.caratteri.at(testi[i].carattere));
            // Trailing padding marks nothing on the paper, so it is trimmed before the width is
            // measured; otherwise blanks alone could push a line past the edge.
            EXPECT_LE(testi[i].x + m.larghezza(testi[i].testo.trimmed()), d.larghezzacarta) << i;
        }
        EXPECT_LT(d.caratteri.at(testi[0].carattere).dimensione, 10.0);
    }
}

// Each read of the printout failing in turn (the chart's walk in either order, each account's
// totals in the three registers): the pages of the sound run, or the disk's error told once
// and no page.
TEST_F(StampaPc, AChartFromAReadThatFailedIsToldAndHasNoPage) {
    voce("00050", "Spese", "m", "00050", "c", "RE19");
    voce("00051", "Telefono", "cc", "00050", "c", "RE19");
    voce("00052", "Ricavi", "m", "00052", "r", "RE2");
    voce("00053", "Compensi", "cc", "00052", "r", "RE2");
    registrazioneiv("00000001", "00053", 1000);
    registrazioneiv("00000002", "00051", 12.5);
    for (const bool alfabetico : {true, false}) {
        SCOPED_TRACE(alfabetico);
        // The sound run must give one page first, or an empty result under a failing read would
        // prove nothing.
        ASSERT_EQ(paginestampapc(alfabetico, 65).size(), 1u);
        testsupport::rapportoconletture(folder(), [&]() -> std::optional<std::vector<QStringList>> {
            auto pagine = paginestampapc(alfabetico, 65);
            // No pages at all is how paginestampapc() reports a failed read, since even an empty
            // chart yields one page. It is passed on as nullopt to keep refusal apart from a wrong
            // printout.
            if (pagine.empty()) return std::nullopt;
            return pagine;
        });
    }
}

TEST_F(StampaPc, WindowPrintsOrPreviews) {
    voce("00050", "Spese", "m", "00050", "c");
    std::vector<int> stampate;
    QStringList nomi; // the jobs' names in the queue
    uscita::servizi().stampanti = [] { return QStringList{"Ufficio"}; };
    // Stands in for the printer: each accepted job adds its page count to stampate and its name to
    // nomi, so the size of stampate is the number of jobs.
    uscita::servizi().invia = [&](QPrinter& stampante, const Documento& d) {
        stampate.push_back(static_cast<int>(d.pagine.size()));
        nomi << stampante.docName();
        return uscita::Invio::Accettato;
    };
    STPC finestra;
    finestra.show();
    EXPECT_TRUE(finestra.Option2->isChecked());
    EXPECT_FALSE(finestra.Check3->isChecked());
    finestra.command1->click();
    EXPECT_EQ(stampate, std::vector<int>{1});
    EXPECT_EQ(nomi, QStringList{"Stampa Piano dei Conti"});
    EXPECT_TRUE(finestra.isVisible());

    // With the preview the pages are shown, not printed.
    finestra.Check3->setChecked(true);
    finestra.Option1->setChecked(true);
    int righe = 0;
    // The preview is modal, so the second callback inspects it while the click made by the first
    // one is still under way.
    testsupport::rispondimodale<ANTEP>([&] { finestra.command1->click(); },
                                       [&](ANTEP* anteprima) {
                                           righe = static_cast<int>(
                                               anteprima->superficie().testipagina(1).size());
                                           anteprima->command3->click();
                                       });
    // Five heading lines, one entry and the closing rule. Blank lines place no text, so the count
    // would be 7 in either order of the chart.
    EXPECT_EQ(righe, 5 + 1 + 1);
    // Still the single job of the first click: the preview sent nothing to the printer.
    EXPECT_EQ(stampate, std::vector<int>{1});
}

TEST_F(StampaPc, AlphabeticLines) {
    voce("00050", "Spese", "m", "00050", "c", "RE19");
    voce("00051", "Telefono", "cc", "00050", "c", "RE19");
    voce("00052", "Affitto", "cc", "00050", "c");
    voce("00053", "Rossi", "c", "00001");
    registrazioneiv(" 1", "00051", 1000.0);
    // The two amounts add up to 1,234.555, which has to print as 1.234,56: the half cent goes up.
    registrazioneiv(" 2", "00051", 234.555);
    const QStringList righe = corpo(paginestampapc(true, 65)[0]);
    // The chart holds four entries; "Rossi", of type "c", is left out.
    ASSERT_EQ(righe.size(), 3);
    // An account line is one blank, 30 characters of name, 20 of amount and 28 blanks, which puts
    // the reference at column 79. A mastro starts with a star, has no amount and reaches the same
    // column with 1 + 32 + 46.
    EXPECT_EQ(righe[0], " " + QString("Affitto").leftJustified(30) +
                            QString("0,00").rightJustified(20) + QString(28, ' '));
    EXPECT_EQ(righe[1], "*" + QString("Spese").leftJustified(32) + QString(46, ' ') + "RE19");
    EXPECT_EQ(righe[2].indexOf("RE19"), 79);
    EXPECT_EQ(righe[2].mid(31, 20), QString("1.234,56").rightJustified(20));
}

TEST_F(StampaPc, ByMastroRevenuesThenCosts) {
    voce("00050", "Spese", "m", "00050", "c", "RE19");
    voce("00051", "Telefono", "cc", "00050", "c", "RE19");
    voce("00052", "Ricavi", "m", "00052", "r", "RE2");
    voce("00053", "Onorari", "cc", "00052", "r", "RE2");
    voce("00054", "Vuoto", "m", "00054", "c");
    voce("00055", "Rossi", "c", "00001");
    const QStringList righe = corpo(paginestampapc(false, 65)[0]);
    // Revenues come first, then costs. Each mastro has a blank line before it and one more blank
    // separates the passes, hence the two in a row before "Spese". "Vuoto" prints without accounts
    // and keeps its trailing blanks.
    const QStringList attese = {
        "",
        QString("Ricavi").leftJustified(32) + QString(48, ' ') + "RE2",
        QString(" Onorari ").leftJustified(32) + QString("0,00").rightJustified(20) +
            QString(28, ' ') + "RE2",
        "",
        "",
        QString("Spese").leftJustified(32) + QString(48, ' ') + "RE19",
        QString(" Telefono ").leftJustified(32) + QString("0,00").rightJustified(20) +
            QString(28, ' ') + "RE19",
        "",
        QString("Vuoto").leftJustified(32) + QString(48, ' '),
    };
    EXPECT_EQ(righe, attese);
    // 32 + 20 + 28 = 80, one column further right than in the alphabetical layout.
    EXPECT_EQ(righe[2].indexOf("RE2"), 80);
}

TEST_F(StampaPc, EmptyChart) {
    const auto alfabetica = paginestampapc(true, 65);
    ASSERT_EQ(alfabetica.size(), 1u);
    // An empty chart still gives a page: five heading lines and the closing rule.
    EXPECT_EQ(alfabetica[0].size(), 6);
    const auto permastro = paginestampapc(false, 65);
    ASSERT_EQ(permastro.size(), 1u);
    // The one line left is the blank between the revenue and cost passes, which does not depend on
    // either having entries.
    EXPECT_EQ(corpo(permastro[0]), QStringList({""}));
}

} // namespace
