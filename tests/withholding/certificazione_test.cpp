// The certification file: the bytes at their columns, worked out by hand, the three kinds of
// file, the checks and the write.
#include "common/erroresistema.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "esempiocertificazione.h"
#include "support/datafolder.h"
#include "support/filecertificazione.h"
#include "support/salvataggioguasto.h"
#include "support/sistemafile.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace {

using esempiocu::blanchi;
using esempiocu::colonne;

// Builds certification files from the worked data, changed a little by each test, and compares
// them with bytes written out by hand. The tests of the first group work in memory: scrivi
// produces the file and passes it through a general format check, then colonne cuts columns out of
// a record and elementi lists its coded values. The CertificazioneScrittura tests go through
// generacertificazione, which checks, asks and writes to disk, and look at the returned path, the
// messages and the folder. Answers to questions must be queued before the call that asks them.
QByteArray scrivi(const DatiCertificazione& d) {
    const QByteArray file = scrivicertificazione(d);
    EXPECT_EQ(testsupport::difetticertificazione(file), QStringList());
    return file;
}

using testsupport::elementi;

// An element is 24 characters, an 8-character code and a 16-character value. The value has to
// arrive already padded, since nothing is filled in here and a short one would simply fail to
// match.
QByteArray el(const char* codice, const QByteArray& valore) {
    return QByteArray(codice) + valore;
}

