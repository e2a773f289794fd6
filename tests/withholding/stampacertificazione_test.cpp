// The printout of a certification file, read from the composed pages: positions in
// millimetres from the page's corner.
#include "common/messaggio.h"
#include "common/shared.h"
#include "common/tracciato.h"
#include "esempiocertificazione.h"
#include "printing/ANTEP.h"
#include "printing/superficie.h"
#include "printing/uscita.h"
#include "support/datafolder.h"
#include "support/modale.h"
#include "support/sistemafile.h"
#include "support/stampa.h"
#include "withholding/stampacertificazione.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Expected texts keep the blanks that pad a field to its width, so they are written out here: an
// 11-digit code with b(5) fills 16 characters.
QString b(int n) {
    return QString(n, QLatin1Char(' '));
}

// Tests that pass s compose the pages and read them back. Tests that pass a bool go through the
// preview or the printer instead.
class StampaCertificazione : public testsupport::StampaModelloTest {
protected:
    // Returns the path in the form stampacertificazione takes. A test that needs a second file
    // passes its own name, so that it does not share the default one.
    QString salva(const QByteArray& contenuto, const QString& nome = QStringLiteral("prova.cur")) {
        return salvafile(cartellacertificazione(), contenuto, nome);
    }
};

TEST_F(StampaCertificazione, TheWorkedFileOnTheOrdinaryModel) {
    const QString percorso = salva(scrivicertificazione(esempiocu::dati()));
    // Another printout left margins behind: no position moves.
    s.impostamargini(Margine::Sinistro, QStringLiteral("20mm"));
    s.impostamargini(Margine::Alto, QStringLiteral("20mm"));
    // Fatal on failure, because the checks below read pages that exist only if the composition
    // succeeded.
    ASSERT_EQ(stampacertificazione(percorso, ModelloCertificazione::Ordinario, s),
              EsitoStampaCertificazione::Composto);
    // The frontispiece, then two pages for each of the two payees: personal data (pages 2 and 4)
    // and income (pages 3 and 5).
    ASSERT_EQ(s.numeropagine(), 5);
    const auto ordinario = ModelloCertificazione::Ordinario;
    // cacheKey compares the identity of the shared image data, not the pixels. It matches only
    // while paginacertificazione hands out the same picture on repeated calls.
    EXPECT_EQ(immagine(1), paginacertificazione(1, ordinario).cacheKey());
    EXPECT_EQ(immagine(2), paginacertificazione(3, ordinario).cacheKey());
    EXPECT_EQ(immagine(3), paginacertificazione(7, ordinario).cacheKey());
    EXPECT_EQ(immagine(4), paginacertificazione(3, ordinario).cacheKey());
    EXPECT_EQ(immagine(5), paginacertificazione(7, ordinario).cacheKey());

    // Frontispiece.
    EXPECT_EQ(a(1, 113, 35), QStringList("0  1  4 0  4  4 8  0  2 0  2" + b(12)));
    // The code is the same as in the spaced box above, but as plain text: 11 digits padded to 16
    // characters.
    EXPECT_EQ(a(1, 40, 60), QStringList("01404480202" + b(5)));
    EXPECT_EQ(a(1, 45, 120), QStringList(" 2"));
    // An empty list means that no text was put at that point. This box and the next are the
    // cancellation and replacement flags, which the next test turns on one at a time.
    EXPECT_EQ(a(1, 60, 48), QStringList());
    EXPECT_EQ(a(1, 120, 48), QStringList());
    EXPECT_EQ(a(1, 138, 98), QStringList());
    EXPECT_EQ(a(1, 115, 98), QStringList("01"));
    EXPECT_EQ(a(1, 58, 150), QStringList());
    EXPECT_EQ(a(1, 185, 140), QStringList());
    // Two texts share this position, and a text made only of blanks still counts as one. The name
    // takes 24 characters and 36 blanks bring it to 60.
    EXPECT_EQ(a(1, 40, 72), QStringList({b(24), "STUDIO ROSSI & ASSOCIATI" + b(36)}));

    // Personal data.
    EXPECT_EQ(a(2, 162, 24), QStringList("2015"));
    // On the personal data pages the values carry no padding, unlike the same kind of code on the
    // income pages.
    EXPECT_EQ(a(2, 42, 49), QStringList("01404480202"));
    EXPECT_EQ(a(2, 92, 49), QStringList("STUDIO ROSSI & ASSOCIATI"));
    EXPECT_EQ(a(2, 135, 57), QStringList("VIA NAZIONALE 10"));
    EXPECT_EQ(a(2, 42, 73), QStringList("RSSMRA45C12F205C"));
    // Three blanks between the parts carry day, month and year into their separate boxes.
    EXPECT_EQ(a(2, 49, 85), QStringList("12   03   1945"));
    EXPECT_EQ(a(2, 42, 159), QStringList("28   02   2016"));
    EXPECT_EQ(a(4, 92, 73), QStringList("BIANCHI SRL"));
    // The second payee is a company, so its birth date box must stay empty rather than show bare
    // separators.
    EXPECT_EQ(a(4, 49, 85), QStringList());

    // Self-employment income.
    EXPECT_EQ(a(3, 42, 8), QStringList("RSSMRA45C12F205C"));
    EXPECT_EQ(a(3, 183, 8), QStringList(" 1"));
    EXPECT_EQ(a(3, 44, 36), QStringList("A"));
    // Amounts are right-aligned in 18 characters without a thousands separator: 11 blanks and 7
    // characters here, 12 and 6 for 200,00.
    EXPECT_EQ(a(3, 104, 48), QStringList(b(11) + "1000,00"));
    EXPECT_EQ(a(3, 104, 61), QStringList(b(11) + "1000,00"));
    EXPECT_EQ(a(3, 155, 61), QStringList(b(12) + "200,00"));
    EXPECT_EQ(a(3, 76, 48), QStringList());
    EXPECT_EQ(a(5, 44, 36), QStringList("L1"));
    EXPECT_EQ(a(5, 42, 8), QStringList("00618280499" + b(5)));
}

