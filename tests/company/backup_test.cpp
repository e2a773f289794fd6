// Backup to zip: what goes in, the consistent copy, and the previous zip kept on failure.
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "company/archivimanutenzione.h"
#include "company/backup.h"
#include "company/nuovaazienda.h"
#include "engine/announce.h"
#include "engine/faultvfs.h"
#include "engine/maintenance.h"
#include "manutenzione_supporto.h"
#include "support/azienda.h"
#include "support/salvataggioguasto.h"
#include "support/senzalibreria.h"
#include "support/sistemafile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace manutenzione;

namespace {

class Backup : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        QDir().mkpath(cartelladati + "salvataggi");
        messaggiotest::pulisci();
    }
    void TearDown() override {
        backuptest::guasto = nullptr;
        AziendaTest::TearDown();
    }

    DatiBackup dati(bool tutto) const {
        return {codice,
                ragionesociale,
                anno,
                tutto,
                cartelladati + "salvataggi",
                QStringLiteral("Backup AB")};
    }
    std::string zip() const { return path("salvataggi/Backup AB.zip"); }
    static QStringList salvataggi() {
        return QDir(cartelladati + "salvataggi").entryList(QDir::Files, QDir::Name);
    }
    // The zip being written, under the backup's own name beside the zip.
    static std::string provvisorio() {
        const QStringList voci =
            salvataggi().filter(QRegularExpression("^Backup AB\\.zip\\..+\\.tmp\\.zip$"));
        return voci.size() == 1 ? (cartelladati + "salvataggi/" + voci[0]).toStdString()
                                : std::string();
    }

    static std::vector<std::string> ordinati(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    static QStringList testi() { return messaggiotest::testi(); }
    // The message of a backup done, naming the zip written.
    QString fatto() const {
        return QStringLiteral("Operazione effettuata. Il backup è stato salvato nel file ") +
               QString::fromStdString(zip());
    }
    void archiviaperti() {
        for (const char* c : {"dataz", "civa", "ct", "pc", "pr"})
            EXPECT_EQ(apertearchivio(c), 1) << c;
        EXPECT_EQ(letturadataz.ragione_sociale, ragionesociale);
    }
};

TEST_F(Backup, OneCompanyYearTakesEveryArchiveOfTheYearAndOfTheCompany) {
    riempiarchivi(anno, codice, "registrato");
    scrivifile(path("2026AB--.isx"), "log\r\n");
    EXPECT_EQ(effettuabackup(dati(false), nullptr), EsitoBackup::Effettuato);
    EXPECT_EQ(testi(), QStringList({fatto()}));
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 64);
    EXPECT_EQ(ordinati(vocizip(zip())),
              (std::vector<std::string>{"2026AB--.isx", "2026AB.db", "AB.db"}));
    // "kra", "bp" and every other archive of the year travel in the year's database.
    const std::string copia = path("copia.db");
    scrivifile(copia, estraivoce(zip(), "2026AB.db"));
    std::string esito;
    EXPECT_EQ(VmxCheckDatabase(copia, esito), 0) << esito;
    EXPECT_EQ(contenuto(copia), contenuto(path("2026AB.db")));
    std::vector<std::string> codici;
    VmxArchives(copia, codici);
    EXPECT_NE(std::find(codici.begin(), codici.end(), "kra"), codici.end());
    EXPECT_NE(std::find(codici.begin(), codici.end(), "bp"), codici.end());

    EXPECT_EQ(leggifile(path("2026ABBK.DAT")), "16/12/2026\r\n");
    EXPECT_NE(leggifile(path("2026AB--.isx")).find("Effettuato backup Azienda di prova"),
              std::string::npos);
    archiviaperti();
}

