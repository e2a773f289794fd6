#include "banca.h"
#include "common/messaggio.h"
#include "engine/faultvfs.h"
#include "support/guastomostrato.h"

#include <functional>

namespace {

class ContoGuasto : public BancaTest {};

// Each read of an account's change and deletion fails in turn, the lookup of the account by its
// description among them: the operation is done, or fails with the disk's error and leaves the
// accounts as they were; never is the account told gone ("non è più in archivio").
TEST_F(ContoGuasto, AFailedReadIsToldAsTheDisksErrorNotAsAMissingAccount) {
    const auto conti = [] { return testsupport::recordperchiave<RecCc>(nomeannoazienda("cc")); };
    struct Caso {
        const char* nome;
        std::function<bool(bool& mancante)> salva;
    };
    const Caso casi[] = {
        {"change",
         [](bool& mancante) {
             DatiConto d;
             d.descrizione = QStringLiteral("Banca Uno");
             d.indirizzo = QStringLiteral("Via Verdi 2");
             const EsitoVariazioneConto esito = variaconto(QStringLiteral("Banca Uno"), d);
             mancante = esito == EsitoVariazioneConto::NonTrovato;
             return esito == EsitoVariazioneConto::Variato;
         }},
        {"deletion",
         [](bool& mancante) {
             const EsitoCancellazioneConto esito = cancellaconto(QStringLiteral("Banca Uno"));
             mancante = esito == EsitoCancellazioneConto::NonTrovato;
             return esito == EsitoCancellazioneConto::Cancellato;
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_FALSE(nuovoconto(QStringLiteral("Banca Uno")).isEmpty());
        messaggiotest::prendi();
        auto prima = conti();
        bool mancante = false;
        int fatti = 0;
        const int punti = faultvfs::sweepReads(
            folder(), [&] { return c.salva(mancante); },
            [&](bool fatto) {
                EXPECT_FALSE(mancante) << "the account there was told missing";
                testsupport::mostratidopoguasto(messaggiotest::prendi(), fatto);
                if (fatto) {
                    ++fatti;
                    // A deleted account is registered again for the next run.
                    if (!contoregistrato(QStringLiteral("Banca Uno"))) {
                        ASSERT_FALSE(nuovoconto(QStringLiteral("Banca Uno")).isEmpty());
                    }
                } else {
                    EXPECT_EQ(conti(), prima);
                }
                prima = conti();
            });
        EXPECT_GT(punti, 0);
        EXPECT_GT(fatti, 0);
        if (HasFailure()) return;
    }
}

} // namespace
