/*
 * Checks the depreciation plan arithmetic on small plans whose figures can be worked by hand,
 * mostly on an amount of 1000. A plan is built by calcolapiano, then a cell is changed in place
 * and ricalcolapiano is told the column and row, so that it can refill the rows after it. Other
 * tests take one piece alone: the key filter and the text reading of a cell, the computation of a
 * single row, and the passage of a plan into a record and back. Tables of cases drive most of it,
 * and no state passes from one test to another.
 */
#include "assets/piano.h"
#include "common/rec_documenti.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// Pulls out one column so that a whole plan can be compared at once, its length included. The
// comparisons made on it are exact, while the amounts are compared within a tolerance.
std::vector<double> percentuali(const TabellaPiano& p) {
    std::vector<double> v;
    for (const RigaPiano& r : p)
        v.push_back(r.totale_perc);
    return v;
}
std::vector<double> quote(const TabellaPiano& p) {
    std::vector<double> v;
    for (const RigaPiano& r : p)
        v.push_back(r.totale);
    return v;
}
// Expands pairs of count and value into a flat list: {{1, 10}, {49, 20}, {1, 10}} gives 51 values,
// the first and last 10.
std::vector<double> ripeti(std::initializer_list<std::pair<int, double>> pezzi) {
    std::vector<double> v;
    for (auto [n, x] : pezzi)
        v.insert(v.end(), static_cast<size_t>(n), x);
    return v;
}

