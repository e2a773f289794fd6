/*
 * Checks how a Superficie composes printed pages by driving it through whole documents and reading
 * back what was placed. A test sets margins, font and orientation, opens the document with
 * iniziadocumento, writes texts, pictures, lines or tables, closes it with chiudidocumento, then
 * compares the positions, fonts and colours kept in documento() and testipagina(). Lengths are
 * given as strings with a unit and come back as numbers at 567 to the centimetre, measured from
 * the top left corner of the paper. Set-up must come before iniziadocumento to count for that
 * document. Expected line spacings and widths come from MisureCarattere, so they follow the fonts
 * that are really measured.
 */
#include "printing/caratteri.h"
#include "printing/misure.h"
#include "printing/superficie.h"
#include "printing/uscita.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

// A surface in preview, so that ending a document prints nothing.
class SuperficieTest : public ::testing::Test {
protected:
    // Most expected numbers start from here: 15mm is 15 * 56.7 = 850.5 for the left margin and
    // 20mm is 1134 for the top one. The right and bottom margins are left alone, so a test that
    // depends on them sets its own before opening the document.
    void SetUp() override {
        s.impostaanteprima(true);
        s.impostamargini(Margine::Sinistro, QStringLiteral("15mm"));
        s.impostamargini(Margine::Alto, QStringLiteral("20mm"));
        s.impostacarattere(QStringLiteral("Courier New"), 10);
    }
    // Called without an argument it measures a default Carattere, and the tests take the result as
    // the spacing of text written in the font of SetUp. The two must therefore have the same line
    // spacing.
    double interlinea(const Carattere& c = Carattere{}) const {
        return MisureCarattere(c).interlinea;
    }
    // Pages count from 1, and at() throws for a page that does not exist. Elements of other kinds
    // are skipped and the order of the page is kept, so an index in the result follows the order
    // of placing. The result holds copies, which outlive the next document.
    template <class T> std::vector<T> elementi(int pagina) const {
        std::vector<T> trovati;
        for (const auto& e : s.documento().pagine.at(pagina - 1).elementi)
            if (const T* t = std::get_if<T>(&e)) trovati.push_back(*t);
        return trovati;
    }

    Superficie s;
};

TEST_F(SuperficieTest, LinesGoDownFromTheMarginsOneLineEach) {
    s.iniziadocumento();
    s.scrivitesto(QStringLiteral("prima"));
    // An empty text moves the print down but leaves no element on the page, hence two texts below
    // and a distance of two lines between them.
    s.scrivitesto(QString());
    s.scrivitesto(QStringLiteral("terza"));
    s.chiudidocumento();
    const auto testi = s.testipagina(1);
    ASSERT_EQ(testi.size(), 2u);
    const double riga = interlinea();
    EXPECT_EQ(testi[0].testo, QStringLiteral("prima"));
    EXPECT_DOUBLE_EQ(testi[0].x, 850.5);
    EXPECT_DOUBLE_EQ(testi[0].y, 1134.0);
    // The empty text took one line.
    EXPECT_EQ(testi[1].testo, QStringLiteral("terza"));
    EXPECT_DOUBLE_EQ(testi[1].y, 1134.0 + 2 * riga);
    EXPECT_GT(testi[0].base, testi[0].y);
    // A placed text does not hold its font: it holds an index into the font table of the document.
    EXPECT_EQ(s.documento().caratteri.at(testi[0].carattere).nome, QStringLiteral("Courier New"));
}

TEST_F(SuperficieTest, SetUpHoldsFromTheStartOfTheDocument) {
    // Orientation 1 turns the sheet, so the paper width becomes the A4 height. Like the margins,
    // it has to be set before the document starts.
    s.impostaorientamento(1);
    s.iniziadocumento();
    // Margins changed while composing wait for the next document.
    s.impostamargini(Margine::Sinistro, QStringLiteral("50mm"));
    s.scrivitesto(QStringLiteral("a"));
    s.chiudidocumento();
    EXPECT_GT(s.documento().larghezzacarta, s.documento().altezzacarta);
    EXPECT_DOUBLE_EQ(s.documento().larghezzacarta, altezzaa4());
    EXPECT_DOUBLE_EQ(s.testipagina(1).at(0).x, 850.5);
    s.iniziadocumento();
    s.scrivitesto(QStringLiteral("b"));
    // The 50mm set during the first document applies now: 50 * 56.7 = 2835.
    EXPECT_DOUBLE_EQ(s.testipagina(1).at(0).x, 2835.0);
    // A new document discards the old one.
    EXPECT_EQ(s.numeropagine(), 1);
    EXPECT_EQ(s.testipagina(1).size(), 1u);
}

