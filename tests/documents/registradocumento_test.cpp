// The registration of an issued document: what each kind writes, the refusals, and the whole
// save undone by a failure or by a number issued meanwhile by another workstation.
#include "documenti.h"
#include "salesreg/contiricordati.h"

#include <sqlite3.h>

namespace {

using Registrazione = Documenti;

// Issues the sample fee note as already collected and follows its keys through the archives. The
// total checked throughout is 1168.80: fees 1000, expenses 100 and fund 40, plus VAT of 220 and
// 8.80, less 200 withheld.
TEST_F(Registrazione, AFeeNoteIssuedAndCollectedWritesItsRegistrationAndItsDocument) {
    const Contatori prima = contatori();
    DatiDocumento d = parcella();
    d.incasso = true;
    const RisultatoDocumento r = registradocumento(d);
    ASSERT_EQ(r.esito, EsitoDocumento::Registrato)
        << messaggiotest::testi().join("|").toStdString();
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    // The four keys are worked out from the counters read before the save, so this must stay ahead
    // of later reads of them: a registration, a collection, a movement and a document each take
    // the number after the last one used.
    const QString R = chiaveotto(prima.iv + 1);
    const QString P = chiaveotto(prima.pp + 1);
    const QString M = chiaveotto(prima.mcc + 1);
    const QString X = chiaveotto(prima.xx + 1);
    EXPECT_EQ(r.registrazione, R);
    EXPECT_EQ(r.incasso, P);
    EXPECT_EQ(r.chiave, X);
    EXPECT_EQ(chiavedocumento, X);
    // Contatori is filled by position: iv, pp, mcc, xx, scaclird, fv1, fv2, fp. The iv counter
    // moves by four, one number for the registration R and three for its rows, and scaclird by
    // three, one for each due date. The fv1 counter takes the document's own number, 12, instead
    // of going up by one.
    EXPECT_EQ(contatori(), (Contatori{prima.iv + 4, prima.pp + 1, prima.mcc + 1, prima.xx + 1,
                                      prima.scaclird + 3, 12, prima.fv2, prima.fp}));
    EXPECT_EQ(contatore("fv1").testo, "20261216");

    // Three VAT rows made by document issuing, dated with the document, pointing at P.
    const auto iv = tutti<RecIv>("iv");
    // This has to stop the test on a wrong count, because the loop below indexes an array of three
    // amounts with the position of the row.
    ASSERT_EQ(iv.size(), 3u);
    // The map is ordered by key, so the rows come in the order in which they took their numbers:
    // fees, expenses, then the fund. The last taxable amount is 40, the 4% contribution itself,
    // and not the 1000 it is worked out on.
    const double imponibili[] = {1000, 100, 40};
    int i = 0;
    for (const auto& [chiave, riga] : iv) {
        SCOPED_TRACE(i);
        EXPECT_EQ(riga.origine, 2.0);
        EXPECT_EQ(riga.mese, "12");
        EXPECT_EQ(riga.numero_documento, "00012");
        EXPECT_EQ(riga.data_documento, "16/12/2026");
        EXPECT_EQ(riga.data_registrazione, "16/12/2026");
        // The date turned to year, month, day and followed by the five-digit number: 20261216 and
        // 00012 give 2026121600012.
        EXPECT_EQ(riga.data_numero, "2026121600012");
        EXPECT_EQ(riga.cliente, codicerossi);
        EXPECT_EQ(riga.imponibile, imponibili[i]);
        EXPECT_EQ(riga.numero_registrazione, R);
        EXPECT_EQ(riga.chiave_pp, P);
        EXPECT_EQ(riga.totale_documento, 1168.8);
        ++i;
    }
    EXPECT_TRUE(tutti<RecTt>("tt").empty());

    const auto pp = tutti<RecPp>("pp");
    ASSERT_EQ(pp.size(), 1u);
    // The chain is closed here: the collection is stored under P, names the movement M and points
    // back to the registration R, while the VAT rows checked above name both R and P.
    EXPECT_EQ(pp.begin()->first, P);
    EXPECT_EQ(pp.begin()->second.movimento, M);
    EXPECT_EQ(pp.begin()->second.numero_registrazione, R);
    EXPECT_EQ(pp.begin()->second.importo_pagato, 1168.8);
    const auto cx = tutti<RecCx>("cx");
    ASSERT_EQ(cx.size(), 1u);
    EXPECT_EQ(cx.begin()->first, M);
    EXPECT_EQ(cx.begin()->second.dare, 1168.8);
    EXPECT_EQ(tutti<RecCc>("cc")[cassa].saldo, 1168.8);
    const auto sd = tutti<RecSd>("sd");
    ASSERT_EQ(sd.size(), 3u);
    for (const auto& [chiave, s] : sd) {
        // A document collected on issue leaves no open due date: the three of them name the
        // movement M as well as the registration R.
        EXPECT_EQ(s.scd_registrazione, R);
        EXPECT_EQ(s.scd_movimento, M);
    }

    // The document, field by field.
    const auto xx = tutti<RecXx>("xx");
    ASSERT_EQ(xx.size(), 1u);
    EXPECT_EQ(xx.begin()->first, X);
    const RecXx& x = xx.begin()->second;
    EXPECT_EQ(x.numero_fattura, "00012");
    EXPECT_EQ(x.numero_nota_credito, "");
    EXPECT_EQ(x.numero_proforma, "");
    EXPECT_EQ(x.data_fattura, "20261216");
    EXPECT_EQ(x.data_nota_credito, "");
    EXPECT_EQ(x.data_proforma, "");
    EXPECT_EQ(x.cliente, codicerossi);
    EXPECT_EQ(x.split_payment, 0);
    EXPECT_EQ(x.sezionale, 0);
    EXPECT_EQ(x.righe_descrizione[1], "Consulenza");
    EXPECT_EQ(x.righe_descrizione[2], "Parere");
    EXPECT_EQ(x.righe_descrizione[3], "Trasferta");
    EXPECT_EQ(x.righe_descrizione[4], "");
    EXPECT_EQ(x.righe_importo[1], 600.0);
    EXPECT_EQ(x.righe_importo[3], 100.0);
    EXPECT_EQ(x.righe_importo[50], 0.0);
    // The kind of a line tells a fee, "0", from a refunded expense, "1": Consulenza goes into the
    // taxable amount of row 0, Trasferta into that of row 1.
    EXPECT_EQ(x.righe_tipo[1], "0");
    EXPECT_EQ(x.righe_tipo[3], "1");
    EXPECT_EQ(x.righe_tipo[0], "");
    EXPECT_EQ(x.righe_tipo[51], "");
    EXPECT_EQ(x.conto0, onorari);
    EXPECT_EQ(x.conto1, rimborsi);
    EXPECT_EQ(x.conto2, cassaprev);
    EXPECT_EQ(x.conto3, "");
    // In rows 2 and 4 the taxable amount is the base of a percentage. The fund's 1000 at 4% gives
    // 40, on which VAT at 22% is 8.80; the 1000 of row 4 at 20% gives the 200 withheld.
    EXPECT_EQ(x.imponibile0, 1000.0);
    EXPECT_EQ(x.imponibile2, 1000.0);
    EXPECT_EQ(x.imponibile4, 1000.0);
    EXPECT_EQ(x.codice_iva0, "22");
    EXPECT_EQ(x.codice_iva1, "E");
    EXPECT_EQ(x.iva0, 220.0);
    EXPECT_EQ(x.iva2, 8.8);
    EXPECT_EQ(x.percentuale_cassa2, 4.0);
    EXPECT_EQ(x.percentuale_ritenuta, 20.0);
    EXPECT_EQ(x.importo_cassa2, 40.0);
    EXPECT_EQ(x.importo_ritenuta, 200.0);
    EXPECT_EQ(x.totale_documento, 1168.8);
    EXPECT_EQ(x.numero_registrazione, R);
    EXPECT_EQ(x.chiave_pp, P);
    EXPECT_EQ(x.modulo, nomemodulostandard);
    EXPECT_EQ(x.pagamento, termine);

    // The rows are remembered for the client and the company, the layout for the kind.
    const auto nx = testsupport::recordperchiave<RecNx>(nomeazienda(QStringLiteral("nx")));
    // The key is "FV" and the client's code for row 0, with the row's digit put between them for
    // the others: "FV4" and "09001" for the withholding row. "FV00" holds row 0 for the company,
    // whoever the client is. The layout is kept under "mod" and the number of the kind.
    EXPECT_EQ(nx.at("FV09001").conto, codiceonorari);
    EXPECT_EQ(nx.at("FV00").conto, codiceonorari);
    EXPECT_EQ(nx.at("FV409001").percentuale, "20");
    EXPECT_EQ(nx.at("mod1").conto, nomemodulostandard);
    nessunblocco();
}

// The counter alone does not decide the collection's key, since a record may already sit on the
// next number. The registration must then take the number after it and write that final key, not
// the one first tried, in the VAT rows and in the document.
TEST_F(Registrazione, ATakenCollectionKeyMovesOnAndEveryPointerFollowsIt) {
    // A collection written meanwhile by the income and payment register holds the next key.
    const Contatori prima = contatori();
    // The record is stored without moving the pp counter, which is what makes the two disagree:
    // the counter proposes prima.pp + 1, already taken, and prima.pp + 2 is the first free key.
    const QString presa = chiaveotto(prima.pp + 1);
    apripp();
    RecPp altrui;
    altrui.tipo = "c";
    ASSERT_EQ(scrivirecord(hpp, presa, altrui, vmx::PutInsert), 0);
    chiudipp();
    DatiDocumento d = parcella();
    d.incasso = true;
    const RisultatoDocumento r = registradocumento(d);
    ASSERT_EQ(r.esito, EsitoDocumento::Registrato);
    const QString finale = chiaveotto(prima.pp + 2);
    EXPECT_EQ(r.incasso, finale);
    const auto pp = tutti<RecPp>("pp");
    ASSERT_EQ(pp.size(), 2u);
    EXPECT_EQ(pp.at(finale).numero_registrazione, r.registrazione);
    // The other collection still has no registration number, which shows that the save did not
    // write over it.
    EXPECT_EQ(pp.at(presa).numero_registrazione, "");
    for (const auto& [chiave, riga] : tutti<RecIv>("iv"))
        EXPECT_EQ(riga.chiave_pp, finale) << chiave.toStdString();
    EXPECT_EQ(tutti<RecXx>("xx").at(r.chiave).chiave_pp, finale);
}

TEST_F(Registrazione, TheDocumentKeySkipsTheKeysAlreadyUsed) {
    // Counter "xx" at 41 with documents 42 and 43 stored meanwhile.
    RecPr c;
    // The counter is set back by hand to 41, so the keys tried are 42 and 43, both taken, and then
    // 44.
    c.valore = 41;
    ASSERT_EQ(scrivirecord(hpr, "xx", c, vmx::PutReplace), 0);
    aprixx();
    for (const char* chiave : {"00000042", "00000043"})
        ASSERT_EQ(scrivirecord(hxx, QString::fromLatin1(chiave), RecXx{}, vmx::PutInsert), 0);
    chiudixx();
    DatiDocumento d = parcella();
    const RisultatoDocumento r = registradocumento(d);
    ASSERT_EQ(r.esito, EsitoDocumento::Registrato);
    EXPECT_EQ(r.chiave, "00000044");
    // The counter is stored as the key really used, 44, and not as 41 plus one; otherwise the next
    // document would go through the used keys again.
    EXPECT_EQ(contatore("xx").valore, 44);
    EXPECT_EQ(tutti<RecXx>("xx").at("00000044").numero_fattura, "00012");
}

// Runs the same fee note, not collected, as four kinds of document. Each case gives the counters
// expected as a function of those read just before it, because the cases share one archive and
// build on one another.
TEST_F(Registrazione, EachKindWritesWhatItsSeriesNeeds) {
    using Attesi = Contatori (*)(const Contatori&, int numero);
    struct Caso {
        const char* nome;
        TipoDocumento tipo;
        bool sezionale;
        size_t righeiva; // VAT rows written
        double segno;    // of their amounts
        QString numero;  // the number field of its kind in "xx"
        Attesi attesi;
    };
    // Numbers 20 to 23, one per case.
    const Caso casi[] = {
        {"credit note", TipoDocumento::NotaCredito, false, 3, -1, "00020",
         [](const Contatori& c, int n) {
             // A credit note takes its number from fv1, the counter of the main series, and has
             // one due date where an invoice has three. The pp counter moves although nothing is
             // collected: the registration takes the number without storing a collection.
             return Contatori{c.iv + 4, c.pp + 1, c.mcc, c.xx + 1, c.scaclird + 1, n, c.fv2, c.fp};
         }},
        {"separate series", TipoDocumento::Fattura, true, 3, 1, "20021",
         [](const Contatori& c, int n) {
             // The separate series counts in fv2 with the number as typed, 21, while the stored
             // number is 20000 more, "20021". This keeps the two series apart within the one VAT
             // register.
             return Contatori{c.iv + 4, c.pp + 1, c.mcc, c.xx + 1, c.scaclird + 3, c.fv1, n, c.fp};
         }},
        {"proforma", TipoDocumento::Proforma, false, 0, 1, "00022",
         [](const Contatori& c, int n) {
             // A proforma moves its own counter fp and the document counter. It has no
             // registration, so the VAT, collection and due date counters stay where they were.
             return Contatori{c.iv, c.pp, c.mcc, c.xx + 1, c.scaclird, c.fv1, c.fv2, n};
         }},
        {"delivery note", TipoDocumento::Ddt, false, 0, 1, "",
         [](const Contatori& c, int) {
             // A delivery note uses up a document key and nothing else. The number typed for it is
             // dropped, which is why this function ignores its second argument.
             return Contatori{c.iv, c.pp, c.mcc, c.xx + 1, c.scaclird, c.fv1, c.fv2, c.fp};
         }},
    };
    int numero = 20;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const Contatori prima = contatori();
        const size_t ivprima = tutti<RecIv>("iv").size();
        DatiDocumento d = parcella();
        d.tipo = caso.tipo;
        d.sezionale = caso.sezionale;
        d.numero = QString::number(numero);
        const RisultatoDocumento r = registradocumento(d);
        ASSERT_EQ(r.esito, EsitoDocumento::Registrato)
            << messaggiotest::testi().join("|").toStdString();
        EXPECT_EQ(contatori(), caso.attesi(prima, numero));
        // The number moves on here, once the counters have been compared with it. The checks below
        // must use caso.numero, the text expected in the archive.
        ++numero;

        EXPECT_EQ(tutti<RecIv>("iv").size(), ivprima + caso.righeiva);
        // The registration key is returned empty exactly when the kind writes no VAT rows.
        EXPECT_EQ(r.registrazione.isEmpty(), caso.righeiva == 0);
        for (const auto& [chiave, riga] : tutti<RecIv>("iv")) {
            // The archive also holds the rows of the cases before. For a proforma or a delivery
            // note the key is empty and matches none of them, so the checks of the loop are
            // skipped.
            if (riga.numero_registrazione != r.registrazione) continue;
            EXPECT_EQ(riga.numero_documento, caso.numero);
            // A credit note is turned negative in the register, the fund and the withholding
            // included: -1168.80, -1000, -40 and -200. The document record keeps the amounts
            // positive.
            EXPECT_EQ(riga.totale_documento, caso.segno * 1168.8);
            EXPECT_EQ(riga.imponibile_compensi, caso.segno * 1000);
            EXPECT_EQ(riga.cassa_previdenza, caso.segno * 40);
            EXPECT_EQ(riga.ritenuta, caso.segno * 200);
            EXPECT_EQ(riga.chiave_pp, "");
        }
        const auto xx = tutti<RecXx>("xx");
        ASSERT_EQ(xx.count(r.chiave), 1u);
        const RecXx& x = xx.at(r.chiave);
        // Stored as typed, positive also for a credit note.
        EXPECT_EQ(x.totale_documento, 1168.8);
        EXPECT_EQ(x.iva0, 220.0);
        const QString numeri[] = {x.numero_fattura, x.numero_nota_credito, x.numero_proforma};
        const QString date[] = {x.data_fattura, x.data_nota_credito, x.data_proforma};
        for (int k = 0; k < 3; ++k) {
            // The position in the two arrays follows the value of the kind: 1 for an invoice, 2
            // for a credit note, 3 for a proforma. A delivery note matches none of them, so its
            // three numbers and dates must be empty.
            const bool suo = static_cast<int>(caso.tipo) == k + 1;
            EXPECT_EQ(numeri[k], suo ? caso.numero : QString()) << k;
            EXPECT_EQ(date[k], suo ? QStringLiteral("20261216") : QString()) << k;
        }
        EXPECT_EQ(x.numero_bv, "");
        EXPECT_EQ(x.data_bv, "");
        EXPECT_EQ(x.sezionale, caso.sezionale ? 1 : 0);
        EXPECT_EQ(x.numero_registrazione, r.registrazione);
        EXPECT_EQ(x.chiave_pp, "");
        if (caso.tipo == TipoDocumento::NotaCredito) {
            int scadenze = 0;
            for (const auto& [chiave, s] : tutti<RecSd>("sd")) {
                if (s.scd_registrazione != r.registrazione) continue;
                ++scadenze;
                // The whole credit falls on a single due date with a negative amount, so that it
                // lowers what the client owes.
                EXPECT_EQ(s.scd_importo, -1168.8);
                EXPECT_EQ(s.scd_tipo, "rd");
            }
            EXPECT_EQ(scadenze, 1);
        }
        EXPECT_TRUE(tutti<RecCx>("cx").empty());
        EXPECT_TRUE(tutti<RecPp>("pp").empty());
        nessunblocco();
    }
    // The layout of each numbered kind is remembered under its own key.
    const auto nx = testsupport::recordperchiave<RecNx>(nomeazienda(QStringLiteral("nx")));
    for (const char* chiave : {"mod1", "mod2", "mod3"})
        EXPECT_EQ(nx.count(QString::fromLatin1(chiave)), 1u) << chiave;
}

} // namespace