// Without the reduction every row keeps the full rate and the last total takes what is left: at 15
// %, six rows of 150 make 900, so the seventh is 100 though its rate still reads 15. With it the
// first rate is halved and the last rate shrinks to fit: 15 + 30 + 30 leaves 25.
TEST(CalcoloPiano, WorkedPlans) {
    const struct {
        double percentuale;
        bool riduzione;
        std::vector<double> percentuali, quote;
    } casi[] = {
        {25, false, ripeti({{4, 25}}), ripeti({{4, 250}})},
        {40, false, ripeti({{2, 40}}), {400, 600}},
        {15, false, ripeti({{7, 15}}), ripeti({{6, 150}, {1, 100}})},
        {30, false, ripeti({{3, 30}}), {300, 300, 400}},
        {33.33, false, ripeti({{3, 33.33}}), {333.30, 333.30, 333.40}},
        {100, false, {100}, {1000}},
        {20, true, {10, 20, 20, 20, 20, 10}, {100, 200, 200, 200, 200, 100}},
        {30, true, {15, 30, 30, 25}, {150, 300, 300, 250}},
        {2, true, ripeti({{1, 1}, {49, 2}, {1, 1}}), ripeti({{1, 10}, {49, 20}, {1, 10}})},
        {100, true, {50, 50}, {500, 500}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(testing::Message() << caso.percentuale << (caso.riduzione ? " ridotto" : ""));
        const auto piano = calcolapiano(1000, caso.percentuale, caso.riduzione, 2024);
        // The result is an optional, so the test stops here rather than dereference an empty one.
        ASSERT_TRUE(piano);
        EXPECT_EQ(percentuali(*piano), caso.percentuali);
        ASSERT_EQ(piano->size(), caso.quote.size());
        for (size_t i = 0; i < piano->size(); ++i) {
            const RigaPiano& r = (*piano)[i];
            EXPECT_DOUBLE_EQ(r.totale, caso.quote[i]) << i;
            EXPECT_EQ(r.numero, QString::number(i + 1));
            EXPECT_EQ(r.anno, QString::number(2024 + static_cast<int>(i)));
            EXPECT_EQ(r.costo, 1000);
            // The halved first year is stored in the ordinary rate itself; the reduction column
            // stays at 0, free for a later manual change.
            EXPECT_EQ(r.ordinaria, r.totale_perc);
            EXPECT_EQ(r.riduzione, 0);
            EXPECT_EQ(r.anticipata, 0);
            EXPECT_DOUBLE_EQ(r.quota_ordinaria, 1000 * r.totale_perc / 100);
        }
        // The sum is compared as whole cents, so rounding the single rows must not lose or add
        // one.
        EXPECT_EQ(sommaquote(*piano), Importo::dacentesimi(100000));
    }
}

TEST(CalcoloPiano, LastRowKeepsItsPercentagesAndUnroundedQuota) {
    const auto piano = calcolapiano(1000, 40, false, 2024);
    ASSERT_TRUE(piano);
    EXPECT_EQ(piano->back().ordinaria, 40);
    EXPECT_EQ(piano->back().quota_ordinaria, 400);
    EXPECT_EQ(piano->back().totale, 600);
    // The ordinary quota stays unrounded, the total goes to cents.
    const auto terzi = calcolapiano(100.01, 33.33, false, 2024);
    ASSERT_TRUE(terzi);
    // The quota is about 33.3333 and the total 33.33; the last row absorbs the cents lost this
    // way, or the sum would miss 100.01.
    EXPECT_DOUBLE_EQ((*terzi)[0].quota_ordinaria, 100.01 * 33.33 / 100);
    EXPECT_DOUBLE_EQ((*terzi)[0].totale, 33.33);
    EXPECT_EQ(sommaquote(*terzi), Importo::dacentesimi(10001));
    // A rate that would need more rows than the record holds gives no plan.
    EXPECT_FALSE(calcolapiano(1000, 1, false, 2024));
    EXPECT_FALSE(calcolapiano(1000, 0, false, 2024));
}

// Five rows of 20 % and 200 each, 2024 to 2028, built anew at each call so that a test can change
// its own copy.
TabellaPiano ventipercento() {
    return *calcolapiano(1000, 20, false, 2024);
}

// The rows after the changed one go back to the given rate until 100 % is reached. With -10 on the
// second row, 20 + 10 + 20 + 20 + 20 makes 90, so a sixth row of 10 is added. An anticipated 30
// counts towards the 100 but not in the row's own percentage: the first row totals 200 + 300, and
// 500 is left for rows of 200, 200 and 100. The "forty" case changes nothing, yet recalculating
// splits the last 600 into 400 and 200.
TEST(RicalcoloPiano, Redistributions) {
    const struct {
        const char* nome;
        TabellaPiano piano;
        int colonna, riga;
        double valore, percentuale;
        std::vector<double> percentuali, quote;
    } casi[] = {
        {"reduction -10",
         ventipercento(),
         ColRiduzione,
         1,
         -10,
         20,
         {20, 10, 20, 20, 20, 10},
         {200, 100, 200, 200, 200, 100}},
        {"increase +10",
         ventipercento(),
         ColRiduzione,
         1,
         10,
         20,
         {20, 30, 20, 20, 10},
         {200, 300, 200, 200, 100}},
        {"anticipated 30",
         ventipercento(),
         ColAnticipata,
         0,
         30,
         20,
         {20, 20, 20, 10},
         {500, 200, 200, 100}},
        {"row to zero",
         ventipercento(),
         ColRiduzione,
         2,
         -20,
         20,
         {20, 20, 0, 20, 20, 20},
         {200, 200, 0, 200, 200, 200}},
        {"never below zero",
         ventipercento(),
         ColRiduzione,
         2,
         -50,
         20,
         {20, 20, 0, 20, 20, 20},
         {200, 200, 0, 200, 200, 200}},
        {"forty",
         *calcolapiano(1000, 40, false, 2024),
         ColRiduzione,
         0,
         0,
         40,
         {40, 40, 20},
         {400, 400, 200}},
        {"reduced first year",
         *calcolapiano(1000, 20, true, 2024),
         ColRiduzione,
         0,
         10,
         20,
         {20, 20, 20, 20, 20},
         {200, 200, 200, 200, 200}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TabellaPiano piano = caso.piano;
        // This reference is finished with before the recalculation, which can append rows and so
        // move the vector's storage.
        RigaPiano& r = piano[static_cast<size_t>(caso.riga)];
        (caso.colonna == ColRiduzione ? r.riduzione : r.anticipata) = caso.valore;
        EXPECT_FALSE(ricalcolapiano(piano, caso.colonna, caso.riga, caso.percentuale, 1000));
        EXPECT_EQ(percentuali(piano), caso.percentuali);
        const auto q = quote(piano);
        ASSERT_EQ(q.size(), caso.quote.size());
        for (size_t i = 0; i < q.size(); ++i)
            EXPECT_NEAR(q[i], caso.quote[i], 1e-9) << i;
    }
}

TEST(RicalcoloPiano, AppendedRowsFollowTheLastAndTheExcessIsTold) {
    TabellaPiano piano = ventipercento();
    piano[1].riduzione = -10;
    piano[1].nota = "nota";
    ricalcolapiano(piano, ColRiduzione, 1, 20, 1000);
    // The sixth row must exist before it is indexed below; its year is 2024 + 5.
    ASSERT_EQ(piano.size(), 6u);
    EXPECT_EQ(piano[5].numero, "6");
    EXPECT_EQ(piano[5].anno, "2029");
    EXPECT_EQ(piano[5].costo, 1000);
    EXPECT_EQ(piano[5].nota, "");
    EXPECT_EQ(piano[1].nota, "nota");

    // An anticipated quota on the last row pushes the total over the amount.
    TabellaPiano oltre = ventipercento();
    oltre[4].anticipata = 10;
    // The first four rows make 800 and the last 200 + 100, so 1100 exceeds 1000 and the call
    // returns true. The row keeps its 300: the excess is reported, not cut.
    EXPECT_TRUE(ricalcolapiano(oltre, ColAnticipata, 4, 20, 1000));
    EXPECT_NEAR(oltre[4].totale, 300, 1e-9);

    // A note changes nothing else.
    TabellaPiano nota = ventipercento();
    nota[0].nota = "x";
    EXPECT_FALSE(ricalcolapiano(nota, ColNota, 0, 20, 1000));
    EXPECT_EQ(percentuali(nota), ripeti({{5, 20}}));
}

TEST(RicalcoloPiano, NeverPastTheRecordsLastRow) {
    TabellaPiano piano = *calcolapiano(1000, 2, false, 2024); // 50 rows
    piano[0].riduzione = -2;
    piano[1].riduzione = -2;
    // Each row taken to 0 % adds a row of 2 % at the end.
    ricalcolapiano(piano, ColRiduzione, 0, 2, 1000);
    ricalcolapiano(piano, ColRiduzione, 1, 2, 1000);
    EXPECT_EQ(piano.size(), 52u);
    TabellaPiano lungo = *calcolapiano(1000, 2, false, 2024);
    // Twenty rows at zero would call for 70 rows in all, so the growth has to stop at the limit.
    for (int i = 0; i < 20; ++i) {
        lungo[static_cast<size_t>(i)].riduzione = -2;
        ricalcolapiano(lungo, ColRiduzione, i, 2, 1000);
    }
    EXPECT_EQ(lungo.size(), static_cast<size_t>(righemassimepiano));
}

// The filter judges the text together with the key about to be added. In a percentage column "10"
// and 0 would make 100 and is refused, while control keys pass whatever the text. A minus is taken
// only at the start, and of the two percentage columns here only in the reduction.
TEST(FiltroTasti, PercentagesAndNotes) {
    const std::vector<int> perc{ColRiduzione, ColAnticipata};
    const struct {
        int colonna;
        const char* testo;
        char16_t k;
        bool preso;
    } casi[] = {
        {ColRiduzione, "10", u'0', false}, // 100
        {ColRiduzione, "1", u'0', true},    {ColAnticipata, "99,9", u'9', true},
        {ColAnticipata, "99", u',', true},  {ColAnticipata, "9,9", u',', false}, // a second comma
        {ColRiduzione, "", u'-', true},     {ColRiduzione, "5", u'-', false},
        {ColAnticipata, "", u'-', false},   {ColRiduzione, "", u'a', false},
        {ColNota, "", u'a', true},          {ColNota, "", u'-', true},
        {ColRiduzione, "100", u'\b', true}, {ColAnticipata, "", u'\t', true},
        {ColCosto, "1000", u'0', true}, // not a percentage here
        {ColCosto, "1", u'.', true},        {ColCosto, "1.234,5", u'.', true},
        {ColAnticipata, "1", u'.', false},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(testing::Message()
                     << caso.colonna << " " << caso.testo << " " << static_cast<int>(caso.k));
        EXPECT_EQ(
            filtrotastipiano(caso.colonna, QString::fromUtf8(caso.testo), QChar(caso.k), perc),
            caso.preso);
    }
    // The manual plan checks its ordinary percentage too.
    EXPECT_FALSE(filtrotastipiano(ColOrdinaria, "10", u'0', {ColOrdinaria, ColRiduzione}));
    // The same text and key pass once the ordinary column is not in the list: the list, not the
    // column, decides which limits apply.
    EXPECT_TRUE(filtrotastipiano(ColOrdinaria, "10", u'0', perc));
}

// The reduction is added with its sign to the ordinary rate: 20 - 5 = 15 %, hence 150. The
// anticipated 10 % gives its own 100, which enters the total of 250 but not totale_perc.
TEST(PianoManuale, RowComputation) {
    RigaPiano r;
    r.costo = 1000;
    r.ordinaria = 20;
    r.riduzione = -5;
    r.anticipata = 10;
    ricalcolariga(r);
    EXPECT_EQ(r.totale_perc, 15);
    EXPECT_EQ(r.quota_ordinaria, 150);
    EXPECT_EQ(r.quota_anticipata, 100);
    EXPECT_EQ(r.totale, 250);
    RigaPiano s;
    s.costo = 1000.01;
    s.ordinaria = 7;
    ricalcolariga(s);
    EXPECT_DOUBLE_EQ(s.quota_ordinaria, 70.0007); // kept unrounded
    const RigaPiano dopo = rigasuccessiva(r);
    EXPECT_EQ(dopo.costo, 1000);
    EXPECT_EQ(dopo.totale, 0);
}

// A cell's text is the number it groups, or none: a point is a thousands point only in a
// well-formed grouping of an amount, never in a rate.
TEST(PianoManuale, ACellReadsTheNumberItGroupsOrNone) {
    // An empty cell counts as 0, but a lone minus is no number. In an amount "1.500" is 1500,
    // while "1.50" is refused because a group needs three digits after the point.
    const struct {
        const char* testo;
        bool importo;
        std::optional<double> valore;
    } casi[] = {
        {"99,99", false, 99.99},
        {"-5", false, -5},
        {"", false, 0},
        {" 12,5 ", false, 12.5},
        {"0.125", false, std::nullopt},
        {"33.333", false, std::nullopt},
        {"1.5", false, std::nullopt},
        {"12a3", false, std::nullopt},
        {"-", false, std::nullopt},
        {"1.234,56", true, 1234.56},
        {"-1.000.000", true, -1000000},
        {"1.500", true, 1500},
        {"1.50", true, std::nullopt},
        {"1.5", true, std::nullopt},
        {"1234.567", true, std::nullopt},
        {"0.500", true, std::nullopt},
        {"1,2,3", true, std::nullopt},
    };
    for (const auto& c : casi)
        EXPECT_EQ(numerocella(QString::fromLatin1(c.testo), c.importo), c.valore)
            << c.testo << (c.importo ? " (importo)" : " (percentuale)");
}

// The flags are set before the plan is written and must still be there when it is read back, since
// pianoinbene replaces the rows and leaves them alone. ultima_riga is the index of the last row,
// not a count: 4 stands for five rows, and reading back relies on it for the size.
TEST(PianoManuale, RecordRoundTripKeepsPostedFlags) {
    RecBa b;
    b.piano_contabilizzato[0] = 1;
    b.piano_contabilizzato[3] = 1; // outside the new plan
    pianoinbene(ventipercento(), b);
    EXPECT_EQ(b.ultima_riga, 4);
    EXPECT_EQ(b.piano_anno[4], 2028);
    EXPECT_EQ(b.piano_totale[4], 200);
    FlagPiano flag;
    const TabellaPiano letto = pianodabene(b, &flag);
    EXPECT_EQ(letto.size(), 5u);
    EXPECT_EQ(flag[0], 1);
    EXPECT_EQ(flag[3], 1);
    EXPECT_EQ(flag[5], 0);
}

} // namespace
