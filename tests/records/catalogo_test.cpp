// The archive catalogue and the date procedures of the records library. This suite links that
// library alone: it builds and runs without Qt Gui and Widgets.
#include "common/date.h"
#include "common/rec_catalogo.h"
#include "engine/maintenance.h"
#include "engine/vmx.h"
#include "support/datafolder.h"

#include <set>
#include <string>
#include <vector>

namespace {

using Codici = std::set<std::string>;

Codici codiciper(bool (*scelta)(const DescrittoreArchivio&)) {
    Codici codici;
    for (const auto& a : catalogoarchivi())
        if (scelta(a)) codici.insert(a.codice);
    return codici;
}

class CatalogoArchivi : public testsupport::DataFolderTest {};

// Scope and name in the catalogue agree with where the engine puts an archive of that name.
TEST_F(CatalogoArchivi, EveryArchiveLandsInTheDatabaseOfItsScope) {
    const QString cartella = QString::fromStdString(folder());
    for (const auto& a : catalogoarchivi()) {
        SCOPED_TRACE(a.codice);
        EXPECT_EQ(creadalcatalogo(
                      a, nomearchivio(a, cartella, QStringLiteral("2026"), QStringLiteral("AB"))),
                  0);
    }
    struct Caso {
        const char* database;
        AmbitoArchivio ambito;
    };
    for (const Caso& c :
         {Caso{"installazione.db", AmbitoArchivio::Installazione},
          Caso{"AB.db", AmbitoArchivio::Azienda}, Caso{"2026AB.db", AmbitoArchivio::AnnoAzienda}}) {
        SCOPED_TRACE(c.database);
        std::vector<std::string> trovati;
        ASSERT_EQ(VmxArchives(path(c.database), trovati), 0);
        Codici attesi;
        for (const auto& a : catalogoarchivi())
            if (a.ambito == c.ambito) attesi.insert(a.codice);
        EXPECT_EQ(Codici(trovati.begin(), trovati.end()), attesi);
    }
    // Created again with the same layout, an archive is kept: the descriptor is the stored one.
    const DescrittoreArchivio& xx = archiviocatalogo("xx");
    EXPECT_EQ(creadalcatalogo(xx, nomearchivio(xx, cartella, "2026", "AB")), 0);
}

TEST(CatalogoArchiviRegole, OperationsTakeArchivesThatFitThem) {
    std::set<int16_t> numeri;
    for (const auto& a : catalogoarchivi()) {
        SCOPED_TRACE(a.codice);
        if (a.numero != 0) {
            EXPECT_TRUE(numeri.insert(a.numero).second) << "number given twice";
        }
        if (a.prende(PerIndiciRidotti)) {
            EXPECT_TRUE(a.prende(PerIndici));
        }
        if (a.prende(PerRiportoAnno)) {
            EXPECT_TRUE(a.prende(PerNuovoAnno));
        }
        // A year's archives: a new company's first year has them, the deletion removes them.
        if (a.prende(PerNuovoAnno)) {
            EXPECT_EQ(a.ambito, AmbitoArchivio::AnnoAzienda);
            EXPECT_TRUE(a.prende(PerCreazioneAzienda));
            EXPECT_TRUE(a.prende(PerCancellazioneAnno));
        }
        if (a.prende(PerCancellazioneAnno)) {
            EXPECT_EQ(a.ambito, AmbitoArchivio::AnnoAzienda);
        }
        if (a.prende(PerCreazioneAzienda)) {
            EXPECT_NE(a.ambito, AmbitoArchivio::Installazione);
        }
    }
    EXPECT_EQ(codiciper([](const DescrittoreArchivio& a) { return a.prende(PerRiportoAnno); }),
              (Codici{"pc", "cc", "sd", "sf"}));
}

TEST(CatalogoArchiviRegole, AnOperationsTableMustNameExactlyItsArchives) {
    const std::vector<const char*> esatta = {"sd", "cc", "pc", "sf"};
    EXPECT_TRUE(tabellacoerente(PerRiportoAnno, esatta)) << "order does not matter";
    const std::vector<std::vector<const char*>> errate = {
        {"pc", "cc", "sd"},             // one missing
        {"pc", "cc", "sd", "sf", "iv"}, // one the catalogue does not give it
        {"pc", "cc", "sd", "sf", "sf"}, // one twice
        {"pc", "cc", "sd", "zz"},       // an unknown code
        {},
    };
    for (const auto& t : errate)
        EXPECT_FALSE(tabellacoerente(PerRiportoAnno, t)) << t.size();
}

TEST(CatalogoArchiviRegole, NamesFollowTheScope) {
    const QString cartella = QStringLiteral("/dati/");
    EXPECT_EQ(nomearchivio(archiviocatalogo("param"), cartella, "2026", "AB"), "/dati/param");
    EXPECT_EQ(nomearchivio(archiviocatalogo("ba"), cartella, "2026", "AB"), "/dati/ABba");
    EXPECT_EQ(nomearchivio(archiviocatalogo("kra"), cartella, "2026", "AB"), "/dati/2026ABkra");
}

TEST(DateSenzaMessaggio, ADateOfTheYearIsCheckedAgainstTheYearGiven) {
    struct Caso {
        const char* data;
        const char* anno;
        bool valida;
        const char* dopo; // the caller's variable afterwards
    };
    const Caso casi[] = {
        {"15/03/2026", "2026", true, "15/03/2026"},  {"15/03/2026", "2025", false, "15/03/2026"},
        {"29/02/2028", "2028", true, "29/02/2028"},  {"29/02/2026", "2026", false, "29/02/2026"},
        {"31/04/2026", "2026", false, "31/04/2026"}, {"__/__/____", "2026", false, ""},
        {"00/03/2026", "2026", false, ""},
    };
    for (const Caso& c : casi) {
        QString data = QString::fromLatin1(c.data);
        EXPECT_EQ(datadellanno(data, QString::fromLatin1(c.anno)), c.valida) << c.data;
        EXPECT_EQ(data, QString::fromLatin1(c.dopo)) << c.data;
    }
    QString nascita = QStringLiteral("01/01/1850");
    EXPECT_TRUE(datanascitavalida(nascita));
    EXPECT_FALSE(datavalida(nascita));
}

} // namespace