namespace {

using Preparazione = void (*)();

void ivregistrata() {
    apriiv();
    RecIv altra;
    // The number alone makes this a duplicate of the sample document, whose "12" is compared after
    // being padded to five digits.
    altra.numero_documento = "00012";
    EXPECT_EQ(scrivirecord(hiv, " 900", altra, vmx::PutInsert), 0);
    chiudiiv();
}

void proformaemessa() {
    aprixx();
    RecXx altro;
    altro.numero_proforma = "00012";
    EXPECT_EQ(scrivirecord(hxx, "00000900", altro, vmx::PutInsert), 0);
    chiudixx();
}

// Takes one valid fee note for each case, spoils one thing in it and expects one message, the box
// to return to, and the counters and archives as they were. A new check in the registration needs
// a row here.
TEST_F(Registrazione, EachRefusalIsToldAndWritesNothing) {
    struct Caso {
        const char* messaggio;
        void (*modifica)(DatiDocumento&);
        Preparazione prepara = nullptr;
        // The box the window should go back to. Its default suits the refusals that name none, and
        // then the row must be 0 too.
        CampoDocumento campo = CampoDocumento::Nessuno;
        int riga = 0;
    };
    // The row returned counts differently in the two grids. For the accounts it is the index
    // itself, so righe[1] gives 1; for the description lines it is one more, so linee[3] gives 4.
    // A credit note is refused for a number held by an invoice because both are numbered in the
    // main register.
    const Caso casi[] = {
        {"Totale fattura zero", [](DatiDocumento& d) { d.totale = "0"; }},
        {"Totale fattura zero", [](DatiDocumento& d) { d.totale = "-5"; }},
        {"Non è stato inserito il numero del documento", [](DatiDocumento& d) { d.numero = ""; }},
        {"Non è stata inserito il cliente", [](DatiDocumento& d) { d.cliente = ""; }},
        {"Fattura già registrata nel registro iva vendite", [](DatiDocumento&) {}, ivregistrata},
        {"Fattura già registrata nel registro iva vendite",
         [](DatiDocumento& d) { d.tipo = TipoDocumento::NotaCredito; }, ivregistrata},
        {"Fattura proforma già emessa con questo numero",
         [](DatiDocumento& d) { d.tipo = TipoDocumento::Proforma; }, proformaemessa},
        {"Non è stato inserito imponibile ricavi",
         [](DatiDocumento& d) { d.righe[0].imponibile = ""; }},
        {"E' stato inserito l'imponibile ma non il conto ",
         [](DatiDocumento& d) { d.righe[1].conto = ""; }, nullptr, CampoDocumento::Conto, 1},
        {"E' stato inserito l'imponibile ma non il codice iva (Conto cassa previdenziale riga 2)",
         [](DatiDocumento& d) { d.righe[2].codiceiva = ""; }, nullptr, CampoDocumento::CodiceIva,
         2},
        {"E' stato inserito un importo ma non il conto (Conto cassa previdenziale riga 3)",
         [](DatiDocumento& d) { d.righe[3] = {"", "", "22", "5,00", "", ""}; }, nullptr,
         CampoDocumento::Conto, 3},
        {"E' stato inserito un importo iva ma non il codice iva",
         [](DatiDocumento& d) { d.righe[0] = {onorari, "-10", "", "5,00", "", ""}; }, nullptr,
         CampoDocumento::CodiceIva, 0},
        // Codes the row's box refuses, typed and saved before it was left.
        {"Il codice iva \"2I\" ha iva indetraibile e non può essere usato nelle vendite",
         [](DatiDocumento& d) { d.righe[0].codiceiva = "2I"; }, nullptr, CampoDocumento::CodiceIva,
         0},
        {"Il codice iva \"Q\" non risulta registrato",
         [](DatiDocumento& d) { d.righe[2].codiceiva = "Q"; }, nullptr, CampoDocumento::CodiceIva,
         2},
        {"Non è stato inserito il conto corrente",
         [](DatiDocumento& d) {
             // Collected but not in cash means through a bank, so an account becomes necessary. An
             // invoice that is not collected is accepted without one.
             d.incasso = true;
             d.contanti = false;
         }},
        {"Il numero del documento non può essere maggiore di 99999",
         [](DatiDocumento& d) {
             // A proforma is not bound by the limits of the two registers below, so what stops it
             // is the width of the number: 100000 no longer fits five digits.
             d.tipo = TipoDocumento::Proforma;
             d.numero = "100000";
         }},
        {"Nel registro principale il numero del documento non può superare 19999",
         [](DatiDocumento& d) { d.numero = "20000"; }},
        {"Nel registro sezionale il numero del documento non può superare 9999",
         [](DatiDocumento& d) {
             // The separate series is stored 20000 higher, so its 9999 becomes 29999 and its 1
             // becomes 20001, just above the 19999 where the main series ends.
             d.sezionale = true;
             d.numero = "10000";
         }},
        {"La contropartita non risulta registrata nel piano dei conti. Il presente documento non "
         "può essere emesso. Registrare la contropartita.",
         [](DatiDocumento& d) { d.righe[2].conto = "Conto inesistente"; }},
        {"Non è stata inserita la data del documento", [](DatiDocumento& d) { d.data = ""; },
         nullptr, CampoDocumento::Data},
        {"La data inserita non è valida", [](DatiDocumento& d) { d.data = "16/12/2025"; }, nullptr,
         CampoDocumento::Data},
        {"Non è stato selezionato il modulo di stampa", [](DatiDocumento& d) { d.modulo = ""; }},
        {"Il cliente indicato non risulta registrato",
         [](DatiDocumento& d) { d.cliente = fornitore; }},
        // What reached the function without the boxes, named and found as the window names
        // the box: a lone surrogate, a fraction of a cent, beyond the range.
        {"Il campo \"Descrizione riga 4\" contiene un carattere non valido",
         [](DatiDocumento& d) { d.linee[3].descrizione = "Caff" + QString(QChar(0xD800)); },
         nullptr, CampoDocumento::Descrizione, 4},
        {"Il campo \"Cliente\" contiene un carattere non valido",
         [](DatiDocumento& d) { d.cliente += QChar(0xDC00); }, nullptr, CampoDocumento::Cliente},
        {"Il campo \"Importo riga 2\" contiene un importo non valido",
         [](DatiDocumento& d) { d.linee[1].importo = "1000,001"; }, nullptr, CampoDocumento::Linea,
         2},
        {"Il campo \"Conto rimborso spese Imponibile\" contiene un importo non valido",
         [](DatiDocumento& d) { d.righe[1].imponibile = "100,005"; }, nullptr,
         CampoDocumento::Imponibile, 1},
        {"Il campo \"Conto cassa previdenziale Importo riga 3\" contiene un importo non valido",
         [](DatiDocumento& d) { d.righe[3].importo = "4,001"; }, nullptr, CampoDocumento::Importo,
         3},
        {"Il campo \"Conto ricavi Importo iva\" contiene un importo non valido",
         [](DatiDocumento& d) { d.righe[0].iva = "220,001"; }, nullptr, CampoDocumento::Iva},
        {"Il campo \"Totale fattura\" contiene un importo non valido",
         [](DatiDocumento& d) { d.totale = "10.000.000.000.000,00"; }, nullptr,
         CampoDocumento::Totale},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.messaggio);
        // The preparation comes before the counters and sizes are read, so the record it adds is
        // part of the state that must be found unchanged.
        if (caso.prepara) caso.prepara();
        const Contatori prima = contatori();
        const std::vector<size_t> archivi = quanti();
        DatiDocumento d = parcella();
        caso.modifica(d);
        // Also those checked after the locks are told with every lock given back.
        messaggiotest::accoda(RispostaOk, [] { nessunblocco(); });
        const RisultatoDocumento r = registradocumento(d);
        EXPECT_EQ(r.esito, EsitoDocumento::Rifiutato);
        EXPECT_EQ(r.campo, caso.campo);
        EXPECT_EQ(r.riga, caso.riga);
        const auto mostrati = messaggiotest::mostrati();
        // Exactly one message: a document with one fault must not set off a second refusal. It
        // also protects the reading of the first element below.
        ASSERT_EQ(mostrati.size(), 1u);
        EXPECT_EQ(mostrati[0].testo, QString::fromUtf8(caso.messaggio));
        EXPECT_EQ(mostrati[0].stile, 48);
        messaggiotest::pulisci();
        EXPECT_EQ(contatori(), prima);
        EXPECT_EQ(quanti(), archivi);
        nessunblocco();
        // Undo the preparation for the next case.
        for (const char* codice : {"iv", "xx"}) {
            const QString nome = nomeannoazienda(QString::fromLatin1(codice));
            int32_t h = 0;
            ASSERT_EQ(apriarchivio(nome, h, passwordarchivio), 0);
            // Both keys are deleted after each case, and the result is not looked at because most
            // cases have not created them. The comparison goes through std::string, since
            // comparing two char pointers would compare addresses.
            VmxDelete(h, codice == std::string("iv") ? " 900" : "00000900");
            VmxClose(h);
        }
    }
}

