/*
 * Saves purchases through registraacquisto and compares every archive the save touches with what
 * it should hold. One save takes numbers from several counters and writes the purchase rows, the
 * typed rows, the due dates and, when paid, a payment and an account movement, each naming the
 * others by number. The successful cases check those numbers and links one by one. The refused and
 * failed ones read counters and record counts before and after, since a save must be stored whole
 * or not at all, with its locks released.
 */
#include "acquisti.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_iva.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "purchasereg/registrazione.h"
#include "support/archivio.h"
#include "support/record.h"
#include "support/vendite.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Amounts as the boxes show them once left, with the thousands point, are registered as the
// amounts typed, and the typed rows keep them without the point.
TEST_F(Acquisti, AmountsWithTheThousandsPointAreRegisteredAsTyped) {
    FatturaAcquisto f = esempio();
    // 1.000 + 220 + 50 + 11 = 1.281, so the document balances only if the point is read as a
    // thousands mark and not as a decimal one.
    f.totale = QStringLiteral("1.281,00");
    f.righe[0] = {onorari, "1.000,00", "22", "220,00"};
    f.righe[1] = {rimborsi, "50", "2I", "11,00"};
    const RisultatoAcquisto r = registraacquisto(f);
    ASSERT_EQ(r.esito, EsitoAcquisto::Registrata) << messaggiotest::testi().join("|").toStdString();
    double imponibile = 0;
    for (const auto& [chiave, riga] : tutti<RecIa>("ia"))
        imponibile += riga.imponibile;
    // 1000 + 50. Both values are whole and exact in a double, so plain equality holds.
    EXPECT_EQ(imponibile, 1050.0);
    const auto tt = tutti<RecTt>("tt");
    ASSERT_EQ(tt.size(), 2u);
    // The typed row loses the point but keeps the decimal comma and the two decimals, as it holds
    // text and not a number.
    EXPECT_EQ(tt.begin()->second.imponibile, "1000,00");
    EXPECT_EQ(tt.begin()->second.iva, "220,00");
}

