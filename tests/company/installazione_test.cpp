/*
 * Checks how a data folder becomes a working installation: the archives made with their first
 * contents, the PDF manual copied from the program folder and the PDF reader looked for on the
 * PATH. The fixture points the global cartelladati at a test folder with no company open; a test
 * then calls one of the prepara functions and reads the archives or files back. The functions that
 * supply default records serve as expected values, and some are also tested alone. The parameters
 * must exist and be loaded in letturaparam before preparalettorepdf runs.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/rec_param.h"
#include "common/rec_ufficio.h"
#include "common/shared.h"
#include "company/installazione.h"
#include "support/archivio.h"
#include "support/datafolder.h"
#include "support/salvataggioguasto.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

class Installazione : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        cartelladati = QString::fromStdString(folder());
        // These are program globals that a test run earlier in the same process may have filled;
        // cleared, they stand for a start with no company and no year chosen.
        codiceazienda.clear();
        annolavoro.clear();
    }

    // Every record of an installation archive in key order, with its key.
    template <typename R> std::vector<std::pair<QString, R>> tutti(const char* codice) {
        return testsupport::recordinordine<R>(nomeinstallazione(codice));
    }

    // Captures messages for the life of each test, so a message box cannot stop the run and the
    // tests can ask that none was shown.
    messaggiotest::Ambito hook;
};

TEST(CodiciAziende, TheRegisterHas380SlotsFirstLetterMajor) {
    const QStringList codici = codiciaziende();
    ASSERT_EQ(codici.size(), 380);
    EXPECT_EQ(codici.first(), "AB");
    EXPECT_EQ(codici[1], "AC");
    // Each first letter takes 20 places, the Italian alphabet without A: index 18 is V, 19 is Z,
    // and 20 starts again with BB. Nineteen first letters, the alphabet without O and V, give 19 x
    // 20 = 380.
    EXPECT_EQ(codici[18], "AV");
    EXPECT_EQ(codici[19], "AZ");
    EXPECT_EQ(codici[20], "BB");
    EXPECT_EQ(codici.last(), "ZZ");
    EXPECT_EQ(QSet<QString>(codici.begin(), codici.end()).size(), 380);
    for (const QString& c : codici) {
        EXPECT_FALSE(c.startsWith('O') || c.startsWith('V') || c.endsWith('A')) << c.toStdString();
    }
}

TEST_F(Installazione, AnEmptyFolderGetsEveryArchiveWithItsContents) {
    preparainstallazione();
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    const auto slot = tutti<RecDataz>("dataz");
    ASSERT_EQ(slot.size(), 380u);
    const QStringList codici = codiciaziende();
    for (size_t i = 0; i < slot.size(); ++i) {
        // tutti reads in key order and must meet the codes in the order of codiciaziende(), with a
        // blank record in each: a slot is free until a company takes it.
        EXPECT_EQ(slot[i].first, codici[static_cast<int>(i)]);
        EXPECT_EQ(slot[i].second, RecDataz{}) << slot[i].first.toStdString();
    }

    const auto iva = tutti<RecCiva>("civa");
    ASSERT_EQ(iva.size(), 25u);
    EXPECT_EQ(iva[0].first, "0");
    // Keys run 0, 01, 02 up to 24: the first has one digit and still sorts before 01, so the
    // default code 22 is the first record read.
    EXPECT_EQ(iva[1].first, "01");
    EXPECT_EQ(iva[24].first, "24");
    EXPECT_EQ(iva[0].second.codice, "22");
    EXPECT_EQ(iva[0].second.aliquota, 22.0);
    EXPECT_EQ(iva[24].second, RecCiva{});

    const auto pagamenti = tutti<RecCpag>("cpag");
    ASSERT_FALSE(pagamenti.empty());
    EXPECT_EQ(pagamenti[0].first, "0001");
    // Only two fields are set and the whole record is compared, so a stray value in another field
    // of the first term fails the test.
    RecCpag vista;
    vista.pag_descrizione = QStringLiteral("Rimessa diretta a vista");
    vista.pag_tipo = QStringLiteral("rd");
    EXPECT_EQ(pagamenti[0].second, vista);

    const auto parametri = tutti<RecParam>("param");
    ASSERT_EQ(parametri.size(), 1u);
    EXPECT_EQ(parametri[0].first, "1");
    EXPECT_EQ(parametri[0].second, parametriinstallazione());

    const auto notes = tutti<RecParnot>("parnot");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].first, "1");
    EXPECT_EQ(notes[0].second, notesinstallazione());

    EXPECT_TRUE(tutti<RecNn>("nn").empty());
    EXPECT_TRUE(tutti<RecGg>("gg").empty());
    // The standard layout to print fee notes and invoices through.
    const auto moduli = tutti<RecModulo2>("modulo2");
    ASSERT_EQ(moduli.size(), 1u);
    EXPECT_EQ(moduli[0].first, "Modulo standard");
    EXPECT_FALSE(tutti<RecModulo2c>("modulo2c").empty());
    EXPECT_FALSE(tutti<RecModulo2r>("modulo2r").empty());
    EXPECT_TRUE(tutti<RecShh>("shh").empty());
}

TEST_F(Installazione, TheOpenersOfTheProgramFindWhatTheyExpect) {
    preparainstallazione();
    // The keyed lookups the windows make: a VAT code by its code, a term by its description,
    // a free slot staying out of the name index.
    apriciva(0);
    ASSERT_EQ(statoarchivio, 0);
    // Index 0 goes by record key, index 1 by a field of the record: here the VAT code NC, further
    // on the description of the payment term.
    EXPECT_EQ(leggirecord(hciva, 1, vmx::ModeEqual, QStringLiteral("NC"), letturaciva), 0);
    EXPECT_EQ(letturaciva.descrizione, "N.imp. art. 41");
    EXPECT_EQ(leggirecord(hciva, 1, vmx::ModeEqual, QStringLiteral("2I"), letturaciva), 0);
    EXPECT_EQ(letturaciva.aliquota, 22.0);
    EXPECT_EQ(letturaciva.indetraibile, 100);
    chiudiciva(0);

    apricpag();
    ASSERT_EQ(statoarchivio, 0);
    EXPECT_EQ(
        leggirecord(hcpag, 1, vmx::ModeEqual, QStringLiteral("Bonifico bancario"), letturacpag), 0);
    EXPECT_EQ(letturacpag.pag_tipo, "");
    EXPECT_EQ(letturacpag.pag_rate, 0);
    EXPECT_EQ(leggirecord(hcpag, 1, vmx::ModeEqual,
                          QStringLiteral("Ricevuta bancaria 30/60 gg fine mese"), letturacpag),
              0);
    EXPECT_EQ(letturacpag.pag_tipo, "rb");
    EXPECT_EQ(letturacpag.pag_rate, 2);
    EXPECT_EQ(letturacpag.pag_salto, 1);
    EXPECT_EQ(letturacpag.pag_scadenza, 30);
    chiudicpag();

    apridataz(0);
    RecDataz nessuna;
    VmxBOF(hdataz, 1);
    EXPECT_EQ(leggirecord(hdataz, 1, vmx::ModeNext, QString(), nessuna), vmx::NotFound);
    chiudidataz(0);

    apriparam();
    ASSERT_EQ(leggirecord(hparam, 0, vmx::ModeEqual, QStringLiteral("1"), letturaparam), 0);
    chiudiparam();
    EXPECT_EQ(letturaparam.pg_carattere_stampa, "Courier New");
    EXPECT_EQ(letturaparam.pg_dimensioni_carattere, 10);
    EXPECT_EQ(letturaparam.pg_lunghezza_modulo, 65);
    EXPECT_EQ(letturaparam.pg_margine_sinistro, 15);
    EXPECT_EQ(letturaparam.pg_margine_alto, 10);
    EXPECT_EQ(letturaparam.pg_mostra_toolbar, 1);
    EXPECT_EQ(letturaparam.pg_mostra_barra_stato, 1);
    EXPECT_EQ(letturaparam.pg_giorni_backup, 7);
    EXPECT_EQ(letturaparam.pg_zoom, "100");
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

TEST_F(Installazione, ArchivesThatExistAreLeftAsTheyAre) {
    preparainstallazione();
    apriparam();
    ASSERT_EQ(leggirecord(hparam, 0, vmx::ModeEqual, QStringLiteral("1"), letturaparam), 0);
    // PutReplace writes the whole record, so the changed font goes into a copy of what was read
    // and the other fields keep their values.
    scritturaparam = letturaparam;
    scritturaparam.pg_carattere_stampa = QStringLiteral("Lucida Console");
    ASSERT_EQ(scrivirecord(hparam, QStringLiteral("1"), scritturaparam, vmx::PutReplace), 0);
    chiudiparam();
    ASSERT_EQ(VmxKill(nomeinstallazione(QStringLiteral("civa")).toStdString()), 0);
    // Layouts the user deleted are not put back.
    for (const char* codice : {"modulo2", "modulo2c", "modulo2r"}) {
        const QString nome = nomeinstallazione(QString::fromLatin1(codice));
        ASSERT_EQ(VmxKill(nome.toStdString()), 0);
    }
    // An empty archive differs from a missing one: a missing modulo2 is made with the standard
    // layout, while these three exist without records and must stay so.
    ASSERT_EQ(creaarchivio<RecModulo2>(nomeinstallazione(QStringLiteral("modulo2"))), 0);
    ASSERT_EQ(creaarchivio<RecModulo2c>(nomeinstallazione(QStringLiteral("modulo2c"))), 0);
    ASSERT_EQ(creaarchivio<RecModulo2r>(nomeinstallazione(QStringLiteral("modulo2r"))), 0);

    preparainstallazione();
    EXPECT_TRUE(tutti<RecModulo2>("modulo2").empty());
    const auto parametri = tutti<RecParam>("param");
    ASSERT_EQ(parametri.size(), 1u);
    EXPECT_EQ(parametri[0].second.pg_carattere_stampa, "Lucida Console");
    EXPECT_EQ(tutti<RecCiva>("civa").size(), 25u);
    EXPECT_EQ(tutti<RecDataz>("dataz").size(), 380u);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

TEST_F(Installazione, AFolderThatIsNotThereIsNotMadeAnInstallation) {
    // Neither server nor tarvo exists. Creating the path would put a new, empty installation where
    // the real folder is perhaps only out of reach, so the call must make nothing and show
    // nothing.
    cartelladati = QString::fromStdString(path("server/tarvo/"));
    preparainstallazione();
    EXPECT_FALSE(QDir(cartelladati).exists());
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

TEST(NotesInstallazione, FiveNotebookTabsAndEightCardsAreCaptionedAndColoured) {
    const RecParnot r = notesinstallazione();
    // The bounds go past both ranges: 0, 9 and 10 must be blank for both, 6 to 8 captioned for
    // cards alone. Comparing two booleans catches a missing caption as well as one too many.
    for (int i = 0; i <= 10; ++i) {
        const bool notebook = i >= 1 && i <= 5;
        const bool card = i >= 1 && i <= 8;
        EXPECT_EQ(!r.pn_etichetta_notebook[i].isEmpty(), notebook) << i;
        EXPECT_EQ(r.pn_colore_notebook[i] != 0, notebook) << i;
        EXPECT_EQ(r.pn_coloreetichetta_notebook[i] != 0, notebook) << i;
        EXPECT_EQ(!r.pn_etichetta_notecards[i].isEmpty(), card) << i;
        EXPECT_EQ(r.pn_colore_notecards[i] != 0, card) << i;
        EXPECT_EQ(r.pn_coloreetichetta_notecards[i] != 0, card) << i;
        if (notebook) {
            EXPECT_TRUE(r.pn_coloreetichetta_notebook[i] == 1 ||
                        r.pn_coloreetichetta_notebook[i] == 2);
        }
    }
}

TEST(CodiciIvaInstallazione, TheUsualItalianCodesComeFirst) {
    struct Atteso {
        const char* codice;
        double aliquota;
        int16_t indetraibile;
    };
    const Atteso attesi[] = {{"22", 22, 0},   {"10", 10, 0},   {"5", 5, 0},   {"4", 4, 0},
                             {"E", 0, 0},     {"X", 0, 0},     {"N8", 0, 0},  {"N9", 0, 0},
                             {"NC", 0, 0},    {"FC", 0, 0},    {"RC", 0, 0},  {"FF", 0, 0},
                             {"2I", 22, 100}, {"1I", 10, 100}, {"4I", 4, 100}};
    const auto righe = codiciivainstallazione();
    ASSERT_EQ(righe.size(), 25u);
    for (size_t i = 0; i < righe.size(); ++i) {
        const RecCiva& r = righe[i].second;
        if (i < std::size(attesi)) {
            EXPECT_EQ(r.codice, attesi[i].codice);
            EXPECT_EQ(r.aliquota, attesi[i].aliquota) << attesi[i].codice;
            EXPECT_EQ(r.indetraibile, attesi[i].indetraibile) << attesi[i].codice;
            EXPECT_FALSE(r.descrizione.isEmpty());
            // What the VAT table window takes and saves back unchanged.
            EXPECT_LE(r.codice.size(), 2) << r.codice.toStdString();
            EXPECT_LE(r.descrizione.size(), 15) << r.descrizione.toStdString();
        } else {
            EXPECT_EQ(r, RecCiva{}) << i;
        }
    }
}

} // namespace

namespace {

void scrivifile(const QString& percorso, const QByteArray& contenuto) {
    QFile f(percorso);
    // A failed ASSERT in a helper leaves the helper only, and the calling test goes on. On success
    // the file is flushed and closed when f goes out of scope, before the caller uses it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

QByteArray leggifile(const QString& percorso) {
    QFile f(percorso);
    // An unreadable file gives an empty array, which differs from the contents the tests expect,
    // so a missing copy shows as a failed comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool datamodifica(const QString& percorso, const QDateTime& quando) {
    // setFileTime needs an open file. ReadWrite keeps the content, while WriteOnly alone would
    // empty the file and spoil the comparison of contents.
    QFile f(percorso);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(quando, QFileDevice::FileModificationTime);
}

TEST_F(Installazione, TheManualOfTheProgramFolderReachesTheDataFolder) {
    const QString programma = cartelladati + "programma/";
    ASSERT_TRUE(QDir().mkpath(programma));
    const QString nome = "manualeTarvo9professionisti.pdf";
    // None in the program folder: nothing to copy.
    preparamanuale(programma);
    EXPECT_FALSE(QFile::exists(cartelladati + nome));

    scrivifile(programma + nome, "nuovo");
    preparamanuale(programma);
    EXPECT_EQ(leggifile(cartelladati + nome), "nuovo");

    // A copy as recent as the program's stays; an older one is replaced.
    scrivifile(cartelladati + nome, "stesso");
    // The text differs from the program's manual, so it tells whether a copy took place. The dates
    // decide: an equal one keeps stesso, one a day older brings back nuovo.
    ASSERT_TRUE(datamodifica(cartelladati + nome, QFileInfo(programma + nome).lastModified()));
    preparamanuale(programma);
    EXPECT_EQ(leggifile(cartelladati + nome), "stesso");
    ASSERT_TRUE(datamodifica(cartelladati + nome, QDateTime::currentDateTime().addDays(-1)));
    preparamanuale(programma);
    EXPECT_EQ(leggifile(cartelladati + nome), "nuovo");
    // Nothing of the copy is left beside it.
    EXPECT_EQ(QDir(cartelladati).entryList({nome + ".*"}, QDir::Files), QStringList{});
}

TEST_F(Installazione, AManualTheDiskRefusesIsTold) {
    const messaggiotest::Ambito messaggi;
    const QString programma = cartelladati + "programma/";
    ASSERT_TRUE(QDir().mkpath(programma));
    const QString nome = "manualeTarvo9professionisti.pdf";
    scrivifile(programma + nome, "nuovo");
    scrivifile(cartelladati + nome, "vecchio");
    // Made a day older than the program's manual, so the copy is due and reaches the write that
    // fails.
    ASSERT_TRUE(datamodifica(cartelladati + nome, QDateTime::currentDateTime().addDays(-1)));
    ASSERT_NO_FATAL_FAILURE(
        testsupport::nonsalvatodetto(cartelladati + nome, [&] { preparamanuale(programma); }));
}

TEST_F(Installazione, TheFirstStartWritesTheReaderFoundIntoTheParameters) {
    preparainstallazione();
    const QString bin = cartelladati + "bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    scrivifile(bin + "/qpdfview", "");
    // An empty file with the execute bit is enough to be found; the reader is looked up here, not
    // started.
    QFile::setPermissions(bin + "/qpdfview",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray percorso = qgetenv("PATH");
    // PATH holds just this folder, so a reader installed on the machine running the test cannot
    // change the outcome.
    qputenv("PATH", bin.toLocal8Bit());
    // Reads the record from the archive at each call, apart from letturaparam, so memory and disk
    // can be checked separately.
    const auto parametri = [this] { return tutti<RecParam>("param").at(0).second; };

    letturaparam = parametri();
    ASSERT_TRUE(letturaparam.pg_percorso_acrobat.isEmpty());
    preparalettorepdf();
    EXPECT_EQ(letturaparam.pg_percorso_acrobat, bin + "/qpdfview");
    EXPECT_EQ(parametri().pg_percorso_acrobat, bin + "/qpdfview");
    // The rest of the record stays as it was.
    RecParam atteso = parametriinstallazione();
    atteso.pg_percorso_acrobat = bin + "/qpdfview";
    EXPECT_EQ(parametri(), atteso);

    // A reader the user chose is kept, even when another is found.
    scrivifile(bin + "/evince", "");
    QFile::setPermissions(bin + "/evince", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    preparalettorepdf();
    EXPECT_EQ(parametri().pg_percorso_acrobat, bin + "/qpdfview");

    // None on the machine: the parameters stay empty.
    qputenv("PATH", (cartelladati + "vuota").toLocal8Bit());
    // Only the copy in memory is cleared. The archive still holds the qpdfview path, so finding it
    // unchanged below shows that nothing was written when no reader was found.
    letturaparam.pg_percorso_acrobat.clear();
    preparalettorepdf();
    EXPECT_TRUE(letturaparam.pg_percorso_acrobat.isEmpty());
    EXPECT_EQ(parametri().pg_percorso_acrobat, bin + "/qpdfview");
    // PATH and letturaparam belong to the whole process, so both are reset for the tests that
    // follow.
    qputenv("PATH", percorso);
    letturaparam = RecParam{};
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

} // namespace
