// A sale revised or deleted after the next year was opened: the next year's copies of its due
// dates follow it, or the save is refused when one of them is settled there.
#include "common/copiaannosuccessivo.h"
#include "common/messaggio.h"
#include "company/nuovoanno.h"
#include "salesreg/revisione.h"
#include "vendite.h"

#include <algorithm>
#include <string>

namespace {

class VenditeAnnoSuccessivo : public Vendite {
protected:
    static QString successivo() {
        return cartelladati + CopiaAnnoSuccessivo::anno() + codiceazienda + QStringLiteral("sd");
    }
    static std::map<QString, RecSd> copie() {
        return testsupport::recordperchiave<RecSd>(successivo());
    }
    // In due-date order, as the opening of the next year carries them.
    static std::vector<RecSd> inordine(std::vector<RecSd> s) {
        std::sort(s.begin(), s.end(), [](const RecSd& a, const RecSd& b) {
            return a.scd_scadenza < b.scd_scadenza;
        });
        return s;
    }
    static std::vector<RecSd> copiedi(const QString& registrazione) {
        std::vector<RecSd> di;
        for (const auto& [chiave, s] : copie())
            if (s.scd_registrazione == registrazione) di.push_back(s);
        return inordine(di);
    }
    std::vector<RecSd> riportatedi(const QString& registrazione) const {
        std::vector<RecSd> di;
        for (const auto& [chiave, s] : tutti<RecSd>("sd"))
            if (s.scd_registrazione == registrazione) di.push_back(copiariportata(s));
        return inordine(di);
    }
    static void pagatanelsuccessivo(const QString& registrazione) {
        for (auto [chiave, s] : copie())
            if (s.scd_registrazione == registrazione) {
                s.scd_data_pag = "20270110";
                int32_t h = 0;
                ASSERT_EQ(apriarchivio(successivo(), h, passwordarchivio), 0);
                ASSERT_EQ(scrivirecord(h, chiave, s, vmx::PutReplace), 0);
                VmxClose(h);
                return;
            }
        FAIL() << "no copy of " << registrazione.toStdString();
    }
};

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
    messaggiotest::accoda(RispostaSi);
    ASSERT_EQ(aprinuovoanno(), EsitoNuovoAnno::Effettuato);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    messaggiotest::pulisci();

    for (const auto& c : casi) {
        SCOPED_TRACE(c.numero);
        const QString& registrazione = registrazioni[c.numero];
        ASSERT_EQ(copiedi(registrazione).size(), 3u);
        if (c.pagata) pagatanelsuccessivo(registrazione);
        const auto questo = tutti<RecSd>("sd");
        const auto prima = copie();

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
            EXPECT_EQ(messaggiotest::prendi(),
                      QStringList{"La scadenza risulta già incassata/pagata nell'anno 2027, che "
                                  "ne ha una copia: l'operazione non è stata effettuata."});
            EXPECT_EQ(tutti<RecSd>("sd"), questo);
            EXPECT_EQ(copie(), prima);
            continue;
        }
        ASSERT_TRUE(riuscita) << messaggiotest::testi().join("|").toStdString();
        EXPECT_TRUE(messaggiotest::prendi().isEmpty());
        EXPECT_TRUE(copiedi(registrazione).empty());
        EXPECT_EQ(copie().size(), prima.size() - (c.elimina ? 3 : 0));
        if (!c.elimina) {
            const auto riportate = riportatedi(nuova);
            ASSERT_EQ(riportate.size(), 3u);
            EXPECT_EQ(riportate[0].scd_data_fatt, "20261210");
            EXPECT_EQ(copiedi(nuova), riportate);
        }
        // The other registrations' copies stay as they were.
        for (const auto& [chiave, s] : prima)
            if (s.scd_registrazione != registrazione) EXPECT_EQ(copie().at(chiave), s);
    }
    nessunblocco();
}

} // namespace