// Follows the state through its steps, from Nessuno to InComposizione at the start and to Composto
// at the end. Text written before the first step or after the last is dropped without an error and
// without changing the state.
TEST_F(SuperficieTest, NothingIsPlacedOutsideADocument) {
    s.scrivitesto(QStringLiteral("prima del documento"));
    EXPECT_EQ(s.stato(), StatoDocumento::Nessuno);
    EXPECT_EQ(s.numeropagine(), 0);
    EXPECT_FALSE(salvapdf(QStringLiteral("/tmp/non-scritto.pdf"), s));
    s.iniziadocumento();
    EXPECT_EQ(s.stato(), StatoDocumento::InComposizione);
    EXPECT_FALSE(s.stampadocumento()); // not composed yet
    s.chiudidocumento();
    EXPECT_EQ(s.stato(), StatoDocumento::Composto);
    s.scrivitesto(QStringLiteral("dopo la fine"));
    EXPECT_TRUE(s.testipagina(1).empty());
}

TEST_F(SuperficieTest, NewPagesStartAtTheTopLeftAndPositionsMoveThePrint) {
    s.iniziadocumento();
    // Positions count from the edge of the paper, not from the margins: 162 * 56.7 = 9185.4 across
    // and 24 * 56.7 = 1360.8 down.
    s.impostaposizione(QStringLiteral("162mm"), QStringLiteral("24mm"));
    s.scrivitesto(QStringLiteral("posto"));
    s.scrivitesto(QStringLiteral("dopo"));
    // An empty coordinate leaves that direction as it is, here at the left margin where the text
    // before returned it. The leading zero does no harm: 02.5cm is 2.5 * 567 = 1417.5.
    s.impostaposizione(QString(), QStringLiteral("02.5cm"));
    s.scrivitesto(QStringLiteral("solo verticale"));
    s.nuovapagina();
    s.scrivitesto(QStringLiteral("seconda"));
    s.chiudidocumento();
    const auto testi = s.testipagina(1);
    ASSERT_EQ(testi.size(), 3u);
    EXPECT_DOUBLE_EQ(testi[0].x, 9185.4);
    EXPECT_DOUBLE_EQ(testi[0].y, 1360.8);
    // The next line starts again at the left margin.
    EXPECT_DOUBLE_EQ(testi[1].x, 850.5);
    EXPECT_DOUBLE_EQ(testi[1].y, 1360.8 + interlinea());
    EXPECT_DOUBLE_EQ(testi[2].x, 850.5);
    EXPECT_DOUBLE_EQ(testi[2].y, 1417.5);
    ASSERT_EQ(s.numeropagine(), 2);
    EXPECT_DOUBLE_EQ(s.testipagina(2).at(0).x, 850.5);
    EXPECT_DOUBLE_EQ(s.testipagina(2).at(0).y, 1134.0);
}

TEST_F(SuperficieTest, ALineThatWouldCrossTheBottomMarginGoesToANewPage) {
    s.impostamargini(Margine::Basso, QStringLiteral("10mm"));
    s.iniziadocumento();
    const double riga = interlinea();
    // Whole lines that fit between the top margin (1134) and the bottom one (10mm, 567); the cast
    // drops the part of a line left over. The loop writes one text more than that, and since the
    // texts are numbered from 0 the one that opens page 2 reads as the value of righe.
    const int righe = static_cast<int>((altezzaa4() - 567.0 - 1134.0) / riga);
    for (int i = 0; i < righe + 1; ++i)
        s.scrivitesto(QString::number(i));
    s.chiudidocumento();
    ASSERT_EQ(s.numeropagine(), 2);
    EXPECT_EQ(s.testipagina(1).size(), static_cast<size_t>(righe));
    EXPECT_LE(s.testipagina(1).back().y + riga, altezzaa4() - 567.0);
    EXPECT_EQ(s.testipagina(2).at(0).testo, QString::number(righe));
    EXPECT_DOUBLE_EQ(s.testipagina(2).at(0).y, 1134.0);
}

