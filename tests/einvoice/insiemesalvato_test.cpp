// The twelve files of a saved invoice are put in place together: a save killed at any step
// leaves the old invoice or the new one, whole.
#include "einvoice/fatturaesempio.h"
#include "einvoice/salvataggi.h"
#include "support/azienda.h"
#include "support/insiemeucciso.h"

namespace {

class FatturaSalvataUccisa : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        esempio::preparacartelle();
    }
    static void salva(const StatoFattura& s) {
        if (!fatturesalvate().isEmpty()) messaggiotest::accoda(RispostaSi);
        EXPECT_TRUE(salvadatifattura(s)) << messaggiotest::testi().join("|").toStdString();
        messaggiotest::pulisci();
    }
};

TEST_F(FatturaSalvataUccisa, AKillAfterAnyStepLeavesTheOldInvoiceOrTheNewWhole) {
    StatoFattura vecchia = esempio::fattura();
    vecchia.Text201 = QStringLiteral("Vecchia");
    StatoFattura nuova = vecchia;
    nuova.Text201 = QStringLiteral("Nuova");
    nuova.XPLV4.pop_back();
    const QString chiave = chiavefattura(vecchia);
    const int passi = testsupport::uccidiognipasso(
        cartellasalvataggi(),
        {[&] { salva(vecchia); }, [&] { salva(nuova); },
         [&] {
             StatoFattura letta;
             EXPECT_TRUE(leggidatifattura(letta, chiave).isEmpty());
             messaggiotest::pulisci();
             std::vector<QByteArray> b;
             for (const QString& n : nomisalvataggio(chiave))
                 b.push_back(esempio::leggi(cartellasalvataggi() + QLatin1Char('/') + n));
             return b;
         },
         12});
    EXPECT_EQ(passi, 2 * 12 + 3); // each file, the marker, each rename, the marker gone; then none
}

} // namespace