TEST(CertificazioneFile, TheWorkedFileByteByByte) {
    const QByteArray f = scrivi(esempiocu::dati());
    // 13300 is seven records of 1900 bytes: A, B, a D and H pair for each of the two recipients,
    // and Z. Record numbers and columns passed to colonne count from 1, and both ends are
    // included, so 39 to 1897 is 1859 characters.
    ASSERT_EQ(f.size(), 13300);

    EXPECT_EQ(colonne(f, 1, 1, 15), "A" + blanchi(14));
    EXPECT_EQ(colonne(f, 1, 16, 20), "CUR16");
    EXPECT_EQ(colonne(f, 1, 21, 22), "01");
    EXPECT_EQ(colonne(f, 1, 23, 38), "01404480202" + blanchi(5));
    EXPECT_EQ(colonne(f, 1, 39, 1897), blanchi(1859));

    EXPECT_EQ(colonne(f, 2, 1, 25), "B01404480202     00000001");
    EXPECT_EQ(colonne(f, 2, 26, 90), blanchi(65));
    // Two flags, one per column: the tests further down find 10 here for a cancellation and 01 for
    // a replacement, so 00 is the ordinary file.
    EXPECT_EQ(colonne(f, 2, 91, 92), "00");
    EXPECT_EQ(colonne(f, 2, 93, 136), blanchi(44));
    EXPECT_EQ(colonne(f, 2, 137, 196), "STUDIO ROSSI & ASSOCIATI" + blanchi(36));
    EXPECT_EQ(colonne(f, 2, 197, 296), "INFO@ROSSI.IT" + blanchi(87));
    EXPECT_EQ(colonne(f, 2, 297, 308), "0612345678" + blanchi(2));
    EXPECT_EQ(colonne(f, 2, 309, 320), blanchi(12));
    EXPECT_EQ(colonne(f, 2, 321, 336), "MRTNTN23M02D969P");
    EXPECT_EQ(colonne(f, 2, 337, 338), "01");
    EXPECT_EQ(colonne(f, 2, 339, 362), "MARTINI" + blanchi(17));
    EXPECT_EQ(colonne(f, 2, 363, 382), "ANTONIO" + blanchi(13));
    // The first eleven of these digits, columns 383 to 393, are the place of Text602, filled with
    // zeros when there is no declaring company. The intermediary test finds 12345678901 there.
    EXPECT_EQ(colonne(f, 2, 383, 411), "00000000000000000000000000201");
    EXPECT_EQ(colonne(f, 2, 412, 427), blanchi(16));
    // Zeros stand for the missing intermediary: one digit for the kind of commitment, eight for
    // its date and one closing flag. With an intermediary the same ten columns read 2150120161.
    EXPECT_EQ(colonne(f, 2, 428, 437), "0000000000");
    EXPECT_EQ(colonne(f, 2, 438, 1897), blanchi(1460));

    EXPECT_EQ(colonne(f, 3, 1, 46), "D01404480202     00000001RSYIOH75Q68Z251E00001");
    // The protocol takes 17 digits and the progressive number 6, 23 in all, zero-filled because an
    // ordinary certification has neither.
    EXPECT_EQ(colonne(f, 3, 47, 69), QByteArray(23, '0'));
    EXPECT_EQ(colonne(f, 3, 70, 88), blanchi(19));
    EXPECT_EQ(colonne(f, 3, 89, 89), "1");
    // Elements start at column 90 and follow one another without gaps: 19 of 24 characters fill
    // 456 columns, which is why the blanks checked below begin at 546. Text is set to the left,
    // dates and flags to the right. A value longer than 16 characters goes on in a second element
    // of the same code, where a plus sign takes the first place and leaves 15 for text.
    const std::vector<QByteArray> d1 = {
        el("DA001001", "01404480202" + blanchi(5)),
        el("DA001002", "STUDIO ROSSI & A"),
        el("DA001002", "+SSOCIATI" + blanchi(7)),
        el("DA001004", "ROMA" + blanchi(12)),
        el("DA001005", "RM" + blanchi(14)),
        el("DA001006", "00100" + blanchi(11)),
        el("DA001007", "VIA NAZIONALE 10"),
        el("DA001008", "0612345678" + blanchi(6)),
        el("DA001009", "INFO@ROSSI.IT" + blanchi(3)),
        el("DA001010", "691000" + blanchi(10)),
        el("DA002001", "RSYIOH75Q68Z251E"),
        el("DA002002", "ROSSI" + blanchi(11)),
        el("DA002003", "MARIO" + blanchi(11)),
        el("DA002004", "M" + blanchi(15)),
        el("DA002005", blanchi(8) + "12031945"),
        el("DA002006", "MILANO" + blanchi(10)),
        el("DA002007", "MI" + blanchi(14)),
        el("DA003001", blanchi(8) + "28022016"),
        el("DA003002", blanchi(15) + "1"),
    };
    EXPECT_EQ(elementi(f, 3), d1);
    EXPECT_EQ(colonne(f, 3, 546, 1897), blanchi(1352));

    EXPECT_EQ(colonne(f, 4, 1, 46), "H01404480202     00000001RSYIOH75Q68Z251E00001");
    EXPECT_EQ(colonne(f, 4, 47, 89), blanchi(43));
    // Four elements for a row of many columns: a cell left empty gives no element at all, so
    // positions in this list depend on which cells are filled.
    const std::vector<QByteArray> h1 = {
        el("AU001001", "A" + blanchi(15)),
        el("AU001004", blanchi(9) + "1000,00"),
        el("AU001008", blanchi(9) + "1000,00"),
        el("AU001009", blanchi(10) + "200,00"),
    };
    EXPECT_EQ(elementi(f, 4), h1);

    EXPECT_EQ(colonne(f, 5, 26, 46), "00618280499     00002");
    const std::vector<QByteArray> d2 = elementi(f, 5);
    // A company has no first name, sex or birth data, so five of the 19 elements of the first
    // recipient are missing. The ten of the declarant still come first, which puts the recipient's
    // code at index 10 and the name at 11.
    ASSERT_EQ(d2.size(), 14u);
    EXPECT_EQ(d2[10], el("DA002001", "00618280499" + blanchi(5)));
    EXPECT_EQ(d2[11], el("DA002002", "BIANCHI SRL" + blanchi(5)));
    EXPECT_EQ(elementi(f, 6).at(0), el("AU001001", "L1" + blanchi(14)));
    EXPECT_EQ(colonne(f, 6, 42, 46), "00002");

    EXPECT_EQ(colonne(f, 7, 1, 15), "Z" + blanchi(14));
    // Five counters of nine digits: one B record, zero, two D, zero, two H. They have to follow
    // the records actually written, as the cancellation test shows with its single D and no H.
    EXPECT_EQ(colonne(f, 7, 16, 60), "000000001000000000000000002000000000000000002");
    EXPECT_EQ(colonne(f, 7, 61, 1897), blanchi(1837));
}

