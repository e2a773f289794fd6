// Restore from zip: every record back, refused and damaged zips changing nothing, the register
// of companies, and all-or-nothing replacement.
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/erroresistema.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "company/archivimanutenzione.h"
#include "company/backup.h"
#include "company/cancellazione.h"
#include "company/nuovaazienda.h"
#include "company/ripristino.h"
#include "engine/announce.h"
#include "engine/faultvfs.h"
#include "engine/maintenance.h"
#include "manutenzione_supporto.h"
#include "support/azienda.h"
#include "support/senzalibreria.h"
#include "support/sistemafile.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

using namespace manutenzione;

namespace {

using Cartella = std::map<std::string, std::string>;

class Ripristino : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        QDir().mkpath(cartelladati + "salvataggi");
        messaggiotest::pulisci();
    }
    void TearDown() override {
        ripristinotest::guastospostamento = nullptr;
        ripristinotest::interruzione = nullptr;
        ripristinotest::spaziolibero = nullptr;
        ripristinotest::dimensionemassima = nullptr;
        AziendaTest::TearDown();
    }

    QString zip() const { return cartelladati + "salvataggi/Backup.zip"; }

    void salva(bool tutto) {
        const DatiBackup d{codice,
                           ragionesociale,
                           anno,
                           tutto,
                           cartelladati + "salvataggi",
                           QStringLiteral("Backup")};
        ASSERT_EQ(effettuabackup(d, nullptr), EsitoBackup::Effettuato);
        messaggiotest::pulisci();
    }

    EsitoRipristino ripristina(bool conelenco, std::vector<int16_t> risposte = {RispostaSi}) {
        messaggiotest::pulisci();
        for (int16_t r : risposte)
            messaggiotest::accoda(r);
        return effettuaripristino(zip(), conelenco, nullptr);
    }

    // Every file of the data folder with its bytes.
    Cartella cartella() const {
        Cartella out;
        for (const QString& nome : QDir(cartelladati).entryList(QDir::Files | QDir::Hidden))
            out[nome.toStdString()] = leggifile(path(nome.toStdString()));
        return out;
    }

    void rifiutato(const Cartella& prima, const std::string& caso) {
        SCOPED_TRACE(caso);
        const auto& mostrati = messaggiotest::mostrati();
        ASSERT_EQ(mostrati.size(), 2u);
        EXPECT_TRUE(mostrati[1].testo.startsWith("Il ripristino non è stato effettuato "));
        EXPECT_EQ(mostrati[1].stile, 48);
        EXPECT_EQ(cartella(), prima);
        EXPECT_FALSE(QDir(cartelladati + "ripristino.tmp").exists());
        archiviaperti();
    }

    void archiviaperti() {
        for (const char* c : {"dataz", "civa", "ct", "pc", "pr"})
            EXPECT_EQ(apertearchivio(c), 1) << c;
        EXPECT_EQ(letturadataz.ragione_sociale, ragionesociale);
        RecPc conto;
        EXPECT_NE(leggirecord(hpc, 0, vmx::ModeEqual, QStringLiteral("00001"), conto),
                  vmx::BadHandle);
    }

    RecDataz slot(const QString& codice) {
        RecDataz r;
        EXPECT_EQ(leggirecord(hdataz, 0, vmx::ModeEqual, codice, r), 0);
        return r;
    }

    void creaazienda(const QString& nome, const QString& anno) {
        ASSERT_EQ(creanuovaazienda({nome, QString(), QString(), QString(), anno}),
                  EsitoNuovaAzienda::Creata);
        messaggiotest::pulisci();
    }
};

TEST_F(Ripristino, EveryRecordOfTheYearAndTheCompanyComesBack) {
    riempiarchivi(anno, codice, "registrato");
    salva(false);
    const Contenuto anno2026 = contenuto(path("2026AB.db"));
    const Contenuto azienda = contenuto(path("AB.db"));

    riempiarchivi(anno, codice, "cambiato");
    ASSERT_EQ(VmxKill(path("2026ABkra")), 0);
    RecPc nuovo;
    nuovo.descrizione = QStringLiteral("Conto nuovo");
    ASSERT_EQ(scrivirecord(hpc, QStringLiteral("00077"), nuovo, vmx::PutInsert), 0);
    ASSERT_NE(contenuto(path("2026AB.db")), anno2026);

    EXPECT_EQ(ripristina(true), EsitoRipristino::Effettuato);
    ASSERT_EQ(messaggiotest::mostrati().size(), 2u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo,
              "Gli archivi saranno sostituiti con quelli di backup. Confermare l'operazione?");
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 292);
    EXPECT_EQ(messaggiotest::mostrati()[1].testo, "Ripristino effettuato");
    EXPECT_EQ(messaggiotest::mostrati()[1].stile, 64);
    EXPECT_EQ(contenuto(path("2026AB.db")), anno2026);
    EXPECT_EQ(contenuto(path("AB.db")), azienda);
    EXPECT_FALSE(QDir(cartelladati + "ripristino.tmp").exists());
    archiviaperti();
    RecPc letto;
    EXPECT_EQ(leggirecord(hpc, 0, vmx::ModeEqual, QStringLiteral("00077"), letto), vmx::NotFound);
    EXPECT_NE(leggifile(path("2026AB--.isx"))
                  .find("Effettuato ripristino dati (con dataz) " + zip().toStdString()),
              std::string::npos);
}

// The register of companies written into the staging folder while the disk refused the folder
// sync that ends its commit is stored: the restore goes on, with the disk's warning.
TEST_F(Ripristino, ARegisterStoredWithADiskWarningIsRestored) {
    salva(true);
    bool colpito = false;
    sistemafile::guastosincronizza(
        sistemafile::dopolarimozione((cartelladati + "ripristino.tmp").toStdString(),
                                     "installazione.db-journal", EIO, &colpito));
    const EsitoRipristino esito = ripristina(true);
    sistemafile::guastosincronizza({});
    EXPECT_TRUE(colpito);
    EXPECT_EQ(esito, EsitoRipristino::Effettuato);
    const QStringList testi = messaggiotest::testi();
    ASSERT_EQ(testi.size(), 3) << testi.join("|").toStdString();
    EXPECT_EQ(testi[1], avvisoerroredisco() + "\rArchivio: azienda");
    EXPECT_EQ(testi[2], "Ripristino effettuato");
    EXPECT_FALSE(QDir(cartelladati + "ripristino.tmp").exists());
    archiviaperti();
    EXPECT_EQ(slot(codice).ragione_sociale, ragionesociale);
}