TEST_F(Backup, TheWholeFolderTakesTheProgramsFilesOnlyAndStampsEveryYear) {
    ASSERT_EQ(creanuovaazienda({QStringLiteral("Studio Rossi"), QString(), QString(), QString(),
                                QStringLiteral("2023")}),
              EsitoNuovaAzienda::Creata);
    for (const char* estraneo : {"rr", "www", "note.txt", "tmpdataz.ISM", "2026AB.db.lck"})
        scrivifile(path(estraneo), "x");
    messaggiotest::pulisci();
    EXPECT_EQ(effettuabackup(dati(true), nullptr), EsitoBackup::Effettuato);
    EXPECT_EQ(ordinati(vocizip(zip())), (std::vector<std::string>{"2023AC.db", "2026AB.db", "AB.db",
                                                                  "AC.db", "installazione.db"}));
    EXPECT_EQ(leggifile(path("2026ABBK.DAT")), "16/12/2026\r\n");
    EXPECT_EQ(leggifile(path("2023ACBK.DAT")), "16/12/2026\r\n");
    archiviaperti();
}

TEST_F(Backup, AnotherCompanyIsStampedNotTheCurrentOne) {
    ASSERT_EQ(creanuovaazienda({QStringLiteral("Studio Rossi"), QString(), QString(), QString(),
                                QStringLiteral("2023")}),
              EsitoNuovaAzienda::Creata);
    messaggiotest::pulisci();
    DatiBackup d = dati(false);
    d.codice = "AC";
    d.ragionesociale = "Studio Rossi";
    d.anno = "2023";
    EXPECT_EQ(effettuabackup(d, nullptr), EsitoBackup::Effettuato);
    EXPECT_EQ(ordinati(vocizip(zip())), (std::vector<std::string>{"2023AC.db", "AC.db"}));
    EXPECT_TRUE(QFile::exists(cartelladati + "2023ACBK.DAT"));
    EXPECT_FALSE(QFile::exists(cartelladati + "2026ABBK.DAT"));
    // The log is the current company's.
    EXPECT_NE(leggifile(path("2026AB--.isx")).find("Effettuato backup Studio Rossi"),
              std::string::npos);
    EXPECT_EQ(letturadataz.ragione_sociale, ragionesociale);
}

TEST_F(Backup, ChoicesAndNameAreCheckedFirst) {
    struct Caso {
        QString codice, anno, nome;
        EsitoBackup esito;
        QStringList messaggi;
    };
    const QString vietati = QStringLiteral("Nel nome del file di backup non è possibile utilizzare "
                                           "i seguenti caratteri:  . * ? < > / | \"");
    std::vector<Caso> casi = {
        {"", "2026", "Backup", EsitoBackup::SceltaMancante, {}},
        {"AB", "", "Backup", EsitoBackup::SceltaMancante, {}},
        {"AB", "2026", "", EsitoBackup::NomeMancante, {}},
    };
    for (const char* nome : {"Backup.zip", "a\"b", "a*b", "a?b", "a<b", "a>b", "../x", "a|b"})
        casi.push_back(
            {"AB", "2026", QString::fromUtf8(nome), EsitoBackup::NomeNonValido, {vietati}});
    for (const auto& c : casi) {
        messaggiotest::pulisci();
        DatiBackup d = dati(true);
        d.codice = c.codice;
        d.anno = c.anno;
        d.nome = c.nome;
        EXPECT_EQ(effettuabackup(d, nullptr), c.esito) << c.nome.toStdString();
        EXPECT_EQ(testi(), c.messaggi) << c.nome.toStdString();
    }
    EXPECT_TRUE(QDir(cartelladati + "salvataggi").isEmpty());
    EXPECT_FALSE(QFile::exists(cartelladati + "2026ABBK.DAT"));
    archiviaperti();
}

TEST_F(Backup, WithoutLibzipTheBackupSaysTheLibraryIsMissing) {
    if (!testsupport::senza(testsupport::libzip))
        return testsupport::rieseguisenza(testsupport::libzip);
    ASSERT_FALSE(libzipdisponibile());
    EXPECT_EQ(effettuabackup(dati(true), nullptr), EsitoBackup::Fallito);
    EXPECT_EQ(testi(), QStringList({"Il backup non è stato effettuato: manca la libreria libzip, "
                                    "che scrive i file di backup"}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(zip())));
    archiviaperti();
}

