/*
 * Checks how a payment term and an amount become dated instalments, and how these are stored as
 * due-date records for clients and suppliers. The calculation tests call calcolarate on its own,
 * without archives. The GeneraScadenze fixture builds a company year on disk, keeps the counter
 * and account archives open through the shared handles, and lets generascadenze read the account,
 * find its term, take numbers from a counter and write the records. The later tests disturb that
 * path with taken keys, an unreadable or locked counter, a failing insert and an open transaction,
 * then compare records, counter, statoarchivio and messages. Calls made inside a caller's
 * transaction need the counter locked beforehand.
 */
#include "cartella.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/scadenze.h"
#include "common/shared.h"
#include "support/archivio.h"
#include "support/record.h"

#include <map>

namespace {

using testsupport::terminepagamento;

// One row of the table: a term, an amount and a document date, with the instalments they must
// give.
struct CasoRate {
    const char* caso;
    // The arguments of terminepagamento are, in order: type, number of instalments, months to the
    // first one, day rule, month shift, August skip. Day 0 keeps the document's day, 30 gives the
    // month end, and another value is a fixed day. Shift 1 moves an August date to the month end;
    // shift 2 moves August or December to the 15th of the following month.
    RecCpag termine;
    // A negative amount stands for a credit note and bypasses the term's instalments.
    double importo;
    const char* data;
    // In due-date order; the first instalment carries the cents left over by the division.
    std::vector<Rata> attese;
};

TEST(CalcolaRate, TermRulesGiveTheDueDates) {
    // The rules apply in sequence. For the 15th with shift 2, 20 June plus one month is 20 July;
    // the 15th has passed, so the date becomes 15 August, then 15 September, and the next
    // instalment runs on from there to 15 October. The August skip is tested before the day rule:
    // 25 July is not in August, so day 10 may still push it to 10 August. A day cut by a short
    // month comes back later: 31 January gives 28 February, then 31 March.
    const CasoRate casi[] = {
        {"3 instalments to month end across the year, leap February",
         terminepagamento("rb", 3, 2, 30),
         1000.0,
         "20111125",
         {{"20120131", 333.34}, {"20120229", 333.33}, {"20120331", 333.33}}},
        {"on the 15th pushed into August, August to 15 September",
         terminepagamento("rd", 2, 1, 15, 2),
         200.0,
         "20150620",
         {{"20150915", 100.0}, {"20151015", 100.0}}},
        {"August to month end; the running 31 is cut in September",
         terminepagamento("rd", 4, 1, 0, 1),
         400.0,
         "20140515",
         {{"20140615", 100.0}, {"20140715", 100.0}, {"20140831", 100.0}, {"20140930", 100.0}}},
        {"credit note: one due date on the document date",
         terminepagamento("rb", 3, 2, 30),
         -500.0,
         "20111125",
         {{"20111125", -500.0}}},
        {"no instalments: document date whatever the rules",
         terminepagamento("rb", 0, 2, 30, 1, 1),
         1234.56,
         "20150810",
         {{"20150810", 1234.56}}},
        {"100 in three",
         terminepagamento("rd", 3, 1, 0),
         100.0,
         "20150110",
         {{"20150210", 33.34}, {"20150310", 33.33}, {"20150410", 33.33}}},
        {"0,07 in four",
         terminepagamento("rd", 4, 1, 0),
         0.07,
         "20150110",
         {{"20150210", 0.04}, {"20150310", 0.01}, {"20150410", 0.01}, {"20150510", 0.01}}},
        {"the February cut does not carry",
         terminepagamento("rd", 3, 1, 0),
         30.0,
         "20150131",
         {{"20150228", 10.0}, {"20150331", 10.0}, {"20150430", 10.0}}},
        {"the February cut in a leap year",
         terminepagamento("rd", 3, 1, 0),
         30.0,
         "20160131",
         {{"20160229", 10.0}, {"20160331", 10.0}, {"20160430", 10.0}}},
        {"day 10 after the 25th of November",
         terminepagamento("rd", 1, 1, 10),
         50.0,
         "20151125",
         {{"20160110", 50.0}}},
        {"skip August on the running day",
         terminepagamento("rd", 3, 1, 0, 0, 1),
         30.0,
         "20150715",
         {{"20150915", 10.0}, {"20151015", 10.0}, {"20151115", 10.0}}},
        {"the day rule pushes into August after the skip test",
         terminepagamento("rd", 2, 1, 10, 0, 1),
         20.0,
         "20150625",
         {{"20150810", 10.0}, {"20150910", 10.0}}},
        {"December to 15 January, then February",
         terminepagamento("rd", 2, 1, 0, 2),
         20.0,
         "20151105",
         {{"20160115", 10.0}, {"20160215", 10.0}}},
        {"first instalment five months on, into the next year",
         terminepagamento("rd", 1, 5, 0),
         10.0,
         "20151110",
         {{"20160410", 10.0}}},
        {"more than four instalments",
         terminepagamento("rd", 5, 1, 30),
         100.0,
         "20150101",
         {{"20150228", 20.0},
          {"20150331", 20.0},
          {"20150430", 20.0},
          {"20150531", 20.0},
          {"20150630", 20.0}}},
        {"month end of every month of a year",
         terminepagamento("rd", 12, 1, 30),
         120.0,
         "20141210",
         {{"20150131", 10.0},
          {"20150228", 10.0},
          {"20150331", 10.0},
          {"20150430", 10.0},
          {"20150531", 10.0},
          {"20150630", 10.0},
          {"20150731", 10.0},
          {"20150831", 10.0},
          {"20150930", 10.0},
          {"20151031", 10.0},
          {"20151130", 10.0},
          {"20151231", 10.0}}},
        {"the amount taken to ten-thousandths with halves to even",
         terminepagamento("rd", 1, 1, 0),
         0.03125,
         "20150110",
         {{"20150210", 0.0312}}},
    };
    // Shares are cut to whole cents and the first instalment takes the remainder. For 0.07 in
    // four, 0.0175 is cut to 0.01, three instalments take 0.03 and the first gets 0.04. A single
    // instalment keeps its ten-thousandths: 0.03125 is an exact tie in binary and goes to the even
    // 0.0312.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const auto rate = calcolarate(c.termine, c.importo, QString::fromLatin1(c.data));
        // Stops the test on a wrong count, since the loop below indexes both vectors by the same
        // i.
        ASSERT_EQ(rate.size(), c.attese.size());
        for (size_t i = 0; i < rate.size(); ++i) {
            EXPECT_EQ(rate[i].scadenza, c.attese[i].scadenza) << "instalment " << i + 1;
            EXPECT_DOUBLE_EQ(rate[i].importo, c.attese[i].importo) << "instalment " << i + 1;
        }
    }
}

