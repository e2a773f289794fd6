// Deletion of a year of another company, and of the company with its last year.
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_documenti.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "company/archivimanutenzione.h"
#include "company/cancellazione.h"
#include "company/creazionearchivi.h"
#include "company/nuovaazienda.h"
#include "support/azienda.h"
#include "support/sistemafile.h"

#include <QFile>
#include <cerrno>

namespace {

// Works with two companies: the one the base fixture opens, "AB" with 2026, which stays current,
// and "AC", created here with 2023 as its first year. The deletions aim at "AC", so the tests can
// also check that the current company's files and its record in letturadataz are left as they
// were.
class Cancellazione : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        QString creato;
        ASSERT_EQ(creanuovaazienda({QStringLiteral("Studio Rossi"), QString(), QString(), QString(),
                                    QStringLiteral("2023")},
                                   &creato),
                  EsitoNuovaAzienda::Creata);
        // The tests write "AC" into file names and register keys, so creation has to take exactly
        // this slot; another code would make the checks look at the wrong files.
        ASSERT_EQ(creato, "AC");
        // Archives made on first use: the budget of a year and the remembered accounts.
        ASSERT_EQ(creaarchivio<RecNx>(cartelladati + "ACnx"), 0);
        // Done last, because the tests compare the whole list of messages and must not find any
        // left by the setup.
        messaggiotest::pulisci();
    }

    // The year's creation does not make "bp", so it is added by hand to prove that a deletion also
    // takes archives made on first use. A failed ASSERT in here ends only this helper, and the
    // calling test goes on.
    void aggiungianno(const QString& anno) {
        creaarchivinuovaazienda(anno, QStringLiteral("AC"));
        ASSERT_EQ(creaarchivio<RecBp>(cartelladati + anno + "ACbp"), 0);
    }

    bool esiste(const QString& nome) const { return QFile::exists(cartelladati + nome); }

    // Reads the register itself, not letturadataz, so it shows what was stored. It expects status
    // 0 even for a freed slot: freeing blanks the record but does not remove it.
    RecDataz slot(const QString& codice) {
        RecDataz r;
        EXPECT_EQ(leggirecord(hdataz, 0, vmx::ModeEqual, codice, r), 0);
        return r;
    }

    // The deletion asks twice within a single call, so both answers must be queued before it
    // starts. The name passed has to be the one the slot holds, or the deletion stops before
    // asking anything.
    EsitoCancellazione cancella(const QString& anno) {
        messaggiotest::accoda(RispostaSi);
        messaggiotest::accoda(RispostaSi);
        return cancellaarchivi(QStringLiteral("AC"), QStringLiteral("Studio Rossi"), anno);
    }

    static QStringList testi() { return messaggiotest::testi(); }

    // In the order they are asked. A refusal at the first question is compared with conferme[0]
    // alone, and a refusal at the second with the whole list.
    static inline const QStringList conferme = {
        QStringLiteral("Confermare la cancellazione ?"),
        QStringLiteral("Riconfermare la cancellazione. I dati saranno completamente persi.")};
};

TEST_F(Cancellazione, TheLastYearTakesTheCompanyWithItAndFreesItsSlot) {
    aggiungianno(QStringLiteral("2024"));
    ASSERT_EQ(anniazienda(QStringLiteral("AC")), QStringList({"2023", "2024"}));

    // With 2023 still there, only the year's file goes; the company's own AC.db and its slot stay.
    EXPECT_EQ(cancella(QStringLiteral("2024")), EsitoCancellazione::Cancellata);
    EXPECT_EQ(testi(), conferme);
    EXPECT_FALSE(esiste("2024AC.db")); // every archive, "bp" included, went
    EXPECT_TRUE(esiste("2023AC.db"));
    EXPECT_TRUE(esiste("AC.db"));
    EXPECT_EQ(slot("AC").ragione_sociale, "Studio Rossi");
    EXPECT_EQ(anniazienda(QStringLiteral("AC")), QStringList({"2023"}));
    // The deletion works on the slot of "AC", yet the record in memory must still be that of the
    // current company afterwards.
    EXPECT_EQ(letturadataz.ragione_sociale, ragionesociale);

    // No year remains after this one, so the same call now also removes AC.db and frees the slot.
    EXPECT_EQ(cancella(QStringLiteral("2023")), EsitoCancellazione::Cancellata);
    EXPECT_FALSE(esiste("2023AC.db"));
    EXPECT_FALSE(esiste("AC.db")); // "ba" and "nx"
    // A freed slot is a default record with usato still 1: name, address and password are blank
    // and occupato is 0, so comparing whole records catches any field left behind.
    RecDataz libero;
    libero.usato = 1;
    EXPECT_EQ(slot("AC"), libero);
    EXPECT_EQ(letturadataz.ragione_sociale, ragionesociale);
    EXPECT_TRUE(esiste("2026AB.db"));
}

