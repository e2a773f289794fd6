/*
 * Drives the invoice operations on an in-memory StatoFattura the way the form would: a test fills
 * the input fields, calls an operation, then reads back fields, rows and shown messages. Line rows
 * in XPLV4 feed the VAT summary in XPLV6, and the totals Text960 to Text966 are worked out from
 * the summary, the funds and the withholding, so the order of calls within a test matters. Answers
 * to questions are queued before the call that asks them. Reading the messages through the fixture
 * also takes them away, so a later check sees just what was shown since the previous one.
 */
#include "common/messaggio.h"
#include "common/shared.h"
#include "einvoice/operazioni.h"
#include "einvoice/tabelle.h"

#include <gtest/gtest.h>

namespace {

const QString n2 = QStringLiteral("N2 non soggette");

// GoogleTest builds a new fixture object for each test, so s starts from its defaults every time
// and no rows or fields carry over between tests.
class Operazioni : public ::testing::Test {
protected:
    // annolavoro is a global that outlives the fixture, so the year set here has to be cleared in
    // TearDown or it would leak into whatever test runs next in the same process.
    void SetUp() override { annolavoro = QStringLiteral("2026"); }
    void TearDown() override { annolavoro.clear(); }

    messaggiotest::Ambito gancio;
    StatoFattura s;

    // The texts shown since the last call.
    static QStringList mostrati() { return messaggiotest::prendi(); }