TEST_F(Acquisti, PaidByBankWritesEveryRecordExactly) {
    const Contatori prima = contatori();
    // Read before the save, because the payment is checked as a difference and not as a fixed
    // balance.
    const double saldoprima = tutti<RecCc>("cc")[codicebancaa].saldo;
    FatturaAcquisto f = esempio();
    f.pagamento = true;
    f.contanti = false;
    f.testobanca = bancaa;
    f.banca = codicebancaa;
    const RisultatoAcquisto r = registraacquisto(f);
    ASSERT_EQ(r.esito, EsitoAcquisto::Registrata) << messaggiotest::testi().join("|").toStdString();
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    const Contatori dopo = contatori();
    // The "iv" counter gives one number to the registration and one to each of the two rows, hence
    // 3. The others give one payment, two typed rows, one movement and three due dates. The
    // protocol series is not stepped: it becomes the protocol used, 7.
    EXPECT_EQ(dopo, (Contatori{prima.iv + 3, prima.pp + 1, prima.dati + 2, prima.mcc + 1,
                               prima.scafornrd + 3, 7}));
    // Each is the first number taken from its counter, and these three are the links the records
    // below are checked for.
    const QString R = chiaveotto(prima.iv + 1);
    const QString P = chiaveotto(prima.pp + 1);
    const QString M = chiaveotto(prima.mcc + 1);
    EXPECT_EQ(r.registrazione, R);
    EXPECT_EQ(r.pagamento, P);

    const auto ia = tutti<RecIa>("ia");
    ASSERT_EQ(ia.size(), 2u);
    const struct {
        double imponibile;
        const char* codice;
        double iva;
        // In key order, which is the order of the document's rows, as the loop below walks both
        // together.
        QString conto;
    } attese[] = {{100, "22", 22, codiceonorari}, {50, "2I", 11, codicerimborsi}};
    int i = 0;
    for (const auto& [chiave, riga] : ia) {
        SCOPED_TRACE(i);
        // The registration took iv + 1, so the rows' keys start at iv + 2: the first row has iv +
        // 2, the second iv + 3.
        EXPECT_EQ(chiave, chiavebianco(prima.iv + 2 + i));
        RecIa atteso;
        atteso.mese = "12";
        atteso.protocollo = "00007";
        atteso.numero_documento = "A/15";
        atteso.data_documento = "10/12/2026";
        atteso.fornitore = codicefornitore;
        atteso.imponibile = attese[i].imponibile;
        atteso.codice_iva = attese[i].codice;
        atteso.aliquota = " 22";
        atteso.iva = attese[i].iva;
        atteso.data_registrazione = "16/12/2026";
        atteso.conto = attese[i].conto;
        // The date turned to yyyymmdd followed by the padded protocol, so that sorting this text
        // sorts by date and then by number.
        atteso.data_protocollo = "2026121600007";
        atteso.numero_registrazione = R;
        atteso.pagamento_contestuale = 1;
        atteso.chiave_pp = P;
        // The document's totals are repeated on each row. The VAT total includes the
        // non-deductible part, 22 + 11 = 33, and 150 + 33 = 183.
        atteso.totale_documento = 183;
        atteso.totale_imponibile = 150;
        atteso.totale_iva = 33;
        EXPECT_EQ(riga, atteso);
        ++i;
    }

    const auto pp = tutti<RecPp>("pp");
    ASSERT_EQ(pp.size(), 1u);
    const RecPp& p = pp.at(P);
    EXPECT_EQ(p.data_registrazione, "20261216");
    EXPECT_EQ(p.data_pagamento, "20261216");
    // The document number is padded with blanks to a fixed width before the date and the
    // supplier's code, so the parts stay aligned whatever the number's length.
    EXPECT_EQ(p.ordinamento, QStringLiteral("A/15            10/12/2026") + codicefornitore);
    EXPECT_EQ(p.tipo, "f");
    EXPECT_EQ(p.anagrafica, codicefornitore);
    EXPECT_EQ(p.protocollo, "00007");
    EXPECT_EQ(p.totale_documento, 183);
    EXPECT_EQ(p.importo_netto, 150);
    EXPECT_EQ(p.iva, 33);
    EXPECT_EQ(p.importo_pagato, 183);
    EXPECT_EQ(p.origine, 0);
    // The payment points back to the registration and on to the movement, as the purchase rows
    // point to the payment.
    EXPECT_EQ(p.numero_registrazione, R);
    EXPECT_EQ(p.movimento, M);

    const auto tt = tutti<RecTt>("tt");
    ASSERT_EQ(tt.size(), 2u);
    // The typed rows keep what was entered, the account's name and "100" as written, while the
    // purchase rows hold the account's code and a number.
    EXPECT_EQ(tt.begin()->second.conto, onorari);
    EXPECT_EQ(tt.begin()->second.imponibile, "100");
    EXPECT_EQ(tt.rbegin()->second.codice_iva, "2I");
    EXPECT_EQ(tt.rbegin()->second.iva, "11,00");

    const auto cx = tutti<RecCx>("cx");
    ASSERT_EQ(cx.size(), 1u);
    const RecCx& m = cx.at(M);
    EXPECT_EQ(m.conto, codicebancaa);
    EXPECT_EQ(m.data, "20261216");
    EXPECT_EQ(m.descrizione, QStringLiteral("Pag. ") + fornitore);
    EXPECT_EQ(m.dare, 0);
    // Money leaving the bank goes in avere, and the balance falls by the same 183.
    EXPECT_EQ(m.avere, 183);
    EXPECT_DOUBLE_EQ(tutti<RecCc>("cc")[codicebancaa].saldo, saldoprima - 183);

    const auto sf = tutti<RecSf>("sf");
    // The supplier's term splits the invoice in three. As it is paid at once, each part has the
    // payment date and the movement's number.
    ASSERT_EQ(sf.size(), 3u);
    double somma = 0;
    for (const auto& [chiave, s] : sf) {
        EXPECT_EQ(s.sfd_forn, codicefornitore);
        EXPECT_EQ(s.sfd_num_fatt, "A/15");
        EXPECT_EQ(s.sfd_data_fatt, "20261210");
        EXPECT_EQ(s.sfd_data_pag, "20261216");
        EXPECT_EQ(s.sfd_movimento, M);
        EXPECT_EQ(s.sfd_registrazione, R);
        somma += s.sfd_importo;
    }
    // The parts are added as doubles, so the sum is compared within rounding.
    EXPECT_DOUBLE_EQ(somma, 183);
    nessunblocco();
}