TEST_F(Backup, ASlotThatChangedStopsTheBackup) {
    DatiBackup d = dati(true);
    d.ragionesociale = "Altra azienda";
    EXPECT_EQ(effettuabackup(d, nullptr), EsitoBackup::LetturaFallita);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_TRUE(messaggiotest::mostrati()[0].testo.contains("Posizione:  1294"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(zip())));
    archiviaperti();
}

TEST_F(Backup, AFailedBackupKeepsThePreviousZipAndWritesNoDate) {
    ASSERT_EQ(effettuabackup(dati(true), nullptr), EsitoBackup::Effettuato);
    const std::string precedente = leggifile(zip());
    riempiarchivi(anno, codice, "dopo");
    dataodierna = QStringLiteral("17/12/2026");
    for (const char* fase : {"copia", "zip", "verifica", "sostituzione"}) {
        SCOPED_TRACE(fase);
        messaggiotest::pulisci();
        backuptest::guasto = [fase](const char* f) { return std::string(f) == fase; };
        EXPECT_EQ(effettuabackup(dati(true), nullptr), EsitoBackup::Fallito);
        EXPECT_EQ(testi(), QStringList({"Il backup non è stato effettuato"}));
        EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
        EXPECT_EQ(leggifile(zip()), precedente);
        EXPECT_EQ(salvataggi(), QStringList{"Backup AB.zip"});
        EXPECT_EQ(leggifile(path("2026ABBK.DAT")), "16/12/2026\r\n");
        archiviaperti();
    }
    const std::string log = leggifile(path("2026AB--.isx"));
    EXPECT_EQ(log.find("Effettuato backup"), log.rfind("Effettuato backup"));
}

// A zip in place is made, whatever the disk says after (the folder's sync after the rename):
// the disk's warning, then the confirmation and the dates; a failure before (the zip's own
// sync) keeps the previous zip and writes no date.
TEST_F(Backup, AZipInPlaceIsMadeWithTheDisksWarningOneNotYetIsNot) {
    ASSERT_EQ(effettuabackup(dati(true), nullptr), EsitoBackup::Effettuato);
    const std::string cartella = path("salvataggi");
    const struct {
        bool cartella; // the folder's sync fails, else the zip's own
        int errore;
    } casi[] = {{false, EIO}, {false, ENOSPC}, {true, EIO}, {true, ENOSPC}};
    int giorno = 17;
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.errore) + (c.cartella ? " cartella" : " zip"));
        const std::string precedente = leggifile(zip());
        const std::string timbro = leggifile(path("2026ABBK.DAT"));
        riempiarchivi(anno, codice, "dopo " + std::to_string(giorno));
        dataodierna = QStringLiteral("%1/12/2026").arg(giorno++);
        messaggiotest::pulisci();
        sistemafile::guastosincronizza([&](const std::string& p, bool dellacartella) {
            const bool colpito = c.cartella ? dellacartella && p == cartella : p == provvisorio();
            return colpito ? c.errore : 0;
        });
        const EsitoBackup esito = effettuabackup(dati(true), nullptr);
        sistemafile::guastosincronizza(nullptr);
        EXPECT_EQ(salvataggi(), QStringList{"Backup AB.zip"});
        archiviaperti();
        if (!c.cartella) {
            EXPECT_EQ(esito, EsitoBackup::Fallito);
            EXPECT_EQ(testi(), QStringList({"Il backup non è stato effettuato"}));
            EXPECT_EQ(leggifile(zip()), precedente);
            EXPECT_EQ(leggifile(path("2026ABBK.DAT")), timbro);
            continue;
        }
        EXPECT_EQ(esito, EsitoBackup::Effettuato);
        EXPECT_EQ(testi(),
                  QStringList({QStringLiteral("Il file ") +
                                   QDir::toNativeSeparators(QString::fromStdString(zip())) +
                                   QStringLiteral(" è stato salvato, ma il disco ha "
                                                  "segnalato un errore: controllare il "
                                                  "disco e farne al più presto una "
                                                  "copia di sicurezza."),
                               fatto()}));
        EXPECT_NE(leggifile(zip()), precedente);
        EXPECT_EQ(leggifile(path("2026ABBK.DAT")), dataodierna.toStdString() + "\r\n");
    }
}

