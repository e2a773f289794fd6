// Placeholder codes: the designer's list and what each code prints for a document.
#include "common/archivi.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "printing/codici.h"

#include <gtest/gtest.h>

namespace {

// Each entry is 60 characters wide: the description filled up to 48, then 12 for length, blanks
// and code. The first one has 33 characters of description and 15 blanks, then "(40)", three
// blanks and "[001]".
TEST(CaricaCodici, ListsTheOfferedCodesWithTheirLengths) {
    ElencoCodici elenco;
    caricacodici(elenco);
    ASSERT_EQ(elenco.voci.size(), 64);
    EXPECT_EQ(elenco.voci[0], QStringLiteral("Ragione sociale (propria azienda)") +
                                  QString(15, QLatin1Char(' ')) + QStringLiteral("(40)   [001]"));
    // Each number must exceed the one before, which checks the order and rules out duplicates in
    // one pass.
    int precedente = 0;
    for (const QString& voce : elenco.voci) {
        EXPECT_EQ(voce.size(), 60) << voce.toStdString();
        // The code closes the entry: the last four characters are "001]", and their first three
        // are the number.
        const int numero = voce.right(4).left(3).toInt();
        EXPECT_GT(numero, precedente) << voce.toStdString();
        precedente = numero;
    }
    EXPECT_TRUE(elenco.voci.last().endsWith(QStringLiteral("[147]")));
    // The codes the printer resolves without offering them are not listed.
    for (const char* nascosto : {"[110]", "[115]", "[120]", "[121]", "[122]"})
        EXPECT_TRUE(elenco.voci.filter(QLatin1String(nascosto)).isEmpty()) << nascosto;
    // The lengths are indexed by the code's number, not by the place in the list. Numbers that are
    // not offered, such as 5 and 110, stay at 0.
    EXPECT_EQ(elenco.lunghezzecodici[1], 40);
    EXPECT_EQ(elenco.lunghezzecodici[6], 5);
    EXPECT_EQ(elenco.lunghezzecodici[50], 65);
    EXPECT_EQ(elenco.lunghezzecodici[147], 14);
    EXPECT_EQ(elenco.lunghezzecodici[5], 0);
    EXPECT_EQ(elenco.lunghezzecodici[110], 0);
}

// "(120)" is one character longer than "(40)", so one blank fewer follows it and the entry still
// ends at 60. The blanks around the description are trimmed before it is filled up to 48.
TEST(CaricaCodici, AThreeDigitLengthTakesTwoBlanks) {
    ElencoCodici elenco;
    aggiungicodice(elenco, QStringLiteral("[200]"), QStringLiteral("  Nota lunga  "),
                   QStringLiteral("(120)"));
    ASSERT_EQ(elenco.voci.size(), 1);
    EXPECT_EQ(elenco.voci[0],
              QStringLiteral("Nota lunga").leftJustified(48) + QStringLiteral("(120)  [200]"));
    EXPECT_EQ(elenco.lunghezzecodici[200], 120);
}

// Codes resolved without archives: the values are put straight into the global records and into
// the context, as printing would leave them.
class RisolviCodice : public ::testing::Test {
protected:
    void SetUp() override {
        annolavoro = QStringLiteral("2026");
        letturadataz = RecDataz{};
        letturadataz.ragione_sociale = QStringLiteral("Studio Bianchi");
        letturadataz.partita_iva = QStringLiteral("01234567890");
        letturapc = RecPc{};
        letturapc.descrizione = QStringLiteral("Rossi Mario");
        letturapc.cap = QStringLiteral("20100");
        letturapc.citta = QStringLiteral("Milano");
        letturapc.pagamento = QStringLiteral("Rimessa diretta a vista");
        letturapc.email = QStringLiteral("rossi@esempio.it");
        letturaxx = RecXx{};
        letturaxx.righe_descrizione[1] = QStringLiteral("Consulenza");
        letturaxx.righe_importo[1] = 1000.0;
        letturaxx.righe_descrizione[2] = QStringLiteral("Nota senza importo");
        letturaxx.righe_importo[100] = 3.5;
        // A zero next to a large amount: the first shows that [060] leaves a zero out, the second
        // that the thousands are separated and the cents rounded.
        letturaxx.imponibile0 = 0.0;
        letturaxx.imponibile1 = 1234567.891;
        letturaxx.percentuale_cassa2 = 4.0;
        letturaxx.importo_cassa2 = 40.0;
        letturaxx.percentuale_ritenuta = 20.0;
        letturaxx.importo_ritenuta = 200.0;
        letturaxx.totale_documento = 1000.0;
        contesto.numerodocumento = QStringLiteral("00123");
        contesto.datadocumento = QStringLiteral("15/03/2026");
        contesto.paginacorrente = 2;
        contesto.codiciiva[1] = QStringLiteral("22");
        contesto.aliquoteiva[1] = 22.0;
        // Row 2 has a rate but no code, so [112] prints while [107] stays empty: each cell of the
        // VAT summary is judged by itself.
        contesto.aliquoteiva[2] = 4.5;
        contesto.imponibiliiva[1] = 1234.5;
        contesto.importiiva[1] = 271.59;
        contesto.descrizioniiva[1] = QStringLiteral("Iva 22%");
        // A zero total, to see [096] print "0,00" where an amount such as [060] would print
        // nothing.
        contesto.totaleimponibile = 0.0;
        contesto.totaleiva = 271.59;
    }
    void TearDown() override {
        // The records are global and would otherwise carry their values into other tests.
        letturadataz = RecDataz{};
        letturapc = RecPc{};
        letturaxx = RecXx{};
    }
    ContestoCodici contesto;
};

TEST_F(RisolviCodice, EachCodePrintsItsValueInItsFormat) {
    struct Caso {
        const char* codice;
        int riga;
        const char* atteso;
    };
    // Some values are derived: [006] drops the leading zeros of 00123, [101] adds the withholding
    // back to the total (1000 + 200 = 1200), and [121] and [122] round 1234.5 to 1.235. The last
    // group shows that a code must match exactly, brackets, three digits and no blank before it.
    const Caso casi[] = {
        {"[001]", 0, "Studio Bianchi"},
        {"[004]", 0, "01234567890"},
        {"[006]", 0, "123"},
        {"[007]", 0, "15/03/2026"},
        {"[008]", 0, "123/2026"},
        {"[010]", 0, "2"},
        {"[011]", 0, "Rossi Mario"},
        {"[014]", 0, "20100"},
        {"[015]", 0, "Milano"},
        {"[026]", 0, "Rimessa diretta a vista"},
        {"[036]", 0, "rossi@esempio.it"},
        {"[050]", 1, "Consulenza"},
        {"[051]", 1, "1.000,00"},
        {"[050]", 2, "Nota senza importo"},
        {"[051]", 2, ""}, // a zero amount prints nothing
        {"[051]", 100, "3,50"},
        {"[050]", 101, ""}, // beyond the record's lines
        {"[051]", -1, ""},
        {"[060]", 0, ""}, // zero fee taxable amount
        {"[061]", 0, "1.234.567,89"},
        {"[062]", 0, "40,00"},
        {"[063]", 0, ""},
        {"[065]", 0, "4,00"},
        {"[069]", 0, "20,00"},
        {"[068]", 0, "200,00"},
        {"[096]", 0, "0,00"}, // no zero rule
        {"[098]", 0, "271,59"},
        {"[100]", 0, "1.000,00"},
        {"[101]", 0, "1.200,00"},
        {"[106]", 0, "22"},
        {"[107]", 0, ""},
        {"[111]", 0, " 22"},
        {"[112]", 0, " 4.5"},
        {"[113]", 0, ""},
        {"[116]", 0, "Iva 22%"},
        {"[121]", 0, "1.235"},
        {"[122]", 0, "1.235"},
        {"[123]", 0, "1.234,50"},
        {"[126]", 0, ""},
        {"[138]", 0, "271,59"},
        {"[141]", 0, ""},
        // Not codes.
        {"[005]", 0, ""},
        {"[999]", 0, ""},
        {"[110]", 0, ""},
        {"[115]", 0, ""},
        {"[120]", 0, ""},
        {"001", 0, ""},
        {"[01]", 0, ""},
        {"[0011]", 0, ""},
        {" [001]", 0, ""},
        {"", 0, ""},
    };
    for (const Caso& caso : casi) {
        // Only the body codes depend on the line; the other cases pass 0.
        contesto.rigacorrente = caso.riga;
        EXPECT_EQ(risolvicodice(QString::fromLatin1(caso.codice), contesto),
                  QString::fromUtf8(caso.atteso))
            << caso.codice << " riga " << caso.riga;
    }
}

// Totals follow another rule than single amounts: with total and withholding at zero, [100] and
// [101] still print "0,00". In a negative rate the minus takes the place of the leading blank.
TEST_F(RisolviCodice, ATotalOfZeroPrintsZeroAndANegativeAmountItsSign) {
    letturaxx.totale_documento = 0.0;
    letturaxx.importo_ritenuta = 0.0;
    EXPECT_EQ(risolvicodice(QStringLiteral("[100]"), contesto), QStringLiteral("0,00"));
    EXPECT_EQ(risolvicodice(QStringLiteral("[101]"), contesto), QStringLiteral("0,00"));
    letturaxx.totale_documento = -1234.5;
    EXPECT_EQ(risolvicodice(QStringLiteral("[100]"), contesto), QStringLiteral("-1.234,50"));
    contesto.aliquoteiva[1] = -1.5;
    EXPECT_EQ(risolvicodice(QStringLiteral("[111]"), contesto), QStringLiteral("-1.5"));
}

TEST(FormatoNumero, DropsLeadingZerosAndLeavesOtherTextsAlone) {
    // Zeros are dropped only at the start, so 20045 keeps those inside, and a number made of zeros
    // alone becomes empty. Texts with letters or a slash come back unchanged.
    const std::pair<const char*, const char*> casi[] = {
        {"00012", "12"}, {"0045", "45"}, {"20045", "20045"}, {"00000", ""},
        {"", ""},        {"12a", "12a"}, {"A/12", "A/12"},
    };
    for (const auto& [testo, atteso] : casi)
        EXPECT_EQ(formatonumero(QString::fromLatin1(testo)), QString::fromLatin1(atteso)) << testo;
}

TEST(FormatoNumero, RatesArePlainNumbersWithAPoint) {
    // A number that is not negative gets a blank where the sign would be. The other two formats
    // use the comma and the thousands point: formatopercentuale() writes no thousands separator,
    // formatointero() does and rounds -1499.5 away from zero.
    EXPECT_EQ(testonumero(22), QStringLiteral(" 22"));
    EXPECT_EQ(testonumero(4.5), QStringLiteral(" 4.5"));
    EXPECT_EQ(testonumero(0), QStringLiteral(" 0"));
    EXPECT_EQ(formatopercentuale(1234.5), QStringLiteral("1234,50"));
    EXPECT_EQ(formatointero(-1499.5), QStringLiteral("-1.500"));
}

} // namespace
