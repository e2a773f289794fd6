// The recipients loaded from the register, and the saved entries of a certification.
#include "cartellaritenute.h"
#include "common/codifica.h"
#include "common/insiemefile.h"
#include "esempiocertificazione.h"
#include "support/insiemeucciso.h"
#include "support/lettureguaste.h"
#include "support/modale.h"
#include "support/sistemafile.h"
#include "support/tenuto.h"
#include "withholding/CU2016.h"
#include "withholding/ELAPRIK.h"
#include "withholding/certificazione.h"
#include "withholding/ritenute.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <cerrno>
#include <functional>
#include <memory>

namespace {

// Tests how the recipients of a certification are gathered from the withholding register, and how
// its entries are saved and read back. CaricaCertificazione fills the accounts and the register,
// takes the payee list from percipienticertificazione and hands it to totalizzaritenute, which
// returns rows of a fixed number of cells. SalvaCertificazione saves a filled-in certification as
// a pair of files named after the tax code, then compares bytes and re-read values. Its later
// tests disturb the save with kills, power cuts, failing renames and a held lock; insieme supplies
// the save and read functions that several of them share.
class CaricaCertificazione : public CartellaRitenute {
protected:
    static inline const QString rossi = QStringLiteral("70003");
    static inline const QString srl = QStringLiteral("70004");