// A report's line is never wrapped: the document takes the largest size at which its widest
// line fits, everything laid out anew (pages, positions, pen), and every line stays one run.
TEST_F(SuperficieTest, TheWidestLineSetsTheSizeOfTheWholeDocument) {
    s.impostamargini(Margine::Destro, QStringLiteral("15mm"));
    // limite is the x of the right margin, while larghezza is the room between the two margins,
    // both 15mm wide.
    const double limite = larghezzaa4() - 850.5;
    const double larghezza = limite - 850.5;
    // How many characters of the fixed-width font fill a line at the starting size. With ten
    // fewer, colonne fits as it is; with ten more, larga does not and forces a smaller size.
    const int caratteri = static_cast<int>(larghezza / MisureCarattere(Carattere{}).larghezza("x"));
    const QString colonne = QStringLiteral("Codice Descrizione").leftJustified(caratteri - 10, '.');
    const QString larga = QString(caratteri + 10, QLatin1Char('-'));
    s.iniziadocumento();
    // The pen is set on page 1 but used on page 2, after a line that forces the new layout, so
    // colour and thickness must survive both the page change and the smaller font.
    s.impostapenna(0x0000FF, QStringLiteral("1mm"));
    s.scrivitesto(colonne);
    s.scrivitesto(larga + QString(30, QLatin1Char(' '))); // the blanks past it count for nothing
    s.impostaposizione(QStringLiteral("100mm"), QString());
    s.scrivitesto(QStringLiteral("a destra"));
    s.nuovapagina();
    s.disegnalinea(QStringLiteral("1cm"), QStringLiteral("1cm"), QStringLiteral("2cm"),
                   QStringLiteral("1cm"));
    s.scrivitesto(colonne);
    s.chiudidocumento();

    ASSERT_EQ(s.numeropagine(), 2);
    const auto prima = s.testipagina(1);
    ASSERT_EQ(prima.size(), 3u);
    ASSERT_EQ(s.testipagina(2).size(), 1u);
    const Carattere usato = s.documento().caratteri.at(prima[0].carattere);
    // Half a point more than the size chosen. The widest line must fit at the one and not at the
    // other, which pins the choice to a single step without writing the size down.
    Carattere piugrande = usato;
    piugrande.dimensione += 0.5;
    // The largest half-point size at which the widest line fits.
    EXPECT_LT(usato.dimensione, 10.0);
    EXPECT_GE(usato.dimensione, 6.0);
    EXPECT_LE(MisureCarattere(usato).larghezza(larga), larghezza);
    EXPECT_GT(MisureCarattere(piugrande).larghezza(larga), larghezza);
    EXPECT_EQ(s.carattere().dimensione, 10.0); // the next document starts from the font set
    EXPECT_EQ(prima[0].testo, colonne);
    EXPECT_EQ(prima[1].testo.trimmed(), larga);
    EXPECT_EQ(prima[2].testo, "a destra");
    // A position given by the caller does not shrink with the font: 100mm stays 5670.
    EXPECT_DOUBLE_EQ(prima[2].x, 5670.0);
    // Lines follow at the smaller size's spacing; the other page and the pen are kept.
    EXPECT_DOUBLE_EQ(prima[1].y - prima[0].y, MisureCarattere(usato).interlinea);
    EXPECT_EQ(s.testipagina(2)[0].carattere, prima[0].carattere);
    const auto linee = elementi<LineaPagina>(2);
    ASSERT_EQ(linee.size(), 1u);
    EXPECT_EQ(linee[0].colore, 0x0000FFu);
    EXPECT_DOUBLE_EQ(linee[0].spessore, 56.7);
    for (int pagina = 1; pagina <= 2; ++pagina)
        for (const TestoPagina& t : s.testipagina(pagina))
            EXPECT_LE(t.x + MisureCarattere(usato).larghezza(t.testo), limite)
                << t.testo.toStdString();

    // A document whose lines fit keeps its size.
    s.iniziadocumento();
    // The same surface and margins without the wide line: the reduction of the document before
    // must not carry over.
    s.scrivitesto(colonne);
    s.chiudidocumento();
    EXPECT_EQ(s.documento().caratteri.at(s.testipagina(1).at(0).carattere).dimensione, 10.0);
}

