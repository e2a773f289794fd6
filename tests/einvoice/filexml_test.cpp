/*
 * Tests the writing of the electronic invoice, from the encoding of single values to the finished
 * file on disk. The fixture builds the worked invoice anew for each test; a test then changes a
 * few fields and either has the file written and checked against the schema and the exchange
 * rules, or expects one message and nothing written. The later tests make the disk fail at chosen
 * points and look at what is left: the invoice file, the seller data file, the label and the
 * messages. The message list and the disk's fault hooks are shared by the whole program, so they
 * have to be emptied or taken off before the next step counts on them.
 */
#include "common/erroresistema.h"
#include "einvoice/calcoli.h"
#include "einvoice/daticedente.h"
#include "einvoice/fatturaesempio.h"
#include "einvoice/filexml.h"
#include "einvoice/salvataggi.h"
#include "support/azienda.h"
#include "support/permessi.h"
#include "support/regolescambio.h"
#include "support/salvataggioguasto.h"
#include "support/sistemafile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cerrno>
#include <functional>

namespace {

using esempio::indicedi;
using esempio::leggi;

// Holds the state a test changes, and the two ways a test ends: scrivi() for a state that must
// give a file, rifiuto() for one that must be turned down.
class FileXml : public testsupport::AziendaTest {
protected:
    // The order matters: the base fixture first, then the folders and the attachment, then the
    // state that points to them. The messages are cleared last, so that a test counts just its
    // own.
    void SetUp() override {
        AziendaTest::SetUp();
        esempio::preparacartelle();
        s = esempio::fattura();
        messaggiotest::pulisci();
    }

    // Writes the state's file, then checks it as the exchange system would.
    QByteArray scrivi() {
        // Expectations rather than assertions, so that a refusal is reported with the text of its
        // messages and the function can still return its bytes, empty if there is no file.
        EXPECT_EQ(generafilexml(s), EsitoXml::Scritto)
            << messaggiotest::testi().join(" | ").toStdString();
        // The path is worked out from the state each time, because a test may have changed the
        // sender's code or the progressive number, and both are part of the name.
        const QString percorso = percorsofilexml(s);
        const QByteArray byte = leggi(percorso);
        // An empty text from the schema check and an empty list from the exchange rules mean that
        // nothing was found; otherwise the failure prints what was.
        EXPECT_EQ(testsupport::validaschema(percorso), QString());
        EXPECT_EQ(testsupport::regolescambio(byte), QStringList());
        return byte;
    }
    // The refusal of the state: its one message, nothing written.
    QString rifiuto() {
        // A file left by an earlier scrivi() would make the check below fail, so it goes first;
        // after that, a file under this name can only come from this call.
        QFile::remove(percorsofilexml(s));
        // The label tells where the last file was saved, so a refusal must leave it as it was.
        const QString etichetta = s.LabelXXX;
        EXPECT_EQ(generafilexml(s), EsitoXml::NonScritto);
        EXPECT_FALSE(QFile::exists(percorsofilexml(s)));
        EXPECT_EQ(s.LabelXXX, etichetta);
        const auto m = messaggiotest::mostrati();
        messaggiotest::pulisci();
        // With no message or more than one, the count is returned in place of a text: it equals
        // none of the expected messages, so the caller's comparison fails and shows how many there
        // were.
        if (m.size() != 1) return QStringLiteral("%1 messaggi").arg(m.size());
        EXPECT_EQ(m[0].stile, 48);
        return m[0].testo;
    }

