// The communication file: the bytes at their columns, worked out by hand, the boundaries of
// the detail records, the code page, the checks and the write.
#include "common/messaggio.h"
#include "common/shared.h"
#include "common/tracciato.h"
#include "common/valore.h"
#include "esempio.h"
#include "support/datafolder.h"
#include "support/filecomunicazione.h"
#include "vatfile/comunicazione.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

using esempio::blanchi;
using esempio::colonne;

// Builds the file and also runs the structural check on it, so each test using this helper covers
// the general format too. EXPECT_EQ lets the bytes through after a defect, and the column checks
// that follow can show where it lies.
QByteArray scrivi(const DatiComunicazione& d) {
    const QByteArray file = scrivicomunicazione(d);
    EXPECT_EQ(testsupport::difettifilecomunicazione(file), QStringList());
    return file;
}

using testsupport::elementi;

// Lists the element codes of one record. An element is 24 bytes, an 8-byte code and a 16-byte
// value, so the first 8 bytes name the box that was filled.
QStringList codici(const QByteArray& file, int record) {
    QStringList c;
    for (const QByteArray& e : elementi(file, record))
        c << QString::fromLatin1(e.left(8));
    return c;
}

TEST(ComunicazioneFile, TheWorkedCommunicationByteByByte) {
    const QByteArray f = scrivi(esempio::dati());
    // Eight records of 1900 bytes: A, B, four D records (one for each filled list), E and Z.
    ASSERT_EQ(f.size(), 15200);

    EXPECT_EQ(colonne(f, 1, 1, 15), "A" + blanchi(14));
    EXPECT_EQ(colonne(f, 1, 16, 20), "NSP00");
    // With no intermediary the file is sent as "01" under the declarant's own code; the case with
    // an intermediary is in DeclarantBoxesOfTheOtherCases.
    EXPECT_EQ(colonne(f, 1, 21, 22), "01");
    EXPECT_EQ(colonne(f, 1, 23, 38), "MRTNTN23M02D969P");
    EXPECT_EQ(colonne(f, 1, 39, 521), blanchi(483));
    EXPECT_EQ(colonne(f, 1, 522, 529), "00000000");
    EXPECT_EQ(colonne(f, 1, 530, 532), "F10");
    EXPECT_EQ(colonne(f, 1, 533, 1897), blanchi(1365));

    // Record type, 16 characters of code and an 8-digit module number: 1 + 16 + 8 = 25. The D
    // records open in the same way, with the module counting up.
    EXPECT_EQ(colonne(f, 2, 1, 25), "BMRTNTN23M02D969P00000001");
    EXPECT_EQ(colonne(f, 2, 26, 89), blanchi(64));
    EXPECT_EQ(colonne(f, 2, 90, 92), "100");
    EXPECT_EQ(colonne(f, 2, 93, 115), QByteArray(23, '0'));
    EXPECT_EQ(colonne(f, 2, 116, 120), "01000");
    // One flag for each list, in the order FE, FR, NE, NR, DF, FN, SE. The example fills FE, FR,
    // DF and FN.
    EXPECT_EQ(colonne(f, 2, 121, 127), "1100110");
    EXPECT_EQ(colonne(f, 2, 128, 129), "01");
    EXPECT_EQ(colonne(f, 2, 130, 140), "01404480202");
    EXPECT_EQ(colonne(f, 2, 141, 146), "691000");
    EXPECT_EQ(colonne(f, 2, 147, 158), "0612345678  ");
    EXPECT_EQ(colonne(f, 2, 159, 170), blanchi(12));
    EXPECT_EQ(colonne(f, 2, 171, 220), "studio@esempio.it" + blanchi(33));
    EXPECT_EQ(colonne(f, 2, 221, 244), "MARTINI" + blanchi(17));
    EXPECT_EQ(colonne(f, 2, 245, 264), "ANTONIO" + blanchi(13));
    EXPECT_EQ(colonne(f, 2, 265, 265), "M");
    // Dates are written as day, month and year without separators; a missing one becomes eight
    // zeros, not blanks.
    EXPECT_EQ(colonne(f, 2, 266, 273), "02081923");
    EXPECT_EQ(colonne(f, 2, 274, 313), "GENOVA" + blanchi(34));
    EXPECT_EQ(colonne(f, 2, 314, 315), "GE");
    EXPECT_EQ(colonne(f, 2, 316, 375), blanchi(60));
    EXPECT_EQ(colonne(f, 2, 376, 379), "2015");
    EXPECT_EQ(colonne(f, 2, 380, 397), blanchi(18));
    // No signer: two zeros for the capacity, then two missing dates of eight zeros each.
    EXPECT_EQ(colonne(f, 2, 398, 415), "00" + QByteArray(16, '0'));
    EXPECT_EQ(colonne(f, 2, 416, 460), blanchi(45));
    EXPECT_EQ(colonne(f, 2, 461, 468), "00000000");
    EXPECT_EQ(colonne(f, 2, 469, 586), blanchi(118));
    // The intermediary's boxes when empty: five zeros, one for the kind of commitment, a blank and
    // a missing date.
    EXPECT_EQ(colonne(f, 2, 587, 601), "000000 00000000");
    EXPECT_EQ(colonne(f, 2, 602, 1897), blanchi(1296));

    // FE, module 1: two documents, thirteen elements.
    EXPECT_EQ(colonne(f, 3, 1, 25), "DMRTNTN23M02D969P00000001");
    // The three digits after FE are the document's position in the record and the last three are
    // the box. Boxes without a value give no element, so the two documents differ in length.
    EXPECT_EQ(codici(f, 3), QStringList({"FE001001", "FE001008", "FE001009", "FE001010", "FE001011",
                                         "FE002002", "FE002004", "FE002005", "FE002008", "FE002009",
                                         "FE002010", "FE002011", "FE002012"}));
    EXPECT_EQ(colonne(f, 3, 90, 113), "FE001001"
                                      "00618280499" +
                                          blanchi(5));
    // Text values stand at the left of their 16 bytes, while dates, numbers and flags stand at the
    // right, as the elements below show.
    EXPECT_EQ(colonne(f, 3, 114, 137), "FE001008" + blanchi(8) + "05032015");
    EXPECT_EQ(colonne(f, 3, 138, 161), "FE001009"
                                       "12/a" +
                                           blanchi(12));
    EXPECT_EQ(colonne(f, 3, 162, 185), "FE001010" + blanchi(12) + "1500");
    // The second document identifies the customer by a personal code, so it fills box 002 where
    // the first one has 001.
    EXPECT_EQ(colonne(f, 3, 210, 233), "FE002002RSSMRA45C12F205C");
    EXPECT_EQ(colonne(f, 3, 234, 257), "FE002004" + blanchi(15) + "1");
    EXPECT_EQ(colonne(f, 3, 258, 281), "FE002005"
                                       "C" +
                                           blanchi(15));
    EXPECT_EQ(colonne(f, 3, 330, 353), "FE002010" + blanchi(9) + "1000000");
    // Box 012 is the flag for a large amount, raised here by the 1000000 in box 010.
    EXPECT_EQ(colonne(f, 3, 378, 401), "FE002012" + blanchi(15) + "1");
    // Thirteen elements of 24 bytes from column 90 end at 401; the rest of the record is blank.
    EXPECT_EQ(colonne(f, 3, 402, 1897), blanchi(1496));
    EXPECT_EQ(colonne(f, 3, 1898, 1900), "A\r\n");

    // FR, module 2: a summary document is a flag, not a VAT number.
    EXPECT_EQ(colonne(f, 4, 18, 25), "00000002");
    EXPECT_EQ(codici(f, 4),
              QStringList({"FR001002", "FR001004", "FR001006", "FR001008", "FR001009"}));
    EXPECT_EQ(colonne(f, 4, 90, 113), "FR001002" + blanchi(15) + "1");

    // DF, module 3.
    EXPECT_EQ(colonne(f, 5, 18, 25), "00000003");
    EXPECT_EQ(colonne(f, 5, 90, 113), "DF001001CNTCHR83T41D969D");
    EXPECT_EQ(codici(f, 5), QStringList({"DF001001", "DF001002", "DF001003"}));

    // FN, module 4: the surname continues, the blank name gives nothing.
    EXPECT_EQ(colonne(f, 6, 18, 25), "00000004");
    // A long value takes a second element with the same code. The first holds 16 characters; the
    // second starts with a plus sign and holds up to 15 more.
    EXPECT_EQ(colonne(f, 6, 90, 137), "FN001001WOLFESCHLEGELSTE"
                                      "FN001001+IN" +
                                          blanchi(13));
    EXPECT_EQ(codici(f, 6),
              QStringList({"FN001001", "FN001001", "FN001002", "FN001003", "FN001004", "FN001005",
                           "FN001006", "FN001012", "FN001013", "FN001015", "FN001016"}));
    const auto fn = elementi(f, 6);
    EXPECT_EQ(fn[6], "FN001006" + blanchi(13) + "094");
    EXPECT_EQ(fn[8], "FN001013"
                     "INV-7" +
                         blanchi(11));
    // A zero is a value and gets its element; only a blank gives none.
    EXPECT_EQ(fn[10], "FN001016" + blanchi(15) + "0");

    // E and Z.
    EXPECT_EQ(colonne(f, 7, 1, 25), "EMRTNTN23M02D969P00000001");
    // The E record counts the rows of each list. FR has separate boxes for the rows with a VAT
    // number, 001, and for summary documents, 002, and an empty list has no element.
    EXPECT_EQ(colonne(f, 7, 90, 185), "TA004001" + blanchi(15) +
                                          "2"
                                          "TA005002" +
                                          blanchi(15) +
                                          "1"
                                          "TA008001" +
                                          blanchi(15) +
                                          "1"
                                          "TA009001" +
                                          blanchi(15) + "1");
    EXPECT_EQ(colonne(f, 7, 186, 1897), blanchi(1712));
    EXPECT_EQ(colonne(f, 8, 1, 15), "Z" + blanchi(14));
    // Four counters of nine digits: one B record, a zero, four D records and one E record. The D
    // count stands at columns 34 to 42, which the boundary cases read again.
    EXPECT_EQ(colonne(f, 8, 16, 51), "000000001000000000000000004000000001");
    EXPECT_EQ(colonne(f, 8, 52, 1897), blanchi(1846));
}

