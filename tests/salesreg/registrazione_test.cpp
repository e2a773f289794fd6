/*
 * Registers sales documents through registrafattura and compares the stored records, counters,
 * balances and messages with worked figures. A test usually takes the valid invoice from esempio,
 * changes a few fields, notes contatori beforehand and then reads the tables back with tutti;
 * expected keys are the earlier counter values plus an offset. Three outcomes are told apart:
 * Registrata, Rifiutata when a check stops the save, and Fallita when the writing itself cannot be
 * completed, the last two leaving counters and tables as they were. A forked process provides a
 * real race for one number, and a closing table covers the text form of VAT rates.
 */
#include "common/contatori.h"
#include "common/messaggio.h"
#include "common/rec_documenti.h"
#include "salesreg/contiricordati.h"
#include "vendite.h"

#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Registrazione = Vendite;

// The amounts follow from the example: fees 1000, expenses 100, a 4% contribution of 40 on the
// fees, VAT 220 + 8.80 = 228.80 and a 20% withholding of 200. The document total is therefore 1000
// + 100 + 40 + 228.80 - 200 = 1168.80, the figure that comes back in the VAT rows, the collection,
// the movement and the cash balance.
TEST_F(Registrazione, CollectedInCashWritesEveryRecordOfTheExample) {
    const Contatori prima = contatori();
    FatturaVendita f = esempio();
    f.incasso = true;
    const RisultatoFattura r = registrafattura(f);
    ASSERT_EQ(r.esito, EsitoFattura::Registrata) << messaggiotest::testi().join("|").toStdString();
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    const Contatori dopo = contatori();
    // The iv counter moves by four for three rows because the registration number is drawn from it
    // as well. The dati counter moves by five: the blank typed row uses a key like the others.
    EXPECT_EQ(dopo, (Contatori{prima.iv + 4, prima.pp + 1, prima.dati + 5, prima.mcc + 1,
                               prima.scaclird + 3}));
    // The registration number is the first value drawn from the iv counter, so the VAT rows start
    // at the value after it. These three keys tie the records together: R is in the VAT rows, the
    // typed rows, the due dates and the collection, P links the VAT rows to the collection, and M
    // links the collection and the due dates to the movement.
    const QString R = chiaveotto(prima.iv + 1);
    const QString P = chiaveotto(prima.pp + 1);
    const QString M = chiaveotto(prima.mcc + 1);
    EXPECT_EQ(r.registrazione, R);

    // The VAT rows: revenue, exempt expenses (a zero-rate row counts), the contribution.
    const auto iv = tutti<RecIv>("iv");
    ASSERT_EQ(iv.size(), 3u);
    // The contribution row is taxed on the contribution and not on the base it was worked out
    // from: 4% of 1000 is 40, and 22% of 40 is 8.80. The withholding gives no VAT row; it shows up
    // as an amount repeated in the others.
    const struct {
        double imponibile;
        const char* codice;
        const char* aliquota;
        double iva;
        QString conto;
    } attese[] = {{1000, "22", " 22", 220, codiceonorari},
                  {100, "E", " 0", 0, codicerimborsi},
                  {40, "22", " 22", 8.8, codicecassaprev}};
    // The index works both as the position in the expected table and as the offset of the key, so
    // the loop also proves that the rows were numbered without gaps in the order in which they
    // were typed.
    int i = 0;
    for (const auto& [chiave, riga] : iv) {
        SCOPED_TRACE(i);
        EXPECT_EQ(chiave, chiavebianco(prima.iv + 2 + i));
        // A fresh record is filled in and compared whole, so a field left at its default here must
        // also be at its default in the table. The document totals are the same in the three rows;
        // only the taxable amount, code, rate, VAT and account change.
        RecIv atteso;
        atteso.mese = "12";
        atteso.numero_documento = "00012";
        atteso.data_documento = "16/12/2026";
        atteso.cliente = codicerossi;
        atteso.imponibile = attese[i].imponibile;
        atteso.codice_iva = attese[i].codice;
        atteso.aliquota = attese[i].aliquota;
        atteso.iva = attese[i].iva;
        atteso.data_registrazione = "16/12/2026";
        atteso.conto = attese[i].conto;
        atteso.data_numero = "2026121600012";
        atteso.numero_registrazione = R;
        atteso.chiave_pp = P;
        atteso.imponibile_compensi = 1000;
        atteso.imponibile_spese = 100;
        atteso.cassa_previdenza = 40;
        atteso.ritenuta = 200;
        atteso.totale_documento = 1168.8;
        EXPECT_EQ(riga, atteso);
        ++i;
    }

    const auto pp = tutti<RecPp>("pp");
    ASSERT_EQ(pp.size(), 1u);
    EXPECT_EQ(pp.begin()->first, P);
    RecPp incasso;
    incasso.data_registrazione = "20261216";
    incasso.data_pagamento = "20261216";
    // The sort key is made of the number padded with blanks to 16 characters, the document date
    // and the client code. The padding keeps the date at a fixed position whatever the length of
    // the number. Note that the number is the plain "12" here, while the VAT rows hold "00012".
    incasso.ordinamento = QStringLiteral("12").leftJustified(16) + "16/12/2026" + codicerossi;
    incasso.numero_documento = "12";
    incasso.data_documento = "16/12/2026";
    incasso.tipo = "c";
    incasso.anagrafica = codicerossi;
    incasso.totale_documento = 1168.8;
    incasso.importo_netto = 1000;
    incasso.iva = 228.8;
    incasso.spese = 100;
    incasso.cassa_previdenza = 40;
    incasso.ritenuta = 200;
    incasso.importo_pagato = 1168.8;
    incasso.numero_registrazione = R;
    incasso.movimento = M;
    EXPECT_EQ(pp.begin()->second, incasso);

    const auto tt = tutti<RecTt>("tt");
    ASSERT_EQ(tt.size(), 5u);
    // The typed rows keep the text of the boxes, not the computed values: the contribution row
    // holds its base "1000" with "4" and "40,00", where its VAT row has 40 as taxable amount. The
    // fourth row was left blank and is stored all the same, which keeps the position of the
    // withholding row after it.
    const RecTt digitate[] = {
        {R, onorari, "1000", "22", "220,00", "", "", "", ""},
        {R, rimborsi, "100", "E", "", "", "", "", ""},
        {R, cassaprev, "1000", "22", "8,80", "4", "40,00", "", ""},
        {R, "", "", "", "", "", "", "", ""},
        {R, "", "1000", "", "", "20", "200,00", "", ""},
    };
    i = 0;
    for (const auto& [chiave, riga] : tt) {
        SCOPED_TRACE(i);
        EXPECT_EQ(chiave, chiavebianco(prima.dati + 1 + i));
        EXPECT_EQ(riga, digitate[i]);
        ++i;
    }

    // Three instalments at month end from January, born paid, pointing at the movement.
    const auto sd = tutti<RecSd>("sd");
    ASSERT_EQ(sd.size(), 3u);
    // February shows that the day follows the length of the month: 2027 is not a leap year, so the
    // second instalment falls on the 28th, between two that fall on the 31st.
    const char* scadenze[] = {"20270131", "20270228", "20270331"};
    i = 0;
    for (const auto& [chiave, s] : sd) {
        SCOPED_TRACE(i);
        EXPECT_EQ(chiave, chiaveotto(prima.scaclird + 1 + i));
        // The total divides evenly here, 1168.80 / 3 = 389.60, so no instalment carries a spare
        // cent. The date after the due date is the payment date, equal to the registration date
        // because the invoice was collected at once.
        RecSd attesa = testsupport::scadenzacliente("00012", "20261216", "09001", 389.6,
                                                    scadenze[i], "20261216", "rb");
        attesa.scd_movimento = M;
        attesa.scd_registrazione = R;
        EXPECT_EQ(s, attesa);
        ++i;
    }

    const auto cx = tutti<RecCx>("cx");
    ASSERT_EQ(cx.size(), 1u);
    EXPECT_EQ(cx.begin()->first, M);
    // The movement is a single debit on the cash account for the amount collected. Its conto_data
    // field joins account and date, so the two parts must stay equal to the separate fields.
    RecCx movimento;
    movimento.conto = cassa;
    movimento.data = "20261216";
    movimento.conto_data = cassa + "20261216";
    movimento.descrizione = "Incasso Rossi Mario";
    movimento.dare = 1168.8;
    EXPECT_EQ(cx.begin()->second, movimento);
    EXPECT_DOUBLE_EQ(saldo(cassa), 1168.8);
    // The balances are checked apart from the movement because they are a second effect of the
    // same save: cash must have risen by the collected amount, and a bank account that was not
    // chosen must not have moved.
    EXPECT_DOUBLE_EQ(saldo(codicebancaa), 0.0);
    EXPECT_TRUE(tutti<RecSf>("sf").empty());
    nessunblocco();
}

