/*
 * Exercises registrareverse, which books a purchase and the self-invoice that answers it as one
 * operation. The tests start from the same valid input, change at most a few fields, and compare
 * the result, the messages shown, the counters and the row counts of six archives. A success must
 * advance the counters by exact steps and link the two halves by number; a refusal or a failed
 * write must leave counters and counts as they were, with no lock behind. The last test loads a
 * booked purchase back through leggiacquisto while its reads fail one after another.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "engine/faultvfs.h"
#include "purchasereg/revisione.h"
#include "selfinvoice/registrazionereverse.h"
#include "support/archivio.h"
#include "support/guastomostrato.h"
#include "support/vendite.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Counters and row counts are read back from the archives rather than taken from the result, so a
// test can compare the state before and after a call whatever the call reports.
class Reverse : public testsupport::AziendaVendite {
protected:
    // A fatal failure in the base set-up returns only from that function, so it is checked here
    // before going on. terminefornitore() must follow the base set-up: the due-date rows expected
    // below depend on the supplier's payment term.
    void SetUp() override {
        AziendaVendite::SetUp();
        if (HasFatalFailure()) return;
        terminefornitore();
    }

    // 100,00 at 22 % and 50,00 at 10 %: total 177,00, protocol 4; self-invoice 12 to Rossi at
    // 22 %.
    static AcquistoReverse esempio() {
        // Built afresh on each call, so a test may change its copy freely. The amounts balance:
        // 100 + 22 + 50 + 5 = 177, and a test that changes a row must also change totale unless it
        // wants the mismatch.
        AcquistoReverse a;
        FatturaAcquisto& f = a.acquisto;
        f.dataregistrazione = QStringLiteral("16/12/2026");
        f.numero = QStringLiteral("RC/3");
        f.datadocumento = QStringLiteral("10/12/2026");
        f.fornitore = fornitore;
        f.protocollo = QStringLiteral("4");
        f.totale = QStringLiteral("177,00");
        f.righe[0] = {onorari, "100", "22", "22,00"};
        f.righe[1] = {rimborsi, "50", "10", "5,00"};
        a.numero = QStringLiteral("12");
        a.cliente = rossi;
        a.codiceiva = QStringLiteral("22");
        return a;
    }

    // The order matters: the first test reads these values by position, 0 for "iv", 2 for "dati",
    // 3 for "scafornrd", 4 for "prot1".
    std::vector<int32_t> contatori() const {
        return {contatore("iv"), contatore("pp"), contatore("dati"), contatore("scafornrd"),
                contatore("prot1")};
    }
    // "ia", "iv", "tt", "sf", "pp", "cx"
    std::vector<size_t> quanti() const {
        return {tutti<RecIa>("ia").size(), tutti<RecIv>("iv").size(), tutti<RecTt>("tt").size(),
                tutti<RecSf>("sf").size(), tutti<RecPp>("pp").size(), tutti<RecCx>("cx").size()};
    }
    // Takes the two counter locks through a second handle on the same archive. A lock still held
    // by the registration would make VmxLock return something other than 0. The locks taken here
    // are given up by closing the handle, so the check can be repeated inside a loop.
    void nessunblocco() const {
        int32_t altro = 0;
        ASSERT_EQ(apriarchivio(nomeannoazienda(QStringLiteral("pr")), altro, passwordarchivio), 0);
        for (const char* nome : {"iv", "scafornrd"})
            EXPECT_EQ(VmxLock(altro, nome), 0) << nome;
        VmxClose(altro);
    }
    void sql(const char* istruzione) const { testsupport::sqlannoazienda(istruzione); }
};

TEST_F(Reverse, BothHalvesAreWrittenTogetherAndKeepEachOthersNumber) {
    // Taken before the call because the expected numbers are offsets from the counters, not fixed
    // values.
    const std::vector<int32_t> prima = contatori();
    const RisultatoReverse r = registrareverse(esempio());
    ASSERT_EQ(r.esito, EsitoAcquisto::Registrata) << messaggiotest::testi().join("|").toStdString();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // One counter numbers both registrations and their rows. If it stood at 10, the purchase would
    // be 11, its rows 12 and 13, the self-invoice 14 and its row 15, which is where the counter
    // stops.
    const int32_t iv = prima[0];
    EXPECT_EQ(r.registrazione, chiaveotto(iv + 1));
    EXPECT_EQ(r.autofattura, chiaveotto(iv + 4));
    // Purchase number, two rows, self-invoice number, its row; three typed rows; the payment
    // counter untouched; the protocol raised to the one typed.
    EXPECT_EQ(contatori(), (std::vector<int32_t>{iv + 5, prima[1], prima[2] + 3, prima[3] + 3, 4}));
    // Three typed rows are two for the purchase and one for the self-invoice. The three "sf" rows
    // are the supplier's due dates, and no payment or "cx" row is expected.
    EXPECT_EQ(quanti(), (std::vector<size_t>{2, 1, 3, 3, 0, 0}));

    // The rate is stored right-aligned in three characters, so "22" becomes " 22", while the code
    // keeps its own length.
    const struct {
        double imponibile;
        const char* codice;
        const char* aliquota;
        double iva;
        QString conto;
    } attese[] = {{100, "22", " 22", 22, codiceonorari}, {50, "10", " 10", 5, codicerimborsi}};
    int i = 0;
    // Relies on the rows coming back in key order, so that the first one met is the 100,00 row and
    // i can serve both as index into attese and as offset of the key.
    for (const auto& [chiave, riga] : tutti<RecIa>("ia")) {
        SCOPED_TRACE(i);
        EXPECT_EQ(chiave, chiavebianco(iv + 2 + i));
        // A whole record is built and compared at once: a field not set here must hold its default
        // value in the stored row too, so a stray value in another field is caught.
        RecIa atteso;
        atteso.mese = "12";
        atteso.protocollo = "00004";
        atteso.numero_documento = "RC/3";
        atteso.data_documento = "10/12/2026";
        atteso.fornitore = codicefornitore;
        atteso.imponibile = attese[i].imponibile;
        atteso.codice_iva = attese[i].codice;
        atteso.aliquota = attese[i].aliquota;
        atteso.iva = attese[i].iva;
        atteso.data_registrazione = "16/12/2026";
        atteso.conto = attese[i].conto;
        // Registration date as year, month, day, followed by the protocol in five digits:
        // 16/12/2026 and 4 give 20261216 and 00004.
        atteso.data_protocollo = "2026121600004";
        // The links cross: the purchase row carries its own number and the self-invoice's, and the
        // self-invoice row below carries the same two the other way round.
        atteso.numero_registrazione = r.registrazione;
        atteso.registrazione_collegata = r.autofattura;
        // The document's totals are repeated on both rows, so they are the same for the 100,00 row
        // and the 50,00 row.
        atteso.totale_documento = 177;
        atteso.totale_imponibile = 150;
        atteso.totale_iva = 27;
        EXPECT_EQ(riga, atteso);
        ++i;
    }

    const auto iv_ = tutti<RecIv>("iv");
    ASSERT_EQ(iv_.size(), 1u);
    const RecIv& a = iv_.begin()->second;
    EXPECT_EQ(iv_.begin()->first, chiavebianco(iv + 5));
    // Typed as "12", stored padded to five digits.
    EXPECT_EQ(a.numero_documento, "00012");
    EXPECT_EQ(a.data_documento, "16/12/2026"); // the registration date, not the supplier's
    EXPECT_EQ(a.cliente, codicerossi);
    EXPECT_EQ(a.imponibile, 150);
    // The sum of the purchase's VAT, 22 + 5, not the self-invoice's rate applied to its taxable:
    // 22 % of 150 would be 33.
    EXPECT_EQ(a.iva, 27);
    EXPECT_EQ(a.totale_documento, 177);
    EXPECT_EQ(a.origine, 1);
    EXPECT_EQ(a.numero_registrazione, r.autofattura);
    EXPECT_EQ(a.registrazione_collegata, r.registrazione);

    // Counts the typed rows by registration number, which shows that the three rows are split two
    // and one and that none carries a third number.
    std::map<QString, int> righeperregistrazione;
    for (const auto& [chiave, t] : tutti<RecTt>("tt"))
        ++righeperregistrazione[t.numero_registrazione];
    EXPECT_EQ(righeperregistrazione,
              (std::map<QString, int>{{r.registrazione, 2}, {r.autofattura, 1}}));

    // The supplier is owed the taxable: the VAT is the buyer's own.
    double dovuto = 0;
    // The amount of each due date is left open; only their sum is fixed, along with the supplier's
    // document number and date and an empty payment date.
    for (const auto& [chiave, s] : tutti<RecSf>("sf")) {
        EXPECT_EQ(s.sfd_registrazione, r.registrazione);
        EXPECT_EQ(s.sfd_num_fatt, "RC/3");
        EXPECT_EQ(s.sfd_data_fatt, "20261210");
        EXPECT_TRUE(s.sfd_data_pag.isEmpty());
        dovuto += s.sfd_importo;
    }
    EXPECT_DOUBLE_EQ(dovuto, 150);
    nessunblocco();
}

TEST_F(Reverse, TheSelfInvoiceTakesTheRowSumsWhateverItsBoxesSay) {
    AcquistoReverse a = esempio();
    // A negative row lowers both sums: 100 + 50 - 10 = 140 taxable and 22 + 5 - 2,20 = 24,80 VAT,
    // hence the new total of 164,80.
    a.acquisto.righe[2] = {onorari, "-10", "22", "-2,20"};
    a.acquisto.totale = "164,80";
    ASSERT_EQ(registrareverse(a).esito, EsitoAcquisto::Registrata)
        << messaggiotest::testi().join("|").toStdString();
    const RecIv riga = tutti<RecIv>("iv").begin()->second;
    EXPECT_DOUBLE_EQ(riga.imponibile, 140);
    EXPECT_DOUBLE_EQ(riga.iva, 24.8);
    EXPECT_DOUBLE_EQ(riga.totale_documento, 164.8);
    // The self-invoice's typed row is written after those of the purchase, so it has the highest
    // key and is the last one.
    const RecTt digitata = tutti<RecTt>("tt").rbegin()->second;
    EXPECT_EQ(digitata.imponibile, "140,00");
    EXPECT_EQ(digitata.iva, "24,80");
}

TEST_F(Reverse, ASupplierWithoutATermGetsNoDueDates) {
    // The term is cleared in the supplier's stored account, before the registration that has to
    // read it; the rest of the record is written back as it was read.
    RecPc voce;
    ASSERT_EQ(leggirecord(hpc, 0, vmx::ModeEqual, codicefornitore, voce), 0);
    voce.pagamento.clear();
    ASSERT_EQ(scrivirecord(hpc, codicefornitore, voce, vmx::PutReplace), 0);
    const int32_t scadenze = contatore("scafornrd");
    ASSERT_EQ(registrareverse(esempio()).esito, EsitoAcquisto::Registrata);
    // Same counts as in the full registration except for the due dates. Their counter must not
    // move either, so no number is spent on rows that are not written.
    EXPECT_EQ(quanti(), (std::vector<size_t>{2, 1, 3, 0, 0, 0}));
    EXPECT_EQ(contatore("scafornrd"), scadenze);
}

TEST_F(Reverse, ARefusalWritesNothingOfEitherHalf) {
    // An existing sale for the last case to collide with. It accounts for the single "iv" row
    // expected after each refusal.
    vendita("00031");
    // campo and campoautofattura name the box at fault in one half or the other, and both are
    // Nessuno when the fault belongs to no single box. riga is the zero-based row, 0 where no row
    // is concerned.
    struct Caso {
        const char* caso;
        void (*cambia)(AcquistoReverse&);
        const char* testo;
        CampoAcquisto campo;
        CampoAutofattura campoautofattura;
        int riga;
    };
    const Caso casi[] = {
        {"date order", [](AcquistoReverse& a) { a.acquisto.datadocumento = "17/12/2026"; },
         "La data di registrazione è precedente alla data del documento", CampoAcquisto::Nessuno,
         CampoAutofattura::Nessuno, 0},
        {"no supplier", [](AcquistoReverse& a) { a.acquisto.fornitore.clear(); },
         "NON E' STATO INSERITO IL FORNITORE", CampoAcquisto::Fornitore, CampoAutofattura::Nessuno,
         0},
        {"no protocol", [](AcquistoReverse& a) { a.acquisto.protocollo.clear(); },
         "NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO", CampoAcquisto::Protocollo,
         CampoAutofattura::Nessuno, 0},
        {"no client, before the rows",
         [](AcquistoReverse& a) {
             a.cliente.clear();
             // A second fault on purpose: the total no longer matches the rows, yet the missing
             // client must be the one reported, which fixes the order of the checks.
             a.acquisto.totale = "1";
         },
         "NON E' STATO INSERITO IL CLIENTE", CampoAcquisto::Nessuno, CampoAutofattura::Cliente, 0},
        {"no sales number", [](AcquistoReverse& a) { a.numero.clear(); },
         "NON E' STATO INSERITO IL NUMERO DELLA FATTURA", CampoAcquisto::Nessuno,
         CampoAutofattura::Numero, 0},
        {"one cent off", [](AcquistoReverse& a) { a.acquisto.totale = "177,01"; }, "0,01",
         CampoAcquisto::Nessuno, CampoAutofattura::Nessuno, 0},
        {"VAT without account",
         [](AcquistoReverse& a) {
             // Row 4 has only VAT. The total is raised by the same 1,00 to 178,00, so that the
             // totals still agree and the missing account is what stops the registration.
             a.acquisto.righe[4] = {"", "", "", "1,00"};
             a.acquisto.totale = "178,00";
         },
         "E' stato inserito un importo ma non il conto", CampoAcquisto::Conto,
         CampoAutofattura::Nessuno, 4},
        {"no self-invoice code", [](AcquistoReverse& a) { a.codiceiva = " "; },
         "NON E' STATO INSERITO IL CODICE IVA", CampoAcquisto::Nessuno, CampoAutofattura::CodiceIva,
         0},
        {"self-invoice code of rate 0", [](AcquistoReverse& a) { a.codiceiva = "E"; },
         "Il codice iva dell'autofattura non può avere aliquota zero né iva indetraibile: l'iva "
         "degli acquisti non sarebbe versata",
         CampoAcquisto::Nessuno, CampoAutofattura::CodiceIva, 0},
        {"sales number taken", [](AcquistoReverse& a) { a.numero = "31"; },
         "Fattura vendita già registrata", CampoAcquisto::Nessuno, CampoAutofattura::Numero, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        messaggiotest::pulisci();
        // Taken again for each case, so a case that moved a counter fails by itself without making
        // the following ones fail.
        const std::vector<int32_t> prima = contatori();
        AcquistoReverse a = esempio();
        c.cambia(a);
        const RisultatoReverse r = registrareverse(a);
        EXPECT_EQ(r.esito, EsitoAcquisto::Rifiutata);
        EXPECT_EQ(r.campo, c.campo);
        EXPECT_EQ(r.campoautofattura, c.campoautofattura);
        EXPECT_EQ(r.riga, c.riga);
        // Exactly one message: the checks stop at the first fault. The count must be asserted
        // before element 0 is read.
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
        EXPECT_EQ(messaggiotest::mostrati()[0].testo, QString::fromUtf8(c.testo));
        EXPECT_EQ(contatori(), prima);
        EXPECT_EQ(quanti(), (std::vector<size_t>{0, 1, 0, 0, 0, 0}));
    }
    nessunblocco();
}

TEST_F(Reverse, ANumberOrProtocolTakenAtSaveTimeRefusesTheWholeRegistration) {
    ASSERT_EQ(registrareverse(esempio()).esito, EsitoAcquisto::Registrata);
    const auto contenuto = quanti();
    const std::vector<int32_t> prima = contatori();
    // The protocol again, then the sales number again under a new protocol.
    AcquistoReverse stesso = esempio();
    // The sales number is free here, so only protocol 4 can clash; the next input frees the
    // protocol and keeps number 12.
    stesso.numero = "13";
    AcquistoReverse numero = esempio();
    numero.acquisto.protocollo = "5";
    for (const auto& [a, testo] : {std::pair{stesso, "Protocollo già registrato"},
                                   std::pair{numero, "Fattura vendita già registrata"}}) {
        SCOPED_TRACE(testo);
        messaggiotest::pulisci();
        EXPECT_EQ(registrareverse(a).esito, EsitoAcquisto::Rifiutata);
        EXPECT_EQ(messaggiotest::testi(), QStringList{QString::fromUtf8(testo)});
        EXPECT_EQ(contatori(), prima);
        EXPECT_EQ(quanti(), contenuto);
    }
    nessunblocco();
}

TEST_F(Reverse, AFailureInTheSecondHalfLeavesNeitherHalf) {
    // A write that fails as a broken disk would (a trigger reaching a table that is not there):
    // the self-invoice's row, its typed row, then the link written back into the purchase rows.
    for (const char* guasto : {"BEFORE INSERT ON iv",
                               "BEFORE INSERT ON tt WHEN "
                               "(SELECT COUNT(*) FROM tt) = 2",
                               "BEFORE UPDATE ON ia"}) {
        SCOPED_TRACE(guasto);
        // The trigger can be created although its target table does not exist; the error comes
        // with the write that sets it off, in the middle of the registration.
        sql((QByteArrayLiteral("CREATE TRIGGER guasto ") + guasto +
             " BEGIN INSERT INTO mancante VALUES (1); END")
                .constData());
        messaggiotest::pulisci();
        const std::vector<int32_t> prima = contatori();
        EXPECT_EQ(registrareverse(esempio()).esito, EsitoAcquisto::Fallita);
        EXPECT_FALSE(messaggiotest::mostrati().empty()); // the archive error report
        EXPECT_EQ(contatori(), prima);
        // Zero purchase rows too, although the failing write belongs to the self-invoice or to the
        // link: what the first half had written must be undone.
        EXPECT_EQ(quanti(), (std::vector<size_t>{0, 0, 0, 0, 0, 0}));
        nessunblocco();
        // Dropped before the next round, which creates another trigger under the same name, and
        // before the final registration.
        sql("DROP TRIGGER guasto");
    }
    // The same protocol and sales number still register, so the failed attempts have not used them
    // up.
    EXPECT_EQ(registrareverse(esempio()).esito, EsitoAcquisto::Registrata);
}

// Each read of a reverse-charge purchase's load for revision fails in turn: it is loaded with
// its self-invoice, or not at all with the disk's error; never loaded without the self-invoice,
// whose save would then refuse it as missing from the sales register.
TEST_F(Reverse, AFailedReadOfARevisionsLoadIsToldAsTheDisksErrorNotAsAMissingSelfInvoice) {
    const RisultatoReverse registrata = registrareverse(esempio());
    ASSERT_EQ(registrata.esito, EsitoAcquisto::Registrata);
    // Empties the messages first, so that those examined in the sweep come from the load alone.
    messaggiotest::prendi();
    std::optional<AcquistoLetto> letto;
    int letti = 0;
    const int punti = faultvfs::sweepReads(
        folder(),
        [&] {
            // The sweep repeats this load with a different read failing; the value returned tells
            // it whether the load came through.
            letto = leggiacquisto(registrata.registrazione);
            return letto.has_value();
        },
        [&](bool fatto) {
            testsupport::mostratidopoguasto(messaggiotest::prendi(), fatto);
            // A load that failed leaves letto empty, so there is nothing to compare and reading it
            // would be an error.
            if (!fatto) return;
            ++letti;
            EXPECT_EQ(letto->revisione.autofattura, registrata.autofattura);
            // The number comes back as typed, "12", not in the five-digit form held by the sales
            // register.
            EXPECT_EQ(letto->revisione.coppia.numero, "12");
        });
    // Without these two counts the test would pass with nothing checked, if no read was made to
    // fail or no load ever succeeded.
    EXPECT_GT(punti, 0);
    EXPECT_GT(letti, 0);
}

} // namespace