TEST_F(Ripristino, NotConfirmedOrNoPathChangesNothing) {
    salva(true);
    const Cartella prima = cartella();
    EXPECT_EQ(ripristina(true, {RispostaNo}), EsitoRipristino::NonConfermato);
    messaggiotest::pulisci();
    EXPECT_EQ(effettuaripristino(QString(), true, nullptr), EsitoRipristino::PercorsoMancante);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_EQ(cartella(), prima);
}

TEST_F(Ripristino, WithoutLibzipTheRestoreSaysTheLibraryIsMissing) {
    if (!testsupport::senza(testsupport::libzip))
        return testsupport::rieseguisenza(testsupport::libzip);
    ASSERT_FALSE(libzipdisponibile());
    // Any file will do: it cannot be read without the library.
    QFile backup(zip());
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    backup.write("PK\x05\x06", 4);
    backup.close();
    const Cartella prima = cartella();
    EXPECT_EQ(ripristina(true), EsitoRipristino::Fallito);
    ASSERT_EQ(messaggiotest::mostrati().size(), 2u);
    EXPECT_EQ(messaggiotest::mostrati()[1].testo.toStdString(),
              "Il ripristino non è stato effettuato: manca la libreria libzip, che legge i file "
              "di backup");
    EXPECT_EQ(messaggiotest::mostrati()[1].stile, 48);
    EXPECT_EQ(cartella(), prima);
    EXPECT_FALSE(QDir(cartelladati + "ripristino.tmp").exists());
    archiviaperti();
}

TEST_F(Ripristino, AZipWithAnythingButTheProgramsOwnFilesIsRefused) {
    const std::string anno2026 = leggifile(path("2026AB.db"));
    const std::vector<Voce> voci = {
        {"../fuori-dal-ripristino", "x"},
        {"/etc/passwd", "x"},
        {"rr", "mono"},
        {"AB.db", "x", true},
        {"tmpdataz.ISM", "x"},
        {"sub/2026AB.db", anno2026},
        {"..", "x"},
        {"..\\2026AB.db", anno2026},
        {"2026ab.db", anno2026},
        {"1989AB.db", "x"},
        {"2051AB.db", "x"},
        {"www", "Azienda"},
        {"./AB.db", "x"},
        {"2026AB.db.lck", "x"},
        {"C:\\2026AB.db", anno2026},
        {"AB.db\n", anno2026},
        {"2026AB.db\n", anno2026},
        {"2026AB--.isx\n", "x"},
    };
    riempiarchivi(anno, codice, "cambiato");
    const Cartella prima = cartella();
    for (const auto& voce : voci) {
        creazip(zip().toStdString(), {{"2026AB.db", anno2026}, voce});
        EXPECT_EQ(ripristina(true), EsitoRipristino::Fallito);
        EXPECT_EQ(messaggiotest::mostrati().back().testo,
                  "Il ripristino non è stato effettuato 101");
        rifiutato(prima, voce.nome);
    }
    EXPECT_FALSE(QFile::exists(cartelladati + "../fuori-dal-ripristino"));
}

