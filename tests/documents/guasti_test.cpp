#include "documenti.h"
#include "engine/faultvfs.h"

#include <set>
#include <sqlite3.h>

namespace {

class DocumentoGuasto : public Documenti {};

// Every call of a document's issue that reaches the files fails in turn (a fee note issued and
// collected: the register rows, the collection, the movement and its balance, the due dates,
// the document and their counters): a save reported failed has left every archive and
// counter as before, one reported done is there once.
TEST_F(DocumentoGuasto, AFailedCallAnywhereStoresNothing) {
    messaggiotest::prendi();
    Contatori contati = contatori();
    std::vector<size_t> righe = quanti();
    double saldo = tutti<RecCc>("cc")[cassa].saldo;
    int emessi = 0;
    const faultvfs::Sweep sweep = faultvfs::sweep(
        folder(), {[&] {
                       DatiDocumento d = parcella();
                       d.numero = QString::number(12 + emessi);
                       d.incasso = true;
                       return registradocumento(d).esito == EsitoDocumento::Registrato;
                   },
                   [&](int code, int) {
                       EXPECT_EQ(contatori(), contati);
                       EXPECT_EQ(quanti(), righe);
                       EXPECT_EQ(tutti<RecCc>("cc")[cassa].saldo, saldo);
                       const QStringList mostrati = messaggiotest::prendi();
                       ASSERT_FALSE(mostrati.isEmpty()) << "a failed save told the user nothing";
                       if (code == SQLITE_FULL) {
                           EXPECT_TRUE(mostrati.contains("DISCO PIENO"));
                       }
                   },
                   [&](int done) {
                       emessi = done;
                       EXPECT_EQ(contatori().xx, contati.xx + 1);
                       EXPECT_NEAR(tutti<RecCc>("cc")[cassa].saldo, saldo + 1168.8, 0.001);
                       // One document a save, each under its own number.
                       std::set<QString> numeri;
                       for (const auto& [chiave, x] : tutti<RecXx>("xx"))
                           numeri.insert(x.numero_fattura);
                       EXPECT_EQ(numeri.size(), static_cast<size_t>(done));
                       contati = contatori();
                       righe = quanti();
                       saldo = tutti<RecCc>("cc")[cassa].saldo;
                       messaggiotest::prendi();
                   }});
    EXPECT_GT(sweep.refused, 0);
}

} // namespace
