#include "assets/beni.h"
#include "cartellabeni.h"
#include "engine/faultvfs.h"
#include "support/archivio.h"
#include "support/guastomostrato.h"

#include <functional>

namespace {

class BeneGuasto : public CartellaBeni {};

// Each read of an asset's save fails in turn, its lookup of the asset by description or by key
// among them: the save is done, or fails with the disk's error and leaves the assets as they
// were; never is the asset there told missing ("non è più presente"), nor the new description
// taken.
TEST_F(BeneGuasto, AFailedReadIsToldAsTheDisksErrorNotAsAMissingAsset) {
    const RecBa computer = bene("Computer");
    const auto beni = [] { return testsupport::recordperchiave<RecBa>(nomeazienda("ba")); };
    int nuovi = 0;
    TabellaPiano piano = pianodabene(computer);
    piano.pop_back();
    struct Caso {
        const char* nome;
        std::function<EsitoBene()> salva;
    };
    const Caso casi[] = {
        {"registration",
         [&] { return registrabene(bene(QStringLiteral("Stampante %1").arg(nuovi))); }},
        {"change", [] { return variabene("00001", bene("Computer", "Ufficio")); }},
        {"manual plan", [&] { return registrapianomanuale("Computer", piano); }},
        {"dismissal", [] { return dismettibene("Computer", "01/06/2026", "venduto"); }},
        {"deletion", [] { return eliminabene("Computer"); }},
    };
    // Each run finds the asset as stored.
    const auto rimetti = [&] {
        apriba();
        ASSERT_EQ(scrivirecord(hba, QStringLiteral("00001"), computer, vmx::PutInsertOrReplace), 0);
        chiudiba();
    };
    contatore(1);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        rimetti();
        messaggi();
        auto prima = beni();
        EsitoBene esito = EsitoBene::NonFatto;
        int fatti = 0;
        const int punti = faultvfs::sweepReads(
            folder(), [&] { return (esito = c.salva()) == EsitoBene::Fatto; },
            [&](bool fatto) {
                EXPECT_TRUE(fatto || esito == EsitoBene::NonFatto) << static_cast<int>(esito);
                testsupport::mostratidopoguasto(messaggi(), fatto);
                if (fatto) {
                    ++fatti;
                    nuovi += 1;
                } else {
                    EXPECT_EQ(beni(), prima);
                }
                rimetti();
                prima = beni();
            });
        EXPECT_GT(punti, 0);
        EXPECT_GT(fatti, 0);
        if (HasFailure()) return;
    }
}

// The lookups of the boxes that name an asset, and the dismissal's check, each read failing in
// turn: the asset is found, or the disk's error is told; never is a stored asset taken as
// missing with no word.
TEST_F(BeneGuasto, AFailedLookupOfAnAssetIsToldAsTheDisksError) {
    apriba();
    ASSERT_EQ(scrivirecord(hba, QStringLiteral("00001"), bene("Computer"), vmx::PutInsert), 0);
    chiudiba();
    struct Caso {
        const char* nome;
        std::function<bool()> cerca;
    };
    const Caso casi[] = {
        {"lookup", [] { return trovabene("Computer").trovata(); }},
        {"dismissal check",
         [] {
             return controlladismissione("Computer", "01/06/2026") ==
                    ControlloDismissione::Possibile;
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        messaggi();
        int trovati = 0;
        const int punti = faultvfs::sweepReads(folder(), c.cerca, [&](bool trovato) {
            const QStringList mostrati = messaggi();
            if (trovato) {
                ++trovati;
                EXPECT_EQ(mostrati, QStringList{});
            } else {
                testsupport::mostratidopoguasto(mostrati, false);
            }
        });
        EXPECT_GT(punti, 0);
        EXPECT_GT(trovati, 0);
        if (HasFailure()) return;
    }
}

} // namespace