// A database of the zip holding what the program never makes (a trigger the restore's own
// rewrite of the register would fire, one that stops it, a view, an index of another's) is
// refused, naming the file, before anything is replaced.
TEST_F(Ripristino, AZipWhoseArchivesHoldObjectsNotOfTheProgramIsRefused) {
    salva(true);
    const std::vector<std::string> nomi = vocizip(zip().toStdString());
    riempiarchivi(anno, codice, "cambiato");
    const Cartella prima = cartella();
    struct Caso {
        const char* file;
        const char* sql;
        const char* oggetto;
    };
    for (const Caso& c : {
             Caso{"installazione.db",
                  "CREATE TRIGGER svuota AFTER DELETE ON dataz BEGIN DELETE FROM civa; END",
                  "svuota"},
             Caso{"installazione.db",
                  "CREATE TRIGGER ferma BEFORE INSERT ON dataz BEGIN SELECT RAISE(ABORT, 'no'); "
                  "END",
                  "ferma"},
             Caso{"2026AB.db", "CREATE VIEW vista AS SELECT k FROM pc", "vista"},
             Caso{"AB.db", "CREATE TABLE altrui (x)", "altrui"},
             Caso{"2026AB.db", "CREATE UNIQUE INDEX doppio ON pc (f1)", "doppio"},
         }) {
        SCOPED_TRACE(c.oggetto);
        const std::string copia = path("salvataggi/copia.db");
        scrivifile(copia, estraivoce(zip().toStdString(), c.file));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(copia.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        std::vector<Voce> voci;
        for (const std::string& nome : nomi)
            voci.push_back(
                {nome, nome == c.file ? leggifile(copia) : estraivoce(zip().toStdString(), nome)});
        const std::string originale = leggifile(zip().toStdString());
        creazip(zip().toStdString(), voci);
        EXPECT_EQ(ripristina(true), EsitoRipristino::Fallito);
        EXPECT_EQ(messaggiotest::mostrati().back().testo.toStdString(),
                  std::string("Il ripristino non è stato effettuato 113: il file ") + c.file +
                      " del backup contiene oggetti che il programma non crea (" + c.oggetto +
                      "), il file di backup non è valido; gli archivi non sono stati modificati");
        rifiutato(prima, c.oggetto);
        scrivifile(zip().toStdString(), originale);
    }
    // The zip as the program made it goes back whole, its indexes and all.
    EXPECT_EQ(ripristina(true), EsitoRipristino::Effettuato);
}

TEST_F(Ripristino, ADamagedZipChangesNothing) {
    salva(true);
    const std::string buono = leggifile(zip().toStdString());
    std::string danneggiato = buono;
    danneggiato[danneggiato.size() / 3] =
        static_cast<char>(danneggiato[danneggiato.size() / 3] ^ 0x5a);
    riempiarchivi(anno, codice, "cambiato");
    const Cartella prima = cartella();
    struct Caso {
        std::string nome;
        std::function<void()> prepara;
    };
    const std::vector<Caso> casi = {
        {"not a zip", [&] { scrivifile(zip().toStdString(), "not a zip file at all"); }},
        {"cut short", [&] { scrivifile(zip().toStdString(), buono.substr(0, buono.size() / 2)); }},
        {"flipped byte", [&] { scrivifile(zip().toStdString(), danneggiato); }},
        {"not a database",
         [&] {
             creazip(zip().toStdString(), {{"2026AB.db", std::string(4096, 'x')}});
         }},
        {"missing", [&] { QFile::remove(zip()); }},
    };
    for (const auto& c : casi) {
        c.prepara();
        EXPECT_EQ(ripristina(true), EsitoRipristino::Fallito) << c.nome;
        rifiutato(prima, c.nome);
    }
    // A database of the zip that fails its check.
    riempiarchivi(anno, codice, "pagine");
    for (int i = 0; i < 300; ++i) {
        RecPc conto;
        conto.descrizione = QString::asprintf("Conto %03d con un nome lungo", i);
        ASSERT_EQ(scrivirecord(hpc, QString::asprintf("%05d", 100 + i), conto, vmx::PutInsert), 0);
    }
    const std::string copia = path("salvataggi/copia.db");
    scrivifile(copia, leggifile(path("2026AB.db")));
    faultvfs::damageTable(copia, "pc");
    creazip(zip().toStdString(), {{"2026AB.db", leggifile(copia)}});
    const Cartella dopo = cartella();
    EXPECT_EQ(ripristina(true), EsitoRipristino::Fallito);
    EXPECT_EQ(messaggiotest::mostrati().back().testo, "Il ripristino non è stato effettuato 103");
    rifiutato(dopo, "damaged database");
}

TEST_F(Ripristino, AFailedMovePutsEveryFileBack) {
    salva(true);
    riempiarchivi(anno, codice, "cambiato");
    const Cartella prima = cartella();
    int spostati = 0;
    ripristinotest::guastospostamento = [&](const QString&) { return ++spostati == 3; };
    EXPECT_EQ(ripristina(true), EsitoRipristino::Fallito);
    EXPECT_EQ(spostati, 3);
    const QString testo = messaggiotest::mostrati().back().testo;
    EXPECT_TRUE(testo.startsWith("Il ripristino non è stato effettuato 106: errore nello "
                                 "spostamento del file " +
                                 cartelladati))
        << testo.toStdString();
    EXPECT_TRUE(testo.endsWith(": errore di lettura o scrittura sul disco; gli archivi non sono "
                               "stati modificati"))
        << testo.toStdString();
    rifiutato(prima, "third move");
}

// A restore the disk stops at any sync, of a file copied aside or of a folder as the files move
// into place, leaves the archives as they were and says so with its number, the file or folder
// and the system's reason; one the disk lets finish is done.
TEST_F(Ripristino, ARestoreTheDiskStopsNamesTheFileAndTheReason) {
    salva(true);
    int fatti = 0, fermati = 0;
    for (const int errore : {EIO, ENOSPC}) {
        for (int k = 1;; ++k) {
            SCOPED_TRACE(testoerrore(errore).toStdString() + " at sync " + std::to_string(k));
            riempiarchivi(anno, codice, "cambiato " + std::to_string(k));
            const Cartella prima = cartella();
            int sincronie = 0;
            sistemafile::guastosincronizza(
                [&](const std::string&, bool) { return ++sincronie == k ? errore : 0; });
            const EsitoRipristino esito = ripristina(true);
            sistemafile::guastosincronizza({});
            if (sincronie < k) break;
            if (esito == EsitoRipristino::Effettuato) {
                ++fatti;
                continue;
            }
            const QString testo = messaggiotest::mostrati().back().testo;
            EXPECT_EQ(messaggiotest::mostrati().back().stile, 48);
            EXPECT_EQ(cartella(), prima);
            EXPECT_FALSE(QDir(cartelladati + "ripristino.tmp").exists());
            archiviaperti();
            const bool numero = testo.startsWith("Il ripristino non è stato effettuato 102: ") ||
                                testo.startsWith("Il ripristino non è stato effettuato 106: ");
            EXPECT_TRUE(numero) << testo.toStdString();
            EXPECT_TRUE(testo.contains(": errore nel")) << testo.toStdString();
            EXPECT_TRUE(testo.contains(" " + cartelladati)) << testo.toStdString();
            EXPECT_TRUE(testo.endsWith(": " + testoerrore(errore) +
                                       "; gli archivi non sono stati modificati"))
                << testo.toStdString();
            ++fermati;
        }
    }
    EXPECT_GT(fatti, 0);
    EXPECT_GT(fermati, 10);
}

// The disk's errors while the staged databases are checked, their register read or written (a
// read refused, a journal a full disk cannot create, a look at a database's status) are the disk's
// and not a damaged backup: the restore names the file and the system's reason and changes nothing;
// only the check's own finding in a file blames the backup (103).
TEST_F(Ripristino, AStagedDatabaseTheDiskFailsIsNotADamagedBackup) {
    salva(true);
    const std::string appoggio =
        std::filesystem::canonical(cartelladati.toStdString()).string() + "/ripristino.tmp/";
    const auto inappoggio = [&](const std::string& file) { return file.rfind(appoggio, 0) == 0; };
    struct Caso {
        const char* nome;
        int errore;
        // Makes the kth call of its kind on a staged file fail, counting them in colpi.
        std::function<void(int k, int& colpi)> arma;
        std::function<void()> disarma;
        // Some of its points are looks SQLite can do without (for a descriptor to reuse).
        bool innocue = false;
    };
    const Caso casi[] = {
        {"read", EIO,
         [&](int k, int& colpi) {
             faultvfs::observeFiles([&, k](faultvfs::Call call, const std::string& file) {
                 const bool fallisce =
                     call == faultvfs::Call::Read && inappoggio(file) && ++colpi == k;
                 return fallisce ? SQLITE_IOERR_READ : SQLITE_OK;
             });
         },
         [] { faultvfs::observeFiles({}); }},
        {"journal's creation", ENOSPC,
         [&](int k, int& colpi) {
             sistemafile::guastoapertura([&, k](const std::string& file, int opzioni) {
                 const bool giornale =
                     (opzioni & O_CREAT) && inappoggio(file) && file.ends_with("-journal");
                 return giornale && ++colpi == k ? ENOSPC : 0;
             });
         },
         [] { sistemafile::guastoapertura({}); }},
        {"look at a staged database's status", EIO,
         [&](int k, int& colpi) {
             sistemafile::guastostato([&, k](const std::string& file) {
                 const bool database = inappoggio(file) && file.ends_with(".db");
                 return database && ++colpi == k ? EIO : 0;
             });
         },
         [] { sistemafile::guastostato({}); }, true},
    };
    for (const Caso& c : casi) {
        riempiarchivi(anno, codice, std::string("cambiato ") + c.nome);
        Cartella prima = cartella();
        int fermati = 0;
        for (int k = 1;; ++k) {
            SCOPED_TRACE(std::string(c.nome) + " " + std::to_string(k));
            int colpi = 0;
            c.arma(k, colpi);
            const EsitoRipristino esito = ripristina(true);
            c.disarma();
            if (colpi < k) {
                EXPECT_EQ(esito, EsitoRipristino::Effettuato);
                break;
            }
            // A look SQLite can do without fails nothing: the restore is done, and the next
            // point starts from the archives changed again.
            if (esito == EsitoRipristino::Effettuato && c.innocue) {
                riempiarchivi(anno, codice, std::string("cambiato ") + c.nome);
                prima = cartella();
                continue;
            }
            ASSERT_EQ(esito, EsitoRipristino::Fallito);
            const QString testo = messaggiotest::mostrati().back().testo;
            const QString copie = cartelladati + "ripristino.tmp/";
            const QString inizio = "Il ripristino non è stato effettuato ";
            const bool letto =
                testo.startsWith(inizio + "112: errore nel controllo del file " + copie) ||
                testo.startsWith(inizio + "112: errore nella lettura del file " + copie +
                                 "installazione.db:");
            const bool scritto = testo.startsWith(inizio + "102: errore nella scrittura del file " +
                                                  copie + "installazione.db:");
            EXPECT_TRUE(letto || scritto) << testo.toStdString();
            EXPECT_TRUE(testo.endsWith(".db: " + testoerrore(c.errore) +
                                       "; gli archivi non sono stati modificati"))
                << testo.toStdString();
            rifiutato(prima, c.nome);
            ++fermati;
        }
        EXPECT_GT(fermati, 0) << c.nome;
    }
}

TEST_F(Ripristino, ADatabaseStillOpenIsNotReplaced) {
    salva(false);
    riempiarchivi(anno, codice, "cambiato");
    apriiv();
    const Cartella prima = cartella();
    EXPECT_EQ(ripristina(true), EsitoRipristino::Fallito);
    EXPECT_EQ(messaggiotest::mostrati().back().testo, "Il ripristino non è stato effettuato 105");
    rifiutato(prima, "open");
    chiudiiv();
}

// A link standing at the name of the staging folder (left by anyone) is removed as a link: the
// folder it points to keeps every file, the data folder itself included, and the restore works
// in a folder of its own.
TEST_F(Ripristino, ALinkAtTheStagingFoldersNameIsRemovedNotFollowed) {
    riempiarchivi(anno, codice, "registrato");
    salva(false);
    const Contenuto anno2026 = contenuto(path("2026AB.db"));
    riempiarchivi(anno, codice, "cambiato");
    scrivifile(path("2026ABBK.DAT"), "16/12/2026\r\n");
    const std::string altrove = path("altrove");
    QDir().mkpath(QString::fromStdString(altrove));
    for (const char* nome : {"a.txt", "2026AB.db", "giornale"})
        scrivifile(altrove + "/" + nome, std::string("di altri: ") + nome);
    const std::string appoggio = path("ripristino.tmp");
    for (const std::string& meta : {altrove, path("")}) {
        SCOPED_TRACE(meta);
        const Cartella prima = cartella();
        std::filesystem::create_directory_symlink(meta, appoggio);
        EXPECT_EQ(ripristina(true), EsitoRipristino::Effettuato);
        EXPECT_EQ(messaggiotest::testi().back(), "Ripristino effettuato");
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(appoggio)));
        for (const char* nome : {"a.txt", "2026AB.db", "giornale"})
            EXPECT_EQ(leggifile(altrove + "/" + nome), std::string("di altri: ") + nome);
        EXPECT_EQ(contenuto(path("2026AB.db")), anno2026);
        // Every file still there, those the zip does not hold as they were.
        const Cartella dopo = cartella();
        for (const auto& [nome, byte] : prima) {
            ASSERT_TRUE(dopo.count(nome)) << nome;
            const bool dalzip = nome == "2026AB.db" || nome == "AB.db" || nome == "2026AB--.isx";
            EXPECT_TRUE(dalzip || dopo.at(nome) == byte) << nome;
        }
        archiviaperti();
    }
}