// Every amount column of a recipient's row goes into its record H, the last one too.
TEST(CertificazioneFile, EachAmountColumnHasItsElement) {
    DatiCertificazione d = esempiocu::dati();
    // The value is the column's own number, so an amount placed in the wrong element is seen at
    // once. Column c goes to element c minus 19: column 23 gives AU001004, 32 gives AU001013 and
    // 42 gives AU001023. With the causal in front, the 20 amounts make 21 elements.
    for (int c = 23; c <= 42; ++c)
        d.XPLV1[0][c] = QStringLiteral("%1,00").arg(c);
    const std::vector<QByteArray> h = elementi(scrivi(d), 4);
    ASSERT_EQ(h.size(), 21u);
    EXPECT_EQ(h[0], el("AU001001", "A" + blanchi(15)));
    EXPECT_EQ(h[1], el("AU001004", blanchi(11) + "23,00"));
    EXPECT_EQ(h[10], el("AU001013", blanchi(11) + "32,00"));
    EXPECT_EQ(h[20], el("AU001023", blanchi(11) + "42,00"));
}

TEST(CertificazioneFile, CancellationReplacementAndIntermediary) {
    DatiCertificazione d = esempiocu::dati();
    d.Option10 = false, d.Option12 = true;
    d.Text650 = QStringLiteral("12345678901234567");
    d.Text651 = QStringLiteral("123");
    // A cancellation is for a single recipient, so the second row of the worked data has to go.
    d.XPLV1.pop_back();
    QByteArray f = scrivi(d);
    // Four records, A, B, D and Z: a cancelled certification carries no H, because it names what
    // is withdrawn and not its amounts.
    ASSERT_EQ(f.size(), 7600);
    EXPECT_EQ(colonne(f, 2, 91, 92), "10");
    EXPECT_EQ(colonne(f, 3, 1, 1), "D");
    // All 17 digits of the protocol are kept, and 123 is filled with zeros on the left up to six
    // digits.
    EXPECT_EQ(colonne(f, 3, 47, 69), "12345678901234567000123");
    // The letter of the kind of file falls in column 84: 14 blanks from column 70, then A here for
    // a cancellation. A replacement puts S in the same column.
    EXPECT_EQ(colonne(f, 3, 70, 89), blanchi(14) + "A" + blanchi(4) + "1");
    EXPECT_EQ(colonne(f, 4, 1, 1), "Z");
    EXPECT_EQ(colonne(f, 4, 34, 42), "000000001");
    EXPECT_EQ(colonne(f, 4, 52, 60), "000000000");

    d = esempiocu::dati();
    d.Option10 = false, d.Option11 = true;
    d.Text650 = QStringLiteral("42");
    f = scrivi(d);
    // A replacement keeps its amounts, so both D and H pairs are there again and the file has the
    // full seven records.
    ASSERT_EQ(f.size(), 13300);
    EXPECT_EQ(colonne(f, 2, 91, 92), "01");
    EXPECT_EQ(colonne(f, 3, 47, 69), "00000000000000042000000");
    EXPECT_EQ(colonne(f, 5, 84, 84), "S");
    EXPECT_EQ(colonne(f, 6, 1, 1), "H");

    // With an intermediary; a role left empty, a declaring company and long texts.
    d = esempiocu::dati();
    // Typed in small letters on purpose, as the file has to carry it in capitals. Its presence
    // also turns columns 21 and 22 of the first record from 01 into 10.
    d.text7 = QStringLiteral("vrdgpp60a01h501x");
    d.combo2 = QStringLiteral("Comunicazione predisposta da chi effettua l'invio");
    d.combo2scelta = 2;
    d.text9 = QStringLiteral("15/01/2016");
    d.Combo601.clear();
    d.Text602 = QStringLiteral("12345678901");
    d.Text8 = QStringLiteral("Via dei Quattro Cantoni 123456789012345");
    d.text500 = QStringLiteral("Rossi");
    d.XPLV1[0][22] = QStringLiteral("X");
    // An amount of zero that was entered is still a value and gets its element, unlike an empty
    // cell. Together with the X in column 22, which becomes AU001003 with a 1, it moves the
    // elements after them along: AU001005 is at index 3.
    d.XPLV1[0][24] = QStringLiteral("0,00");
    f = scrivi(d);
    EXPECT_EQ(colonne(f, 1, 21, 38), "10VRDGPP60A01H501X");
    EXPECT_EQ(colonne(f, 2, 337, 338), "00");
    EXPECT_EQ(colonne(f, 2, 383, 393), "12345678901");
    EXPECT_EQ(colonne(f, 2, 412, 437), "VRDGPP60A01H501X2150120161");
    const std::vector<QByteArray> e = elementi(f, 3);
    EXPECT_EQ(e[1], el("DA001002", "STUDIO ROSSI & A"));
    // text500 adds an element under the same code as the denomination, after its two pieces, so
    // from here on everything stands one place further than in the worked file and the address
    // starts at index 7.
    EXPECT_EQ(e[3], el("DA001002", "ROSSI" + blanchi(11)));
    // The address is cut at 16 characters with its trailing blank kept, and the next piece holds
    // the plus sign and 15 more, ending in the middle of the number.
    EXPECT_EQ(e[7], el("DA001007", "VIA DEI QUATTRO "));
    EXPECT_EQ(e[8], el("DA001007", "+CANTONI 1234567"));
    const std::vector<QByteArray> h = elementi(f, 4);
    EXPECT_EQ(h[1], el("AU001003", blanchi(15) + "1"));
    EXPECT_EQ(h[3], el("AU001005", blanchi(12) + "0,00"));
}

