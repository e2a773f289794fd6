// The settlement computed from the registers and the balances record, and what a final run
// leaves there.
#include "registri.h"
#include "vatsettlement/situazione.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

class Liquidazioni : public RegistriIva {
protected:
    static SceltaLiquidazione mese(int m, bool definitiva = false) {
        SceltaLiquidazione s;
        s.mese = m;
        s.definitiva = definitiva;
        return s;
    }
    static SceltaLiquidazione trimestre(int q) {
        SceltaLiquidazione s;
        s.periodo = PeriodoIva::Trimestre;
        s.trimestre = q;
        s.mese = 12; // never read for a quarter
        return s;
    }
    static Liquidazione calcola(const SceltaLiquidazione& s) {
        return calcolaliquidazione(s, letturaparam.pg_importo_liquidazione_iva);
    }
    static std::vector<int> slot(const ClasseIva& c) {
        std::vector<int> v;
        for (const auto& r : c.righe)
            v.push_back(r.slot);
        return v;
    }
};

TEST_F(Liquidazioni, WorkedExampleOfMarchPaysTheDebitAndClearsAStaleCarry) {
    scrivisaldi(elementi({{2, 100.00}, {3, 50.00}, {7, 12.34}}));
    esempiomarzo();
    const Liquidazione l = calcola(mese(3, true));

    EXPECT_EQ(l.codici[0].codice, "22");
    EXPECT_EQ(slot(l.acquistinormale), std::vector<int>{0});
    EXPECT_EQ(l.acquistinormale.imponibile, euro(1000));
    EXPECT_EQ(l.acquistinormale.iva, euro(220));
    EXPECT_EQ(slot(l.acquistiindetraibile), std::vector<int>{12});
    EXPECT_EQ(l.acquistiindetraibile.imponibile, euro(100));
    EXPECT_EQ(l.acquistiindetraibile.iva, euro(22));
    EXPECT_EQ(slot(l.acquistiesente), std::vector<int>{4});
    EXPECT_EQ(l.acquistiesente.imponibile, euro(50));

    // A split-payment row still counts in its code; the deduction is on the class total.
    ASSERT_EQ(slot(l.venditenormale), std::vector<int>{0});
    EXPECT_EQ(l.venditenormale.righe[0].imponibile, euro(2500));
    EXPECT_EQ(l.venditenormale.righe[0].iva, euro(550));
    EXPECT_EQ(l.splitimponibile, euro(500));
    EXPECT_EQ(l.splitiva, euro(110));
    EXPECT_EQ(l.venditenormale.imponibile, euro(2000));
    EXPECT_EQ(l.venditenormale.iva, euro(440));
    EXPECT_TRUE(l.venditeesente.righe.empty());

    EXPECT_EQ(l.precedente, euro(100));
    EXPECT_EQ(l.acquisti, euro(220));
    EXPECT_EQ(l.detraibile, euro(220));
    EXPECT_EQ(l.vendite, euro(440));
    EXPECT_EQ(l.saldo, euro(-120));
    EXPECT_FALSE(l.coninteressi);

    // Nothing is written by the computation itself.
    EXPECT_EQ(saldi().saldo3, 50.00);
    EXPECT_TRUE(scriviliquidazione(l));
    const RecSi dopo = saldi();
    EXPECT_EQ(dopo.saldo3, 0.0);
    EXPECT_EQ(dopo.saldo2, 100.00);
    EXPECT_EQ(dopo.saldo7, 12.34);
}

TEST_F(Liquidazioni, ProRataDeductsItsShare) {
    scrivisaldi(elementi({{2, 100.00}}));
    esempiomarzo();
    SceltaLiquidazione s = mese(3);
    s.prorata = true;
    s.percentualeprorata = 80;
    const Liquidazione l = calcola(s);
    EXPECT_EQ(l.acquisti, euro(220));
    EXPECT_EQ(l.detraibile, euro(176));
    EXPECT_EQ(l.saldo, euro(-164));
    EXPECT_FALSE(l.dascrivere.has_value()); // not final

    // In whole euros the share is too.
    s.percentualeprorata = 83;
    s.arrotondaeuro = true;
    const Liquidazione arrotondata = calcola(s);
    EXPECT_EQ(arrotondata.detraibile, euro(183)); // 220 × 83 % = 182,60
    EXPECT_EQ(arrotondata.saldo, euro(100 + 183 - 440));
}

