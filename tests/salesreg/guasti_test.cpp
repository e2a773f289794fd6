#include "common/messaggio.h"
#include "engine/faultvfs.h"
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
    const faultvfs::Sweep sweep =
        faultvfs::sweep(folder(), {[&] {
                                       FatturaVendita f = esempio();
                                       f.numero = QString::number(20 + fatte);
                                       return registrafattura(f).esito == EsitoFattura::Registrata;
                                   },
                                   [&](int code, int) {
                                       EXPECT_EQ(contatori(), contati);
                                       EXPECT_EQ(quanti(), righe);
                                       const QStringList mostrati = messaggiotest::prendi();
                                       ASSERT_FALSE(mostrati.isEmpty())
                                           << "a failed save told the user nothing";
                                       if (code == SQLITE_FULL) {
                                           EXPECT_TRUE(mostrati.contains("DISCO PIENO"));
                                       }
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
                                       messaggiotest::prendi();
                                   }});
    EXPECT_GT(sweep.refused, 0);
}

} // namespace