// The date of the backup, a file like any other, not saved is told; the backup stays made.
TEST_F(Backup, AStampTheDiskRefusesIsTold) {
    ASSERT_EQ(effettuabackup(dati(false), nullptr), EsitoBackup::Effettuato);
    dataodierna = QStringLiteral("17/12/2026");
    EsitoBackup esito = EsitoBackup::Fallito;
    ASSERT_NO_FATAL_FAILURE(testsupport::nonsalvatodetto(
        cartelladati + "2026ABBK.DAT", [&] { esito = effettuabackup(dati(false), nullptr); }));
    EXPECT_EQ(esito, EsitoBackup::Effettuato);
    archiviaperti();
}

// The check after zipping reads the zip on disk, not what was meant to go in it: a zip damaged
// on its way to the disk, or a database that fails its integrity check, fails the backup.
TEST_F(Backup, TheCheckCatchesADamagedZipOrDatabase) {
    ASSERT_EQ(effettuabackup(dati(true), nullptr), EsitoBackup::Effettuato);
    const std::string precedente = leggifile(zip());
    for (int i = 0; i < 300; ++i) {
        RecPc conto;
        conto.descrizione = QString::asprintf("Conto %03d con un nome lungo", i);
        ASSERT_EQ(scrivirecord(hpc, QString::asprintf("%05d", 100 + i), conto, vmx::PutInsert), 0);
    }
    struct Caso {
        const char* nome;
        std::function<void(std::string&)> danneggia;
    };
    const std::vector<Caso> casi = {
        {"flipped byte", [](std::string& b) { b[b.size() / 3] ^= 0x5a; }},
        {"cut short", [](std::string& b) { b.resize(b.size() - 100); }},
        {"central directory", [](std::string& b) { b[b.rfind("PK\x01\x02") + 16] ^= 1; }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        messaggiotest::pulisci();
        bool danneggiato = false;
        backuptest::guasto = [&](const char* fase) {
            if (std::string(fase) != "verifica") return false;
            const std::string scritto = provvisorio();
            EXPECT_NE(scritto, "");
            std::string byte = leggifile(scritto);
            c.danneggia(byte);
            scrivifile(scritto, byte);
            danneggiato = true;
            return false;
        };
        EXPECT_EQ(effettuabackup(dati(true), nullptr), EsitoBackup::Fallito);
        EXPECT_TRUE(danneggiato);
        EXPECT_EQ(testi(), QStringList({"Il backup non è stato effettuato"}));
        EXPECT_EQ(leggifile(zip()), precedente);
    }
    backuptest::guasto = nullptr;

    // A page of the year's database overwritten behind SQLite's back.
    chiudiarchiviaperti({0, 0, 0, 0, 0});
    faultvfs::damageTable(path("2026AB.db"), "pc");
    riapriarchiviaperti({0, 0, 0, 0, 0});
    messaggiotest::pulisci();
    EXPECT_EQ(effettuabackup(dati(true), nullptr), EsitoBackup::Fallito);
    EXPECT_EQ(leggifile(zip()), precedente);
    EXPECT_EQ(salvataggi(), QStringList{"Backup AB.zip"});
}

// A power cut at any sync of a backup, the last right after its answer: the zip is the
// previous one or the new one, and the new one once the backup said it was done.
TEST_F(Backup, APowerCutLeavesThePreviousZipOrTheNewAndTheNewOnceAnswered) {
    ASSERT_EQ(effettuabackup(dati(true), nullptr), EsitoBackup::Effettuato);
    const std::string precedente = leggifile(zip());
    riempiarchivi(anno, codice, "dopo");
    messaggiotest::pulisci();
    sistemafile::sorveglia(path("salvataggi"));
    ASSERT_EQ(effettuabackup(dati(true), nullptr), EsitoBackup::Effettuato);
    const sistemafile::Immagine risposta = sistemafile::immagine();
    const std::vector<sistemafile::Immagine> immagini = sistemafile::smetti();
    const std::string nuovo = leggifile(zip());
    ASSERT_NE(nuovo, precedente);
    for (const sistemafile::Immagine& i : immagini) {
        const auto trovato = i.find("Backup AB.zip");
        ASSERT_NE(trovato, i.end());
        EXPECT_TRUE(trovato->second == precedente || trovato->second == nuovo);
    }
    ASSERT_TRUE(risposta.count("Backup AB.zip"));
    EXPECT_TRUE(risposta.at("Backup AB.zip") == nuovo);
}

// A backup killed while zipping (the zip library writing its own temporary) or before the swap
// leaves the previous zip; the next backup clears what it left, and the user's own files
// beside the zip stay, whatever their names.
TEST_F(Backup, AKilledBackupsLeftoverGoesWithTheNextAndTheUsersFilesStay) {
    ASSERT_EQ(effettuabackup(dati(true), nullptr), EsitoBackup::Effettuato);
    const QStringList utente{"Backup AB.zip.tmp", "Backup AB.zip.backup", "Backup AB.zip.Ab12Cd",
                             "Backup AB.zip.vecchio.tmp"};
    for (const QString& nome : utente)
        scrivifile(path(("salvataggi/" + nome).toStdString()), "dell'utente");
    struct Caso {
        const char* nome;
        bool durantezip;
    };
    for (const Caso& c : {Caso{"while zipping", true}, Caso{"before the swap", false}}) {
        SCOPED_TRACE(c.nome);
        const std::string precedente = leggifile(zip());
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            backuptest::guasto = [&](const char* fase) {
                if (!c.durantezip && std::string(fase) == "sostituzione") raise(SIGKILL);
                return false;
            };
            effettuabackup(dati(true), [&](int fatto) {
                if (c.durantezip && fatto > 0) raise(SIGKILL);
            });
            _exit(0);
        }
        int stato = 0;
        ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
        ASSERT_TRUE(WIFSIGNALED(stato));
        EXPECT_TRUE(leggifile(zip()) == precedente);
        QStringList lasciati = salvataggi();
        for (const QString& nome : utente + QStringList{"Backup AB.zip"})
            lasciati.removeOne(nome);
        // The backup's own, which it held, and named after it the zip, or while zipping the
        // zip library's own temporary.
        lasciati.sort();
        ASSERT_EQ(lasciati.size(), 2) << lasciati.join(" ").toStdString();
        EXPECT_TRUE(lasciati[0].endsWith(".tmp")) << lasciati[0].toStdString();
        EXPECT_EQ(lasciati[1].startsWith(lasciati[0] + ".zip."), c.durantezip)
            << lasciati[1].toStdString();
        EXPECT_TRUE(lasciati[1].startsWith(lasciati[0] + ".zip")) << lasciati[1].toStdString();
        messaggiotest::pulisci();
        ASSERT_EQ(effettuabackup(dati(true), nullptr), EsitoBackup::Effettuato);
        QStringList attesi = utente;
        attesi << "Backup AB.zip";
        attesi.sort();
        EXPECT_EQ(salvataggi(), attesi);
        for (const QString& nome : utente)
            EXPECT_EQ(leggifile(path(("salvataggi/" + nome).toStdString())), "dell'utente");
    }
}

