#include "acquisti.h"
#include "common/impronta.h"
#include "common/messaggio.h"
#include "engine/faultvfs.h"
#include "purchasereg/revisione.h"
#include "support/guastomostrato.h"
#include "support/lettureguaste.h"

#include <functional>

namespace {

class AcquistoGuasto : public Acquisti {};

// Each read of a purchase's save fails in turn, its checks' lookups of the protocol, the
// supplier, the accounts and the VAT codes and its own of the supplier's term among them: the
// user reads the disk's error, never that the protocol is taken or the supplier is not
// registered; a save not done stored nothing, and one done has its due dates.
TEST_F(AcquistoGuasto, AFailedReadIsToldAsTheDisksErrorNotAsAFactAboutTheData) {
    int fatti = 0;
    struct Caso {
        const char* nome;
        std::function<FatturaAcquisto()> documento;
        bool scadenze; // the supplier's term gives it due dates
    };
    const Caso casi[] = {
        {"invoice", [this] { return esempio(); }, true},
        // A credit note checks its protocol before its amounts, outside the lock.
        {"credit note", [this] { return nota(); }, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        testsupport::salvaconletture(
            folder(),
            [&] {
                FatturaAcquisto f = c.documento();
                f.protocollo = QString::number(10 + fatti);
                return registraacquisto(f).esito == EsitoAcquisto::Registrata;
            },
            [this] { return quanti(); },
            [&](const std::vector<size_t>& prima, const std::vector<size_t>& dopo) {
                ++fatti;
                EXPECT_GT(dopo[0], prima[0]);
                if (c.scadenze) {
                    EXPECT_GT(dopo[3], prima[3]) << "a purchase done without its due dates";
                }
            });
        if (HasFailure()) return;
    }
}

// Each read of a purchase revision, its load and its save, fails in turn: the disk's error,
// never a registration loaded short that the save stores or refuses as changed elsewhere; a
// revision done keeps its rows.
TEST_F(AcquistoGuasto, AFailedReadOfARevisionIsTheDisksError) {
    const RisultatoAcquisto registrata = registraacquisto(esempio());
    ASSERT_EQ(registrata.esito, EsitoAcquisto::Registrata);
    QString numero = registrata.registrazione;
    const std::vector<size_t> righe = quanti();
    testsupport::revisioneconletture(
        folder(),
        [&] {
            std::optional<AcquistoLetto> letta = leggiacquisto(numero);
            if (!letta) return false;
            const RisultatoAcquisto r = registraacquisto(letta->fattura, &letta->revisione);
            if (r.esito != EsitoAcquisto::Registrata) return false;
            numero = r.registrazione;
            return true;
        },
        [&] { EXPECT_EQ(quanti(), righe); });
}

} // namespace
