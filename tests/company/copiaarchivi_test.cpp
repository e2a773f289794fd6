/*
 * Checks the copy of the current company's chart of accounts into a year of another company,
 * through copiaarchivi and through the COPIAPC window. The fixture fills the source with one entry
 * of each kind and creates "Studio Verdi" as the target. Tests first bring the target to a known
 * state with preparadestinazione, then copy, then read its archives back with pianodestinazione
 * and contodestinazione. Those helpers open and close the target's archives themselves, while the
 * source is reached through the handles hpc and hpr that the base fixture leaves open.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "company/COPIAPC.h"
#include "company/copiaarchivi.h"
#include "company/creazionearchivi.h"
#include "company/nuovaazienda.h"
#include "support/azienda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <map>

namespace {

const QString verdi = QStringLiteral("Studio Verdi");

class CopiaArchivi : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        const DatiNuovaAzienda dati{verdi, {}, {}, {}, QStringLiteral("2026")};
        QString creato;
        ASSERT_EQ(creanuovaazienda(dati, &creato), EsitoNuovaAzienda::Creata);
        ASSERT_EQ(creato, "AC");
        // One entry for each path of the copy: "m" and "cc" go with the chart, "c" only with the
        // clients ticked and "f" only with the suppliers ticked. "ag" is not copied under any
        // choice, so a full copy brings four of the five.
        const char* const voci[][3] = {
            {"00051", "Spese generali", "m"}, {"00052", "Cancelleria", "cc"},
            {"00053", "Bianchi Mario", "c"},  {"00054", "Rossi Forniture", "f"},
            {"00055", "Agente Neri", "ag"},
        };
        for (const auto& v : voci) {
            RecPc r;
            r.descrizione = QString::fromLatin1(v[1]);
            r.tipo = QString::fromLatin1(v[2]);
            r.citta = QStringLiteral("Pavia");
            r.nonusato20 = 3.0; // the copier leaves it out
            ASSERT_EQ(scrivirecord(hpc, QString::fromLatin1(v[0]), r, vmx::PutInsert), 0);
        }
        // The source's counter. It lies above the 50 given to the target in most tests, so a copy
        // has to raise the target's.
        contatore(hpr, 57);
    }

    // Insert-or-replace, because preparadestinazione may have removed the record and the test that
    // follows may need it again.
    static void contatore(int32_t handle, int32_t valore) {
        RecPr r;
        r.valore = valore;
        ASSERT_EQ(scrivirecord(handle, QStringLiteral("conto"), r, vmx::PutInsertOrReplace), 0);
    }

    // The target's chart past the predefined entries every new chart holds, and its "conto",
    // or -1 when it cannot be read.
    static std::map<QString, RecPc> pianodestinazione() {
        std::map<QString, RecPc> righe;
        int32_t handle = 0;
        EXPECT_EQ(apriarchivio(cartelladati + "2026ACpc", handle, passwordarchivio), 0);
        RecPc r;
        QString chiave;
        // ModeNext on a newly opened archive walks it from the first key until a read fails.
        // "00051" becomes 51 and is kept, while codes below 50 are the predefined ones and are
        // skipped. The map keeps the codes in order, so tests can compare them as a list.
        while (leggirecord(handle, 0, vmx::ModeNext, QString(), r, nullptr, &chiave) == 0)
            if (chiave.toInt() >= 50) righe[chiave] = r;
        VmxClose(handle);
        return righe;
    }
    static int32_t contodestinazione() {
        int32_t handle = 0;
        EXPECT_EQ(apriarchivio(cartelladati + "2026ACpr", handle, passwordarchivio), 0);
        RecPr r;
        const int16_t stato = leggirecord(handle, 0, vmx::ModeEqual, QStringLiteral("conto"), r);
        VmxClose(handle);
        return stato == 0 ? r.valore : -1;
    }
    // Empties the target's chart and puts its counter at the value (none when negative).
    static void preparadestinazione(int32_t conto, const QStringList& codici = {}) {
        // These handles serve the writes only; pianodestinazione opens one of its own for reading.
        int32_t pc = 0, pr = 0;
        ASSERT_EQ(apriarchivio(cartelladati + "2026ACpc", pc, passwordarchivio), 0);
        ASSERT_EQ(apriarchivio(cartelladati + "2026ACpr", pr, passwordarchivio), 0);
        // The map is complete before the first removal, so deleting does not disturb the scan. The
        // predefined entries below 50 are not in it and stay.
        for (const auto& [codice, r] : pianodestinazione())
            cancellarecord(pc, codice);
        for (const QString& codice : codici) {
            RecPc r;
            // A text the source never uses, so a test can tell an entry that was kept from one
            // that was overwritten.
            r.descrizione = QStringLiteral("Proprio della destinazione");
            r.tipo = QStringLiteral("cc");
            scrivirecord(pc, codice, r, vmx::PutInsert);
        }
        if (conto < 0)
            cancellarecord(pr, QStringLiteral("conto"));
        else
            contatore(pr, conto);
        VmxClose(pc);
        VmxClose(pr);
    }

    // The flags stand in the order chart, clients, suppliers, all ticked unless a test says
    // otherwise.
    static SceltaCopia scelta(bool piano = true, bool clienti = true, bool fornitori = true) {
        return {verdi, QStringLiteral("2026"), piano, clienti, fornitori};
    }

    // As a member it is in place before SetUp runs and goes only after TearDown.
    messaggiotest::Ambito hook;
};

TEST_F(CopiaArchivi, TheTargetsAreTheOtherCompaniesAndTheirYearsUpTo2030) {
    creaarchivinuovaazienda(QStringLiteral("2030"), QStringLiteral("AC"));
    // One year past the limit: it exists on disk but must not be offered.
    creaarchivinuovaazienda(QStringLiteral("2031"), QStringLiteral("AC"));
    EXPECT_EQ(aziendecopia(), QStringList{verdi});
    EXPECT_EQ(annicopia(verdi), (QStringList{"2026", "2030"}));
    EXPECT_TRUE(annicopia(QStringLiteral("Studio")).isEmpty()); // only the name itself
    // Gives the position of the working year, 2026, in the list, or -1 when it is not there, which
    // as a combo index selects nothing.
    EXPECT_EQ(annocopiapreferito({"2025", "2026"}), 1);
    EXPECT_EQ(annocopiapreferito({"2025"}), -1);
}

TEST_F(CopiaArchivi, TheTicksChooseTheKindsAndTheCounterMovesPastTheSource) {
    struct Caso {
        const char* nome;
        SceltaCopia scelta;
        EsitoCopia esito;
        QStringList codici;
        int32_t conto;
    };
    // Where something is copied the counter ends at 67, ten past the source's 57. Without the
    // chart nothing is copied, even with clients and suppliers ticked, and the counter keeps its
    // 50.
    const Caso casi[] = {
        {"all", scelta(), EsitoCopia::Effettuata, {"00051", "00052", "00053", "00054"}, 67},
        {"no clients",
         scelta(true, false, true),
         EsitoCopia::Effettuata,
         {"00051", "00052", "00054"},
         67},
        {"no suppliers",
         scelta(true, true, false),
         EsitoCopia::Effettuata,
         {"00051", "00052", "00053"},
         67},
        {"no chart", scelta(false), EsitoCopia::NienteDaCopiare, {}, 50},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Needed on each pass: the copy before has raised the counter to 67, and a target above 50
        // is refused.
        preparadestinazione(50);
        messaggiotest::pulisci();
        EXPECT_EQ(copiaarchivi(c.scelta), c.esito);
        EXPECT_TRUE(messaggiotest::mostrati().empty());
        const auto piano = pianodestinazione();
        QStringList codici;
        for (const auto& [codice, r] : piano)
            codici << codice;
        EXPECT_EQ(codici, c.codici);
        // at() throws on a missing key, and two of the rows do not copy this client.
        if (piano.count("00053")) {
            EXPECT_EQ(piano.at("00053").descrizione, "Bianchi Mario");
            EXPECT_EQ(piano.at("00053").citta, "Pavia");
            // The source holds 3.0 here, so zero shows that the field was left out while the
            // description and city came across.
            EXPECT_EQ(piano.at("00053").nonusato20, 0.0);
        }
        EXPECT_EQ(contodestinazione(), c.conto);
    }
}

TEST_F(CopiaArchivi, ATargetWithEntriesOfItsOwnIsRefusedFromCounter51) {
    struct Caso {
        int32_t conto;
        EsitoCopia esito;
        size_t voci;
    };
    // The two sides of the limit: 50 still counts as a target without entries of its own, 51 does
    // not.
    for (const Caso& c :
         {Caso{50, EsitoCopia::Effettuata, 4}, Caso{51, EsitoCopia::NonEffettuabile, 0}}) {
        SCOPED_TRACE(c.conto);
        preparadestinazione(c.conto);
        messaggiotest::pulisci();
        EXPECT_EQ(copiaarchivi(scelta()), c.esito);
        EXPECT_EQ(pianodestinazione().size(), c.voci);
        if (c.esito == EsitoCopia::NonEffettuabile) {
            ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
            EXPECT_EQ(messaggiotest::mostrati()[0].testo, "Operazione non effettuabile");
            // A refusal leaves the counter alone as well as the chart.
            EXPECT_EQ(contodestinazione(), 51);
        }
    }
}

TEST_F(CopiaArchivi, ACodeTheTargetHoldsKeepsItsEntryAndTheCounterIsNeverLowered) {
    // The target already holds "00052" and stands at 45. The source is put at 30, and even ten
    // past that is only 40, so the counter must stay at 45.
    preparadestinazione(45, {"00052"});
    contatore(hpr, 30); // a source behind the target: the target keeps its own
    EXPECT_EQ(copiaarchivi(scelta()), EsitoCopia::Effettuata);
    const auto piano = pianodestinazione();
    // Three entries copied and one that was already there; the clash does not stop the others.
    EXPECT_EQ(piano.size(), 4u);
    EXPECT_EQ(piano.at("00052").descrizione, "Proprio della destinazione");
    EXPECT_EQ(contodestinazione(), 45);
}

TEST_F(CopiaArchivi, ATargetCounterThatCannotBeReadStopsTheCopy) {
    // A negative value removes the counter record, so the copy's read of it fails.
    preparadestinazione(-1);
    EXPECT_EQ(copiaarchivi(scelta()), EsitoCopia::NonEffettuata);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "Errore durante operazione sugli archivi");
    // The chart is still empty, so the counter is read before any entry is written.
    EXPECT_TRUE(pianodestinazione().empty());
    EXPECT_EQ(contodestinazione(), -1);
}

TEST_F(CopiaArchivi, AYearOrCompanyWithoutArchivesIsNotPresent) {
    // A year with no archives, a name that is only the start of a registered one, and no year at
    // all end the same way.
    const SceltaCopia casi[] = {
        {verdi, QStringLiteral("2025"), true, true, true},
        {QStringLiteral("Studio"), QStringLiteral("2026"), true, true, true},
        {verdi, QString(), true, true, true},
    };
    for (const SceltaCopia& c : casi) {
        SCOPED_TRACE((c.azienda + " " + c.anno).toStdString());
        messaggiotest::pulisci();
        EXPECT_EQ(copiaarchivi(c), EsitoCopia::ArchiviNonPresenti);
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
        EXPECT_EQ(messaggiotest::mostrati()[0].testo, "Archivi non presenti");
    }
    EXPECT_TRUE(pianodestinazione().empty());
}

TEST_F(CopiaArchivi, TheWindowChoosesTheTargetAndAlwaysGivesBackTheCurrentCompany) {
    // A copy by value, needed because the test blanks letturadataz further down.
    const RecDataz corrente = letturadataz;
    {
        COPIAPC finestra;
        finestra.show();
        EXPECT_EQ(finestra.windowTitle(), "Copia archivi");
        EXPECT_EQ(finestra.Combo1->count(), 1);
        // Nothing is chosen at the start, so the first click on command1 has no target: it gives
        // the message and the window stays open.
        EXPECT_EQ(finestra.Combo1->currentIndex(), -1);
        EXPECT_TRUE(finestra.Check4->isChecked() && finestra.Check1->isChecked() &&
                    finestra.Check2->isChecked());
        finestra.command1->click(); // no company chosen
        EXPECT_EQ(messaggiotest::mostrati().back().testo, "Archivi non presenti");
        EXPECT_TRUE(finestra.isVisible());
        finestra.Combo1->setCurrentIndex(0);
        // Choosing the company fills the years and selects the preferred one.
        EXPECT_EQ(finestra.Combo2->currentText(), "2026");
        finestra.Check4->setChecked(false);
        // Clients and suppliers depend on the chart. Unticking it disables the box but keeps its
        // tick, so the choice returns with the chart.
        EXPECT_FALSE(finestra.Check1->isEnabled());
        EXPECT_TRUE(finestra.Check1->isChecked());
        finestra.Check4->setChecked(true);
        finestra.Check2->setChecked(false);
        // Blanked on purpose: only a window that restores the record when it closes can make the
        // next check pass.
        letturadataz = RecDataz{};
        finestra.Command2->click();
        EXPECT_EQ(letturadataz, corrente);
    }
    EXPECT_TRUE(pianodestinazione().empty());

    // A new window, this time to go through with the copy; the first was closed without copying.
    COPIAPC finestra;
    finestra.show();
    finestra.Combo1->setCurrentIndex(0);
    finestra.Check2->setChecked(false);
    finestra.command1->click();
    EXPECT_FALSE(finestra.isVisible());
    // "00051", "00052" and "00053"; the supplier is missing because its box was unticked.
    EXPECT_EQ(pianodestinazione().size(), 3u);
    EXPECT_EQ(pianodestinazione().count("00054"), 0u);
    EXPECT_EQ(letturadataz, corrente);
}

} // namespace