TEST_F(Ripristino, CompaniesMadeSinceTheBackupStayInTheRegister) {
    salva(true);
    creaazienda(QStringLiteral("Studio Rossi"), QStringLiteral("2023"));
    EXPECT_EQ(ripristina(true), EsitoRipristino::Effettuato);
    EXPECT_EQ(slot("AC").ragione_sociale, "Studio Rossi");
    EXPECT_TRUE(QFile::exists(cartelladati + "2023AC.db"));
    EXPECT_EQ(slot("AB").ragione_sociale, ragionesociale);
}

TEST_F(Ripristino, WithoutTheRegisterTheCompaniesStayAsTheyAreNow) {
    creaazienda(QStringLiteral("Studio Rossi"), QStringLiteral("2023"));
    salva(true);
    messaggiotest::accoda(RispostaSi);
    messaggiotest::accoda(RispostaSi);
    ASSERT_EQ(cancellaarchivi("AC", "Studio Rossi", "2023"), EsitoCancellazione::Cancellata);
    const RecDataz libero = slot("AC");
    ASSERT_TRUE(libero.ragione_sociale.isEmpty());

    EXPECT_EQ(ripristina(false), EsitoRipristino::Effettuato);
    // Its files are back, its slot stays free.
    EXPECT_TRUE(QFile::exists(cartelladati + "2023AC.db"));
    EXPECT_EQ(slot("AC"), libero);
    EXPECT_NE(leggifile(path("2026AB--.isx"))
                  .find("Effettuato ripristino dati (senza dataz) " + zip().toStdString()),
              std::string::npos);

    // With the register, the zip's one comes back.
    EXPECT_EQ(ripristina(true), EsitoRipristino::Effettuato);
    EXPECT_EQ(slot("AC").ragione_sociale, "Studio Rossi");
}

