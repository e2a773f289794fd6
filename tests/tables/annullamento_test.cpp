/*
 * Checks when a chart entry may be deleted, and that the refusals explain themselves. The fixture
 * writes six entries into "pc"; the check functions find an entry by name, leave its code in
 * chiavetrovata and answer with an EsitoAnnullamentoPc, adding a message when they refuse one in
 * use or predefined. The deletion itself takes the code, so it relies on the check run just before
 * it. Messages pile up in the test hook until cleared, which is why the tests empty it before
 * counting again.
 */
#include "cartellatabelle.h"
#include "tables/pianoconti.h"

#include <functional>

namespace {

class Annullamento : public CartellaTabelle {
protected:
    void SetUp() override {
        // The base SetUp comes first: it creates and opens "pc", which voce() writes to.
        CartellaTabelle::SetUp();
        // Codes 00049 and 00050 are neighbours with different outcomes: the tests expect the first
        // to be predefined and the second not.
        voce("00049", "Erario", "cc", "00040", "c");
        // A mastro carries its own code as its mastro, while an account carries its parent's. So
        // "Telefono" hangs under "Spese", and "Ricavi" has nothing under it.
        voce("00050", "Spese", "m", "00050", "c");
        voce("00051", "Telefono", "cc", "00050", "c");
        voce("00052", "Ricavi", "m", "00052", "r");
        voce("00053", "Rossi Mario", "c", "00001");
        voce("00054", "Bianchi Srl", "f", "00002");
    }
    // An empty list gives a null string, so a missing message fails the comparison instead of
    // calling back() on an empty container.
    QString ultimo() {
        const auto& m = messaggiotest::mostrati();
        return m.empty() ? QString() : m.back().testo;
    }
};

TEST_F(Annullamento, PredefinedAndUnknownNames) {
    // An unknown name is told by the result alone; no message goes with it.
    EXPECT_EQ(controllapredefinito("Nessuno"), EsitoAnnullamentoPc::Nessuna);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_EQ(controllapredefinito("Erario"), EsitoAnnullamentoPc::Predefinita);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo, "Un conto predefinito non può essere annullato");
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "ATTENZIONE");
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
    // The code is left behind on a refusal too, not only when the deletion is allowed.
    EXPECT_EQ(chiavetrovata, "00049");
    messaggiotest::pulisci();
    EXPECT_EQ(controllapredefinito("Spese"), EsitoAnnullamentoPc::Permesso);
    EXPECT_EQ(chiavetrovata, "00050");

    // The deletion itself refuses a predefined entry too.
    EXPECT_EQ(controllaannullamento("Erario"), EsitoAnnullamentoPc::Predefinita);
    EXPECT_EQ(controllaannullamento("Nessuno"), EsitoAnnullamentoPc::Nessuna);
}

TEST_F(Annullamento, MastroWithAnAccountIsRefusedAloneItGoes) {
    // "Telefono" names 00050 as its mastro, and that is enough to hold "Spese" back.
    EXPECT_EQ(controllaannullamento("Spese"), EsitoAnnullamentoPc::ContiAssociati);
    EXPECT_EQ(ultimo(), "Non può essere annullato - Risultano registrati conti associati");
    EXPECT_EQ(messaggiotest::mostrati().back().titolo, "Attenzione");

    // "Ricavi" has 00052 both as code and as mastro, so this also shows that a mastro is not
    // counted as an account of its own.
    EXPECT_EQ(controllaannullamento("Ricavi"), EsitoAnnullamentoPc::Permesso);
    EXPECT_EQ(chiavetrovata, "00052");
    annullavocepc(chiavetrovata);
    EXPECT_FALSE(leggivoce("00052"));
    EXPECT_TRUE(leggivoce("00050"));
}

