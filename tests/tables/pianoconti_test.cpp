/*
 * Exercises how entries of the chart of accounts are registered, copied into the following year's
 * archive and later changed. The tests call the table functions directly, then read the stored
 * record back by code and look at the "conto" counter and the messages shown. These functions
 * share the archive handle hpc, the write buffer scritturapc and the message recorder with the
 * tests. An answer to a question therefore has to be queued before the call that asks it, and
 * messages already shown have to be cleared before the next ones are counted.
 */
#include "cartellatabelle.h"
#include "common/copiarecord.h"
#include "tables/pianoconti.h"

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class PianoConti : public CartellaTabelle {};

// Builds the request for a mastro, which carries its own revenue or cost flag and RE line. The
// parent name stays at its default, since a mastro has no parent.
NuovaVocePc mastro(const QString& nome, bool ricavi, const QString& quadro) {
    NuovaVocePc v;
    v.mastro = true;
    v.descrizione = nome;
    v.ricavi = ricavi;
    v.quadro = quadro;
    return v;
}

// Builds the request for an account under the named mastro. Revenue flag and RE line are left
// unset because registration takes them from the mastro.
NuovaVocePc conto(const QString& nome, const QString& nomemastro) {
    NuovaVocePc v;
    v.descrizione = nome;
    v.nomemastro = nomemastro;
    return v;
}

TEST_F(PianoConti, RighequadroreSkipLineSixAndCodesLoseBlanks) {
    const QStringList righe = righequadrore();
    // One empty row plus RE2 to RE19 without RE6 makes 1 + 17 = 18. The gap shifts the indexes:
    // row 4 is RE5, but row 5 is already RE7.
    ASSERT_EQ(righe.size(), 18);
    EXPECT_EQ(righe[0], "");
    EXPECT_EQ(righe[1], "RE2 Compensi derivanti dall’attività professionale o artistica");
    EXPECT_EQ(righe[4], "RE5 Riga 5");
    EXPECT_EQ(righe[5], "RE7 Riga 7");
    EXPECT_EQ(codicequadrore(righe[1]), "RE2");
    EXPECT_EQ(codicequadrore(righe.last()), "RE19");
    EXPECT_EQ(codicequadrore(righe[0]), "");
}

TEST_F(PianoConti, MastroThenAccountTakeTheNextCodes) {
    // The blanks around the name are there on purpose: the record must hold the trimmed name, and
    // the account below finds its mastro by that trimmed form.
    const RisultatoVocePc m = registravocepc(mastro("  Ricavi professionali ", true, "RE3"));
    ASSERT_EQ(m.esito, EsitoVocePc::Registrata);
    // The counter stands at 57 in the fixture, so the first code is 57 + 1, padded to five digits.
    EXPECT_EQ(m.codice, "00058");
    const RisultatoVocePc c = registravocepc(conto("Consulenze", "Ricavi professionali"));
    ASSERT_EQ(c.esito, EsitoVocePc::Registrata);
    EXPECT_EQ(c.codice, "00059");
    EXPECT_EQ(valorecontatore("conto"), 59);
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    const auto rm = leggivoce("00058");
    ASSERT_TRUE(rm);
    EXPECT_EQ(rm->descrizione, "Ricavi professionali");
    EXPECT_EQ(rm->mastro, "00058");
    EXPECT_EQ(rm->tipo, "m");
    EXPECT_EQ(rm->costi_ricavi, "r");
    // The full code is the mastro's code followed by the account's own. A mastro has 00000 in the
    // second half, while account 00059 under it gets 00058 then 00059.
    EXPECT_EQ(rm->codice_completo, "0005800000");
    EXPECT_EQ(rm->quadro_re, "RE3");
    const auto rc = leggivoce("00059");
    ASSERT_TRUE(rc);
    EXPECT_EQ(rc->descrizione, "Consulenze");
    EXPECT_EQ(rc->mastro, "00058");
    EXPECT_EQ(rc->tipo, "cc");
    EXPECT_EQ(rc->costi_ricavi, "r");
    EXPECT_EQ(rc->codice_completo, "0005800059");
    EXPECT_EQ(rc->quadro_re, "RE3");
    EXPECT_EQ(rc->persona_fisica, 0);
    EXPECT_EQ(rc->partita_iva, "");

    // A cost mastro without RE line passes the empty line on.
    registravocepc(mastro("Spese", false, QString()));
    registravocepc(conto("Cancelleria", "Spese"));
    EXPECT_EQ(leggivoce("00060")->costi_ricavi, "c");
    EXPECT_EQ(leggivoce("00061")->quadro_re, "");
    EXPECT_EQ(leggivoce("00061")->costi_ricavi, "c");
}