TEST_F(SuperficieTest, ALineWiderThanThePageAtSixPointsIsCutAtTheMargin) {
    s.impostamargini(Margine::Destro, QStringLiteral("10mm"));
    const double limite = larghezzaa4() - 567.0;
    QString lungo;
    // Whole words of seven characters are added until the length reaches 400, so the text ends at
    // 58 * 7 = 406 characters, too long for the page even at the smallest size.
    while (lungo.size() < 400)
        lungo += QStringLiteral("parola ");
    s.iniziadocumento();
    s.scrivitesto(lungo);
    s.scrivitesto(QStringLiteral("breve"));
    s.chiudidocumento();
    const auto testi = s.testipagina(1);
    ASSERT_EQ(testi.size(), 2u);
    const Carattere usato = s.documento().caratteri.at(testi[0].carattere);
    // The reduction stops at 6 points. From there on the line is cut and the rest of it is lost:
    // only two texts are on the page, and the second sits one line below the first.
    EXPECT_EQ(usato.dimensione, 6.0);
    const MisureCarattere m(usato);
    EXPECT_TRUE(lungo.startsWith(testi[0].testo));
    EXPECT_LE(testi[0].x + m.larghezza(testi[0].testo), limite);
    // Cut at the margin: one more character would cross it.
    EXPECT_GT(testi[0].x + m.larghezza(lungo.left(testi[0].testo.size() + 1)), limite);
    EXPECT_EQ(testi[1].testo, "breve");
    EXPECT_DOUBLE_EQ(testi[1].y - testi[0].y, m.interlinea);
}

// Calls spezzatesto directly, with no document open; the surface only supplies the font to measure
// with.
TEST_F(SuperficieTest, TextTooWideForItsColumnBreaksAtBlanks) {
    const MisureCarattere m(s.carattere());
    const double larghezza = larghezzaa4() - 567.0 - 850.5;
    const int caratteri = static_cast<int>(larghezza / m.larghezza(QStringLiteral("x")));
    QString lungo;
    while (lungo.size() < caratteri * 2)
        lungo += QStringLiteral("parola ");
    const auto righe = spezzatesto(lungo, larghezza, larghezza, m);
    // With room for 87 characters, for example, lungo has 25 words in 175 characters. Twelve words
    // take 83 characters and a thirteenth would need 90, so the lines hold 12, 12 and 1 words.
    ASSERT_EQ(righe.size(), 3u);
    for (const QString& r : righe) {
        EXPECT_LE(m.larghezza(r.trimmed()), larghezza);
        EXPECT_TRUE(r.startsWith(QStringLiteral("parola")));
    }
    // The blank at which a line breaks belongs to neither line, so one is put back at each break
    // to rebuild the text. The last line keeps the closing blank of lungo, which is why the widths
    // above are measured on trimmed lines.
    EXPECT_EQ(righe[0] + QLatin1Char(' ') + righe[1] + QLatin1Char(' ') + righe[2], lungo);

    // A word wider than the page is cut where it must.
    const auto pezzi =
        spezzatesto(QString(caratteri + 5, QLatin1Char('z')), larghezza, larghezza, m);
    ASSERT_EQ(pezzi.size(), 2u);
    // The count was taken with the letter x but holds for z as well, because the font gives all
    // characters the same width.
    EXPECT_EQ(pezzi[0].size(), caratteri);
    EXPECT_EQ(pezzi[1].size(), 5);
}

