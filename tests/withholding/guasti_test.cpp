#include "cartellaritenute.h"
#include "common/contatori.h"
#include "engine/faultvfs.h"
#include "support/guastomostrato.h"
#include "support/sistemafile.h"

#include <QTemporaryDir>
#include <cerrno>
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

// Each read of the payee box's lookup fails in turn: the payee's key, or "" with the disk's
// error, and statoarchivio not 0 so that the window looks the name up again at the save.
TEST_F(RegistrazioneGuasta, AFailedReadOfThePayeeIsToldAsTheDisksError) {
    messaggi();
    QString chiave;
    int trovati = 0;
    const int punti = faultvfs::sweepReads(
        folder(),
        [&] {
            chiave = chiavepercipiente(bianchi);
            return !chiave.isEmpty();
        },
        [&](bool trovato) {
            testsupport::mostratidopoguasto(messaggi(), trovato);
            if (trovato) {
                ++trovati;
                EXPECT_EQ(chiave, codicebianchi);
            } else {
                EXPECT_NE(statoarchivio, 0);
            }
        });
    EXPECT_GT(punti, 0);
    EXPECT_GT(trovati, 0);
}

// The data folder as a power cut after each sync of the save, and after its answer, leaves it:
// the registration is there whole with its counter, or not at all; there once answered.
TEST_F(RegistrazioneGuasta, APowerCutAtAnySyncLeavesTheRegistrationWholeOrAbsent) {
    messaggi();
    ASSERT_EQ(registraritenuta(pagamento()).esito, EsitoRitenuta::Registrata);
    sistemafile::sorveglia(cartelladati.toStdString());
    const bool fatto = registraritenuta(pagamento()).esito == EsitoRitenuta::Registrata;
    const std::vector<sistemafile::Immagine> immagini = sistemafile::smetti();
    ASSERT_TRUE(fatto) << messaggi().join("|").toStdString();
    ASSERT_GT(immagini.size(), 1u);
    for (size_t i = 0; i < immagini.size(); ++i) {
        SCOPED_TRACE("power cut at state " + std::to_string(i + 1) + " of " +
                     std::to_string(immagini.size()));
        const QTemporaryDir dopo;
        sistemafile::ripristina(dopo.path().toStdString(), immagini[i]);
        // Opened as the next start opens it: a journal left behind is rolled back.
        const QByteArray db = (dopo.path() + "/" + annolavoro + codiceazienda + ".db").toUtf8();
        sqlite3* c = nullptr;
        ASSERT_EQ(sqlite3_open(db.constData(), &c), SQLITE_OK);
        const auto numero = [&](const char* sql) {
            sqlite3_stmt* s = nullptr;
            int n = -1;
            if (sqlite3_prepare_v2(c, sql, -1, &s, nullptr) == SQLITE_OK &&
                sqlite3_step(s) == SQLITE_ROW)
                n = sqlite3_column_int(s, 0);
            sqlite3_finalize(s);
            return n;
        };
        const int righe = numero("SELECT count(*) FROM kra");
        const int contatore = numero("SELECT count(*) FROM pr WHERE k = 'mra'") == 1
                                  ? numero("SELECT f1 FROM pr WHERE k = 'mra'")
                                  : -1;
        sqlite3_close(c);
        if (i + 1 == immagini.size())
            EXPECT_EQ(righe, 2) << "the registration answered done is not on the disk";
        else
            EXPECT_TRUE(righe == 1 || righe == 2) << righe;
        EXPECT_EQ(contatore, righe);
    }
}

// The register made on the year's first withholding, stored while the disk refused the folder
// sync that ends its creation: the registration goes on, and the user is warned of the disk.
TEST_F(RegistrazioneGuasta, ARegisterMadeWithADiskWarningIsToldAndTheRegistrationGoesOn) {
    const int16_t tolto = VmxKill(nomeannoazienda(QStringLiteral("kra")).toStdString());
    ASSERT_TRUE(tolto == 0 || tolto == vmx::Missing) << tolto;
    messaggi();
    bool colpito = false;
    sistemafile::guastosincronizza(sistemafile::dopolarimozione(
        cartelladati.toStdString(), (annolavoro + codiceazienda + ".db-journal").toStdString(), EIO,
        &colpito));
    const RisultatoRitenuta r = registraritenuta(pagamento());
    sistemafile::guastosincronizza({});
    EXPECT_TRUE(colpito);
    EXPECT_EQ(r.esito, EsitoRitenuta::Registrata);
    const QStringList mostrati = messaggi();
    ASSERT_EQ(mostrati.size(), 1) << mostrati.join("|").toStdString();
    EXPECT_TRUE(mostrati[0].startsWith(avvisoerroredisco())) << mostrati[0].toStdString();
    EXPECT_EQ(registro().size(), 1u);
}

} // namespace
