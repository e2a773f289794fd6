// The printout of a communication file, read from the composed pages: positions in
// millimetres from the page's corner.
#include "common/messaggio.h"
#include "common/shared.h"
#include "common/tracciato.h"
#include "esempio.h"
#include "printing/ANTEP.h"
#include "printing/superficie.h"
#include "printing/uscita.h"
#include "support/datafolder.h"
#include "support/dialoghitest.h"
#include "support/filecomunicazione.h"
#include "support/modale.h"
#include "support/sistemafile.h"
#include "support/stampa.h"
#include "vatfile/comunicazione.h"
#include "vatfile/stampacomunicazione.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Gives n blanks, to spell out the padding that belongs to an expected text. Amounts are
// right-aligned in 18 characters: b(9) goes before "1.000.000" and b(15) before "250".
QString b(int n) {
    return QString(n, QLatin1Char(' '));
}

// Fixture for the printout: a test writes a communication file into its folder, composes or prints
// it from the path, then looks at page images, texts at given positions and recorded messages. The
// composing code reads the file and not the DatiComunicazione, so writer and printout are
// exercised together.
class StampaComunicazione : public testsupport::StampaModelloTest {
protected:
    // Takes raw bytes, so that tests can also store files which the writer would not produce.
    QString salva(const QByteArray& contenuto, const QString& nome = QStringLiteral("prova.spe")) {
        return salvafile(cartellacomunicazione(), contenuto, nome);
    }
    // Checks the format of the composed bytes before saving, so that a wrong page is not blamed on
    // a malformed input. The check is an EXPECT, so the file is saved and printed even when it
    // fails.
    QString salva(const DatiComunicazione& d) {
        const QByteArray contenuto = scrivicomunicazione(d);
        EXPECT_EQ(testsupport::difettifilecomunicazione(contenuto), QStringList());
        return salva(contenuto);
    }

    // Gathers the texts of a page wherever they lie. Its count shows that nothing was printed
    // beyond the positions a test names.
    QStringList tutti(int pagina) const {
        QStringList testi;
        for (const TestoPagina& t : s.testipagina(pagina))
            testi << t.testo;
        return testi;
    }
};