    // Fills the summary inputs and inserts the row; a natura of -1 means none chosen. The ASSERT
    // stops this helper but not the calling test, which goes on after a failure. The message texts
    // are streamed only when the assertion fails, so a successful call leaves them for the test to
    // check.
    void riepilogo(const char* aliquota, const char* imponibile, const char* iva, int natura = -1) {
        s.Text800 = QString::fromLatin1(aliquota);
        s.Text802 = QString::fromLatin1(imponibile);
        s.Text803 = QString::fromLatin1(iva);
        s.Combo10 = natura;
        ASSERT_TRUE(inserisciriepilogo(s)) << mostrati().join(" | ").toStdString();
    }
    // The amount is computed before the insertion because a row without one is refused. The
    // percentage Text704 is not set here, so a value left in the field would enter the amount; a
    // successful insertion empties it.
    void linea(const char* descrizione, const char* quantita, const char* prezzo,
               const char* aliquota, int natura = -1, int tipo = -1) {
        s.Text700 = QString::fromLatin1(descrizione);
        s.Text702 = QString::fromLatin1(quantita);
        s.Text703 = QString::fromLatin1(prezzo);
        s.Text706 = QString::fromLatin1(aliquota);
        s.Combo8 = natura;
        s.Combo9 = tipo;
        calcolaimportoriga(s);
        ASSERT_TRUE(inseriscirigafattura(s)) << mostrati().join(" | ").toStdString();
    }
    std::vector<QString> totali() const {
        return {s.Text960, s.Text961, s.Text962, s.Text963, s.Text964, s.Text965, s.Text966};
    }
};

// Follows one invoice through all its totals. Two summary rows give 100,00 + 50,50 = 150,50
// taxable and 22,00 + 11,11 = 33,11 tax, so 183,61 to pay; the withholding of 20,00 then brings it
// to 163,61.
TEST_F(Operazioni, TotalsFollowTheSummaryTheWithholdingAndTheFunds) {
    riepilogo("22", "100,00", "22,00");
    riepilogo("22", "50,50", "11,11");
    EXPECT_EQ(s.Text960, "150,50");
    EXPECT_EQ(s.Text961, "33,11");
    EXPECT_EQ(s.Text966, "183,61");
    s.Check3 = true;
    s.Text300 = "20,00";
    cambioritenuta(s);
    EXPECT_EQ(s.Text965, "20,00");
    EXPECT_EQ(s.Text966, "163,61");

    // A contribution counts only through the summary.
    s.Check5 = true;
    // 4,00 at 22% gives 0,88 of tax. Both show in their own totals, yet Text966 stays at 163,61
    // until the summary is rebuilt with the contribution in it.
    s.Text321 = "4,00";
    uscitacontributo(s, 0);
    s.Text323 = "22,00";
    uscitaaliquotacontributo(s, 0);
    EXPECT_EQ(s.Text963, "4,00");
    EXPECT_EQ(s.Text964, "0,88");
    EXPECT_EQ(s.Text966, "163,61");

    // Inserting a line empties the summary, so the two hand-made rows are gone and the build below
    // has nothing to confirm: it shows its notice and asks no question.
    linea("Progetto", "1", "100", "22");
    linea("Rilievi", "1", "50,50", "22");
    ASSERT_TRUE(caricariepilogo(s));
    EXPECT_EQ(mostrati(), QStringList({"I dati inseriti vengono prelevati da quelli inseriti "
                                       "nelle righe fattura, Devono essere controllati ed "
                                       "integrati con altri dati mancanti."}));
    ASSERT_EQ(s.XPLV6.size(), 1u);
    // Both lines and the contribution share the 22% rate and merge into one row: 100,00 + 50,50 +
    // 4,00 = 154,50, with 33,99 of tax. To pay: 154,50 + 33,99 - 20,00 = 168,49.
    EXPECT_EQ(s.XPLV6[0], QStringList({"22,00", "", "", "154,50", "33,99", "", ""}));
    EXPECT_EQ(s.Text960, "154,50");
    EXPECT_EQ(s.Text961, "33,99");
    EXPECT_EQ(s.Text966, "168,49");

    // The stamp duty appears in its own total but is not added to the amount to pay, which stays
    // at 168,49.
    s.Check4 = true;
    s.Text311 = "2,00";
    cambiobollo(s);
    EXPECT_EQ(s.Text962, "2,00");
    EXPECT_EQ(s.Text966, "168,49");

    // A new build asks first; No keeps the summary.
    messaggiotest::accoda(RispostaNo);
    // The lines are cleared directly, without an operation, so the summary keeps its row and the
    // build has something to ask about.
    s.XPLV4.clear();
    EXPECT_FALSE(caricariepilogo(s));
    EXPECT_EQ(s.XPLV6.size(), 1u);
    EXPECT_EQ(mostrati(), QStringList({"I dati caricati sostituiranno quelli già presenti. "
                                       "Confermare l'operazione ?"}));
}

// The second argument picks the fund: 0 for Text321 and Text323, 1 for the fields ending in w. The
// tax is rounded to cents per fund, 45,45 at 22% being 9,999 and so 10,00, and the totals add
// both: 145,45 and 22,00 + 10,00 = 32,00.
TEST_F(Operazioni, BothFundsSumAndARateAloneLeavesTheContributions) {
    s.Check5 = s.Check5w = true;
    s.Text321 = "100,00";
    s.Text323 = "22,00";
    uscitacontributo(s, 0);
    EXPECT_EQ(s.Text321x, "22,00");
    s.Text321w = "45,45";
    s.Text323w = "22,00";
    uscitacontributo(s, 1);
    EXPECT_EQ(s.Text321xw, "10,00");
    EXPECT_EQ(s.Text963, "145,45");
    EXPECT_EQ(s.Text964, "32,00");
    s.Text321 = "33,33";
    s.Text323 = "22,00";
    // The tax is recomputed from the new contribution, 33,33 at 22% = 7,33, so its total becomes
    // 7,33 + 10,00 = 17,33. The contributions' total still counts the old 100,00 and not 33,33.
    uscitaaliquotacontributo(s, 0); // the rate's box left: the contribution's total waits
    EXPECT_EQ(s.Text321x, "7,33");
    EXPECT_EQ(s.Text963, "145,45");
    EXPECT_EQ(s.Text964, "17,33");
}

// Each case has one field at fault and the rest acceptable, so the expected text names the check
// that fired. A blank description counts as empty, an amount of 0,004 counts as zero, and natura
// index 0 counts as none chosen.
TEST_F(Operazioni, LineChecksInTheirOrder) {
    const struct {
        const char *descrizione, *prezzo, *importo, *aliquota;
        int natura;
        const char *inizio, *atteso;
    } casi[] = {
        {" ", "10", "10", "22", -1, "__/__/____", "La descrizione è obbligatoria"},
        {"A", "", "10", "22", -1, "__/__/____", "Il prezzo unitario è obbligatorio"},
        {"A", "10", "0,004", "22", -1, "__/__/____", "L'importo è obbligatorio"},
        {"A", "10", "10", "0", 0, "__/__/____", "Se aliquota iva=0 si deve selezionare la natura"},
        {"A", "10", "10", "22", 2, "__/__/____",
         "Se aliquota iva>0 non si deve selezionare la natura"},
        {"A", "10", "10", "22", -1, "31/02/2015", "La data inserita non è valida"},
    };
    for (const auto& c : casi) {
        s = StatoFattura{};
        s.Text700 = QString::fromUtf8(c.descrizione);
        s.Text703 = QString::fromLatin1(c.prezzo);
        s.Text705 = QString::fromLatin1(c.importo);
        s.Text706 = QString::fromLatin1(c.aliquota);
        s.Combo8 = c.natura;
        s.Text707 = QString::fromLatin1(c.inizio);
        // A refused insertion must leave the whole state as it was, so the user can correct the
        // one wrong field without retyping the others.
        const StatoFattura prima = s;
        EXPECT_FALSE(inseriscirigafattura(s)) << c.atteso;
        EXPECT_EQ(s, prima) << c.atteso;
        EXPECT_EQ(mostrati(), QStringList{QString::fromUtf8(c.atteso)});
    }
    // The period's end is checked too; a negative rate passes with or without a natura.
    s = StatoFattura{};
    s.Text700 = "A";
    s.Text703 = s.Text705 = "10,00";
    s.Text706 = "22,00";
    // April has 30 days. The refusal keeps the other fields, which is why the next attempt only
    // replaces the date, the rate and the natura.
    s.Text708 = "31/04/2026";
    EXPECT_FALSE(inseriscirigafattura(s));
    EXPECT_EQ(mostrati(), QStringList{"La data inserita non è valida"});
    s.Text708 = datavuota;
    s.Text706 = "-1,00";
    s.Combo8 = 3;
    EXPECT_TRUE(inseriscirigafattura(s));
    // The system box records the program title.
    s = StatoFattura{};
    // With everything empty several checks could fail, but the first one ends the insertion, so
    // one message is recorded. The count of one also relies on the earlier messages having been
    // taken and on the successful insertion showing none.
    EXPECT_FALSE(inseriscirigafattura(s));
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, titoloprogramma);
}