// The counter proposes 58, then 59, both held by other entries, so 60 is used. The counter must
// end on the code really written, or the next registration would go through the taken numbers
// again.
TEST_F(PianoConti, CodeTakenMovesOnToTheNextNumber) {
    voce("00058", "Cliente Rossi", "c", "00001");
    voce("00059", "Fornitore Bianchi", "f", "00002");
    const RisultatoVocePc m = registravocepc(mastro("Spese", false, "RE19"));
    ASSERT_EQ(m.esito, EsitoVocePc::Registrata);
    EXPECT_EQ(m.codice, "00060");
    EXPECT_EQ(leggivoce("00060")->codice_completo, "0006000000");
    EXPECT_EQ(leggivoce("00058")->descrizione, "Cliente Rossi");
    EXPECT_EQ(valorecontatore("conto"), 60);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

TEST_F(PianoConti, RefusalsWriteNothing) {
    voce("00050", "Rossi Mario", "c", "00001");
    // This entry makes "Spese" a duplicate for the " Spese " case, which shows that names are
    // compared after trimming.
    voce("00051", "Spese", "m", "00051", "c");
    const struct {
        NuovaVocePc voce;
        const char* testo;
    } casi[] = {
        {mastro("", false, ""), "Non è stata inserita nessuna descrizione"},
        {conto("   ", "Spese"), "Non è stata inserita nessuna descrizione"},
        {conto("Rossi Mario", "Spese"), "Descrizione già registrata"},
        {mastro(" Spese ", true, "RE2"), "Descrizione già registrata"},
        {conto("Telefono", ""), "Non è stato associato nessun mastro"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(registravocepc(caso.voce).esito, EsitoVocePc::Rifiutata) << caso.testo;
        const auto& mostrati = messaggiotest::mostrati();
        ASSERT_EQ(mostrati.size(), 1u) << caso.testo;
        EXPECT_EQ(mostrati[0].testo, QString::fromUtf8(caso.testo));
        EXPECT_EQ(mostrati[0].stile, 48);
        EXPECT_EQ(mostrati[0].titolo, "");
        // Without this the next case would count the previous message too.
        messaggiotest::pulisci();
    }
    // The two entries are those planted above, and the counter is still 57: a refusal uses up no
    // code.
    EXPECT_EQ(contavoci(), 2);
    EXPECT_EQ(valorecontatore("conto"), 57);
}

TEST_F(PianoConti, AccountWhoseMastroIsGoneIsNotWritten) {
    voce("00050", "Rossi Mario", "c", "00001");
    // The list still shows a name that is now a client's, and one that no longer exists.
    for (const char* nome : {"Rossi Mario", "Spese varie"}) {
        // A missing mastro gives NonRegistrata with an error message, unlike the Rifiutata of a
        // faulty request. The client's name fails as well, since an entry of that name exists but
        // is not a mastro.
        EXPECT_EQ(registravocepc(conto("Telefono", nome)).esito, EsitoVocePc::NonRegistrata);
        // Taking the messages also empties the recorder, so the second pass again finds exactly
        // one.
        const QStringList testi = messaggi();
        ASSERT_EQ(testi.size(), 1);
        EXPECT_TRUE(testi[0].contains("Posizione:  192")) << testi[0].toStdString();
    }
    EXPECT_EQ(contavoci(), 1);
    EXPECT_EQ(valorecontatore("conto"), 57);
}

TEST_F(PianoConti, CounterHeldElsewhereAndTheWaitGivenUp) {
    int32_t altro = 0;
    // A second handle on the same archive plays the part of another user holding the counter lock.
    ASSERT_EQ(apriarchivio(nomeannoazienda("pr"), altro, passwordarchivio), 0);
    ASSERT_EQ(VmxLock(altro, "conto"), 0);
    // Queued beforehand because the question comes up inside the registration; No gives up the
    // wait, and nothing is written.
    messaggiotest::accoda(RispostaNo);
    EXPECT_EQ(registravocepc(mastro("Spese", false, "")).esito, EsitoVocePc::NonRegistrata);
    const QStringList testi = messaggi();
    ASSERT_EQ(testi.size(), 1);
    EXPECT_TRUE(testi[0].startsWith("Il contatore \"conto\" è in uso")) << testi[0].toStdString();
    EXPECT_EQ(contavoci(), 0);

    // Once released the next registration takes the lock and the counter.
    ASSERT_EQ(VmxUnlock(altro, "conto"), 0);
    EXPECT_EQ(registravocepc(mastro("Spese", false, "")).codice, "00058");
    // The counter lock is released afterwards: the other handle can take it.
    EXPECT_EQ(VmxLock(altro, "conto"), 0);
    VmxClose(altro);
}

TEST_F(PianoConti, NextYearCopy) {
    const QString prossimo = cartelladati + "2026ABpc";
    // The copy writes whatever this shared buffer holds, so it is filled before the call; code and
    // name are passed separately for the checks on the next year's archive.
    scritturapc = RecPc{};
    scritturapc.descrizione = "Spese";
    scritturapc.tipo = "m";

    // A handle of 0 means there is no next year to copy into, and no message is shown for it.
    EXPECT_EQ(aprianosuccessivopc(), 0); // no 2026 yet
    creaanno("2026");
    const int32_t h = aprianosuccessivopc();
    ASSERT_NE(h, 0);
    RecPc altro;
    altro.descrizione = "Telefono";
    ASSERT_EQ(scrivirecord(h, "00070", altro, vmx::PutInsert), 0);

    EXPECT_EQ(copiaannosuccessivopc(h, "00058", "Spese"), 0);
    RecPc letto;
    ASSERT_EQ(leggirecord(h, 0, vmx::ModeEqual, "00058", letto), 0);
    EXPECT_EQ(letto, scritturapc);

    // A name already there, or a code already taken, copies nothing.
    scritturapc.descrizione = "Telefono";
    // "Telefono" is already there under 00070, so 00071 is not written. The result is 0 all the
    // same: it does not tell a copy from a skip.
    EXPECT_EQ(copiaannosuccessivopc(h, "00071", "Telefono"), 0);
    EXPECT_NE(leggirecord(h, 0, vmx::ModeEqual, "00071", letto), 0);
    scritturapc.descrizione = "Cancelleria";
    EXPECT_EQ(copiaannosuccessivopc(h, "00070", "Cancelleria"), 0);
    ASSERT_EQ(leggirecord(h, 0, vmx::ModeEqual, "00070", letto), 0);
    EXPECT_EQ(letto.descrizione, "Telefono");
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    VmxClose(h);
}

// Change of entries.
class Variazione : public CartellaTabelle {
protected:
    void SetUp() override {
        CartellaTabelle::SetUp();
        // A mastro, its account and a client. The account's name starts with a small letter so
        // that a change of capitals alone can be tried.
        voce("00050", "Spese", "m", "00050", "c", "RE10");
        voce("00051", "telefono", "cc", "00050", "c", "RE10");
        voce("00052", "Rossi Mario", "c", "00001");
    }
};

TEST_F(Variazione, OnlyMastriAndAccountsCanBeChosen) {
    EXPECT_FALSE(leggivocedavariare("Rossi Mario"));
    EXPECT_FALSE(leggivocedavariare("Nessuno"));
    const auto scelta = leggivocedavariare("telefono");
    ASSERT_TRUE(scelta);
    EXPECT_EQ(scelta->codice, "00051");
    EXPECT_EQ(scelta->tipo, "cc");
    EXPECT_EQ(scelta->quadro, "RE10");
}

TEST_F(Variazione, RenameChecks) {
    const auto scelta = *leggivocedavariare("telefono");
    // A name of blanks counts as missing, although blanks around a real name are kept when it is
    // stored.
    EXPECT_EQ(variavocepc(scelta, "  ", ""), EsitoVariazionePc::Rifiutata);
    EXPECT_EQ(variavocepc(scelta, "Rossi Mario", ""), EsitoVariazionePc::Rifiutata);
    EXPECT_EQ(messaggi(),
              QStringList({"Non è stata inserita la descrizione", "Descrizione già registrata"}));
    EXPECT_EQ(leggivoce("00051")->descrizione, "telefono");

    // A change of capitals alone is not looked up, even when another entry has that name.
    voce("00053", "Telefono", "c", "00001");
    EXPECT_EQ(variavocepc(scelta, "Telefono", ""), EsitoVariazionePc::Variata);
    EXPECT_EQ(leggivoce("00051")->descrizione, "Telefono");
    // The name is stored as typed, blanks included.
    EXPECT_EQ(variavocepc(scelta, " Telefono fisso ", ""), EsitoVariazionePc::Variata);
    EXPECT_EQ(leggivoce("00051")->descrizione, " Telefono fisso ");
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // A default choice has no code, which stands for no entry chosen.
    EXPECT_EQ(variavocepc(VocePcScelta{}, "Altro", ""), EsitoVariazionePc::NessunaVoce);
}

TEST_F(Variazione, MastroREChangeAsksAndAccountsFollowOnTheirNextSave) {
    const auto spese = *leggivocedavariare("Spese");
    // The RE line is the same as the stored one, so no confirmation is asked.
    EXPECT_EQ(variavocepc(spese, "Spese", "RE10"), EsitoVariazionePc::Variata);
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    messaggiotest::accoda(RispostaNo);
    EXPECT_EQ(variavocepc(spese, "Spese generali", "RE19"), EsitoVariazionePc::NonConfermata);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 292);
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "ATTENZIONE");
    // Answering No drops the whole change, the new name included, not just the RE line.
    EXPECT_EQ(leggivoce("00050")->descrizione, "Spese");
    EXPECT_EQ(leggivoce("00050")->quadro_re, "RE10");

    messaggiotest::accoda(RispostaSi);
    EXPECT_EQ(variavocepc(spese, "Spese generali", "RE19"), EsitoVariazionePc::Variata);
    EXPECT_EQ(leggivoce("00050")->quadro_re, "RE19");
    // Changing the mastro leaves its accounts as they were; an account picks up the new line when
    // it is next saved.
    EXPECT_EQ(leggivoce("00051")->quadro_re, "RE10");

    // The account's other fields are kept; its RE line becomes the mastro's.
    RecPc r = *leggivoce("00051");
    r.email = "a@b.it";
    ASSERT_EQ(scrivirecord(hpc, "00051", r, vmx::PutReplace), 0);
    // The "RE2" passed here has no effect on an account: the stored line becomes RE19, read from
    // mastro 00050.
    EXPECT_EQ(variavocepc(*leggivocedavariare("telefono"), "telefono", "RE2"),
              EsitoVariazionePc::Variata);
    EXPECT_EQ(leggivoce("00051")->quadro_re, "RE19");
    EXPECT_EQ(leggivoce("00051")->email, "a@b.it");
    EXPECT_EQ(leggivoce("00051")->mastro, "00050");
}

} // namespace
