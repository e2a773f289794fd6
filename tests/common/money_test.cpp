#include "common/letturacampi.h"
#include "common/money.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

void PrintTo(const Importo& importo, std::ostream* os) {
    *os << importo.diecimillesimi() << " ten-thousandths";
}

namespace {

Importo d(int64_t diecimillesimi) {
    return Importo::dadiecimillesimi(diecimillesimi);
}

} // namespace

TEST(Importo, FromDoubleToTheNearestTenThousandth) {
    struct Caso {
        double valore;
        int64_t diecimillesimi;
    };
    const Caso casi[] = {
        {0.0, 0},
        {2.675, 26750}, // the double lies just below 2.675
        {1.015, 10150}, // likewise
        {0.1 + 0.2, 3000},
        {1234.56, 12345600},
        {-1234.56, -12345600},
        {0.00005, 1},
        {-0.00005, -1},
        {0.00004999, 0},
        {123456789012.3456, 1234567890123456},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(Importo::dadouble(c.valore).diecimillesimi(), c.diecimillesimi) << c.valore;
    }
    EXPECT_EQ(Importo::dadouble(std::nan("")).diecimillesimi(), 0);
    EXPECT_GT(Importo::dadouble(1e300).diecimillesimi(), 0);
    EXPECT_LT(Importo::dadouble(-std::numeric_limits<double>::infinity()).diecimillesimi(), 0);
    EXPECT_EQ(Importo::dadouble(1234.56).adouble(), 1234.56);
    EXPECT_EQ(Importo::dacentesimi(-5).adouble(), -0.05);
}

// A stored amount is a cent value: read from a record as the walks read it, each comes back as
// its cents, which both rules of the helper agree on; a field of another kind reads 0.
TEST(Importo, AStoredCentValueReadFromARecordIsItsCents) {
    // False at the first value read wrong, which ends the sweep with one report.
    const auto controlla = [](int64_t centesimi) {
        const double valore = static_cast<double>(centesimi) / 100.0;
        const vmx::Record r{valore, std::string("1,00")};
        const Importo atteso = Importo::dacentesimi(centesimi);
        EXPECT_EQ(importocampo(r, 0), atteso) << valore;
        EXPECT_EQ(Importo::dadouble(valore), atteso) << valore;
        return importocampo(r, 0) == atteso && Importo::dadouble(valore) == atteso;
    };
    for (int64_t centesimi = -3000000; centesimi <= 3000000; centesimi += 7)
        if (!controlla(centesimi)) break;
    for (int64_t centesimi : {int64_t{99999999999}, int64_t{-123456789012}, int64_t{1} << 40})
        controlla(centesimi);
    EXPECT_EQ(importocampo(vmx::Record{std::string("5")}, 0), Importo());
}

// Half up on the cent; a negative amount as its opposite.
TEST(Importo, CentRounding) {
    struct Caso {
        double valore;
        double arrotondato;
    };
    const Caso casi[] = {
        {0.005, 0.01},
        {0.0049, 0.0},
        {2.675, 2.68},
        {1.015, 1.02},
        {2.674, 2.67},
        {1.005, 1.01},
        {0.125, 0.13},
        {10.0, 10.0},
        {-0.005, -0.01},
        {-0.0049, -0.0},
        {-2.675, -2.68},
        {-1.015, -1.02},
        {-2.674, -2.67},
        {-0.016, -0.02},
        {-0.014, -0.01},
        {999999999.995, 1000000000.0},
        {123456789012.345, 123456789012.35},
        {-123456789012.345, -123456789012.35},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(Importo::dadouble(c.valore).arrotondato(), Importo::dadouble(c.arrotondato))
            << c.valore;
        EXPECT_EQ(arrotondaimporto(c.valore), c.arrotondato) << c.valore;
    }
    // Beyond what a double holds to the cent.
    EXPECT_EQ(d(987654321098765449).arrotondato(), d(987654321098765400));
    EXPECT_EQ(d(987654321098765450).arrotondato(), d(987654321098765500));
    EXPECT_EQ(d(-987654321098765450).arrotondato(), d(-987654321098765500));
    // Computed amounts land on the half too: 10,70 at 25% is 2,675.
    EXPECT_EQ(Importo::dadouble(10.70).percentuale(25).arrotondato(), d(26800));
}