// Century years tell the full Gregorian rule from a plain division by four: 2000 is divisible by
// 400 and has 29 days in February, 2100 is not and has 28.
TEST(CalcolaRate, MonthEndOfFebruaryIsGregorian) {
    const std::map<int, const char*> fine = {{2015, "28"}, {2016, "29"}, {2019, "28"},
                                             {2020, "29"}, {2024, "29"}, {2048, "29"},
                                             {2000, "29"}, {2100, "28"}};
    for (const auto& [anno, giorno] : fine) {
        // One month after 5 January falls in February, and day rule 30 then moves it to the last
        // day of that month.
        const QString data = QString::number(anno) + "0105";
        const auto rate = calcolarate(terminepagamento("rd", 1, 1, 30), 10.0, data);
        ASSERT_EQ(rate.size(), 1u);
        EXPECT_EQ(rate[0].scadenza, QString::number(anno) + "02" + giorno) << anno;
    }
}

// A data folder with company AB, year 2015: counters, chart of accounts, both due-date
// archives and the installation's payment terms.
class GeneraScadenze : public CartellaAnno {
protected:
    // The base fixture goes first, and the archives must exist before apripr and apripc open them.
    // Those two stay open for the whole test; the due-date and term archives are created but left
    // closed, so that nessunoaperto can count leftover openings.
    void SetUp() override {
        CartellaAnno::SetUp();
        ASSERT_EQ(creaarchivio<RecPr>(nomeannoazienda("pr")), 0);
        ASSERT_EQ(creaarchivio<RecPc>(nomeannoazienda("pc")), 0);
        ASSERT_EQ(creaarchivio<RecSd>(nomeannoazienda("sd")), 0);
        ASSERT_EQ(creaarchivio<RecSf>(nomeannoazienda("sf")), 0);
        ASSERT_EQ(creaarchivio<RecCpag>(nomeinstallazione("cpag")), 0);
        apripr(0);
        apripc(0);
        ASSERT_EQ(statoarchivio, 0);
        contatore("scaclird", 0);
        contatore("scafornrd", 0);

        // An account refers to its term by description, not by key: the text given to
        // pag_descrizione must match the last argument of conto below, or the term is not found.
        RecCpag t = terminepagamento("rb", 3, 2, 30);
        t.pag_descrizione = "RB 60-90-120 fm";
        scrivitermine("0001", t);
        t = terminepagamento("rd", 2, 1, 15, 2);
        t.pag_descrizione = "RD 30-60 al 15";
        scrivitermine("0002", t);
        // A fresh record drops the rules left in t from the previous term, so this one has a
        // description and no instalment data.
        t = RecCpag{};
        t.pag_descrizione = "Come da accordi";
        scrivitermine("0003", t);

        // The accounts cover the types and the ways a term can be absent: a description-only term,
        // a blank one, and one whose description matches no stored term.
        conto("00101", "Rossi Mario", "c", "RB 60-90-120 fm");
        conto("00201", "Carta Srl", "f", "RD 30-60 al 15");
        conto("00301", "Agente Bianchi", "ag", "RD 30-60 al 15");
        conto("00401", "Consulenze", "m", "RD 30-60 al 15");
        conto("00501", "Banca conto", "cc", "RD 30-60 al 15");
        conto("00102", "Verdi Anna", "c", "Come da accordi");
        conto("00103", "Neri Luca", "c", "");
        conto("00104", "Gialli Sara", "c", "Termine cancellato");
        impostaattesacontatore(1, 0);
    }
    // The counter wait set at the end of SetUp is replaced here, so that it does not carry over to
    // later tests. The archives are closed before the base fixture finishes, in the reverse of the
    // order they were opened.
    void TearDown() override {
        impostaattesacontatore(50, 10000);
        chiudipc(0);
        chiudipr(0);
        CartellaAnno::TearDown();
    }

