// Index rebuild: the lines of each archive, the closing message and the chart's copy.
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/erroresistema.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "company/indici.h"
#include "engine/faultvfs.h"
#include "engine/maintenance.h"
#include "manutenzione_supporto.h"
#include "support/azienda.h"
#include "support/sistemafile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>

using namespace manutenzione;

namespace {

using Piano = std::vector<std::pair<QString, RecPc>>;

// Three closing texts: success, errors in the archives, or a disk that stopped the work while the
// archives stayed sound. The tests compare them whole, so the wording is part of what is checked.
const QString successo = QStringLiteral("La ricostruzione degli indici è stata effettuata");
const QString avviso = QStringLiteral("Ci sono errori negli archivi. Rilanciare di nuovo la "
                                      "ricostruzione degli indici e verificare se il problema si "
                                      "risolve.");
const QString avvisodisco = QStringLiteral(
    "La ricostruzione degli indici non è stata completata per un errore del disco; gli archivi "
    "sono integri. Controllare il disco e rilanciare la ricostruzione degli indici.");

class Indici : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        originale = strumentoindici();
        // The rebuild picks its extent from versionewindows: with Linux it goes through nineteen
        // archives, with Vista through eleven, as TheReducedRebuildLooksAtTheStatusAlone shows.
        // Each test starts from the full one.
        versionewindows = QStringLiteral("Linux");
    }
    void TearDown() override {
        strumentoindici() = originale;
        versionewindows.clear();
        AziendaTest::TearDown();
    }

    QString anno(const char* c) const { return cartelladati + "2026AB" + c; }
    QString installazione(const char* c) const { return cartelladati + c; }

    // The archives of a full rebuild in the order of its lines, 12 + 5 + 1 + 1 = 19. The order
    // matters because tests read lines by position: 0 is ct, 1 is pc, 2 is iv. ba carries no year
    // in its name, so it is built without anno().
    QStringList completa() const {
        QStringList nomi;
        for (const char* c :
             {"ct", "pc", "iv", "pp", "ia", "ic", "tt", "si", "sd", "sf", "cc", "cx"})
            nomi.append(anno(c));
        for (const char* c : {"param", "gg", "cpag", "civa", "dataz"})
            nomi.append(installazione(c));
        nomi.append(cartelladati + "ABba");
        nomi.append(anno("ra"));
        return nomi;
    }

    // Entries with every field set, the ones no window reads included.
    void riempipiano(int quante) {
        // One transaction holds all the inserts, so the chart gets the whole set at one commit.
        // For i = 7 the key is 00107, the full code 0006000107 and the description Conto 0007 con
        // una descrizione.
        vmx::Transaction insieme(hpc);
        for (int i = 0; i < quante; ++i) {
            RecPc conto;
            conto.descrizione = QString::asprintf("Conto %04d con una descrizione", i);
            conto.tipo = QStringLiteral("cc");
            conto.codice_completo = QString::asprintf("00060%05d", 100 + i);
            conto.nonusato20 = i;
            conto.nonusato33 = QStringLiteral("nascosto %1").arg(i);
            conto.nonusato41 = QStringLiteral("ultimo");
            ASSERT_EQ(scrivirecord(hpc, QString::asprintf("%05d", 100 + i), conto, vmx::PutInsert),
                      0);
        }
        ASSERT_EQ(insieme.commit(), 0);
    }

    static Piano piano() {
        Piano out;
        // Reading starts before the first key of index 0 and goes on until leggirecord returns a
        // status other than 0, so the result is in key order and two snapshots can be compared
        // with ==.
        VmxBOF(hpc, 0);
        RecPc conto;
        QString chiave;
        while (leggirecord(hpc, 0, vmx::ModeNext, QString(), conto, nullptr, &chiave) == 0)
            out.emplace_back(chiave, conto);
        return out;
    }

    static QStringList testi() { return messaggiotest::testi(); }

    // The rebuild closes the program's archives and must open them again. A count of one means
    // neither left closed nor opened twice; pr is checked too, though it has no line of its own.
    void archiviaperti() {
        for (const char* c : {"dataz", "civa", "ct", "pc", "pr"})
            EXPECT_EQ(apertearchivio(c), 1) << c;
    }

    std::string log() const { return leggifile(path("2026AB--.isx")); }

    StrumentoIndici originale;
};