TEST_F(StampaComunicazione, TheWorkedFileOnTheModelPages) {
    ASSERT_EQ(componicomunicazione(s, salva(esempio::dati()), true), EsitoStampa::Composto);
    EXPECT_EQ(messaggiotest::mostrati().size(), 0u);
    // Cover, frontispiece, FE, FR, DF, FN and the totals, with no page after them.
    ASSERT_EQ(s.numeropagine(), 7);
    // Composed page p uses the model image at index p - 1: page 3, the FE one, has model 6, and
    // page 7, the totals, has model 15. Models of the lists left empty are skipped. Equal cache
    // keys mean the same shared pixmap, so an image loaded a second time would not match.
    const int pagine[] = {1, 2, 6, 7, 11, 12, 15};
    for (int p = 1; p <= 7; ++p)
        EXPECT_EQ(immagine(p), paginacomunicazione(pagine[p - 1]).cacheKey()) << p;
    EXPECT_EQ(tutti(1), QStringList());

    // Frontispiece.
    EXPECT_EQ(a(2, 113, 20),
              QStringList(QStringLiteral("M  R  T N  T  N 2  3  M 0  2 D 9  6  9 P")));
    // These are the crossed boxes. The next loop takes boxes that must stay empty, so a cross put
    // in the wrong one fails there even if the right one is crossed too.
    for (const auto& [x, y] :
         {std::pair{50, 52}, {168, 60}, {75, 95}, {120, 95}, {120, 102}, {166, 102}, {176, 150}})
        EXPECT_EQ(a(2, x, y), QStringList(QStringLiteral("X"))) << x << "," << y;
    for (const auto& [x, y] : {std::pair{70, 52},
                               {166, 95},
                               {75, 102},
                               {166, 114},
                               {185, 150},
                               {117, 52},
                               {168, 52},
                               {179, 192},
                               {80, 204},
                               {40, 224},
                               {165, 252},
                               {135, 252},
                               {65, 260}})
        EXPECT_EQ(a(2, x, y), QStringList()) << x << "," << y;
    // The digits are spread over printed boxes that are not evenly spaced, so the uneven gaps and
    // the trailing blanks are part of the expected text.
    EXPECT_EQ(a(2, 40, 130), QStringList(QStringLiteral("0  1  4 0 4  4 8  0  2  0 2") + b(8)));
    EXPECT_EQ(a(2, 176, 130), QStringList(QStringLiteral("691000")));
    EXPECT_EQ(a(2, 96, 138), QStringList(QStringLiteral("0612345678")));
    EXPECT_EQ(a(2, 40, 138), QStringList(QStringLiteral("studio@esempio.it")));
    EXPECT_EQ(a(2, 40, 150), QStringList(QStringLiteral("MARTINI")));
    // The slashes of 02/08/1923 give way to four blanks, leaving day, month and year under their
    // own boxes.
    EXPECT_EQ(a(2, 40, 159), QStringList(QStringLiteral("02    08    1923")));
    EXPECT_EQ(a(2, 81, 159), QStringList(QStringLiteral("GENOVA")));
    EXPECT_EQ(a(2, 120, 45), QStringList(QStringLiteral("2015")));

    // FE: page head, the second document's row 3 one millimetre higher for the amounts.
    EXPECT_EQ(a(3, 40, 10), QStringList(QStringLiteral("MRTNTN23M02D969P")));
    EXPECT_EQ(a(3, 153, 10), QStringList(QStringLiteral("0  0  0 0 0  0 0  1")));
    EXPECT_EQ(a(3, 105, 69), QStringList(b(9) + QStringLiteral("1.000.000")));
    EXPECT_EQ(a(3, 46, 70), QStringList(QStringLiteral("13")));
    EXPECT_EQ(a(3, 105, 40), QStringList(b(13) + QStringLiteral("1.500")));
    // The row holds "C - Altri veicoli"; the box has room for the code letter.
    EXPECT_EQ(a(3, 80, 62), QStringList(QStringLiteral("C")));
    EXPECT_EQ(a(3, 64, 62), QStringList(QStringLiteral("X")));
    EXPECT_EQ(a(3, 153, 33), QStringList(QStringLiteral("05    03    2015")));
    // The head, five boxes of the first document, seven of the second: no box for 012.
    EXPECT_EQ(tutti(3).size(), 14);

    // FR: the summary-document flag.
    EXPECT_EQ(a(4, 103, 25), QStringList(QStringLiteral("X")));
    EXPECT_EQ(a(4, 75, 36), QStringList(QStringLiteral("X")));
    EXPECT_EQ(a(4, 110, 36), QStringList(b(15) + QStringLiteral("250")));

    // DF: the narrow amount and date.
    EXPECT_EQ(a(5, 155, 25), QStringList(b(8) + QStringLiteral("1.200")));
    // Three blanks between the parts here, against four in the dates of the other pages.
    EXPECT_EQ(a(5, 127, 25), QStringList(QStringLiteral("20   06   2015")));

    // FN: the surname joined with its continuation, which prints nothing of its own.
    EXPECT_EQ(a(6, 47, 25), QStringList(QStringLiteral("WOLFESCHLEGELSTEIN")));
    // The file marks a continued value with a leading plus sign, which must not reach the page.
    EXPECT_EQ(tutti(6).filter(QStringLiteral("+")), QStringList());
    EXPECT_EQ(a(6, 91, 65), QStringList(QStringLiteral("15    09    2015")));
    EXPECT_EQ(a(6, 172, 32), QStringList(QStringLiteral("094")));
    // The tax of this row is 0. The box holds a text of 18 blanks, the width of an amount, which
    // differs from a box with no text, where a() gives an empty list.
    EXPECT_EQ(a(6, 78, 77), QStringList(b(18)));

    // Totals.
    EXPECT_EQ(a(7, 50, 78), QStringList(b(15) + QStringLiteral("2")));
    // The counts come from the example's lists: two FE rows above, then one row for each of the
    // other three lists, right-aligned in 16 characters.
    for (const auto& [x, y] : {std::pair{101, 93}, {50, 142}, {50, 159}})
        EXPECT_EQ(a(7, x, y), QStringList(b(15) + QStringLiteral("1"))) << x << "," << y;
    // Four counts and two more texts, as many as a page head has.
    EXPECT_EQ(tutti(7).size(), 6);
}

