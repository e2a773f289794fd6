#include "cartellaritenute.h"
#include "common/contatori.h"
#include "engine/faultvfs.h"

#include <sqlite3.h>

namespace {

class RegistrazioneGuasta : public CartellaRitenute {};

// Every call of the save that reaches the files fails in turn: a registration reported failed
// has stored nothing and left "mra" where it was, one reported done is there once.
TEST_F(RegistrazioneGuasta, AFailedCallAnywhereStoresNothing) {
    messaggi();
    const faultvfs::Sweep sweep = faultvfs::sweep(
        folder(), {[] { return registraritenuta(pagamento()).esito == EsitoRitenuta::Registrata; },
                   [](int code, int done) {
                       EXPECT_EQ(registro().size(), static_cast<size_t>(done));
                       EXPECT_EQ(mra(), done);
                       const QStringList shown = messaggi();
                       ASSERT_FALSE(shown.isEmpty()) << "a failed save told the user nothing";
                       if (code == SQLITE_FULL) {
                           EXPECT_TRUE(shown.contains("DISCO PIENO"))
                               << shown.join("|").toStdString();
                       }
                   },
                   [](int done) {
                       const auto righe = registro();
                       ASSERT_EQ(righe.size(), static_cast<size_t>(done));
                       EXPECT_EQ(righe.back().first, chiaveotto(done));
                       EXPECT_EQ(mra(), done);
                       messaggi();
                   }});
    EXPECT_GT(sweep.refused, 0);
}

} // namespace
