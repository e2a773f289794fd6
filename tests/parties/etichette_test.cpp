// The labels' computation without the window.
#include "parties/etichette.h"

#include <gtest/gtest.h>

namespace {

// A comma and a point both end the whole part, and spaces around the number are ignored. The
// fraction is cut off, not rounded, and the cut goes towards zero: "2,9" gives 2 and "-1,5" gives
// -1, not -2. Empty text and text that is no number both give 0.
TEST(CalcoloEtichette, TypedCountsReadTheirWholePart) {
    const struct {
        const char* testo;
        int atteso;
    } casi[] = {{"3", 3}, {" 12 ", 12}, {"2,9", 2}, {"2.9", 2}, {"", 0}, {"x", 0}, {"-1,5", -1}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        EXPECT_EQ(parteintera(QString::fromLatin1(c.testo)), c.atteso);
    }
}

// An empty result means the layout can be printed. Otherwise the first missing entry is named, in
// the order height, columns, rows. A height of 0 is refused for tipocarta 4 but passes for 1, 2
// and 3.
TEST(CalcoloEtichette, ALayoutNeedsItsCustomHeightColumnsAndRows) {
    const QString altezza =
        QStringLiteral("Non è stato inserita l'altezza del foglio personalizzato");
    const QString colonne = QStringLiteral("Non è stato inserito il numero di colonne");
    const QString righe = QStringLiteral("Non è stato inserito il numero di righe");
    const struct {
        int tipocarta;
        double altezzapersonalizzata;
        const char* colonne;
        const char* righe;
        QString atteso;
    } casi[] = {
        {1, 0, "3", "8", QString()},   {4, 280, "3", "8", QString()},
        {4, 0, "3", "8", altezza},     {4, 0, "", "", altezza}, // the height is asked first
        {2, 0, "", "8", colonne},      {1, 0, "0,0", "8", colonne},
        {1, 0, "0,5", "8", QString()}, // a fraction is a number
        {3, 0, "3", " ", righe},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << c.tipocarta << " " << c.colonne << " " << c.righe);
        LayoutEtichette l;
        l.tipocarta = c.tipocarta;
        l.altezzapersonalizzata = c.altezzapersonalizzata;
        l.colonne = QString::fromLatin1(c.colonne);
        l.righe = QString::fromLatin1(c.righe);
        EXPECT_EQ(erroreetichette(l), c.atteso);
    }
}

TEST(CalcoloEtichette, TheTypedLabelIsPrintedAsManyTimesAsAsked) {
    LayoutEtichette l;
    l.testi = {QStringLiteral("Rossi"), QString(), QStringLiteral("Via Roma 1"), QString(),
               QStringLiteral("fine")};
    // Empty lines inside the label keep their place, which is why two \r stand together in the
    // expected text.
    const auto tre = etichettedastampare(l, true, {QStringLiteral("C0001")}, 3);
    ASSERT_TRUE(tre);
    EXPECT_EQ(*tre, QStringList(3, QStringLiteral("Rossi\r\rVia Roma 1\r\rfine")));
    // Zero copies is a valid request: the result is present and holds an empty list.
    const auto nessuna = etichettedastampare(l, true, {}, 0);
    ASSERT_TRUE(nessuna);
    EXPECT_TRUE(nessuna->isEmpty());
}

} // namespace