// Every box and every cell of the certification changed alike.
void ognitesto(DatiCertificazione& d, const std::function<QString(const QString&)>& cambia) {
    // Pointers to the members let one loop change them in place. A text field added to
    // DatiCertificazione has to be added here as well, or the control character test passes
    // without covering it. The protocol boxes and the two combos stay as they are.
    QString* const caselle[] = {&d.text1,   &d.text3,  &d.text500, &d.Text501, &d.Text4,
                                &d.Text5,   &d.Text6,  &d.Text8,   &d.Text8A,  &d.Text8b,
                                &d.Text9a,  &d.Text9b, &d.Text601, &d.Text605, &d.Text606,
                                &d.Text602, &d.text7,  &d.text9,   &d.Text9x};
    for (QString* t : caselle)
        *t = cambia(*t);
    for (QStringList& riga : d.XPLV1)
        for (QString& c : riga)
            c = cambia(c);
}

TEST(CertificazioneFile, ControlCharactersGoAsBlanksInEveryRecord) {
    // Both kinds of agent, an intermediary, the advance flag: every record and element kind.
    DatiCertificazione base = esempiocu::dati();
    base.text500 = QStringLiteral("De Luca");
    base.Text501 = QStringLiteral("Anna Maria");
    base.text7 = QStringLiteral("INTRM80A01H501Z");
    base.combo2 = QStringLiteral("Comunicazione predisposta dal contribuente");
    base.combo2scelta = 1;
    base.text9 = QStringLiteral("15/02/2016");
    base.XPLV1[0][22] = QStringLiteral("X");
    base.XPLV1[0][17] = QStringLiteral("Via Giuseppe Garibaldi 12 scala B");
    // Two copies of the same data, one with control characters and one with two plain blanks at
    // the end of each text. If control characters come out as blanks, the two files must be equal
    // byte for byte.
    DatiCertificazione sporca = base, pulita = base;
    ognitesto(sporca, testsupport::concontrollo);
    ognitesto(pulita, [](const QString& t) { return t + QStringLiteral("  "); });
    const QByteArray f = scrivi(sporca);
    // One line feed for each 1900 bytes: a line feed let through from a text would add to the
    // count and split a record for whoever reads the file by lines.
    ASSERT_EQ(f.count('\n'), f.size() / 1900);
    EXPECT_EQ(testsupport::recordconcontrollo(f), std::vector<int>());
    EXPECT_EQ(f, scrivi(pulita));
    EXPECT_EQ(colonne(f, 2, 137, 196), "STUDIO ROSSI & ASSOCIATI" + blanchi(36));
    const std::vector<QByteArray> h = elementi(f, 4);
    // The advance flag has to be recognised even with control characters around its X; losing it
    // would drop the element without any other sign.
    EXPECT_NE(std::find(h.begin(), h.end(), el("AU001003", blanchi(15) + "1")), h.end());
}