// A row that fills exactly four boxes: 001 from the VAT number, 008 from the date, 009 from the
// document number and 010 from the amount. The name gives no element, so element counts are four
// times the number of rows.
QStringList righe(int n, const QString& imponibile = QStringLiteral("10")) {
    return {QStringLiteral("x"), QStringLiteral("00618280499"),
            QString(),           QStringLiteral("05/03/2015"),
            QString::number(n),  imponibile};
}

TEST(ComunicazioneFile, BoundariesOfTheDetailRecords) {
    // Clears the four lists the example fills; the other three are empty already, so each case
    // below adds only the rows it is about.
    const auto vuota = [] {
        DatiComunicazione d = esempio::dati();
        d.XPLV1.clear();
        d.FXPLV1.clear();
        d.XPLV7.clear();
        d.XPLV8.clear();
        return d;
    };

    {
        SCOPED_TRACE("13 FE and 2 FR");
        DatiComunicazione d = vuota();
        for (int i = 1; i <= 13; ++i)
            d.XPLV1.push_back(righe(i));
        d.FXPLV1 = {{QStringLiteral("a"), QStringLiteral("00618280499")},
                    {QStringLiteral("b"), QStringLiteral("00618280499")}};
        const QByteArray f = scrivi(d);
        // Six FE documents go in a record, so 13 make 6 + 6 + 1. The FR rows start a record of
        // their own although the third FE record has room: A, B, three FE, one FR, E and Z make
        // eight.
        ASSERT_EQ(f.size(), 8 * 1900);
        // 24 elements use only part of the record, so the break comes from the limit of six
        // documents and not from lack of space.
        EXPECT_EQ(codici(f, 3).size(), 24);
        EXPECT_EQ(codici(f, 3).last(), QStringLiteral("FE006010"));
        EXPECT_EQ(codici(f, 4).size(), 24);
        // Positions restart at 001 in each record; only the module number goes on.
        EXPECT_EQ(codici(f, 4).first(), QStringLiteral("FE001001"));
        EXPECT_EQ(codici(f, 5), QStringList({"FE001001", "FE001008", "FE001009", "FE001010"}));
        EXPECT_EQ(colonne(f, 5, 18, 25), "00000003");
        EXPECT_EQ(codici(f, 6), QStringList({"FR001001", "FR002001"}));
        EXPECT_EQ(colonne(f, 6, 18, 25), "00000004");
        EXPECT_EQ(colonne(f, 7, 90, 113), "TA004001" + blanchi(14) + "13");
        EXPECT_EQ(colonne(f, 7, 114, 137), "TA005001" + blanchi(15) + "2");
        EXPECT_EQ(colonne(f, 8, 34, 42), "000000004");
    }
    {
        SCOPED_TRACE("11 NE: positions 001 to 010, then 001");
        DatiComunicazione d = vuota();
        for (int i = 1; i <= 11; ++i)
            d.XPLV2.push_back({QStringLiteral("c"), QStringLiteral("00618280499")});
        const QByteArray f = scrivi(d);
        QStringList attesi;
        for (int i = 1; i <= 10; ++i)
            attesi << QStringLiteral("NE%1").arg(i, 3, 10, QLatin1Char('0')) +
                          QStringLiteral("001");
        EXPECT_EQ(codici(f, 3), attesi);
        // The NE list takes ten rows to a record, against six for FE, so the eleventh opens module
        // 2.
        EXPECT_EQ(codici(f, 4), QStringList({"NE001001"}));
        EXPECT_EQ(colonne(f, 4, 18, 25), "00000002");
    }
    {
        SCOPED_TRACE("the amount flag is strictly above 999999");
        DatiComunicazione d = vuota();
        // 999999 itself raises no flag. The third amount shows that text after the number is
        // ignored when the limit is tested.
        d.XPLV1 = {righe(1, QStringLiteral("999999")), righe(2, QStringLiteral("1000000")),
                   righe(3, QStringLiteral("1000000.5 euro"))};
        d.XPLV6 = {{QStringLiteral("n"), QString(), QString(), QStringLiteral("999999.99")},
                   {QStringLiteral("n"), QString(), QString(), QStringLiteral("-2000000")}};
        const QByteArray f = scrivi(d);
        EXPECT_EQ(codici(f, 3).filter(QStringLiteral("012")),
                  QStringList({"FE002012", "FE003012"}));
        // 999999.99 is already above the limit and gets box 006. The negative amount gets none,
        // because it is compared with its sign.
        EXPECT_EQ(codici(f, 4), QStringList({"NR001004", "NR001006", "NR002004"}));
    }
    {
        SCOPED_TRACE("long texts of the non-residents");
        DatiComunicazione d = vuota();
        const QString indirizzo = QStringLiteral("Via dei Mille 1234567890 abcdefghijklmno");
        ASSERT_EQ(indirizzo.size(), 40);
        // The doubled ampersand in the name comes out single. The address has 40 characters, more
        // than two elements can hold.
        d.XPLV8 = {{QStringLiteral("A&&B"), indirizzo, QString(), QString(),
                    QStringLiteral("Abcdefghijklmnop")},
                   {QStringLiteral(" "), QString(), QString(), QString(),
                    QStringLiteral("Abcdefghijklmnopq")}};
        const QByteArray f = scrivi(d);
        const auto e = elementi(f, 3);
        // The address keeps 16 + 15 = 31 characters, ending at "ABCDEF", and the rest is dropped:
        // there is no third element. A surname of exactly 16 needs no continuation, while one of
        // 17 gets "+Q".
        ASSERT_EQ(e.size(), 6u);
        EXPECT_EQ(e[0], "FN001001ABCDEFGHIJKLMNOP");
        EXPECT_EQ(e[1], "FN001007A&B" + blanchi(13));
        EXPECT_EQ(e[2], "FN001010VIA DEI MILLE 12");
        EXPECT_EQ(e[3], "FN001010+34567890 ABCDEF");
        EXPECT_EQ(e[4], "FN002001ABCDEFGHIJKLMNOP");
        EXPECT_EQ(e[5], "FN002001+Q" + blanchi(14));
    }
    {
        SCOPED_TRACE("a list past 32,767 rows");
        DatiComunicazione d = vuota();
        // A row count that does not fit in 16 bits. At ten rows a record, 33001 rows take 3300
        // full records and one with a single row.
        d.XPLV6.assign(33001, {QStringLiteral("n"), QStringLiteral("00618280499")});
        const QByteArray f = scrivi(d);
        ASSERT_EQ(f.size(), (3301 + 4) * 1900);
        // The D records start at record 3, so number 3301 is record 3303; E and Z follow as 3304
        // and 3305.
        EXPECT_EQ(colonne(f, 3303, 18, 25), "00003301");
        EXPECT_EQ(codici(f, 3303), QStringList({"NR001001"}));
        EXPECT_EQ(colonne(f, 3304, 90, 113), "TA007001" + blanchi(11) + "33001");
        EXPECT_EQ(colonne(f, 3305, 34, 42), "000003301");
    }
    {
        SCOPED_TRACE("seven empty lists");
        const QByteArray f = scrivi(vuota());
        // Without rows there are no D records. E is still written, with no elements, and so is Z,
        // with a D count of zero.
        ASSERT_EQ(f.size(), 4 * 1900);
        EXPECT_EQ(colonne(f, 2, 121, 127), "0000000");
        EXPECT_EQ(colonne(f, 3, 1, 1897), "EMRTNTN23M02D969P00000001" + blanchi(1872));
        EXPECT_EQ(colonne(f, 4, 34, 42), "000000000");
    }
    {
        SCOPED_TRACE("an empty row takes a position");
        DatiComunicazione d = vuota();
        // The second row has nothing to write, yet the third is numbered 003: position follows the
        // row in the list and not the elements produced.
        d.XPLV7 = {{QStringLiteral(" "), QStringLiteral("a")},
                   {QStringLiteral(" ")},
                   {QStringLiteral(" "), QStringLiteral("b")}};
        d.XPLV9 = {{QStringLiteral("S")}};
        const QByteArray f = scrivi(d);
        EXPECT_EQ(codici(f, 3), QStringList({"DF001001", "DF003001"}));
        EXPECT_EQ(codici(f, 4), QStringList({"SE001007"}));
        EXPECT_EQ(colonne(f, 4, 18, 25), "00000002");
    }
}

