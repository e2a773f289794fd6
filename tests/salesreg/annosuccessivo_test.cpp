// A sale revised or deleted after the next year was opened: the next year's copies of its due
// dates follow it, or the save is refused when one of them is settled there.
#include "salesreg/revisione.h"
#include "support/annosuccessivo.h"
#include "vendite.h"

#include <string>

namespace {

using testsupport::copiesuccessive;
using testsupport::diregistrazione;

using VenditeAnnoSuccessivo = Vendite;

TEST_F(VenditeAnnoSuccessivo, ARevisionOrADeletionReachesTheNextYearsCopies) {
    const struct {
        const char* numero;
        bool elimina;
        bool pagata; // one copy collected in the next year already
    } casi[] = {{"12", false, false}, {"13", true, false}, {"14", false, true}, {"15", true, true}};
    std::map<std::string, QString> registrazioni;
    for (const auto& c : casi) {
        FatturaVendita f = esempio();
        f.numero = c.numero;
        const RisultatoFattura r = registrafattura(f);
        ASSERT_EQ(r.esito, EsitoFattura::Registrata);
        registrazioni[c.numero] = r.registrazione;
    }
    testsupport::apriannosuccessivo();
    if (HasFatalFailure()) return;

    for (const auto& c : casi) {
        SCOPED_TRACE(c.numero);
        const QString& registrazione = registrazioni[c.numero];
        ASSERT_EQ(diregistrazione(copiesuccessive<RecSd>(), registrazione).size(), 3u);
        if (c.pagata) testsupport::pagatanelsuccessivo<RecSd>(registrazione);
        const auto questo = tutti<RecSd>("sd");
        const auto prima = copiesuccessive<RecSd>();

        auto letta = leggiregistrazione(registrazione);
        ASSERT_TRUE(letta);
        bool riuscita = false;
        QString nuova;
        if (c.elimina) {
            riuscita = eliminaregistrazione(letta->revisione);
        } else {
            // Another document date: other due dates than those carried.
            FatturaVendita f = letta->fattura;
            f.datadocumento = "10/12/2026";
            f.totale = esempio().totale;
            f.totaleiva = esempio().totaleiva;
            const RisultatoFattura r = registrafattura(f, &letta->revisione);
            riuscita = r.esito == EsitoFattura::Registrata;
            nuova = r.registrazione;
        }
        if (c.pagata) {
            EXPECT_FALSE(riuscita);
            EXPECT_EQ(messaggiotest::prendi(), QStringList{testsupport::pagataannosuccessivo});
            EXPECT_EQ(tutti<RecSd>("sd"), questo);
            EXPECT_EQ(copiesuccessive<RecSd>(), prima);
            continue;
        }
        ASSERT_TRUE(riuscita) << messaggiotest::testi().join("|").toStdString();
        EXPECT_TRUE(messaggiotest::prendi().isEmpty());
        EXPECT_TRUE(diregistrazione(copiesuccessive<RecSd>(), registrazione).empty());
        EXPECT_EQ(copiesuccessive<RecSd>().size(), prima.size() - (c.elimina ? 3 : 0));
        if (!c.elimina) {
            const auto riportate = diregistrazione(tutti<RecSd>("sd"), nuova, true);
            ASSERT_EQ(riportate.size(), 3u);
            EXPECT_EQ(riportate[0].scd_data_fatt, "20261210");
            EXPECT_EQ(diregistrazione(copiesuccessive<RecSd>(), nuova), riportate);
        }
        // The other registrations' copies stay as they were.
        for (const auto& [chiave, s] : prima) {
            if (s.scd_registrazione != registrazione) {
                EXPECT_EQ(copiesuccessive<RecSd>().at(chiave), s);
            }
        }
    }
    nessunblocco();
}

} // namespace