// Rows of one code share its read; a row that only names the code, with nothing to tax, reads
// nothing and answers for no later row of that code.
TEST_F(Registrazione, ACodeInARowWithNothingToTaxAnswersForNoOtherRow) {
    FatturaVendita f = esempio();
    // The fees go to 10%, giving 100,00 of VAT, while the contribution stays at 22% with 8,80:
    // together 108,80. With the expenses gone the total is 1000 + 40 + 108.80 - 200 = 948.80. The
    // row in between names code 22 without an amount, just before the contribution row that really
    // needs that code's rate.
    f.righe[0] = {onorari, "1000", "10", "100,00", "", ""};
    f.righe[1] = {"", "", "22", "", "", ""};
    f.totale = "948,80";
    f.totaleiva = "108,80";
    ASSERT_EQ(registrafattura(f).esito, EsitoFattura::Registrata)
        << messaggiotest::testi().join("|").toStdString();
    // A multiset leaves the order out but still counts repetitions, so an extra VAT row written
    // for the row without an amount would make the comparison fail.
    std::multiset<std::pair<QString, QString>> codici;
    for (const auto& [chiave, riga] : tutti<RecIv>("iv"))
        codici.insert({riga.codice_iva, riga.aliquota});
    EXPECT_EQ(codici, (std::multiset<std::pair<QString, QString>>{{"10", " 10"}, {"22", " 22"}}));
}