// A page holds nine notes, from 33 mm down to 261 mm at steps of 28.5 mm. Ten is the smallest
// number that needs another page.
TEST_F(StampaComunicazione, TheTenthCreditNoteGoesOnASecondPage) {
    DatiComunicazione d = esempio::dati();
    // With the example's four lists emptied, the pages between frontispiece and totals can come
    // from the credit notes alone.
    d.XPLV1.clear();
    d.FXPLV1.clear();
    d.XPLV7.clear();
    d.XPLV8.clear();
    for (int i = 1; i <= 10; ++i)
        d.XPLV2.push_back({QStringLiteral("c"), QStringLiteral("00618280499"), QString(),
                           QStringLiteral("05/03/2015"), QString::number(i),
                           QStringLiteral("100")});
    ASSERT_EQ(componicomunicazione(s, salva(d), true), EsitoStampa::Composto);
    // Cover, frontispiece, two NE pages, totals.
    ASSERT_EQ(s.numeropagine(), 5);
    EXPECT_EQ(immagine(3), paginacomunicazione(8).cacheKey());
    // The overflow page has a model of its own, 9, instead of repeating 8.
    EXPECT_EQ(immagine(4), paginacomunicazione(9).cacheKey());
    EXPECT_EQ(a(3, 140, 33), QStringList(QStringLiteral("1")));
    EXPECT_EQ(a(3, 140, 261), QStringList(QStringLiteral("9")));
    EXPECT_EQ(a(4, 40, 10), QStringList(QStringLiteral("MRTNTN23M02D969P")));
    // The number in the head stays 1 on the second page: it does not advance with the pages of one
    // list.
    EXPECT_EQ(a(4, 153, 10), QStringList(QStringLiteral("0  0  0 0 0  0 0  1")));
    // The tenth note starts again from the top position, where the first page has note 1.
    EXPECT_EQ(a(4, 140, 33), QStringList(QStringLiteral("10")));
    EXPECT_EQ(a(4, 47, 25), QStringList(QStringLiteral("0  0  6 1 8  2 8  0  4  9 9") + b(8)));
    // Two texts of the head, then four of the one note: VAT number, date, number and amount. The
    // nine earlier notes must not be printed again.
    EXPECT_EQ(tutti(4).size(), 2 + 4);
}

// Each case spoils a good file in one place, so the result can be traced to that place. Wrong
// content ends as NonValido; a file that stops too early ends as Errore.
TEST_F(StampaComunicazione, FilesThatAreNotCommunicationsPrintNothing) {
    const QByteArray buono = scrivicomunicazione(esempio::dati());
    QByteArray certificazione = buono;
    // The replacement is as long as what it covers, so the offsets after it stay valid.
    certificazione.replace(15, 5, "CUR16");
    QByteArray senzab = buono;
    // Records are 1900 bytes long, so index 1900 is the first byte of the second record, its type
    // letter.
    senzab[1900] = 'C';
    QByteArray senzaf10 = buono;
    senzaf10.replace(529, 3, "F11");
    // An empty messaggio or titolo marks what the case does not spell out. Cutting at 1900 leaves
    // exactly the first record.
    const struct {
        QByteArray contenuto;
        EsitoStampa esito;
        QString messaggio;
        QString titolo;
    } casi[] = {
        {certificazione, EsitoStampa::NonValido, QStringLiteral("Il file non è valido"), QString()},
        {senzaf10, EsitoStampa::NonValido, QStringLiteral("Il file non è valido"), QString()},
        {senzab, EsitoStampa::NonValido, QStringLiteral("Il file non è valido, manca record B"),
         QString()},
        {buono.left(1900), EsitoStampa::Errore, QString(), QStringLiteral("Errore")},
        {QByteArray(), EsitoStampa::Errore, QString(), QStringLiteral("Errore")},
    };
    int n = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(n);
        // The trace takes n before it is increased here, so the case traced as 0 uses f1.spe.
        // Separate names keep one case from reading another's file.
        const QString percorso = salva(c.contenuto, QStringLiteral("f%1.spe").arg(++n));
        EXPECT_EQ(stampacomunicazione(percorso, true), c.esito);
        // A fatal failure inside a helper returns from the helper alone; this wrapper stops the
        // test as well.
        ASSERT_NO_FATAL_FAILURE(rifiutato(c.messaggio, c.titolo));
    }
    // No path, or a file deleted meanwhile: nothing at all.
    const QString percorso = salva(buono);
    QFile::remove(percorso);
    EXPECT_EQ(stampacomunicazione(percorso, true), EsitoStampa::Nessuno);
    EXPECT_EQ(stampacomunicazione(QString(), true), EsitoStampa::Nessuno);
    EXPECT_EQ(messaggiotest::mostrati().size(), 0u);
    EXPECT_TRUE(stampati.empty());
}

