// The printouts as lines, and as the page surface lays them out.
#include "printing/rapporto.h"
#include "printing/superficie.h"
#include "registri.h"
#include "vatsettlement/stampaliquidazione.h"

#include <gtest/gtest.h>

namespace {

// Checks the VAT settlement printouts line by line, down to the column where an amount ends. The
// tests, except the one on the empty year, write balances and register rows into the archives
// through the helpers of RegistriIva, then call righe, which computes the settlement and lays it
// out as a list of strings. Rows must therefore be written before righe is called. Expected lines
// are rebuilt with the two small padding functions, so widths count as much as figures. Two tests
// also put the lines on a Superficie and compare what the page carries.
QString a(double importo, int larghezza) {
    return formattaimporto(Importo::dadouble(importo)).rightJustified(larghezza);
}
// Takes a count, not a text: after "22  ", b(13) makes a 14-wide amount end at column 31.
QString b(int n) {
    return QString(n, QLatin1Char(' '));
}

class StampeLiquidazione : public RegistriIva {
protected:
    // Figures that can be followed by hand: deductible VAT is 220 + 20 = 240, the 22 under "2I"
    // stays out of it, and VAT on sales is 440 once the split payment's 110 is left out. The
    // annual test uses the same rows and does count the April one.
    void righeprimotrimestre() {
        // Element 13 is what both the first quarter and the year bring forward; being positive, it
        // is a credit.
        scrivisaldi(elementi({{13, 100.00}}));
        acquisto("01", "22", 1000, 220);
        acquisto("02", "10", 200, 20);
        acquisto("03", "2I", 100, 22);
        acquisto("03", "E", 50, 0);
        acquisto("04", "22", 5000, 1100); // another quarter
        vendita("03", "22", 2000, 440);
        vendita("03", "22", 500, 110, true);
        vendita("02", "N8", 300, 0);
    }
    // With these settings the balance is 440 - 192 - 100 = 148, where 192 is 80 % of 240. Interest
    // at 1 % adds 1.48, for a total of 149.48.
    static SceltaLiquidazione primotrimestre() {
        SceltaLiquidazione s;
        s.periodo = PeriodoIva::Trimestre;
        s.trimestre = 1;
        s.prorata = true;
        s.percentualeprorata = 80;
        s.interessi = true;
        s.tassointeressi = 1;
        return s;
    }
    static QStringList righe(const SceltaLiquidazione& s, const OpzioniStampaLiquidazione& o) {
        // The same amount the fixture puts in letturaparam, but passed by hand, so the two have to
        // be changed together.
        const Liquidazione l = calcolaliquidazione(s, 25.82);
        return s.periodo == PeriodoIva::Anno ? righeliquidazioneannuale(l, s, o)
                                             : righeliquidazione(l, s, o);
    }
    static QStringList testi(const Superficie& superficie) {
        QStringList t;
        for (int p = 1; p <= superficie.numeropagine(); ++p)
            for (const auto& testo : superficie.testipagina(p))
                t << testo.testo;
        return t;
    }
    // An empty line leaves no text on the page while a line of one space does, so just the empty
    // strings are dropped before comparing.
    static QStringList nonvuote(const QStringList& righe) {
        QStringList r;
        for (const QString& riga : righe)
            if (!riga.isEmpty()) r << riga;
        return r;
    }
    const QString lunga = rigarapporto(95);
    // With descriptions switched on, the expected rule is the one of 65 instead.
    const QString corta = rigarapporto(50);
    const QString aliquote = QStringLiteral("Aliquota             Imponibile       Imposta");
    // The two trailing spaces belong to the line, since lists are compared exactly; the label
    // itself ends at column 29, like the amounts below it.
    const QString articoli = QStringLiteral("Articolo           Imponibile  ");
};

// Every item of the periodic printout, the optional ones included, at its columns; the page
// carries the same lines in the same order.
TEST_F(StampeLiquidazione, QuarterlyPrintoutWithEveryItem) {
    righeprimotrimestre();
    OpzioniStampaLiquidazione o;
    o.nota1 = QStringLiteral("Nota uno");
    o.nota2 = QStringLiteral("Nota due");
    // Sales under "22" print as 2500 and 550 with the split payment included; its 500 and 110 are
    // then taken off, leaving the 2000 and 440 that enter the balance.
    const QStringList atteso = {
        lunga,
        b(28) + "LIQUIDAZIONE IVA  1° Trimestre  Anno: 2026",
        "Azienda di prova",
        "Via Roma 1",
        "Milano",
        "P.IVA 01234567890",
        lunga,
        " ",
        "                   IVA ACQUISTI",
        corta,
        "IVA NORMALE",
        aliquote,
        "22  " + b(13) + a(1000, 14) + a(220, 14),
        "10  " + b(13) + a(200, 14) + a(20, 14),
        corta,
        b(17) + a(1200, 14) + a(240, 14),
        corta,
        "IVA INDETRAIBILE",
        aliquote,
        "22  " + b(13) + a(100, 14) + a(22, 14),
        corta,
        b(17) + a(100, 14) + a(22, 14),
        corta,
        "ESENTE - NON SOGGETTO",
        articoli,
        "Esente art. 10 " + a(50, 14),
        corta,
        b(15) + a(50, 14),
        corta,
        " ",
        " ",
        "                   IVA VENDITE ",
        corta,
        "IVA NORMALE",
        aliquote,
        "22  " + b(13) + a(2500, 14) + a(550, 14),
        corta,
        "Split payment    " + a(500, 14) + a(110, 14),
        corta,
        b(17) + a(2000, 14) + a(440, 14),
        corta,
        "ESENTE - NON SOGGETTO",
        articoli,
        "N.imp. art. 8  " + a(300, 14),
        corta,
        b(15) + a(300, 14),
        corta,
        " ",
        " ",
        "Credito precedente:" + a(100, 15),
        "Iva acquisti:      " + a(240, 15),
        "Pro-rata  80%" + a(192, 21),
        "Iva vendite:       " + a(440, 15),
        corta,
        "Iva a debito:      " + a(148, 15),
        "Interessi:         " + a(1.48, 15),
        corta,
        "Totale a debito:   " + a(149.48, 15),
        corta,
        " ",
        "Nota uno",
        "Nota due",
    };
    const QStringList r = righe(primotrimestre(), o);
    EXPECT_EQ(r, atteso);
    // Columns: the amounts end at 31 and 45, as the column heading's labels do.
    EXPECT_EQ(r[12].indexOf("1.000,00") + 8, 31);
    EXPECT_EQ(r[12].size(), 45);
    EXPECT_EQ(aliquote.indexOf("Imponibile") + 10, 31);
    EXPECT_EQ(r[25].indexOf("50,00") + 5, 29);
    // Label and amount fill 19 + 15 = 34 characters, so the summary amounts line up.
    EXPECT_EQ(r[50].size(), 34);
    EXPECT_EQ(r[52].size(), 34);

    Superficie superficie;
    componiliquidazione(superficie, QString(), r, true);
    EXPECT_EQ(testi(superficie), nonvuote(atteso));
    // The font index of the first text must lead to the font the fixture sets in caratterestampa.
    EXPECT_EQ(superficie.documento().caratteri.at(superficie.testipagina(1)[0].carattere).nome,
              "Courier New");
}

TEST_F(StampeLiquidazione, MonthlyTitleDescriptionsAndNoHeading) {
    righeprimotrimestre();
    SceltaLiquidazione s;
    // periodo keeps its default, which the expected title shows to be a month.
    s.mese = 3;
    OpzioniStampaLiquidazione o;
    o.intestazione = false;
    o.descrizioni = true;
    const QStringList r = righe(s, o);
    EXPECT_EQ(r[1], b(28) + "LIQUIDAZIONE IVA  Mese: Marzo  Anno: 2026");
    // Without the heading its four lines stay as empty strings, so the later indexes do not move.
    EXPECT_EQ(r.mid(2, 4), QStringList(4, QString()));
    EXPECT_EQ(r[9], rigarapporto(65));
    EXPECT_EQ(r[12], rigarapporto(65)); // no purchase of March under a deductible code
    // Totals of zero print as blanks: 17 + 14 + 14 = 45.
    EXPECT_EQ(r[13], b(45));
    EXPECT_EQ(r[17], "22  " + b(13) + a(100, 14) + a(22, 14) + "  22% indetraib.");
    // No pro-rata and no interest line; a credit note-free month of debit.
    EXPECT_EQ(r.filter("Pro-rata").size(), 0);
    EXPECT_EQ(r.filter("Interessi").size(), 0);
    // Two more lines follow this one: the notes, empty because the options leave them unset.
    EXPECT_EQ(r[r.size() - 3], " ");
    EXPECT_EQ(r.last(), "");

    // The empty heading lines keep the rest of the page in place.
    Superficie con, senza;
    o.intestazione = true;
    componiliquidazione(con, QString(), righe(s, o), true);
    o.intestazione = false;
    componiliquidazione(senza, QString(), righe(s, o), true);
    const auto primo = con.testipagina(1), secondo = senza.testipagina(1);
    // The four company lines are texts on one page and nothing on the other; the equal y of the
    // last text shows that empty lines still take up their height.
    ASSERT_EQ(primo.size(), secondo.size() + 4);
    EXPECT_EQ(primo.back().testo, secondo.back().testo);
    EXPECT_DOUBLE_EQ(primo.back().y, secondo.back().y);
}

TEST_F(StampeLiquidazione, ZeroesAndSigns) {
    EXPECT_EQ(aliquotastampata(22), "22");
    EXPECT_EQ(aliquotastampata(4.5), "4.5");
    EXPECT_EQ(aliquotastampata(0.5), ".5");
    // The last argument chooses how zero prints: blanks when true, the figure when false.
    EXPECT_EQ(campoimporto(Importo(), 14, true), b(14));
    EXPECT_EQ(campoimporto(Importo(), 15, false), a(0, 15));
    EXPECT_EQ(campoimporto(Importo::dadouble(-1234.5), 14, true), "     -1.234,50");

    // Credit notes above invoices: the VAT lines take the minus, the balance its label.
    scrivisaldi(elementi({{5, -30}}));
    acquisto("06", "22", -100, -22);
    SceltaLiquidazione s;
    s.mese = 6;
    const QStringList r = righe(s, {});
    // The space before the colon keeps this label at 19 characters, as long as "Credito
    // precedente:".
    EXPECT_TRUE(r.contains("Debito precedente :" + a(30, 15)));
    EXPECT_TRUE(r.contains("Iva acquisti:      " + a(-22, 15)));
    EXPECT_TRUE(r.contains("Iva vendite:       " + a(0, 15)));
    EXPECT_TRUE(r.contains("Iva a debito:      " + a(52, 15)));
    EXPECT_FALSE(r.filter("Split payment").size());
}

TEST_F(StampeLiquidazione, AnnualPrintoutOfAnEmptyYear) {
    SceltaLiquidazione s;
    s.periodo = PeriodoIva::Anno;
    const QStringList r = righe(s, {});
    // The 59 lines less the five rate-row lines, the split payment's two and the pro-rata.
    ASSERT_EQ(r.size(), 51);
    EXPECT_EQ(r[0], lunga);
    EXPECT_EQ(r[1], b(35) + "LIQUIDAZIONE IVA Anno: 2026");
    EXPECT_EQ(r[5], "P.IVA 01234567890");
    EXPECT_EQ(r[11], aliquote);
    EXPECT_EQ(r[12], corta);
    EXPECT_EQ(r[13], b(45));
    EXPECT_EQ(r[15], "  ");
    EXPECT_EQ(r[16], "IVA INDETRAIBILE");
    EXPECT_EQ(r[21], "  ");
    EXPECT_EQ(r[22], "ESENTE - NON SOGGETTO");
    EXPECT_EQ(r[25], b(29));
    EXPECT_EQ(r[27], " ");
    EXPECT_EQ(r[28], " ");
    EXPECT_EQ(r[29], "                   IVA VENDITE ");
    EXPECT_EQ(r[36], "  ");
    EXPECT_EQ(r[44], "Credito precedente:" + a(0, 15));
    EXPECT_EQ(r[45], "Iva acquisti:      " + a(0, 15));
    EXPECT_EQ(r[46], "Iva vendite:       " + a(0, 15));
    // A balance of exactly zero is labelled a credit, and the summary prints the zero that the
    // column totals leave blank.
    EXPECT_EQ(r[48], "Iva a credito:     " + a(0, 15));
    EXPECT_EQ(r.last(), " ");
}

TEST_F(StampeLiquidazione, AnnualPrintoutHasAllItsLines) {
    righeprimotrimestre();
    SceltaLiquidazione s;
    s.periodo = PeriodoIva::Anno;
    s.prorata = true;
    s.percentualeprorata = 100;
    s.arrotondaeuro = true;
    // The cents of this row make the rounding visible. The year also counts April: 1000 + 5000 +
    // 10.23 = 6010.23.
    acquisto("09", "22", 10.23, 2.25);
    const QStringList r = righe(s, {});
    // The 59 lines, with one more rate row for the second purchase code.
    ASSERT_EQ(r.size(), 60);
    EXPECT_EQ(r[12], "22  " + b(13) + a(6010.23, 14) + a(1322.25, 14));
    EXPECT_EQ(r[13], "10  " + b(13) + a(200, 14) + a(20, 14));
    EXPECT_EQ(r[15], b(17) + a(6210.23, 14) + a(1342.25, 14));
    EXPECT_EQ(r[37], "22  " + b(13) + a(2500, 14) + a(550, 14));
    EXPECT_EQ(r[38], corta);
    EXPECT_EQ(r[39], "Split payment    " + a(500, 14) + a(110, 14));
    EXPECT_EQ(r[41], b(17) + a(2000, 14) + a(440, 14));
    EXPECT_EQ(r[46], "N.imp. art. 8  " + a(300, 14));
    EXPECT_EQ(r[52], "Credito precedente:" + a(100, 15));
    EXPECT_EQ(r[53], "Iva acquisti:      " + a(1342, 15)); // 1.342,25 in whole euros
    EXPECT_EQ(r[54], "Pro-rata 100%" + a(1342, 21));
    EXPECT_EQ(r[55], "Iva vendite:       " + a(440, 15));
    // 100 + 1342 - 440 = 1002: the rate rows keep their cents, the balance works with whole euros.
    EXPECT_EQ(r[57], "Iva a credito:     " + a(1002, 15));
    EXPECT_EQ(r[58], corta);
    EXPECT_EQ(r[59], " ");
}

} // namespace