// Two clients are needed here: the first has no payment term, which shows a save without due
// dates, and the second has one, which shows due dates that exist but stay unpaid.
TEST_F(Registrazione, NotCollectedLeavesTheDueDatesOpenAndWritesNoCollection) {
    const Contatori prima = contatori();
    FatturaVendita f = esempio();
    f.cliente = bianchi; // no payment term: no due dates either
    ASSERT_EQ(registrafattura(f).esito, EsitoFattura::Registrata);
    // The first figure counts the VAT rows, the third the typed rows and the fourth the due dates.
    // The typed rows are five as in a collected invoice, since collecting adds records elsewhere
    // and not there.
    EXPECT_EQ(quanti(), (std::vector<size_t>{3, 0, 5, 0, 0}));
    for (const auto& [chiave, riga] : tutti<RecIv>("iv"))
        EXPECT_EQ(riga.chiave_pp, "");
    // The collection's number is taken all the same.
    EXPECT_EQ(contatori(),
              (Contatori{prima.iv + 4, prima.pp + 1, prima.dati + 5, prima.mcc, prima.scaclird}));

    // A new number is needed because 12 is now registered and would be refused. The client is back
    // to the one of the example, whose term splits the total into three.
    f = esempio();
    f.numero = "13";
    ASSERT_EQ(registrafattura(f).esito, EsitoFattura::Registrata);
    const auto sd = tutti<RecSd>("sd");
    ASSERT_EQ(sd.size(), 3u);
    for (const auto& [chiave, s] : sd) {
        EXPECT_EQ(s.scd_data_pag, "");
        EXPECT_EQ(s.scd_movimento, "");
        EXPECT_DOUBLE_EQ(s.scd_importo, 389.6);
    }
    EXPECT_DOUBLE_EQ(saldo(cassa), 0.0);
    nessunblocco();
}

