// The twelve files of a saved invoice are put in place together: a save killed at any step
// leaves the old invoice or the new one, whole.
#include "common/insiemefile.h"
#include "einvoice/fatturaesempio.h"
#include "einvoice/salvataggi.h"
#include "support/azienda.h"
#include "support/insiemeucciso.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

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
             EXPECT_EQ(leggidatifattura(letta, chiave), QStringList{});
             messaggiotest::pulisci();
             std::vector<QByteArray> b;
             for (const QString& n : nomisalvataggio(chiave))
                 b.push_back(esempio::leggi(cartellasalvataggi() + QLatin1Char('/') + n));
             return b;
         },
         12});
    EXPECT_EQ(passi, 2 * 12 + 3); // each file, the marker, each rename, the marker gone; then none
}

TEST_F(FatturaSalvataUccisa, ANewInvoiceKilledAfterItsCommitIsListedWhole) {
    StatoFattura s = esempio::fattura();
    const pid_t figlio = fork();
    if (figlio == 0) {
        impostapassoinsieme([](int passo) {
            if (passo == 12 + 1) raise(SIGKILL); // the marker made, nothing renamed
        });
        salvadatifattura(s);
        _exit(0);
    }
    int stato = 0;
    waitpid(figlio, &stato, 0);
    ASSERT_TRUE(WIFSIGNALED(stato));
    EXPECT_EQ(fatturesalvate(), QStringList{chiavefattura(s)});
    StatoFattura letta;
    EXPECT_EQ(leggidatifattura(letta, chiavefattura(s)), QStringList{});
    EXPECT_EQ(letta.Text201, s.Text201);
}

} // namespace