    // Inserts or replaces, so a test can overwrite the zero that SetUp stored. The value is the
    // last number used: a counter at 7 makes the next key 00000008.
    void contatore(const QString& nome, int32_t valore) {
        RecPr r;
        r.valore = valore;
        ASSERT_EQ(scrivirecord(hpr, nome, r, vmx::PutInsertOrReplace), 0);
    }
    // Uses EXPECT because ASSERT needs a function returning void; a failed read is reported and
    // the test goes on with whatever r holds.
    int32_t valorecontatore(const QString& nome) {
        RecPr r;
        EXPECT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, nome, r), 0) << nome.toStdString();
        return r.valore;
    }
    // Opens and closes the term archive around the insert, leaving no opening behind for
    // nessunoaperto to find.
    void scrivitermine(const QString& chiave, const RecCpag& t) {
        apricpag();
        ASSERT_EQ(statoarchivio, 0);
        ASSERT_EQ(scrivirecord(hcpag, chiave, t, vmx::PutInsert), 0);
        chiudicpag();
    }
    void conto(const QString& codice, const QString& nome, const QString& tipo,
               const QString& pagamento) {
        RecPc r;
        r.descrizione = nome;
        r.tipo = tipo;
        r.pagamento = pagamento;
        ASSERT_EQ(scrivirecord(hpc, codice, r, vmx::PutInsert), 0);
    }

    // Every record of the archive by primary key.
    template <typename R> std::map<QString, R> tutti(const char* codice) {
        // The map sorts by key, and the keys are zero-padded to eight digits, so iteration follows
        // the order in which numbers were assigned.
        return testsupport::recordperchiave<R>(nomeannoazienda(codice));
    }

    // generascadenze opens these archives itself, so their open counts must be back to zero after
    // success and after failure alike. The counter and account archives are left out because the
    // fixture holds them open.
    void nessunoaperto() {
        EXPECT_EQ(apertearchivio("sd"), 0);
        EXPECT_EQ(apertearchivio("sf"), 0);
        EXPECT_EQ(apertearchivio("cpag"), 0);
    }
};