// With split payment the client does not pay the VAT to the seller, so what is due and what
// reaches the bank is 1168.80 - 228.80 = 940. The amount is lowered in the due dates, the movement
// and the balance, but not in the collection record.
TEST_F(Registrazione, SplitPaymentCollectsTheTotalLessTheVatIntoTheBank) {
    FatturaVendita f = esempio();
    f.splitpayment = true;
    f.incasso = true;
    f.contanti = false;
    f.testobanca = bancab;
    f.banca = codicebancab;
    ASSERT_EQ(registrafattura(f).esito, EsitoFattura::Registrata);

    const auto iv = tutti<RecIv>("iv");
    std::vector<QString> segni;
    for (const auto& [chiave, riga] : iv)
        segni.push_back(riga.split_payment);
    // The exempt row in the middle carries no VAT and so gets no mark, even though the document as
    // a whole is under split payment.
    EXPECT_EQ(segni, (std::vector<QString>{"1", "", "1"}));
    // 1.168,80 less 228,80, in three.
    std::vector<double> rate;
    for (const auto& [chiave, sc] : tutti<RecSd>("sd"))
        rate.push_back(sc.scd_importo);
    // 940 does not divide by three in cents: three times 313.33 is 939.99, and the missing cent
    // goes to the first instalment. The rates must add up to exactly the amount due.
    EXPECT_EQ(rate, (std::vector<double>{313.34, 313.33, 313.33}));
    const auto cx = tutti<RecCx>("cx");
    ASSERT_EQ(cx.size(), 1u);
    EXPECT_EQ(cx.begin()->second.conto, codicebancab);
    EXPECT_DOUBLE_EQ(cx.begin()->second.dare, 940.0);
    EXPECT_DOUBLE_EQ(saldo(codicebancab), 940.0);
    EXPECT_DOUBLE_EQ(saldo(cassa), 0.0);
    // The collection keeps the whole total.
    EXPECT_DOUBLE_EQ(tutti<RecPp>("pp").begin()->second.importo_pagato, 1168.8);
}

// A number of the separate register is stored with 20000 added, so 15 becomes 20015 and cannot
// meet number 15 of the main register. This holds because main numbers stop at 19999. The negative
// expense row lowers the total by 200 against the example: 1168.80 - 200 = 968.80.
TEST_F(Registrazione, SeparateRegisterNumbersAndANegativeRow) {
    FatturaVendita f = esempio();
    f.sezionale = true;
    f.numero = "15";
    f.incasso = true;
    f.righe[1].imponibile = "-100"; // a negative row is written too
    f.totale = "968,80";
    ASSERT_EQ(registrafattura(f).esito, EsitoFattura::Registrata);
    const auto iv = tutti<RecIv>("iv");
    ASSERT_EQ(iv.size(), 3u);
    EXPECT_EQ(iv.begin()->second.numero_documento, "20015");
    EXPECT_DOUBLE_EQ(std::next(iv.begin())->second.imponibile, -100.0);
    EXPECT_EQ(tutti<RecPp>("pp").begin()->second.numero_documento, "20015");

    // Number 15 of the main series is another number.
    f = esempio();
    f.numero = "15";
    EXPECT_EQ(registrafattura(f).esito, EsitoFattura::Registrata);
    // Leading zeros make no new number: "00015" and "15" are the same document, so this one meets
    // the invoice registered just before.
    f.numero = "00015";
    EXPECT_EQ(registrafattura(f).esito, EsitoFattura::Rifiutata);
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Fattura già registrata"});
}