TEST_F(Indici, HealthyArchivesAreAllOKAndTheChartKeepsEveryField) {
    riempipiano(30);
    // Bank and asset archives never made are made first.
    for (const char* c : {"2026ABcc", "2026ABcx", "2026ABra", "ABba"})
        ASSERT_EQ(VmxKill(path(c)), 0) << c;
    const Piano prima = piano();
    messaggiotest::pulisci();

    const EsitoRicostruzione esito = ricostruisciindici();
    QStringList attese;
    for (const QString& nome : completa())
        attese.append("OK archivio " + nome);
    EXPECT_EQ(esito.righe, attese);
    EXPECT_EQ(esito.errori, 0);
    EXPECT_EQ(testi(), QStringList({successo}));
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "Tarvo");
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 64);
    EXPECT_NE(log().find("Effettuata ricostruzione indici \r\n"), std::string::npos);
    archiviaperti();
    EXPECT_EQ(piano(), prima);
    std::vector<std::string> codici;
    VmxArchives(path("2026AB.db"), codici);
    // temppc is the chart's copy, and it is still in the year's database after the rebuild.
    EXPECT_NE(std::find(codici.begin(), codici.end(), "temppc"), codici.end());
    RecCc cassa;
    int32_t cc = 0;
    ASSERT_EQ(apriarchivio(anno("cc"), cc, passwordarchivio), 0);
    // cc was deleted above, so finding key 99999 shows that the archive was made again with an
    // initial record and not just as an empty table.
    EXPECT_EQ(leggirecord(cc, 0, vmx::ModeEqual, QStringLiteral("99999"), cassa), 0);
    VmxClose(cc);
    RecPc letto;
    // Index 1 finds entries by description; a hit there shows that the second index works after
    // the rebuild, not just the order by key.
    EXPECT_EQ(leggirecord(hpc, 1, vmx::ModeEqual, QStringLiteral("Conto 0007 con una descrizione"),
                          letto),
              0);
}

TEST_F(Indici, AnUnreadableChartGetsItsErrorLineAndStaysAsItWas) {
    riempipiano(300);
    faultvfs::damageTable(path("2026AB.db"), "pc");
    // The raw pages are taken after the damage, so the later comparison asks that the failed
    // rebuild leave the damaged chart exactly as it found it, with nothing half written.
    const std::string pagine = paginedi(path("2026AB.db"), "pc");
    messaggiotest::pulisci();

    const EsitoRicostruzione esito = ricostruisciindici();
    ASSERT_EQ(esito.righe.size(), 19);
    EXPECT_TRUE(esito.righe[1].startsWith("ERRORE su archivio " + anno("pc") + " "))
        << esito.righe[1].toStdString();
    for (int i = 0; i < esito.righe.size(); ++i)
        if (i != 1) {
            EXPECT_TRUE(esito.righe[i].startsWith("OK archivio ")) << i;
        }
    EXPECT_GT(esito.errori, 0);
    EXPECT_FALSE(testi().contains(successo));
    ASSERT_TRUE(testi().contains(avviso));
    EXPECT_EQ(paginedi(path("2026AB.db"), "pc"), pagine);
    EXPECT_NE(log().find("Effettuata ricostruzione indici (errori)"), std::string::npos);
    archiviaperti();
}

// The tool's answers for "iv" in turn; every other archive answers 0 and "-EOF-,".
struct Risposta {
    int16_t stato;
    const char* messaggio;
};
struct Caso {
    std::vector<Risposta> risposte;
    QString riga; // "%1" the archive
    int errori;
    // Tool calls expected for iv, in order; an empty list leaves them unchecked.
    QStringList chiamate;
};