TEST(ComunicazioneFile, DeclarantBoxesOfTheOtherCases) {
    DatiComunicazione d = esempio::dati();
    d.Option1 = true;
    // Ten characters more than the 60 of the field; the excess is cut.
    d.text3 = QString(70, QLatin1Char('s'));
    d.Option10 = false;
    d.Text650 = QStringLiteral("12345678901234567");
    d.Text651 = QStringLiteral("42");
    d.Check1 = true;
    d.Text601 = QStringLiteral("rpplcu70a01h501x");
    // The signer is present but has no capacity chosen: two blanks are written, not the two zeros
    // that mean there is no signer.
    d.Combo601 = QString(); // the blank entry
    // The untouched input mask counts as no date and is written as eight zeros.
    d.Text602 = QStringLiteral("__/__/____");
    d.Text603 = QStringLiteral("31/12/2015");
    d.Text605 = QStringLiteral("Rappo");
    d.Combo602 = QStringLiteral("F");
    d.text7 = QStringLiteral("intrm80a01h501z");
    d.Text8 = QStringLiteral("12");
    d.combo2 = QStringLiteral("Comunicazione predisposta da chi effettua l'invio");
    // The file carries the position of the chosen entry, here "2", and not its text.
    d.combo2posizione = 2;
    d.text9 = QStringLiteral("15/02/2016");
    const QByteArray f = scrivi(d);
    // An intermediary changes the sender to "10" and puts its own code, upper-cased and padded to
    // 16, in place of the declarant's.
    EXPECT_EQ(colonne(f, 1, 21, 38), "10INTRM80A01H501Z ");
    EXPECT_EQ(colonne(f, 2, 90, 92), "010");
    // 17 digits from Text650, then "42" filled with zeros to six places: 17 + 6 = 23.
    EXPECT_EQ(colonne(f, 2, 93, 115), "12345678901234567000042");
    // For a company the personal boxes are left blank and the birth date zero, although the
    // example still holds a surname, a name and a birth date.
    EXPECT_EQ(colonne(f, 2, 221, 273), blanchi(45) + "00000000");
    EXPECT_EQ(colonne(f, 2, 316, 375), QByteArray(60, 'S'));
    EXPECT_EQ(colonne(f, 2, 382, 415), "RPPLCU70A01H501X" + blanchi(2) +
                                           "00000000"
                                           "31122015");
    EXPECT_EQ(colonne(f, 2, 416, 440), "RAPPO" + blanchi(20));
    EXPECT_EQ(colonne(f, 2, 460, 468), "F00000000");
    EXPECT_EQ(colonne(f, 2, 571, 601), "INTRM80A01H501Z 12   2 15022016");

    // A signer without an intermediary sends it; an empty signer code leaves blanks.
    d.text7.clear();
    d.Text601.clear();
    const QByteArray g = scrivi(d);
    // With Check1 set the sender is the signer, so an emptied Text601 leaves blanks and the
    // declarant's code does not take its place.
    EXPECT_EQ(colonne(g, 1, 21, 38), "01" + blanchi(16));
    // Text8, combo2 and text9 are still filled; without an intermediary's code none of them
    // reaches the file.
    EXPECT_EQ(colonne(g, 2, 571, 601), blanchi(16) + "000000 00000000");
}

