// The maintenance operations take exactly the archives the catalogue gives them.
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_catalogo.h"
#include "common/shared.h"
#include "company/creazionearchivi.h"
#include "company/indici.h"
#include "company/nuovoanno.h"
#include "engine/maintenance.h"
#include "manutenzione_supporto.h"
#include "support/azienda.h"

#include <QApplication>
#include <set>
#include <string>
#include <vector>

namespace {

using Codici = std::set<std::string>;

// Builds the expected side of the comparisons from the catalogue itself. An archive counts only
// when both the operation and the scope match, so a change to the catalogue moves the expectation
// with it and the test checks the operation alone.
Codici presi(OperazioneCatalogo operazione, AmbitoArchivio ambito) {
    Codici codici;
    for (const auto& a : catalogoarchivi())
        if (a.prende(operazione) && a.ambito == ambito) codici.insert(a.codice);
    return codici;
}

class OperazioniCatalogo : public testsupport::AziendaTest {
protected:
    void TearDown() override {
        // Override cursors form a stack, so one restore may not be enough. Any left over would
        // pass to the next test in the same process, as would versionewindows.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        versionewindows.clear();
        AziendaTest::TearDown();
    }

    // Asks the engine which archives a database file holds. Returning a set drops the order, so
    // the result compares directly with presi().
    Codici archivi(const std::string& database) const {
        std::vector<std::string> codici;
        EXPECT_EQ(VmxArchives(path(database), codici), 0) << database;
        return Codici(codici.begin(), codici.end());
    }

    // The archive holds at least one record.
    static bool pieno(const QString& nome) {
        int32_t handle = 0;
        if (apriarchivio(nome, handle, passwordarchivio) != 0) return false;
        // Moving before the first record makes the ModeNext read below return the first one,
        // whatever its key. Status 0 then means the archive is not empty. An archive that cannot
        // be opened gives false too.
        VmxBOF(handle, 0);
        std::string trovata, primaria;
        vmx::Record record;
        const bool trovato =
            VmxGet(handle, 0, vmx::ModeNext, std::string(), trovata, primaria, record) == 0;
        VmxClose(handle);
        return trovato;
    }
};

TEST_F(OperazioniCatalogo, ANewCompanyGetsTheArchivesOfItsScopes) {
    creaarchivinuovaazienda(QStringLiteral("2030"), QStringLiteral("AC"));
    EXPECT_EQ(archivi("AC.db"), presi(PerCreazioneAzienda, AmbitoArchivio::Azienda));
    EXPECT_EQ(archivi("2030AC.db"), presi(PerCreazioneAzienda, AmbitoArchivio::AnnoAzienda));
}

TEST_F(OperazioniCatalogo, TheNextYearGetsItsArchivesAndTheCarriedRecords) {
    // One open record in every archive of the working year.
    manutenzione::riempiarchivi(anno, codice, "");
    // Opening the new year asks for confirmation, so the answer is queued first.
    messaggiotest::accoda(RispostaSi);
    ASSERT_EQ(aprinuovoanno(), EsitoNuovoAnno::Effettuato);

    // The working year is 2026, so the new file is that of 2027.
    const Codici creati = archivi("2027AB.db");
    EXPECT_EQ(creati, presi(PerNuovoAnno, AmbitoArchivio::AnnoAzienda));
    // Beside the records every new year starts with (the marker, the balances, the counters),
    // only the carried archives hold any.
    Codici pieni;
    for (const std::string& c : creati)
        if (c != "ct" && c != "si" && c != "pr" &&
            pieno(cartelladati + "2027AB" + QString::fromStdString(c)))
            pieni.insert(c);
    // Every archive of the old year was given a record, so one carried by mistake shows up here
    // just as one left behind does.
    EXPECT_EQ(pieni, presi(PerRiportoAnno, AmbitoArchivio::AnnoAzienda));
}

TEST_F(OperazioniCatalogo, TheIndexRebuildsGoThroughTheirArchives) {
    // The tool is shared by the whole program, so it is kept here and put back at the end.
    const StrumentoIndici originale = strumentoindici();
    std::vector<QString> ricostruiti;
    strumentoindici() = {[](const QString&) { return int16_t{0}; },
                         [&ricostruiti](const QString& nome, QString& messaggio) {
                             ricostruiti.push_back(nome);
                             messaggio = QStringLiteral("-EOF-,");
                             return int16_t{0};
                         },
                         {}};
    struct Caso {
        const char* versione;
        OperazioneCatalogo operazione;
    };
    // The system name selects the list: "Vista" gets the reduced one, "Linux" the full one.
    for (const Caso& c : {Caso{"Linux", PerIndici}, Caso{"Vista", PerIndiciRidotti}}) {
        SCOPED_TRACE(c.versione);
        versionewindows = QString::fromLatin1(c.versione);
        ricostruiti.clear();
        ricostruisciindici();
        Codici attesi, trovati;
        for (const auto& a : catalogoarchivi()) {
            const QString nome = nomearchivio(a, cartelladati, annolavoro, codiceazienda);
            if (a.prende(c.operazione)) attesi.insert(a.codice);
            // Asking for exactly one call leaves out an archive that was skipped or rebuilt twice.
            if (std::count(ricostruiti.begin(), ricostruiti.end(), nome) == 1)
                trovati.insert(a.codice);
        }
        EXPECT_EQ(trovati, attesi);
        // Catches what the sets cannot: a rebuild of a name that is not in the catalogue.
        EXPECT_EQ(ricostruiti.size(), attesi.size());
    }
    strumentoindici() = originale;
}

} // namespace