// A credit note alone under an exempt code still makes its class: a negative total.
TEST_F(Liquidazioni, AnExemptCreditNoteCountsInTheExemptTotals) {
    acquisto("06", "E", -30.00, 0.0);
    vendita("06", "E", -40.00, 0.0);
    const Liquidazione l = calcola(mese(6));
    EXPECT_EQ(slot(l.acquistiesente), std::vector<int>{4});
    EXPECT_EQ(l.acquistiesente.imponibile, euro(-30));
    EXPECT_EQ(slot(l.venditeesente), std::vector<int>{4});
    EXPECT_EQ(l.venditeesente.imponibile, euro(-40));
}

TEST_F(Liquidazioni, SmallDebitOfFebruaryIsCarriedIntoMarch) {
    vendita("02", "22", 90.91, 20.00);
    const Liquidazione febbraio = calcola(mese(2, true));
    EXPECT_EQ(febbraio.saldo, euro(-20));
    ASSERT_TRUE(scriviliquidazione(febbraio));
    EXPECT_EQ(saldi().saldo2, -20.0);
    const Liquidazione marzo = calcola(mese(3));
    EXPECT_EQ(marzo.precedente, euro(-20));
    EXPECT_EQ(marzo.saldo, euro(-20));
}

TEST_F(Liquidazioni, WholeEuroRoundingOfPurchaseAndSalesVat) {
    acquisto("05", "22", 1002.23, 220.49);
    vendita("05", "22", 2002.27, 440.50);
    SceltaLiquidazione s = mese(5);
    s.arrotondaeuro = true;
    const Liquidazione l = calcola(s);
    EXPECT_EQ(l.acquistinormale.iva, euro(220.49)); // the class totals stay as summed
    EXPECT_EQ(l.venditenormale.iva, euro(440.50));
    EXPECT_EQ(l.acquisti, euro(220));
    EXPECT_EQ(l.vendite, euro(441));
    EXPECT_EQ(l.saldo, euro(-221));
}

TEST_F(Liquidazioni, RoundingHalvesGoUp) {
    struct Caso {
        double valore, euri, centesimi;
    };
    for (const Caso& c : {Caso{2.5, 3, 2.5}, Caso{-2.5, -2, -2.5}, Caso{220.49, 220, 220.49},
                          Caso{-0.125, 0, -0.12}, Caso{0.125, 0, 0.13}, Caso{-3.5001, -4, -3.5}}) {
        SCOPED_TRACE(c.valore);
        EXPECT_EQ(euriintero(euro(c.valore)), euro(c.euri));
        EXPECT_EQ(centesimiinsu(euro(c.valore)), euro(c.centesimi));
    }
}

// The minimum is one rule: a debit not above it is carried, one above it is paid (0 is
// written) and bears the interest of a quarterly payer.
TEST_F(Liquidazioni, MinimumDecidesBetweenCarryingAndPaying) {
    struct Caso {
        double saldo, minimo;
        bool interessi;
        double scritto;
    };
    const Caso casi[] = {
        {-25.82, 25.82, false, -25.82}, {-25.83, 25.82, true, 0.0}, {-10.00, 25.82, false, -10.00},
        {0.0, 25.82, false, 0.0},       {0.0, 0.0, false, 0.0},     {-0.01, 0.0, true, 0.0},
        {15.50, 25.82, false, 15.50},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.saldo << " / " << c.minimo);
        Liquidazione l;
        l.precedente = euro(c.saldo);
        SceltaLiquidazione s = trimestre(2);
        s.interessi = true;
        s.tassointeressi = 1.0;
        s.definitiva = true;
        chiudiliquidazione(l, s, c.minimo);
        EXPECT_EQ(l.saldo, euro(c.saldo));
        EXPECT_EQ(l.coninteressi, c.interessi);
        ASSERT_TRUE(l.dascrivere.has_value());
        EXPECT_EQ(*l.dascrivere, euro(c.scritto));
        EXPECT_EQ(l.elementoscritto, 2);
    }
}

TEST_F(Liquidazioni, InterestOnAQuarterlyDebit) {
    Liquidazione l;
    l.precedente = euro(-1234.56);
    SceltaLiquidazione s = trimestre(3);
    s.interessi = true;
    s.tassointeressi = 1.0;
    chiudiliquidazione(l, s, 25.82);
    ASSERT_TRUE(l.coninteressi);
    EXPECT_EQ(l.interessi, Importo::dadiecimillesimi(123456)); // 12,3456, not rounded
    EXPECT_EQ(l.totaledebito, Importo::dadiecimillesimi(12469056));
    // Without a rate there is no interest.
    s.tassointeressi = 0.0;
    chiudiliquidazione(l, s, 25.82);
    EXPECT_FALSE(l.coninteressi);
}

