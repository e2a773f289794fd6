// A sale revised or deleted after the next year was opened: the next year's copies of its due
// dates follow it, or the save is refused when one of them is settled or changed there.
#include "salesreg/revisione.h"
#include "support/annosuccessivo.h"
#include "vendite.h"

#include <string>

namespace {

using testsupport::copiesuccessive;
using testsupport::diregistrazione;

// What the next year made of one copy of the registration's due dates before the save here.
enum class Copia { Riportata, Pagata, Variata };

using VenditeAnnoSuccessivo = Vendite;

TEST_F(VenditeAnnoSuccessivo, ARevisionOrADeletionReachesTheNextYearsCopies) {
    const struct {
        const char* numero;
        bool elimina;
        Copia copia; // of one copy in the next year
    } casi[] = {{"12", false, Copia::Riportata}, {"13", true, Copia::Riportata},
                {"14", false, Copia::Pagata},    {"15", true, Copia::Pagata},
                {"16", false, Copia::Variata},   {"17", true, Copia::Variata}};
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
        if (c.copia == Copia::Pagata) testsupport::pagatanelsuccessivo<RecSd>(registrazione);
        if (c.copia == Copia::Variata)
            testsupport::variatanelsuccessivo<RecSd>(registrazione, 99.99, "20270131");
        if (HasFatalFailure()) return;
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
        if (c.copia != Copia::Riportata) {
            EXPECT_FALSE(riuscita);
            EXPECT_EQ(messaggiotest::prendi(),
                      QStringList{c.copia == Copia::Pagata
                                      ? testsupport::pagataannosuccessivo
                                      : testsupport::copiavariata("99,99", "31/01/2027")});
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