TEST_F(Operazioni, LinesAddChangeDeleteAndComeBackIntoTheFields) {
    // Placed directly in the list so that the insertion below can be seen emptying it: a summary
    // built from the old lines no longer matches the new ones.
    s.XPLV6 = {{"22,00", "", "", "1,00", "0,22", "", ""}};
    s.Text700 = "Sopralluogo";
    s.Text701 = "ore";
    s.Text702 = "2,00";
    s.Text703 = "10,00";
    s.Text704 = "10,00";
    s.Option5 = false;
    s.Option6 = true;
    calcolaimportoriga(s);
    // 2,00 x 10,00 = 20,00, and the 10% is added with Option6, giving 22,00. With Option5 it is
    // taken off, giving 18,00; Text704x holds the 2,00 of difference.
    EXPECT_EQ(s.Text705, "22,00");
    s.Option5 = true;
    s.Option6 = false;
    calcolaimportoriga(s);
    EXPECT_EQ(s.Text705, "18,00");
    EXPECT_EQ(s.Text704x, "2,00");
    s.Text706 = "22,00";
    s.Text707 = "01/03/2026";
    s.Check7 = true;
    s.Combo9 = 1;
    s.Text709 = "RIF1";
    ASSERT_TRUE(inseriscirigafattura(s));
    ASSERT_EQ(s.XPLV4.size(), 1u);
    // The row is stored by position, and other operations read it back that way. Column 5 is the
    // amount, 7 the natura, empty here, 10 the tick as SI, 14 the kind, 1 for a discount and 2 for
    // a surcharge, and 15 the discount's value. The period's end, not filled in, is stored as an
    // empty string, not as a blank date mask.
    EXPECT_EQ(s.XPLV4[0],
              QStringList({"Sopralluogo", "ore", "2,00", "10,00", "10,00", "18,00", "22,00", "",
                           "01/03/2026", "", "SI", "SC sconto", "RIF1", "", "1", "2,00"}));
    EXPECT_TRUE(s.XPLV6.empty());
    EXPECT_EQ(s.Text700, "");
    EXPECT_EQ(s.Text707, datavuota);
    EXPECT_EQ(s.Text704x, "0,00");
    EXPECT_FALSE(s.Check7);
    EXPECT_EQ(s.Combo9, -1);
    EXPECT_TRUE(s.Option5); // the options stay

    // No percentage: no discount kind even with "Sconto".
    linea("Relazione", "1", "100", "0", 4);
    EXPECT_EQ(s.XPLV4[1][14], "");
    EXPECT_EQ(s.XPLV4[1][7], "N4 esenti");
    linea("Rilievo", "1", "5", "22");

    // Back into the fields: a surcharge row chooses its option and recomputes the amount.
    s.XPLV4[0][14] = "2";
    caricarigafattura(s, 0);
    EXPECT_EQ(s.Text700, "Sopralluogo");
    EXPECT_EQ(s.Text707, "01/03/2026");
    EXPECT_EQ(s.Text708, datavuota);
    EXPECT_TRUE(s.Check7);
    EXPECT_EQ(s.Combo9, 1);
    EXPECT_TRUE(s.Option6);
    EXPECT_FALSE(s.Option5);
    EXPECT_EQ(s.Text705, "22,00");
    caricarigafattura(s, 1); // an empty kind leaves the options
    EXPECT_TRUE(s.Option6);
    EXPECT_EQ(s.Combo8, 4);
    EXPECT_EQ(s.Text705, "100,00");

    // Change: asked first, the first selected row, the summary emptied.
    s.XPLV6 = {{"x"}};
    // The fields still hold row 1 as loaded above, with a new description. The question comes
    // before the selection is checked, so -1 is asked about as well and then changes nothing;
    // neither failed call touches the fields, and the third one writes them.
    s.Text700 = "Relazione finale";
    messaggiotest::accoda(RispostaNo);
    EXPECT_FALSE(variarigafattura(s, 1));
    EXPECT_EQ(s.XPLV4[1][0], "Relazione");
    messaggiotest::accoda(RispostaSi);
    EXPECT_FALSE(variarigafattura(s, -1));
    messaggiotest::accoda(RispostaSi);
    ASSERT_TRUE(variarigafattura(s, 1));
    EXPECT_EQ(mostrati(), QStringList({"Variare i dati della riga selezionata? ",
                                       "Variare i dati della riga selezionata? ",
                                       "Variare i dati della riga selezionata? "}));
    EXPECT_EQ(s.XPLV4[1][0], "Relazione finale");
    EXPECT_TRUE(s.XPLV6.empty());

    // Delete leaves the summary.
    s.XPLV6 = {{"x"}};
    // Unlike an insertion or a change, a deletion keeps the summary rows. Rilievo moves up from
    // index 2 to 1.
    messaggiotest::accoda(RispostaSi);
    ASSERT_TRUE(eliminarigafattura(s, 1));
    ASSERT_EQ(s.XPLV4.size(), 2u);
    EXPECT_EQ(s.XPLV4[1][0], "Rilievo");
    EXPECT_EQ(s.XPLV6.size(), 1u);
}