// A letter typed as its base and a combining accent is the accented letter of the page; a
// non-breaking space is a blank and a soft hyphen nothing, as the agency's programs read them.
TEST(ComunicazioneFile, ComposedAccentsBlanksForNonBreakingSpacesNoSoftHyphens) {
    DatiComunicazione d = esempio::dati();
    d.text500 = QStringLiteral("Nicole\u0300\u00A0De\u00ADLuca");
    d.XPLV1[0][4] = QStringLiteral("n.\u00A03\u00AD4");
    // An empty answer means that nothing in the boxes or lists is refused; these characters are
    // converted before the check judges them.
    EXPECT_EQ(caratterenoncomunicabile(d), QString());
    const QByteArray f = scrivi(d);
    // The letter and its separate accent are one byte, 0xC8 in code page 1252, so the surname
    // takes 13 bytes and 11 blanks fill the field.
    EXPECT_EQ(colonne(f, 2, 221, 244), QByteArray("NICOL\xC8 DELUCA") + blanchi(11));
    // The document number keeps its lower case, unlike the surname above.
    EXPECT_TRUE(f.contains("n. 34" + blanchi(11))) << f.toStdString();
    // 0xA0 and 0xAD are the code page's own bytes for the two characters, so a plain encoding
    // would have let them through.
    EXPECT_FALSE(f.contains('\xA0'));
    EXPECT_FALSE(f.contains('\xAD'));
}