// The checks read the year under one read transaction, ended before the user reads a refusal.
TEST_F(Registrazione, NoReadIsHeldOpenWhileARefusalIsShown) {
    // Both refusals depend on a lookup, of the client and of the account, so they come after
    // reading has begun. A supplier's name serves as a client that is not registered.
    const std::function<void(DatiDocumento&)> casi[] = {
        [](DatiDocumento& d) { d.cliente = fornitore; },
        [](DatiDocumento& d) { d.righe[2].conto = "Conto inesistente"; },
    };
    const QStringList mostrati = mostratisenzaletture({hpc}, [&] {
        for (const auto& cambia : casi) {
            DatiDocumento d = parcella();
            cambia(d);
            EXPECT_EQ(registradocumento(d).esito, EsitoDocumento::Rifiutato);
        }
    });
    ASSERT_EQ(mostrati.size(), 2);
    EXPECT_EQ(mostrati[0], "Il cliente indicato non risulta registrato");
    EXPECT_TRUE(mostrati[1].startsWith("La contropartita non risulta registrata"));
}

TEST_F(Registrazione, AnAccountWithoutTaxableIsEmptiedAndNotRegistered) {
    DatiDocumento d = parcella();
    d.righe[3].conto = cassaprev; // no base in row 3
    const RisultatoDocumento r = registradocumento(d);
    ASSERT_EQ(r.esito, EsitoDocumento::Registrato);
    // The registration changes the document it is given: the account left without an amount is
    // emptied in the caller's own data, then in the stored record, and is not remembered for the
    // client. An amount without an account is refused instead.
    EXPECT_EQ(d.righe[3].conto, "");
    EXPECT_EQ(tutti<RecIv>("iv").size(), 3u);
    EXPECT_EQ(tutti<RecXx>("xx").at(r.chiave).conto3, "");
    const auto nx = testsupport::recordperchiave<RecNx>(nomeazienda(QStringLiteral("nx")));
    EXPECT_EQ(nx.count("FV309001"), 0u);
}

