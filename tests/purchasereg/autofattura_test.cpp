/*
 * Writes and removes the sales-side half of a purchase whose VAT the buyer accounts for, and
 * checks how it is tied to that purchase. Each writing test first saves a purchase through
 * registraacquisto, then passes its registration number to scriviautofattura, which needs the
 * counter lock, the open archives and a running transaction from its caller. The link runs both
 * ways: the sales row names the purchase and the purchase's rows name the self-invoice. The last
 * test runs only the two checks, which write nothing and answer with the field at fault.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "purchasereg/autofattura.h"
#include "purchasereg/registrazione.h"
#include "support/archivio.h"
#include "support/vendite.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// The self-invoice half written inside a transaction of the test's own, as a save or a revision
// of the purchase calls it.
class Autofatture : public testsupport::AziendaVendite {
protected:
    // A purchase of 100,00 at 22 % and 50,00 at 10 %, not paid.
    QString acquisto() {
        FatturaAcquisto f;
        f.dataregistrazione = QStringLiteral("16/12/2026");
        f.numero = QStringLiteral("RC/3");
        f.datadocumento = QStringLiteral("10/12/2026");
        f.fornitore = fornitore;
        f.protocollo = QStringLiteral("4");
        f.totale = QStringLiteral("177,00");
        // The total is the sum of both rows with their VAT: 100 + 22 + 50 + 5 = 177.
        f.righe[0] = {onorari, "100", "22", "22,00"};
        f.righe[1] = {rimborsi, "50", "10", "5,00"};
        const RisultatoAcquisto r = registraacquisto(f);
        EXPECT_EQ(r.esito, EsitoAcquisto::Registrata)
            << messaggiotest::testi().join("|").toStdString();
        return r.registrazione;
    }
    // Matches acquisto: taxable 100 + 50 = 150,00 and VAT 22 + 5 = 27,00, given in cents as 15000
    // and 2700. The VAT is the purchase's own, not 22 % of 150.
    static Autofattura esempio() {
        return {
            QStringLiteral("16/12/2026"), QStringLiteral("12"),        rossi,
            QStringLiteral("22"),         Importo::dacentesimi(15000), Importo::dacentesimi(2700)};
    }
    // Writes the half and commits only when it was written, as the saves do.
    RisultatoAutofattura scrivi(const Autofattura& a, const QString& registrazione) {
        // The order matters both ways. The lock comes before the transaction, so the counter can't
        // move under it; on leaving, the objects are destroyed in reverse, so the transaction ends
        // before the archives close and the lock is released.
        BlocchiContatori blocchi;
        EXPECT_TRUE(blocchi.prendi(QStringLiteral("iv"), 244));
        ArchiviAperti archivi({{apriia, chiudiia}, {apriiv, chiudiiv}, {apritt, chiuditt}});
        EXPECT_TRUE(archivi.ok());
        vmx::Transaction transazione(hpr);
        EXPECT_EQ(transazione.status(), 0);
        const RisultatoAutofattura r = scriviautofattura(a, registrazione);
        // After a refusal the transaction goes out of scope without a commit, so nothing written
        // in it is kept.
        if (r.esito == EsitoAcquisto::Registrata) {
            EXPECT_EQ(transazione.commit(), 0);
        }
        return r;
    }
};

TEST_F(Autofatture, WritesTheSalesRowAndItsTypedRowAndLinksThePair) {
    const QString acq = acquisto();
    const int32_t iv = contatore("iv"), dati = contatore("dati");
    const RisultatoAutofattura r = scrivi(esempio(), acq);
    ASSERT_EQ(r.esito, EsitoAcquisto::Registrata) << messaggiotest::testi().join("|").toStdString();
    // Two numbers come from the same counter: the first, iv + 1, is the registration, the second,
    // iv + 2, is the key of the sales row. The typed row takes its number from "dati".
    EXPECT_EQ(r.registrazione, chiaveotto(iv + 1));
    EXPECT_EQ(contatore("iv"), iv + 2);
    EXPECT_EQ(contatore("dati"), dati + 1);

    const auto righe = tutti<RecIv>("iv");
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe.begin()->first, chiavebianco(iv + 2));
    RecIv atteso;
    atteso.mese = "12";
    // The number typed as "12" is stored padded to five digits, and data_numero joins the date as
    // yyyymmdd with it: 20261216 and 00012.
    atteso.numero_documento = "00012";
    atteso.data_documento = "16/12/2026";
    atteso.cliente = codicerossi;
    atteso.imponibile = 150;
    atteso.codice_iva = "22";
    atteso.aliquota = " 22";
    atteso.iva = 27;
    atteso.data_registrazione = "16/12/2026";
    atteso.data_numero = "2026121600012";
    atteso.numero_registrazione = r.registrazione;
    atteso.origine = 1;
    // Taxable plus VAT, 150 + 27, which equals the purchase's total.
    atteso.totale_documento = 177;
    atteso.registrazione_collegata = acq;
    EXPECT_EQ(righe.begin()->second, atteso);

    const auto tt = tutti<RecTt>("tt");
    ASSERT_EQ(tt.size(), 3u); // the purchase's two and the self-invoice's
    // The self-invoice was written last, so its typed row has the highest key. It has no account,
    // as the amounts stand for the whole purchase and not for one of its rows.
    const RecTt& riga = tt.rbegin()->second;
    EXPECT_EQ(riga.numero_registrazione, r.registrazione);
    EXPECT_TRUE(riga.conto.isEmpty());
    EXPECT_EQ(riga.imponibile, "150,00");
    EXPECT_EQ(riga.codice_iva, "22");
    EXPECT_EQ(riga.iva, "27,00");

    // Both purchase rows must carry the link, not just the first.
    for (const auto& [chiave, ia] : tutti<RecIa>("ia"))
        EXPECT_EQ(ia.registrazione_collegata, r.registrazione) << chiave.toStdString();
}

TEST_F(Autofatture, ARemovalTakesTheSelfInvoiceOnlyAndTheNumberIsFreeAgain) {
    const QString acq = acquisto();
    const RisultatoAutofattura r = scrivi(esempio(), acq);
    ASSERT_EQ(r.esito, EsitoAcquisto::Registrata);
    {
        BlocchiContatori blocchi;
        ASSERT_TRUE(blocchi.prendi(QStringLiteral("iv"), 244));
        // Only the sales register and the typed rows are opened, as the removal takes records from
        // these two; the purchase's rows stay as they are.
        ArchiviAperti archivi({{apriiv, chiudiiv}, {apritt, chiuditt}});
        vmx::Transaction transazione(hpr);
        ASSERT_TRUE(cancellaautofattura(r.registrazione));
        ASSERT_EQ(transazione.commit(), 0);
    }
    EXPECT_TRUE(tutti<RecIv>("iv").empty());
    // What is left are the purchase's two typed rows, so the removal picks by registration number
    // and not by position.
    const auto tt = tutti<RecTt>("tt");
    EXPECT_EQ(tt.size(), 2u);
    for (const auto& [chiave, riga] : tt)
        EXPECT_EQ(riga.numero_registrazione, acq);
    EXPECT_EQ(tutti<RecIa>("ia").size(), 2u);
    // An empty optional means the check found nothing to refuse.
    EXPECT_EQ(controllacodiceautofattura(esempio()), std::nullopt);
}

TEST_F(Autofatture, ANilTaxableTakesTheNumberAndWritesNoRow) {
    const QString acq = acquisto();
    const int32_t iv = contatore("iv");
    Autofattura a = esempio();
    // A default Importo is zero.
    a.imponibile = Importo();
    a.iva = Importo();
    const RisultatoAutofattura r = scrivi(a, acq);
    ASSERT_EQ(r.esito, EsitoAcquisto::Registrata);
    // Only the registration number is taken. The row key, which would make it iv + 2, is not
    // needed as no row is written.
    EXPECT_EQ(contatore("iv"), iv + 1);
    EXPECT_TRUE(tutti<RecIv>("iv").empty());
    EXPECT_EQ(tutti<RecTt>("tt").size(), 2u);
}

TEST_F(Autofatture, ANumberTakenMeanwhileRefusesInsideTheTransaction) {
    const QString acq = acquisto();
    // The same number as the example's "12" once padded, stored after the purchase and before the
    // half is written, as another user's sale could be.
    vendita("00012");
    // Read after the sale, so that only a number taken by the refused write would show. The
    // messages are cleared for the same reason.
    const int32_t iv = contatore("iv");
    messaggiotest::pulisci();
    EXPECT_EQ(scrivi(esempio(), acq).esito, EsitoAcquisto::Rifiutata);
    EXPECT_EQ(messaggiotest::testi(),
              QStringList{QStringLiteral("Fattura vendita già registrata")});
    EXPECT_EQ(contatore("iv"), iv);
    EXPECT_EQ(tutti<RecIv>("iv").size(), 1u);
    // The refusal must come with no link left on the purchase, or its rows would name a
    // self-invoice that doesn't exist.
    for (const auto& [chiave, ia] : tutti<RecIa>("ia"))
        EXPECT_TRUE(ia.registrazione_collegata.isEmpty());
}

TEST_F(Autofatture, TheChecksRefuseWithTheirMessageAndField) {
    vendita("00031");
    // Each case changes one thing in a valid self-invoice. The functions are plain pointers, so
    // the lambdas can't capture and the names they use must be reachable without the fixture
    // object.
    const struct {
        const char* caso;
        void (*cambia)(Autofattura&);
        const char* testo; // "" passes
        CampoAutofattura campo;
    } casi[] = {
        {"no client", [](Autofattura& a) { a.cliente.clear(); }, "NON E' STATO INSERITO IL CLIENTE",
         CampoAutofattura::Cliente},
        {"no number", [](Autofattura& a) { a.numero = "0"; },
         "NON E' STATO INSERITO IL NUMERO DELLA FATTURA", CampoAutofattura::Numero},
        {"blank code", [](Autofattura& a) { a.codiceiva = "  "; },
         "NON E' STATO INSERITO IL CODICE IVA", CampoAutofattura::CodiceIva},
        {"unknown code", [](Autofattura& a) { a.codiceiva = "99"; },
         "Il codice iva \"99\" non risulta registrato", CampoAutofattura::CodiceIva},
        {"rate 0 while the purchase has VAT", [](Autofattura& a) { a.codiceiva = "E"; },
         "Il codice iva dell'autofattura non può avere aliquota zero né iva indetraibile: l'iva "
         "degli acquisti non sarebbe versata",
         CampoAutofattura::CodiceIva},
        {"non-deductible while the purchase has VAT", [](Autofattura& a) { a.codiceiva = "2I"; },
         "Il codice iva dell'autofattura non può avere aliquota zero né iva indetraibile: l'iva "
         "degli acquisti non sarebbe versata",
         CampoAutofattura::CodiceIva},
        {"rate 0 on a purchase without VAT",
         [](Autofattura& a) {
             // Code "E" is refused above with VAT of 27,00 and passes here with none: the rate
             // alone doesn't decide, the purchase's VAT does.
             a.codiceiva = "E";
             a.iva = Importo();
         },
         "", CampoAutofattura::Nessuno},
        {"a supplier as client", [](Autofattura& a) { a.cliente = fornitore; },
         "Il cliente indicato non risulta registrato", CampoAutofattura::Cliente},
        {"number in the sales register", [](Autofattura& a) { a.numero = "031"; },
         "Fattura vendita già registrata", CampoAutofattura::Numero},
        {"another number", [](Autofattura& a) { a.numero = "32"; }, "", CampoAutofattura::Nessuno},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        messaggiotest::pulisci();
        Autofattura a = esempio();
        c.cambia(a);
        // The checks run in this order and the second only if the first passed, so a case gives
        // one message at most. Nessuno stands for both having passed.
        std::optional<CampoAutofattura> campo = controllaclientenumero(a);
        if (!campo) campo = controllacodiceautofattura(a);
        EXPECT_EQ(campo.value_or(CampoAutofattura::Nessuno), c.campo);
        if (*c.testo) {
            // Fatal, as the lines below index the first message.
            ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
            EXPECT_EQ(messaggiotest::mostrati()[0].testo, QString::fromUtf8(c.testo));
            EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
        } else {
            EXPECT_TRUE(messaggiotest::mostrati().empty());
        }
    }
}

} // namespace