// As with the lines, a refused row leaves the state unchanged. In the last case the empty rate is
// treated as zero, so with a natura chosen it is the tax that must not be there.
TEST_F(Operazioni, SummaryRowChecksAndEditing) {
    const struct {
        const char *aliquota, *imponibile, *iva;
        int natura;
        const char* atteso;
    } casi[] = {
        {"22", "", "1", -1, "L'imponibile è obbligatorio"},
        {"0", "10", "", 0, "Se aliquota iva=0 si deve selezionare la natura"},
        {"22", "10", "2,2", 2, "Se aliquota iva>0 non si deve selezionare la natura"},
        {"22", "10", "", -1, "Se aliquota iva>0 si deve inserire l'imposta"},
        {"", "10", "1", 4, "Se aliquota iva=0 non si deve inserire l'imposta"},
    };
    for (const auto& c : casi) {
        s = StatoFattura{};
        s.Text800 = QString::fromLatin1(c.aliquota);
        s.Text802 = QString::fromLatin1(c.imponibile);
        s.Text803 = QString::fromLatin1(c.iva);
        s.Combo10 = c.natura;
        const StatoFattura prima = s;
        EXPECT_FALSE(inserisciriepilogo(s)) << c.atteso;
        EXPECT_EQ(s, prima);
        EXPECT_EQ(mostrati(), QStringList{QString::fromUtf8(c.atteso)});
    }
    s = StatoFattura{};
    s.Text800 = "10,00";
    s.Text802 = "12,25";
    // 12,25 at 10% is 1,225, and the half cent goes up to 1,23.
    proponiiva(s);
    EXPECT_EQ(s.Text803, "1,23");
    ASSERT_TRUE(inserisciriepilogo(s));
    riepilogo("0,00", "50,00", "", 4);
    riepilogo("22,00", "100,00", "22,00");
    // The zero rate is stored as 0,00 but the missing tax stays an empty string. The taxable total
    // is 12,25 + 50,00 + 100,00 = 162,25.
    EXPECT_EQ(s.XPLV6[1], QStringList({"0,00", "N4 esenti", "", "50,00", "", "", ""}));
    EXPECT_EQ(s.Text960, "162,25");
    EXPECT_EQ(s.Text800, "");
    EXPECT_EQ(s.Combo10, -1);

    // "Varia riga" with rows 2 and 3 selected changes row 2.
    caricarigariepilogo(s, 2);
    EXPECT_EQ(s.Text800, "22,00");
    EXPECT_EQ(s.Text802, "100,00");
    EXPECT_EQ(s.Combo10, -1);
    caricarigariepilogo(s, 1);
    EXPECT_EQ(s.Combo10, 4);
    s.Text802 = "60,00";
    messaggiotest::accoda(RispostaSi);
    ASSERT_TRUE(variariepilogo(s, 1));
    EXPECT_EQ(s.XPLV6[1][3], "60,00");
    EXPECT_EQ(s.XPLV6[2][3], "100,00");
    // Changing a summary row recomputes the totals at once: 12,25 + 60,00 + 100,00 = 172,25.
    // Deleting the 100,00 row leaves 72,25, and with the 1,23 of tax 73,48 to pay.
    EXPECT_EQ(s.Text960, "172,25");

    // Removing a row lowers the totals.
    messaggiotest::accoda(RispostaSi);
    ASSERT_TRUE(eliminariepilogo(s, 2));
    EXPECT_EQ(s.Text960, "72,25");
    EXPECT_EQ(s.Text961, "1,23");
    EXPECT_EQ(s.Text966, "73,48");
    messaggiotest::accoda(RispostaSi);
    EXPECT_FALSE(eliminariepilogo(s, -1));
    EXPECT_EQ(s.XPLV6.size(), 2u);
}

