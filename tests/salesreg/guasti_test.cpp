#include "common/impronta.h"
#include "common/messaggio.h"
#include "engine/faultvfs.h"
#include "salesreg/revisione.h"
#include "support/guastomostrato.h"
#include "support/lettureguaste.h"
#include "vendite.h"

#include <set>
#include <sqlite3.h>

namespace {

class FatturaGuasta : public Vendite {};

// Every call of a fee note's save that reaches the files fails in turn (the register rows,
// the typed rows, the due dates and their counters, the remembered accounts): a save reported
// failed has left every archive and counter as before, one reported done is there once.
TEST_F(FatturaGuasta, AFailedCallAnywhereStoresNothing) {
    messaggiotest::prendi();
    Contatori contati = contatori();
    std::vector<size_t> righe = quanti();
    int fatte = 0;
    const faultvfs::Sweep sweep = faultvfs::sweep(
        folder(), {[&] {
                       FatturaVendita f = esempio();
                       f.numero = QString::number(20 + fatte);
                       return registrafattura(f).esito == EsitoFattura::Registrata;
                   },
                   [&](int code, int) {
                       EXPECT_EQ(contatori(), contati);
                       EXPECT_EQ(quanti(), righe);
                       testsupport::salvataggionegato(code);
                   },
                   [&](int done) {
                       EXPECT_GT(contatori().iv, contati.iv);
                       // One registration a save, each under its own number.
                       std::set<QString> registrazioni;
                       for (const auto& [chiave, riga] : tutti<RecIv>("iv"))
                           registrazioni.insert(riga.numero_registrazione);
                       EXPECT_EQ(registrazioni.size(), static_cast<size_t>(done));
                       fatte = done;
                       EXPECT_GT(quanti()[0], righe[0]);
                       contati = contatori();
                       righe = quanti();
                       testsupport::mostratidopoguasto(messaggiotest::prendi(), true);
                   }});
    EXPECT_GT(sweep.refused, 0);
}

// Each read of a fee note's save fails in turn, its checks' lookups of the number, the client,
// the accounts and VAT codes and its term among them: the user reads the disk's error, never
// that the invoice is registered or the client is not, and a save not done stored nothing.
TEST_F(FatturaGuasta, AFailedReadIsToldAsTheDisksErrorNotAsAFactAboutTheData) {
    messaggiotest::prendi();
    int fatte = 0;
    std::vector<size_t> righe = quanti();
    const int punti = faultvfs::sweepReads(
        folder(),
        [&] {
            FatturaVendita f = esempio();
            f.numero = QString::number(20 + fatte);
            return registrafattura(f).esito == EsitoFattura::Registrata;
        },
        [&](bool fatto) {
            testsupport::mostratidopoguasto(messaggiotest::prendi(), fatto);
            if (fatto) {
                ++fatte;
                EXPECT_GT(quanti()[0], righe[0]);
            } else {
                EXPECT_EQ(quanti(), righe);
            }
            righe = quanti();
        });
    EXPECT_GT(punti, 0);
    EXPECT_GT(fatte, 0);
}

// Each read of a collected fee note's load for revision fails in turn: it is loaded whole, with
// its collection and movement, or not at all with the disk's error; never loaded without the
// collection, which its save would then leave beside the new one, nor refused as a collection
// without a movement.
TEST_F(FatturaGuasta, AFailedReadOfARevisionsLoadLosesNothingAndIsToldAsTheDisksError) {
    FatturaVendita f = esempio();
    f.incasso = true;
    const RisultatoFattura registrata = registrafattura(f);
    ASSERT_EQ(registrata.esito, EsitoFattura::Registrata);
    messaggiotest::prendi();
    std::optional<RegistrazioneLetta> letta;
    int lette = 0;
    const int punti = faultvfs::sweepReads(
        folder(),
        [&] {
            letta = leggiregistrazione(registrata.registrazione);
            return letta.has_value();
        },
        [&](bool fatto) {
            testsupport::mostratidopoguasto(messaggiotest::prendi(), fatto);
            if (!fatto) return;
            ++lette;
            EXPECT_FALSE(letta->revisione.incasso.isEmpty());
            EXPECT_FALSE(letta->revisione.movimento.isEmpty());
            EXPECT_EQ(letta->fattura.numero, "12");
        });
    EXPECT_GT(punti, 0);
    EXPECT_GT(lette, 0);
}

// Each read of a revision's save fails in turn, its check that the registration is still as
// loaded among them: the disk's error, never "changed or deleted elsewhere" for a registration
// nobody touched; a revision done replaces the old one.
TEST_F(FatturaGuasta, AFailedReadOfARevisionsSaveIsTheDisksError) {
    const RisultatoFattura registrata = registrafattura(esempio());
    ASSERT_EQ(registrata.esito, EsitoFattura::Registrata);
    QString numero = registrata.registrazione;
    testsupport::revisioneconletture(folder(), [&] {
        std::optional<RegistrazioneLetta> letta = leggiregistrazione(numero);
        if (!letta) return false;
        const RisultatoFattura r = registrafattura(letta->fattura, &letta->revisione);
        if (r.esito != EsitoFattura::Registrata) return false;
        numero = r.registrazione;
        return true;
    });
    std::set<QString> registrazioni;
    for (const auto& [chiave, riga] : tutti<RecIv>("iv"))
        registrazioni.insert(riga.numero_registrazione);
    EXPECT_EQ(registrazioni, std::set<QString>{numero});
}

} // namespace