TEST_F(Registrazione, EachRefusalWritesNothingAndHoldsNoLock) {
    // Each entry starts from a valid invoice and spoils just what its check looks at, so the
    // expected message can come from nothing else. The field and the row tell the window where to
    // put the user; the row counts from zero and is 0 when the field does not belong to a row.
    const struct {
        const char* caso;
        std::function<void(FatturaVendita&)> cambia;
        const char* messaggio;
        CampoFattura campo;
        int riga;
    } casi[] = {
        {"registration before the document",
         [](FatturaVendita& f) { f.datadocumento = "17/12/2026"; },
         "La data di registrazione è precedente alla data del documento", CampoFattura::Nessuno, 0},
        {"registration date outside the year",
         [](FatturaVendita& f) { f.dataregistrazione = "16/12/2025"; },
         "La data inserita non è valida", CampoFattura::DataRegistrazione, 0},
        {"no client", [](FatturaVendita& f) { f.cliente.clear(); },
         "NON E' STATO INSERITO IL CLIENTE", CampoFattura::Cliente, 0},
        {"a supplier as client", [](FatturaVendita& f) { f.cliente = fornitore; },
         "Il cliente indicato non risulta registrato", CampoFattura::Cliente, 0},
        {"no number", [](FatturaVendita& f) { f.numero = "0"; },
         "NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO", CampoFattura::Numero, 0},
        {"main number in the separate range", [](FatturaVendita& f) { f.numero = "20012"; },
         "Nel registro principale il numero del documento non può superare 19999",
         CampoFattura::Numero, 0},
        {"no revenue", [](FatturaVendita& f) { f.righe[0].imponibile = "0"; },
         "Non è stato inserito imponibile ricavi", CampoFattura::Nessuno, 0},
        {"taxable without code", [](FatturaVendita& f) { f.righe[1].codiceiva.clear(); },
         "E' stato inserito l'imponibile ma non il codice iva", CampoFattura::CodiceIva, 1},
        {"account without taxable", [](FatturaVendita& f) { f.righe[3].conto = cassaprev; },
         "E' stato inserito il conto ma non l'imponibile (Conto cassa previdenziale riga 3)",
         CampoFattura::Imponibile, 3},
        {"taxable without account", [](FatturaVendita& f) { f.righe[1].conto.clear(); },
         "E' stato inserito l'imponibile ma non il conto ", CampoFattura::Conto, 1},
        {"VAT without account",
         [](FatturaVendita& f) {
             // The code is filled in together with the VAT so that the account is what is missing.
             // Row 3 is blank in the example, hence the amount must be put in here.
             f.righe[3].iva = "5";
             f.righe[3].codiceiva = "22";
         },
         "E' stato inserito un importo ma non il conto (Conto cassa previdenziale riga 3)",
         CampoFattura::Conto, 3},
        {"VAT without code",
         [](FatturaVendita& f) {
             // The account and the taxable amount are there to get past the earlier checks. The
             // amount has to be negative: an account with no amount would be stopped by its own
             // message, and so would a positive amount without a code, as the entries above show.
             f.righe[3].iva = "5";
             f.righe[3].conto = cassaprev;
             f.righe[3].imponibile = "-1";
         },
         "E' stato inserito un importo iva ma non il codice iva (Conto cassa previdenziale riga "
         "3)",
         CampoFattura::CodiceIva, 3},
        {"an account no longer in the chart",
         [](FatturaVendita& f) { f.righe[1].conto = "Conto sparito"; },
         "Il conto \"Conto sparito\" non risulta registrato nel piano dei conti",
         CampoFattura::Conto, 1},
        {"a VAT code no longer in the table", [](FatturaVendita& f) { f.righe[1].codiceiva = "Q"; },
         "Il codice iva \"Q\" non risulta registrato", CampoFattura::CodiceIva, 1},
        // The row's box refuses a code with non-deductible VAT; saved before it was left.
        {"a non-deductible code", [](FatturaVendita& f) { f.righe[0].codiceiva = "2I"; },
         "Il codice iva \"2I\" ha iva indetraibile e non può essere usato nelle vendite",
         CampoFattura::CodiceIva, 0},
        {"bank collection without bank",
         [](FatturaVendita& f) {
             f.incasso = true;
             f.contanti = false;
         },
         "Non è stato inserito il conto corrente", CampoFattura::Nessuno, 0},
        {"bank typed over with no account",
         [](FatturaVendita& f) {
             // The name typed in the box is not enough: the account code in banca is what counts,
             // and this entry leaves it as the example has it.
             f.incasso = true;
             f.contanti = false;
             f.testobanca = "Banca Z";
         },
         "Non è stato inserito il conto corrente", CampoFattura::Nessuno, 0},
        // Amounts that reached the function without the boxes: not cents, beyond the range,
        // named and found as the window names the box.
        {"a fraction of a cent in a row",
         [](FatturaVendita& f) { f.righe[1].imponibile = "100,005"; },
         "Il campo \"Conto rimborso spese Imponibile\" contiene un importo non valido",
         CampoFattura::Imponibile, 1},
        {"a fraction of a cent in a row's VAT", [](FatturaVendita& f) { f.righe[2].iva = "8,805"; },
         "Il campo \"Conto cassa previdenziale Importo iva riga 2\" contiene un importo non "
         "valido",
         CampoFattura::Iva, 2},
        {"a fraction of a cent in the withholding",
         [](FatturaVendita& f) { f.righe[4].importo = "200,001"; },
         "Il campo \"Ritenuta acconto Importo\" contiene un importo non valido",
         CampoFattura::Importo, 4},
        {"a fraction of a cent in the total", [](FatturaVendita& f) { f.totale = "1168,805"; },
         "Il campo \"Totale fattura\" contiene un importo non valido", CampoFattura::Totale, 0},
        {"a fraction of a cent in the VAT total",
         [](FatturaVendita& f) { f.totaleiva = "228,0001"; },
         "Il campo \"Totale iva\" contiene un importo non valido", CampoFattura::Nessuno, 0},
        {"beyond the range",
         [](FatturaVendita& f) { f.righe[0].imponibile = "461.168.601.842.738,79"; },
         "Il campo \"Conto ricavi Imponibile\" contiene un importo non valido",
         CampoFattura::Imponibile, 0},
    };
    // The counters are read once, before the loop, and compared after each case. A number used up
    // by one refusal would therefore show in that case and in those after it.
    const Contatori prima = contatori();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        FatturaVendita f = esempio();
        c.cambia(f);
        // Also those checked after the locks are told with every lock given back.
        messaggiotest::accoda(RispostaOk, [this] { nessunblocco(); });
        const RisultatoFattura r = registrafattura(f);
        EXPECT_EQ(r.esito, EsitoFattura::Rifiutata);
        // Exactly one message is expected, so a check that goes on after the first fault and
        // reports a second one fails here.
        EXPECT_EQ(messaggiotest::prendi(), QStringList{QString::fromUtf8(c.messaggio)});
        EXPECT_EQ(r.campo, c.campo);
        EXPECT_EQ(r.riga, c.riga);
        EXPECT_EQ(quanti(), (std::vector<size_t>{0, 0, 0, 0, 0}));
        EXPECT_EQ(contatori(), prima);
        nessunblocco();
    }
    // A document date left empty takes the registration date, also when refused.
    FatturaVendita f = esempio();
    // This is the date mask with day and month not typed. Taking away the client forces a refusal,
    // which shows that the completed date is returned in the result even when nothing is saved.
    f.datadocumento = "__/__/2026";
    f.cliente.clear();
    EXPECT_EQ(registrafattura(f).datadocumento, "16/12/2026");
    // The refusal just provoked left its message in the list, and this test does not compare it.
    messaggiotest::pulisci();
}

