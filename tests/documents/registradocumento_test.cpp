// The registration of an issued document: what each kind writes, the refusals, and the whole
// save undone by a failure or by a number issued meanwhile by another workstation.
#include "documenti.h"
#include "salesreg/contiricordati.h"

#include <sqlite3.h>

namespace {

using Registrazione = Documenti;

TEST_F(Registrazione, AFeeNoteIssuedAndCollectedWritesItsRegistrationAndItsDocument) {
    const Contatori prima = contatori();
    DatiDocumento d = parcella();
    d.incasso = true;
    const RisultatoDocumento r = registradocumento(d);
    ASSERT_EQ(r.esito, EsitoDocumento::Registrato)
        << messaggiotest::testi().join("|").toStdString();
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    const QString R = chiaveotto(prima.iv + 1);
    const QString P = chiaveotto(prima.pp + 1);
    const QString M = chiaveotto(prima.mcc + 1);
    const QString X = chiaveotto(prima.xx + 1);
    EXPECT_EQ(r.registrazione, R);
    EXPECT_EQ(r.incasso, P);
    EXPECT_EQ(r.chiave, X);
    EXPECT_EQ(chiavedocumento, X);
    EXPECT_EQ(contatori(), (Contatori{prima.iv + 4, prima.pp + 1, prima.mcc + 1, prima.xx + 1,
                                      prima.scaclird + 3, 12, prima.fv2, prima.fp}));
    EXPECT_EQ(contatore("fv1").testo, "20261216");

    // Three VAT rows made by document issuing, dated with the document, pointing at P.
    const auto iv = tutti<RecIv>("iv");
    ASSERT_EQ(iv.size(), 3u);
    const double imponibili[] = {1000, 100, 40};
    int i = 0;
    for (const auto& [chiave, riga] : iv) {
        SCOPED_TRACE(i);
        EXPECT_EQ(riga.origine, 2.0);
        EXPECT_EQ(riga.mese, "12");
        EXPECT_EQ(riga.numero_documento, "00012");
        EXPECT_EQ(riga.data_documento, "16/12/2026");
        EXPECT_EQ(riga.data_registrazione, "16/12/2026");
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
    EXPECT_EQ(x.righe_tipo[1], "0");
    EXPECT_EQ(x.righe_tipo[3], "1");
    EXPECT_EQ(x.righe_tipo[0], "");
    EXPECT_EQ(x.righe_tipo[51], "");
    EXPECT_EQ(x.conto0, onorari);
    EXPECT_EQ(x.conto1, rimborsi);
    EXPECT_EQ(x.conto2, cassaprev);
    EXPECT_EQ(x.conto3, "");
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
    EXPECT_EQ(nx.at("FV09001").conto, codiceonorari);
    EXPECT_EQ(nx.at("FV00").conto, codiceonorari);
    EXPECT_EQ(nx.at("FV409001").percentuale, "20");
    EXPECT_EQ(nx.at("mod1").conto, nomemodulostandard);
    nessunblocco();
}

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
             return Contatori{c.iv + 4, c.pp + 1, c.mcc, c.xx + 1, c.scaclird + 1, n, c.fv2, c.fp};
         }},
        {"separate series", TipoDocumento::Fattura, true, 3, 1, "20021",
         [](const Contatori& c, int n) {
             return Contatori{c.iv + 4, c.pp + 1, c.mcc, c.xx + 1, c.scaclird + 3, c.fv1, n, c.fp};
         }},
        {"proforma", TipoDocumento::Proforma, false, 0, 1, "00022",
         [](const Contatori& c, int n) {
             return Contatori{c.iv, c.pp, c.mcc, c.xx + 1, c.scaclird, c.fv1, c.fv2, n};
         }},
        {"delivery note", TipoDocumento::Ddt, false, 0, 1, "",
         [](const Contatori& c, int) {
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
        ++numero;

        EXPECT_EQ(tutti<RecIv>("iv").size(), ivprima + caso.righeiva);
        EXPECT_EQ(r.registrazione.isEmpty(), caso.righeiva == 0);
        for (const auto& [chiave, riga] : tutti<RecIv>("iv")) {
            if (riga.numero_registrazione != r.registrazione) continue;
            EXPECT_EQ(riga.numero_documento, caso.numero);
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