TEST_F(GeneraScadenze, ClientInstalmentsWithEveryField) {
    // Starting from 7 rather than 0 shows that numbering continues from the stored value: three
    // instalments take 8, 9 and 10.
    contatore("scaclird", 7);
    generascadenze("Rossi Mario", 1000.0, "00012", "20111125", "", "00000031");
    EXPECT_EQ(statoarchivio, 0);
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    const auto righe = tutti<RecSd>("sd");
    const char* chiavi[] = {"00000008", "00000009", "00000010"};
    const char* scadenze[] = {"20120131", "20120229", "20120331"};
    const double importi[] = {333.34, 333.33, 333.33};
    ASSERT_EQ(righe.size(), 3u);
    auto it = righe.begin();
    for (int i = 0; i < 3; ++i, ++it) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(it->first, chiavi[i]);
        const RecSd& r = it->second;
        EXPECT_EQ(r.scd_num_fatt, "00012");
        EXPECT_EQ(r.scd_data_fatt, "20111125");
        EXPECT_EQ(r.scd_cliente, "00101");
        EXPECT_DOUBLE_EQ(r.scd_importo, importi[i]);
        EXPECT_EQ(r.scd_scadenza, scadenze[i]);
        // Blank because the fifth argument, the payment date, was passed empty.
        EXPECT_EQ(r.scd_data_pag, "");
        // A combined field of account code followed by due date, here 0010120120131 for the first
        // instalment.
        EXPECT_EQ(r.scd_cliente_scadenza, QStringLiteral("00101") + scadenze[i]);
        EXPECT_EQ(r.scd_tipo, "rb");
        EXPECT_EQ(r.scd_movimento, "");
        EXPECT_EQ(r.scd_registrazione, "00000031");
    }
    EXPECT_EQ(valorecontatore("scaclird"), 10);
    EXPECT_EQ(valorecontatore("scafornrd"), 0);
    EXPECT_TRUE(tutti<RecSf>("sf").empty());
    // The shared read records still hold the account and the term that were used.
    EXPECT_EQ(letturapc.descrizione, "Rossi Mario");
    EXPECT_EQ(letturacpag.pag_descrizione, "RB 60-90-120 fm");
    nessunoaperto();
}

// Clients go to "sd" under "scaclird", suppliers and agents to "sf" under "scafornrd";
// other accounts get nothing.
TEST_F(GeneraScadenze, AccountTypeChoosesTheArchive) {
    struct Caso {
        const char* conto;
        const char* codice;
        size_t clienti;
        size_t fornitori;
    };
    const Caso casi[] = {
        {"Carta Srl", "00201", 0, 2},   {"Agente Bianchi", "00301", 0, 2},
        {"Consulenze", "00401", 0, 0},  {"Banca conto", "00501", 0, 0},
        {"Rossi Mario", "00101", 3, 0},
    };
    // Running totals, as the archives are not emptied between cases. Suppliers go 2, 4, 4, 4, 4
    // and clients stay at 0 until the last case adds 3. Both counters start from zero, so each
    // must equal its number of records.
    size_t clienti = 0, fornitori = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.conto);
        // Taken before the call, so that the loop below checks just the records this case added
        // and not those of earlier accounts.
        const auto primasf = tutti<RecSf>("sf");
        generascadenze(c.conto, 200.0, "FA/77", "20150620", "20150620", "00000005");
        clienti += c.clienti;
        fornitori += c.fornitori;
        EXPECT_EQ(tutti<RecSd>("sd").size(), clienti);
        const auto righe = tutti<RecSf>("sf");
        ASSERT_EQ(righe.size(), fornitori);
        EXPECT_EQ(valorecontatore("scaclird"), int32_t(clienti));
        EXPECT_EQ(valorecontatore("scafornrd"), int32_t(fornitori));
        for (const auto& [chiave, r] : righe) {
            if (primasf.count(chiave)) continue;
            EXPECT_EQ(r.sfd_num_fatt, "FA/77");
            EXPECT_EQ(r.sfd_data_fatt, "20150620");
            EXPECT_EQ(r.sfd_forn, c.codice);
            EXPECT_DOUBLE_EQ(r.sfd_importo, 100.0);
            EXPECT_TRUE(r.sfd_scadenza == "20150915" || r.sfd_scadenza == "20151015")
                << r.sfd_scadenza.toStdString();
            EXPECT_EQ(r.sfd_data_pag, "20150620"); // paid at once: every instalment
            EXPECT_EQ(r.sfd_forn_scadenza, QString::fromLatin1(c.codice) + r.sfd_scadenza);
            EXPECT_EQ(r.sfd_tipo, "rd");
            EXPECT_EQ(r.sfd_movimento, "");
            EXPECT_EQ(r.sfd_registrazione, "00000005");
        }
    }
    const auto sf = tutti<RecSf>("sf");
    // Numbers follow due-date order: the first supplier case stored 15 September under the first
    // key and 15 October under the second.
    EXPECT_EQ(sf.begin()->first, "00000001");
    EXPECT_EQ(sf.begin()->second.sfd_scadenza, "20150915");
    EXPECT_EQ(std::next(sf.begin())->second.sfd_scadenza, "20151015");
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    nessunoaperto();
}