TEST(ComunicazioneFile, CharactersGoThroughTheCodePageAfterUpperCasing) {
    DatiComunicazione d = esempio::dati();
    d.text500 = QStringLiteral("Nicolò D’Amico");
    d.text501 = QStringLiteral("Łukasz");
    d.XPLV8[0][4] = QStringLiteral("Ławrynowiczówna ò");
    const QByteArray f = scrivi(d);
    // The literal is split after \x92 because the A of AMICO is a hexadecimal digit and would be
    // read as part of the escape.
    EXPECT_EQ(colonne(f, 2, 221, 244), QByteArray("NICOL\xD2 D\x92"
                                                  "AMICO") +
                                           blanchi(10));
    // The writer puts a question mark for a letter outside the code page. Calling it directly
    // skips the check that generacomunicazione() makes first, which refuses such a letter.
    EXPECT_EQ(colonne(f, 2, 245, 264), "?UKASZ" + blanchi(14));
    // Each character becomes one byte, so the value still splits after 16 characters. The 16th is
    // a blank and stays in the first element.
    EXPECT_EQ(elementi(f, 6)[0], QByteArray("FN001001?AWRYNOWICZ\xD3WNA "));
    EXPECT_EQ(elementi(f, 6)[1], QByteArray("FN001001+\xD2") + blanchi(14));
}

// The example with a row in every list, a signer and an intermediary: every kind of record.
DatiComunicazione completa() {
    DatiComunicazione d = esempio::dati();
    d.XPLV2 = {{QStringLiteral("Cliente Due"), QStringLiteral("00618280499"), QString(),
                QStringLiteral("01/04/2015"), QStringLiteral("n 1"), QStringLiteral("100"),
                QStringLiteral("22")}};
    d.XPLV6 = {{QStringLiteral("Fornitore Tre"), QStringLiteral("01404480202"),
                QStringLiteral("02/04/2015"), QStringLiteral("50"), QStringLiteral("11")}};
    d.XPLV9 = d.XPLV8;
    d.Check1 = true;
    d.Text601 = QStringLiteral("MRTNTN23M02D969P");
    d.Combo601 = QStringLiteral("01 Rappresentante legale");
    d.Text604 = QStringLiteral("Studio Rossi srl");
    d.Text605 = QStringLiteral("De Luca");
    d.Text606 = QStringLiteral("Anna Maria");
    d.Text608 = QStringLiteral("Reggio Emilia");
    d.text7 = QStringLiteral("INTRM80A01H501Z");
    d.Text8 = QStringLiteral("12");
    d.combo2 = QStringLiteral("Comunicazione predisposta dal contribuente");
    d.combo2posizione = 1;
    d.text9 = QStringLiteral("15/02/2016");
    return d;
}

// Every text of the communication changed alike: the declarant's boxes and every cell.
void ognitesto(DatiComunicazione& d, const std::function<QString(const QString&)>& cambia) {
    QString* const dichiarante[] = {&d.text1,   &d.text2,   &d.text1xx, &d.Text9a,  &d.Text9b,
                                    &d.text500, &d.text501, &d.text503, &d.text504, &d.Text601,
                                    &d.Text604, &d.Text605, &d.Text606, &d.Text608, &d.text7};
    for (QString* t : dichiarante)
        *t = cambia(*t);
    for (RigheElenco* lista :
         {&d.XPLV1, &d.FXPLV1, &d.XPLV2, &d.XPLV6, &d.XPLV7, &d.XPLV8, &d.XPLV9})
        for (QStringList& riga : *lista)
            for (QString& c : riga)
                c = cambia(c);
}