class CertificazioneScrittura : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // The path is pointed at the test's own folder before anything is written, and messages
        // are collected from here on, so no window waits for an answer.
        cartelladati = QString::fromStdString(folder());
        messaggiotest::attiva();
    }
    void TearDown() override {
        messaggiotest::disattiva();
        DataFolderTest::TearDown();
    }
    QStringList filescritti() const {
        // A folder that does not exist gives an empty list too, so an empty result means nothing
        // was written, whether or not the folder was made.
        return QDir(cartelladati + QStringLiteral("CU2016")).entryList(QDir::Files);
    }
    static QByteArray leggi(const QString& percorso) {
        QFile file(percorso);
        // A file that cannot be opened reads as empty, so compare the result with contents known
        // not to be empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(CertificazioneScrittura, EachCheckRefusesWithItsMessageAndWritesNothing) {
    using Modifica = std::function<void(DatiCertificazione&)>;
    // Makes a cancellation that passes the checks: protocol, progressive number and a single
    // recipient. The cases built on it then break one thing, so that the message can come from
    // that check alone.
    const auto annulla = [](DatiCertificazione& d) {
        d.Option10 = false, d.Option12 = true;
        d.Text650 = QStringLiteral("1"), d.Text651 = QStringLiteral("1");
        d.XPLV1.pop_back();
    };
    // Each case spoils one part of valid data. An intermediary is tried once without its date and
    // once without its kind of commitment, a date mask with no digits counts as missing, and rows
    // are numbered from 1 in the messages, so XPLV1[1] is reported as row 2.
    const struct {
        Modifica modifica;
        const char* messaggio;
    } casi[] = {
        {[](auto& d) { d.text1 = QStringLiteral("  "); },
         "Non è stato inserito il codice fiscale. Il file non viene generato."},
        {[](auto& d) { d.text1 = QStringLiteral("../x"); },
         "Il codice fiscale contiene caratteri non validi"},
        {[](auto& d) { d.text3 = QStringLiteral(" "); }, "Non è stata inserita la denominazione"},
        {[](auto& d) { d.text7 = QStringLiteral("x"), d.combo2 = QStringLiteral("c"); },
         "Non è stata inserita la data dell'impegno"},
        {[](auto& d) { d.text7 = QStringLiteral("x"), d.text9 = QStringLiteral("01/02/2016"); },
         "Non è stato selezionato il tipo di impegno a trasmettere la dichiarazione"},
        {[](auto& d) { d.Text9x = QStringLiteral("__/__/____"); },
         "Non è stata inserita la data della certificazione"},
        {[](auto& d) { d.XPLV1.clear(); }, "Non è stato inserito nessun dato certificazione"},
        {[&](auto& d) { annulla(d), d.XPLV1.push_back(esempiocu::bianchi()); },
         "In caso di annullamento deve essere inserito un solo nominativo corrispondente alla "
         "certificazione da annullare"},
        {[&](auto& d) { annulla(d), d.Text650.clear(); },
         "In caso di annullamento certificazione deve essere inserito il protocollo"},
        {[&](auto& d) { annulla(d), d.Text651.clear(); },
         "In caso di annullamento certificazione deve essere inserito il progressivo"},
        {[](auto& d) { d.XPLV1[1][0] = QStringLiteral(" \t "); },
         "Certificazione lavoro autonomo, riga 2: non è stato inserito il codice fiscale del "
         "percipiente. Il file non viene generato."},
        {[&](auto& d) { annulla(d), d.XPLV1[0][0].clear(); },
         "Certificazione lavoro autonomo, riga 1: non è stato inserito il codice fiscale del "
         "percipiente. Il file non viene generato."},
    };
    QStringList visti;
    for (const auto& c : casi) {
        DatiCertificazione d = esempiocu::dati();
        c.modifica(d);
        EXPECT_EQ(generacertificazione(d), QString()) << c.messaggio;
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u) << c.messaggio;
        EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
        // prendi hands over the messages and empties the list, which is why the next round can
        // again expect exactly one.
        const QStringList mostrati = messaggiotest::prendi();
        ASSERT_EQ(mostrati, QStringList(QString::fromUtf8(c.messaggio)));
        visti << mostrati;
    }
    // removeDuplicates returns how many entries it took out, so zero proves that no two cases
    // share a message.
    EXPECT_EQ(visti.removeDuplicates(), 0);
    EXPECT_EQ(filescritti(), QStringList());
    // A cancellation names the one recipient it cancels: none is refused as two are.
    DatiCertificazione d = esempiocu::dati();
    annulla(d);
    // With no rows at all both the check for missing data and the one for a single name could
    // speak; in a cancellation the second has to win.
    d.XPLV1.clear();
    EXPECT_EQ(controllacertificazione(d),
              "In caso di annullamento deve essere inserito un solo nominativo corrispondente "
              "alla certificazione da annullare");
    // A replacement needs no protocol.
    d = esempiocu::dati();
    d.Option10 = false, d.Option11 = true;
    EXPECT_EQ(controllacertificazione(d), QString());
}