// The client's term is an "rb" in three instalments, yet a negative amount gives a single record
// on the document date with type "rd", and the counter moves by one.
TEST_F(GeneraScadenze, CreditNoteGetsOneDirectRemittance) {
    generascadenze("Rossi Mario", -500.0, "00003", "20150310", "", "00000040");
    const auto righe = tutti<RecSd>("sd");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe.begin()->first, "00000001");
    const RecSd& r = righe.begin()->second;
    EXPECT_DOUBLE_EQ(r.scd_importo, -500.0);
    EXPECT_EQ(r.scd_scadenza, "20150310");
    EXPECT_EQ(r.scd_cliente_scadenza, "0010120150310");
    EXPECT_EQ(r.scd_tipo, "rd");
    EXPECT_EQ(r.scd_registrazione, "00000040");
    EXPECT_EQ(valorecontatore("scaclird"), 1);
}

TEST_F(GeneraScadenze, NothingForTermsThatGiveNoDueDates) {
    // No term, and a description-only term: silently nothing.
    generascadenze("Neri Luca", 100.0, "00001", "20150110", "", "00000001");
    // The term exists but has no instalments and a blank type. Unlike the zero-instalment case of
    // calcolarate, this yields no record at all.
    generascadenze("Verdi Anna", 100.0, "00001", "20150110", "", "00000001");
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    // A term no longer registered: the warning, nothing written.
    generascadenze("Gialli Sara", 100.0, "00001", "20150110", "", "00000001");
    const auto& mostrati = messaggiotest::mostrati();
    ASSERT_EQ(mostrati.size(), 1u);
    EXPECT_EQ(mostrati[0].testo,
              "La condizione di pagamento Termine cancellato non risulta più registrata");
    EXPECT_EQ(mostrati[0].stile, 48);
    EXPECT_EQ(mostrati[0].titolo, "");

    // An account that is not in the chart: the read error, nothing written.
    messaggiotest::pulisci();
    generascadenze("Sconosciuto", 100.0, "00001", "20150110", "", "00000001");
    // The same status that leggirecord gives for a key that is not there.
    EXPECT_EQ(statoarchivio, 1);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_TRUE(messaggiotest::mostrati()[0].testo.endsWith("Posizione:  64"));

    EXPECT_TRUE(tutti<RecSd>("sd").empty());
    // None of the four calls used up a number, so failed or empty requests leave no gap in the
    // numbering.
    EXPECT_EQ(valorecontatore("scaclird"), 0);
    nessunoaperto();
}

TEST_F(GeneraScadenze, TakenKeysAreSkipped) {
    // The next number would be 2, which is already taken below. The two instalments must therefore
    // land on 3 and 4, and the counter must end at 4, the last number used, not at 1 + 2 = 3.
    contatore("scafornrd", 1);
    RecSf altra;
    altra.sfd_num_fatt = "altra postazione";
    int32_t handle = 0;
    // A local handle stands in for the other workstation, leaving the shared one to
    // generascadenze.
    ASSERT_EQ(apriarchivio(nomeannoazienda("sf"), handle, passwordarchivio), 0);
    ASSERT_EQ(scrivirecord(handle, "00000002", altra, vmx::PutInsert), 0);
    VmxClose(handle);

    generascadenze("Carta Srl", 200.0, "FA/1", "20150620", "", "00000009");
    EXPECT_EQ(statoarchivio, 0);
    const auto righe = tutti<RecSf>("sf");
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe.at("00000002").sfd_num_fatt, "altra postazione");
    EXPECT_EQ(righe.at("00000003").sfd_scadenza, "20150915");
    EXPECT_EQ(righe.at("00000004").sfd_scadenza, "20151015");
    EXPECT_EQ(valorecontatore("scafornrd"), 4);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

