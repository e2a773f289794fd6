/*
 * Tests opening the next accounting year of a company, from the year arithmetic to the run behind
 * the question and the window that starts it. The fixture works in year 2026 of company AB, and a
 * scenario helper fills its archives through the open handles or by name. A test queues the answer
 * to the question, calls aprinuovoanno, then reads back the 2027 archives, the messages shown and,
 * where nothing may change, the raw database files. The answer has to be queued before the call,
 * because the question is asked inside it. Refusals, failures at three moments and the transaction
 * that covers the year marker are tested apart from the successful run.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/copiaannosuccessivo.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/rec_cassa.h"
#include "common/rec_catalogo.h"
#include "common/rec_conti.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "company/APANNO.h"
#include "company/creazionearchivi.h"
#include "company/nuovoanno.h"
#include "company/pianopredefinito.h"
#include "support/archivio.h"
#include "support/azienda.h"
#include "support/record.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <map>

namespace {

// Adds to the company fixture the helpers that name, probe, fill and read back archives by year.
// The expected names and years are written out as 2026 and 2027, so the helpers hold only while
// the base fixture works in 2026 with company AB.
class NuovoAnno : public testsupport::AziendaTest {
protected:
    // Override cursors form a stack in QApplication and one restore takes off one level. The loop
    // empties it, so a test that stopped half-way through a run does not hand a waiting cursor to
    // the next test. It runs before the base class takes the company down.
    void TearDown() override {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        AziendaTest::TearDown();
    }

    // The name is the data folder, the year and company, then the archive code: "ct" gives
    // "2027ABct" after the folder. The year is fixed, so a test that changes annolavoro still
    // looks at 2027 here.
    static QString nuovo(const char* codice) { return cartelladati + "2027AB" + codice; }

    // Used as a test of existence: any status other than 0 counts as absent. The handle is closed
    // at once, so the probe leaves nothing open on an archive that a test goes on to delete or
    // create.
    static bool apre(const QString& nome) {
        int32_t handle = 0;
        if (apriarchivio(nome, handle, passwordarchivio) != 0) return false;
        VmxClose(handle);
        return true;
    }

    // The map is ordered by key, so its size counts the records and a check by key also proves
    // under which number a record was filed.
    template <typename R> static std::map<QString, R> tutti(const QString& nome) {
        return testsupport::recordperchiave<R>(nome);
    }

    // Opens by name, so it reaches archives of either year, and replaces a record already under
    // the key. A failed ASSERT leaves only this helper: the calling test goes on with the failure
    // recorded.
    template <typename R>
    static void scrivi(const QString& nome, const QString& chiave, const R& record) {
        int32_t handle = 0;
        ASSERT_EQ(apriarchivio(nome, handle, passwordarchivio), 0) << nome.toStdString();
        ASSERT_EQ(scrivirecord(handle, chiave, record, vmx::PutInsertOrReplace), 0);
        VmxClose(handle);
    }

    // Goes through the shared handle hpr, which has to be open already. Replacing is needed
    // because a counter may be there since the company was created.
    static void contatore(const char* nome, int32_t valore) {
        RecPr r;
        r.valore = valore;
        ASSERT_EQ(scrivirecord(hpr, QString::fromLatin1(nome), r, vmx::PutInsertOrReplace), 0);
    }

    // Every database file of the data folder, byte for byte.
    std::map<QString, QByteArray> file() const {
        // Comparing two of these maps catches changed bytes as well as a database file added or
        // removed. A file that cannot be opened fails the test and stays in the map with no
        // content.
        std::map<QString, QByteArray> contenuto;
        const QDir cartella(cartelladati);
        for (const QString& nome : cartella.entryList({QStringLiteral("*.db")}, QDir::Files)) {
            QFile f(cartella.filePath(nome));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            contenuto[nome] = f.readAll();
        }
        return contenuto;
    }

    // A client with its fields filled in, so that comparing the whole record after the run shows a
    // field lost on the way. The complete code is the mastro followed by the key it is stored
    // under: "00001" and "00051" give "0000100051".
    static RecPc cliente() {
        RecPc c;
        c.descrizione = QStringLiteral("Bianchi Mario");
        c.indirizzo = QStringLiteral("Via Po 2");
        c.citta = QStringLiteral("Torino");
        c.partita_iva = QStringLiteral("09876543210");
        c.codice_fiscale = QStringLiteral("BNCMRA70A01L219X");
        c.mastro = QStringLiteral("00001");
        c.tipo = QStringLiteral("c");
        c.codice_completo = QStringLiteral("0000100051");
        c.pagamento = QStringLiteral("Rimessa diretta");
        c.provincia_nascita = QStringLiteral("TO");
        c.email = QStringLiteral("mario@example.it");
        c.persona_fisica = 1;
        c.quadro_re = QStringLiteral("RE2");
        c.nonusato20 = 12.5; // amounts and texts no window uses are not carried
        c.nonusato33 = QStringLiteral("vecchio");
        return c;
    }

    // An empty pagata makes an open due date, any other text a paid one. The movement and the
    // carried-from mark are filled on purpose, since the run has to clear the first and overwrite
    // the second; the registration, leading blank included, has to arrive as it is.
    static RecSd scadenza(const char* fattura, const char* scade, const char* pagata) {
        RecSd s =
            testsupport::scadenzacliente(fattura, "20261001", "00051", 300.5, scade, pagata, "rd");
        s.scd_movimento = QStringLiteral("00000009");
        s.scd_registrazione = QStringLiteral(" 14");
        s.scd_riportatada = QStringLiteral("x");
        return s;
    }

    // The working year of the scenario: counters, a chart entry, a bank account with its
    // balance, the cash account, client and supplier due dates.
    void preparaanno() {
        // The values are chosen to tell the rules apart: 57 and 1234 come out ten higher, as 67
        // and 1244, ba keeps its 3, fv1 falls from 8 to 0, and scaclird forgets its 20 and is
        // rebuilt from the due dates carried.
        contatore("conto", 57);
        contatore("iv", 1234);
        contatore("ba", 3);
        contatore("scaclird", 20);
        contatore("fv1", 8);
        RecPc mastro;
        mastro.descrizione = QStringLiteral("Clienti Italia");
        mastro.tipo = QStringLiteral("m");
        mastro.codice_completo = QStringLiteral("0005000000");
        ASSERT_EQ(scrivirecord(hpc, QStringLiteral("00050"), mastro, vmx::PutInsert), 0);
        ASSERT_EQ(scrivirecord(hpc, QStringLiteral("00051"), cliente(), vmx::PutInsert), 0);
        RecCc banca;
        banca.descrizione = QStringLiteral("Banca Sella");
        banca.numero_conto = QStringLiteral("CC 1234");
        banca.abi = QStringLiteral("03268");
        banca.note = QStringLiteral("<p>filiale</p>");
        // Both amounts are other than zero so that their reset in the new year can be seen, while
        // the texts around them have to survive.
        banca.saldo = 1250.0;
        banca.rettifica_saldo = 4.0;
        banca.nonusato16 = QStringLiteral("tenuto");
        scrivi(nomeannoazienda("cc"), QStringLiteral("00052"), banca);
        RecCc cassa;
        cassa.descrizione = QStringLiteral("Cassa contante");
        cassa.saldo = 80.0;
        scrivi(nomeannoazienda("cc"), QStringLiteral("99999"), cassa);
        // The keys have gaps and the first due date is paid. The run has to skip 7 and file 12 and
        // 20 as 1 and 2, which shows that it renumbers instead of copying keys.
        scrivi(nomeannoazienda("sd"), QStringLiteral("00000007"),
               scadenza("1", "20261031", "20261030"));
        scrivi(nomeannoazienda("sd"), QStringLiteral("00000012"), scadenza("2", "20261130", ""));
        scrivi(nomeannoazienda("sd"), QStringLiteral("00000020"), scadenza("3", "20270131", ""));
        // One supplier record is written twice, first open under 4 and then with a payment date
        // under 5, so the two differ in that field alone and only the first may be carried.
        RecSf fornitore;
        fornitore.sfd_num_fatt = QStringLiteral("A/9");
        fornitore.sfd_forn = QStringLiteral("00053");
        fornitore.sfd_importo = -40.0;
        fornitore.sfd_movimento = QStringLiteral("00000003");
        scrivi(nomeannoazienda("sf"), QStringLiteral("00000004"), fornitore);
        fornitore.sfd_data_pag = QStringLiteral(" "); // blanks are a payment date too
        scrivi(nomeannoazienda("sf"), QStringLiteral("00000005"), fornitore);
    }

    // As a member it exists from before SetUp until after TearDown, so it covers the whole of a
    // test, the fixture's own steps included.
    messaggiotest::Ambito hook;
};

// The step from 1999 to 2000 shows a carry through all four digits. The function itself gives 2051
// for 2050; refusing that year is left to aprinuovoanno.
TEST(AnnoSuccessivo, IsTheWorkingYearPlusOne) {
    EXPECT_EQ(annosuccessivo(QStringLiteral("2024")), "2025");
    EXPECT_EQ(annosuccessivo(QStringLiteral("1999")), "2000");
    EXPECT_EQ(annosuccessivo(QStringLiteral("2050")), "2051");
}

TEST_F(NuovoAnno, CarriesChartBanksAndOpenDueDatesAndStartsTheCounters) {
    preparaanno();
    // Taken after the scenario is written and before the run, so the comparison further down
    // covers only what the run does to the working year.
    const QByteArray annolavorofile = file()["2026AB.db"];
    messaggiotest::accoda(RispostaSi);
    ASSERT_EQ(aprinuovoanno(), EsitoNuovoAnno::Effettuato);

    const auto& mostrati = messaggiotest::mostrati();
    ASSERT_EQ(mostrati.size(), 2u);
    EXPECT_EQ(mostrati[0].testo, "Confermare l'operazione?");
    EXPECT_EQ(mostrati[0].stile, 292);
    EXPECT_EQ(mostrati[1].testo, "Operazione effettuata");
    EXPECT_EQ(mostrati[1].stile, 64);
    EXPECT_EQ(file()["2026AB.db"], annolavorofile) << "the working year changed";

    const auto pr = tutti<RecPr>(nuovo("pr"));
    EXPECT_EQ(pr.size(), 73u);
    // Only the counters listed here may be other than zero. The due date counters start from 100
    // and add what was carried: two clients give 102, one supplier gives 101.
    const std::map<QString, int32_t> valori = {
        {"conto", 67}, {"iv", 1244}, {"ba", 3}, {"scaclird", 102}, {"scafornrd", 101}};
    for (const char* nome : {"of", "agente", "mp", "mcc", "fv1", "prot9", "co9", "regiv9", "regia9",
                             "mra", "giornale", "xx", "yy", "versione"})
        EXPECT_EQ(pr.count(QString::fromLatin1(nome)), 1u) << nome;
    EXPECT_EQ(pr.count("codpag"), 0u);
    for (const auto& [nome, c] : pr) {
        SCOPED_TRACE(nome.toStdString());
        const auto atteso = valori.find(nome);
        // Any counter not listed has to be 0, which is how the 8 set on fv1 is checked for having
        // been dropped. Just one entry, versione, holds a text.
        EXPECT_EQ(c.valore, atteso == valori.end() ? 0 : atteso->second);
        EXPECT_EQ(c.testo, nome == "versione" ? "9.0.0" : "");
    }

    // The predefined mastri of the company's creation go on with the rest of the chart.
    const auto pc = tutti<RecPc>(nuovo("pc"));
    const auto predefiniti = pianopredefinito();
    // The two extra entries are 00050 and 00051 of the scenario. The sum holds because neither
    // code is among the predefined ones.
    ASSERT_EQ(pc.size(), predefiniti.size() + 2);
    for (const auto& [codice, voce] : predefiniti) {
        ASSERT_EQ(pc.count(codice), 1u) << codice.toStdString();
        EXPECT_EQ(pc.at(codice), voce) << codice.toStdString();
    }
    EXPECT_EQ(pc.at("00001").descrizione, "Clienti");
    EXPECT_EQ(pc.at("00050").descrizione, "Clienti Italia");
    // The whole client is compared, with only the two fields that are not carried put back to
    // their empty values, so the loss of any other field makes the test fail.
    RecPc atteso = cliente();
    atteso.nonusato20 = 0.0;
    atteso.nonusato33.clear();
    EXPECT_EQ(pc.at("00051"), atteso);

    const auto cc = tutti<RecCc>(nuovo("cc"));
    ASSERT_EQ(cc.size(), 2u);
    EXPECT_EQ(cc.at("00052").descrizione, "Banca Sella");
    EXPECT_EQ(cc.at("00052").abi, "03268");
    EXPECT_EQ(cc.at("00052").note, "<p>filiale</p>");
    // Unlike the two fields dropped from the chart entry, this unused field of a bank account is
    // carried.
    EXPECT_EQ(cc.at("00052").nonusato16, "tenuto");
    EXPECT_EQ(cc.at("00052").saldo, 0.0);
    EXPECT_EQ(cc.at("00052").rettifica_saldo, 0.0);
    EXPECT_EQ(cc.at("99999").descrizione, "Cassa contante");
    EXPECT_EQ(cc.at("99999").saldo, 0.0);

    const auto sd = tutti<RecSd>(nuovo("sd"));
    ASSERT_EQ(sd.size(), 2u);
    // What was key 12 is now key 1. Its movement number is cleared while the rest of the record,
    // amount and dates included, stays equal to the source.
    RecSd primo = scadenza("2", "20261130", "");
    primo.scd_movimento.clear();
    // Marked as carried from the working year, in place of what the field held there.
    primo.scd_riportatada = QStringLiteral("2026");
    EXPECT_EQ(sd.at("00000001"), primo);
    EXPECT_EQ(sd.at("00000002").scd_num_fatt, "3");
    EXPECT_EQ(sd.at("00000002").scd_movimento, "");
    const auto sf = tutti<RecSf>(nuovo("sf"));
    // The record with the blank payment date is absent: 5 was left behind and 4 became 1.
    ASSERT_EQ(sf.size(), 1u);
    EXPECT_EQ(sf.at("00000001").sfd_num_fatt, "A/9");
    EXPECT_EQ(sf.at("00000001").sfd_importo, -40.0);
    EXPECT_EQ(sf.at("00000001").sfd_movimento, "");
    EXPECT_EQ(riportatada(sf.at("00000001")), "2026");

    // Two archives start with a single record under key "1": a blank one here, and in ct one whose
    // copie_riportate has to equal copiesegnate.
    const auto si = tutti<RecSi>(nuovo("si"));
    ASSERT_EQ(si.size(), 1u);
    EXPECT_EQ(si.at("1"), RecSi{});
    const auto ct = tutti<RecCt>(nuovo("ct"));
    ASSERT_EQ(ct.size(), 1u);
    EXPECT_EQ(ct.count("1"), 1u);
    EXPECT_EQ(ct.at("1").copie_riportate, copiesegnate);
    // These archives must hold no records in the new year. RecPr is only a type to read with,
    // since nothing is expected to be read.
    for (const char* codice : {"iv", "ia", "pp", "ic", "tt", "xx", "cx", "ra", "Kra"})
        EXPECT_TRUE(tutti<RecPr>(nuovo(codice)).empty()) << codice;
    // "ba" serves every year of the company: no year's copy of it.
    EXPECT_FALSE(apre(nuovo("ba")));
}

TEST_F(NuovoAnno, WithoutDueDatesOrAssetsTheCountersStartFromTheirBase) {
    // Without this counter in the working year the run still succeeds and the new year gets a ba
    // of 0. A missing conto, in the failure cases below, stops the run instead.
    ASSERT_EQ(cancellarecord(hpr, QStringLiteral("ba")), 0);
    messaggiotest::accoda(RispostaSi);
    ASSERT_EQ(aprinuovoanno(), EsitoNuovoAnno::Effettuato);
    const auto pr = tutti<RecPr>(nuovo("pr"));
    EXPECT_EQ(pr.at("ba").valore, 0);
    // With no due dates to carry the base of 100 stands alone for both counters.
    EXPECT_EQ(pr.at("scaclird").valore, 100);
    EXPECT_EQ(pr.at("scafornrd").valore, 100);
    EXPECT_EQ(pr.at("conto").valore, 60);
    EXPECT_TRUE(tutti<RecSd>(nuovo("sd")).empty());
    // The cash account of a new company reaches the new year.
    EXPECT_EQ(tutti<RecCc>(nuovo("cc")).count("99999"), 1u);
}

TEST_F(NuovoAnno, AnExistingNextYearIsLeftUntouched) {
    creaarchivinuovaazienda(QStringLiteral("2027"), QStringLiteral("AB"));
    ASSERT_TRUE(apre(nuovo("ct")));
    contatore("conto", 57);
    // Drops whatever the creation above may have shown, so that the count of messages below
    // belongs to aprinuovoanno alone.
    messaggiotest::pulisci();
    const auto prima = file();
    ASSERT_TRUE(prima.count("2027AB.db"));

    // No answer is queued, and the single message is the refusal: an existing next year is found
    // before the question is asked.
    EXPECT_EQ(aprinuovoanno(), EsitoNuovoAnno::GiaAperti);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo, "Archivi già aperti");
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
    EXPECT_EQ(file(), prima);
}

TEST_F(NuovoAnno, NoToTheQuestionWritesNothing) {
    // The snapshot covers every .db file of the folder, so it also proves that no 2027 database
    // appears before the answer is known.
    const auto prima = file();
    messaggiotest::accoda(RispostaNo);
    EXPECT_EQ(aprinuovoanno(), EsitoNuovoAnno::Annullato);
    EXPECT_EQ(file(), prima);
}

// One message and no queued answer mean that the year is refused before the question. The text has
// to name 2051, the year that would have been opened.
TEST_F(NuovoAnno, TheLastYearCannotOpenAnother) {
    annolavoro = QStringLiteral("2050");
    const auto prima = file();
    EXPECT_EQ(aprinuovoanno(), EsitoNuovoAnno::AnnoNonGestito);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_TRUE(messaggiotest::mostrati()[0].testo.contains("2051"));
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
    EXPECT_EQ(file(), prima);
}

// Failures at three moments: a counter that cannot be read, an archive that cannot be
// created, an insert refused half-way through the records. Each leaves no next year, and a
// later run once the cause is gone makes it whole.
TEST_F(NuovoAnno, AFailureLeavesNoNextYearBehind) {
    preparaanno();
    // guasto brings the cause about and riparazione takes it away again, so one loop can check
    // both the failed run and the good one after it.
    struct Caso {
        const char* nome;
        std::function<void()> guasto;
        std::function<void()> riparazione;
        int posizione; // of the report that stopped it
    };
    // Read before the first case deletes it. The repair captures a copy, so it puts back the same
    // record, with its 57, and not a blank one.
    RecPr conto;
    ASSERT_EQ(leggirecord(hpr, 0, vmx::ModeEqual, QStringLiteral("conto"), conto), 0);
    // The position tells which step gave up: 900 for the counter, 679 for the archive sd already
    // there in another layout, 952 for the chart insert.
    const Caso casi[] = {
        {"counter missing", [] { cancellarecord(hpr, QStringLiteral("conto")); },
         [conto] { scrivirecord(hpr, QStringLiteral("conto"), conto, vmx::PutInsert); }, 900},
        {"foreign sd", [] { VmxCreate(nuovo("sd").toStdString(), 8, 0, 0, 0, "$,$"); },
         [] { VmxKill(nuovo("sd").toStdString()); }, 679},
        {"taken chart code",
         [] {
             // With 00051 already in the new chart, the insert of the client under that code is
             // refused once the run is among its records.
             creaarchivio<RecPc>(nuovo("pc"));
             scrivi(nuovo("pc"), QStringLiteral("00051"), RecPc{});
         },
         [] { VmxKill(nuovo("pc").toStdString()); }, 952},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        c.guasto();
        // Asked after the cause is set and before the run. It is true only for the case that
        // creates pc itself, because the earlier cases start with no 2027 chart.
        const bool pcesterno = apre(nuovo("pc"));
        messaggiotest::pulisci();
        messaggiotest::accoda(RispostaSi);
        EXPECT_EQ(aprinuovoanno(), EsitoNuovoAnno::NonEffettuato);
        const auto& mostrati = messaggiotest::mostrati();
        // The question, the report of the error and the closing message make three. Further
        // reports may stand between the last two, so the closing one is looked up from the back.
        ASSERT_GE(mostrati.size(), 3u);
        EXPECT_EQ(mostrati[1].titolo, "Errore durante operazione sugli archivi");
        EXPECT_TRUE(mostrati[1].testo.endsWith("Posizione: " + numerotesto(c.posizione)))
            << mostrati[1].testo.toStdString();
        EXPECT_EQ(mostrati.back().testo, "Apertura archivi nuovo anno non effettuata");
        EXPECT_FALSE(apre(nuovo("ct")));
        EXPECT_FALSE(apre(nuovo("pr")));
        EXPECT_FALSE(apre(nuovo("iv")));
        // An archive that was there before the run keeps what it held.
        if (pcesterno) {
            const auto pc = tutti<RecPc>(nuovo("pc"));
            EXPECT_EQ(pc.size(), 1u) << "the entries written before the failure stayed";
            EXPECT_EQ(pc.at("00051"), RecPc{});
        }

        // The second run has to succeed on what the first one left, which it could not do if a
        // half-made year had stayed behind.
        c.riparazione();
        messaggiotest::pulisci();
        messaggiotest::accoda(RispostaSi);
        EXPECT_EQ(aprinuovoanno(), EsitoNuovoAnno::Effettuato);
        EXPECT_EQ(tutti<RecPc>(nuovo("pc")).at("00051").descrizione, "Bianchi Mario");
        EXPECT_EQ(tutti<RecPr>(nuovo("pr")).size(), 73u);
        // Removes the year just made, or the next case would be answered with GiaAperti. The
        // archive "ba" is spared because it belongs to the company and not to a year.
        for (const auto& a : catalogoarchivi())
            if (QByteArray(a.codice) != "ba") VmxKill(nuovo(a.codice).toStdString());
        ASSERT_FALSE(apre(nuovo("ct")));
    }
}

// The year marker is created inside the transaction of the records: it has to vanish with
// them when the transaction is rolled back, and stay when it commits.
TEST_F(NuovoAnno, AMarkerCreatedInsideTheTransactionGoesWithIt) {
    // Created outside the transaction, which needs an open handle to start on. It therefore
    // outlives both passes, and only ct depends on the outcome.
    ASSERT_EQ(creaarchivio<RecPr>(nuovo("pr")), 0);
    // The pass without commit has to come first: it leaves no ct, so the second pass can create it
    // again. In the other order the second creation would find it already there.
    for (const bool conferma : {false, true}) {
        SCOPED_TRACE(conferma);
        int32_t pr = 0;
        ASSERT_EQ(apriarchivio(nuovo("pr"), pr, passwordarchivio), 0);
        {
            // The inner block decides when the transaction ends: without a commit, its destructor
            // rolls back at the closing brace, before the check that looks for ct.
            vmx::Transaction transazione(pr);
            ASSERT_EQ(transazione.status(), 0);
            ASSERT_EQ(creaarchivio<RecCt>(nuovo("ct")), 0);
            int32_t ct = 0;
            ASSERT_EQ(apriarchivio(nuovo("ct"), ct, passwordarchivio), 0);
            ASSERT_EQ(scrivirecord(ct, QStringLiteral("1"), RecCt{}, vmx::PutInsert), 0);
            VmxClose(ct);
            if (conferma) {
                EXPECT_EQ(transazione.commit(), 0);
            }
        }
        // Closed only after the transaction that was started on it is over.
        VmxClose(pr);
        EXPECT_EQ(apre(nuovo("ct")), conferma);
    }
}

TEST_F(NuovoAnno, TheWindowStaysOpenAfterNoAndClosesOnceTheYearIsMade) {
    APANNO finestra;
    finestra.show();
    EXPECT_EQ(finestra.windowTitle(), "Apertura archivi nuovo anno");
    EXPECT_EQ(finestra.Label1->text(), "Nuovo anno contabile 2027");
    EXPECT_TRUE(finestra.Label2->text().startsWith("ATTENZIONE: con l'apertura degli archivi"));
    messaggiotest::accoda(RispostaNo);
    // After a No the same window is used again, so the second click also shows that the first left
    // it able to work.
    finestra.command1->click();
    EXPECT_TRUE(finestra.isVisible());
    EXPECT_FALSE(apre(nuovo("ct")));

    messaggiotest::accoda(RispostaSi);
    finestra.command1->click();
    EXPECT_FALSE(finestra.isVisible());
    EXPECT_TRUE(apre(nuovo("ct")));
    EXPECT_EQ(messaggiotest::mostrati().back().testo, "Operazione effettuata");
    // Checked before TearDown, which would clear a cursor left behind and hide it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