TEST_F(Liquidazioni, PreviousBalanceAndPeriodOfEachChoice) {
    scrivisaldi(elementi({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {11, 11}, {13, 13}}));
    acquisto("04", "22", 100, 40);
    acquisto("06", "22", 100, 2);
    acquisto("07", "22", 100, 7000);
    struct Caso {
        SceltaLiquidazione scelta;
        double precedente, acquisti;
        int scritto;
    };
    SceltaLiquidazione anno;
    anno.periodo = PeriodoIva::Anno;
    const Caso casi[] = {{mese(1), 13, 0, 1},      {mese(4), 3, 40, 4},
                         {mese(12), 11, 0, 12},    {trimestre(1), 13, 0, 1},
                         {trimestre(2), 1, 42, 2}, {trimestre(4), 3, 0, 4},
                         {anno, 13, 7042, 0}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(elementoprecedente(c.scelta));
        const Liquidazione l = calcola(c.scelta);
        EXPECT_EQ(l.precedente, euro(c.precedente));
        EXPECT_EQ(l.acquisti, euro(c.acquisti));
        EXPECT_EQ(elementoperiodo(c.scelta), c.scritto);
    }
}

TEST_F(Liquidazioni, CodesMatchOnceWhateverTheirCase) {
    // The code "22" entered in a second slot as well: its rows count once.
    RecCiva doppio;
    doppio.codice = QStringLiteral("22");
    doppio.aliquota = 22;
    ASSERT_EQ(scrivirecord(hciva, QStringLiteral("20"), doppio, vmx::PutReplace), 0);
    RecCiva minuscolo;
    minuscolo.codice = QStringLiteral("Ab");
    minuscolo.aliquota = 4.5;
    ASSERT_EQ(scrivirecord(hciva, QStringLiteral("21"), minuscolo, vmx::PutReplace), 0);
    acquisto("03", "22", 100, 22);
    acquisto("03", "aB", 100, 4.5);
    acquisto("03", "", 100, 99);   // no code: nowhere
    acquisto("03", "ZZ", 100, 99); // no such code: nowhere
    const Liquidazione l = calcola(mese(3));
    EXPECT_EQ(slot(l.acquistinormale), (std::vector<int>{0, 21}));
    EXPECT_EQ(l.acquistinormale.iva, euro(26.5));
}

TEST_F(Liquidazioni, SplitPaymentWithoutVatTakesNothingOff) {
    vendita("03", "22", 500, 0, true);
    vendita("03", "22", 100, 22);
    vendita("03", "E", 80, 0);
    const Liquidazione l = calcola(mese(3));
    EXPECT_EQ(l.splitimponibile, euro(500));
    EXPECT_EQ(l.splitiva, Importo());
    EXPECT_EQ(l.venditenormale.imponibile, euro(600));
    EXPECT_EQ(l.venditenormale.iva, euro(22));
    EXPECT_EQ(slot(l.venditeesente), std::vector<int>{4});
}

// The annual settlement: the previous year's credit, every row of the year, a split-payment
// row without a code in the split-payment totals only; it writes nothing.
TEST_F(Liquidazioni, AnnualSettlementOverTheYear) {
    scrivisaldi(elementi({{12, -999}, {13, 300.00}}));
    esempiomarzo("01");
    esempiomarzo("11");
    vendita("", "22", 10, 2.2); // a month field no period holds still belongs to the year
    vendita("07", "", 100, 22, true);
    SceltaLiquidazione s;
    s.periodo = PeriodoIva::Anno;
    s.definitiva = true; // no final write for the year, whatever the choice
    const Liquidazione l = calcola(s);
    EXPECT_EQ(l.precedente, euro(300));
    EXPECT_EQ(l.acquistinormale.iva, euro((220 + 1980) * 2));
    EXPECT_EQ(l.splitimponibile, euro(1100));
    EXPECT_EQ(l.splitiva, euro(242));
    EXPECT_EQ(l.venditenormale.righe[0].iva, euro((550 + 1540) * 2 + 2.2));
    EXPECT_EQ(l.vendite, euro(4182.2 - 242));
    EXPECT_EQ(l.saldo, euro(300 + 4400 - 3940.2));
    EXPECT_FALSE(l.dascrivere.has_value());
    EXPECT_FALSE(scriviliquidazione(l));
    EXPECT_EQ(saldi().saldo12, -999.0);
}