TEST_F(Operazioni, ReferencesTransportDocumentsAndPayments) {
    // References have no required field: an entirely empty one is accepted, with a single space in
    // its first column. The enum value picks the list: Contratto goes to XPLV2, Collegate to XPLV5
    // and Ordine to XPLV1.
    inserisciriferimento(s, Riferimenti::Contratto);
    ASSERT_EQ(s.XPLV2.size(), 1u);
    EXPECT_EQ(s.XPLV2[0], QStringList({" ", "", "", "", "", "", "", ""}));
    s.Text630 = "3";
    s.Text631 = "FT12";
    s.Text632 = "10/01/2026";
    s.Text636 = "CIG1";
    inserisciriferimento(s, Riferimenti::Collegate);
    EXPECT_EQ(s.XPLV5[0], QStringList({"3", "FT12", "10/01/2026", "", "", "", "CIG1", ""}));
    EXPECT_EQ(s.Text632, datavuota);
    EXPECT_EQ(s.Text630, "");

    EXPECT_FALSE(inserisciddt(s));
    EXPECT_EQ(mostrati(), QStringList{"Il numero è obbligatorio"});
    s.Text880 = "77";
    ASSERT_TRUE(inserisciddt(s));
    EXPECT_EQ(s.XPLV8[0], QStringList({"77", "", ""}));

    // A zero amount is refused before any date is looked at.
    s.Text851 = "31/02/2015";
    EXPECT_FALSE(inseriscipagamento(s));
    EXPECT_EQ(mostrati(), QStringList{"L'importo è obbligatorio"});
    // A negative amount is accepted, so the check passes on to the date. The refusal keeps the
    // amount in its field for the next attempt.
    s.Text854 = "-100,00";
    EXPECT_FALSE(inseriscipagamento(s));
    EXPECT_EQ(mostrati(), QStringList{"La data inserita non è valida"});
    EXPECT_EQ(s.Text854, "-100,00");
    s.Text851 = datavuota;
    s.Text864 = "01/02/2026";
    s.Text860 = "IT60X0542811101000000123456";
    s.Combo12 = 4;
    ASSERT_TRUE(inseriscipagamento(s));
    ASSERT_EQ(s.XPLV7.size(), 1u);
    // p refers to a row inside XPLV7, so it is read only before the next payment is inserted,
    // which may move the rows.
    const QStringList& p = s.XPLV7[0];
    ASSERT_EQ(p.size(), 18);
    EXPECT_EQ(p[0], "MP05 bonifico");
    EXPECT_EQ(p[2], "");
    EXPECT_EQ(p[5], "-100,00");
    EXPECT_EQ(p[11], "IT60X0542811101000000123456");
    EXPECT_EQ(p[15], "01/02/2026");
    // The payment method survives the insertion while the amount and dates are emptied, so a
    // second payment would reuse it. It is reset by hand below to show that no method is stored as
    // a single space.
    EXPECT_EQ(s.Combo12, 4);
    EXPECT_EQ(s.Text854, "");
    EXPECT_EQ(s.Text864, datavuota);
    s.Combo12 = -1;
    s.Text854 = "5,00";
    ASSERT_TRUE(inseriscipagamento(s));
    EXPECT_EQ(s.XPLV7[1][0], " ");

    // Removal asks first, with the reference lists' own question; none selected removes none.
    s.XPLV1 = {{"1"}, {"2"}, {"3"}, {"4"}};
    messaggiotest::accoda(RispostaSi);
    ASSERT_TRUE(eliminariferimento(s, Riferimenti::Ordine, 1));
    EXPECT_EQ(s.XPLV1, (Righe{{"1"}, {"3"}, {"4"}}));
    messaggiotest::accoda(RispostaSi);
    EXPECT_FALSE(eliminariferimento(s, Riferimenti::Ordine, -1));
    // Anything short of a yes counts as a refusal: with no answer given the payment stays.
    messaggiotest::accoda(RispostaNessuna);
    EXPECT_FALSE(eliminapagamento(s, 0));
    EXPECT_EQ(s.XPLV7.size(), 2u);
    EXPECT_EQ(mostrati(), QStringList({"Eliminare dall'elenco la riga selezionata? ",
                                       "Eliminare dall'elenco la riga selezionata? ",
                                       "Eliminare la riga selezionata? "}));
}