TEST_F(CertificazioneScrittura, TheFileUnderTheTrimmedCodeAndTheOverwriteQuestion) {
    DatiCertificazione d = esempiocu::dati();
    d.text1 = QStringLiteral(" 01404480202 ");
    const QString percorso = generacertificazione(d);
    EXPECT_EQ(percorso, cartelladati + QStringLiteral("CU2016/01404480202.cur"));
    EXPECT_EQ(percorsocertificazione(d.text1), percorso);
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList(QStringLiteral(
                  "Operazione effettuata. Il file è stato salvato nel percorso indicato.")));
    const QByteArray primo = leggi(percorso);
    EXPECT_EQ(primo, scrivi(esempiocu::dati()));

    // With one recipient less the new contents differ from those on disk, so a refused overwrite
    // and a confirmed one can be told apart.
    d.XPLV1.pop_back();
    messaggiotest::accoda(RispostaNo);
    EXPECT_EQ(generacertificazione(d), QString());
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo,
              QStringLiteral("Esiste già un file con lo stesso nome, sovrascrivere?"));
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 292);
    messaggiotest::pulisci();
    EXPECT_EQ(leggi(percorso), primo);

    messaggiotest::accoda(RispostaSi);
    EXPECT_EQ(generacertificazione(d), percorso);
    // Five records now: A, B, one D and H pair, and Z. The shorter file has replaced the longer
    // one completely, with no tail of the old 13300 bytes.
    EXPECT_EQ(leggi(percorso).size(), 1900 * 5);
    EXPECT_EQ(filescritti(), QStringList({"01404480202.cur"}));
}

TEST_F(CertificazioneScrittura, ACharacterTheFileCannotCarryIsRefusedWhereItStands) {
    using Modifica = std::function<void(DatiCertificazione&)>;
    // The message names the box, or the row for a recipient's cell, and quotes the character as it
    // was typed, though the file itself is in capitals.
    const struct {
        Modifica modifica;
        const char* messaggio;
    } casi[] = {
        {[](auto& d) { d.text3 = QStringLiteral("Studio Wałęsa"); },
         "Dati contribuente, Denominazione: il carattere \"ł\" non può essere salvato"},
        {[](auto& d) { d.Text605 = QStringLiteral("Ōsaka"); },
         "Dati contribuente, Cognome del rappresentante firmatario: il carattere \"Ō\" non può "
         "essere salvato"},
        {[](auto& d) { d.Text9b = QStringLiteral("µ@studio.it"); },
         "Dati contribuente, Email: il carattere \"µ\" non può essere salvato"},
        {[](auto& d) { d.XPLV1[1][1] = QStringLiteral("WAŁĘSA SRL"); },
         "Certificazione lavoro autonomo, riga 2: il carattere \"Ł\" non può essere salvato"},
    };
    for (const auto& c : casi) {
        DatiCertificazione d = esempiocu::dati();
        c.modifica(d);
        EXPECT_EQ(generacertificazione(d), QString()) << c.messaggio;
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u) << c.messaggio;
        EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
        EXPECT_EQ(messaggiotest::prendi(), QStringList(QString::fromUtf8(c.messaggio)));
    }
    EXPECT_EQ(filescritti(), QStringList());
    DatiCertificazione d = esempiocu::dati();
    // Accented letters, the curly apostrophe and the euro sign do go into the file, and the line
    // feed is no reason to refuse, since control characters are written as blanks.
    d.text3 = QStringLiteral("Società Nicolò D’Amico €\n");
    EXPECT_FALSE(generacertificazione(d).isEmpty());
}