    // The base SetUp has to run first, because hpc is used here without being opened. Two
    // registrations of Rossi under "A" add up to 1234.50 and 246.90; the one with a code for other
    // sums must stay a row of its own.
    void SetUp() override {
        CartellaRitenute::SetUp();
        RecPc p = testsupport::vocepiano(rossi, QStringLiteral("Rossi Mario"), QStringLiteral("f"),
                                         QStringLiteral("00002"));
        // The lower case and the trailing space let the test see that the row holds the code
        // trimmed and in capitals.
        p.codice_fiscale = QStringLiteral("rssmra45c12f205c ");
        p.persona_fisica = 1;
        p.cognome = QStringLiteral("Rossi");
        p.nome = QStringLiteral("Mario");
        p.sesso = QStringLiteral("M");
        p.data_nascita = QStringLiteral("12/03/1945");
        p.comune_nascita = QStringLiteral("Milano");
        p.provincia_nascita = QStringLiteral("MI");
        ASSERT_EQ(scrivirecord(hpc, rossi, p, vmx::PutInsert), 0);
        RecPc b = testsupport::vocepiano(srl, QStringLiteral("Bianchi Srl"), QStringLiteral("f"),
                                         QStringLiteral("00002"));
        b.codice_fiscale = QStringLiteral("00618280499");
        // persona_fisica is not set for this account, so the row takes its name from the account's
        // description and leaves the surname cell empty.
        b.cognome = QStringLiteral("ignored for a company");
        ASSERT_EQ(scrivirecord(hpc, srl, b, vmx::PutInsert), 0);

        scrivi(QStringLiteral("00000001"), registrazione("20150110", rossi, "A", 1000, 200));
        RecKra altre = registrazione("20150111", rossi, "A", 0, 0);
        altre.importo_lordo = 300;
        // The whole gross amount is not subject to withholding, so this registration earns its row
        // by the gross amount alone.
        altre.altre_somme_non_soggette = 300;
        altre.codice_altre_somme = QStringLiteral("1 ");
        scrivi(QStringLiteral("00000002"), altre);
        scrivi(QStringLiteral("00000003"), registrazione("20150112", srl, "L1", 500, 100));
        scrivi(QStringLiteral("00000004"), registrazione("20150113", rossi, "A", 234.5, 46.9));
        // A group with neither a gross amount nor a withholding gives no row.
        RecKra vuota = registrazione("20150114", rossi, "B", 0, 0);
        // A taxable amount is not enough for a row: no line with causal "B" may appear.
        vuota.imponibile = 50;
        scrivi(QStringLiteral("00000005"), vuota);
    }
};

// Each read of the register's walks failing in turn (the certification's payees and totals,
// the registrations of the view): what the sound run gives, or the disk's error told once and
// nothing, its status left in statoarchivio.
TEST_F(CaricaCertificazione, AListFromAReadThatFailedIsToldAndEmpty) {
    // Read once while the disk is sound. The totals case uses this copy, so it fails on its own
    // reads and not on those of the payee list.
    const QStringList percipienti = percipienticertificazione();
    const struct {
        const char* nome;
        std::function<QStringList()> leggi;
    } casi[] = {
        {"percipienti", [] { return percipienticertificazione(); }},
        {"totali",
         [&] {
             QStringList righe;
             for (const QStringList& r : totalizzaritenute(percipienti))
                 righe << r.join("|");
             return righe;
         }},
        {"registro",
         [] {
             QStringList righe;
             for (const RitenutaRegistrata& r : elencaritenute("20150101"))
                 righe << r.chiave + " " + r.percipiente + " " + cellaritenuta(r, 8);
             return righe;
         }},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The sound run must give a list of some length, or an empty one after a failure would
        // prove nothing.
        ASSERT_GT(caso.leggi().size(), 2);
        EXPECT_EQ(messaggi(), QStringList{});
        testsupport::rapportoconletture(folder(), [&]() -> std::optional<QStringList> {
            const QStringList lette = caso.leggi();
            // The status decides, not the list: an empty list could also come from a register
            // without entries. The nullopt tells the helper that the failure was noticed.
            if (statoarchivio == 0) return lette;
            EXPECT_EQ(lette, QStringList{});
            return std::nullopt;
        });
    }
}

TEST_F(CaricaCertificazione, OneRowPerPayeeCausalAndCodeInThePayeesOrder) {
    const QStringList percipienti = percipienticertificazione();
    // Thirty spaces stand between name and account code whatever the name's length. The list goes
    // by name, so 70004 comes before 70003.
    const QString trenta(30, QLatin1Char(' '));
    EXPECT_EQ(percipienti,
              QStringList({"Bianchi Srl" + trenta + srl, bianchi + trenta + codicebianchi,
                           "Rossi Mario" + trenta + rossi, verdi + trenta + codiceverdi}));

    // Four payees go in and three rows come out: two for Rossi, one for Bianchi Srl, none for the
    // other two.
    const RigheCertificazione righe = totalizzaritenute(percipienti);
    ASSERT_EQ(righe.size(), 3u);
    for (const QStringList& r : righe)
        EXPECT_EQ(r.size(), colonnecertificazione);
    // Zero amounts are empty cells: the row with code "1" shows 300,00 in columns 23 and 26 and
    // nothing in 27 and 28. The code has also lost the space it has in the register.
    const QStringList attese[] = {
        esempiocu::riga({{0, "00618280499"},
                         {1, "BIANCHI SRL"},
                         {20, "L1"},
                         {23, "500,00"},
                         {27, "500,00"},
                         {28, "100,00"}}),
        esempiocu::riga({{0, "RSSMRA45C12F205C"},
                         {1, "ROSSI"},
                         {2, "MARIO"},
                         {3, "M"},
                         {4, "12/03/1945"},
                         {5, "MILANO"},
                         {6, "MI"},
                         {20, "A"},
                         {23, "1234,50"},
                         {27, "1234,50"},
                         {28, "246,90"}}),
        esempiocu::riga({{0, "RSSMRA45C12F205C"},
                         {1, "ROSSI"},
                         {2, "MARIO"},
                         {3, "M"},
                         {4, "12/03/1945"},
                         {5, "MILANO"},
                         {6, "MI"},
                         {20, "A"},
                         {23, "300,00"},
                         {25, "1"},
                         {26, "300,00"}}),
    };
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(righe[i], attese[i]) << i;

    // A payee whose account went after the list was read is skipped.
    ASSERT_EQ(VmxDelete(hpc, srl.toStdString()), 0);
    const RigheCertificazione dopo = totalizzaritenute(percipienti);
    ASSERT_EQ(dopo.size(), 2u);
    EXPECT_EQ(dopo[0][0], QStringLiteral("RSSMRA45C12F205C"));
    // No open of the register may be left over, not even after a payee was skipped.
    EXPECT_EQ(apertearchivio("kra"), 0);
}

TEST_F(CaricaCertificazione, AForeignPayeeAndOneWithoutTaxCode) {
    RecPc p;
    ASSERT_EQ(leggirecord(hpc, 0, vmx::ModeEqual, srl, p), 0);
    p.codice_fiscale.clear();
    // One field read by position: 16 characters for the identifier, 30 for the city, then the
    // address. Without the padding the parts would be cut in the wrong places.
    p.percipiente_estero = QStringLiteral("ID-123").leftJustified(16) +
                           QStringLiteral("London").leftJustified(30) +
                           QStringLiteral("1 Baker Street31");
    ASSERT_EQ(scrivirecord(hpc, srl, p, vmx::PutReplace), 0);
    const RigheCertificazione righe =
        totalizzaritenute({QStringLiteral("Bianchi Srl") + QString(30, QLatin1Char(' ')) + srl});
    ASSERT_EQ(righe.size(), 1u);
    // A missing tax code becomes one space, not an empty cell.
    EXPECT_EQ(righe[0][0], QStringLiteral(" "));
    // The last cell holds the three characters that end the field, "t31" in capitals, and the
    // address keeps them as well.
    EXPECT_EQ(righe[0].mid(16, 4), QStringList({"ID-123", "LONDON", "1 BAKER STREET31", "T31"}));
}

class SalvaCertificazione : public CartellaRitenute {
protected:
    void SetUp() override {
        CartellaRitenute::SetUp();
        messaggiotest::attiva();
    }
    static CertificazioneSalvata salvata() {
        const DatiCertificazione d = esempiocu::dati();
        CertificazioneSalvata s;
        s.opzioni[0] = true, s.opzioni[1] = false, s.opzioni[2] = false;
        s.caselle =
            QStringList{d.Text650, d.Text651, d.text1,   d.text3,   d.text500, d.Text501, d.Text4,
                        d.Text5,   d.Text6,   d.Text8,   d.Text9a,  d.Text9b,  d.Text8A,  d.Text8b,
                        d.Text601, d.Text602, d.Text605, d.Text606, d.text7,   d.text9,   d.Text9x};
        s.Combo601 = 1;
        s.combo2 = -1;
        s.righe = d.XPLV1;
        return s;
    }
    static QByteArray leggi(const QString& nome) {
        return leggipercorso(cartellasalvataggicu() + QLatin1Char('/') + nome);
    }
    // A file that cannot be opened gives "(manca)", which keeps it apart from an empty one when
    // contents are compared.
    static QByteArray leggipercorso(const QString& percorso) {
        QFile file(percorso);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(manca)");
    }
    testsupport::InsiemeUcciso insieme();
    // Members and not locals of insieme, because the functions it returns run after it has ended
    // and reach these through this.
    CertificazioneSalvata vecchia, nuova;
};

TEST_F(SalvaCertificazione, TheTwoFilesLineByLineAndBack) {
    CertificazioneSalvata s = salvata();
    s.caselle[3] = QStringLiteral("Società Nicolò");
    ASSERT_TRUE(salvacertificazione(s));
    EXPECT_EQ(messaggiotest::prendi(), QStringList(QStringLiteral("Salvataggio effettuato")));
    const QByteArray cug = leggi(QStringLiteral("01404480202.cug"));
    const QList<QByteArray> righe = cug.split('\n');
    // 3 options, 21 boxes and 2 combos make 26 lines; the split adds an empty piece after the last
    // line break.
    ASSERT_EQ(righe.size(), 27);
    EXPECT_EQ(righe[0], "True\r");
    EXPECT_EQ(righe[1], "False\r");
    EXPECT_EQ(righe[2], "False\r");
    EXPECT_EQ(righe[5], "01404480202\r");
    // Accented letters take one byte each in the file, e0 and f2, not the two bytes of UTF-8.
    EXPECT_EQ(righe[6], "Societ\xe0 Nicol\xf2\r");
    EXPECT_EQ(righe[22], "__/__/____\r");
    EXPECT_EQ(righe[24], "1\r");
    EXPECT_EQ(righe[25], "-1\r");
    EXPECT_EQ(righe[26], "");
    const QByteArray cu1 = leggi(QStringLiteral("01404480202.cu1"));
    // Two rows of 44 cells, one cell per line. The equal count of line feeds below shows that none
    // stands without its carriage return.
    EXPECT_EQ(cu1.count("\r\n"), 88);
    EXPECT_EQ(cu1.count('\n'), 88);
    const QList<QByteArray> celle = cu1.split('\n');
    EXPECT_EQ(celle[0], "RSSMRA45C12F205C\r");
    EXPECT_EQ(celle[20], "A \r");
    // The last cell of the first row is empty and still has its line; without it the second row
    // would start one cell early.
    EXPECT_EQ(celle[43], "\r");
    EXPECT_EQ(celle[44], "00618280499\r");
    EXPECT_EQ(celle[87], "\r");

    const auto letta = leggicertificazione(QStringLiteral("01404480202"));
    ASSERT_TRUE(letta.has_value());
    EXPECT_EQ(letta->opzioni[0], std::optional<bool>(true));
    EXPECT_EQ(letta->opzioni[2], std::optional<bool>(false));
    EXPECT_EQ(letta->caselle, s.caselle);
    EXPECT_EQ(letta->Combo601, std::optional<int>(1));
    EXPECT_EQ(letta->combo2, std::optional<int>(-1));
    EXPECT_EQ(letta->righe, s.righe);
}

// Either file of a saved certification the disk cannot read: nothing is read, and the reason
// names the file and the disk's error.
TEST_F(SalvaCertificazione, AFileTheDiskCannotReadIsToldWithItsPath) {
    const CertificazioneSalvata s = salvata();
    ASSERT_TRUE(salvacertificazione(s));
    const QString codice = codicecertificazione(s.caselle[2]);
    for (const QString& nome : filecertificazione(codice)) {
        SCOPED_TRACE(nome.toStdString());
        const std::string guasto = nome.toStdString();
        // The hook answers EIO for the file under test and 0 for the others, so each file's
        // failure is seen alone.
        sistemafile::guastolettura(
            [&](const std::string& percorso, long long) { return percorso == guasto ? EIO : 0; });
        QString motivo;
        const bool letta = leggicertificazione(codice, &motivo).has_value();
        // Cleared before the checks: the hook refers to guasto, which ends with this pass of the
        // loop.
        sistemafile::guastolettura({});
        EXPECT_FALSE(letta);
        EXPECT_EQ(motivo, "Impossibile leggere il file " + QDir::toNativeSeparators(nome) +
                              ": errore di lettura o scrittura sul disco");
    }
}

TEST_F(SalvaCertificazione, ACharacterTheFileCannotCarryAndALineBreak) {
    // "Apri" would bring back "WA??SA": refused before anything is written.
    CertificazioneSalvata s = salvata();
    // Two letters here have no place in the one-byte file; the message names the first of them.
    s.caselle[4] = QStringLiteral("Wałęsa");
    EXPECT_FALSE(salvacertificazione(s));
    s = salvata();
    // The message counts rows from 1, so index 1 is told as "riga 2".
    s.righe[1][1] = QStringLiteral("Ōsaka srl");
    EXPECT_FALSE(salvacertificazione(s));
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList({"Dati contribuente, Cognome: il carattere \"ł\" non può essere salvato",
                           "Certificazione lavoro autonomo, riga 2: il carattere \"Ō\" non può "
                           "essere salvato"}));
    // The second certification was faulty in its rows alone, yet its .cug must not have been
    // written either.
    EXPECT_EQ(QDir(cartellasalvataggicu()).entryList(QDir::Files), QStringList());