// Fills fields from both groups, those of the document and those kept as settings, so that one
// call shows where the line between them runs.
TEST_F(Operazioni, NewInvoiceClearsTheDocumentAndKeepsTheSettings) {
    s.text3 = "Studio";
    s.Text9c = "RIF";
    s.Combo4 = 5;
    s.Text210 = "01/02/2026";
    s.Text1n = "15";
    s.Text201 = "Bianchi Srl";
    s.Check750 = true;
    s.Text751 = "allegato";
    s.Check5w = true;
    s.Text321w = "4,00";
    s.Text321xw = "0,88";
    s.Check3 = true;
    s.Combo5 = 1;
    s.Text300 = "20,00";
    s.Check5 = true;
    s.Text321 = "3,00";
    s.Combo12 = 4;
    s.Option6 = true;
    s.Option5 = false;
    s.XPLV4 = {{"a"}};
    s.XPLV7 = {{"b"}};
    s.Text966 = "99,00";
    s.Text602 = "01/01/2026";
    s.LabelXXX = "scritto";
    nuovafattura(s);
    // Goes through the table of list members instead of naming each list, so a list added to that
    // table is checked here too; the name in the message tells which one was left filled.
    for (const Campo<Righe>& c : campiliste())
        EXPECT_TRUE((s.*c.membro).empty()) << c.nome;
    EXPECT_EQ(totali(), std::vector<QString>(7, "0,00"));
    EXPECT_EQ(s.Text1n, "");
    EXPECT_EQ(s.Text201, "");
    EXPECT_EQ(s.Text9c, "");
    EXPECT_EQ(s.Text602, datavuota);
    EXPECT_EQ(s.LabelXXX, "");
    EXPECT_FALSE(s.Check3);
    EXPECT_EQ(s.Combo5, -1);
    EXPECT_EQ(s.Text300, "");
    EXPECT_FALSE(s.Check5);
    EXPECT_EQ(s.Text321, "");
    // Kept.
    EXPECT_EQ(s.text3, "Studio");
    EXPECT_EQ(s.Combo4, 5);
    EXPECT_EQ(s.Text210, "01/02/2026");
    EXPECT_TRUE(s.Check750);
    EXPECT_EQ(s.Text751, "allegato");
    // The two funds are treated differently: the first is cleared with the document, the second
    // keeps its tick and amounts. The totals still restart at 0,00 without counting it.
    EXPECT_TRUE(s.Check5w);
    EXPECT_EQ(s.Text321w, "4,00");
    EXPECT_EQ(s.Text321xw, "0,88");
    EXPECT_EQ(s.Combo12, 4);
    EXPECT_TRUE(s.Option6);
}