    StatoFattura s;
};

// The second argument says whether accented letters become numeric references: è turns into &#232;
// with it, while ì stays as it is without. The signs & and < are encoded either way, and ë, # and
// ^ pass unchanged. The ampersand has to be replaced before the references are put in, or è would
// end as &#38;#232;. The last case shows that text already encoded is encoded again, so a value
// must go through once and no more.
TEST(Codifica, ValuesAndDates) {
    const struct {
        const char* valore;
        bool lettere;
        const char* file;
    } casi[] = {
        {"Caffè & Co", true, "Caff&#232; &#38; Co"},
        {"Via Roma #3; & C.", true, "Via Roma #3; &#38; C."},
        {"art. 10 <c.1>", false, "art. 10 &lt;c.1&gt;"},
        {"ÈÉ", true, "&#200;&#201;"},
        {"°", true, "&#176;"},
        {"^", true, "^"},
        {"ë", true, "ë"},
        {"Forlì", false, "Forlì"},
        {"&#38;", true, "&#38;#38;"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(codificacaratteri(QString::fromUtf8(c.valore), c.lettere),
                  QString::fromUtf8(c.file))
            << c.valore;
    // A letter left alone still has to leave as UTF-8, two bytes for ë.
    EXPECT_EQ(codificacaratteri(QStringLiteral("ë")).toUtf8(), QByteArray("\xC3\xAB"));
    EXPECT_EQ(dataconlineette(QStringLiteral("25/03/2014")), QStringLiteral("2014-03-25"));
    // An empty date gives the two hyphens of its empty parts, not an empty text: whether a date is
    // there has to be settled before this is called.
    EXPECT_EQ(dataconlineette(QString()), QStringLiteral("--"));
}

// Size, line ends and hash are fixed here apart from fileatteso(), so a change to the code and to
// the expected text together still fails. A wanted change of format means updating all of them.
// Equal counts of CR LF and of LF show that no line ends in a bare LF.
TEST_F(FileXml, TheWorkedInvoiceByteForByte) {
    const QByteArray byte = scrivi();
    EXPECT_EQ(percorsofilexml(s), esempio::percorsoatteso());
    EXPECT_EQ(byte.size(), 4584);
    EXPECT_EQ(byte.count("\r\n"), 148);
    EXPECT_EQ(byte.count('\n'), 148);
    EXPECT_EQ(QCryptographicHash::hash(byte, QCryptographicHash::Sha256).toHex(),
              "9d570866cf329ac341c172d69cb8961bced7d670c3fc4aefa5afe0accd2d99d2");
    // Repeats the comparison as text, because a failure here shows the lines that differ, which
    // the hash can't.
    EXPECT_EQ(QString::fromUtf8(byte), QString::fromUtf8(esempio::fileatteso()));
    EXPECT_EQ(s.LabelXXX, QStringLiteral("il file è stato salvato nella cartella: ") +
                              esempio::percorsoatteso());
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // The seller data are kept for the next invoice.
    StatoFattura letto;
    // Loads into a fresh state, so the values can only come from the file that writing the invoice
    // left behind.
    caricadaticedente(letto);
    EXPECT_EQ(letto.Text401, s.Text401);
    EXPECT_TRUE(letto.Option2);
    // Again: the same bytes, the file replaced without a question.
    EXPECT_EQ(scrivi(), byte);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

// The seller data kept for the next invoice that the disk cannot read are told so, with the
// file and the reason, rather than opening the invoice as if none were kept.
TEST_F(FileXml, SellerDataTheDiskCannotReadAreToldAsTheDisksError) {
    // Writing the invoice first is what creates the seller data file; without it there would be
    // nothing for the disk to fail on.
    scrivi();
    messaggiotest::pulisci();
    const std::string cedente = filedaticedente().toStdString();
    // The hook is asked about each read with the file's path and answers with an error number, or
    // 0 to let it go on; here just the seller data file fails.
    sistemafile::guastolettura(
        [&](const std::string& percorso, long long) { return percorso == cedente ? EIO : 0; });
    const StatoFattura aperta = aperturafattura();
    // Taken off before the first assertion, which could leave the test with the hook still in
    // place and holding a reference to a local string.
    sistemafile::guastolettura({});
    const auto m = messaggiotest::mostrati();
    ASSERT_EQ(m.size(), 1U);
    EXPECT_EQ(m[0].testo, QStringLiteral("Impossibile leggere il file ") +
                              QDir::toNativeSeparators(filedaticedente()) +
                              QStringLiteral(": errore di lettura o scrittura sul disco"));
    EXPECT_TRUE(aperta.Text401.isEmpty());
    messaggiotest::pulisci();
    // The same call with the disk well again finds the data, so the failed read did the file no
    // harm.
    EXPECT_EQ(aperturafattura().Text401, s.Text401);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

// The fixture made the folders when there was no stylesheet, so they are made again once it is in
// the data folder; that call puts the copy beside the invoices. The file is closed first so that
// its content is there to copy. The instruction must sit between the XML declaration and the root
// element, and the worked invoice, without a copy, has none.
TEST_F(FileXml, TheStylesheetIsNamedOnlyWhenItsCopyIsThere) {
    QFile f(cartelladati + QStringLiteral("fatturapa_v1.2.xsl"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<xsl:stylesheet/>");
    f.close();
    creacartellefatturepa();
    const QByteArray byte = scrivi();
    EXPECT_TRUE(byte.contains(
        "\r\n<?xml-stylesheet type=\"text/xsl\" href=\"fatturapa_v1.2.xsl\" ?>\r\n<p:Fattura"));
}

// Fixture invoices: each written, valid against the schema and passing the exchange rules.
TEST_F(FileXml, EveryKindOfInvoiceIsValid) {
    using Modifica = std::function<void(StatoFattura&)>;
    // Cases that change rates, rows or funds call this last, since the old summary would no longer
    // match them. The summary is emptied first so that it is built from the new amounts alone. The
    // assertion leaves just this lambda, not the test.
    const auto rifai = [](StatoFattura& x) {
        x.XPLV6.clear();
        ASSERT_TRUE(caricariepilogo(x));
        messaggiotest::pulisci();
    };
    // The cells go by position: 0 is the description, 2 the quantity, 5 the amount, 6 the rate, 7
    // the nature, 10 the withholding mark, 11 the type. With quantity 1,00 the price and the
    // amount are the same text, so the row passes the amount check.
    const auto lineaa = [](StatoFattura& x, const char* aliquota, const char* natura,
                           const char* importo) {
        x.XPLV4.push_back({QStringLiteral("Altro"), QString(), QStringLiteral("1,00"),
                           QString::fromLatin1(importo), QString(), QString::fromLatin1(importo),
                           QString::fromLatin1(aliquota), QString::fromUtf8(natura), QString(),
                           QString(), QString(), QString(), QString(), QString(), QString(),
                           QString()});
    };
    const std::pair<const char*, Modifica> casi[] = {
        {"company seller with REA",
         [](StatoFattura& x) {
             // A company needs Option2 off as well as Option1 on. The register data come out as
             // office FC, number 123456 and capital 10000.00; position 1 of Combo2 gives SU and
             // position 2 of Combo3 gives LN, checked after the loop's write.
             x.Option1 = true;
             x.Option2 = false;
             x.Text452 = QStringLiteral("FC");
             x.Text451 = QStringLiteral("123456");
             x.Text453 = QStringLiteral("10000,00");
             x.Combo2 = 1;
             x.Combo3 = 2;
         }},
        {"two funds, stamp, Art73, deferred VAT",
         [&](StatoFattura& x) {
             // The second fund is taken on the first one's contribution too: 950,00 + 38,00 =
             // 988,00, and 4% of it is 39,52. Deferred VAT can't stand with split payment, so
             // Check10x goes off before Check10 is of use.
             x.Check5w = true;
             x.Combo6w = indicedi(casseprevidenza(), "TC22");
             x.Text320w = QStringLiteral("4,00");
             x.Text321w = QStringLiteral("39,52");
             x.Text323w = QStringLiteral("22,00");
             x.Check4 = true;
             x.Text311 = QStringLiteral("2,00");
             x.Check8 = true;
             x.Check10x = false;
             x.Check10 = true;
             rifai(x);
         }},
        {"rate 0 with N2.2 and its reference",
         [&](StatoFattura& x) {
             lineaa(x, "0,00", "N2.2 Non soggette - altri casi", "100,00");
             rifai(x);
             // Written after the summary is rebuilt, which would have thrown it away, and into the
             // last row, where the new rate's line lands.
             x.XPLV6.back()[5] = QStringLiteral("Art. 7 DPR 633/72");
         }},
        {"fund at 0 N4, fund at 10 without a line at 10",
         [&](StatoFattura& x) {
             // Neither rate belongs to an invoice row, so their summary rows have to come from the
             // funds alone: the first at 0 with nature N4, the second at 10, where 2% of 950,00 is
             // 19,00.
             x.Text323 = QStringLiteral("0,00");
             x.Combo7 = indicedi(nature(), "N4");
             x.Check5w = true;
             x.Combo6w = indicedi(casseprevidenza(), "TC22");
             x.Text320w = QStringLiteral("2,00");
             x.Text321w = QStringLiteral("19,00");
             x.Text323w = QStringLiteral("10,00");
             rifai(x);
         }},
        {"four reference lists and a DDT",
         [](StatoFattura& x) {
             // The order list already has its row from the worked invoice, so filling these three
             // makes four. Each new row refers to invoice row 2, which must exist or the invoice
             // is refused.
             for (Righe* l : {&x.XPLV2, &x.XPLV3, &x.XPLV5})
                 l->push_back({QStringLiteral("2"), QStringLiteral("DOC-1"),
                               QStringLiteral("03/01/2024"), QStringLiteral("5"),
                               QStringLiteral("Commessa"), QString(), QString(), QString()});
             x.XPLV8.push_back(
                 {QStringLiteral("DDT7"), QStringLiteral("10/03/2024"), QStringLiteral("1")});
         }},
        {"a payment with all its cells",
         [](StatoFattura& x) {
             // Added after the payment already there, so the file has two. The tax code is in
             // lower case and the surname accented, to take both through conversion as well as
             // through the schema.
             x.XPLV7.push_back(
                 {QStringLiteral("MP05 bonifico"), QStringLiteral("Mario Rossi"),
                  QStringLiteral("15/03/2024"), QStringLiteral("30"), QStringLiteral("14/04/2024"),
                  QStringLiteral("10,00"), QStringLiteral("UP1"), QString::fromUtf8("Rossì"),
                  QStringLiteral("Mario"), QStringLiteral("rssmra80a01h501u"),
                  QStringLiteral("Dott."), QStringLiteral("IT60X0542811101000000123456"),
                  QStringLiteral("1,00"), QStringLiteral("01/04/2024"), QStringLiteral("2,00"),
                  QStringLiteral("20/04/2024"), QStringLiteral("PAG-1"), QString()});
         }},
        {"register number in the number",
         [](StatoFattura& x) {
             x.Check2 = true;
             x.Text2n = QStringLiteral("1");
             x.Text1n = QStringLiteral("5");
         }},
        {"no attachment", [](StatoFattura& x) { x.Check750 = false; }},
        {"the signs",
         [](StatoFattura& x) {
             // Signs that need encoding stand beside signs that don't, in fields that are written
             // by different parts of the file: the buyer, the reason, a row's description and the
             // attachment's.
             x.Text201 = QString::fromUtf8("A < B > C & D; #1 °2 ^3 È");
             x.Text220 = QString::fromUtf8("<>&;#°^È");
             x.XPLV4[0][0] = QString::fromUtf8("È <a> & b; #c °d ^e");
             x.Text753 = QString::fromUtf8("<&>");
         }},
    };
    // Each case starts from this copy, since writing changes the state as well as the case does;
    // without it one case's changes would carry over into the next.
    const StatoFattura base = s;
    for (const auto& [nome, modifica] : casi) {
        SCOPED_TRACE(nome);
        s = base;
        modifica(s);
        const QByteArray byte = scrivi();
        EXPECT_FALSE(byte.isEmpty());
        // The name is made a string because comparing two character pointers would compare
        // addresses. The names act as keys here: a case renamed in the table must be renamed below
        // too, or its extra check is skipped without a word.
        if (std::string(nome) == "register number in the number") {
            // The register's 1 is followed by the invoice's 5 filled to five digits, 00005, which
            // gives 100005.
            EXPECT_TRUE(byte.contains("<Numero>100005</Numero>"));
        }
        if (std::string(nome) == "no attachment") {
            EXPECT_FALSE(byte.contains("<Allegati>"));
        }
        if (std::string(nome) == "the signs") {
            EXPECT_TRUE(byte.contains("<Denominazione>A &lt; B &gt; C &#38; D; #1 &#176;2 ^3 "
                                      "&#200;</Denominazione>"));
        }
        if (std::string(nome) == "company seller with REA") {
            EXPECT_TRUE(byte.contains("<IscrizioneREA>\r\n<Ufficio>FC</Ufficio>\r\n<NumeroREA>"
                                      "123456</NumeroREA>\r\n<CapitaleSociale>10000.00</"
                                      "CapitaleSociale>\r\n<SocioUnico>SU</SocioUnico>\r\n<"
                                      "StatoLiquidazione>LN</StatoLiquidazione>"));
        }
    }
}

// Checks the wrapping of the encoded text as well as its content, on a megabyte of bytes of every
// kind. The fixed seed gives the same bytes at each run, so a failure can be repeated.
TEST_F(FileXml, ALargeBinaryAttachmentDecodesBack) {
    QByteArray dati(1 << 20, Qt::Uninitialized);
    QRandomGenerator g(38);
    for (char& c : dati)
        c = static_cast<char>(g.bounded(256));
    QFile f(cartelladati + QStringLiteral("grande.bin"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dati);
    f.close();
    s.Text750 = f.fileName();
    const QByteArray byte = scrivi();
    // The 14 are the twelve characters of the opening tag and its CR LF, so the text starts with
    // the first encoded line.
    const qsizetype inizio = byte.indexOf("<Attachment>\r\n") + 14;
    const qsizetype fine = byte.indexOf("</Attachment>");
    const QByteArray testo = byte.mid(inizio, fine - inizio);
    // The text ends in CR LF, so the split gives an empty last piece; taking one less than the
    // count of line feeds leaves that out and the last real line too, which may be short. The 77
    // are 76 characters and the CR. Here 1048576 bytes make 18396 full lines of 57 bytes, and the
    // 4 left over give a last line of 8 characters.
    for (const QByteArray& l : testo.split('\n').mid(0, testo.count('\n') - 1))
        EXPECT_EQ(l.size(), 77);
    // The line ends are taken out of a copy, because replace() works in place.
    EXPECT_EQ(QByteArray::fromBase64(QByteArray(testo).replace("\r\n", "")), dati);
}

// The exchange system discards a file over 5 MB: an attachment that takes the invoice past it
// is refused before it is read, however large, and one that keeps it within is written.
TEST_F(FileXml, AnAttachmentThatTakesTheFilePastFiveMegabytesIsRefusedUnread) {
    QFile f(cartelladati + QStringLiteral("allegato.bin"));
    // Sets the attachment to n zero bytes under the same name, so that between one size and the
    // next nothing else in the invoice changes length. Truncating first means that nothing is left
    // of the size before.
    const auto dimensione = [&](qint64 n) {
        f.close();
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_TRUE(f.resize(n)); // sparse: no disk taken
        f.close();
    };
    s.Text750 = f.fileName();
    dimensione(0);
    // With an empty attachment the file has just its fixed part, to which the encoded bytes are
    // added below.
    const qint64 senza = scrivi().size();
    // The most bytes that keep it within: 57 a line of 76 characters and its end, the last
    // line shorter.
    constexpr qint64 limite = 5LL * 1024 * 1024;
    // Four characters for each three bytes begun, and a CR LF for each 57 bytes begun. So 57 bytes
    // take 76 + 2 = 78, and 58 take 80 + 4 = 84.
    const auto base64 = [](qint64 n) { return (n + 2) / 3 * 4 + (n + 56) / 57 * 2; };
    // Starts from the whole lines that fit, 78 characters for 57 bytes, and goes up a byte at a
    // time from there. The encoded size doesn't fall as n grows, so the first byte that doesn't
    // fit ends the search.
    qint64 entro = (limite - senza) / 78 * 57;
    while (senza + base64(entro + 1) <= limite)
        ++entro;
    dimensione(entro);
    const qint64 scritto = scrivi().size();
    EXPECT_EQ(scritto, senza + base64(entro));
    // One byte more adds at most six characters, four of base64 and a new line's end, as from 57
    // to 58. Since that byte would pass the limit, the file must be less than six short of it.
    EXPECT_GT(scritto, limite - 6);
    const QString troppo =
        QStringLiteral("Il file da allegare è troppo grande: con esso il file della fattura "
                       "supera i 5 MB che il Sistema di Interscambio accetta: ") +
        f.fileName();
    // One byte too many, then well over, then 3 GB: the last is beyond what a signed 32-bit number
    // holds, so the size has to be reckoned in 64 bits, and a program that read the file before
    // refusing it would show in time and memory.
    for (const qint64 n : {entro + 1, 6LL * 1024 * 1024, 3LL * 1024 * 1024 * 1024}) {
        SCOPED_TRACE(n);
        dimensione(n);
        EXPECT_EQ(rifiuto(), troppo);
    }
}

// The table's order is the order of the checks: moving a check in the program means moving its
// line here. Blanks count as a sender's code not given and 0 as an invoice number not given.
TEST_F(FileXml, ThePartsTenChecksInOrder) {
    // Each state breaks its check and every later one; the message is the check's own.
    const std::pair<std::function<void(StatoFattura&)>, const char*> casi[] = {
        {[](StatoFattura& x) { x.Text990.clear(); },
         "Non è stato inserito il numero progressivo invio"},
        {[](StatoFattura& x) { x.Text900 = QStringLiteral("  "); },
         "Non è stato inserito il c.f. del soggetto trasmittente"},
        {[](StatoFattura& x) { x.text2.clear(); }, "Non è stata inserita la p.iva del cedente"},
        {[](StatoFattura& x) { x.Text250.clear(); }, "Non è stato inserito il codice destinatario"},
        {[](StatoFattura& x) { x.Text1n = QStringLiteral("0"); },
         "Non è stato inserito il numero fattura"},
        {[](StatoFattura& x) { x.XPLV6.clear(); }, "Non sono stati inseriti i dati di riepilogo"},
        {[](StatoFattura& x) { x.XPLV7.clear(); }, "Non sono stati inseriti i dati del pagamento"},
        {[](StatoFattura& x) { x.Option2 = false; },
         "Non è stato selezionato persona giuridica/fisica"},
        {[](StatoFattura& x) { x.Text750.clear(); }, "Non è stato inserito il file da allegare"},
        {[](StatoFattura& x) { x.Text751.clear(); }, "Non è stato inserito il nome dell'allegato"},
    };
    // Goes from the last check to the first, breaking one more each time, so for each n the checks
    // from n on all fail and the message must be that of n. The state isn't restored between
    // rounds; breaking the later ones again changes nothing.
    for (int n = 9; n >= 0; --n) {
        StatoFattura x = s;
        for (int i = n; i < 10; ++i)
            casi[i].first(x);
        s = x;
        EXPECT_EQ(rifiuto(), QString::fromUtf8(casi[n].second)) << n;
    }
}

TEST_F(FileXml, TheAddedChecks) {
    // Each case makes one change to an invoice that passes, so the message can be put down to it.
    // In 01404480203 just the check digit is wrong. In 01234561015 it fits: the odd places give
    // 12, the doubled even ones 13, and 25 calls for 5; the refusal is for the office in digits
    // eight to ten. The degree sign is refused in the register number though a buyer's name may
    // have it, so the characters allowed depend on the field.
    const std::pair<std::function<void(StatoFattura&)>, const char*> casi[] = {
        {[](StatoFattura& x) { x.Text900 = QStringLiteral("abc123"); },
         "Il c.f. del soggetto trasmittente deve essere di 11 cifre o di 16 caratteri"},
        {[](StatoFattura& x) { x.Text990 = QStringLiteral("-1"); },
         "Il progressivo invio deve essere compreso tra 1 e 99999"},
        {[](StatoFattura& x) { x.Text990 = QStringLiteral("100000"); },
         "Il progressivo invio deve essere compreso tra 1 e 99999"},
        {[](StatoFattura& x) { x.text2 = QStringLiteral("01404480203"); },
         "La partita IVA del cedente non è valida"},
        {[](StatoFattura& x) { x.text2 = QStringLiteral("01234561015"); },
         "La partita IVA del cedente non è valida"}, // no office 101
        {[](StatoFattura& x) { x.Text250 = QStringLiteral("UFAB-D"); },
         "Il codice destinatario deve essere di 6 caratteri, lettere o cifre"},
        {[](StatoFattura& x) { x.Text210 = QStringLiteral("31/02/2024"); },
         "La data della fattura non è valida"},
        {[](StatoFattura& x) { x.Combo1 = -1; }, "Selezionare il regime fiscale"},
        {[](StatoFattura& x) { x.Combo1 = 2; }, "Il regime fiscale RF03 non è più ammesso"},
        {[](StatoFattura& x) { x.text501.clear(); },
         "Non sono stati inseriti cognome e nome del cedente"},
        {[](StatoFattura& x) { x.text4 = QStringLiteral("4712"); },
         "Il CAP del cedente deve essere di 5 cifre"},
        {[](StatoFattura& x) { x.Text205 = QStringLiteral("fc"); },
         "La provincia del committente deve essere di 2 lettere maiuscole"},
        {[](StatoFattura& x) { x.Text200.clear(); },
         "Inserire la partita IVA o il codice fiscale del committente"},
        {[](StatoFattura& x) { x.Text200 = QStringLiteral("1234567"); },
         "Il codice fiscale del committente deve essere di 11 cifre"},
        {[](StatoFattura& x) { x.Text451 = QStringLiteral("123"); },
         "Per l'iscrizione REA indicare ufficio, numero e stato di liquidazione"},
        {[](StatoFattura& x) { x.XPLV4.clear(); }, "Non sono state inserite righe fattura"},
        {[](StatoFattura& x) { x.XPLV4[1][2] = QStringLiteral("-1,00"); },
         "Riga fattura 2: la quantità non può essere negativa"},
        {[](StatoFattura& x) { x.XPLV4[1][0].clear(); }, "Riga fattura 2: manca la descrizione"},
        {[](StatoFattura& x) { x.Text302 = QStringLiteral("K"); },
         "La causale del pagamento della ritenuta non è valida"},
        {[](StatoFattura& x) { x.XPLV1[0][1].clear(); },
         "Ordine, riga 1: manca il numero del documento"},
        {[](StatoFattura& x) { x.XPLV1[0][0] = QStringLiteral("3"); },
         "Ordine, riga 1: la riga fattura 3 non esiste"},
        {[](StatoFattura& x) {
             // The number is given and the date is not, so the check on the date is the one that
             // answers.
             x.XPLV8.push_back({QStringLiteral("D1"), QString(), QString()});
         },
         "DDT, riga 1: manca la data"},
        {[](StatoFattura& x) { x.XPLV7[0][11] = QStringLiteral("IT60X05"); },
         "Pagamento 1: l'IBAN non è valido"},
        {[](StatoFattura& x) { x.XPLV7[0][5] = QStringLiteral("123456789012,00"); },
         "Pagamento 1: l'importo accetta al massimo 11 cifre prima della virgola e 2 dopo"},
        {[](StatoFattura& x) { x.XPLV7[0][5] = QStringLiteral("100,125"); },
         "Pagamento 1: l'importo accetta al massimo 11 cifre prima della virgola e 2 dopo"},
        {[](StatoFattura& x) { x.XPLV7[0][14] = QStringLiteral("1.000.000.000.000"); },
         "Pagamento 1: la penalità accetta al massimo 11 cifre prima della virgola e 2 dopo"},
        {[](StatoFattura& x) { x.XPLV7[0][12] = QStringLiteral("100"); },
         "Pagamento 1: lo sconto accetta al massimo 2 cifre prima della virgola e 2 dopo"},
        {[](StatoFattura& x) { x.XPLV7[0][9] = QStringLiteral("RSSMRA80"); },
         "Pagamento 1: il c.f. del quietanzante deve essere di 16 caratteri"},
        {[](StatoFattura& x) { x.XPLV1[0][2] = QStringLiteral("32/01/2024"); },
         "Ordine, riga 1: la data 32/01/2024 non è valida"},
        {[](StatoFattura& x) { x.Check10 = true; },
         "Split payment e IVA ad esigibilità differita non possono essere indicati insieme"},
        {[](StatoFattura& x) { x.XPLV4[0][0] = QString::fromUtf8("Verifica 100 €"); },
         "Il campo Descrizione della riga fattura 1 contiene il carattere \"€\", che la fattura "
         "elettronica non ammette"},
        {[](StatoFattura& x) { x.Text201 = QString::fromUtf8("Comune d’Arezzo"); },
         "Il campo Denominazione del committente contiene il carattere \"’\", che la fattura "
         "elettronica non ammette"},
        {[](StatoFattura& x) { x.Text201 = QString(81, QLatin1Char('x')); },
         "Il campo Denominazione del committente supera la lunghezza ammessa (80 caratteri)"},
        {[](StatoFattura& x) { x.Text402 = QString::fromUtf8("12°4"); },
         "Il campo Numero iscrizione albo contiene il carattere \"°\", che la fattura elettronica "
         "non ammette"},
        {[](StatoFattura& x) { x.text1 = QStringLiteral("rssmra80"); },
         "Il codice fiscale del cedente deve essere di 11 cifre o di 16 caratteri"},
        {[](StatoFattura& x) { x.Text9a = QStringLiteral("0543"); },
         "Il telefono del cedente deve avere da 5 a 12 caratteri"},
        {[](StatoFattura& x) { x.Text750 = cartelladati + QStringLiteral("nessuno.pdf"); },
         "Il file da allegare non è leggibile: "},
    };
    const StatoFattura base = s;
    for (const auto& [modifica, testo] : casi) {
        s = base;
        modifica(s);
        const QString atteso = QString::fromUtf8(testo);
        const QString r = rifiuto();
        // A message that ends in a colon and a blank is completed with the attachment's path,
        // which depends on the data folder and is known just at run time. The refusal is taken
        // once, before the choice, since it runs the whole generation.
        if (atteso.endsWith(QLatin1String(": ")))
            EXPECT_EQ(r, atteso + s.Text750);
        else
            EXPECT_EQ(r, atteso);
    }
}

// Every tax code and VAT number the file carries is checked as the party card checks it: one
// character changed is refused before anything is written, on the page of the box's other
// checks; a code with omocodia letters and one of a person born abroad go through.
TEST_F(FileXml, ATaxCodeOrVatNumberWithAWrongCheckCharacterIsRefused) {
    using Campo = QString StatoFattura::*;
    // The field is a pointer to a member, so one loop can put a code into any of the boxes. The
    // third text of a case is what the user reads. In RSSMRA80A01H5O1U a letter O stands for a
    // zero, which is not one of the letters omocodia allows. The check digit of 01234561502 fits,
    // 17 + 11 = 28 calling for 2, and so does that of 00000000018, so these are refused for what
    // the number says.
    const struct {
        Campo campo;
        const char* codice;
        const char* testo;
        const char* forma; // a text of the wrong form, refused on the same page
    } casi[] = {
        {&StatoFattura::text1, "RSSMRA80A01H501V", "Il codice fiscale del cedente non è corretto",
         "rssmra80"},
        {&StatoFattura::text1, "01404480203", "Il codice fiscale del cedente non è corretto",
         "rssmra80"},
        {&StatoFattura::Text900, "01404480203", "Il c.f. del soggetto trasmittente non è corretto",
         "abc123"},
        {&StatoFattura::Text900, "RSSMRA80A01H5O1U",
         "Il c.f. del soggetto trasmittente non è corretto", "abc123"},
        {&StatoFattura::Text200, "00595000218", "Il codice fiscale del committente non è corretto",
         "1234567"},
        {&StatoFattura::Text200a, "00595000218", "La partita IVA del committente non è valida",
         nullptr},
        // Check digits that fit numbers the agency never issues: no office 150, seven zeros.
        {&StatoFattura::Text200a, "01234561502", "La partita IVA del committente non è valida",
         nullptr},
        {&StatoFattura::text1, "00000000018", "Il codice fiscale del cedente non è corretto",
         "rssmra80"},
    };
    const StatoFattura base = s;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.codice);
        s = base;
        s.*c.campo = QString::fromLatin1(c.codice);
        // Asked directly, because the page to be shown is in its answer and rifiuto() gives back
        // just the text.
        const std::optional<Rifiuto> r = controllafattura(s);
        ASSERT_TRUE(r);
        // The same box with a text of the wrong form must lead to the same page; the page is
        // compared with that answer, not with a number written here.
        if (c.forma) {
            StatoFattura forma = base;
            forma.*c.campo = QString::fromLatin1(c.forma);
            ASSERT_TRUE(controllafattura(forma));
            EXPECT_EQ(r->pagina, controllafattura(forma)->pagina);
        } else {
            // The buyer's VAT number has no case of wrong form, so the page is compared with that
            // of the check that fires when both of the buyer's codes are empty.
            StatoFattura nessuno = base;
            nessuno.Text200.clear();
            nessuno.Text200a.clear();
            EXPECT_EQ(r->pagina, controllafattura(nessuno)->pagina);
        }
        // Then the same state through the whole generation, to show that the refusal is told once
        // and that no file is left.
        EXPECT_EQ(rifiuto(), QString::fromUtf8(c.testo));
    }
    s = base;
    // The code of the person who signs for a payment is a cell of a row, not a field of the state,
    // so it can't be in the table above.
    s.XPLV7[0][9] = QStringLiteral("RSSMRA80A01H501V");
    EXPECT_EQ(rifiuto(), QStringLiteral("Pagamento 1: il c.f. del quietanzante non è corretto"));

    // Omocodia letters in the number places, a foreign country's town code.
    for (const char* valido : {"CCCFBA85D03L21VE", "THDSDA95P08Z330H"}) {
        SCOPED_TRACE(valido);
        s = base;
        s.text1 = s.Text900 = s.XPLV7[0][9] = QString::fromLatin1(valido).toLower();
        s.Text200a = QStringLiteral("00595000217");
        scrivi();
    }
}

// The amounts are worked out again from the rows and the funds, and the message carries both
// figures. Several cases put right what else their change would upset, so that the check meant is
// the one that answers.
TEST_F(FileXml, TheComputationChecks) {
    const auto riga0 = [](StatoFattura& x) -> QStringList& { return x.XPLV4[0]; };
    const std::pair<std::function<void(StatoFattura&)>, const char*> casi[] = {
        {[](StatoFattura& x) {
             // The summary is built with the fund off, 900,00 + 50,00 = 950,00, and the fund is
             // then put back: the rows and its 38,00 make 988,00. It is how a summary grows old
             // when something is changed after it was loaded.
             x.Check5 = false;
             x.XPLV6.clear();
             EXPECT_TRUE(caricariepilogo(x));
             x.Check5 = true;
         },
         "Riga riepilogo 1: l'imponibile con aliquota 22,00 è 950,00, ma righe fattura e "
         "contributi cassa fanno 988,00: ricaricare il riepilogo"},
        {[&](StatoFattura& x) { riga0(x)[5] = QStringLiteral("901,00"); },
         "Riga fattura 1: l'importo 901,00 non corrisponde a quantità × prezzo unitario con "
         "sconto/maggiorazione (900,00)"},
        {[](StatoFattura& x) { x.XPLV6[0][4] = QStringLiteral("198,00"); },
         "Riga riepilogo 1: l'imposta 198,00 non corrisponde a imponibile × aliquota (206,36)"},
        {[&](StatoFattura& x) { riga0(x)[5] = QStringLiteral("900,02"); },
         "Riga fattura 1: l'importo 900,02 non corrisponde a quantità × prezzo unitario con "
         "sconto/maggiorazione (900,00)"},
        {[](StatoFattura& x) {
             // The two rows at 22 make 936,50 + 50,00 = 986,50, which is 1,50 from 988,00 and so
             // past the tolerance of 1,00. The tax is set to 22% of 936,50, 206,03, to keep its
             // own check quiet.
             x.XPLV6[0][3] = QStringLiteral("936,50");
             x.XPLV6[0][4] = QStringLiteral("206,03");
         },
         "Riga riepilogo 1: l'imponibile con aliquota 22,00 è 986,50, ma righe fattura e "
         "contributi cassa fanno 988,00: ricaricare il riepilogo"},
        {[&](StatoFattura& x) { riga0(x)[6] = QStringLiteral("0,22"); },
         "Riga fattura 1: l'aliquota IVA va indicata in percentuale (22,00, non 0,22)"},
        {[&](StatoFattura& x) { riga0(x)[6] = QStringLiteral("0,50"); },
         "Riga fattura 1: l'aliquota IVA va indicata in percentuale (50,00, non 0,50)"},
        {[&](StatoFattura& x) { riga0(x)[6] = QStringLiteral("0,00"); },
         "Riga fattura 1: con aliquota IVA 0 si deve indicare la natura"},
        {[](StatoFattura& x) { x.Combo7 = indicedi(nature(), "N4"); },
         "Cassa previdenziale 1: con aliquota IVA maggiore di 0 non si deve indicare la natura"},
        {[](StatoFattura& x) { x.Check3 = false; },
         "Riga fattura 1: l'importo è soggetto a ritenuta ma la ritenuta d'acconto non è "
         "indicata"},
        {[](StatoFattura& x) {
             // The rows lose their withholding mark first, or the refusal would name row 1 as in
             // the case before; with Check5a on, the fund is the one still subject to it.
             for (QStringList& r : x.XPLV4)
                 r[10].clear();
             x.Check3 = false;
             x.Check5a = true;
         },
         "Cassa previdenziale 1: l'importo è soggetto a ritenuta ma la ritenuta d'acconto non è "
         "indicata"},
        {[](StatoFattura& x) { x.Text323 = QStringLiteral("10,00"); },
         "Cassa previdenziale 1: manca la riga di riepilogo con aliquota 10,00"},
        {[](StatoFattura& x) {
             // The row brings its own summary row with the same nature, so that the missing
             // summary isn't what is refused. Both carry the old N2, and the message names the
             // invoice row.
             x.XPLV4.push_back({QStringLiteral("Esente"), QString(), QString(),
                                QStringLiteral("10,00"), QString(), QStringLiteral("10,00"),
                                QStringLiteral("0,00"), QStringLiteral("N2 non soggette"),
                                QString(), QString(), QString(), QString(), QString(), QString(),
                                QString(), QString()});
             x.XPLV6.push_back({QStringLiteral("0,00"), QStringLiteral("N2 non soggette"),
                                QString(), QStringLiteral("10,00"), QStringLiteral("0,00"),
                                QString(), QString()});
         },
         "Riga fattura 3: la natura N2 non è più ammessa, scegliere N2.1 o N2.2"},
        {[](StatoFattura& x) {
             // The same kind of row as before with a nature still in use, but no summary row to
             // match it.
             x.XPLV4.push_back({QStringLiteral("Esente"), QString(), QString(),
                                QStringLiteral("10,00"), QString(), QStringLiteral("10,00"),
                                QStringLiteral("0,00"), QStringLiteral("N4 esenti"), QString(),
                                QString(), QString(), QString(), QString(), QString(), QString(),
                                QString()});
         },
         "Riga fattura 3: manca la riga di riepilogo con natura N4"},
        {[](StatoFattura& x) {
             x.XPLV4.push_back({QStringLiteral("Sub"), QString(), QString(),
                                QStringLiteral("10,00"), QString(), QStringLiteral("10,00"),
                                QStringLiteral("0,00"),
                                QStringLiteral("N6.3 Inversione contabile - subappalto nel "
                                               "settore edile"),
                                QString(), QString(), QString(), QString(), QString(), QString(),
                                QString(), QString()});
             // The worked invoice is under split payment. The summary is rebuilt so that the
             // reverse charge gets its row, the third, and it is there that the two are found to
             // clash.
             x.XPLV6.clear();
             EXPECT_TRUE(caricariepilogo(x));
         },
         "Riga riepilogo 3: lo split payment non si applica all'inversione contabile (N6.3)"},
        // A credit note of 20/03 for the invoice of 30/03, the second of its links.
        {[](StatoFattura& x) {
             x.Combo4 = indicedi(tipidocumento(), "Nota di credito");
             x.Text210 = QStringLiteral("20/03/2024");
             // The first link, of 01/03, is earlier than the note and passes; the message must
             // name the second, which shows that each link is looked at and not just the first.
             for (const char* data : {"01/03/2024", "30/03/2024"})
                 x.XPLV5.push_back({QString(), QStringLiteral("FT-9"), QString::fromLatin1(data),
                                    QString(), QString(), QString(), QString()});
         },
         "Fattura collegata, riga 2: la data 30/03/2024 è successiva alla data del documento "
         "(20/03/2024)"},
    };
    const StatoFattura base = s;
    for (const auto& [modifica, testo] : casi) {
        s = base;
        modifica(s);
        // Some changes load the summary again, which may leave messages of its own; rifiuto()
        // counts them all, so they go before it.
        messaggiotest::pulisci();
        const QString r = rifiuto();
        EXPECT_EQ(r, QString::fromUtf8(testo)) << r.toStdString();
    }
    // At the tolerances the file is written.
    const std::pair<const char*, std::function<void(StatoFattura&)>> accettati[] = {
        {"taxable 1,00 short",
         [](StatoFattura& x) {
             // 937,00 + 50,00 = 987,00 is exactly 1,00 from 988,00. The tax follows the lowered
             // amount, 22% of 937,00 being 206,14, so the taxable amount alone is put to the test.
             x.XPLV6[0][3] = QStringLiteral("937,00");
             x.XPLV6[0][4] = QStringLiteral("206,14");
         }},
        {"tax a cent off", [](StatoFattura& x) { x.XPLV6[0][4] = QStringLiteral("206,37"); }},
        {"amount a cent off", [](StatoFattura& x) { x.XPLV4[0][5] = QStringLiteral("900,01"); }},
        // A digit of an even place doubled past 9 counts its digits' sum (the tenth, 9: 1 + 8).
        {"a seller VAT number with a high digit in an even place",
         [](StatoFattura& x) { x.text2 = QStringLiteral("00618280499"); }},
        {"a credit note of the day of its invoice",
         [](StatoFattura& x) {
             x.Combo4 = indicedi(tipidocumento(), "Nota di credito");
             // The link takes the note's own date, so the check must refuse later dates and not
             // equal ones.
             x.XPLV5.push_back({QString(), QStringLiteral("FT-9"), x.Text210, QString(), QString(),
                                QString(), QString()});
         }},
    };
    for (const auto& [nome, modifica] : accettati) {
        SCOPED_TRACE(nome);
        s = base;
        modifica(s);
        scrivi();
    }
}

TEST_F(FileXml, WhatTheSchemaRefusesIsRefusedWhereItComesFrom) {
    // Values that pass every check of the window, as a saved invoice or a hand can give them.
    const auto pagamento = [](StatoFattura& x, int colonna, const char* valore) {
        // Makes a payment of eighteen cells with the method and an amount, then puts the value
        // under test in its column; in that order, so column 0 or 5 can replace the default. For a
        // column other than 5 the older payments go first, and the message then says payment 1.
        if (colonna != 5) x.XPLV7.clear();
        QStringList r{QStringLiteral("MP05 bonifico")};
        for (int i = 1; i < 18; ++i)
            r << QString();
        r[5] = QStringLiteral("10,00");
        r[colonna] = QString::fromUtf8(valore);
        x.XPLV7.push_back(r);
    };
    const std::pair<std::function<void(StatoFattura&)>, const char*> casi[] = {
        {[](StatoFattura& x) {
             // The number is a blank, which isn't the same as empty to the window's checks; the
             // schema then stops at the date, and that is the element the message names.
             x.XPLV8.push_back({QStringLiteral(" "), QStringLiteral("10/03/2024"), QString()});
         },
         "DDT, riga 1: l'elemento DataDDT (\"2024-03-10\") non è accettato dallo schema "
         "FatturaPA 1.2.2"},
        {[&](StatoFattura& x) { pagamento(x, 10, "D"); },
         "Pagamento 1: l'elemento TitoloQuietanzante (\"D\") non è accettato dallo schema "
         "FatturaPA 1.2.2"},
        {[&](StatoFattura& x) {
             // Two payments alike except for the method of the second: the message must say 2, so
             // the place of the schema's error has to be traced back to the right row.
             x.XPLV7.clear();
             pagamento(x, 5, "10,00");
             x.XPLV7.push_back(x.XPLV7.front());
             x.XPLV7.back()[0] = QStringLiteral("MP99 altro");
         },
         "Pagamento 2: l'elemento ModalitaPagamento (\"MP99\") non è accettato dallo schema "
         "FatturaPA 1.2.2"},
        {[&](StatoFattura& x) { pagamento(x, 0, "MP99 altro"); },
         "Pagamento 1: l'elemento ModalitaPagamento (\"MP99\") non è accettato dallo schema "
         "FatturaPA 1.2.2"},
        {[](StatoFattura& x) { x.XPLV4[1][11] = QStringLiteral("XX"); },
         "Riga fattura 2: l'elemento TipoCessionePrestazione (\"XX\") non è accettato dallo "
         "schema FatturaPA 1.2.2"},
    };
    const StatoFattura base = s;
    for (const auto& [modifica, testo] : casi) {
        s = base;
        modifica(s);
        messaggiotest::pulisci();
        // Compared as plain strings, so that a failure prints the text readably.
        EXPECT_EQ(rifiuto().toStdString(), testo);
    }
}

// The name takes the sender's code without its blanks and in capitals. It is built for a code of
// the wrong form as well, since asking for the name checks nothing; the refusal comes from
// generating the file, where a progressive number of 0 counts as not given.
TEST_F(FileXml, NameAndPlace) {
    s.Text900 = QStringLiteral("01404480202 ");
    scrivi();
    EXPECT_TRUE(QFile::exists(esempio::percorsoatteso()));
    s.Text900 = QStringLiteral("abc");
    EXPECT_TRUE(nomefilexml(s) == QStringLiteral("ITABC_00007.xml"));
    s.Text990 = QStringLiteral("0");
    EXPECT_EQ(rifiuto(), QStringLiteral("Non è stato inserito il numero progressivo invio"));
}

TEST_F(FileXml, AFailedWriteLeavesTheOlderFileAndTheSellerData) {
    // The older bytes of both files are kept, and then the buyer's and the seller's names are both
    // changed, so that a rewrite of either file would show.
    const QByteArray vecchio = scrivi();
    const QByteArray cedente = leggi(filedaticedente());
    const QString etichetta = s.LabelXXX;
    s.Text201 = QStringLiteral("Altro comune");
    s.text3 = QStringLiteral("Altro studio");
    // An attachment that opens but cannot be read.
    s.Text750 = QStringLiteral("/proc/self/mem");
    EXPECT_EQ(generafilexml(s), EsitoXml::NonScritto);
    auto m = messaggiotest::mostrati();
    ASSERT_EQ(m.size(), 1U);
    EXPECT_EQ(m[0].titolo, QStringLiteral("Errore"));
    EXPECT_EQ(m[0].testo, QStringLiteral("Impossibile leggere il file /proc/self/mem: errore di "
                                         "lettura o scrittura sul disco"));
    messaggiotest::pulisci();
    EXPECT_EQ(leggi(esempio::percorsoatteso()), vecchio);
    EXPECT_EQ(leggi(filedaticedente()), cedente);
    EXPECT_EQ(s.LabelXXX, etichetta);

    // The invoice folder taken away: nothing left under the name.
    s = esempio::fattura();
    s.Text990 = QStringLiteral("8");
    const QString cartella = cartelladati + QStringLiteral("FatturePA/AB2024");
    // Renamed rather than deleted, so the files in it survive and the folder can be put back at
    // the end.
    ASSERT_TRUE(QDir(cartella).rename(cartella, cartella + QStringLiteral("x")));
    EXPECT_EQ(generafilexml(s), EsitoXml::NonScritto);
    m = messaggiotest::mostrati();
    ASSERT_EQ(m.size(), 1U);
    EXPECT_EQ(m[0].titolo, QStringLiteral("Errore"));
    messaggiotest::pulisci();
    EXPECT_FALSE(QFile::exists(percorsofilexml(s)));
    ASSERT_TRUE(QDir(cartella).rename(cartella + QStringLiteral("x"), cartella));
}

// The attachment the disk cannot open is the disk's error, not a file that is not there.
TEST_F(FileXml, AnAttachmentTheDiskCannotOpenIsToldAsTheDisksError) {
    // The attachment is there and has content; just its opening fails, and for no other path. The
    // message is therefore the disk's, titled as an error, and not the one saying that the file to
    // attach isn't readable, which a path with no file gets.
    const QByteArray vecchio = scrivi();
    messaggiotest::pulisci();
    const QString allegato = cartelladati + QStringLiteral("allegato.pdf");
    QFile f(allegato);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF");
    f.close();
    s.Text201 = QStringLiteral("Altro comune");
    s.Text750 = allegato;
    sistemafile::guastoapertura(
        [&](const std::string& p, int) { return p == allegato.toStdString() ? EIO : 0; });
    const EsitoXml esito = generafilexml(s);
    // Taken off before the checks: they read the older file, and the hook holds a reference to a
    // local path.
    sistemafile::guastoapertura({});
    EXPECT_EQ(esito, EsitoXml::NonScritto);
    const auto m = messaggiotest::mostrati();
    ASSERT_EQ(m.size(), 1U);
    EXPECT_EQ(m[0].titolo, QStringLiteral("Errore"));
    EXPECT_EQ(m[0].testo, QStringLiteral("Impossibile leggere il file ") +
                              QDir::toNativeSeparators(allegato) +
                              QStringLiteral(": errore di lettura o scrittura sul disco"));
    EXPECT_EQ(leggi(esempio::percorsoatteso()), vecchio);
}

// The disk failing once the file is in place (the folder's sync after the rename) leaves it
// saved, with the disk's warning; failing before (the file's own sync) leaves the older file,
// told not saved. The seller data file in its own folder is saved either way the file is.
TEST_F(FileXml, AFileInPlaceIsSavedWithTheDisksWarningOneNotYetIsNot) {
    // Not constant: it follows the file from round to round, as the last successful save leaves
    // it.
    QByteArray vecchio = scrivi();
    const std::string cartella = cartellafatture().toStdString();
    for (const auto& c : testsupport::guastisalvataggio) {
        SCOPED_TRACE(testsupport::descrizione(c));
        // Built anew so that the label doesn't keep what an earlier round wrote in it.
        s = esempio::fattura();
        // The buyer's name goes into the file, the seller's into the seller data file.
        s.Text201 = s.text3 = QStringLiteral("Studio %1").arg(c.errore);
        // Removed so that finding the file afterwards means that this round saved it.
        QFile::remove(filedaticedente());
        const EsitoXml esito = testsupport::conguasto(c, cartella, percorsofilexml(s).toStdString(),
                                                      [&] { return generafilexml(s); });
        const auto m = messaggiotest::mostrati();
        messaggiotest::pulisci();
        ASSERT_EQ(m.size(), 1U);
        EXPECT_EQ(m[0].stile, 48);
        const QString percorso = QDir::toNativeSeparators(percorsofilexml(s));
        const QByteArray file = leggi(percorsofilexml(s));
        // This flag marks a failure at the folder's sync, when the rename is done: the new content
        // is in place, so the answer is saved, the label is updated and the seller data are
        // written too.
        if (c.cartella) {
            EXPECT_EQ(esito, EsitoXml::Scritto);
            EXPECT_EQ(m[0].titolo, QStringLiteral("Attenzione"));
            EXPECT_EQ(m[0].testo, testsupport::salvatoconavviso(percorsofilexml(s)));
            EXPECT_TRUE(file.contains("Studio " + QByteArray::number(c.errore)));
            EXPECT_EQ(s.LabelXXX,
                      QStringLiteral("il file è stato salvato nella cartella: ") + percorso);
            EXPECT_TRUE(
                leggi(filedaticedente()).contains("Studio " + QByteArray::number(c.errore)));
        } else {
            EXPECT_EQ(esito, EsitoXml::NonScritto);
            EXPECT_EQ(m[0].titolo, QStringLiteral("Errore"));
            EXPECT_EQ(m[0].testo, testsupport::nonsalvato(percorsofilexml(s), c.errore));
            EXPECT_EQ(file, vecchio);
            // The seller data are saved after the invoice, so an invoice that isn't saved must
            // leave no seller file.
            EXPECT_FALSE(QFile::exists(filedaticedente()));
        }
        // After a round that saved, the next failure must leave that round's file and not the
        // first one.
        vecchio = file;
        // Whichever way the save ends, its temporary file must be gone from the invoice folder.
        EXPECT_EQ(QDir(cartellafatture()).entryList(QDir::Files).filter(QStringLiteral(".tmp")),
                  QStringList());
    }
}

// A seller data file that cannot be saved is told, with its path and reason, and the answer
// says the seller data were not saved: the file is, and the seller file keeps its old data.
TEST_F(FileXml, ASellerDataFileNotSavedIsTold) {
    scrivi();
    const QByteArray cedente = leggi(filedaticedente());
    // The temporary file is named after the seller file with a dot and more behind it. Looking for
    // that start makes the fault hit the seller file's save and lets the invoice's own go through.
    const std::string temporanei = filedaticedente().toStdString() + ".";
    for (const int errore : {EIO, ENOSPC}) {
        SCOPED_TRACE(testoerrore(errore).toStdString());
        s.Text201 = s.text3 = QStringLiteral("Studio %1").arg(errore);
        sistemafile::guastosincronizza(
            [&](const std::string& p, bool) { return p.rfind(temporanei, 0) == 0 ? errore : 0; });
        const EsitoXml esito = generafilexml(s);
        sistemafile::guastosincronizza(nullptr);
        // A third answer besides written and not written, so that the caller can tell that the
        // invoice is good though the seller data are old.
        EXPECT_EQ(esito, EsitoXml::SenzaDatiCedente);
        const auto m = messaggiotest::mostrati();
        messaggiotest::pulisci();
        ASSERT_EQ(m.size(), 1U);
        EXPECT_EQ(m[0].stile, 48);
        EXPECT_EQ(m[0].titolo, QStringLiteral("Errore"));
        EXPECT_EQ(m[0].testo, QStringLiteral("Impossibile salvare il file ") +
                                  QDir::toNativeSeparators(filedaticedente()) +
                                  QStringLiteral(": ") + testoerrore(errore) +
                                  QStringLiteral(".\rIl file xml è stato salvato, ma i dati del "
                                                 "cedente/prestatore non sono stati salvati."));
        EXPECT_TRUE(leggi(percorsofilexml(s)).contains("Studio " + QByteArray::number(errore)));
        EXPECT_EQ(leggi(filedaticedente()), cedente);
        // The seller file alone remains in the saves folder, so the failed save took its temporary
        // file away.
        EXPECT_EQ(QDir(cartellasalvataggi()).entryList(QDir::Files), QStringList{"SPxxx.spx"});
    }
}

TEST_F(FileXml, AReadOnlyFolderLeavesTheOlderFile) {
    const QByteArray vecchio = scrivi();
    const QString cartella = cartelladati + QStringLiteral("FatturePA/AB2024");
    // Reading and entering are allowed but not writing: the older file can still be read, while a
    // new file can't be created beside it.
    ASSERT_TRUE(QFile::setPermissions(cartella, QFile::ReadOwner | QFile::ExeOwner));
    {
        const testsupport::SoloPermessi permessi; // root, as CI runs, is held to the bits too
        QFile prova(cartella + QStringLiteral("/prova"));
        // Shows that the permissions really hold before the result is relied on; if the folder
        // could be written, the test would prove nothing and stops here.
        ASSERT_FALSE(prova.open(QIODevice::WriteOnly)) << "the folder is still writable";
        s = esempio::fattura();
        s.Text201 = QStringLiteral("Altro comune");
        EXPECT_EQ(generafilexml(s), EsitoXml::NonScritto);
    }
    // Writing is allowed again before the last checks, so the folder isn't left locked whatever
    // they find.
    QFile::setPermissions(cartella, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(messaggiotest::mostrati().at(0).titolo, QStringLiteral("Errore"));
    EXPECT_EQ(leggi(esempio::percorsoatteso()), vecchio);
}

} // namespace
