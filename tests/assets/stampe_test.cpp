/*
 * Checks the printed text of the asset reports line by line: the card of one asset, the list with
 * its totals, the yearly summary, and a card sent through its window to the preview. Each test
 * builds or stores assets with the fixture's helpers, asks a report function for its lines and
 * compares them with lines put together here at the same column widths. The sums rest on one plan:
 * 1.000,00 at 20% from 2025 to 2029, so 200,00 a year.
 */
#include "assets/finestrebeni.h"
#include "assets/stampebeni.h"
#include "cartellabeni.h"
#include "common/parametristampa.h"
#include "common/rec_param.h"
#include "company/installazione.h"
#include "printing/rapporto.h"
#include "support/fogli.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class StampeBeni : public CartellaBeni {
protected:
    // Builds a plan row from the year and eight right-aligned columns of 15, 7, 7, 7, 15, 6, 15
    // and 15 characters. With the four of the year they make 91, the width CardLines asks of the
    // column heading, so the two have to change together.
    static QString riga(const QString& anno, const char* costo, const char* ord, const char* riac,
                        const char* tot, const char* quota, const char* ant, const char* quotaant,
                        const char* totale) {
        return anno + QString(costo).rightJustified(15) + QString(ord).rightJustified(7) +
               QString(riac).rightJustified(7) + QString(tot).rightJustified(7) +
               QString(quota).rightJustified(15) + QString(ant).rightJustified(6) +
               QString(quotaant).rightJustified(15) + QString(totale).rightJustified(15);
    }
    static RecBa computer() {
        RecBa b = bene("Computer", "Ufficio", "B");
        b.documento = "Fatt. 12";
        b.note = "Nota bene";
        b.piano_contabilizzato[0] = 1;
        // One note with text and one of blanks alone: the first gets its own line under 2026, the
        // second adds no line under 2027.
        b.piano_note[1] = " con spazi";
        b.piano_note[2] = "   ";
        return b;
    }
};

TEST_F(StampeBeni, CardLines) {
    RecBa b = computer();
    b.dismesso = 1;
    b.data_dismissione = "01/06/2026";
    b.note_dismissione = "venduto";
    OpzioniScheda o;
    o.noteriga = true;
    const QStringList r = schedabene(b, o);
    const QString regola(96, QChar(0x00AF));
    const QString testata =
        "anno          costo  %ord. -ri+an  %tot.   quota ordin. %ant.   quota antic.   quota "
        "totale";
    EXPECT_EQ(testata.size(), 91);
    const QStringList attese{
        regola,
        QString(30, ' ') + "SCHEDA BENE AMMORTIZZABILE: Computer",
        "Azienda di prova",
        "Via Roma 1",
        "Milano",
        "P.IVA 01234567890",
        regola,
        "Categoria: " + QString("Ufficio").leftJustified(30) + "  Classe: B",
        "Data: 10/03/2025  Rif. doc.: Fatt. 12",
        "Importo: " + QString("1.000,00").leftJustified(14) +
            "Importo già amm.: " + QString("0,00").leftJustified(14) +
            "Importo da amm.: " + QString("1.000,00").leftJustified(14),
        "Nota bene",
        "",
        testata,
        riga("2025", "1.000,00", "20,00", "0,00", "20,00", "200,00", "0,00", "0,00", "200,00") +
            " ammort.",
        riga("2026", "1.000,00", "20,00", "0,00", "20,00", "200,00", "0,00", "0,00", "200,00"),
        "      con spazi",
        riga("2027", "1.000,00", "20,00", "0,00", "20,00", "200,00", "0,00", "0,00", "200,00"),
        riga("2028", "1.000,00", "20,00", "0,00", "20,00", "200,00", "0,00", "0,00", "200,00"),
        riga("2029", "1.000,00", "20,00", "0,00", "20,00", "200,00", "0,00", "0,00", "200,00"),
        "",
        "Importo da ammortizzare:      1.000,00",
        "Importo ammortizzato:           200,00",
        "Residuo da ammortizzare:        800,00",
        "",
        "Bene dismesso: 01/06/2026 venduto",
    };
    EXPECT_EQ(r, attese);
    // Row 13 is 2025, the first after the column heading. Its posted mark adds 8 characters to the
    // 91, which takes the line to 99, past the rule of 96.
    EXPECT_EQ(r[13].size(), 91 + 8);

    // Short heading, no row notes, not dismissed.
    OpzioniScheda breve;
    breve.intestazionecompleta = false;
    const QStringList s = schedabene(computer(), breve);
    // The full card has 25 lines. The three address and tax lines, the row note and the dismissal
    // line go, which leaves 20.
    EXPECT_EQ(s.size(), attese.size() - 3 - 1 - 1);
    EXPECT_EQ(s[3], regola);
    EXPECT_EQ(s.last(), "");
}