// An archive made on first use whose removal the engine stored while the disk refused the folder
// sync that ends its commit is gone: the warning, and the deletion goes on.
TEST_F(Cancellazione, ARemovalStoredWithADiskWarningIsDone) {
    aggiungianno(QStringLiteral("2024"));
    // Only "bp" beside the year's marker, so that its removal is the first commit.
    for (const char* codice : {"pc", "pr", "tt", "ia", "iv", "ic", "si", "sd", "sf", "cc", "cx",
                               "ra", "kra", "pp", "xx"}) {
        // Missing is accepted because a code in this list need not exist in a new year; any other
        // status would leave an archive whose removal could take the fault meant for "bp".
        const int16_t stato = VmxKill((cartelladati + "2024AC" + codice).toStdString());
        ASSERT_TRUE(stato == 0 || stato == vmx::Missing) << codice;
    }
    // Set when the fault strikes. Without this check the test could pass on a deletion that never
    // met the fault.
    bool colpito = false;
    sistemafile::guastosincronizza(sistemafile::dopolarimozione(
        cartelladati.toStdString(), "2024AC.db-journal", EIO, &colpito));
    const EsitoCancellazione esito = cancella(QStringLiteral("2024"));
    // Taken off before the first check, so that the reads below and the teardown work on a sound
    // disk. The outcome is kept in esito for that reason.
    sistemafile::guastosincronizza({});
    EXPECT_TRUE(colpito);
    EXPECT_EQ(esito, EsitoCancellazione::Cancellata);
    // The warning comes third, after the two confirmations, and names the archive after a carriage
    // return.
    EXPECT_EQ(testi(), conferme + QStringList{avvisoerroredisco() + "\rArchivio: bilancio prev."});
    EXPECT_FALSE(esiste("2024AC.db"));
    EXPECT_EQ(anniazienda(QStringLiteral("AC")), QStringList({"2023"}));
}

// The copy window lists years only up to 2030, but the deletion must count later ones too: with
// 2040 present, 2023 is not the last year and AC.db has to stay.
TEST_F(Cancellazione, AYearAfter2030KeepsTheCompany) {
    aggiungianno(QStringLiteral("2040"));
    EXPECT_EQ(cancella(QStringLiteral("2023")), EsitoCancellazione::Cancellata);
    EXPECT_FALSE(esiste("2023AC.db"));
    EXPECT_TRUE(esiste("AC.db"));
    EXPECT_EQ(slot("AC").occupato, 1);
    EXPECT_EQ(anniazienda(QStringLiteral("AC")), QStringList({"2040"}));
}