// Another workstation registers pairs of rows ("iv" and "pp", one transaction each) while the
// backup runs: the zip holds whole registrations only, in a database that passes its check. On
// disk, as a real data folder: the writer is killed at the end.
using BackupSuDisco = testsupport::SuDisco<Backup>;

TEST_F(BackupSuDisco, ABackupTakenWhileAnotherProcessRegistersIsConsistent) {
    chiudiarchiviaperti({0, 0, 0, 0, 0}); // the child must start with no connection of ours
    ASSERT_FALSE(VmxScopeInUse(path("2026AB.db")));
    int pronto[2];
    ASSERT_EQ(pipe(pronto), 0);
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        int32_t iv = 0, pp = 0;
        apriarchivio(cartelladati + "2026ABiv", iv, passwordarchivio);
        apriarchivio(cartelladati + "2026ABpp", pp, passwordarchivio);
        for (int i = 1; i < 100000; ++i) {
            const QString chiave = QString::asprintf("%08d", i);
            RecIv riga;
            riga.cliente = QStringLiteral("00051");
            RecPp pagamento;
            pagamento.data_registrazione = QStringLiteral("20260101");
            VmxBegin(iv);
            scrivirecord(iv, chiave, riga, vmx::PutInsert);
            scrivirecord(pp, chiave, pagamento, vmx::PutInsert);
            VmxCommit(iv);
            usleep(500);
            if (i == 20 && write(pronto[1], "r", 1) != 1) _exit(2);
        }
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(pronto[0], &c, 1), 1);
    riapriarchiviaperti({0, 0, 0, 0, 0});
    const EsitoBackup esito = effettuabackup(dati(false), nullptr);
    kill(figlio, SIGKILL);
    waitpid(figlio, nullptr, 0);
    close(pronto[0]);
    close(pronto[1]);
    ASSERT_EQ(esito, EsitoBackup::Effettuato);

    const std::string copia = path("copia.db");
    scrivifile(copia, estraivoce(zip(), "2026AB.db"));
    std::string messaggio;
    EXPECT_EQ(VmxCheckDatabase(copia, messaggio), 0) << messaggio;
    const Contenuto dentro = contenuto(copia);
    EXPECT_GE(dentro.at("iv").size(), 20u);
    EXPECT_EQ(dentro.at("iv").size(), dentro.at("pp").size());
}