// A failure on a later instalment takes back the earlier ones and the counter: the
// document's due dates are all there or none.
TEST_F(GeneraScadenze, FailedInstalmentLeavesNoneBehind) {
    contatore("scaclird", 99999998); // the second key no longer fits eight digits
    generascadenze("Rossi Mario", 1000.0, "00012", "20111125", "", "00000031");
    // The first instalment fits as 99999999, the second would need the nine digits of 100000000.
    // The failure thus comes after one insert has succeeded, which is what puts the rollback to
    // the test.
    EXPECT_NE(statoarchivio, 0);
    EXPECT_TRUE(tutti<RecSd>("sd").empty());
    EXPECT_EQ(valorecontatore("scaclird"), 99999998);
    ASSERT_FALSE(messaggiotest::mostrati().empty());
    // The last message is examined because the failure may show more than one; its position tells
    // this step from the account read (64) and the counter read (66).
    EXPECT_TRUE(messaggiotest::mostrati().back().testo.endsWith("Posizione:  71"));
    nessunoaperto();

    // Once the counter is sound again the same document gets its due dates.
    contatore("scaclird", 0);
    generascadenze("Rossi Mario", 1000.0, "00012", "20111125", "", "00000031");
    EXPECT_EQ(tutti<RecSd>("sd").size(), 3u);
}

// A counter that cannot be read gives no number: nothing is written under a stale one.
TEST_F(GeneraScadenze, UnreadableCounterWritesNothing) {
    ASSERT_EQ(cancellarecord(hpr, "scaclird"), 0);
    // A leftover value in the shared record: code that ignored the failed read would go on to
    // write under number 42.
    letturapr.valore = 41;
    // The negative amount needs one number only, so the counter failure is met on the
    // single-instalment path.
    generascadenze("Rossi Mario", -20.0, "00012", "20111125", "", "00000031");
    EXPECT_EQ(statoarchivio, 1);
    ASSERT_FALSE(messaggiotest::mostrati().empty());
    EXPECT_TRUE(messaggiotest::mostrati()[0].testo.endsWith("Posizione:  66"));
    EXPECT_TRUE(tutti<RecSd>("sd").empty());
    RecPr r;
    EXPECT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, "scaclird", r), 1); // not created either
    nessunoaperto();
}

// Another workstation holds the counter and the user stops waiting: nothing is written.
TEST_F(GeneraScadenze, GivingUpTheLockWritesNothing) {
    // A second handle on the counter archive plays the other workstation; its lock has to conflict
    // with the one generascadenze asks for through hpr.
    int32_t altra = 0;
    ASSERT_EQ(apriarchivio(nomeannoazienda("pr"), altra, passwordarchivio), 0);
    ASSERT_EQ(VmxLock(altra, "scafornrd"), 0);
    // The answer is queued before the call, because the question appears while generascadenze is
    // running.
    messaggiotest::accoda(RispostaNo);
    generascadenze("Carta Srl", 200.0, "FA/1", "20150620", "", "00000009");
    EXPECT_EQ(statoarchivio, vmx::Locked);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u); // the question only, no error report
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 36);
    EXPECT_TRUE(tutti<RecSf>("sf").empty());
    // The lock is still held by the other handle here, and does not prevent the counter from being
    // read.
    EXPECT_EQ(valorecontatore("scafornrd"), 0);
    nessunoaperto();

    // Released: the next registration goes through.
    ASSERT_EQ(VmxUnlock(altra, "scafornrd"), 0);
    VmxClose(altra);
    messaggiotest::pulisci();
    generascadenze("Carta Srl", 200.0, "FA/1", "20150620", "", "00000009");
    EXPECT_EQ(tutti<RecSf>("sf").size(), 2u);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