TEST_F(StampaCertificazione, TheOtherKindsAndModels) {
    DatiCertificazione d = esempiocu::dati();
    // The synthetic model: no frontispiece, the synthetic pictures.
    const QString ordinario = salva(scrivicertificazione(d));
    ASSERT_EQ(stampacertificazione(ordinario, ModelloCertificazione::Sintetico, s),
              EsitoStampaCertificazione::Composto);
    // Two pages for each of the two payees. The same s is used for all the compositions of this
    // test, and each count covers the latest one alone.
    ASSERT_EQ(s.numeropagine(), 4);
    EXPECT_EQ(immagine(1), paginacertificazione(3, ModelloCertificazione::Sintetico).cacheKey());
    EXPECT_EQ(immagine(2), paginacertificazione(7, ModelloCertificazione::Sintetico).cacheKey());
    // Without this the two checks above would prove little, since both models could be sharing one
    // picture.
    EXPECT_NE(immagine(1), paginacertificazione(3, ModelloCertificazione::Ordinario).cacheKey());
    EXPECT_EQ(a(1, 162, 24), QStringList("2015"));

    // A cancellation: D pages only; its flag on the frontispiece.
    d.Option10 = false, d.Option12 = true;
    d.Text650 = QStringLiteral("1"), d.Text651 = QStringLiteral("2");
    // One payee is left, so the expected two pages are the frontispiece and a single personal data
    // page, with no income page after it.
    d.XPLV1.pop_back();
    ASSERT_EQ(stampacertificazione(salva(scrivicertificazione(d), QStringLiteral("a.cur")),
                                   ModelloCertificazione::Ordinario, s),
              EsitoStampaCertificazione::Composto);
    ASSERT_EQ(s.numeropagine(), 2);
    EXPECT_EQ(a(1, 60, 48), QStringList("X"));
    EXPECT_EQ(a(1, 120, 48), QStringList());
    EXPECT_EQ(a(2, 162, 24), QStringList("2015"));

    // A replacement with an intermediary, a declaring company, a long address and an advance.
    d = esempiocu::dati();
    d.Option10 = false, d.Option11 = true;
    d.text7 = QStringLiteral("VRDGPP60A01H501X");
    d.combo2 = QStringLiteral("x"), d.combo2scelta = 1;
    d.text9 = QStringLiteral("15/01/2016");
    d.Text602 = QStringLiteral("12345678901");
    // The address has 39 characters. The page shows the first 31 in capitals, so it ends at the
    // digit 7.
    d.Text8 = QStringLiteral("Via dei Quattro Cantoni 123456789012345");
    // Column 22 of a payee's row is the advance flag, printed as an X on the income page. Column
    // 42 is the refunded withholding.
    d.XPLV1[0][22] = QStringLiteral("X");
    d.XPLV1[0][42] = QStringLiteral("5,00");
    ASSERT_EQ(stampacertificazione(salva(scrivicertificazione(d), QStringLiteral("s.cur")),
                                   ModelloCertificazione::Ordinario, s),
              EsitoStampaCertificazione::Composto);
    EXPECT_EQ(a(1, 120, 48), QStringList("X"));
    // The gaps between digits are uneven because they follow the printed boxes, and they differ
    // from those of the frontispiece's first code.
    EXPECT_EQ(a(1, 138, 98), QStringList("1  2  3 4 5  6 7  8  9  0 1" + b(8)));
    EXPECT_EQ(a(1, 58, 150), QStringList("15   01   2016"));
    EXPECT_EQ(a(1, 185, 140), QStringList("1"));
    EXPECT_EQ(a(1, 75, 133), QStringList("VRDGPP60A01H501X"));
    EXPECT_EQ(a(2, 135, 57), QStringList("VIA DEI QUATTRO CANTONI 1234567"));
    EXPECT_EQ(a(3, 76, 48), QStringList("X"));
    int testi = 0;
    // The whole page is searched, since no position is expected. Amounts are padded on the left,
    // so an untrimmed comparison would miss the value even if it were printed.
    for (const TestoPagina& t : s.testipagina(3))
        testi += t.testo.trimmed() == QLatin1String("5,00");
    EXPECT_EQ(testi, 0); // the refunded withholding has no box
}