TEST_F(Annullamento, EntryUsedByAnArchiveOfTheYearIsRefused) {
    // Each case writes one row naming an entry in one archive of the year.
    const struct {
        const char* caso;
        const char* nome;
        // Each function opens its archive, inserts one row and closes it again, because the count
        // of open archives must be back to zero at the end of every case.
        std::function<void()> scrivi;
    } casi[] = {
        {"iv revenue account", "Telefono",
         [] {
             RecIv r;
             r.conto = "00051";
             apriiv();
             scrivirecord(hiv, " 1", r, vmx::PutInsert);
             chiudiiv();
         }},
        {"iv client", "Rossi Mario",
         [] {
             RecIv r;
             r.cliente = "00053";
             apriiv();
             scrivirecord(hiv, " 1", r, vmx::PutInsert);
             chiudiiv();
         }},
        {"ia supplier", "Bianchi Srl",
         [] {
             RecIa r;
             r.fornitore = "00054";
             apriia();
             scrivirecord(hia, " 1", r, vmx::PutInsert);
             chiudiia();
         }},
        {"ia cost account", "Telefono",
         [] {
             RecIa r;
             r.conto = "00051";
             apriia();
             scrivirecord(hia, " 1", r, vmx::PutInsert);
             chiudiia();
         }},
        {"ic account", "Telefono",
         [] {
             RecIc r;
             r.conto = "00051";
             apriic();
             scrivirecord(hic, " 1", r, vmx::PutInsert);
             chiudiic();
         }},
        {"pp party", "Rossi Mario",
         [] {
             RecPp r;
             r.anagrafica = "00053";
             apripp();
             scrivirecord(hpp, "00000001", r, vmx::PutInsert);
             chiudipp();
         }},
        {"pp account of a manual entry", "Telefono",
         [] {
             RecPp r;
             r.conto = "00051";
             apripp();
             scrivirecord(hpp, "00000001", r, vmx::PutInsert);
             chiudipp();
         }},
        {"client due date", "Rossi Mario",
         [] {
             RecSd r;
             r.scd_cliente = "00053";
             aprisd();
             scrivirecord(hsd, "00000001", r, vmx::PutInsert);
             chiudisd();
         }},
        {"supplier due date", "Bianchi Srl",
         [] {
             RecSf r;
             r.sfd_forn = "00054";
             aprisf();
             scrivirecord(hsf, "00000001", r, vmx::PutInsert);
             chiudisf();
         }},
        {"document client", "Rossi Mario",
         [] {
             RecXx r;
             r.cliente = "00053";
             aprixx();
             scrivirecord(hxx, "00000001", r, vmx::PutInsert);
             chiudixx();
         }},
        {"document row account", "Telefono",
         [] {
             RecXx r;
             // Code 00099 is not in the chart, so only the row account below can cause the
             // refusal.
             r.cliente = "00099";
             // The document row holds the account's name, where the rows of the other archives
             // above hold its code. A search by code alone would miss this case.
             r.conto1 = "Telefono";
             aprixx();
             scrivirecord(hxx, "00000001", r, vmx::PutInsert);
             chiudixx();
         }},
        {"withholding payee", "Bianchi Srl",
         [] {
             RecKra r;
             r.fornitore = "00054";
             aprikra();
             scrivirecord(hkra, "00000001", r, vmx::PutInsert);
             chiudikra();
         }},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        // Run before the row exists, this proves that the refusal below comes from the row. It
        // also proves that the rollback of the case before worked: several cases use "Telefono",
        // and a row left over would refuse it here.
        EXPECT_EQ(controllaannullamento(caso.nome), EsitoAnnullamentoPc::Permesso);
        // The row lives in a transaction of the year that is rolled back for the next case.
        vmx::Transaction anno(hpc);
        ASSERT_EQ(anno.status(), 0);
        // The insert's status is not looked at here; a failed insert shows up as Permesso on the
        // next check, under the name of the case.
        caso.scrivi();
        EXPECT_EQ(controllaannullamento(caso.nome), EsitoAnnullamentoPc::Registrazioni);
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
        EXPECT_EQ(ultimo(), "Non può essere annullato - Risultano effettuate delle registrazioni");
        messaggiotest::pulisci();
        // The check has to close whatever it opened even when it stops at the first archive that
        // uses the entry.
        for (const char* codice : {"ia", "iv", "ic", "pp", "sd", "sf", "xx", "kra"})
            EXPECT_EQ(apertearchivio(codice), 0) << codice;
    }
    // The six entries of SetUp are all still there: checking an entry never removes it.
    EXPECT_EQ(contavoci(), 6);
}

} // namespace