// The write reads the record afresh: a balance changed since the computation read it stays.
TEST_F(Liquidazioni, FinalWriteChangesOnlyItsElementOnAFreshRead) {
    scrivisaldi(elementi({{4, 40}}));
    vendita("05", "22", 10, 2.2);
    const Liquidazione l = calcola(mese(5, true));
    scrivisaldi(elementi({{4, 40}, {9, 90}, {13, 130}}));
    ASSERT_TRUE(scriviliquidazione(l));
    EXPECT_EQ(saldi(), elementi({{4, 40}, {5, 37.8}, {9, 90}, {13, 130}}));
}

TEST_F(Liquidazioni, WriteWithoutABalancesRecordWritesNothing) {
    aprisi();
    ASSERT_EQ(cancellarecord(hsi, QStringLiteral("1")), 0);
    chiudisi();
    messaggiotest::pulisci();
    EXPECT_FALSE(scrivielementosi(13, 5.0, 446, 448));
    EXPECT_FALSE(messaggiotest::mostrati().empty()); // the archive error report
    aprisi();
    RecSi s;
    EXPECT_NE(leggirecord(hsi, 0, vmx::ModeEqual, QStringLiteral("1"), s), 0);
    chiudisi();
}

// Without a balances record the run counts no previous balance, not what the read buffer held
// from an earlier read, and its final write leaves nothing half done.
TEST_F(Liquidazioni, MissingBalancesRecordBringsNoStaleBalance) {
    letturasi = elementi({{2, 999}});
    aprisi();
    ASSERT_EQ(cancellarecord(hsi, QStringLiteral("1")), 0);
    chiudisi();
    vendita("03", "22", 100, 22);
    messaggiotest::pulisci();
    const Liquidazione l = calcola(mese(3, true));
    EXPECT_FALSE(messaggiotest::mostrati().empty());
    EXPECT_EQ(l.precedente, Importo());
    EXPECT_EQ(l.saldo, euro(-22));
    EXPECT_FALSE(scriviliquidazione(l));
}

// Registers made before their month key (the key cannot be added while a registration is
// open) are read whole, and every period adds up as through the key.
TEST_F(Liquidazioni, RegistersWithoutTheMonthKeyGiveTheSamePeriods) {
    esempiomarzo();
    vendita("01", "22", 300.00, 66.00);
    acquisto("02", "22", 200.00, 44.00);
    corrispettivo("03", 7.70);
    corrispettivo("05", 1.10);
    const auto cifre = [](const SceltaLiquidazione& scelta) {
        const Liquidazione l = calcola(scelta);
        const SituazioneIva s = calcolasituazioneiva(scelta);
        return std::vector<Importo>{l.acquistinormale.imponibile,
                                    l.acquistinormale.iva,
                                    l.acquistiindetraibile.iva,
                                    l.acquistiesente.imponibile,
                                    l.venditenormale.imponibile,
                                    l.venditenormale.iva,
                                    l.splitiva,
                                    l.saldo,
                                    s.acquisti,
                                    s.vendite,
                                    s.corrispettivi,
                                    s.risultato};
    };
    const SceltaLiquidazione periodi[] = {mese(3), mese(4), mese(6), trimestre(1)};
    std::vector<std::vector<Importo>> attese;
    for (const auto& p : periodi)
        attese.push_back(cifre(p));
    EXPECT_EQ(attese[0][1], euro(220));
    EXPECT_EQ(attese[0][10], euro(7.70));
    EXPECT_EQ(attese[3][1], euro(264));

    sqlite3* db = nullptr;
    const QString file = cartelladati + annolavoro + codiceazienda + QStringLiteral(".db");
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    for (const char* codice : {"iv", "ia", "ic"}) {
        const std::string sql =
            std::string("DROP INDEX ") + codice + "_i1; ALTER TABLE " + codice + " DROP COLUMN i1";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    aprisi();
    {
        vmx::Transaction registrazione(hsi);
        ASSERT_EQ(registrazione.status(), 0);
        apriiv();
        EXPECT_EQ(VmxBOF(hiv, vmx::KeyMonth), vmx::BadArgument);
        chiudiiv();
        for (size_t i = 0; i < std::size(periodi); ++i)
            EXPECT_EQ(cifre(periodi[i]), attese[i]) << "period " << i << ", read whole";
    }
    chiudisi();
    // Outside a registration the registers get the key back.
    for (size_t i = 0; i < std::size(periodi); ++i)
        EXPECT_EQ(cifre(periodi[i]), attese[i]) << "period " << i << ", by month";
    apriiv();
    EXPECT_EQ(VmxBOF(hiv, vmx::KeyMonth), 0);
    chiudiiv();
}

} // namespace