// A read the disk fails is told as the disk's error, with the path, wherever it falls: never as
// the file's end, nor in the system's English.
TEST_F(StampaComunicazione, AReadErrorIsToldAsTheDisksWithThePath) {
    // Past the first read of the file, which fills a buffer of 16 KB: the lines after the
    // records are read and passed over.
    const QString percorso =
        salva(oltreilbuffer(scrivicomunicazione(esempio::dati())), QStringLiteral("guasto.dat"));
    // The call is handed over as a function, so the helper can have the file read under its own
    // conditions.
    guastolettura(
        percorso, [&] { return stampacomunicazione(percorso, true); }, EsitoStampa::Errore);
}

// The flag chooses between printer and preview window. Both go through the same surface, so
// settings left on it by an earlier printout could leak into this one.
TEST_F(StampaComunicazione, PreviewOrPrinterAsTheBoxSays) {
    const QString percorso = salva(esempio::dati());
    // Another printout left margins behind: no position moves.
    antep().superficie().impostamargini(Margine::Sinistro, QStringLiteral("20mm"));
    antep().superficie().impostamargini(Margine::Alto, QStringLiteral("20mm"));
    // An empty name means that no modal window opened while printing directly.
    EXPECT_EQ(testsupport::nomemodale([&] { stampacomunicazione(percorso, false); }), QString());
    ASSERT_EQ(stampati.size(), 1u);
    EXPECT_EQ(stampati[0].pagine.size(), 7u);
    EXPECT_FALSE(antep().superficie().anteprima());
    const Superficie& usata = antep().superficie();
    bool testata = false;
    // Positions are kept in twentieths of a point, about 56.7 to the millimetre: 40 mm is 2268 and
    // 10 mm is 567. A 20 mm margin wrongly added would move x to 3402, far beyond the tolerance of
    // 0.01.
    for (const TestoPagina& t : usata.testipagina(3))
        testata = testata || (t.testo == QStringLiteral("MRTNTN23M02D969P") &&
                              std::abs(t.x - 40 * 56.7) < 0.01 && std::abs(t.y - 10 * 56.7) < 0.01);
    EXPECT_TRUE(testata);

    int pagine = 0;
    {
        // Must be set up before the call, which does not return until the preview is closed. The
        // page count is read in here, while the window is still open.
        const auto attesa = testsupport::quandomodale<ANTEP>([&](ANTEP* finestra) {
            pagine = finestra->superficie().numeropagine();
            finestra->reject();
        });
        EXPECT_EQ(stampacomunicazione(percorso, true), EsitoStampa::Composto);
    }
    EXPECT_EQ(pagine, 7);
    // Still the one printout from before: the preview sent nothing to the printer.
    EXPECT_EQ(stampati.size(), 1u);
}

TEST_F(StampaComunicazione, BrowseStartsInTheFolderOfTheFiles) {
    testsupport::DialoghiTest scelte;
    // The two scripted answers are a chosen file and an empty path, as when the dialog is
    // cancelled. In the second case the path already in the box is kept.
    scelte.file = {QStringLiteral("/altrove/x.spe"), QString()};
    EXPECT_EQ(sfogliacomunicazione(nullptr, QStringLiteral("prima")),
              QStringLiteral("/altrove/x.spe"));
    EXPECT_EQ(sfogliacomunicazione(nullptr, QStringLiteral("prima")), QStringLiteral("prima"));
    const auto chiesti = scelte.chiestidi(testsupport::TipoDialogo::Apri);
    ASSERT_EQ(chiesti.size(), 2u);
    // The folder comes from the data directory and not from the path passed in, which here is no
    // real path.
    EXPECT_EQ(chiesti[0].file.cartella, cartelladati + QStringLiteral("Spesometro"));
    EXPECT_EQ(chiesti[0].file.filtro, QString());
}

} // namespace
