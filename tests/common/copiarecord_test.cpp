/*
 * Tests the functions that copy the shared read buffer of a record type into its write buffer, and
 * the sum of one account's amounts over the ia, iv and ic registers. The copy tests fill the read
 * side, call the copy, then look at the copied fields and, where the copy is partial, at those it
 * must leave alone. The sum test writes postings and closes the registers; it then passes the
 * account through the global chiavetrovata and reads the result from the global totaleconto.
 */
#include "cartella.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/copiarecord.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_iva.h"
#include "common/rec_param.h"
#include "common/shared.h"

namespace {

TEST(CopiaRecord, ParamLeavesElementZeroAndTheTailAlone) {
    // Both buffers are globals that outlive a test, so they start blank: a value left in the write
    // buffer would upset the checks on fields that must not be copied.
    letturaparam = RecParam{};
    scritturaparam = RecParam{};
    // The array copy runs from element 1: element 50 must arrive and element 0 must not.
    // pg_testo_soll is held to the same rule with elements 20 and 0.
    letturaparam.pg_aspetto_esteriore[0] = "zero";
    letturaparam.pg_aspetto_esteriore[50] = "ultimo";
    letturaparam.pg_carattere_stampa = "Courier New";
    letturaparam.pg_test_excel = 1.0;
    letturaparam.pg_zoom = "77";
    letturaparam.pg_testo_soll[0] = "letto";
    letturaparam.pg_testo_soll[20] = "riga 20";
    letturaparam.pg_percorso_acrobat = "/usr/bin/evince";
    letturaparam.pg_nonusato62 = {1, 2, 3, 4};
    letturaparam.pg_nonusato71 = "letto";
    scritturaparam.pg_testo_soll[0] = "scritto";
    scritturaparam.pg_nonusato71 = "scritto";

    copiarecordparam();
    EXPECT_EQ(scritturaparam.pg_aspetto_esteriore[0], "");
    EXPECT_EQ(scritturaparam.pg_aspetto_esteriore[50], "ultimo");
    EXPECT_EQ(scritturaparam.pg_carattere_stampa, "Courier New");
    EXPECT_EQ(scritturaparam.pg_test_excel, 1.0);
    EXPECT_EQ(scritturaparam.pg_zoom, "77");
    EXPECT_EQ(scritturaparam.pg_testo_soll[0], "scritto");
    EXPECT_EQ(scritturaparam.pg_testo_soll[20], "riga 20");
    EXPECT_EQ(scritturaparam.pg_percorso_acrobat, "/usr/bin/evince");
    EXPECT_EQ(scritturaparam.pg_nonusato62, (std::array<double, 4>{}));
    EXPECT_EQ(scritturaparam.pg_nonusato71, "scritto");
}

// Fields outside a partial copy get a value on the read side only, so a copy that took in too much
// shows up as a value where a blank or 0 is expected.
TEST(CopiaRecord, PartialAndWholeCopies) {
    letturapc = RecPc{};
    scritturapc = RecPc{};
    letturapc.descrizione = "Rossi";
    letturapc.provincia_nascita = "MI"; // 19
    letturapc.nonusato20 = 5;           // 20: not copied
    letturapc.email = "a@b.it";         // 26
    letturapc.quadro_re = "RE3";        // 32
    letturapc.nonusato33 = "x";         // 33: not copied
    copiarecordpc();
    EXPECT_EQ(scritturapc.descrizione, "Rossi");
    EXPECT_EQ(scritturapc.provincia_nascita, "MI");
    EXPECT_EQ(scritturapc.nonusato20, 0.0);
    EXPECT_EQ(scritturapc.email, "a@b.it");
    EXPECT_EQ(scritturapc.quadro_re, "RE3");
    EXPECT_EQ(scritturapc.nonusato33, "");

    // Of this record only valore crosses over; the text already in the write buffer stays, here
    // 9.0.1 and not "letto".
    letturapr.valore = 12;
    letturapr.testo = "letto";
    scritturapr.testo = "9.0.1";
    copiarecordpr();
    EXPECT_EQ(scritturapr.valore, 12);
    EXPECT_EQ(scritturapr.testo, "9.0.1");

    letturasd = RecSd{};
    letturasd.scd_registrazione = "00000007"; // 10
    letturasd.scd_riportatada = "letto";      // 11: not copied
    scritturasd = RecSd{};
    copiarecordsd();
    EXPECT_EQ(scritturasd.scd_registrazione, "00000007");
    EXPECT_EQ(scritturasd.scd_riportatada, "");

    // Here element 0 is copied too, unlike the arrays of the param record.
    letturaba = RecBa{};
    letturaba.piano_totale[0] = 1;
    letturaba.piano_totale[60] = 60;
    copiarecordba();
    EXPECT_EQ(scritturaba.piano_totale[0], 1);
    EXPECT_EQ(scritturaba.piano_totale[60], 60);

    letturacc = RecCc{};
    letturacc.descrizione = "Banca";
    copiarecordcc();
    // Changing the write buffer after the copy must leave the read buffer as it was: the two share
    // no text.
    scritturacc.descrizione = "Cambiata";
    EXPECT_EQ(letturacc.descrizione, "Banca");
}

// Creates the three registers empty and leaves them closed; the test opens them to write its
// postings, and the sum opens them again for itself.
class SommaConto : public CartellaAnno {
protected:
    void SetUp() override {
        CartellaAnno::SetUp();
        ASSERT_EQ(creaarchivio<RecIa>(nomeannoazienda("ia")), 0);
        ASSERT_EQ(creaarchivio<RecIv>(nomeannoazienda("iv")), 0);
        ASSERT_EQ(creaarchivio<RecIc>(nomeannoazienda("ic")), 0);
    }
};

TEST_F(SommaConto, TotalsTheThreeRegisters) {
    apriia();
    apriiv();
    apriic();
    // One counter numbers the keys of both registers, so each insert has a new key: ia gets 1 to 5
    // and iv gets 6.
    int n = 0;
    auto acquisto = [&](const char* conto, double imponibile, double indetraibile) {
        RecIa r;
        r.conto = conto;
        r.imponibile = imponibile;
        r.importo_indetraibile = indetraibile;
        ASSERT_EQ(scrivirecord(hia, QString::number(++n), r, vmx::PutInsert), 0);
    };
    auto vendita = [&](const char* conto, double imponibile) {
        RecIv r;
        r.conto = conto;
        r.imponibile = imponibile;
        ASSERT_EQ(scrivirecord(hiv, QString::number(++n), r, vmx::PutInsert), 0);
    };
    acquisto("00060", 100.0, 0.0);
    acquisto("00061", 999.0, 0.0); // another account, next in key order
    acquisto("00060", 0.0, 22.0);  // a non-deductible VAT posting
    acquisto("00060", -30.0, 0.0); // a supplier credit note
    acquisto("00059", 7.0, 0.0);   // before it in key order
    vendita("00060", 50.0);
    RecIc corrispettivo;
    corrispettivo.conto = "00062";
    corrispettivo.imponibile = 5.0;
    ASSERT_EQ(scrivirecord(hic, "00000001", corrispettivo, vmx::PutInsert), 0);
    // Closed before the sum runs, so that the open counts checked after it speak of the sum alone.
    chiudiia();
    chiudiiv();
    chiudiic();

    EsitoLettura esito;
    chiavetrovata = "00060";
    EXPECT_TRUE(sommaimporticonto(esito, 1));
    // 100 + 22 - 30 from the purchases and 50 from the sale make 142. The postings on 00059 and
    // 00061 lie on either side of the account, so a scan that began too early or ran on too far
    // would change the total.
    EXPECT_DOUBLE_EQ(totaleconto, 142.0);
    EXPECT_EQ(apertearchivio("ia") + apertearchivio("iv") + apertearchivio("ic"), 0);

    chiavetrovata = "00062";
    EXPECT_TRUE(sommaimporticonto(esito, 1));
    // This account is only in ic. The total is 5 and not 147, as each call starts again from zero.
    EXPECT_DOUBLE_EQ(totaleconto, 5.0);

    // An account with no postings is a success with total 0: reaching the end of a register is no
    // read failure, and the 5 of the call before does not linger.
    chiavetrovata = "00099";
    EXPECT_TRUE(sommaimporticonto(esito, 1));
    EXPECT_EQ(totaleconto, 0.0);
    EXPECT_FALSE(esito.fallita());
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

} // namespace