TEST(ComunicazioneFile, ControlCharactersGoAsBlanksInEveryRecord) {
    // A pasted text: its blanks line breaks, tabs and other control characters, one more at
    // its end; the file is the one of the same texts with blanks in their places.
    DatiComunicazione sporca = completa(), pulita = completa();
    ognitesto(sporca, testsupport::concontrollo);
    ognitesto(pulita, [](const QString& t) { return t + QStringLiteral("  "); });
    const QByteArray f = scrivi(sporca);
    // One line feed for each record. A line break left inside a value would raise the count and
    // split the record for whoever reads the file by lines.
    ASSERT_EQ(f.count('\n'), f.size() / 1900);
    EXPECT_EQ(testsupport::recordconcontrollo(f), std::vector<int>());
    // Byte for byte the same as the clean texts, so a control character neither disappears nor
    // shifts what follows it.
    EXPECT_EQ(f, scrivi(pulita));
    EXPECT_EQ(colonne(f, 2, 221, 244), "MARTINI" + blanchi(17));
    EXPECT_NE(f.indexOf("NE001005n 1" + blanchi(13)), -1);
    EXPECT_EQ(colonne(f, 2, 416, 439), "DE LUCA" + blanchi(17));
}

TEST(Tracciato, ControlCharactersAreBlanksInEveryValueForm) {
    const QString t = QStringLiteral("\tStudio\r\nRossi\n");
    // Replacement comes before trimming: the leading tab becomes a blank and is removed, while the
    // carriage return and line feed inside become two blanks, one for each character.
    EXPECT_EQ(formatesto(t), "Studio  Rossi   ");
    EXPECT_EQ(formamaiuscolo(t), "STUDIO  ROSSI   ");
    EXPECT_EQ(formanumero(QStringLiteral("12\t\n")), blanchi(14) + "12");
    EXPECT_EQ(formacodice(QStringLiteral("\nab1\r")), blanchi(13) + "AB1");
    EXPECT_EQ(formadata(QStringLiteral("\n01/02/2015\r\n")), blanchi(8) + "01022015");
    EXPECT_EQ(formalettera(QStringLiteral("\nx")), "x" + blanchi(15));
    // The split comes after the replacement: 16 characters, then the plus sign and the remaining
    // ten, the two blanks of the line break among them.
    EXPECT_EQ(formelunghe(QStringLiteral("Via\nGiuseppe\tGaribaldi\r\n12")),
              (std::vector<QByteArray>{"Via Giuseppe Gar", "+ibaldi  12     "}));
    RecordTelematico r('B');
    // Ten characters in a field of twelve: five letters, each followed by a character to blank
    // out, and two blanks of padding. U+2028, a line separator, counts as a control character
    // here.
    r.testo(2, 12,
            QStringLiteral("a\nb\rc\td\x01"
                           "e\u2028"));
    EXPECT_EQ(r.finish().mid(1, 12), "a b c d e   ");
}

TEST(Tracciato, TheAmountReadingTheBlanksTrimmedAndTheRecordEdge) {
    // Reads the longest number at the start of the text, with a point as the decimal sign. A
    // second point or a comma ends it, so "1.000.000" gives 1 and "1000000,99" gives 1000000. Text
    // without a number gives 0.
    const struct {
        const char* testo;
        double valore;
    } casi[] = {{"1500", 1500},
                {"  -12.50 euro", -12.5},
                {"+7x", 7},
                {"1.000.000", 1.0},
                {".5", 0.5},
                {"abc", 0},
                {"", 0},
                {"-", 0},
                {"1000000,99", 1000000}};
    for (const auto& c : casi)
        EXPECT_DOUBLE_EQ(valoretesto(QString::fromUtf8(c.testo)), c.valore) << c.testo;
    // Only blanks are stripped from the ends: the final blank goes, but the tab before it stays
    // and so does the blank in front of the tab.
    EXPECT_EQ(senzablanchi(QStringLiteral("  a\tb \t ")), QStringLiteral("a\tb \t"));

    RecordTelematico r('X');
    // Columns 1898 to 1900 belong to the closing "A" and line end, so of five characters placed at
    // 1896 only two are kept and the terminator stays whole.
    r.testo(1896, 5, QStringLiteral("abcde"));
    // A number too long for its field keeps its leading digits: 12345 in three places is 123.
    r.zeri(10, 3, 12345);
    const QByteArray b = r.finish();
    ASSERT_EQ(b.size(), 1900);
    EXPECT_EQ(b.mid(1895, 5), "abA\r\n");
    EXPECT_EQ(b.mid(9, 3), "123");
}

// Runs the write against a temporary data folder and collects messages where they can be
// inspected. Paths are made by appending to cartelladati without a separator, so folder() has to
// end with one.
class ComunicazioneScrittura : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        cartelladati = QString::fromStdString(folder());
        messaggiotest::attiva();
    }
    void TearDown() override {
        messaggiotest::disattiva();
        DataFolderTest::TearDown();
    }
    // A folder that was never created lists as empty, so the refusal tests need not tell a missing
    // folder from an empty one.
    QStringList filescritti() const {
        return QDir(cartelladati + QStringLiteral("Spesometro")).entryList(QDir::Files);
    }
};