TEST_F(Ripristino, ASlotTheZipGivesToAnotherCompanyIsAskedAbout) {
    creaazienda(QStringLiteral("Studio Rossi"), QStringLiteral("2023"));
    salva(true);
    RecDataz altra = slot("AC");
    altra.ragione_sociale = QStringLiteral("Studio Verdi");
    ASSERT_EQ(scrivirecord(hdataz, QStringLiteral("AC"), altra, vmx::PutReplace), 0);
    const Cartella prima = cartella();

    EXPECT_EQ(ripristina(true, {RispostaSi, RispostaNo}), EsitoRipristino::Fallito);
    ASSERT_EQ(messaggiotest::mostrati().size(), 3u);
    const auto& domanda = messaggiotest::mostrati()[1];
    EXPECT_TRUE(domanda.testo.contains("Studio Verdi"));
    EXPECT_TRUE(domanda.testo.contains("Studio Rossi"));
    EXPECT_EQ(domanda.stile, 292);
    EXPECT_EQ(messaggiotest::mostrati()[2].testo, "Il ripristino non è stato effettuato 104");
    EXPECT_EQ(cartella(), prima);

    EXPECT_EQ(ripristina(true, {RispostaSi, RispostaSi}), EsitoRipristino::Effettuato);
    EXPECT_EQ(slot("AC").ragione_sociale, "Studio Rossi");
}

TEST_F(Ripristino, AFolderWithoutARegisterTakesTheZipsOne) {
    salva(true);
    chiudiarchiviaperti({0, 0, 0, 0, 0});
    ASSERT_TRUE(QFile::remove(cartelladati + "installazione.db"));
    EXPECT_EQ(ripristinazip(zip(), false, nullptr), 0);
    riapriarchiviaperti({0, 0, 0, 0, 0});
    EXPECT_EQ(slot("AB").ragione_sociale, ragionesociale);
}

} // namespace

namespace {

// An entry that expands to another size than it declares, or a zip that declares more than the
// disk holds or than any company-year: refused before the data folder changes.
TEST_F(Ripristino, SizesThatLieOrDoNotFitAreRefusedBeforeWriting) {
    const std::string anno2026 = leggifile(path("2026AB.db"));
    riempiarchivi(anno, codice, "cambiato");
    const Cartella prima = cartella();
    const std::string dimensione = "un file del backup non ha la dimensione dichiarata, il file "
                                   "di backup è danneggiato";
    const std::string spazio = "lo spazio libero sul disco della cartella dei dati non basta per "
                               "i file del backup";
    const std::string limite = "i file del backup superano ";
    struct Caso {
        std::string nome;
        std::function<void()> prepara;
        int numero;
        std::string spiegazione;
    };
    const std::string molti(1 << 20, 'a');
    const std::vector<Caso> casi = {
        {"declares less",
         [&] {
             creazip(zip().toStdString(), {{"2026AB.db", anno2026}, {"2026AB--.isx", molti}});
             dichiaradimensione(zip().toStdString(), "2026AB--.isx", 1000);
         },
         107, dimensione},
        // The zip library finds a stream that ends early itself.
        {"declares more",
         [&] {
             creazip(zip().toStdString(), {{"2026AB.db", anno2026}, {"2026AB--.isx", "poco"}});
             dichiaradimensione(zip().toStdString(), "2026AB--.isx", 5000);
         },
         ZIP_ER_INCONS,
         "errore nella lettura del file di backup " + zip().toStdString() +
             ": non è un file di backup o è danneggiato; gli archivi non sono stati modificati"},
        {"declares more than any year",
         [&] {
             creazip(zip().toStdString(), {{"2026AB.db", anno2026}, {"2026AB--.isx", "x"}});
             dichiaradimensione(zip().toStdString(), "2026AB.db", 0xF0000000u);
             dichiaradimensione(zip().toStdString(), "2026AB--.isx", 0xF0000000u);
         },
         109, limite + "4 GB"},
        {"larger than the limit",
         [&] {
             creazip(zip().toStdString(), {{"2026AB.db", anno2026}});
             ripristinotest::dimensionemassima = [&] { return anno2026.size() - 1; };
         },
         109, limite},
        // Not a database: the bytes count all the same.
        {"a year's backup stamp as large as the limit",
         [&] {
             creazip(zip().toStdString(), {{"2026ABBK.DAT", molti}});
             ripristinotest::dimensionemassima = [&] { return molti.size(); };
         },
         109, limite},
        {"larger than the free space",
         [&] {
             creazip(zip().toStdString(), {{"2026AB.db", anno2026}, {"2026AB--.isx", "x"}});
             ripristinotest::spaziolibero = [&] { return qint64(anno2026.size()); };
         },
         108, spazio},
    };
    for (const auto& c : casi) {
        c.prepara();
        EXPECT_EQ(ripristina(true), EsitoRipristino::Fallito) << c.nome;
        const QString testo = messaggiotest::mostrati().back().testo;
        const QString numero = "Il ripristino non è stato effettuato " + QString::number(c.numero);
        EXPECT_TRUE(testo.startsWith(numero + ": " + QString::fromStdString(c.spiegazione)))
            << c.nome << ": " << testo.toStdString();
        rifiutato(prima, c.nome);
        ripristinotest::dimensionemassima = nullptr;
        ripristinotest::spaziolibero = nullptr;
    }
    // Just below the limit, and exactly the free space, is taken.
    creazip(zip().toStdString(), {{"2026AB.db", anno2026}});
    ripristinotest::dimensionemassima = [&] { return anno2026.size() + 1; };
    ripristinotest::spaziolibero = [&] { return qint64(anno2026.size()); };
    EXPECT_EQ(ripristina(true), EsitoRipristino::Effettuato);
    EXPECT_EQ(leggifile(path("2026AB.db")), anno2026);
}

struct Interrotto {};

// The names whose bytes differ between two folders: the folders are too large to print.
std::vector<std::string> differenze(const Cartella& a, const Cartella& b) {
    std::vector<std::string> nomi;
    for (const auto& [nome, dati] : a)
        if (!b.count(nome) || b.at(nome) != dati) nomi.push_back(nome);
    for (const auto& [nome, dati] : b)
        if (!a.count(nome)) nomi.push_back(nome);
    return nomi;
}
using Nessuna = std::vector<std::string>;

// The moves failing and their undoing failing too: the user is told that some files are
// replaced and where the others are kept, and the next start puts the folder back whole.
TEST_F(Ripristino, AFailedMoveThatCannotBeUndoneSaysSoAndTheNextStartPutsItBack) {
    salva(true);
    riempiarchivi(anno, codice, "cambiato");
    const Cartella prima = cartella();
    int spostati = 0;
    ripristinotest::guastospostamento = [&](const QString&) { return ++spostati == 3; };
    sistemafile::guastorinomina(
        [&](const std::string&, const std::string&) { return spostati >= 3 ? EIO : 0; });
    EXPECT_EQ(ripristina(true), EsitoRipristino::Fallito);
    sistemafile::guastorinomina(nullptr);
    // Why the restore stopped, and why its files could not go back.
    const QString testo = messaggiotest::mostrati().back().testo;
    const QString motivo = ": " + testoerrore(EIO) + ")";
    EXPECT_TRUE(testo.startsWith("Il ripristino non è stato effettuato 111: alcuni file sono già "
                                 "stati sostituiti (errore nello spostamento del file " +
                                 cartelladati))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(motivo +
                               " e non è stato possibile rimettere al loro posto quelli "
                               "che sostituivano (errore nello spostamento del file " +
                               cartelladati))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(motivo + ", che sono conservati nella cartella ripristino.tmp"))
        << testo.toStdString();
    // The next restore, which undoes them first, meets the disk's refusal again.
    sistemafile::guastorinomina([](const std::string&, const std::string&) { return EIO; });
    EXPECT_EQ(ripristina(true), EsitoRipristino::Fallito);
    sistemafile::guastorinomina(nullptr);
    const QString dopo = messaggiotest::mostrati().back().testo;
    EXPECT_TRUE(dopo.startsWith("Il ripristino non è stato effettuato 110: un ripristino "
                                "precedente è stato interrotto e non è stato possibile rimettere "
                                "al loro posto i file che sostituiva (errore nello spostamento "
                                "del file " +
                                cartelladati))
        << dopo.toStdString();
    EXPECT_TRUE(dopo.contains(motivo + ", che sono conservati")) << dopo.toStdString();
    EXPECT_TRUE(QFile::exists(cartelladati + "ripristino.tmp/giornale"));
    ASSERT_TRUE(chiudiarchiviaperti({0, 0, 0, 0, 0}));
    EXPECT_NE(differenze(cartella(), prima), Nessuna{});
    EXPECT_TRUE(annullaripristinointerrotto());
    EXPECT_EQ(differenze(cartella(), prima), Nessuna{});
    EXPECT_FALSE(QDir(cartelladati + "ripristino.tmp").exists());
    riapriarchiviaperti({0, 0, 0, 0, 0});
}

