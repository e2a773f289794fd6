/*
 * Checks the money arithmetic of a document, from rounding to cents up to the full recalculation
 * of its five rows. The first tests work on plain values; those on ImportiIva also need an archive
 * of VAT codes, since the rate of a row is looked up from its code. Amounts are written as text
 * with a decimal comma and compared exactly, so a cent of difference fails.
 */
#include "cartella.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/importi.h"
#include "common/rec_installazione.h"
#include "support/record.h"

namespace {

Importo euro(const char* testo) {
    return leggiimporto(QString::fromLatin1(testo)).value();
}

// Exact halves round towards plus infinity, not away from zero: 0,055 gives 0,06 but -0,055 gives
// -0,05. Past the half a negative amount does move down, as -0,0051 becomes -0,01.
TEST(Importi, CentsGoUpFromTheHalfForEitherSign) {
    const struct {
        const char* valore;
        const char* atteso;
    } casi[] = {
        {"0,055", "0,06"},    {"-0,055", "-0,05"},  {"0,005", "0,01"},
        {"-0,005", "0"},      {"2,211", "2,21"},    {"0,0049", "0"},
        {"-0,0051", "-0,01"}, {"1168,8", "1168,8"}, {"-2,675", "-2,67"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.valore);
        EXPECT_EQ(centesimi(euro(c.valore)), euro(c.atteso));
    }
}

TEST(Importi, PercentageAmountsOfTheWorkedExamples) {
    const struct {
        double base;
        double percentuale;
        const char* atteso;
    } casi[] = {
        {10.05, 22, "2,21"}, {0.25, 22, "0,06"},   {-0.25, 22, "-0,05"},
        {0.01, 4, "0"},      {0.05, 10, "0,01"},   {0.15, 10, "0,02"},
        {-0.05, 10, "0"},    {-0.15, 10, "-0,01"}, {1000, 4, "40"},
        {1040, 20, "208"},   {1000, 22, "220"},    {40, 22, "8,8"},
        {100, 0, "0"},       {0.00005, 100, "0"},  {99999999.99, 22, "21999999,9978"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << c.base << " at " << c.percentuale);
        // The expected text is rounded as well, because the last case is written unrounded: 22% of
        // 99999999,99 is 21999999,9978, which becomes 22000000.
        const Importo atteso = centesimi(euro(c.atteso));
        EXPECT_EQ(importopercentuale(c.base, c.percentuale), atteso);
    }
}

TEST(Importi, TotalsAndBasesOfTheFiveRows) {
    ImportiDocumento d;
    d.imponibile = {euro("1000"), euro("100"), euro("1000"), euro("500"), euro("1000")};
    d.percentuale = {0, 0, 4, 2, 20};
    for (int riga : {RigaCassa1, RigaCassa2, RigaRitenuta})
        d.importo[static_cast<size_t>(riga)] = importoriga(d, riga);
    EXPECT_EQ(d.importo[RigaCassa1], euro("40"));
    EXPECT_EQ(d.importo[RigaCassa2], euro("10"));
    EXPECT_EQ(d.importo[RigaRitenuta], euro("200"));
    // The total is 1000 + 100 of fees and expenses, 40 + 10 of contributions and 231 of VAT, less
    // 200 withheld: 1181. The 99 on the withholding row is there to show that it is left out.
    d.iva = {euro("220"), Importo(), euro("8,8"), euro("2,2"), euro("99")};

    // The bases of rows 2 to 4 and the VAT of row 4 count in neither total.
    EXPECT_EQ(calcolatotali(d), (TotaliDocumento{euro("1181"), euro("231")}));
    // An expenses row is taxed on its own base, a contribution row on the contribution worked out
    // (40), not on the 1000 it was worked out from.
    EXPECT_EQ(baseiva(d, RigaSpese), euro("100"));
    EXPECT_EQ(baseiva(d, RigaCassa1), euro("40"));

    // The proposal comes from the fees alone: the 500 already in the row and the 100 of expenses
    // do not enter it.
    EXPECT_EQ(baseproposta(d, RigaCassa2, false), euro("1000"));
    EXPECT_EQ(baseproposta(d, RigaRitenuta, false), euro("1000"));
    // With the welfare fund in the withholding base: the fees plus the contributions.
    EXPECT_EQ(baseproposta(d, RigaRitenuta, true), euro("1050"));
}

// Fees and expenses are summed apart, and a line of kind Altro goes into neither sum, so the 5
// disappears. No lines at all give two zero sums.
TEST(Importi, LineSumsByKind) {
    const std::vector<LineaDocumento> linee = {{GenereLinea::Compenso, 100.1},
                                               {GenereLinea::Spesa, 20.05},
                                               {GenereLinea::Compenso, 0.2},
                                               {GenereLinea::Altro, 5},
                                               {GenereLinea::Spesa, 0}};
    EXPECT_EQ(sommarighe(linee), (SommeLinee{euro("100,3"), euro("20,05")}));
    EXPECT_EQ(sommarighe({}), SommeLinee{});
}

// Adds the VAT code archive to the folder prepared by CartellaAnno. The base SetUp runs first and
// the archive is closed before the base TearDown. A failed ASSERT in SetUp skips the test body,
// but TearDown still runs.
class ImportiIva : public CartellaAnno {
protected:
    void SetUp() override {
        CartellaAnno::SetUp();
        ASSERT_EQ(creaarchivio<RecCiva>(nomeinstallazione(QStringLiteral("civa"))), 0);
        apriciva(0);
        const RecCiva codici[] = {
            testsupport::aliquotaiva("22", 22, "Ordinaria"),
            testsupport::aliquotaiva("4", 4, "Minima"),
            testsupport::aliquotaiva("E", 0, "Esente"),
            testsupport::aliquotaiva("2I", 22, "Indetraibile"),
        };
        for (RecCiva c : codici) {
            // Same rate as code 22 but wholly non-deductible, so only this field can explain a
            // different outcome between the two.
            if (c.codice == QLatin1String("2I")) c.indetraibile = 100;
            ASSERT_EQ(scrivirecord(hciva, c.codice, c, vmx::PutInsert), 0);
        }
    }
    void TearDown() override {
        chiudiciva(0);
        CartellaAnno::TearDown();
    }
};

// Under the default rules a non-deductible code is refused just like an unknown one, with zero
// VAT. An empty code and a zero rate have outcomes of their own, though their VAT is zero too. The
// code is matched exactly: "22 " with a trailing space is refused.
TEST_F(ImportiIva, VatOfARowFromItsCode) {
    const struct {
        const char* codice;
        const char* base;
        EsitoIva esito;
        const char* iva;
    } casi[] = {
        {"22", "10,05", EsitoIva::Calcolata, "2,21"},
        {"22", "0,25", EsitoIva::Calcolata, "0,06"},
        {"4", "0,01", EsitoIva::Calcolata, "0"},
        {"E", "100", EsitoIva::AliquotaZero, "0"},
        {"", "100", EsitoIva::Vuoto, "0"},
        {"2I", "100", EsitoIva::Rifiutato, "0"},
        {"99", "100", EsitoIva::Rifiutato, "0"},
        {"22 ", "100", EsitoIva::Rifiutato, "0"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.codice);
        const IvaRiga iva = ivadacodice(QString::fromLatin1(c.codice), euro(c.base));
        EXPECT_EQ(iva.esito, c.esito);
        EXPECT_EQ(iva.iva, euro(c.iva));
    }
}

// The purchase rules accept 2I, which the default ones refuse: VAT is the full 22 on 100, and the
// non-deductible percentage is handed back beside it.
TEST_F(ImportiIva, PurchaseRowsTakeANonDeductibleCodeWithItsFullVat) {
    const struct {
        const char* codice;
        const char* base;
        EsitoIva esito;
        const char* iva;
        int indetraibile;
    } casi[] = {
        {"2I", "100", EsitoIva::Calcolata, "22", 100},
        {"22", "-0,25", EsitoIva::Calcolata, "-0,05", 0},
        {"E", "100", EsitoIva::AliquotaZero, "0", 0},
        {"99", "100", EsitoIva::Rifiutato, "0", 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.codice);
        const IvaRiga iva =
            ivadacodice(QString::fromLatin1(c.codice), euro(c.base), RegoleIva::Acquisto);
        EXPECT_EQ(iva.esito, c.esito);
        EXPECT_EQ(iva.iva, euro(c.iva));
        EXPECT_EQ(iva.indetraibile, c.indetraibile);
    }
}

TEST_F(ImportiIva, PurchaseTotalsAreTheSumsOfTheRows) {
    // Each column is summed on its own, so the third row's VAT counts although its base is zero:
    // 22 - 0,05 + 1,10 = 23,05.
    const TotaliRighe t = totalirighe({euro("100"), euro("-0,25"), Importo()},
                                      {euro("22"), euro("-0,05"), euro("1,10")});
    EXPECT_EQ(t, (TotaliRighe{euro("99,75"), euro("23,05"), euro("122,8")}));
}

TEST_F(ImportiIva, TheFeeNoteExampleGivesItsTotals) {
    ImportiDocumento d;
    d.imponibile = {euro("1000"), euro("100"), euro("1000"), Importo(), euro("1000")};
    d.percentuale = {0, 0, 4, 0, 20};
    const std::array<QString, righeimporti> codici = {"22", "E", "22", "", ""};
    // The amounts and VAT are written back into d, while the totals are returned. Here 1000 + 100
    // + 40 + 228,8 - 200 = 1168,8.
    const TotaliDocumento t = ricalcolaimporti(d, codici, {});
    EXPECT_EQ(d.iva[RigaRicavi], euro("220"));
    EXPECT_EQ(d.iva[RigaSpese], Importo());
    EXPECT_EQ(d.importo[RigaCassa1], euro("40"));
    EXPECT_EQ(d.iva[RigaCassa1], euro("8,8"));
    EXPECT_EQ(d.importo[RigaRitenuta], euro("200"));
    EXPECT_EQ(t.totale, euro("1168,8"));
    EXPECT_EQ(t.iva, euro("228,8"));

    // A VAT typed by hand stays; a refused code leaves its row's VAT as it was.
    d.iva[RigaRicavi] = euro("219");
    // This second run starts from the d left by the first. Only the first row is flagged as typed;
    // the 3 survives because code 99 is refused, and it still counts: VAT is 219 + 3 + 8,8 = 230,8
    // and the total 1170,8.
    d.iva[RigaSpese] = euro("3");
    const std::array<QString, righeimporti> altri = {"22", "99", "22", "", ""};
    const TotaliDocumento u = ricalcolaimporti(d, altri, {true, false, false, false, false});
    EXPECT_EQ(d.iva[RigaRicavi], euro("219"));
    EXPECT_EQ(d.iva[RigaSpese], euro("3"));
    EXPECT_EQ(u.totale, euro("1170,8"));
}

// A base left to the window follows the fees, the withholding's the contributions too when the
// parameter says so; a base the user typed stays as typed.
TEST_F(ImportiIva, TheBasesLeftToTheWindowFollowTheFees) {
    struct Caso {
        bool sucassa;
        // One flag per row: true lets the base be replaced by the proposed one, false keeps the
        // value already in d.
        std::array<bool, righeimporti> segue;
        const char *cassa1, *cassa2, *ritenuta, *importoritenuta, *totale;
    } const casi[] = {
        {false, {false, false, true, false, true}, "2000", "0", "2000", "400", "2137,6"},
        {true, {false, false, true, false, true}, "2000", "0", "2080", "416", "2121,6"},
        {true, {false, false, true, true, true}, "2000", "2000", "2160", "432", "2203,2"},
        {false, {false, false, false, false, false}, "1000", "0", "800", "160", "2328,8"},
        {false, {false, false, false, false, true}, "1000", "0", "2000", "400", "2088,8"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.sucassa << c.segue[2] << c.segue[3] << c.segue[4]);
        ImportiDocumento d;
        // The starting bases differ from the fees of 2000, so a base that followed can be told
        // from one that stayed.
        d.imponibile = {euro("2000"), Importo(), euro("1000"), Importo(), euro("800")};
        d.percentuale = {0, 0, 4, 4, 20};
        const std::array<QString, righeimporti> codici = {"22", "", "22", "22", ""};
        // Contributions must be settled before the withholding base that may include them. In the
        // second case 4% of 2000 is 80, the withholding base becomes 2080 and 20% of it 416; with
        // VAT of 440 + 17,6 the total is 2121,6.
        const TotaliDocumento t = ricalcolaimporti(d, codici, {}, {c.segue, c.sucassa});
        EXPECT_EQ(d.imponibile[RigaCassa1], euro(c.cassa1));
        EXPECT_EQ(d.imponibile[RigaCassa2], euro(c.cassa2));
        EXPECT_EQ(d.imponibile[RigaRitenuta], euro(c.ritenuta));
        EXPECT_EQ(d.importo[RigaRitenuta], euro(c.importoritenuta));
        EXPECT_EQ(t.totale, euro(c.totale));
    }
}

} // namespace