// The checks read the year and the installation's database together, but neither stays in a
// read transaction while the user reads a refusal: other workstations' commits would wait.
TEST_F(Registrazione, NoReadIsHeldOpenWhileARefusalIsShown) {
    // The three cases stop at different look-ups: the client, the account and the VAT code. Each
    // look-up has to read a table before it can refuse, so each could leave a read open.
    const std::function<void(FatturaVendita&)> casi[] = {
        [](FatturaVendita& f) { f.cliente = "Fornitore Uno"; },
        [](FatturaVendita& f) { f.righe[1].conto = "Conto sparito"; },
        [](FatturaVendita& f) { f.righe[1].codiceiva = "Q"; },
    };
    const QStringList mostrati = mostratisenzaletture({hpc, hciva}, [&] {
        for (const auto& cambia : casi) {
            FatturaVendita f = esempio();
            cambia(f);
            EXPECT_EQ(registrafattura(f).esito, EsitoFattura::Rifiutata);
        }
    });
    EXPECT_EQ(mostrati, (QStringList{"Il cliente indicato non risulta registrato",
                                     "Il conto \"Conto sparito\" non risulta registrato nel "
                                     "piano dei conti",
                                     "Il codice iva \"Q\" non risulta registrato"}));
}

// The number is free when the save begins and taken when the lock arrives, so the check has to be
// made with the lock held; one made only before waiting would let two documents share a number.
// The single VAT row counted at the end is the one from the other workstation.
TEST_F(Registrazione, ANumberRegisteredWhileWaitingForTheLockIsRefused) {
    // Another workstation holds the lock of "iv" and registers number 12 meanwhile.
    const Contatori prima = contatori();
    FatturaVendita f = esempio();
    f.incasso = true;
    RisultatoFattura r;
    const QStringList mostrati = numeroregistratoaltrove([&] { r = registrafattura(f); });
    EXPECT_EQ(r.esito, EsitoFattura::Rifiutata);
    EXPECT_EQ(r.campo, CampoFattura::Numero);
    // The refusal is the second message shown; the first appears before it, while the save is
    // still held up.
    ASSERT_EQ(mostrati.size(), 2);
    EXPECT_EQ(mostrati[1], "Fattura già registrata");
    EXPECT_EQ(contatori(), prima);
    EXPECT_EQ(quanti(), (std::vector<size_t>{1, 0, 0, 0, 0}));
    nessunblocco();
}

