/*
 * Checks the conversion of measure texts into twips and of centimetre values back into text. A
 * table of accepted and rejected texts drives the parser, and a second test covers the caller's
 * fallback value. The last test feeds the output of cm() back into leggimisura, so both directions
 * have to agree on the format.
 */
#include "printing/misure.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// For a length valore is in twips, at 56.7 per millimetre (15mm gives 850.5). For a percentage it
// is a fraction (77% gives 0.77), and a number without a unit passes through unchanged.
struct CasoMisura {
    const char* testo;
    bool valida;
    bool percentuale;
    double valore;
};

TEST(Misure, TextsWithUnitsConvertExactly) {
    const CasoMisura casi[] = {
        {"15mm", true, false, 850.5},     {"0.0mm", true, false, 0.0},
        {"162mm", true, false, 9185.4},   {"08mm", true, false, 453.6},
        {"02.5cm", true, false, 1417.5},  {"10cm", true, false, 5670.0},
        {"29.7cm", true, false, 16839.9}, {"2,5cm", true, false, 1417.5},
        {" 15MM ", true, false, 850.5},   {"77%", true, true, 0.77},
        {"1440", true, false, 1440.0},    {"0", true, false, 0.0},
        {"1", true, false, 1.0},          {"-02.5cm", true, false, -1417.5},
        {"", false, false, 0.0},          {"mm", false, false, 0.0},
        {"abc", false, false, 0.0},       {"15 pt", false, false, 0.0},
        {"1.2.3cm", false, false, 0.0},
    };
    for (const auto& caso : casi) {
        const Misura m = leggimisura(QString::fromLatin1(caso.testo));
        EXPECT_EQ(m.valida, caso.valida) << caso.testo;
        // A rejected text pins only the flag, so the other fields are left open here.
        if (!caso.valida) continue;
        EXPECT_EQ(m.percentuale, caso.percentuale) << caso.testo;
        EXPECT_NEAR(m.valore, caso.valore, 1e-9) << caso.testo;
    }
    // Whole millimetres and tenths of centimetres land on exact twips, so layouts add up.
    EXPECT_EQ(leggimisura(QStringLiteral("15mm")).valore, 850.5);
    EXPECT_EQ(leggimisura(QStringLiteral("02.5cm")).valore, 1417.5);
}

TEST(Misure, LengthFallbackRefusesPercentagesAndJunk) {
    // A percentage parses as valid but is no length, so the fallback comes back as it does for
    // junk.
    EXPECT_EQ(twipsdimisura(QStringLiteral("77%"), -1), -1);
    EXPECT_EQ(twipsdimisura(QStringLiteral("x"), 42), 42);
    EXPECT_EQ(twipsdimisura(QStringLiteral("1cm"), 42), 567);
}

TEST(Misure, CentimetreTextsUseThePatternAndAPoint) {
    const struct {
        double valore;
        const char* atteso;
    } casi[] = {{2.5, "02.5cm"},     {0, "00.0cm"},    {12.34, "12.3cm"}, {0.05, "00.1cm"},
                {123.45, "123.5cm"}, {9.96, "10.0cm"}, {-2.5, "-02.5cm"}, {-0.01, "00.0cm"}};
    // The regional separator never reaches the surface.
    const QLocale prima;
    // The default locale is process-wide, so it has to be put back below. EXPECT lets the loop run
    // on after a failure, which keeps that restoring line reachable.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    for (const auto& caso : casi)
        EXPECT_EQ(cm(caso.valore), QString::fromLatin1(caso.atteso));
    QLocale::setDefault(prima);
    EXPECT_EQ(leggimisura(cm(2.5)).valore, 1417.5);
}

} // namespace