// A backup the zip library cannot open or read is named, with the system's reason when the
// library met a system error and its own in words otherwise, beside the library's number.
TEST_F(Ripristino, ABackupTheZipLibraryCannotReadIsNamedWithTheReason) {
    salva(true);
    const std::string buono = leggifile(zip().toStdString());
    riempiarchivi(anno, codice, "cambiato");
    const Cartella prima = cartella();
    const QString file = "errore nella lettura del file di backup " + zip() + ": ";
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        int numero;
        QString motivo;
    };
    const Caso casi[] = {
        {"missing", [&] { QFile::remove(zip()); }, ZIP_ER_NOENT, "il file non esiste"},
        {"its status unreadable",
         [&] {
             sistemafile::guastostato([&](const std::string& percorso) {
                 return percorso == zip().toStdString() ? EIO : 0;
             });
         },
         ZIP_ER_READ, testoerrore(EIO)},
        {"not a zip", [&] { scrivifile(zip().toStdString(), std::string(4096, 'x')); },
         ZIP_ER_NOZIP, "non è un file di backup o è danneggiato"},
    };
    for (const Caso& c : casi) {
        scrivifile(zip().toStdString(), buono);
        c.prepara();
        EXPECT_EQ(ripristina(true), EsitoRipristino::Fallito) << c.nome;
        sistemafile::guastostato({});
        EXPECT_EQ(messaggiotest::mostrati().back().testo,
                  "Il ripristino non è stato effettuato " + QString::number(c.numero) + ": " +
                      file + c.motivo + "; gli archivi non sono stati modificati")
            << c.nome;
        rifiutato(prima, c.nome);
    }
}

// A crash among the moves into place, after k of them: the next start, or the next restore
// (even one that is refused), first puts the folder back wholly as it was.
class RipristinoInterrotto : public Ripristino {
protected:
    void SetUp() override {
        Ripristino::SetUp();
        scrivifile(path("2026AB--.isx"), "log\r\n");
        salva(true);
        riempiarchivi(anno, codice, "cambiato");
        // A journal beside a file moves aside with it and comes back with it.
        scrivifile(path("2026AB--.isx-journal"), "giornale");
        ASSERT_TRUE(chiudiarchiviaperti({0, 0, 0, 0, 0}));
        prima = cartella();
        // The folder a whole restore leaves, and the number of its moves.
        ripristinotest::interruzione = [&](int fatti) { spostamenti = fatti; };
        ASSERT_EQ(ripristinazip(zip(), true, nullptr), 0);
        ripristinotest::interruzione = nullptr;
        dopo = cartella();
        ASSERT_NE(differenze(dopo, prima), Nessuna{});
        rimetti(prima);
    }
    void TearDown() override {
        riapriarchiviaperti({0, 0, 0, 0, 0});
        Ripristino::TearDown();
    }

    void rimetti(const Cartella& c) {
        for (const auto& [nome, dati] : cartella())
            if (!c.count(nome)) QFile::remove(QString::fromStdString(path(nome)));
        for (const auto& [nome, dati] : c)
            scrivifile(path(nome), dati);
    }

    void interrompidopo(int k) {
        ripristinotest::interruzione = [k](int fatti) {
            if (fatti == k) throw Interrotto{};
        };
        EXPECT_THROW(ripristinazip(zip(), true, nullptr), Interrotto);
        ripristinotest::interruzione = nullptr;
        EXPECT_TRUE(QFile::exists(cartelladati + "ripristino.tmp/giornale"));
    }

    Cartella prima, dopo;
    int spostamenti = 0;
};

TEST_F(RipristinoInterrotto, AfterAnyMoveTheFolderComesBackWhole) {
    // Old aside and new in place for 2026AB--.isx (with its journal), 2026AB.db, AB.db and
    // installazione.db.
    ASSERT_EQ(spostamenti, 9);
    for (int k = 0; k <= spostamenti; ++k) {
        SCOPED_TRACE("interrupted after " + std::to_string(k));
        interrompidopo(k);
        switch (k % 3) {
        case 0: // the next start
            EXPECT_TRUE(annullaripristinointerrotto());
            EXPECT_EQ(differenze(cartella(), prima), Nessuna{});
            break;
        case 1: // the next restore, which then runs whole
            EXPECT_EQ(ripristinazip(zip(), true, nullptr), 0);
            EXPECT_EQ(differenze(cartella(), dopo), Nessuna{});
            break;
        default: // the next restore, refused: the old files must still come back
            EXPECT_NE(ripristinazip(cartelladati + "salvataggi/nessuno.zip", true, nullptr), 0);
            EXPECT_EQ(differenze(cartella(), prima), Nessuna{});
        }
        EXPECT_FALSE(QDir(cartelladati + "ripristino.tmp").exists());
        // Run again, the undoing finds nothing to do.
        EXPECT_TRUE(annullaripristinointerrotto());
        rimetti(prima);
    }
}