TEST_F(Indici, TheLineOfAnArchiveFollowsTheToolsAnswers) {
    // With the text -EOF-, the status decides: 0 is OK, 1 earns a second round of map and rebuild,
    // 4 and 11 give a line with the number. Another text goes into the line in place of the number
    // and is an error even with status 0. Status and text count apart: 14 with danneggiato makes 2
    // errors, 0 with fine parziale makes 1.
    const std::vector<Caso> casi = {
        {{{0, "-EOF-,"}}, "OK archivio %1", 0, {"mappa", "ricostruisci"}},
        {{{1, "-EOF-,"}, {0, "-EOF-,"}},
         "OK archivio %1",
         0,
         {"mappa", "ricostruisci", "mappa", "ricostruisci"}},
        {{{4, "-EOF-,"}, {4, "-EOF-,"}}, "ERRORE 4  su archivio %1", 1, {}},
        {{{0, "fine parziale"}}, "ERRORE su archivio %1 fine parziale", 1, {}},
        {{{14, "danneggiato"}}, "ERRORE su archivio %1 danneggiato", 2, {}},
        {{{11, "-EOF-,"}}, "ERRORE 11  su archivio %1", 1, {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.riga.toStdString());
        size_t prossima = 0;
        QStringList chiamate, ct;
        strumentoindici() = {[&](const QString& a) {
                                 if (a == anno("iv")) chiamate.append("mappa");
                                 if (a == anno("ct")) ct.append("mappa");
                                 return int16_t{0};
                             },
                             [&](const QString& a, QString& m) {
                                 if (a != anno("iv")) {
                                     if (a == anno("ct")) ct.append("ricostruisci");
                                     m = "-EOF-,";
                                     return int16_t{0};
                                 }
                                 chiamate.append("ricostruisci");
                                 const Risposta r =
                                     c.risposte[std::min(prossima++, c.risposte.size() - 1)];
                                 m = QString::fromLatin1(r.messaggio);
                                 return r.stato;
                             },
                             {}}; // no check after: every failure is the archive's
        messaggiotest::pulisci();
        const EsitoRicostruzione esito = ricostruisciindici();
        ASSERT_EQ(esito.righe.size(), 19);
        EXPECT_EQ(esito.righe[2], c.riga.arg(anno("iv")));
        EXPECT_EQ(esito.errori, c.errori);
        if (!c.chiamate.isEmpty()) {
            EXPECT_EQ(chiamate, c.chiamate);
        }
        EXPECT_EQ(ct, QStringList({"ricostruisci"})); // "ct" gets no map first
        EXPECT_EQ(testi(), QStringList({c.errori == 0 ? successo : avviso}));
        archiviaperti();
    }
}

// A rebuild the engine stored while the disk refused the folder sync that ends its commit is
// done: the archive's line is OK, the user reads the disk's warning, not the failure.
TEST_F(Indici, ARebuildStoredWithADiskWarningIsDone) {
    riempipiano(5);
    messaggiotest::pulisci();
    bool colpito = false;
    sistemafile::guastosincronizza(sistemafile::dopolarimozione(
        cartelladati.toStdString(), "2026AB.db-journal", EIO, &colpito));
    const EsitoRicostruzione esito = ricostruisciindici();
    sistemafile::guastosincronizza({});
    ASSERT_TRUE(colpito);
    QStringList attese;
    for (const QString& nome : completa())
        attese.append("OK archivio " + nome);
    EXPECT_EQ(esito.righe, attese);
    EXPECT_EQ(esito.errori, 0);
    // Just one warning is expected, for ct, the first archive rebuilt, and it comes before the
    // success text because the run goes on to its end.
    EXPECT_EQ(testi(), QStringList({avvisoerroredisco() + "\rArchivio: ct", successo}));
    archiviaperti();
}

// A rebuild the disk stops at any sync tells the disk's error, with the file and the reason, and
// never blames the archives, which stay sound.
TEST_F(Indici, ARebuildTheDiskStopsBlamesTheDiskNotTheArchives) {
    riempipiano(5);
    struct Caso {
        const char* dove;
        int errore;
        int passo;      // every point, or every seventh
        bool creazione; // a journal's creation fails, not a sync
    };
    const Caso casi[] = {
        {"sync", EIO, 1, false},
        {"sync", ENOSPC, 7, false},
        {"journal's creation", ENOSPC, 1, true},
    };
    int fermate = 0;
    for (const Caso& c : casi) {
        const int errore = c.errore;
        // Each round runs a whole rebuild and fails its k-th point only; colpi counts the points
        // met. If a rebuild met five, k = 1 to 5 would each hit one, and k = 6 would end with
        // colpi at 5, below k, and leave the loop. A step of 7 tries 1, 8, 15 and so on.
        for (int k = 1;; k += c.passo) {
            SCOPED_TRACE(testoerrore(errore).toStdString() + " at " + c.dove + " " +
                         std::to_string(k));
            messaggiotest::pulisci();
            int colpi = 0;
            if (c.creazione)
                sistemafile::guastoapertura([&](const std::string& percorso, int opzioni) {
                    // A journal counts only when it may be created, so both the O_CREAT flag and
                    // the ending of the name are looked at; other opens pass untouched and do not
                    // move colpi.
                    const bool giornale = (opzioni & O_CREAT) && percorso.ends_with("-journal");
                    return giornale && ++colpi == k ? errore : 0;
                });
            else
                sistemafile::guastosincronizza(
                    [&](const std::string&, bool) { return ++colpi == k ? errore : 0; });
            const EsitoRicostruzione esito = ricostruisciindici();
            sistemafile::guastosincronizza({});
            sistemafile::guastoapertura({});
            if (colpi < k) break;
            const QStringList mostrati = testi();
            EXPECT_FALSE(mostrati.contains(avviso)) << mostrati.join(" | ").toStdString();
            for (const QString& r : esito.righe) {
                if (!r.startsWith("ERRORE")) continue;
                EXPECT_TRUE(r.contains(" indici non ricostruiti per un errore del disco sul file " +
                                       cartelladati))
                    << r.toStdString();
                EXPECT_TRUE(r.endsWith(": " + testoerrore(errore) + "; l'archivio è integro"))
                    << r.toStdString();
            }
            // A fault that struck need not end in a failed line, as when the data was already
            // stored. fermate counts the rounds that did fail, and the check after the loops asks
            // for more than ten, so the test cannot pass without having stopped real rebuilds.
            if (esito.errori > 0) {
                ++fermate;
                EXPECT_TRUE(mostrati.contains(avvisodisco)) << mostrati.join(" | ").toStdString();
            }
            archiviaperti();
            for (const char* file : {"2026AB.db", "AB.db", "installazione.db"}) {
                std::string controllo;
                EXPECT_EQ(VmxCheckDatabase(path(file), controllo), 0) << file << controllo;
            }
        }
    }
    EXPECT_GT(fermate, 10);
}

TEST_F(Indici, TheReducedRebuildLooksAtTheStatusAlone) {
    versionewindows = QStringLiteral("Vista");
    ASSERT_EQ(VmxKill(path("2026ABcc")), 0);
    QStringList ricostruiti;
    int mappe = 0;
    strumentoindici() = {[&](const QString&) {
                             ++mappe;
                             return int16_t{0};
                         },
                         [&](const QString& a, QString& m) {
                             ricostruiti.append(a);
                             // In the full rebuild a text other than -EOF-, is an error even with
                             // status 0. Here it must be ignored, so no archive counts as failed.
                             m = "qualcosa";
                             return int16_t{0};
                         },
                         {}};
    messaggiotest::pulisci();
    const EsitoRicostruzione esito = ricostruisciindici();
    QStringList attesi;
    // Eleven archives, 8 + 3: compared with completa(), the ones left out are ct, iv, pp, ic,
    // civa, dataz, ba and ra.
    for (const char* c : {"pc", "ia", "tt", "si", "sd", "sf", "cc", "cx"})
        attesi.append(anno(c));
    for (const char* c : {"param", "gg", "cpag"})
        attesi.append(installazione(c));
    EXPECT_EQ(ricostruiti, attesi);
    EXPECT_EQ(mappe, 0);
    EXPECT_EQ(esito.errori, 0);
    EXPECT_EQ(esito.righe.size(), 11);
    EXPECT_EQ(testi(), QStringList({successo}));
    int32_t cc = 0;
    // cc was deleted at the start. The full rebuild would make it again; the reduced one leaves it
    // missing, and it adds no error here because the fake tool answers 0 for it.
    EXPECT_EQ(apriarchivio(anno("cc"), cc, passwordarchivio), vmx::Missing); // not made here
}

TEST_F(Indici, AChartHeldOpenElsewhereIsNotReplaced) {
    riempipiano(5);
    apripc(0); // a second opener that the rebuild does not close
    const Contenuto prima = contenuto(path("2026AB.db"));
    messaggiotest::pulisci();
    const EsitoRicostruzione esito = ricostruisciindici();
    EXPECT_GT(esito.errori, 0);
    EXPECT_TRUE(testi().contains(avviso));
    EXPECT_FALSE(testi().contains(successo));
    // Only the pc table is compared, since other archives live in the same file and are rebuilt in
    // the same run.
    EXPECT_EQ(contenuto(path("2026AB.db")).at("pc"), prima.at("pc"));
    chiudipc(0);
}

} // namespace