TEST_F(StampeBeni, ResidualInFixedPoint) {
    // Amounts in ten-thousandths around the point where the cent goes up. The last two digits move
    // it from 60 and not from 50: 1000,0059 still prints 1.000,00, while 1000,0060 prints
    // 1.000,01.
    const struct {
        int64_t diecimillesimi;
        const char* stampato;
    } casi[] = {
        {10000049, "1.000,00"}, {10000059, "1.000,00"}, {10000060, "1.000,01"},
        {100055, "10,00"},      {100060, "10,01"},      {0, "0,00"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(formattaimporto(
                      residuoscheda(Importo::dadiecimillesimi(caso.diecimillesimi), Importo())),
                  caso.stampato)
            << caso.diecimillesimi;
    // Through a card: a quota of 1000,0059 with nothing posted.
    RecBa b = bene("X");
    // A plan of one row puts the lines at known places: 13 lines up to the column heading, the row
    // at 13, a blank at 14 and the three totals at 15 to 17, the residual last.
    b.ultima_riga = 0;
    b.piano_totale[0] = 1000.0059;
    EXPECT_EQ(schedabene(b, {}).at(17), "Residuo da ammortizzare:      1.000,00");
    b.piano_totale[0] = 1000.006;
    EXPECT_EQ(schedabene(b, {}).at(17), "Residuo da ammortizzare:      1.000,01");
}

TEST_F(StampeBeni, CardsChosenAndNumbered) {
    inserisci("00001", computer());
    inserisci("00002", bene("Arredo", "UFFICIO "));
    inserisci("00003", bene("Auto", "ufficio"));
    SceltaSchede s;
    s.descrizione = "Computer";
    EXPECT_EQ(schedebeni(s).size(), 1u);
    s.descrizione = "Comp";
    EXPECT_TRUE(schedebeni(s).empty());

    s.modo = ModoSchede::CategoriaClasse;
    s.categoria = "ufficio";
    const auto categoria = schedebeni(s);
    ASSERT_EQ(categoria.size(), 2u); // "UFFICIO " has a blank more
    // Upper and lower case count as equal, so Ufficio and ufficio both match. Auto has the higher
    // key but comes first: the cards are in description order.
    EXPECT_TRUE(categoria[0][1].endsWith("Auto"));
    EXPECT_TRUE(categoria[1][1].endsWith("Computer"));

    s.modo = ModoSchede::Tutti;
    s.primonumero = 5;
    s.opzioni.numerazione = NumerazioneScheda::Numero;
    const auto tutte = schedebeni(s);
    ASSERT_EQ(tutte.size(), 3u);
    // The number ends at column 94 in both forms: 92 + 2 characters here, 88 + 6 for 2026/6 below.
    // It starts from primonumero, so three cards carry 5, 6 and 7.
    EXPECT_EQ(tutte[0][2], QString("Azienda di prova").leftJustified(92) + " 5");
    EXPECT_EQ(tutte[2][2], QString("Azienda di prova").leftJustified(92) + " 7");
    s.opzioni.numerazione = NumerazioneScheda::AnnoNumero;
    EXPECT_EQ(schedebeni(s)[1][2], QString("Azienda di prova").leftJustified(88) + "2026/6");
}

TEST_F(StampeBeni, ListLinesAndTotals) {
    RecBa computer = bene("Computer portatile di ultima generazione", "Ufficio");
    computer.note = "in sede";
    computer.piano_contabilizzato[0] = 1;
    inserisci("00001", computer);
    RecBa auto_ = bene("Auto");
    auto_.dismesso = 1;
    // All five rows posted: 5 times 200,00 uses up the cost and leaves a residual of 0,00.
    for (size_t i = 0; i < 5; ++i)
        auto_.piano_contabilizzato[i] = 1;
    inserisci("00002", auto_);
    // A list row is 30 + 14 + 16 + 16 = 76 characters. The true in leftJustified cuts a longer
    // description to 30; without it the amounts of the long-named computer would move right.
    const auto linea = [](const QString& d, const char* a, const char* b, const char* c) {
        return d.leftJustified(30, ' ', true) + QString(a).rightJustified(14) +
               QString(b).rightJustified(16) + QString(c).rightJustified(16);
    };
    const QStringList testata = intestazioneelenco();
    EXPECT_EQ(testata[1], QString(33, ' ') + "ELENCO BENI AMMORTIZZABILI ");
    EXPECT_EQ(testata[0], QString(88, QChar(0x00AF)));

    auto pagine = pagineelenco({}, 65);
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0].mid(5),
              (QStringList{
                  linea("Computer portatile di ultima generazione", "1.000,00", "200,00", "800,00"),
                  QString(30, ' ') + QString(46, '-'),
                  QString(30, ' ') + linea("", "1.000,00", "200,00", "800,00").mid(30),
              }));
    // The two flags bring in the dismissed assets and the notes. Without them, as above, the car
    // is missing from the totals as well as from the rows.
    pagine = pagineelenco({"", "", true, true}, 65);
    EXPECT_EQ(pagine[0].mid(5, 3),
              (QStringList{
                  linea("Auto", "1.000,00", "1.000,00", "0,00") + " dismesso",
                  linea("Computer portatile di ultima generazione", "1.000,00", "200,00", "800,00"),
                  "  in sede"}));
    EXPECT_EQ(pagine[0].last(),
              QString(30, ' ') + linea("", "2.000,00", "1.200,00", "800,00").mid(30));
    // A choice that matches no asset still gives a page: five heading lines, the dashes and the
    // totals.
    EXPECT_EQ(pagineelenco({"UFFICIO", "x", false, false}, 65)[0].size(), 5 + 2);
}