    // A pasted line break stays inside its box's line.
    s = salvata();
    s.caselle[3] = QStringLiteral("Studio Rossi\nAssociati");
    // Carriage return and line feed each become a space, hence the two spaces on reading.
    s.righe[0][1] = QStringLiteral("ROSSI\r\n");
    ASSERT_TRUE(salvacertificazione(s));
    const auto letta = leggicertificazione(QStringLiteral("01404480202"));
    ASSERT_TRUE(letta.has_value());
    EXPECT_EQ(letta->caselle[3], QStringLiteral("Studio Rossi Associati"));
    // The last box, and the second row below, would be moved by a line if the break had reached
    // the file.
    EXPECT_EQ(letta->caselle[20], s.caselle[20]);
    EXPECT_EQ(letta->righe[0][1], QStringLiteral("ROSSI  "));
    EXPECT_EQ(letta->righe[1], s.righe[1]);
}

TEST_F(SalvaCertificazione, RefusalsAndFilesFromElsewhere) {
    CertificazioneSalvata s = salvata();
    s.caselle[2] = QStringLiteral("  ");
    EXPECT_FALSE(salvacertificazione(s));
    // The code becomes a file name, and this one would lead out of the folder.
    s.caselle[2] = QStringLiteral("../abc");
    EXPECT_FALSE(salvacertificazione(s));
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList({"Deve essere inserito il codice fiscale del contribuente per poter "
                           "salvare la comunicazione",
                           "Il codice fiscale contiene caratteri non validi"}));
    EXPECT_EQ(QDir(cartellasalvataggicu()).entryList(QDir::Files), QStringList());

    // Written elsewhere: the options in another case, short files, a row cut off at the end.
    QDir().mkpath(cartellasalvataggicu());
    QFile cug(cartellasalvataggicu() + QStringLiteral("/ALTRO.cug"));
    ASSERT_TRUE(cug.open(QIODevice::WriteOnly));
    // Six lines where a complete file has 26: the three options and the first three boxes. "forse"
    // is neither of the two words an option can hold.
    cug.write("FALSE\r\ntrue\r\nforse\r\n12\r\n34\r\nALTRO\r\n");
    cug.close();
    QFile cu1(cartellasalvataggicu() + QStringLiteral("/ALTRO.cu1"));
    ASSERT_TRUE(cu1.open(QIODevice::WriteOnly));
    // 54 lines are one whole row of 44 cells and ten cells of another, which is dropped on
    // reading.
    for (int i = 0; i < 44 + 10; ++i)
        cu1.write(QByteArray::number(i) + "\r\n");
    cu1.close();
    const auto letta = leggicertificazione(QStringLiteral("ALTRO"));
    ASSERT_TRUE(letta.has_value());
    EXPECT_EQ(letta->opzioni[0], std::optional<bool>(false));
    EXPECT_EQ(letta->opzioni[1], std::optional<bool>(true));
    // An option that cannot be understood stays unset, so it can be told from one saved as false.
    EXPECT_EQ(letta->opzioni[2], std::nullopt);
    EXPECT_EQ(letta->caselle.mid(0, 4), QStringList({"12", "34", "ALTRO", ""}));
    // Boxes the file lacks are filled with empty strings, so an index into caselle holds for short
    // files too.
    EXPECT_EQ(letta->caselle.size(), numerocasellesalvate);
    EXPECT_EQ(letta->Combo601, std::nullopt);
    ASSERT_EQ(letta->righe.size(), 1u);
    EXPECT_EQ(letta->righe[0][43], QStringLiteral("43"));

    // Without its rows file nothing is read.
    ASSERT_TRUE(cu1.remove());
    EXPECT_EQ(leggicertificazione(QStringLiteral("ALTRO")), std::nullopt);
}

