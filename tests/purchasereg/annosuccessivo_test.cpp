// A purchase revised or deleted after the next year was opened: the next year's copies of its
// due dates follow it, or the save is refused when one of them is paid or changed there.
#include "acquisti.h"
#include "purchasereg/revisione.h"
#include "support/annosuccessivo.h"

#include <string>

namespace {

using testsupport::copiesuccessive;
using testsupport::diregistrazione;

// What the next year made of one copy of the registration's due dates before the save here.
enum class Copia { Riportata, Pagata, Variata };

using AcquistiAnnoSuccessivo = Acquisti;

TEST_F(AcquistiAnnoSuccessivo, ARevisionOrADeletionReachesTheNextYearsCopies) {
    const struct {
        const char* protocollo;
        bool elimina;
        Copia copia; // of one copy in the next year
    } casi[] = {{"7", false, Copia::Riportata}, {"8", true, Copia::Riportata},
                {"9", false, Copia::Pagata},    {"10", true, Copia::Pagata},
                {"11", false, Copia::Variata},  {"12", true, Copia::Variata}};
    std::map<std::string, QString> registrazioni;
    for (const auto& c : casi) {
        FatturaAcquisto f = esempio();
        f.protocollo = c.protocollo;
        f.numero = QStringLiteral("A/") + c.protocollo;
        const RisultatoAcquisto r = registraacquisto(f);
        ASSERT_EQ(r.esito, EsitoAcquisto::Registrata);
        registrazioni[c.protocollo] = r.registrazione;
    }
    testsupport::apriannosuccessivo();
    if (HasFatalFailure()) return;

    for (const auto& c : casi) {
        SCOPED_TRACE(c.protocollo);
        const QString& registrazione = registrazioni[c.protocollo];
        const size_t scadenze = diregistrazione(tutti<RecSf>("sf"), registrazione).size();
        ASSERT_GT(scadenze, 0u);
        ASSERT_EQ(diregistrazione(copiesuccessive<RecSf>(), registrazione).size(), scadenze);
        if (c.copia == Copia::Pagata) testsupport::pagatanelsuccessivo<RecSf>(registrazione);
        if (c.copia == Copia::Variata)
            testsupport::variatanelsuccessivo<RecSf>(registrazione, 99.99, "20270131");
        if (HasFatalFailure()) return;
        const auto questo = tutti<RecSf>("sf");
        const auto prima = copiesuccessive<RecSf>();

        auto letta = leggiacquisto(registrazione);
        ASSERT_TRUE(letta);
        bool riuscita = false;
        QString nuova;
        if (c.elimina) {
            riuscita = eliminaacquisto(letta->revisione);
        } else {
            // Another document date: other due dates than those carried.
            FatturaAcquisto f = letta->fattura;
            f.datadocumento = "05/12/2026";
            const RisultatoAcquisto r = registraacquisto(f, &letta->revisione);
            riuscita = r.esito == EsitoAcquisto::Registrata;
            nuova = r.registrazione;
        }
        if (c.copia != Copia::Riportata) {
            EXPECT_FALSE(riuscita);
            EXPECT_EQ(messaggiotest::prendi(),
                      QStringList{c.copia == Copia::Pagata
                                      ? testsupport::pagataannosuccessivo
                                      : testsupport::copiavariata("99,99", "31/01/2027")});
            EXPECT_EQ(tutti<RecSf>("sf"), questo);
            EXPECT_EQ(copiesuccessive<RecSf>(), prima);
            continue;
        }
        ASSERT_TRUE(riuscita) << messaggiotest::testi().join("|").toStdString();
        EXPECT_TRUE(messaggiotest::prendi().isEmpty());
        EXPECT_TRUE(diregistrazione(copiesuccessive<RecSf>(), registrazione).empty());
        EXPECT_EQ(copiesuccessive<RecSf>().size(), prima.size() - (c.elimina ? scadenze : 0));
        if (!c.elimina) {
            const auto riportate = diregistrazione(tutti<RecSf>("sf"), nuova, true);
            ASSERT_EQ(riportate.size(), scadenze);
            EXPECT_EQ(riportate[0].sfd_data_fatt, "20261205");
            EXPECT_EQ(diregistrazione(copiesuccessive<RecSf>(), nuova), riportate);
        }
        // The other registrations' copies stay as they were.
        for (const auto& [chiave, s] : prima) {
            if (s.sfd_registrazione != registrazione) {
                EXPECT_EQ(copiesuccessive<RecSf>().at(chiave), s);
            }
        }
    }
    nessunblocco();
}

} // namespace