// A power cut at any sync of a restore, the last right after its answer, then the next start:
// the data folder is as it was or as restored, and restored once the restore said it was done.
TEST_F(RipristinoInterrotto, APowerCutAtAnySyncLeavesTheFolderAsItWasOrRestored) {
    const std::string dati = cartelladati.toStdString();
    sistemafile::sorveglia(dati, true);
    ASSERT_EQ(ripristinazip(zip(), true, nullptr), 0);
    const sistemafile::Immagine risposta = sistemafile::immagine();
    std::vector<sistemafile::Immagine> immagini = sistemafile::smetti();
    ASSERT_GT(immagini.size(), 2u);
    immagini.push_back(risposta);
    for (size_t k = 0; k < immagini.size(); ++k) {
        SCOPED_TRACE("cut at image " + std::to_string(k));
        sistemafile::ripristina(dati, immagini[k], true);
        EXPECT_TRUE(annullaripristinointerrotto());
        const Cartella c = cartella();
        const bool vecchia = differenze(c, prima).empty(), nuova = differenze(c, dopo).empty();
        EXPECT_TRUE(vecchia || nuova) << testing::PrintToString(differenze(c, prima)) << " / "
                                      << testing::PrintToString(differenze(c, dopo));
        if (k + 1 == immagini.size()) {
            EXPECT_TRUE(nuova);
        }
        EXPECT_FALSE(QFile::exists(cartelladati + "ripristino.tmp/giornale"));
    }
}

// A journal this program did not write moves nothing, and its staging folder, with the copies
// of the files replaced, stays for whoever mends it.
TEST_F(RipristinoInterrotto, AJournalNotOursMovesNothingAndKeepsTheCopies) {
    interrompidopo(4);
    const Cartella mista = cartella();
    const std::string giornale = path("ripristino.tmp/giornale");
    const std::string buono = leggifile(giornale);
    const Cartella appoggio = [&] {
        Cartella c;
        for (const QString& n :
             QDir(cartelladati + "ripristino.tmp/precedenti").entryList(QDir::Files))
            c[n.toStdString()] = leggifile(path("ripristino.tmp/precedenti/" + n.toStdString()));
        return c;
    }();
    ASSERT_FALSE(appoggio.empty());
    for (const std::string& cattivo :
         {std::string("ripristino\n../fuori\nfine\n"), std::string("ripristino\nAB.db\n"),
          std::string("altro\nAB.db\nfine\n"), std::string("ripristino\nAB.db\nAB.db\nfine\n")}) {
        SCOPED_TRACE(cattivo);
        scrivifile(giornale, cattivo);
        EXPECT_FALSE(annullaripristinointerrotto());
        EXPECT_EQ(ripristinazip(zip(), true, nullptr), 110);
        EXPECT_EQ(differenze(cartella(), mista), Nessuna{});
        for (const auto& [nome, dati] : appoggio)
            EXPECT_EQ(leggifile(path("ripristino.tmp/precedenti/" + nome)), dati) << nome;
    }
    scrivifile(giornale, buono);
    EXPECT_TRUE(annullaripristinointerrotto());
    EXPECT_EQ(differenze(cartella(), prima), Nessuna{});
}

} // namespace

namespace {

// In the child, another workstation (a host of its own) with the year's payments open: at each
// 's' a save of one payment under the next number after numero, its status sent back; at 'r'
// its archives opened afresh; at 'b' a transaction begun and held until 'c'; at 'q' its end.
[[noreturn]] void altrapostazione(int ordini, int risposte, int32_t numero) {
    sistemafile::nomepostazione("postazione2");
    int32_t pp = 0;
    const auto apri = [&] { return apriarchivio(cartelladati + "2026ABpp", pp, passwordarchivio); };
    if (apri() != 0) _exit(2);
    for (char c = 0; read(ordini, &c, 1) == 1;) {
        if (c == 'q') _exit(0);
        if (c == 'r') {
            VmxClose(pp);
            if (apri() != 0) _exit(3);
            continue;
        }
        if (c == 'b' || c == 'c') { // a save begun and held, then its commit
            const int16_t stato = c == 'b' ? VmxBegin(pp) : VmxCommit(pp);
            const char risposta = static_cast<char>(stato);
            if (write(risposte, &risposta, 1) != 1) _exit(4);
            continue;
        }
        RecPp pagamento;
        pagamento.data_registrazione = QStringLiteral("20260101");
        const int16_t stato = scrivirecord(pp, chiaveotto(++numero), pagamento, vmx::PutInsert);
        const char risposta = static_cast<char>(stato);
        if (write(risposte, &risposta, 1) != 1) _exit(4);
    }
    _exit(5);
}

class RipristinoSuCondivisione : public testsupport::SuDisco<Ripristino> {
protected:
    void SetUp() override {
        SuDisco::SetUp();
        vmx::detail::setAnnouncementTimes(std::chrono::milliseconds(1000),
                                          std::chrono::milliseconds(50));
        sistemafile::suunacondivisione(true);
        impostaattesaarchivi(5, 200);
    }
    void TearDown() override {
        if (figlio_ > 0) ferma(); // a case stopped halfway
        impostaattesaarchivi(50, 10000);
        sistemafile::blocchi(sistemafile::Blocchi::Condivisi);
        sistemafile::blocchiprocesso(sistemafile::Blocchi::Condivisi);
        sistemafile::suunacondivisione(false);
        vmx::detail::setAnnouncementTimes(std::chrono::milliseconds(10000),
                                          std::chrono::milliseconds(1000));
        SuDisco::TearDown();
    }