TEST_F(ComunicazioneScrittura, TheClickWritesTheFileUnderTheUpperCasedCodeAndReplacesIt) {
    DatiComunicazione d = esempio::dati();
    // Blanks around the code must not reach the file name, which uses the trimmed, upper-cased
    // code and the year.
    d.text1 = QStringLiteral("  ") + d.text1;
    const QString percorso = generacomunicazione(d);
    EXPECT_EQ(percorso, cartelladati + QStringLiteral("Spesometro/MRTNTN23M02D969P-2015.spe"));
    EXPECT_EQ(percorsocomunicazione(d), percorso);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(
        messaggiotest::mostrati()[0].testo,
        QStringLiteral("Operazione effettuata. Il file è stato salvato nel percorso indicato."));
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 64);
    QFile file(percorso);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray primo = file.readAll();
    file.close();
    EXPECT_EQ(primo.size(), 15200);
    EXPECT_EQ(testsupport::difettifilecomunicazione(primo), QStringList());

    // A different spelling of the same code gives the same path, so the second click replaces the
    // file and does not add another.
    d.text1 = esempio::dati().text1.toUpper();
    d.XPLV8.clear();
    EXPECT_EQ(generacomunicazione(d), percorso);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The new file is one record shorter, since the list of non-residents is empty now; equality
    // shows that no tail of the old file is left.
    EXPECT_EQ(file.readAll(), scrivi(d));
    EXPECT_EQ(filescritti(), QStringList({"MRTNTN23M02D969P-2015.spe"}));
}

TEST_F(ComunicazioneScrittura, EachCheckRefusesWithItsMessageAndWritesNothing) {
    using Modifica = std::function<void(DatiComunicazione&)>;
    // Each change starts from the valid example and breaks one requirement, so the message shown
    // can come only from that check. The code and the year are part of the file name, which is why
    // "../x" and a two-digit year are refused before a path is used.
    const struct {
        Modifica modifica;
        const char* messaggio;
    } casi[] = {
        {[](auto& d) { d.text1 = QStringLiteral("   "); },
         "Non è stato inserito il codice fiscale. Il file non viene generato."},
        {[](auto& d) { d.text2.clear(); }, "Non è stata inserita la partita iva"},
        {[](auto& d) { d.text1xx = QStringLiteral(" "); },
         "Non è stata inserito il codice attività"},
        {[](auto& d) { d.Text9a.clear(), d.Text9b = QStringLiteral(" "); },
         "E' richiesto l'inserimento del telefono o dell'email"},
        {[](auto& d) { d.Option1 = true; }, "Non è stata inserita la denominazione"},
        {[](auto& d) { d.text500.clear(); }, "Non è stato inserito il cognome"},
        {[](auto& d) { d.text501.clear(); }, "Non è stato inserito il nome"},
        {[](auto& d) { d.text502 = QStringLiteral("__/__/____"); },
         "Non è stata inserita la data di nascita"},
        {[](auto& d) { d.text503.clear(); }, "Non è stato inserito il comune di nascita"},
        {[](auto& d) { d.text504.clear(); }, "Non è stato inserita la provincia di nascita"},
        {[](auto& d) {
             // An intermediary makes both the date and the kind of commitment required. This case
             // fills the kind so that only the date is missing, and the next does the opposite.
             d.text7 = QStringLiteral("x"), d.text9 = QStringLiteral("__/__/____");
             d.combo2 = QStringLiteral("c");
         },
         "Non è stata inserita la data dell'impegno"},
        {[](auto& d) { d.text7 = QStringLiteral("x"), d.text9 = QStringLiteral("01/02/2016"); },
         "Non è stato selezionato il tipo di impegno a trasmettere la dichiarazione"},
        {[](auto& d) { d.text1 = QStringLiteral("../x"); },
         "Il codice fiscale contiene caratteri non validi. Il file non viene generato."},
        {[](auto& d) { d.text10 = QStringLiteral("15"); },
         "L'anno della comunicazione non è valido. Il file non viene generato."},
    };
    QStringList visti;
    for (const auto& c : casi) {
        DatiComunicazione d = esempio::dati();
        c.modifica(d);
        EXPECT_EQ(generacomunicazione(d), QString()) << c.messaggio;
        // Takes the messages and empties the collection, so each pass sees just its own.
        const QStringList mostrati = messaggiotest::prendi();
        ASSERT_EQ(mostrati, QStringList(QString::fromUtf8(c.messaggio)));
        visti << mostrati;
    }
    // No two cases give the same message, so none of them is stopped by the check meant for
    // another.
    EXPECT_EQ(visti.removeDuplicates(), 0);
    EXPECT_EQ(filescritti(), QStringList());
    // Without a signer's or a natural person's boxes the truly empty birth date passes.
    DatiComunicazione d = esempio::dati();
    d.text502.clear();
    // The check looks for the untouched mask and not for an empty string, and the writer turns the
    // empty date into zeros.
    EXPECT_EQ(controllacomunicazione(d), QString());
    EXPECT_EQ(colonne(scrivi(d), 2, 266, 273), "00000000");
}