// The outcome is Fallita and not Rifiutata: the checks have passed and the writing has begun. What
// was already written, the VAT rows and typed rows, has to be undone together with the counters,
// or the next registration would find gaps and rows without due dates.
TEST_F(Registrazione, AFailureAfterTheVatRowsLeavesNoRecordAtAll) {
    // The client's payment term is deleted meanwhile: the due dates, written after the VAT
    // and typed rows, cannot be.
    const Contatori prima = contatori();
    apricpag();
    ASSERT_EQ(cancellarecord(hcpag, QStringLiteral("9001")), 0);
    chiudicpag();

    FatturaVendita f = esempio();
    f.incasso = true;
    EXPECT_EQ(registrafattura(f).esito, EsitoFattura::Fallita);
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"La condizione di pagamento 3 RB fine mese non risulta più registrata"});
    EXPECT_EQ(quanti(), (std::vector<size_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(contatori(), prima);
    EXPECT_DOUBLE_EQ(saldo(cassa), 0.0);
    nessunblocco();
    // Nothing is remembered for a registration that did not happen.
    EXPECT_FALSE(proponiconti(codicerossi)[0]);
}

// The invoice still names a bank whose record is gone, so the collection has nowhere to go. The
// save must not fall back to an uncollected invoice: tables and counters have to be as before.
TEST_F(Registrazione, ABankAccountDeletedMeanwhileStopsTheWholeSave) {
    const Contatori prima = contatori();
    apricc();
    ASSERT_EQ(cancellarecord(hcc, codicebancab), 0);
    chiudicc();
    FatturaVendita f = esempio();
    f.incasso = true;
    f.contanti = false;
    f.testobanca = bancab;
    f.banca = codicebancab;
    EXPECT_EQ(registrafattura(f).esito, EsitoFattura::Fallita);
    const QStringList testi = messaggiotest::prendi();
    ASSERT_EQ(testi.size(), 1);
    EXPECT_TRUE(testi[0].contains("1147")) << testi[0].toStdString();
    EXPECT_EQ(quanti(), (std::vector<size_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(contatori(), prima);
    nessunblocco();
}

// Each used row is remembered twice, once under the client and once under the company's own code,
// and proponiconti gives the rows back by position. A row with nothing in it tests as false.
TEST_F(Registrazione, TheRowsAreRememberedForTheClientAndTheCompany) {
    FatturaVendita f = esempio();
    ASSERT_EQ(registrafattura(f).esito, EsitoFattura::Registrata);
    for (const QString& codice : {codicerossi, codiceazienda00}) {
        SCOPED_TRACE(codice.toStdString());
        const ContiRicordati conti = proponiconti(codice);
        EXPECT_EQ(conti[0], (ContoRicordato{onorari, "22", ""}));
        EXPECT_EQ(conti[1], (ContoRicordato{rimborsi, "E", ""}));
        EXPECT_EQ(conti[2], (ContoRicordato{cassaprev, "22", "4"}));
        EXPECT_FALSE(conti[3]);
        // The withholding row has no account and still remembers its percentage.
        EXPECT_EQ(conti[4], (ContoRicordato{"", "", "20"}));
    }
    const auto nx = testsupport::recordperchiave<RecNx>(nomeazienda(QStringLiteral("nx")));
    // The key is FV, the row index and the client code, with the index left out for row 0: FV09001
    // for the first row, FV409001 for row 4. The stored record holds the account code, while
    // proponiconti returns the account's name. The blank row 3 has no record.
    EXPECT_EQ(nx.at("FV09001").conto, codiceonorari);
    EXPECT_EQ(nx.at("FV409001").percentuale, "20");
    EXPECT_EQ(nx.count("FV309001"), 0u);

    // A later save without row 1 keeps the remembered row 1.
    f = esempio();
    f.numero = "13";
    // Row 1 is emptied and row 2 gets another percentage, to tell the two effects apart: a blank
    // row leaves the memory alone, a filled one replaces what was remembered.
    f.righe[1] = {};
    f.righe[2].percentuale = "2";
    ASSERT_EQ(registrafattura(f).esito, EsitoFattura::Registrata);
    const ContiRicordati conti = proponiconti(codicerossi);
    EXPECT_EQ(conti[1], (ContoRicordato{rimborsi, "E", ""}));
    EXPECT_EQ(conti[2], (ContoRicordato{cassaprev, "22", "2"}));
}

// Two workstations register the same number at the same moment.
using RegistrazioneDueProcessi = testsupport::SuDisco<Vendite>;

TEST_F(RegistrazioneDueProcessi, OneSucceedsTheOtherIsRefused) {
    const Contatori prima = contatori();
    // Set before the fork, so the child starts with the same waiting values as the parent.
    impostaattesacontatore(1, 60000);
    chiudiaziendacorrente();
    // A forked child must not share an open database with its parent.
    while (apertearchivio("civa") > 0)
        chiudiciva(0);
    // This pipe is the starting gate: both processes block on reading it until the parent has
    // written. The second pipe, opened below, brings back the outcomes.
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    // Runs in both processes. It opens its own databases after the fork, waits for its byte,
    // registers the same invoice, closes what it opened and reports the outcome as a single byte,
    // so that two reports in the same pipe cannot be mixed up.
    const auto registra = [&](int scrittura) {
        apriciva(0);
        apripr(0);
        apripc(0);
        char via;
        // Both start together: the parent writes one byte for each.
        if (read(pipes[0], &via, 1) != 1) _exit(5);
        const RisultatoFattura r = registrafattura(esempio());
        const char esito = static_cast<char>(r.esito);
        chiudipc(0);
        chiudipr(0);
        chiudiciva(0);
        return write(scrittura, &esito, 1) == 1;
    };
    int risposte[2];
    ASSERT_EQ(pipe(risposte), 0);
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    // The child leaves with _exit so that it does not go on into the rest of the test or run the
    // exit handlers copied from the parent. Code 4 means that the outcome could not be reported, 5
    // that the go-ahead never came.
    if (figlio == 0) _exit(registra(risposte[1]) ? 0 : 4);
    const char via[2] = {1, 1};
    // Both bytes are written before the parent calls registra itself; otherwise it would block on
    // its own read with nobody left to write.
    ASSERT_EQ(write(pipes[1], via, 2), 2);
    ASSERT_TRUE(registra(risposte[1]));
    int stato = 0;
    // Waiting for the child before reading guarantees that its byte is already in the pipe. A read
    // issued earlier could return just the parent's one.
    waitpid(figlio, &stato, 0);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    char esiti[2];
    ASSERT_EQ(read(risposte[0], esiti, 2), 2);
    for (int fd : {pipes[0], pipes[1], risposte[0], risposte[1]})
        close(fd);
    impostaattesacontatore(50, 10000);

    // Which process wins depends on timing, so the two outcomes are compared without order:
    // exactly one registered and one refused.
    std::multiset<char> attesi = {static_cast<char>(EsitoFattura::Registrata),
                                  static_cast<char>(EsitoFattura::Rifiutata)};
    EXPECT_EQ((std::multiset<char>{esiti[0], esiti[1]}), attesi);
    apriciva(0);
    apripr(0);
    apripc(0);
    // The tables hold one uncollected registration with its three due dates, and the counters
    // moved for one invoice: the refused process used up no number.
    EXPECT_EQ(quanti(), (std::vector<size_t>{3, 0, 5, 3, 0}));
    EXPECT_EQ(contatori(), (Contatori{prima.iv + 4, prima.pp + 1, prima.dati + 5, prima.mcc,
                                      prima.scaclird + 3}));
}

} // namespace

// The rate as the VAT registers keep it, whole or not.
TEST(AliquotaTesto, ABlankThenTheShortestDigits) {
    // Negative zero must lose its sign, since the text is compared as a code would be, and " -0"
    // would differ from " 0". Large values turn to exponent form, and the leading blank stays in
    // front of a minus sign.
    const struct {
        double aliquota;
        const char* testo;
    } casi[] = {{22, " 22"},   {4, " 4"},       {0, " 0"},        {-0.0, " 0"},
                {7.3, " 7.3"}, {8.33, " 8.33"}, {1e15, " 1e+15"}, {-10, " -10"}};
    for (const auto& c : casi)
        EXPECT_EQ(aliquotatesto(c.aliquota), QString::fromLatin1(c.testo)) << c.aliquota;
}
