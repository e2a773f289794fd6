// The collection from the VAT registers, on registers written row by row.
#include "common/messaggio.h"
#include "elenco.h"
#include "support/lettureguaste.h"
#include "vatlist/raccolta.h"

#include <gtest/gtest.h>

namespace {

using Celle = std::vector<QStringList>;

// Checks how raccoglidocumenti turns register rows into the rows of four lists: invoices and
// credit notes, received and issued. The tests write registrations through the fixture, collect
// one list with a set of VAT codes and compare the text cells, the account of each row and the
// result's flags. Rows of one registration are summed into one document, and the signs of its
// amounts decide which list takes it. Documents whose account is not in the chart are reported in
// senzaconto instead of being collected, while a failed read sets fallita and leaves the result
// empty.
TEST_F(Spesometro, InvoicesReceivedOneRowPerRegistrationWithFlagsOfTheLastRow) {
    acquistiprova();
    const EsitoRaccolta e = raccoglidocumenti(Lista::FattureRicevute, codiciprova());
    const Celle attese = {
        {"Alfa && Beta Srl", "00618280499", "10/01/2015", "100", "22", "", "", "", "1", "F-12", "",
         ""},
        {"Gamma Spa", "01404480202", "15/01/2015", "700", "110", "", "X", "", "3", "118", "", ""},
        {"Studio AB", "00595000217", "25/01/2015", "300", "66", "", "X", "X", "6", "AF-1", "", ""},
        {"Gamma Spa", "01404480202", "28/01/2015", "40", "8", "X", "", "", "7", "130", "", ""},
    };
    EXPECT_EQ(celle(e.righe), attese);
    ASSERT_EQ(e.righe.size(), 4u);
    EXPECT_EQ(e.righe[0].conto, "00010");
    EXPECT_EQ(e.righe[1].conto, "00011");
    EXPECT_EQ(e.righe[2].conto, "00013");
    // These two flags describe the whole result rather than one row; the credit notes collected
    // from the same register below leave both false.
    EXPECT_TRUE(e.ivanonesposta);
    EXPECT_TRUE(e.reverseautofattura);
    EXPECT_TRUE(e.senzaconto.isEmpty());
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    const EsitoRaccolta note = raccoglidocumenti(Lista::NoteRicevute, codiciprova());
    EXPECT_EQ(celle(note.righe), (Celle{{"Alfa && Beta Srl", "00618280499", "12/01/2015", "-100",
                                         "-22", "2", "NC-3", "", ""}}));
    EXPECT_EQ(note.righe[0].conto, "00010");
    EXPECT_FALSE(note.ivanonesposta);
    EXPECT_FALSE(note.reverseautofattura);
}

// An invoice and a credit note sharing a number are two registrations, so two documents:
// grouped by the number alone they would be one invoice of 800 and no credit note.
TEST_F(Spesometro, SalesDocumentsAreTheirRegistrationsNotTheirNumbers) {
    venditeprova();
    const EsitoRaccolta e = raccoglidocumenti(Lista::FattureEmesse, codiciprova());
    // Number 5 appears here with 1000 and 220, and again among the credit notes with -200 and -44.
    // The tax code column is filled only for Rossi Mario, who has no VAT number.
    const Celle attese = {
        {"Bianchi Srl", "00520800319", "", "05/02/2015", "5", "1000", "220", "", "", "", "", ""},
        {"Bianchi Srl", "00520800319", "", "12/03/2015", "6", "500", "0", "X", "", "", "", ""},
        {"Rossi Mario", "", "RSSMRA80A01H501U", "10/03/2015", "20003", "150", "33", "", "", "", "",
         ""},
    };
    EXPECT_EQ(celle(e.righe), attese);
    EXPECT_EQ(e.righe[2].conto, "00020");
    EXPECT_FALSE(e.ivanonesposta);
    EXPECT_FALSE(e.reverseautofattura);

    const EsitoRaccolta note = raccoglidocumenti(Lista::NoteEmesse, codiciprova());
    EXPECT_EQ(celle(note.righe), (Celle{{"Bianchi Srl", "00520800319", "", "20/02/2015", "5",
                                         "-200", "-44", "", ""}}));
    EXPECT_EQ(note.righe[0].conto, "00021");
}

// The counterpart's name and VAT number come from its own account or the document is not
// collected: a stale read would send another supplier's identifiers.
TEST_F(Spesometro, DocumentWhoseAccountIsMissingIsLeftOutAndNamed) {
    acquisto("00001", "00011", "A", "10/01/2015", 100.0, "22", 22.0);
    acquisto("00002", "00099", "B", "11/01/2015", 200.0, "22", 44.0);
    // The negative amount puts this one among the credit notes, so its number must be reported by
    // that list and not by the invoices.
    acquisto("00003", "00098", "C", "12/01/2015", -50.0, "22", -11.0);
    vendita("00004", "00097", "13/01/2015", 70.0, "22", 15.4, "00000004");
    const EsitoRaccolta e = raccoglidocumenti(Lista::FattureRicevute, codiciprova());
    EXPECT_EQ(celle(e.righe), (Celle{{"Gamma Spa", "01404480202", "10/01/2015", "100", "22", "", "",
                                      "", "1", "A", "", ""}}));
    // The number is given without its leading zeros, and registration 1, whose account exists, is
    // still collected.
    EXPECT_EQ(e.senzaconto, QStringList{"2"});
    EXPECT_EQ(raccoglidocumenti(Lista::NoteRicevute, codiciprova()).senzaconto, QStringList{"3"});
    const EsitoRaccolta vendite = raccoglidocumenti(Lista::FattureEmesse, codiciprova());
    EXPECT_TRUE(vendite.righe.empty());
    EXPECT_EQ(vendite.senzaconto, QStringList{"4"});
    EXPECT_EQ(messaggiosenzaconto(e.senzaconto),
              "Documenti non caricati perché il cliente/fornitore non risulta nel piano dei "
              "conti: 2");
}

TEST_F(Spesometro, YearExclusionsSignsAndTruncation) {
    // Amounts lose their decimals without rounding: 2.2 of tax gives "2" here, and in registration
    // 20 a tax of 6.6 gives "6".
    acquisto("00017", "00010", "X1", "01/03/2015", 10.0, "22", 2.2);
    acquisto("00018", "00011", "X2", "31/12/2014", 50.0, "22", 11.0);  // another year
    acquisto("00019", "00011", "X3", "02/03/2015", 100.0, "08", 22.0); // all rows excluded
    acquisto("00019", "00011", "X3", "02/03/2015", 50.0, "08", 0.0);
    // Exclusion works on rows, not on documents: the row of 100 drops out and the registration is
    // still listed with the 30 and 6 of its other row.
    acquisto("00020", "00011", "X4", "03/03/2015", 100.0, "08", 22.0); // one row excluded
    acquisto("00020", "00011", "X4", "03/03/2015", 30.0, "22", 6.6);
    acquisto("00021", "00011", "X5", "04/03/2015", 0.0, "22", 0.0);  // in neither list
    // The positive amount makes it an invoice and the negative tax makes it a credit note. The
    // invoice shows 100 and -5, the credit note -100 and -5.
    acquisto("00022", "00011", "X6", "05/03/2015", 100.0, "22", -5); // in both lists
    acquisto("00023", "00012", "X7", "06/03/2015", 10.0, "22", 2.2); // no VAT number
    // Truncating -0.5 must give "0" and not "-0". The document still belongs to the credit notes,
    // because the list is chosen from the amounts before they are cut.
    acquisto("00024", "00010", "X8", "07/03/2015", -0.5, "22", -0.11);
    // The same on the positive side: 0.99 is cut to "0", yet the invoice is listed, unlike
    // registration 21, whose amounts are really zero.
    acquisto("00025", "00011", "X9", "08/03/2015", 0.99, "22", 0.21);
    CodiciIva codici = codiciprova();
    codici.esclusi[11] = QStringLiteral("08"); // excluding twice changes nothing

    EXPECT_EQ(
        celle(raccoglidocumenti(Lista::FattureRicevute, codici).righe),
        (Celle{
            {"Alfa && Beta Srl", "00618280499", "01/03/2015", "10", "2", "", "", "", "17", "X1", "",
             ""},
            {"Gamma Spa", "01404480202", "03/03/2015", "30", "6", "", "", "", "20", "X4", "", ""},
            {"Gamma Spa", "01404480202", "05/03/2015", "100", "-5", "", "", "", "22", "X6", "", ""},
            {"Gamma Spa", "01404480202", "08/03/2015", "0", "0", "", "", "", "25", "X9", "", ""}}));
    EXPECT_EQ(
        celle(raccoglidocumenti(Lista::NoteRicevute, codici).righe),
        (Celle{{"Gamma Spa", "01404480202", "05/03/2015", "-100", "-5", "22", "X6", "", ""},
               {"Alfa && Beta Srl", "00618280499", "07/03/2015", "0", "0", "24", "X8", "", ""}}));
}

TEST_F(Spesometro, ClientWithVatNumberShowsNoTaxCodeAndEmptyRegisterGivesNothing) {
    EXPECT_TRUE(raccoglidocumenti(Lista::FattureEmesse, codiciprova()).righe.empty());
    RecPc verdi = testsupport::vocepiano("00022", "Verdi Snc", "c", "00001");
    // Both identifiers are set on purpose: the VAT number is shown and the tax code cell stays
    // empty.
    verdi.partita_iva = QStringLiteral("01234567890");
    verdi.codice_fiscale = QStringLiteral("VRDGPP70A01F205X");
    ASSERT_EQ(scrivirecord(hpc, QStringLiteral("00022"), verdi, vmx::PutInsert), 0);
    vendita("00001", "00022", "10/01/2015", 10.0, "e", 0.0, "00000001");
    // With no exclusion codes set, the row with code "e" is collected, which proves that the later
    // empty result comes from the exclusion alone.
    CodiciIva codici;
    EXPECT_EQ(celle(raccoglidocumenti(Lista::FattureEmesse, codici).righe),
              (Celle{{"Verdi Snc", "01234567890", "", "10/01/2015", "1", "10", "0", "", "", "", "",
                      ""}}));
    // Exclusion codes match whatever their case.
    codici.esclusi[4] = QStringLiteral("E");
    EXPECT_TRUE(raccoglidocumenti(Lista::FattureEmesse, codici).righe.empty());
}

// Gives codiciincoerenti one exclusion code at a time, in different positions, against two codes
// for tax not shown and one for reverse charge. A match with either group is a conflict, so 15, 16
// and 17 are refused and 18 passes.
TEST(CodiciIva, AnExclusionCodeThatMarksRowsIsAConflict) {
    struct Caso {
        int esclusione;
        const char* codice;
        bool conflitto;
    };
    const Caso casi[] = {
        {2, "17", true}, {0, "15", true}, {11, "16", true}, {5, "18", false}, {0, "", false}};
    for (const Caso& c : casi) {
        CodiciIva codici;
        codici.nonesposta = {QStringLiteral("15"), QStringLiteral("16")};
        // The second reverse code is left empty so that the case with an empty exclusion code
        // meets an empty slot: two blanks must not count as a match.
        codici.reverse = {QStringLiteral("17"), QString()};
        codici.esclusi[c.esclusione] = QString::fromLatin1(c.codice);
        EXPECT_EQ(codiciincoerenti(codici), c.conflitto) << c.codice;
    }
}

// Each read of a collection failing in turn (the register's walk, the counterparts' accounts):
// the rows of the sound run, or the disk's error told once and nothing collected, never a
// document told as one whose account the chart lacks.
TEST_F(Spesometro, ACollectionFromAReadThatFailedIsToldAndCollectsNothing) {
    acquistiprova();
    venditeprova();
    for (const Lista lista : {Lista::FattureRicevute, Lista::FattureEmesse}) {
        SCOPED_TRACE(static_cast<int>(lista));
        const EsitoRaccolta sana = raccoglidocumenti(lista, codiciprova());
        // Makes sure there is something to lose: the sample registers give four purchase invoices
        // and three sales invoices, so a shortened result would show.
        ASSERT_GT(sana.righe.size(), 2u);
        using Raccolta = std::pair<std::vector<QStringList>, QStringList>;
        // The function runs again for each failing read and returns either the complete result or
        // nothing when the failure was reported. Including senzaconto in the result exposes an
        // account that could not be read and was passed off as missing.
        testsupport::rapportoconletture(folder(), [&]() -> std::optional<Raccolta> {
            const EsitoRaccolta e = raccoglidocumenti(lista, codiciprova());
            if (!e.fallita) return Raccolta{celle(e.righe), e.senzaconto};
            EXPECT_TRUE(e.righe.empty());
            EXPECT_TRUE(e.senzaconto.isEmpty());
            return std::nullopt;
        });
    }
}

} // namespace