// Once the file is in place it is saved, the disk's warning shown when the folder's sync after
// the rename fails; a failure before (the file's own sync) says not saved and leaves the old.
TEST_F(CertificazioneScrittura, AFileInPlaceIsSavedWithTheDisksWarningOneNotYetIsNot) {
    const QString percorso = generacertificazione(esempiocu::dati());
    ASSERT_FALSE(percorso.isEmpty());
    messaggiotest::pulisci();
    const std::string cartella = (cartelladati + QStringLiteral("CU2016")).toStdString();
    const QString fatto =
        QStringLiteral("Operazione effettuata. Il file è stato salvato nel percorso indicato.");
    for (const auto& c : testsupport::guastisalvataggio) {
        SCOPED_TRACE(testsupport::descrizione(c));
        const QByteArray prima = leggi(percorso);
        DatiCertificazione d = esempiocu::dati();
        d.XPLV1.pop_back();
        // The data must differ from what is on disk, or an old file left in place would look like
        // a new one. If the disk holds the short file of 9500 bytes, the full one of 13300 is
        // written, otherwise the short one; after a failed save the choice stays the same.
        if (prima.size() < scrivicertificazione(esempiocu::dati()).size()) d = esempiocu::dati();
        messaggiotest::accoda(RispostaSi);
        const QString esito = testsupport::conguasto(c, cartella, percorso.toStdString(),
                                                     [&] { return generacertificazione(d); });
        QStringList testi = messaggiotest::prendi();
        ASSERT_FALSE(testi.isEmpty());
        testi.removeFirst(); // the overwrite question
        // The two outcomes are opposites: with the folder's fault the path comes back and the new
        // bytes are on disk, with the others the path is empty and the old bytes are untouched.
        if (c.cartella) {
            EXPECT_EQ(esito, percorso);
            EXPECT_EQ(testi, QStringList({testsupport::salvatoconavviso(percorso), fatto}));
            EXPECT_EQ(leggi(percorso), scrivicertificazione(d));
        } else {
            EXPECT_EQ(esito, QString());
            EXPECT_EQ(testi, QStringList({testsupport::nonsalvato(percorso, c.errore)}));
            EXPECT_EQ(leggi(percorso), prima);
        }
        // A single name in the folder means that no temporary file is left behind, whichever step
        // failed.
        EXPECT_EQ(filescritti(), QStringList({"01404480202.cur"}));
    }
}

TEST_F(CertificazioneScrittura, AFolderThatCannotBeWrittenLeavesEverythingAsItWas) {
    // A plain file takes the name of the folder, so the folder can be neither created nor entered.
    // Its contents are read again at the end to show that it was not replaced.
    QFile segnaposto(cartelladati + QStringLiteral("CU2016"));
    ASSERT_TRUE(segnaposto.open(QIODevice::WriteOnly));
    segnaposto.write("non una cartella");
    segnaposto.close();
    EXPECT_EQ(generacertificazione(esempiocu::dati()), QString());
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, QStringLiteral("Errore"));
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
    EXPECT_EQ(leggi(cartelladati + QStringLiteral("CU2016")), "non una cartella");
}

} // namespace
