// Printouts over form pages: the spacing over the boxes, the amounts, the page frame and the
// fixed layout that keeps every text where it was placed.
#include "printing/caratteri.h"
#include "printing/modello.h"
#include "printing/superficie.h"

#include <gtest/gtest.h>

namespace {

// Makes runs of blanks countable in the expected texts, where trailing ones would be hard to see.
QString b(int n) {
    return QString(n, QLatin1Char(' '));
}

// The gaps between boxes depend on position, not on the characters. A missing character adds
// nothing itself but its gap stays, so an empty code still yields the 24 blanks of its 15 gaps.
// The module number keeps its first eight digits, which is why 0000000123 ends in 1.
TEST(Modello, SpacingOverTheBoxes) {
    const struct {
        QString esito;
        QString atteso;
    } casi[] = {
        {spaziacodice(QStringLiteral("01404480202")),
         QStringLiteral("0  1  4 0 4  4 8  0  2  0 2") + b(8)},
        {spaziacodice(QStringLiteral("MRTNTN23M02D969P")),
         QStringLiteral("M  R  T N T  N 2  3  M  0 2 D  9  6 9  P")},
        {spaziaintestazione(QStringLiteral("MRTNTN23M02D969P")),
         QStringLiteral("M  R  T N  T  N 2  3  M 0  2 D 9  6  9 P")},
        {spazianumeromodulo(QStringLiteral("00000001")), QStringLiteral("0  0  0 0 0  0 0  1")},
        {spazianumeromodulo(QStringLiteral("0000000123")), QStringLiteral("0  0  0 0 0  0 0  1")},
        {spaziadata(QStringLiteral("02081923")), QStringLiteral("02    08    1923")},
        {spaziadatastretta(QStringLiteral("02081923")), QStringLiteral("02   08   1923")},
        {spaziacodice(QString()), b(24)},
        {spaziaintestazione(QString()), b(24)},
        {spazianumeromodulo(QString()), b(11)},
        {spaziadata(QString()), b(8)},
        {spaziadatastretta(QString()), b(6)},
    };
    for (const auto& c : casi)
        EXPECT_EQ(c.esito, c.atteso);
    // Eleven digits and their 16 blanks make 27, and the five gaps left over add 8. A full code is
    // 16 characters plus 24 blanks.
    EXPECT_EQ(spaziacodice(QStringLiteral("01404480202")).size(), 35);
    EXPECT_EQ(spaziacodice(QStringLiteral("MRTNTN23M02D969P")).size(), 40);
}

// Amounts are rounded to whole units before grouping, so 1499.6 becomes 1.500. Zero and unreadable
// text give a blank field of the full width, which keeps the columns aligned. Counts are padded
// the same way but get no thousands separator.
TEST(Modello, AmountsWithItalianSeparatorsRightAligned) {
    const struct {
        const char* valore;
        int larghezza;
        QString atteso;
    } casi[] = {
        {"1234567", 18, b(9) + QStringLiteral("1.234.567")},
        {"1200", 13, b(8) + QStringLiteral("1.200")},
        {"0", 18, b(18)},
        {"abc", 18, b(18)},
        {"999", 5, QStringLiteral("  999")},
        {"-1500", 8, QStringLiteral("  -1.500")},
        {"1499.6", 6, QStringLiteral(" 1.500")},
    };
    for (const auto& c : casi)
        EXPECT_EQ(importomodello(QString::fromLatin1(c.valore), c.larghezza), c.atteso) << c.valore;
    EXPECT_EQ(conteggiomodello(QStringLiteral("13"), 16), b(14) + QStringLiteral("13"));
    EXPECT_EQ(conteggiomodello(QStringLiteral("1234567"), 16), b(9) + QStringLiteral("1234567"));
    EXPECT_EQ(conteggiomodello(QStringLiteral("0"), 16), b(16));
}

TEST(Modello, AFormPageKeepsEveryTextWhereItWasPlaced) {
    Superficie s;
    // What another printout left behind.
    s.impostamargini(Margine::Sinistro, QStringLiteral("20mm"));
    s.impostamargini(Margine::Alto, QStringLiteral("20mm"));
    // Together with the 20 mm margins this leaves settings that would show up in the checks below
    // if the form page inherited them.
    s.impostaorientamento(1);
    iniziamodello(s, QStringLiteral("Prova"), true);
    const QImage pagina = paginasegnaposto(QStringLiteral("Quadro FE"));
    disegnapaginamodello(s, pagina);
    scrivimm(s, 40, 10, QStringLiteral("MRTNTN23M02D969P"));
    // Wider than what is left of the paper: cut at its edge, nothing else moves or shrinks.
    scrivimm(s, 150, 290, QString(60, QLatin1Char('W')));
    scrivimm(s, 185, 134, QStringLiteral("C"));
    s.chiudidocumento();

    // Starting the form replaced the orientation 1 set earlier.
    EXPECT_EQ(s.documento().orientamento, 0);
    ASSERT_EQ(s.numeropagine(), 1);
    const auto testi = s.testipagina(1);
    // ASSERT stops the test here, because the checks below index these three texts directly.
    ASSERT_EQ(testi.size(), 3u);
    // The position is the plain millimetre value in twips, 40 * 56.7 = 2268. An inherited 20 mm
    // margin would have added 1134.
    EXPECT_DOUBLE_EQ(testi[0].x, 40 * 56.7);
    EXPECT_DOUBLE_EQ(testi[0].y, 10 * 56.7);
    EXPECT_DOUBLE_EQ(testi[1].y, 290 * 56.7);
    // Each text refers to its font by an index into the document's font table. This reference
    // points into the surface's document, so use it only before the next document starts.
    const Carattere& c = s.documento().caratteri.at(testi[1].carattere);
    EXPECT_EQ(c.nome, QStringLiteral("COURIER NEW"));
    EXPECT_DOUBLE_EQ(c.dimensione, 9.0);
    EXPECT_EQ(famigliareale(c.nome), QStringLiteral("Liberation Mono"));
    const MisureCarattere m(c);
    EXPECT_LT(testi[1].testo.size(), 60);
    // The two width checks pin the cut from both sides: the kept text fits on the paper, and one
    // more W would not.
    EXPECT_LE(testi[1].x + m.larghezza(testi[1].testo), s.documento().larghezzacarta);
    EXPECT_GT(testi[1].x + m.larghezza(testi[1].testo + QLatin1Char('W')),
              s.documento().larghezzacarta);
    EXPECT_DOUBLE_EQ(testi[2].x, 185 * 56.7);

    // get_if gives null when the element is of another kind, hence the ASSERT before it is used.
    // The image has to be element 0, ahead of the texts placed over it.
    const auto* immagine = std::get_if<ImmaginePagina>(&s.documento().pagine[0].elementi[0]);
    ASSERT_NE(immagine, nullptr);
    EXPECT_EQ(pagina.size(), QSize(992, 1403));
    // Both sides use one scale, about 4.91 pixels per millimetre (992 / 202 and 1403 / 286), so
    // the page keeps its proportions.
    EXPECT_NEAR(immagine->larghezza / 56.7, 202, 0.5);
    EXPECT_NEAR(immagine->altezza / 56.7, 286, 0.5);
    EXPECT_DOUBLE_EQ(immagine->x, 1);

    // The next document is laid out as usual again: its wide line shrinks the font.
    s.impostamargini(Margine::Sinistro, 0.0);
    s.iniziadocumento();
    // The fixed layout belongs to a single document and must not carry over to the next one on the
    // same surface.
    EXPECT_FALSE(s.disposizionefissa());
    s.impostacarattere(QStringLiteral("Courier New"), 12);
    s.scrivitesto(QString(120, QLatin1Char('W')));
    s.chiudidocumento();
    // At 12 points, 120 letters of 0.6 em each need 864 points, about 305 mm, so the line can only
    // fit with a smaller font.
    EXPECT_LT(s.documento().caratteri.at(s.testipagina(1)[0].carattere).dimensione, 12.0);
}

TEST(Modello, AnAbandonedDocumentLeavesNothing) {
    Superficie s;
    iniziamodello(s, QStringLiteral("Prova"), true);
    scrivimm(s, 10, 10, QStringLiteral("x"));
    s.abbandonadocumento();
    EXPECT_EQ(s.stato(), StatoDocumento::Nessuno);
    EXPECT_EQ(s.numeropagine(), 0);
    // Closing after abandoning must not bring the document back, so the state is checked a second
    // time.
    s.chiudidocumento();
    EXPECT_EQ(s.stato(), StatoDocumento::Nessuno);
}

} // namespace