TEST_F(StampeBeni, ListBreaksAfterSixteenAssetsOfTwentyLines) {
    // Names and keys are padded with zeros, so text order and number order agree: unpadded, Bene
    // 10 would come before Bene 2.
    for (int i = 0; i < 17; ++i)
        inserisci(QString::number(i + 1).rightJustified(5, '0'),
                  bene(QString("Bene %1").arg(i, 2, 10, QChar('0'))));
    const auto pagine = pagineelenco({}, 20);
    ASSERT_EQ(pagine.size(), 2u);
    // Five heading lines and 16 assets make 21, the first count past 20. Only then does the page
    // break, and the rule closes it as a 22nd line.
    EXPECT_EQ(pagine[0].size(), 5 + 16 + 1);
    EXPECT_EQ(pagine[0].last(), QString(88, QChar(0x00AF)));
    EXPECT_EQ(pagine[1].size(), 5 + 1 + 2);
    EXPECT_EQ(pagine[1][0], QString(88, QChar(0x00AF)));
}

// The sixteenth asset passes the page's last line: the totals stay under it, with no page of
// their own under a heading.
TEST_F(StampeBeni, ListTotalsStayUnderTheAssetThatPassesTheLastLine) {
    // One asset fewer than above: the count has passed 20, but no asset is left to ask for a new
    // page, so there is no closing rule.
    for (int i = 0; i < 16; ++i)
        inserisci(QString::number(i + 1).rightJustified(5, '0'),
                  bene(QString("Bene %1").arg(i, 2, 10, QChar('0'))));
    const auto pagine = pagineelenco({}, 20);
    ASSERT_EQ(pagine.size(), 1u);
    ASSERT_EQ(pagine[0].size(), 5 + 16 + 2);
    EXPECT_TRUE(pagine[0][5 + 15].startsWith("Bene 15"));
    EXPECT_EQ(pagine[0][5 + 16], QString(30, ' ') + QString(46, '-'));
}

TEST_F(StampeBeni, SummaryByModes) {
    RecBa a = bene("Arredi", "MOBILI", "A");
    a.piano_anno[1] = 2025; // two rows of 2025
    a.piano_contabilizzato[0] = 1;
    inserisci("00001", a);
    RecBa b = bene("Banco", "mobili", "B&C");
    b.dismesso = 1;
    inserisci("00002", b);
    inserisci("00003", bene("Computer", "", "A"));
    const auto r = [](const QString& nome, const char* importo) {
        return nome.leftJustified(31) + QString(importo).rightJustified(14);
    };
    const QString trattini = QString(31, ' ') + QString(14, '-');
    // For 2025 the first asset gives 400,00 from its two rows and the others 200,00 each; the
    // dismissed one counts too. With the flag on, below, only the posted row is added.
    EXPECT_EQ(righeriepilogo(2025, ModoRiepilogo::Generale, false),
              QStringList{r("Totale:", "800,00")});
    EXPECT_EQ(righeriepilogo(2025, ModoRiepilogo::Generale, true),
              QStringList{r("Totale:", "200,00")});
    // MOBILI and mobili fall into one group, 400,00 + 200,00. The asset with no category gets a
    // line with an empty name.
    EXPECT_EQ(
        righeriepilogo(2025, ModoRiepilogo::PerCategoria, false),
        (QStringList{r("MOBILI", "600,00"), r("", "200,00"), trattini, r("Totale", "800,00")}));
    EXPECT_EQ(righeriepilogo(2025, ModoRiepilogo::PerClasse, false),
              (QStringList{r("A", "600,00"), r("B&C", "200,00"), trattini, r("Totale", "800,00")}));
    EXPECT_EQ(righeriepilogo(2040, ModoRiepilogo::PerClasse, false),
              (QStringList{trattini, r("Totale", "0,00")}));
}

TEST_F(StampeBeni, ACardAtTheInstallationSettingsStandsClearOfTheEdges) {
    impostaparametristampa(parametriinstallazione());
    // No year posted: the card's rules are its widest lines.
    const RecBa b = bene("Impianto di condizionamento", "Ufficio");
    inserisci("00001", b);
    STABENE w;
    w.Option1->setChecked(true);
    w.text17->setText(b.descrizione);
    w.Check1->setChecked(true);
    const Documento d = testsupport::documentoinanteprima([&] { w.command1->click(); });
    ASSERT_EQ(d.pagine.size(), 1u);
    // Comparing with an empty vector, and not asking empty(), makes a failure print the texts that
    // cross the edge.
    EXPECT_EQ(testsupport::testifuoribordo(d, bordofoglio), std::vector<std::string>());
}

} // namespace