TEST_F(Cancellazione, NothingGoesWithoutBothConfirmationsOrWithoutAChoice) {
    struct Caso {
        QString codice, anno;
        std::vector<int16_t> risposte;
        EsitoCancellazione esito;
        QStringList messaggi;
    };
    // Each row gives the answers queued and the messages expected. One message for the first
    // refusal shows that the second question is not asked after a no, and RispostaNessuna counts
    // as a no. The rows without a company or a year get no answers because they are refused before
    // any question. The current company is refused silently, even with two yes answers waiting.
    const std::vector<Caso> casi = {
        {"AC", "2023", {RispostaNo}, EsitoCancellazione::NonConfermata, {conferme[0]}},
        {"AC", "2023", {RispostaSi, RispostaNo}, EsitoCancellazione::NonConfermata, conferme},
        {"AC", "2023", {RispostaSi, RispostaNessuna}, EsitoCancellazione::NonConfermata, conferme},
        {"",
         "2023",
         {},
         EsitoCancellazione::AziendaMancante,
         {"Non è stata selezionata l'azienda"}},
        {"AC", "", {}, EsitoCancellazione::AnnoMancante, {"Non è stato selezionato l'anno"}},
        {"AB", "2026", {RispostaSi, RispostaSi}, EsitoCancellazione::AziendaCorrente, {}},
    };
    for (const auto& c : casi) {
        messaggiotest::pulisci();
        for (int16_t r : c.risposte)
            messaggiotest::accoda(r);
        // The name must match the slot, otherwise the "AB" row would end as a failed read and not
        // as AziendaCorrente.
        const QString nome = c.codice == "AB" ? ragionesociale : QStringLiteral("Studio Rossi");
        EXPECT_EQ(cancellaarchivi(c.codice, nome, c.anno), c.esito) << c.codice.toStdString();
        EXPECT_EQ(testi(), c.messaggi);
    }
    // Checked once after the loop, as none of the rows may delete anything.
    EXPECT_TRUE(esiste("2023AC.db"));
    EXPECT_TRUE(esiste("AC.db"));
    EXPECT_TRUE(esiste("2026AB.db"));
    EXPECT_EQ(slot("AC").ragione_sociale, "Studio Rossi");
}

TEST_F(Cancellazione, ASlotThatNoLongerHoldsTheListedCompanyStopsTheDeletion) {
    messaggiotest::accoda(RispostaSi);
    messaggiotest::accoda(RispostaSi);
    EXPECT_EQ(cancellaarchivi(QStringLiteral("AC"), QStringLiteral("Studio Bianchi"),
                              QStringLiteral("2023")),
              EsitoCancellazione::LetturaFallita);
    // The single message is the read error. The confirmations would be counted here as well, so
    // the slot is compared with the listed name before either is asked.
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_TRUE(messaggiotest::mostrati()[0].testo.contains("Posizione:  420"));
    EXPECT_TRUE(esiste("2023AC.db"));
    EXPECT_EQ(letturadataz.ragione_sociale, ragionesociale);
}

TEST_F(Cancellazione, AFailedDeletionKeepsTheYearListedAndTheSlotTaken) {
    // An archive held open cannot be deleted; "xx" fails silently, "iv" with its report.
    for (const char* codice : {"xx", "iv"}) {
        SCOPED_TRACE(codice);
        // The pass before has already deleted some of the year's archives, so they are made again
        // for this one.
        creaarchivinuovaazienda(QStringLiteral("2023"), QStringLiteral("AC"));
        int32_t aperto = 0;
        // The open handle is what makes the removal of this one archive fail.
        ASSERT_EQ(apriarchivio(cartelladati + "2023AC" + codice, aperto, passwordarchivio), 0);
        messaggiotest::pulisci();
        EXPECT_EQ(cancella(QStringLiteral("2023")), EsitoCancellazione::Incompleta);
        // The year must stay listed after a partial deletion, or it could not be chosen again to
        // finish the job.
        EXPECT_EQ(anniazienda(QStringLiteral("AC")), QStringList({"2023"}));
        EXPECT_EQ(slot("AC").ragione_sociale, "Studio Rossi");
        EXPECT_TRUE(esiste("AC.db"));
        const auto& mostrati = messaggiotest::mostrati();
        if (QLatin1String(codice) == QLatin1String("iv")) {
            // Two confirmations and then the report, hence index 2. For "xx" the count stays at
            // two, and only the outcome tells of the failure.
            ASSERT_EQ(mostrati.size(), 3u);
            EXPECT_TRUE(mostrati[2].testo.contains("Operazione: cancellazione archivi"));
            EXPECT_TRUE(mostrati[2].testo.contains("Posizione:  428"));
        } else {
            EXPECT_EQ(mostrati.size(), 2u);
        }
        // Closed inside the pass; left open, it would block the next pass and the final deletion.
        VmxClose(aperto);
    }
    // Once nothing holds the year, the deletion finishes what it began.
    EXPECT_EQ(cancella(QStringLiteral("2023")), EsitoCancellazione::Cancellata);
    EXPECT_FALSE(esiste("2023AC.db"));
    EXPECT_FALSE(esiste("AC.db"));
    EXPECT_EQ(slot("AC").occupato, 0);
}

} // namespace