// The caller's own transaction must be over: due dates are not written inside it, where the
// counter lock would be taken.
TEST_F(GeneraScadenze, RefusedInsideAnOpenTransaction) {
    // Opened on the shared counter handle, the one generascadenze uses, so the call finds a
    // transaction already in progress.
    vmx::Transaction transazione(hpr);
    ASSERT_EQ(transazione.status(), 0);
    generascadenze("Rossi Mario", 100.0, "00012", "20111125", "", "00000031");
    EXPECT_EQ(statoarchivio, vmx::InTransaction);
    EXPECT_FALSE(messaggiotest::mostrati().empty());
    // The caller's transaction survives the refusal and can still be committed; the checks after
    // it show that the commit carried no due dates or counter change.
    ASSERT_EQ(transazione.commit(), 0);
    EXPECT_TRUE(tutti<RecSd>("sd").empty());
    EXPECT_EQ(valorecontatore("scaclird"), 0);
    int32_t altra = 0;
    ASSERT_EQ(apriarchivio(nomeannoazienda("pr"), altra, passwordarchivio), 0);
    // Asked from another handle, so it succeeds only if the refused call no longer holds the
    // counter.
    EXPECT_EQ(VmxLock(altra, "scaclird"), 0); // the lock was given back
    VmxClose(altra);
}

} // namespace

namespace {

// The overload with NellaTransazione leaves the transaction to its caller. The caller locks the
// counter first, opens the transaction, writes and commits, and releases the lock after the
// transaction has ended; releasing earlier would let others take numbers that are not yet settled.
TEST_F(GeneraScadenze, InsideTheCallersTransactionTheyCommitOrRollBackWithIt) {
    contatore("scaclird", 7);
    // The rollback pass runs first, so the committed pass shows whether its numbers and records
    // were really taken back.
    for (bool conferma : {false, true}) {
        SCOPED_TRACE(conferma ? "committed" : "rolled back");
        ASSERT_TRUE(bloccacontatore("scaclird"));
        {
            vmx::Transaction transazione(hpr);
            ASSERT_EQ(transazione.status(), 0);
            EXPECT_TRUE(generascadenze("Rossi Mario", 1000.0, "00012", "20111125", "20111130",
                                       "00000031", "00000004", NellaTransazione{}));
            EXPECT_EQ(statoarchivio, 0);
            // Without a commit, the transaction object rolls back when it goes out of scope at the
            // end of this block.
            if (conferma) {
                EXPECT_EQ(transazione.commit(), 0);
            }
        }
        sbloccacontatore("scaclird");
        nessunoaperto();
    }
    const auto righe = tutti<RecSd>("sd");
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe.begin()->first, "00000008"); // the rolled-back numbers are free again
    for (const auto& [chiave, r] : righe) {
        SCOPED_TRACE(chiave.toStdString());
        EXPECT_EQ(r.scd_movimento, "00000004");
        EXPECT_EQ(r.scd_data_pag, "20111130");
        EXPECT_EQ(r.scd_registrazione, "00000031");
    }
    // 7 plus the three committed instalments; a counter that had kept the first pass would stand
    // at 13.
    EXPECT_EQ(valorecontatore("scaclird"), 10);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

// The result tells the caller whether to go on: true also covers an account that rightly gets no
// due dates, while false means the term or the account could not be found.
TEST_F(GeneraScadenze, InsideATransactionAMissingTermAnswersFalseAndNoTermTrue) {
    ASSERT_TRUE(bloccacontatore("scaclird"));
    {
        vmx::Transaction transazione(hpr);
        EXPECT_FALSE(generascadenze("Gialli Sara", 100.0, "00001", "20150110", "", "00000001", "",
                                    NellaTransazione{}));
        EXPECT_EQ(messaggiotest::prendi(),
                  QStringList{"La condizione di pagamento Termine cancellato non risulta più "
                              "registrata"});
        EXPECT_TRUE(generascadenze("Neri Luca", 100.0, "00001", "20150110", "", "00000001", "",
                                   NellaTransazione{}));
        EXPECT_TRUE(generascadenze("Verdi Anna", 100.0, "00001", "20150110", "", "00000001", "",
                                   NellaTransazione{}));
        EXPECT_FALSE(generascadenze("Nessuno", 100.0, "00001", "20150110", "", "00000001", "",
                                    NellaTransazione{}));
        messaggiotest::pulisci();
    }
    sbloccacontatore("scaclird");
    EXPECT_TRUE(tutti<RecSd>("sd").empty());
    // Gives the counter that belongs to an account type, which a caller needs in order to lock it
    // before opening the transaction. A type without due dates gets an empty name.
    EXPECT_EQ(contatorescadenze("c"), "scaclird");
    EXPECT_EQ(contatorescadenze("ag"), "scafornrd");
    EXPECT_EQ(contatorescadenze("cc"), "");
}

} // namespace