// The cases run in order on one archive, and the accepted ones stay there: the second stores the
// invoice 13 that makes the sixth a duplicate. Moving a row can change the outcome of those after
// it.
TEST_F(Registrazione, TheSeriesOfANumberDecideItsDuplicates) {
    // A sales invoice 12 of the register and a proforma 13 already stored.
    ivregistrata();
    aprixx();
    RecXx proforma;
    proforma.numero_proforma = "00013";
    ASSERT_EQ(scrivirecord(hxx, "00000900", proforma, vmx::PutInsert), 0);
    chiudixx();
    struct Caso {
        TipoDocumento tipo;
        bool sezionale;
        const char* numero;
        bool accettato;
    };
    const Caso casi[] = {
        {TipoDocumento::Proforma, false, "12", true},  // the register does not number proformas
        {TipoDocumento::Fattura, false, "13", true},   // nor proformas fee notes
        {TipoDocumento::Fattura, true, "12", true},    // "20012" is another number
        {TipoDocumento::Ddt, false, "12", true},       // a delivery note keeps no number
        {TipoDocumento::Ddt, false, "12", true},       // not even twice
        {TipoDocumento::Fattura, false, "13", false},  // issued just above
        {TipoDocumento::Proforma, false, "13", false}, // the proforma of the archive
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(std::string(caso.numero) + " " + std::to_string(static_cast<int>(caso.tipo)));
        DatiDocumento d = parcella();
        d.tipo = caso.tipo;
        d.sezionale = caso.sezionale;
        d.numero = QString::fromLatin1(caso.numero);
        const RisultatoDocumento r = registradocumento(d);
        EXPECT_EQ(r.esito == EsitoDocumento::Registrato, caso.accettato)
            << messaggiotest::testi().join("|").toStdString();
        messaggiotest::pulisci();
    }
}