// The saves of another workstation (a host of its own) on a share whose locks are each
// workstation's own, every lock granted at once: each save one transaction that writes a
// payment under the next number and that number into its counter. The other workstation is
// held at one step of a save (before its commit, its journal synced, the database synced, the
// journal's removal that commits) while a backup is asked: the backup waits for it, asking
// whether to go on waiting, and the other goes on when told to. Each zip, restored, holds every
// save answered before the backup began, its counter agreeing with its rows, and passes the
// database's check; every save answered done is in the archive.
class BackupSuCondivisione : public BackupSuDisco {
protected:
    void SetUp() override {
        BackupSuDisco::SetUp();
        vmx::detail::setAnnouncementTimes(std::chrono::milliseconds(1000),
                                          std::chrono::milliseconds(50));
        impostaattesaarchivi(5, 200);
        sistemafile::suunacondivisione(true);
        sistemafile::blocchi(sistemafile::Blocchi::Locali);
        sistemafile::blocchiprocesso(sistemafile::Blocchi::Locali);
    }
    void TearDown() override {
        sistemafile::blocchi(sistemafile::Blocchi::Condivisi);
        sistemafile::blocchiprocesso(sistemafile::Blocchi::Condivisi);
        sistemafile::suunacondivisione(false);
        impostaattesaarchivi(50, 10000);
        vmx::detail::setAnnouncementTimes(std::chrono::milliseconds(10000),
                                          std::chrono::milliseconds(1000));
        BackupSuDisco::TearDown();
    }
};

// The steps of a save at which the other workstation is held.
enum PassoSalvataggio { PrimaDelCommit, GiornaleScritto, DatabaseScritto, RimozioneGiornale };