TEST(Importo, Arithmetic) {
    const Importo a = Importo::dadouble(1234.56);
    const Importo b = Importo::dadouble(0.44);
    EXPECT_EQ(a + b, Importo::dadouble(1235.0));
    EXPECT_EQ(b - a, Importo::dadouble(-1234.12));
    EXPECT_EQ(-a, Importo::dadouble(-1234.56));
    Importo c = a;
    c += b;
    c -= a;
    EXPECT_EQ(c, b);
    EXPECT_LT(b, a);
    EXPECT_GT(a, -a);

    // Sums of many decimal amounts stay exact, where doubles drift.
    Importo totale;
    double totaledouble = 0;
    for (int i = 0; i < 1000; ++i) {
        totale += Importo::dadouble(0.1);
        totaledouble += 0.1;
    }
    EXPECT_EQ(totale, Importo::dadouble(100.0));
    EXPECT_NE(totaledouble, 100.0);

    struct Prodotto {
        Importo importo;
        double fattore;
        Importo risultato;
    };
    const Prodotto prodotti[] = {
        {Importo::dadouble(12.3456), 3, Importo::dadouble(37.0368)},
        {Importo::dadouble(19.99), 0.5, Importo::dadouble(9.995)},
        {d(1), 0.5, d(1)}, // half a ten-thousandth, away from zero
        {d(-1), 0.5, d(-1)},
        {Importo::dadouble(100.0), 1.0 / 3.0, Importo::dadouble(33.3333)},
        {Importo::dadouble(-100.0), 2.0 / 3.0, Importo::dadouble(-66.6667)},
    };
    for (const auto& p : prodotti)
        EXPECT_EQ(p.importo * p.fattore, p.risultato) << p.importo.diecimillesimi();

    struct Percentuale {
        double importo;
        double aliquota;
        double risultato;
    };
    const Percentuale percentuali[] = {
        {100.0, 22, 22.0},         {1234.56, 22, 271.6032}, {1234.56, 4, 49.3824},
        {1234.56, 10, 123.456},    {1000.0, 20, 200.0},     {0.01, 22, 0.0022},
        {-1234.56, 22, -271.6032}, {1e12, 22, 2.2e11},      {80.0, 4.5, 3.6},
    };
    for (const auto& p : percentuali)
        EXPECT_EQ(Importo::dadouble(p.importo).percentuale(p.aliquota),
                  Importo::dadouble(p.risultato))
            << p.importo << " " << p.aliquota;
}

class FormatoItaliano : public ::testing::Test {
protected:
    // The system locale must not matter.
    void SetUp() override {
        precedente = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(precedente); }
    QLocale precedente;
};