// The two files are put in place together: a save killed at any step, cut by a power failure
// or meeting a rename that fails leaves the old entries or the new ones, whole, and the new
// ones once they were reported saved.
testsupport::InsiemeUcciso SalvaCertificazione::insieme() {
    vecchia = salvata();
    nuova = vecchia;
    nuova.caselle[3] = QStringLiteral("Nuova");
    // The changed name alters the .cug and the missing row the .cu1. Since both files differ
    // between the two versions, a mix of old and new cannot pass for either.
    nuova.righe.pop_back();
    const auto salva = [](const CertificazioneSalvata& s) {
        const bool fatto = salvacertificazione(s);
        // The save is repeated many times by the helpers; its messages are dropped so that they do
        // not pile up.
        messaggiotest::pulisci();
        return fatto;
    };
    return {[=, this] { return salva(vecchia); }, [=, this] { return salva(nuova); },
            [this] {
                const QString nome = codicecertificazione(vecchia.caselle[2]);
                // The certification is first opened the way the program opens it, and must turn
                // out old or new; the bytes are compared after that.
                const auto letta = leggicertificazione(nome);
                EXPECT_TRUE(letta.has_value());
                EXPECT_TRUE(letta &&
                            (letta->caselle == vecchia.caselle || letta->caselle == nuova.caselle));
                // The paths are asked of the set's lock and not built from the name. The lock
                // lasts until the return, so both files are read in the same state.
                const BloccoInsieme blocco(filecertificazione(nome));
                return std::vector<QByteArray>{leggipercorso(blocco.file(0)),
                                               leggipercorso(blocco.file(1))};
            },
            2};
}