// In the child: saves until told to stop ('q'); a digit holds the next save at that step until
// 'g'. Each save answered done sends its number.
[[noreturn]] void salvataggialtrui(int ordini, int tenuto, int fatti) {
    sistemafile::nomepostazione("postazione2");
    int32_t pr = 0, pp = 0;
    if (apriarchivio(cartelladati + "2026ABpr", pr, passwordarchivio) != 0 ||
        apriarchivio(cartelladati + "2026ABpp", pp, passwordarchivio) != 0)
        _exit(2);
    int passo = -1;
    for (int32_t numero = 1;;) {
        pollfd ordine{ordini, POLLIN, 0};
        char c = 0;
        if (poll(&ordine, 1, 0) == 1 && read(ordini, &c, 1) == 1) {
            if (c == 'q') _exit(0);
            passo = c - '0';
        }
        bool fermato = false;
        const auto ferma = [&](int qui) {
            if (qui != passo || fermato) return;
            fermato = true;
            char g = 0;
            if (write(tenuto, "p", 1) != 1 || read(ordini, &g, 1) != 1 || g != 'g') _exit(3);
        };
        sistemafile::guastosincronizza([&](const std::string& file, bool cartella) {
            if (!cartella && file.ends_with("2026AB.db-journal")) ferma(GiornaleScritto);
            if (!cartella && file.ends_with("2026AB.db")) ferma(DatabaseScritto);
            return 0;
        });
        sistemafile::guastorimozione([&](const std::string& file) {
            if (file.ends_with("2026AB.db-journal")) ferma(RimozioneGiornale);
            return 0;
        });
        int16_t stato = 0;
        {
            vmx::Transaction transazione(pp);
            stato = transazione.status();
            RecPr contatore;
            contatore.valore = numero;
            if (stato == 0) stato = scrivirecord(pr, "pp", contatore, vmx::PutInsertOrReplace);
            RecPp pagamento;
            pagamento.data_registrazione = QStringLiteral("20260101");
            if (stato == 0) stato = scrivirecord(pp, chiaveotto(numero), pagamento, vmx::PutInsert);
            if (stato == 0) ferma(PrimaDelCommit);
            if (stato == 0) stato = transazione.commit();
        }
        sistemafile::guastosincronizza({});
        sistemafile::guastorimozione({});
        if (fermato) passo = -1;
        if (stato == 0) {
            if (write(fatti, &numero, sizeof numero) != sizeof numero) _exit(4);
            ++numero;
        } else if (stato != vmx::LocksNotShared) {
            _exit(10 + stato); // only a save that met the backup's may be refused
        }
        usleep(20000);
    }
}

// The payments' numbers in the database of the folder, and its counter's value.
std::set<int32_t> pagamenti(const QString& cartella, int32_t* contatore = nullptr) {
    std::set<int32_t> numeri;
    int32_t pp = 0, pr = 0;
    EXPECT_EQ(apriarchivio(cartella + "2026ABpp", pp, passwordarchivio), 0);
    VmxBOF(pp, 0);
    RecPp pagamento;
    QString chiave;
    while (leggirecord(pp, 0, vmx::ModeNext, QString(), pagamento, nullptr, &chiave) == 0)
        numeri.insert(chiave.toInt());
    VmxClose(pp);
    if (contatore) {
        EXPECT_EQ(apriarchivio(cartella + "2026ABpr", pr, passwordarchivio), 0);
        RecPr letto;
        *contatore = leggirecord(pr, 0, vmx::ModeEqual, QStringLiteral("pp"), letto) == 0
                         ? letto.valore
                         : -1;
        VmxClose(pr);
    }
    return numeri;
}

// The numbers the child has sent so far, without waiting.
void ricevuti(int fatti, std::set<int32_t>& numeri) {
    int32_t numero = 0;
    while (read(fatti, &numero, sizeof numero) == sizeof numero)
        numeri.insert(numero);
}