TEST_F(FormatoItaliano, Format) {
    struct Caso {
        double valore;
        int decimali;
        const char* testo;
    };
    const Caso casi[] = {
        {0.0, 2, "0,00"},
        {1234.56, 2, "1.234,56"},
        {-1234.56, 2, "-1.234,56"},
        {2.675, 2, "2,68"},
        {-2.675, 2, "-2,68"},
        {-0.004, 2, "0,00"},
        {0.5, 2, "0,50"},
        {999.995, 2, "1.000,00"},
        {123.0, 2, "123,00"},
        {1234567.0, 2, "1.234.567,00"},
        {123456789012.35, 2, "123.456.789.012,35"},
        {-100000.0, 2, "-100.000,00"},
        {1234.5678, 4, "1.234,5678"},
        {1234.5678, 3, "1.234,568"},
        {1234.5, 0, "1.235"},
        {22.0, 1, "22,0"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(formattaimporto(Importo::dadouble(c.valore), c.decimali),
                  QString::fromUtf8(c.testo))
            << c.valore;
    EXPECT_EQ(formattaimporto(Importo::dadouble(7.5)), QStringLiteral("7,50"));
}

// An amount column of a printed line: right-aligned after what the line holds, the form cut
// to its first characters when wider than the column.
TEST_F(FormatoItaliano, AmountColumnAppendedToALine) {
    struct Caso {
        double valore;
        int colonne;
        const char* atteso;
    };
    const Caso casi[] = {
        {1234.56, 13, "riga:     1.234,56"},
        {-0.5, 6, "riga: -0,50"},
        {-0.004, 5, "riga: 0,00"},
        {999.995, 8, "riga:1.000,00"},
        {12345678901.23, 13, "riga:12.345.678.90"},
        {-1234567.0, 4, "riga:-1.2"},
        {7.0, 0, "riga:"},
    };
    for (const auto& c : casi) {
        QString riga = QStringLiteral("riga:");
        accodaimporto(riga, Importo::dadouble(c.valore), c.colonne);
        EXPECT_EQ(riga, QString::fromUtf8(c.atteso)) << c.valore << " in " << c.colonne;
    }
}

TEST_F(FormatoItaliano, Parse) {
    struct Caso {
        const char* testo;
        std::optional<int64_t> diecimillesimi;
    };
    const Caso casi[] = {
        {"1.234,56", 12345600},
        {"1234,56", 12345600},
        {"1234", 12340000},
        {"1.234", 12340000},
        {"1.234.567,8", 12345678000},
        {"-1.234,56", -12345600},
        {"+12,5", 125000},
        {"  12,50  ", 125000},
        {"0,5", 5000},
        {",5", 5000},
        {"12,", 120000},
        {"0,00005", 1},
        {"0,00004", 0},
        {"1,23456", 12346},
        {"-1,23455", -12346},
        {"123456789012,35", 1234567890123500},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {",", std::nullopt},
        {"1234.56", std::nullopt}, // a decimal point would be misread as grouping
        {"1.23", std::nullopt},
        {"1.2345", std::nullopt},
        {"1.23.456", std::nullopt}, // a short group inside, not only at the end
        {"1234.567", std::nullopt},
        {".123", std::nullopt},
        {"0.123", std::nullopt}, // no grouping starts with 0
        {"+0.500", std::nullopt},
        {"1..234", std::nullopt},
        {"1.234,5,6", std::nullopt},
        {"12a", std::nullopt},
        {"1 234", std::nullopt},
        {"--1", std::nullopt},
        {"99999999999999999999", std::nullopt},
        // The range ends at importomassimo, on either side; beyond it the sums of a
        // registration would leave the fixed point (and the sign flip).
        {"9.999.999.999.999,99", 99999999999999900},
        {"-9999999999999,99", -99999999999999900},
        {"10.000.000.000.000,00", std::nullopt},
        {"9.999.999.999.999,995", std::nullopt},
        {"461.168.601.842.738,79", std::nullopt},
        {"-461.168.601.842.738,79", std::nullopt},
    };
    for (const auto& c : casi) {
        const auto letto = leggiimporto(QString::fromUtf8(c.testo));
        ASSERT_EQ(letto.has_value(), c.diecimillesimi.has_value()) << '"' << c.testo << '"';
        if (letto) {
            EXPECT_EQ(letto->diecimillesimi(), *c.diecimillesimi) << c.testo;
        }
    }
    // What is shown reads back as the same amount.
    for (double v : {0.0, 0.01, -0.01, 1234.56, -98765432.1, 123456789012.35}) {
        const Importo importo = Importo::dadouble(v);
        EXPECT_EQ(leggiimporto(formattaimporto(importo)), importo) << v;
    }
}