TEST_F(Registrazione, AFailureWritingTheDocumentLeavesNoRegistration) {
    const Contatori prima = contatori();
    // The archive refuses the document when it is inserted.
    sqlite3* db = nullptr;
    // The trigger is added through a connection of its own, closed before the registration starts.
    // It lets the VAT rows, the collection and the due dates be written and fails at the insertion
    // of the document, so there is something to undo.
    const std::string file = cartelladati.toStdString() + "2026AB.db";
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER guasto BEFORE INSERT ON xx BEGIN "
                           "SELECT RAISE(ABORT, 'guasto'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    DatiDocumento d = parcella();
    d.incasso = true;
    const RisultatoDocumento r = registradocumento(d);
    // Fallito tells an archive error from a refusal, Rifiutato, where the data typed is at fault.
    EXPECT_EQ(r.esito, EsitoDocumento::Fallito);
    const QStringList testi = messaggiotest::prendi();
    // The archive error report: its heading, then the failing step's position.
    ASSERT_EQ(testi.size(), 2);
    EXPECT_EQ(testi[0], "ERRORE DISCO");
    EXPECT_TRUE(testi[1].contains("1568")) << testi[1].toStdString();
    // The counts are zero and the counters, the cash balance included, are back to their values,
    // which holds only if these writes belong to the same transaction as the document.
    EXPECT_EQ(quanti(), (std::vector<size_t>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(contatori(), prima);
    EXPECT_EQ(tutti<RecCc>("cc")[cassa].saldo, 0.0);
    nessunblocco();
    // Nothing is remembered for a document that was not issued.
    EXPECT_FALSE(proponiconti(codicerossi)[0]);
}

TEST_F(Registrazione, ANumberIssuedWhileWaitingForTheLockIsRefused) {
    // Another workstation holds the lock of "iv" and registers number 12 meanwhile.
    const Contatori prima = contatori();
    DatiDocumento d = parcella();
    d.incasso = true;
    RisultatoDocumento r;
    // The registration runs inside the helper while the lock is held elsewhere. The number was
    // free when the save began, so the duplicate can be found only by looking again once the lock
    // is obtained.
    const QStringList mostrati = numeroregistratoaltrove([&] { r = registradocumento(d); });
    EXPECT_EQ(r.esito, EsitoDocumento::Rifiutato);
    ASSERT_EQ(mostrati.size(), 2);
    EXPECT_EQ(mostrati[1], "Fattura già registrata nel registro iva vendite");
    EXPECT_EQ(contatori(), prima);
    // The one VAT row is that of the other workstation; the refused document has added nothing to
    // the six archives counted.
    EXPECT_EQ(quanti(), (std::vector<size_t>{1, 0, 0, 0, 0, 0}));
    nessunblocco();
}

} // namespace