TEST_F(Acquisti, UnpaidTakesThePaymentNumberAndLeavesTheDueDatesOpen) {
    const Contatori prima = contatori();
    FatturaAcquisto f = esempio();
    // With no document date the registration date takes its place in the rows, as checked below.
    f.datadocumento.clear();
    ASSERT_EQ(registraacquisto(f).esito, EsitoAcquisto::Registrata);
    // The payment number is used up although no payment record is written, as the second count
    // below, 0, shows.
    EXPECT_EQ(contatore("pp"), prima.pp + 1);
    // Two purchase rows, no payment, two typed rows, three due dates, no movement.
    EXPECT_EQ(quanti(), (std::vector<size_t>{2, 0, 2, 3, 0}));
    for (const auto& [chiave, riga] : tutti<RecIa>("ia")) {
        EXPECT_EQ(riga.data_documento, "16/12/2026");
        EXPECT_EQ(riga.pagamento_contestuale, 0);
        EXPECT_TRUE(riga.chiave_pp.isEmpty());
    }
    for (const auto& [chiave, s] : tutti<RecSf>("sf"))
        EXPECT_TRUE(s.sfd_data_pag.isEmpty());
}

TEST_F(Acquisti, ALowerProtocolLeavesTheSeriesAsItWas) {
    RecPr serie;
    // Above the example's protocol 7. The series moves only upwards, or the next proposed number
    // could be one already used.
    serie.valore = 20;
    ASSERT_EQ(scrivirecord(hpr, QStringLiteral("prot1"), serie, vmx::PutInsertOrReplace), 0);
    ASSERT_EQ(registraacquisto(esempio()).esito, EsitoAcquisto::Registrata);
    EXPECT_EQ(contatore("prot1"), 20);
}