TEST_F(SalvaCertificazione, AKillAfterAnyStepLeavesTheOldEntriesOrTheNewWhole) {
    // Seven steps are expected, so a step added to the save or taken from it shows up here and the
    // count has to follow.
    EXPECT_EQ(testsupport::uccidiognipasso(cartellasalvataggicu(), insieme()), 2 * 2 + 3);
}

// Harsher than a kill: what was written but not yet synced can be lost with the power, so the
// order of the syncs is tested and not just that of the steps.
TEST_F(SalvaCertificazione, APowerCutAtAnySyncLeavesTheOldEntriesOrTheNewAndTheNewOnceAnswered) {
    // The old set, the new one committed (its files and marker synced in), then each rename on
    // the disk ahead of the folder's sync, the last one the new set in place.
    EXPECT_EQ(testsupport::interrompiognisync(cartellasalvataggicu(), insieme()), 2 + 2);
}

TEST_F(SalvaCertificazione, ARenameThatFailsAfterTheCommitLeavesTheSaveDone) {
    // The marker decides: once it is made the new entries count as saved, and a rename that fails
    // afterwards must not turn the answer into a failure.
    testsupport::fallisciognirinomina(cartellasalvataggicu(), insieme());
}

TEST_F(SalvaCertificazione, ACommitThatCannotBeFinishedIsReadWholeAndStopsTheNextSave) {
    // The reader in insieme opens the certification while its renames are still pending, so the
    // new entries must be found whole before they have their final names.
    testsupport::finiscedopocommit(cartellasalvataggicu(), insieme());
}