TEST_F(StampaCertificazione, FilesThatAreNotCertificationsPrintNothing) {
    const QByteArray buono = scrivicertificazione(esempiocu::dati());
    QByteArray spe = buono;
    // Five bytes replace five, so the records after it keep their offsets and only this code is
    // wrong.
    spe.replace(15, 5, "NSP00");
    QByteArray senzab = buono;
    // Offset 1900 is where the second record starts. Changing its type letter leaves the file
    // without a B record, while cutting the file there, as in the last case, is an error and not
    // an invalid file.
    senzab[1900] = 'C';
    const struct {
        QByteArray contenuto;
        EsitoStampaCertificazione esito;
        QString messaggio;
        QString titolo;
    } casi[] = {
        {spe, EsitoStampaCertificazione::NonValido, QStringLiteral("Il file non è valido"),
         QString()},
        {senzab, EsitoStampaCertificazione::NonValido,
         QStringLiteral("Il file non è valido, manca record B"), QString()},
        {buono.left(1900), EsitoStampaCertificazione::Errore, QString(), QStringLiteral("Errore")},
    };
    int n = 0;
    for (const auto& c : casi) {
        // The trace takes n before the increment below, so trace 0 belongs to f1.spe.
        SCOPED_TRACE(n);
        const QString percorso = salva(c.contenuto, QStringLiteral("f%1.spe").arg(++n));
        EXPECT_EQ(stampacertificazione(percorso, ModelloCertificazione::Ordinario, true), c.esito);
        // A fatal failure inside the helper would only leave the helper. The macro makes it end
        // the test as well.
        ASSERT_NO_FATAL_FAILURE(rifiutato(c.messaggio, c.titolo));
    }
    // An empty path and a missing file both end quietly: a result of their own, no message and
    // nothing printed.
    EXPECT_EQ(stampacertificazione(QString(), ModelloCertificazione::Ordinario, true),
              EsitoStampaCertificazione::Nessuno);
    EXPECT_EQ(stampacertificazione(cartelladati + QStringLiteral("manca.cur"),
                                   ModelloCertificazione::Ordinario, true),
              EsitoStampaCertificazione::Nessuno);
    EXPECT_EQ(messaggiotest::mostrati().size(), 0u);
    EXPECT_TRUE(stampati.empty());
}

// A read the disk fails is told as the disk's error, with the path, wherever it falls: never as
// the file's end, nor in the system's English.
TEST_F(StampaCertificazione, AReadErrorIsToldAsTheDisksWithThePath) {
    // Past the first read of the file, which fills a buffer of 16 KB: the lines after the
    // records are read and passed over.
    const QString percorso =
        salva(oltreilbuffer(scrivicertificazione(esempiocu::dati())), QStringLiteral("guasto.dat"));
    // The call is passed as a lambda so that the helper can run it under the failing read and
    // compare the result with the one expected.
    guastolettura(
        percorso,
        [&] { return stampacertificazione(percorso, ModelloCertificazione::Ordinario, true); },
        EsitoStampaCertificazione::Errore);
}

TEST_F(StampaCertificazione, PreviewOrPrinterAsTheBoxSays) {
    const QString percorso = salva(scrivicertificazione(esempiocu::dati()));
    // With false no modal window opens, hence the empty name, and all five pages go straight to
    // the printer.
    EXPECT_EQ(testsupport::nomemodale(
                  [&] { stampacertificazione(percorso, ModelloCertificazione::Ordinario, false); }),
              QString());
    ASSERT_EQ(stampati.size(), 1u);
    EXPECT_EQ(stampati[0].pagine.size(), 5u);
    EXPECT_FALSE(antep().superficie().anteprima());

    // Filled by the callback while the preview is open, because the window is already closed when
    // the call returns.
    int pagine = 0;
    {
        // Must be set up before the call: the preview is modal and would otherwise block the test.
        // The inner block limits how long the handler lives.
        const auto attesa = testsupport::quandomodale<ANTEP>([&](ANTEP* finestra) {
            pagine = finestra->superficie().numeropagine();
            finestra->reject();
        });
        // Closing the preview with reject still counts as composed. The number of printouts below
        // stays at one, so nothing was sent to the printer.
        EXPECT_EQ(stampacertificazione(percorso, ModelloCertificazione::Sintetico, true),
                  EsitoStampaCertificazione::Composto);
    }
    EXPECT_EQ(pagine, 4);
    EXPECT_EQ(stampati.size(), 1u);
}

} // namespace