    // Starts the other workstation, saving from numero on, on the share's locks as given, its
    // archives opened after the backup was taken and this one's changed since.
    void avvia(sistemafile::Blocchi modo, int32_t numero) {
        sistemafile::blocchi(modo);
        sistemafile::blocchiprocesso(modo);
        chiudiarchiviaperti({0, 0, 0, 0, 0});     // the child must start with no connection of ours
        sigpipe_ = std::signal(SIGPIPE, SIG_IGN); // a child that ended fails a write to it
        int ordini[2], risposte[2];
        ASSERT_EQ(pipe(ordini), 0);
        ASSERT_EQ(pipe(risposte), 0);
        figlio_ = fork();
        ASSERT_GE(figlio_, 0);
        if (figlio_ == 0) {
            close(ordini[1]); // so that the parent's ends are the only ones left
            close(risposte[0]);
            altrapostazione(ordini[0], risposte[1], numero);
        }
        close(ordini[0]);
        close(risposte[1]);
        ordini_ = ordini[1];
        risposte_ = risposte[0];
        riapriarchiviaperti({0, 0, 0, 0, 0});
    }
    // Sends the order; the status it answered, -1 for none.
    int ordina(char ordine) {
        char stato = -1;
        if (write(ordini_, &ordine, 1) != 1) return -1;
        if (ordine == 'r') return 0;
        return read(risposte_, &stato, 1) == 1 ? stato : -1;
    }
    // Ends the other workstation, which must end well.
    void ferma() {
        ordina('q');
        int stato = 0;
        EXPECT_EQ(waitpid(figlio_, &stato, 0), figlio_);
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << stato;
        close(ordini_);
        close(risposte_);
        std::signal(SIGPIPE, sigpipe_);
        figlio_ = -1;
    }

private:
    pid_t figlio_ = -1;
    int ordini_ = -1, risposte_ = -1;
    void (*sigpipe_)(int) = SIG_DFL;
};

} // namespace

// Another workstation saving while a restore puts the files in place, on a share whose locks
// work (its save waits, and is told the archive stayed busy) and on one whose locks are each
// workstation's own (refused as another workstation's writing): nothing of it is stored. After
// the restore its next save is refused as the archives replaced, never as the disk's error,
// and once it opens them afresh its saves go on, into the restored archive.
TEST_F(RipristinoSuCondivisione, AnotherWorkstationsSaveDuringARestoreIsHeldOffAndToldAfter) {
    using sistemafile::Blocchi;
    int32_t numero = 1000;
    for (const Blocchi modo : {Blocchi::Condivisi, Blocchi::Locali}) {
        SCOPED_TRACE(modo == Blocchi::Condivisi ? "locks that work" : "each one's own locks");
        salva(false);
        const Contenuto nelzip = contenuto(path("2026AB.db"));
        riempiarchivi(anno, codice, "dopo il backup");
        ASSERT_NO_FATAL_FAILURE(avvia(modo, numero));
        int durante = -1;
        ripristinotest::interruzione = [&](int fatti) {
            if (fatti == 0 && durante == -1) durante = ordina('s');
        };
        EXPECT_EQ(ripristina(true), EsitoRipristino::Effettuato);
        ripristinotest::interruzione = nullptr;
        EXPECT_EQ(durante, modo == Blocchi::Condivisi ? vmx::Busy : vmx::LocksNotShared);
        EXPECT_EQ(contenuto(path("2026AB.db")), nelzip);
        EXPECT_EQ(ordina('s'), vmx::Replaced);
        EXPECT_EQ(contenuto(path("2026AB.db")), nelzip);
        ordina('r');
        EXPECT_EQ(ordina('s'), vmx::Ok);
        int32_t pp = 0;
        ASSERT_EQ(apriarchivio(cartelladati + "2026ABpp", pp, passwordarchivio), 0);
        RecPp pagamento;
        EXPECT_EQ(leggirecord(pp, 0, vmx::ModeEqual, chiaveotto(numero + 3), pagamento), 0);
        for (const int rifiutato : {numero + 1, numero + 2})
            EXPECT_EQ(leggirecord(pp, 0, vmx::ModeEqual, chiaveotto(rifiutato), pagamento),
                      vmx::NotFound);
        VmxClose(pp);
        numero += 10;
        ferma();
        EXPECT_TRUE(QDir(cartelladati).entryList({"*.writer"}, QDir::Files).isEmpty());
    }
    // What the user is told of such a save.
    messaggiotest::pulisci();
    statoarchivio = vmx::Replaced;
    erroriarchivio(OpRegistrazione, 40, 268);
    ASSERT_FALSE(messaggiotest::testi().isEmpty());
    EXPECT_EQ(messaggiotest::testi()[0],
              "Gli archivi sono stati sostituiti (da un ripristino) dopo che il programma li ha "
              "aperti: l'operazione non è stata effettuata. Chiudere il programma e avviarlo di "
              "nuovo per lavorare sugli archivi come sono ora.");
}

// A restore asked while another workstation's save goes on waits for it, asking whether to go
// on waiting; stopped there, it replaces nothing and says which archive was in use.
TEST_F(RipristinoSuCondivisione, ARestoreWaitsForASaveGoingOnAndStopsWhenTheUserSaysSo) {
    using sistemafile::Blocchi;
    for (const Blocchi modo : {Blocchi::Condivisi, Blocchi::Locali}) {
        SCOPED_TRACE(modo == Blocchi::Condivisi ? "locks that work" : "each one's own locks");
        salva(false);
        riempiarchivi(anno, codice, "dopo il backup");
        ASSERT_NO_FATAL_FAILURE(avvia(modo, 2000));
        ASSERT_EQ(ordina('b'), vmx::Ok);
        // The other workstation's announcement, which it renews meanwhile, apart.
        const auto archivi = [&] {
            Cartella c = cartella();
            std::erase_if(c, [](const auto& voce) { return voce.first.ends_with(".writer"); });
            return c;
        };
        const Cartella prima = archivi();
        EXPECT_EQ(ripristina(true, {RispostaSi, RispostaNo}), EsitoRipristino::Fallito);
        const QStringList testi = messaggiotest::testi();
        ASSERT_EQ(testi.size(), 3) << testi.join(" | ").toStdString();
        EXPECT_EQ(testi[1], "L'archivio \"2026AB.db\" è in uso su un'altra postazione.\r"
                            "Continuare ad attendere?");
        EXPECT_EQ(testi[2], "Il ripristino non è stato effettuato 114: l'archivio 2026AB.db è in "
                            "uso su un'altra postazione; gli archivi non sono stati modificati");
        EXPECT_TRUE(archivi() == prima);
        EXPECT_EQ(ordina('c'), vmx::Ok);
        ferma();
    }
}
