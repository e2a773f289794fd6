/*
 * Checks the arithmetic of the electronic invoice from the typed text to the document total: box
 * values, line amounts, VAT, the summary grouped from lines and pension funds, and the totals.
 * Inputs go in as the text a user would type and results are compared as formatted text, so
 * parsing, rounding and formatting are tested together. The last test pins the code tables whose
 * positions and columns other code reads.
 */
#include "einvoice/calcoli.h"
#include "einvoice/tabelle.h"

#include <gtest/gtest.h>

namespace {

// Reads the text as a number box does, with a comma for the decimals and rounding to cents: 2,675
// becomes 268 cents and an empty text zero.
Importo e(const char* testo) {
    return valorecasella(QString::fromLatin1(testo));
}

std::string s(const QString& t) {
    return t.toStdString();
}

// A line of the lines list with its amount, rate, natura and kind where the builder reads them.
QStringList riga(const char* importo, const char* aliquota, const QString& natura = {},
                 const char* tipo = "") {
    // All 16 columns exist even where a test sets none of them, so reading an untouched one yields
    // an empty text.
    QStringList r(16);
    r[5] = QString::fromLatin1(importo);
    r[6] = QString::fromLatin1(aliquota);
    r[7] = natura;
    r[11] = QString::fromLatin1(tipo);
    return r;
}

// Rate, natura, accessory expenses, taxable, VAT of each summary row.
std::vector<std::vector<std::string>> righe(const Righe& riepilogo) {
    std::vector<std::vector<std::string>> r;
    for (const QStringList& x : riepilogo) {
        EXPECT_EQ(x.size(), 7);
        // Just the first five of the seven cells are compared.
        r.push_back({s(x[0]), s(x[1]), s(x[2]), s(x[3]), s(x[4])});
    }
    return r;
}

// Code, blank and description, as the natura list shows it; the code is the part before the blank.
const QString esenti = QStringLiteral("N4 esenti");
const QString accessoria = QStringLiteral("AC spesa accessoria");

// An empty or blank box stays empty when its text is tidied, though its value counts as zero. The
// sign survives a whole part of zero, as in -0,50.
TEST(NumberBoxes, ShowTwoDecimalsAndKeepCents) {
    EXPECT_EQ(testoimporto(e("900")), "900,00");
    EXPECT_EQ(testoimporto(e("1234567,5")), "1234567,50"); // no thousands separator
    EXPECT_EQ(testopreso("8,991"), "8,99");
    EXPECT_EQ(testopreso("-0,5"), "-0,50");
    EXPECT_EQ(testopreso(""), "");
    EXPECT_EQ(testopreso("   "), "");
    EXPECT_EQ(e("2,675"), Importo::dacentesimi(268));
    EXPECT_EQ(e(""), Importo{});
}

TEST(NumberBoxes, CellsReadAsTheWriterReadsThem) {
    // Expected values are ten-thousandths. With a comma present the dots are thousands separators,
    // so 1.234,00 is 1234; without one the dot is the decimal point, so 1.5 is 15000. The fifth
    // decimal is rounded, 12,34567 giving 123457, and reading stops at the first character that
    // does not fit, so 7x is 7.
    const std::pair<const char*, int64_t> casi[] = {
        {" 150,50 ", 1505000},
        {"1.234,00", 12340000},
        {"-3,3", -33000},
        {"1.234.567,89", 12345678900},
        {"1.5", 15000},
        {"abc", 0},
        {"", 0},
        {"12,34567", 123457},
        {"7x", 70000},
    };
    for (const auto& [cella, diecimillesimi] : casi)
        EXPECT_EQ(leggicella(QString::fromLatin1(cella)).diecimillesimi(), diecimillesimi) << cella;
}

TEST(LineAmount, DiscountSurchargeAndTheirRounding) {
    // The percentage applies to quantity times price and is taken off or added on; diff holds its
    // size without a sign. For 3 x 3,33 the product is 9,99 and its tenth 0,999, so 8,991 shows as
    // 8,99 and the difference as 1,00. An empty quantity counts as zero, not as one.
    const struct {
        const char *q, *p, *perc;
        bool sconto, magg;
        const char *importo, *diff;
    } casi[] = {
        {"2", "10", "10", true, false, "18,00", "2,00"},
        {"2", "10", "10", false, true, "22,00", "2,00"},
        {"3", "3,33", "10", true, false, "8,99", "1,00"}, // 9,99 less 0,999
        {"", "10", "", true, false, "0,00", "0,00"},
        {"1", "10", "0", false, true, "10,00", "0,00"},
    };
    for (const auto& c : casi) {
        const ImportoRiga r = importoriga(e(c.q), e(c.p), e(c.perc), c.sconto, c.magg);
        ASSERT_TRUE(r.importo.has_value());
        EXPECT_EQ(testoimporto(*r.importo), c.importo) << c.q << " x " << c.p;
        EXPECT_EQ(testoimporto(r.maggiorazione), c.diff) << c.q << " x " << c.p;
    }
    // With neither discount nor surcharge chosen there is no amount at all, which is not the same
    // as an amount of zero.
    EXPECT_FALSE(importoriga(e("2"), e("10"), e("10"), false, false).importo.has_value());
}

TEST(Vat, ProposalsAreHalfUpOnTheFourDecimalProduct) {
    // 12,25 at 10% is 1,225, an exact half that goes up to 1,23. 45,45 at 22% is 9,999 and carries
    // over to 10,00. An empty rate gives no tax.
    const std::tuple<const char*, const char*, const char*> casi[] = {
        {"12,25", "10", "1,23"},  {"33,33", "22", "7,33"}, {"100", "22", "22,00"},
        {"45,45", "22", "10,00"}, {"4", "22", "0,88"},     {"100", "", "0,00"},
        {"10,04", "22", "2,21"},
    };
    for (const auto& [base, aliquota, iva] : casi)
        EXPECT_EQ(testoimporto(imposta(e(base), e(aliquota))), iva) << base << " " << aliquota;
}

// Lines with equal rate, natura and accessory mark share a row. An accessory line keeps a row of
// its own even at the same rate, with its amount both as accessory expense and as taxable.
TEST(Summary, LinesGroupByRateNaturaCodeAndAccessoryMark) {
    EXPECT_EQ(righe(costruisciriepilogo({riga("100,00", "22,00"), riga("50,00", "22,00")}, {})),
              (std::vector<std::vector<std::string>>{{"22,00", "", "", "150,00", "33,00"}}));
    EXPECT_EQ(
        righe(costruisciriepilogo(
            {riga("100,00", "22,00"), riga("10,00", "22,00", {}, "AC spesa accessoria")}, {})),
        (std::vector<std::vector<std::string>>{{"22,00", "", "", "100,00", "22,00"},
                                               {"22,00", "", "10,00", "10,00", "2,20"}}));
    // Both subcodes belong to N2 and still make separate rows. Rows keep the order of first
    // appearance, so the second N2.1 line joins the earlier row, 20 + 5 = 25, instead of following
    // N2.2.
    const QString n21 = nature()[7];
    const QString n22 = nature()[8];
    EXPECT_EQ(righe(costruisciriepilogo({riga("10,00", "0,00", esenti), riga("20,00", "0,00", n21),
                                         riga("30,00", "0,00", n22), riga("5,00", "0,00", n21)},
                                        {})),
              (std::vector<std::vector<std::string>>{{"0,00", s(esenti), "", "10,00", "0,00"},
                                                     {"0,00", s(n21), "", "25,00", "0,00"},
                                                     {"0,00", s(n22), "", "30,00", "0,00"}}));
    EXPECT_TRUE(costruisciriepilogo({}, {}).empty());
}

TEST(Summary, FundsFoldIntoTheFirstRowOfTheirRateNeverTheAccessoryRow) {
    using Attese = std::vector<std::vector<std::string>>;
    // Contribution, rate and natura of one fund. Added to 900,00 it makes 938,00, taxed 206,36,
    // while the accessory row at the same rate stays at 50,00.
    const CassaRiepilogo cassa38{e("38"), e("22"), {}};
    EXPECT_EQ(
        righe(costruisciriepilogo({riga("900,00", "22,00"), riga("50,00", "22,00", {}, "AC")},
                                  {cassa38})),
        (Attese{{"22,00", "", "", "938,00", "206,36"}, {"22,00", "", "50,00", "50,00", "11,00"}}));
    // The accessory line alone: the contribution makes its own row after it.
    EXPECT_EQ(
        righe(costruisciriepilogo({riga("50,00", "22,00", {}, "AC")}, {cassa38})),
        (Attese{{"22,00", "", "50,00", "50,00", "11,00"}, {"22,00", "", "", "38,00", "8,36"}}));
    // At rate 0 the natura code must match too.
    EXPECT_EQ(righe(costruisciriepilogo(
                  {riga("10,00", "0,00", nature()[2]), riga("20,00", "0,00", esenti)},
                  {{e("5"), e("0"), esenti}})),
              (Attese{{"0,00", s(nature()[2]), "", "10,00", "0,00"},
                      {"0,00", s(esenti), "", "25,00", "0,00"}}));
    // No row has the fund's rate, so it gets a new one after the rows of the lines.
    EXPECT_EQ(righe(costruisciriepilogo({riga("100,00", "22,00")}, {{e("4"), e("10"), {}}})),
              (Attese{{"22,00", "", "", "100,00", "22,00"}, {"10,00", "", "", "4,00", "0,40"}}));
    // Funds are folded in one after the other: 100 + 4 + 2 = 106, with the tax worked out on that
    // sum.
    EXPECT_EQ(righe(costruisciriepilogo({riga("100,00", "22,00")},
                                        {{e("4"), e("22"), {}}, {e("2"), e("22"), {}}})),
              (Attese{{"22,00", "", "", "106,00", "23,32"}}));
    // No lines: the funds' rows alone, a contribution of 0 still giving its rate a row.
    EXPECT_EQ(righe(costruisciriepilogo({}, {{e("0"), e("22"), {}}, {e("3"), e("22"), {}}})),
              (Attese{{"22,00", "", "", "3,00", "0,66"}}));
    // The VAT of the folded row, not the sum of two rounded VATs.
    EXPECT_EQ(righe(costruisciriepilogo({riga("10,02", "22,00")}, {{e("0,02"), e("22"), {}}})),
              (Attese{{"22,00", "", "", "10,04", "2,21"}}));
}

TEST(Totals, SummaryAndDocument) {
    // The second row's tax is not 10% of its taxable amount, which shows that the totals add up
    // the cells as they stand and do not work the tax out again.
    Righe r{{"22,00", "", "", "100,00", "22,00", "", ""},
            {"10,00", "", "", "50,50", "11,11", "", ""}};
    const TotaliRiepilogo t = totaliriepilogo(r);
    EXPECT_EQ(testoimporto(t.imponibile), "150,50");
    EXPECT_EQ(testoimporto(t.iva), "33,11");
    EXPECT_EQ(testoimporto(totaledocumento(t.imponibile, t.iva, Importo{})), "183,61");
    // The third amount is subtracted: 183,61 - 20,00 = 163,61.
    EXPECT_EQ(testoimporto(totaledocumento(t.imponibile, t.iva, e("20"))), "163,61");
    EXPECT_EQ(totaliriepilogo({}).imponibile, Importo{});
    // A cell that holds no number counts 0; a short row is passed over.
    EXPECT_EQ(testoimporto(totaliriepilogo({{"x", "", "", "abc", "1.234,00"}, {"1"}}).iva),
              "1234,00");
}

TEST(CodeTables, NaturaCodesAndDocumentKinds) {
    // Fatal, because the entries below are read by index.
    ASSERT_EQ(nature().size(), 25);
    EXPECT_EQ(nature()[6], "N6 inversione contabile"); // stored indexes keep their meaning
    EXPECT_EQ(codicenatura(nature()[7]), "N2.1");
    EXPECT_EQ(codicenatura(nature().back()), "N7");
    EXPECT_EQ(codicenatura(esenti), "N4");
    EXPECT_EQ(codicenatura(""), "");
    // Each entry from the second on must have its first blank right after its code, or the code
    // would be cut at the wrong place.
    for (const QString& n : nature().mid(1))
        EXPECT_EQ(n.indexOf(QLatin1Char(' ')), codicenatura(n).size()) << s(n);
    EXPECT_EQ(regimifiscali().size(), 19);
    EXPECT_EQ(modalitapagamento().size(), 21);
    EXPECT_EQ(casseprevidenza().size(), 23);
    // The document code sits at a fixed column, so a description that is changed must keep its
    // padding to 31 characters.
    for (const QString& t : tipidocumento())
        EXPECT_EQ(t.mid(31, 2), "TD") << s(t);
    // The argument is a position in the list of document kinds; -1 is what a Qt combo box gives
    // when nothing is chosen.
    EXPECT_TRUE(notadicredito(3));
    EXPECT_FALSE(notadicredito(0));
    EXPECT_FALSE(notadicredito(-1));
}

} // namespace