TEST_F(SalvaCertificazione, ANewCertificationKilledAfterItsCommitIsListedWhole) {
    CertificazioneSalvata s = salvata();
    // Finished by the listing, or not (the folder refuses the renames): listed and read whole.
    for (const bool rifiutate : {false, true}) {
        SCOPED_TRACE(rifiutate ? "renames refused" : "renames done");
        // Another tax code, so that the files of the first pass cannot answer for this one.
        if (rifiutate) s.caselle[2] = QStringLiteral("ALTRO");
        // The marker made, nothing renamed.
        ASSERT_TRUE(testsupport::uccididopo([&] { salvacertificazione(s); }, 2 + 1));
        // Set after the killed save, so the error meets the renames tried by the listing and the
        // reading, as in a read-only folder.
        if (rifiutate)
            sistemafile::guastorinomina(
                [](const std::string&, const std::string&) { return EROFS; });
        const QString nome = codicecertificazione(s.caselle[2]);
        // Built once the hook is in place, because its construction fills List1 and so comes upon
        // the pending commit.
        const ELAPRIK scelta;
        QStringList elencate;
        for (int i = 0; i < scelta.List1->count(); ++i)
            elencate << scelta.List1->item(i)->text();
        EXPECT_TRUE(elencate.contains(nome)) << elencate.join("|").toStdString();
        // In the second pass renames still fail here, so the contents must come from files that do
        // not yet have their final names.
        const auto letta = leggicertificazione(nome);
        ASSERT_TRUE(letta.has_value());
        EXPECT_EQ(letta->righe, s.righe);
        EXPECT_EQ(letta->caselle, s.caselle);
        // The hook stays in force until cleared and would reach the saves that follow.
        sistemafile::guastorinomina(nullptr);
    }
}

// A certification left committed by a killed save while another holds the entries' lock: "No"
// to waiting ends "Apri" at once with its message; no chooser, no second question.
TEST_F(SalvaCertificazione, ANoToWaitingEndsTheOpenAtOnce) {
    const CertificazioneSalvata s = salvata();
    // Stops after the two files and the marker, which leaves a commit for the opening to finish,
    // and for that it needs the lock.
    ASSERT_TRUE(testsupport::uccididopo([&] { salvacertificazione(s); }, 2 + 1));
    const QStringList nomi = filecertificazione(codicecertificazione(s.caselle[2]));
    // Keeps the lock until the test ends, in the place of another user; the check below makes sure
    // it was really obtained.
    const testsupport::Tenuto altro(testsupport::bloccoinsieme(nomi[0]));
    ASSERT_TRUE(altro.tenuto());
    // Small values make the question about waiting come up quickly.
    impostaattesainsieme(1, 5);
    // A shared_ptr calls its deleter even for a null pointer, which a unique_ptr does not. The
    // values 50 and 10000 are therefore set again however the test ends, a failed ASSERT included.
    const std::shared_ptr<void> ripristina(nullptr, [](void*) { impostaattesainsieme(50, 10000); });
    annolavoro = QStringLiteral("2015");
    CU2016 f;
    // Earlier messages are dropped, so the list compared at the end holds those of the click
    // alone.
    messaggiotest::pulisci();
    messaggiotest::accoda(RispostaNo);
    // An empty name means that no modal window came up: the chooser must not appear after the
    // "No".
    EXPECT_EQ(testsupport::nomemodale([&] { f.XPButton201->click(); }), QString());
    const QString inuso = testsupport::inuso(cartellasalvataggicu());
    // One question and one closing message, in this order. The second repeats the text of inuso
    // inside a sentence, so its first letter is replaced by a small "i".
    EXPECT_EQ(messaggiotest::testi(),
              (QStringList{inuso + QStringLiteral(".\rContinuare ad attendere?"),
                           QStringLiteral("I dati salvati non possono essere letti. Operazione "
                                          "annullata: i") +
                               inuso.mid(1)}));
}

} // namespace