TEST_F(BackupSuCondivisione, ABackupWaitsForAnotherWorkstationsSaveAndHoldsEveryOneAnswered) {
    chiudiarchiviaperti({0, 0, 0, 0, 0}); // the child must start with no connection of ours
    // A child that ended is told by a write to it that fails, not by a signal.
    const auto sigpipe = std::signal(SIGPIPE, SIG_IGN);
    int ordini[2], tenuto[2], fatti[2];
    ASSERT_EQ(pipe(ordini), 0);
    ASSERT_EQ(pipe(tenuto), 0);
    ASSERT_EQ(pipe2(fatti, O_NONBLOCK), 0);
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        for (int fd : {ordini[1], tenuto[0], fatti[0]}) // the parent's ends are its own
            close(fd);
        salvataggialtrui(ordini[0], tenuto[1], fatti[1]);
    }
    // A child that ends is seen as the end of its pipes.
    for (int fd : {ordini[0], tenuto[1], fatti[1]})
        close(fd);
    const auto finito = [&] {
        int stato = 0;
        close(ordini[1]);
        EXPECT_EQ(waitpid(figlio, &stato, 0), figlio);
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << stato;
        close(tenuto[0]);
        std::signal(SIGPIPE, sigpipe);
    };
    riapriarchiviaperti({0, 0, 0, 0, 0});
    std::set<int32_t> risposti;
    for (const PassoSalvataggio passo :
         {PrimaDelCommit, GiornaleScritto, DatabaseScritto, RimozioneGiornale}) {
        SCOPED_TRACE(passo);
        const char cifra = static_cast<char>('0' + passo);
        char p = 0;
        if (write(ordini[1], &cifra, 1) != 1 || read(tenuto[0], &p, 1) != 1) {
            ADD_FAILURE() << "the other workstation ended";
            finito();
            close(fatti[0]);
            return;
        }
        ricevuti(fatti[0], risposti);
        const std::set<int32_t> prima = risposti;
        bool lasciato = false;
        messaggiotest::attiva(); // the answers left from the step before go too
        messaggiotest::accoda(RispostaSi, [&] { lasciato = write(ordini[1], "g", 1) == 1; });
        for (int i = 0; i < 20; ++i)
            messaggiotest::accoda(RispostaSi);
        const EsitoBackup esito = effettuabackup(dati(false), nullptr);
        if (!lasciato) {
            EXPECT_EQ(write(ordini[1], "g", 1), 1);
        }
        EXPECT_EQ(esito, EsitoBackup::Effettuato);
        const QStringList mostrati = testi();
        ASSERT_FALSE(mostrati.isEmpty());
        EXPECT_EQ(mostrati[0], QStringLiteral("L'archivio \"2026AB.db\" è in uso su un'altra "
                                              "postazione.\rContinuare ad attendere?"));
        EXPECT_EQ(mostrati.back(), fatto());

        const QString copie = cartelladati + QStringLiteral("copia%1/").arg(passo);
        ASSERT_TRUE(QDir().mkpath(copie));
        scrivifile((copie + "2026AB.db").toStdString(), estraivoce(zip(), "2026AB.db"));
        std::string messaggio;
        EXPECT_EQ(VmxCheckDatabase((copie + "2026AB.db").toStdString(), messaggio), 0) << messaggio;
        int32_t contatore = 0;
        const std::set<int32_t> nelzip = pagamenti(copie, &contatore);
        EXPECT_TRUE(std::includes(nelzip.begin(), nelzip.end(), prima.begin(), prima.end()));
        EXPECT_EQ(static_cast<size_t>(contatore), nelzip.size());
        EXPECT_TRUE(nelzip.empty() || *nelzip.rbegin() == contatore);
    }
    EXPECT_EQ(write(ordini[1], "q", 1), 1);
    finito(); // the numbers it sent stay in the pipe
    ricevuti(fatti[0], risposti);
    close(fatti[0]);
    int32_t contatore = 0;
    const std::set<int32_t> dentro = pagamenti(cartelladati, &contatore);
    EXPECT_EQ(dentro, risposti);
    EXPECT_EQ(static_cast<size_t>(contatore), risposti.size());
    std::string messaggio;
    chiudiarchiviaperti({0, 0, 0, 0, 0});
    EXPECT_EQ(VmxCheckDatabase(path("2026AB.db"), messaggio), 0) << messaggio;
    EXPECT_TRUE(QDir(cartelladati).entryList({"*.writer"}, QDir::Files).isEmpty());
    riapriarchiviaperti({0, 0, 0, 0, 0});
}

} // namespace
