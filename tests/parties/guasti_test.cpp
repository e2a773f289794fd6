/*
 * Runs the registration of a client again and again while a sweep refuses its file calls in turn,
 * and checks that what the registration reports matches what the files then hold. The list attesi
 * grows only on a reported success; both callbacks compare it, and the account counter, with
 * values read afresh.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "engine/faultvfs.h"
#include "parties/anagrafica.h"
#include "support/archivio.h"
#include "support/azienda.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

class AnagraficaGuasta : public testsupport::AziendaTest {
protected:
    static int32_t contatoreconto() {
        RecPr r;
        EXPECT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, QStringLiteral("conto"), r), 0);
        return r.valore;
    }
    // The clients registered so far, by the program's own reads.
    static QStringList clienti() {
        QStringList nomi;
        for (const auto& [codice, voce] :
             testsupport::recordperchiave<RecPc>(nomeannoazienda(QStringLiteral("pc"))))
            if (voce.mastro == mastroparte(Parte::Cliente)) nomi.append(voce.descrizione);
        return nomi;
    }
};

// Every call of the registration that reaches the files fails in turn: a client reported not
// registered is not in the chart and the account counter stayed, one registered is there once.
TEST_F(AnagraficaGuasta, AFailedCallAnywhereStoresNothing) {
    messaggiotest::prendi();
    const int32_t primo = contatoreconto();
    QStringList attesi = clienti();
    const auto registrati = [&](int done) {
        // Order counts in this comparison: a client just registered must be read back last, and a
        // second copy of it would make the lists differ.
        EXPECT_EQ(clienti(), attesi);
        EXPECT_EQ(contatoreconto(), primo + done);
    };
    const faultvfs::Sweep sweep = faultvfs::sweep(
        folder(),
        {[&] {
             DatiAnagrafica d;
             // The number is one past the names already stored, so the attempt after a refused one
             // takes the same name: with two clients present it is "Cliente 003" until that one is
             // registered.
             d.nome = QStringLiteral("Cliente %1").arg(attesi.size() + 1, 3, 10, QLatin1Char('0'));
             d.pagamento = QStringLiteral("Rimessa diretta a vista");
             const bool fatto =
                 registraanagrafica(d, Parte::Cliente).esito == EsitoAnagrafica::Registrata;
             if (fatto) attesi.append(d.nome);
             return fatto;
         },
         [&](int code, int done) {
             registrati(done);
             const QStringList mostrati = messaggiotest::prendi();
             ASSERT_FALSE(mostrati.isEmpty()) << "a failed save told the user nothing";
             if (code == SQLITE_FULL) {
                 EXPECT_TRUE(mostrati.contains("DISCO PIENO"));
             }
         },
         [&](int done) {
             registrati(done);
             messaggiotest::prendi();
         }});
    // Without this, a sweep that refused no call would pass with nothing proved.
    EXPECT_GT(sweep.refused, 0);
}

} // namespace