TEST_F(Acquisti, ChecksRefuseWithTheirMessageAndWriteNothing) {
    // Each case spoils one thing in the valid example. The row counts from 0 and is also 0 when
    // the fault is not in a row, so it means something only together with the field.
    const struct {
        const char* caso;
        void (*cambia)(FatturaAcquisto&);
        const char* testo;
        const char* titolo;
        CampoAcquisto campo;
        int riga;
    } casi[] = {
        {"date order", [](FatturaAcquisto& f) { f.datadocumento = "17/12/2026"; },
         "La data di registrazione è precedente alla data del documento", "",
         CampoAcquisto::Nessuno, 0},
        {"no supplier", [](FatturaAcquisto& f) { f.fornitore.clear(); },
         "NON E' STATO INSERITO IL FORNITORE", "", CampoAcquisto::Fornitore, 0},
        {"no protocol", [](FatturaAcquisto& f) { f.protocollo = "0"; },
         "NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO", "", CampoAcquisto::Protocollo, 0},
        {"no taxable",
         [](FatturaAcquisto& f) {
             f.righe = {};
             // The total is emptied with the rows, so the document still balances and the missing
             // taxable is the one thing wrong.
             f.totale = "0";
         },
         "Non è stato inserito nessun imponibile", "", CampoAcquisto::Nessuno, 0},
        {"one cent off", [](FatturaAcquisto& f) { f.totale = "183,01"; }, "0,01", "SBILANCIO",
         CampoAcquisto::Nessuno, 0},
        {"the supplier is unknown", [](FatturaAcquisto& f) { f.fornitore = "Nessuno"; },
         "Il fornitore indicato non risulta registrato", "", CampoAcquisto::Fornitore, 0},
        // What reached the function without the boxes: a fraction of a cent, a lone surrogate.
        {"a fraction of a cent in the total", [](FatturaAcquisto& f) { f.totale = "183,004"; },
         "Il campo \"Totale\" contiene un importo non valido", "", CampoAcquisto::Totale, 0},
        {"a fraction of a cent in a row", [](FatturaAcquisto& f) { f.righe[1].iva = "11,005"; },
         "Il campo \"Importo iva\" contiene un importo non valido", "", CampoAcquisto::Imponibile,
         1},
        {"a lone surrogate in the number", [](FatturaAcquisto& f) { f.numero += QChar(0xD800); },
         "Il campo \"N. fattura\" contiene un carattere non valido", "", CampoAcquisto::Nessuno, 0},
        {"account without taxable",
         [](FatturaAcquisto& f) {
             // The row adds nothing to the sums, so the total of 183,00 still balances.
             f.righe[2] = {"Onorari professionali", "", "", ""};
         },
         "E' stato inserito il conto ma non l'imponibile", "", CampoAcquisto::Imponibile, 2},
        {"VAT without account",
         [](FatturaAcquisto& f) {
             f.righe[3] = {"", "", "22", "1,00"};
             // Raised by the row's 1,00 of VAT, so that no imbalance hides the missing account.
             f.totale = "184,00";
         },
         "E' stato inserito un importo ma non il conto", "", CampoAcquisto::Conto, 3},
        {"taxable without code", [](FatturaAcquisto& f) { f.righe[1].codiceiva.clear(); },
         "E' stato inserito l'imponibile ma non il codice iva", "", CampoAcquisto::CodiceIva, 1},
        {"no bank",
         [](FatturaAcquisto& f) {
             f.pagamento = true;
             f.contanti = false;
         },
         "Non è stato inserito il conto corrente", "", CampoAcquisto::Nessuno, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        messaggiotest::pulisci();
        // Taken anew for each case. The archives are still empty each time, as none of the earlier
        // cases stored anything.
        const Contatori prima = contatori();
        FatturaAcquisto f = esempio();
        c.cambia(f);
        const RisultatoAcquisto r = registraacquisto(f);
        EXPECT_EQ(r.esito, EsitoAcquisto::Rifiutata);
        EXPECT_EQ(r.campo, c.campo);
        EXPECT_EQ(r.riga, c.riga);
        // Exactly one: the save stops at the first fault and doesn't list the rest.
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
        EXPECT_EQ(messaggiotest::mostrati()[0].testo, QString::fromUtf8(c.testo));
        EXPECT_EQ(messaggiotest::mostrati()[0].titolo, QString::fromUtf8(c.titolo));
        EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
        // A refusal must not use up numbers either, or the registrations would have gaps.
        EXPECT_EQ(contatori(), prima);
        EXPECT_EQ(quanti(), (std::vector<size_t>{0, 0, 0, 0, 0}));
    }
}

TEST_F(Acquisti, ATakenProtocolRefusesWithNothingWrittenAndNoLockHeld) {
    ASSERT_EQ(registraacquisto(esempio()).esito, EsitoAcquisto::Registrata);
    const Contatori prima = contatori();
    const auto contenuto = quanti();
    messaggiotest::pulisci();
    FatturaAcquisto f = esempio();
    // The first save had "7". Both are the same protocol once padded to five digits, so the
    // comparison is not on the text as typed.
    f.protocollo = "00007";
    // Asks for a payment too, so a refusal that came late would show as an extra payment or
    // movement.
    f.pagamento = true;
    EXPECT_EQ(registraacquisto(f).esito, EsitoAcquisto::Rifiutata);
    EXPECT_EQ(messaggiotest::testi(), QStringList{QStringLiteral("Protocollo già registrato")});
    EXPECT_EQ(contatori(), prima);
    EXPECT_EQ(quanti(), contenuto);
    nessunblocco();
}

TEST_F(Acquisti, AFailingDueDateLeavesNothingOfTheInvoice) {
    // A term no longer registered fails the due dates, the last step of the save.
    RecPc voce;
    // The whole record is read and written back with one field changed, so the supplier stays
    // valid in all else and passes the earlier checks.
    ASSERT_EQ(leggirecord(hpc, 0, vmx::ModeEqual, codicefornitore, voce), 0);
    voce.pagamento = QStringLiteral("Termine cancellato");
    ASSERT_EQ(scrivirecord(hpc, codicefornitore, voce, vmx::PutReplace), 0);
    const Contatori prima = contatori();
    // The cash account's balance, as this purchase is paid without naming a bank.
    const double saldoprima = tutti<RecCc>("cc")[cassa].saldo;
    FatturaAcquisto f = esempio();
    f.pagamento = true;
    // Only success is excluded: the test doesn't fix whether the save ends as refused or as
    // failed.
    EXPECT_NE(registraacquisto(f).esito, EsitoAcquisto::Registrata);
    EXPECT_EQ(contatori(), prima);
    // By the time the due dates fail, the rows, the payment and the movement have been written in
    // the transaction, so zeros here mean that all of it was undone, the numbers taken included.
    EXPECT_EQ(quanti(), (std::vector<size_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(tutti<RecCc>("cc")[cassa].saldo, saldoprima);
    nessunblocco();
}

} // namespace