TEST_F(SuperficieTest, FontPartsChangeAloneAndShareTheDocumentTable) {
    s.iniziadocumento();
    s.scrivitesto(QStringLiteral("normale"));
    ModificaCarattere grassetto;
    grassetto.grassetto = true;
    s.impostacarattere(grassetto);
    s.scrivitesto(QStringLiteral("grassetto"));
    ModificaCarattere normale;
    // An explicit false turns bold off, which differs from leaving the field unset: parts that are
    // not set keep their current value, as name and size do here.
    normale.grassetto = false;
    s.impostacarattere(normale);
    s.scrivitesto(QStringLiteral("di nuovo normale"));
    s.impostacarattere(QStringLiteral("Arial"), 14);
    s.scrivitesto(QStringLiteral("grande"));
    s.chiudidocumento();
    const auto testi = s.testipagina(1);
    const auto& tabella = s.documento().caratteri;
    // Four texts but three fonts: going back to normal finds the entry of the first text instead
    // of adding another.
    ASSERT_EQ(tabella.size(), 3u);
    EXPECT_EQ(testi[0].carattere, testi[2].carattere);
    EXPECT_TRUE(tabella[testi[1].carattere].grassetto);
    EXPECT_EQ(tabella[testi[1].carattere].nome, QStringLiteral("Courier New"));
    EXPECT_EQ(tabella[testi[3].carattere].dimensione, 14.0);
    EXPECT_FALSE(tabella[testi[3].carattere].grassetto);
    EXPECT_EQ(famigliareale(QStringLiteral("COURIER NEW")), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(famigliareale(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    // The metric-compatible fonts are what draws.
    EXPECT_EQ(QFontInfo(fontqt(tabella[0])).family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(QFontInfo(fontqt(tabella[testi[3].carattere])).family(),
              QStringLiteral("Liberation Sans"));
}

TEST_F(SuperficieTest, PicturesTakeSharesOfTheirOwnSizeAndLinesThePen) {
    QImage immagine(200, 100, QImage::Format_RGB32);
    immagine.fill(Qt::red);
    s.iniziadocumento();
    // A number without a unit is taken as it is, so x is 1. A percentage refers to the picture's
    // own size at 15 units a pixel: 200 * 15 * 0.77 = 2310 wide and 100 * 15 * 0.77 = 1155 high.
    s.disegnaimmagine(immagine, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("77%"),
                      QStringLiteral("77%"));
    // An empty height means the picture's own, 100 * 15 = 1500. It does not follow the width, so
    // 5cm (2835) across changes the proportions.
    s.disegnaimmagine(immagine, QStringLiteral("1cm"), QStringLiteral("2cm"), QStringLiteral("5cm"),
                      QString());
    // A null image places nothing, so two pictures are expected from three calls.
    s.disegnaimmagine(QImage(), QStringLiteral("1"), QStringLiteral("1"), QString(), QString());
    s.impostapenna(0x0000FF, QStringLiteral("0.5mm"));
    s.disegnalinea(cm(1), cm(2.5), cm(20), cm(2.5));
    s.chiudidocumento();
    const auto immagini = elementi<ImmaginePagina>(1);
    ASSERT_EQ(immagini.size(), 2u);
    EXPECT_DOUBLE_EQ(immagini[0].x, 1);
    EXPECT_DOUBLE_EQ(immagini[0].larghezza, 200 * 15 * 0.77);
    EXPECT_DOUBLE_EQ(immagini[0].altezza, 100 * 15 * 0.77);
    EXPECT_DOUBLE_EQ(immagini[1].x, 567);
    EXPECT_DOUBLE_EQ(immagini[1].larghezza, 2835);
    EXPECT_DOUBLE_EQ(immagini[1].altezza, 1500);
    const auto linee = elementi<LineaPagina>(1);
    ASSERT_EQ(linee.size(), 1u);
    EXPECT_DOUBLE_EQ(linee[0].y1, 1417.5);
    EXPECT_DOUBLE_EQ(linee[0].x2, 11340);
    EXPECT_DOUBLE_EQ(linee[0].spessore, 28.35);
    EXPECT_EQ(linee[0].colore, 0x0000FFu);
}

TEST_F(SuperficieTest, RichTextKeepsItsFormattingAndGoesOnToNewPages) {
    s.impostamargini(Margine::Basso, QStringLiteral("10mm"));
    s.iniziadocumento();
    s.scrivitesto(QStringLiteral("prima"));
    // Each stretch of one format becomes a text of its own on a shared baseline. The blank between
    // the bold and the coloured word does not appear as a text, so the words are entries 1, 2 and
    // 3 after "prima".
    s.scrivirtf(QStringLiteral("<p>uno <b>due</b> <span style=\"color:#ff0000\">tre</span></p>"));
    s.scrivitesto(QStringLiteral("dopo"));
    QString lungo;
    for (int i = 0; i < 120; ++i)
        lungo += QStringLiteral("<p>riga %1</p>").arg(i);
    s.scrivirtf(lungo);
    s.chiudidocumento();
    const auto testi = s.testipagina(1);
    // At least five and not exactly five, because the long text starts on this page too.
    ASSERT_GE(testi.size(), 5u);
    const auto& tabella = s.documento().caratteri;
    EXPECT_EQ(testi[1].testo.trimmed(), QStringLiteral("uno"));
    EXPECT_DOUBLE_EQ(testi[1].y, testi[0].y + interlinea());
    EXPECT_DOUBLE_EQ(testi[1].x, 850.5);
    EXPECT_EQ(testi[2].testo, QStringLiteral("due"));
    EXPECT_TRUE(tabella[testi[2].carattere].grassetto);
    EXPECT_GT(testi[2].x, testi[1].x);
    EXPECT_DOUBLE_EQ(testi[2].base, testi[1].base);
    EXPECT_EQ(testi[3].testo, QStringLiteral("tre"));
    EXPECT_EQ(testi[3].colore, 0x0000FFu); // red in the low byte
    EXPECT_EQ(testi[4].testo, QStringLiteral("dopo"));
    EXPECT_GT(testi[4].y, testi[3].y);
    // 120 paragraphs do not fit on one page: they go on at the top of the next.
    ASSERT_GE(s.numeropagine(), 2);
    const auto seconda = s.testipagina(2);
    ASSERT_FALSE(seconda.empty());
    EXPECT_NEAR(seconda[0].y, 1134.0, 1e-6);
    EXPECT_EQ(s.testipagina(s.numeropagine()).back().testo, QStringLiteral("riga 119"));
    for (int p = 1; p <= s.numeropagine(); ++p)
        for (const auto& t : s.testipagina(p))
            EXPECT_LE(t.y + interlinea(), altezzaa4() - 567.0);
}

TEST_F(SuperficieTest, TablesLayCellsOutWithTheirSettings) {
    s.iniziadocumento();
    s.scrivitesto(QStringLiteral("sopra"));
    // Read after "sopra" has moved the print down, so this is the top edge of the table.
    const double cima = s.posizioney();
    s.impostapenna(0, QStringLiteral("0.0mm"));
    s.iniziatabella();
    // The table has 2 rows and 3 columns and starts 1cm to the right of the left margin, hence x0
    // = 850.5 + 567 below.
    s.impostatabella(QStringLiteral("1cm"), 2, 3, BordoTabella::Tutti);
    // Without a range the setting goes to the whole table. The next call narrows column 3 alone,
    // so it has to come second. A range reads first row, first column, last row, last column; two
    // numbers name one cell.
    s.impostacella(ImpostazioneCella::LarghezzaColonna, QStringLiteral("4cm"));
    s.impostacella(ImpostazioneCella::LarghezzaColonna, QStringLiteral("2cm"), {1, 3, 2, 3});
    s.impostacella(ImpostazioneCella::AltezzaRiga, QStringLiteral("2cm"), {1, 1, 1, 3});
    s.impostacella(ImpostazioneCella::Testo, QStringLiteral("sinistra"), {1, 1});
    s.impostacella(ImpostazioneCella::Testo, QStringLiteral("centro"), {1, 2});
    s.impostacella(ImpostazioneCella::Allineamento, MezzoCentro, {1, 2});
    s.impostacella(ImpostazioneCella::Testo, QStringLiteral("dx"), {1, 3});
    s.impostacella(ImpostazioneCella::Allineamento, BassoDestra, {1, 3});
    s.impostacella(ImpostazioneCella::Testo, QStringLiteral("grassetto"), {2, 1});
    s.impostacella(ImpostazioneCella::Grassetto, 1, {2, 1});
    s.impostacella(ImpostazioneCella::ColoreSfondo, 0xC0C0C0, {2, 2});
    s.chiuditabella();
    s.scrivitesto(QStringLiteral("sotto"));
    s.chiudidocumento();

    const auto testi = s.testipagina(1);
    ASSERT_EQ(testi.size(), 6u);
    const double x0 = 850.5 + 567.0;
    const MisureCarattere m(s.carattere());
    EXPECT_DOUBLE_EQ(testi[1].x, x0 + 57); // the cell's own padding
    EXPECT_DOUBLE_EQ(testi[1].y, cima + 28);
    // Column 2 starts 4cm (2268) into the table and is as wide, so its centre is 1134 further on.
    // The first row is 2cm high (1134), with its middle at 567.
    EXPECT_NEAR(testi[2].x + m.larghezza(QStringLiteral("centro")) / 2, x0 + 2268 + 1134, 1e-6);
    EXPECT_NEAR(testi[2].y + m.interlinea / 2, cima + 567, 1e-6);
    // Column 3 starts at 2 * 2268 = 4536 and is 1134 wide. Text aligned to the bottom right stops
    // short of the cell's edges by the same padding, 57 at the side and 28 below.
    EXPECT_NEAR(testi[3].x + m.larghezza(QStringLiteral("dx")), x0 + 4536 + 1134 - 57, 1e-6);
    EXPECT_NEAR(testi[3].y + m.interlinea, cima + 1134 - 28, 1e-6);
    EXPECT_TRUE(s.documento().caratteri[testi[4].carattere].grassetto);
    // The automatic second row is one line high; the print goes on below the table.
    const double fondo = cima + 1134 + m.interlinea + 56;
    EXPECT_NEAR(testi[5].y, fondo, 1e-6);
    EXPECT_DOUBLE_EQ(testi[5].x, 850.5);

    const auto riquadri = elementi<RiquadroPagina>(1);
    ASSERT_EQ(riquadri.size(), 1u);
    EXPECT_DOUBLE_EQ(riquadri[0].x, x0 + 2268);
    EXPECT_EQ(riquadri[0].colore, 0xC0C0C0u);
    // All lines: frame (4), one line between the rows, two between the columns.
    const auto linee = elementi<LineaPagina>(1);
    EXPECT_EQ(linee.size(), 7u);
    for (const auto& l : linee) {
        EXPECT_GE(std::min(l.x1, l.x2), x0 - 1e-6);
        EXPECT_LE(std::max(l.x1, l.x2), x0 + 5670 + 1e-6);
        // Vertical lines must reach the bottom of the table. For a horizontal line the expected
        // value is its own y.
        EXPECT_NEAR(std::max(l.y1, l.y2), l.y1 == l.y2 ? l.y1 : fondo, 1e-6);
    }
}

TEST_F(SuperficieTest, BorderKindsDrawTheirLines) {
    // The table below has 3 rows and 2 columns, so there are two lines between rows and one
    // between columns. As these counts differ, the kind with rows only (4 + 2) cannot be mistaken
    // for the one with columns only (4 + 1).
    const struct {
        BordoTabella bordo;
        size_t linee;
    } casi[] = {{BordoTabella::Nessuno, 0},
                {BordoTabella::Tutti, 4 + 2 + 1},
                {BordoTabella::SoloSotto, 1},
                {BordoTabella::SoloSopra, 1},
                {BordoTabella::SopraSotto, 2},
                {BordoTabella::CorniceERighe, 4 + 2},
                {BordoTabella::CorniceEColonne, 4 + 1}};
    for (const auto& caso : casi) {
        // Starting a document discards the one before, so page 1 holds the lines of the current
        // case alone. The cells stay empty: borders do not depend on any text.
        s.iniziadocumento();
        s.iniziatabella();
        s.impostatabella(QStringLiteral("0"), 3, 2, caso.bordo);
        s.chiuditabella();
        s.chiudidocumento();
        EXPECT_EQ(elementi<LineaPagina>(1).size(), caso.linee) << static_cast<int>(caso.bordo);
    }
}

} // namespace