TEST_F(ComunicazioneScrittura, ACharacterTheFileCannotCarryIsRefusedWhereItStands) {
    using Modifica = std::function<void(DatiComunicazione&)>;
    // The message names the box, or the list with its row counted from 1 and its column, so
    // XPLV1[1] is "riga 2". Where several characters are unsuitable, the first is reported: the
    // "ł" of "Wałęsa" and not its "ę".
    const struct {
        Modifica modifica;
        const char* messaggio;
    } casi[] = {
        {[](auto& d) { d.text500 = QStringLiteral("Wałęsa"); },
         "Dati contribuente, Cognome: il carattere \"ł\" non può essere salvato"},
        {[](auto& d) { d.Text608 = QStringLiteral("Ōsaka"); },
         "Dati contribuente, Comune nasc.: il carattere \"Ō\" non può essere salvato"},
        {[](auto& d) { d.Text605 = QStringLiteral("Ōno"); },
         "Dati contribuente, Cognome del dichiarante: il carattere \"Ō\" non può essere salvato"},
        {[](auto& d) { d.XPLV2[0][0] = QStringLiteral("Studio Ōsaka"); },
         "Elenco note variazione emesse, riga 1, Nominativo: il carattere \"Ō\" non può essere "
         "salvato"},
        {[](auto& d) { d.XPLV1[1][4] = QStringLiteral("n. 3 😀"); },
         "Elenco fatture emesse, riga 2, N. fattura: il carattere \"😀\" non può essere salvato"},
        // Upper-cased in its element, µ is a Greek capital.
        {[](auto& d) { d.XPLV9[0][4] = QStringLiteral("Ŝtrauß µ"); },
         "Elenco acquisti da non residenti, riga 1, Cognome: il carattere \"Ŝ\" non può essere "
         "salvato"},
        {[](auto& d) { d.XPLV8[0][5] = QStringLiteral("10 µm"); },
         "Elenco operazioni con soggetti non residenti, riga 1, Nome: il carattere \"µ\" non può "
         "essere salvato"},
        // What shows nothing of its own is named by its code.
        {[](auto& d) { d.text501 = QStringLiteral("Anna\u200B"); },
         "Dati contribuente, Nome: il carattere \"U+200B\" non può essere salvato"},
        {[](auto& d) { d.XPLV1[0][4] = QStringLiteral("\uFEFF12"); },
         "Elenco fatture emesse, riga 1, N. fattura: il carattere \"U+FEFF\" non può essere "
         "salvato"},
        // An accent that no letter of the page composes with stays alone.
        {[](auto& d) { d.text503 = QStringLiteral("Bologna \u0301"); },
         "Dati contribuente, Comune di nascita: il carattere \"U+0301\" non può essere salvato"},
    };
    for (const auto& c : casi) {
        // The complete example is needed because some changes index the first row of XPLV2 and
        // XPLV9, which the plain example leaves empty.
        DatiComunicazione d = completa();
        c.modifica(d);
        EXPECT_EQ(generacomunicazione(d), QString()) << c.messaggio;
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u) << c.messaggio;
        // The style is read before prendi() empties the collection.
        EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
        EXPECT_EQ(messaggiotest::prendi(), QStringList(QString::fromUtf8(c.messaggio)));
    }
    EXPECT_EQ(filescritti(), QStringList());
    // What the code page holds passes, control characters too.
    DatiComunicazione d = completa();
    // The line feed here and the tab below are written as blanks, so they are no reason to refuse
    // the communication.
    d.text500 = QStringLiteral("Nicolò D’Amico\n");
    d.XPLV1[0][0] = QStringLiteral("Caffè € ÿ\t");
    EXPECT_FALSE(generacomunicazione(d).isEmpty());
    EXPECT_EQ(filescritti().size(), 1);
}

// The records go into the temporary as they are made: one that cannot be written leaves the
// earlier file as it was, with the system's text titled "Errore".
TEST_F(ComunicazioneScrittura, AWriteThatFailsHalfWayLeavesTheEarlierFile) {
    const QString percorso = generacomunicazione(esempio::dati());
    ASSERT_FALSE(percorso.isEmpty());
    QFile file(percorso);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray primo = file.readAll();
    file.close();
    // Drops the message of the successful write, so that the count below covers the failure alone.
    messaggiotest::prendi();

    // Fails in the middle: three whole records are written before it returns false, so the
    // temporary holds data that must not replace the good file.
    const auto mezzo = [](QIODevice& f) {
        f.write(QByteArray(lunghezzarecordtelematico * 3, 'x'));
        return false;
    };
    EXPECT_FALSE(scrivifiletelematico(percorso, mezzo));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), primo);
    // Only the earlier file is listed: the half-written temporary has been removed.
    EXPECT_EQ(filescritti(), QStringList({"MRTNTN23M02D969P-2015.spe"}));
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, QStringLiteral("Errore"));
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
}

TEST_F(ComunicazioneScrittura, AFolderThatCannotBeWrittenLeavesEverythingAsItWas) {
    // A plain file takes the name of the folder, so the folder cannot be made. This fails for any
    // user, while removed write permission would not stop an administrator.
    QFile segnaposto(cartelladati + QStringLiteral("Spesometro"));
    ASSERT_TRUE(segnaposto.open(QIODevice::WriteOnly));
    segnaposto.write("non una cartella");
    segnaposto.close();
    EXPECT_EQ(generacomunicazione(esempio::dati()), QString());
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, QStringLiteral("Errore"));
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
    EXPECT_FALSE(messaggiotest::mostrati()[0].testo.isEmpty());
    ASSERT_TRUE(segnaposto.open(QIODevice::ReadOnly));
    // The obstacle is left as it was: the write neither deletes nor overwrites it to make room for
    // the folder.
    EXPECT_EQ(segnaposto.readAll(), "non una cartella");
    // Looks in the data folder itself, directories included, for a communication left outside its
    // proper place.
    EXPECT_EQ(QDir(cartelladati)
                  .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)
                  .filter(QStringLiteral(".spe")),
              QStringList());
}

} // namespace