TEST_F(Operazioni, CheckBoxRulesSetByProgramOrClicked) {
    s.Check10 = true; // a saved invoice with both ticked: deferred VAT wins
    applicaregole(s);
    EXPECT_FALSE(s.Check10x);
    s.Check10 = false;
    s.Check10x = true;
    // The tick is set first, as a box has already changed when its click is handled; the call then
    // applies the rule that follows from it. Ticking Check10 clears Check10x.
    cliccaspunta(s, "Check10x");
    EXPECT_TRUE(s.Check10x);
    s.Check10 = true;
    cliccaspunta(s, "Check10");
    EXPECT_FALSE(s.Check10x);

    // Unticked boxes with values still behind them: applying the rules empties the dependent
    // fields. The stamp duty's total goes to 0,00 and not to an empty text, and the combo goes
    // back to -1.
    s.Check750 = false;
    s.Text750 = "/tmp/a.pdf";
    s.Text751 = "a";
    s.Check4 = false;
    s.Text311 = "2,00";
    s.Text962 = "2,00";
    s.Check5w = false;
    s.Combo6w = 3;
    s.Text323w = "22,00";
    s.Option1 = false;
    s.Option2 = false;
    applicaregole(s);
    EXPECT_EQ(s.Text750, "");
    EXPECT_EQ(s.Text751, "");
    EXPECT_EQ(s.Text311, "");
    EXPECT_EQ(s.Text962, "0,00");
    EXPECT_EQ(s.Combo6w, -1);
    EXPECT_EQ(s.Text323w, "");
    EXPECT_FALSE(s.Option1); // neither person kind stays possible
    EXPECT_FALSE(s.Option2);
}

} // namespace
