/*
 * Checks that the current company's own data are loaded, validated and saved, through
 * leggidatiazienda and salvadatiazienda and through the REGDATI window. A save touches three
 * places that must agree: the slot in the register, the record letturadataz and the name shown by
 * the main window, which the fixture captures through a callback. The tests compare all three
 * after a save, and after a refusal or failed write check that none has changed. The last test
 * covers the check of the tax number when its box loses focus, which REGDATI shares with the new
 * company window APRIAZ.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "company/APRIAZ.h"
#include "company/REGDATI.h"
#include "company/datiaziendali.h"
#include "company/finestraprincipale.h"
#include "support/azienda.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

class DatiAziendali : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        // A second company, and a password for the current one.
        RecDataz altra;
        // Gives the duplicate check a name to find in another slot. PutReplace works because the
        // register already holds a record for "AC".
        altra.ragione_sociale = QStringLiteral("Studio Verdi");
        altra.usato = 1;
        altra.occupato = 1;
        ASSERT_EQ(scrivirecord(hdataz, QStringLiteral("AC"), altra, vmx::PutReplace), 0);
        // The form has no password field, so a save that rebuilt the record from the form alone
        // would lose it. It is set in memory and in the register so that both start equal.
        letturadataz.password = QStringLiteral("cifrata");
        ASSERT_EQ(scrivirecord(hdataz, codice, letturadataz, vmx::PutReplace), 0);
        // Stands in for the main window and notes the name at the moment of each call, so the
        // tests see both how often it is called and with what.
        impostaaggiornamentoazienda([this] { mostrato << letturadataz.ragione_sociale; });
    }
    void TearDown() override {
        // The callback holds a pointer to this fixture, so it has to go before the fixture does.
        impostaaggiornamentoazienda(nullptr);
        AziendaTest::TearDown();
    }

    static RecDataz slot(const QString& codice) {
        RecDataz r;
        EXPECT_EQ(leggirecord(hdataz, 0, vmx::ModeEqual, codice, r), 0);
        return r;
    }

    QStringList mostrato; // what the main window's company label was given
};

TEST_F(DatiAziendali, SavingKeepsTheSlotFlagsAndPasswordAndShowsTheNewName) {
    const DatiAzienda letti = leggidatiazienda();
    EXPECT_EQ(letti.ragionesociale, ragionesociale);
    EXPECT_EQ(letti.citta, "Milano");

    struct Caso {
        const char* nome;
        const char* indirizzo;
    };
    // The loaded name again (no duplicate), a new one, one with blanks kept as typed.
    const Caso casi[] = {{"Azienda di prova", ""},
                         {"Studio Neri", "Corso Italia 9"},
                         {" Studio Neri ", "Corso Italia 9"}};
    // The name as it was loaded, which the duplicate check must let through. It moves on after
    // each save, as it would for a form opened again.
    QString caricato = letti.ragionesociale;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const DatiAzienda dati{QString::fromUtf8(c.nome), QString::fromUtf8(c.indirizzo),
                               QStringLiteral("Roma"), QString()};
        ASSERT_EQ(salvadatiazienda(dati, caricato), EsitoDatiAzienda::Salvati);
        EXPECT_TRUE(messaggiotest::mostrati().empty());
        // Built from a blank record, so whole records are compared. The tax number was given empty
        // and must be stored empty, not kept from before, while the two flags and the password
        // must survive.
        RecDataz atteso;
        atteso.ragione_sociale = dati.ragionesociale;
        atteso.indirizzo = dati.indirizzo;
        atteso.citta = QStringLiteral("Roma");
        atteso.usato = 1;
        atteso.occupato = 1;
        atteso.password = QStringLiteral("cifrata");
        EXPECT_EQ(slot(codice), atteso);
        EXPECT_EQ(letturadataz, atteso);
        // The callback runs after letturadataz is updated, otherwise it would have noted the old
        // name.
        EXPECT_EQ(mostrato.last(), dati.ragionesociale);
        caricato = dati.ragionesociale;
    }
    EXPECT_EQ(slot(QStringLiteral("AC")).ragione_sociale, "Studio Verdi");
}

TEST_F(DatiAziendali, RefusalsWriteNothingAndKeepTheCurrentCompany) {
    const RecDataz prima = slot(codice);
    struct Caso {
        const char* nome;
        EsitoDatiAzienda esito;
        const char* messaggio;
    };
    // A name made only of blanks counts as missing, although blanks around a real name are saved
    // as typed.
    const Caso casi[] = {
        {"", EsitoDatiAzienda::RagioneSocialeMancante, "La ragione sociale non è stata inserita"},
        {"   ", EsitoDatiAzienda::RagioneSocialeMancante,
         "La ragione sociale non è stata inserita"},
        {"Studio Verdi", EsitoDatiAzienda::GiaRegistrata, "Ragione sociale già registrata"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        messaggiotest::pulisci();
        const DatiAzienda dati{QString::fromUtf8(c.nome), QStringLiteral("Via Nuova"), {}, {}};
        // The loaded name is the company's own, so "Studio Verdi" is a duplicate of the other slot
        // and not the form's own name.
        EXPECT_EQ(salvadatiazienda(dati, ragionesociale), c.esito);
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
        EXPECT_EQ(messaggiotest::mostrati()[0].testo, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
        EXPECT_EQ(slot(codice), prima);
        EXPECT_EQ(letturadataz, prima);
    }
    EXPECT_TRUE(mostrato.isEmpty());
}

TEST_F(DatiAziendali, AFailedWriteLeavesHeadingsOnWhatTheRegisterHolds) {
    // A code with no slot: the update finds no record to replace.
    codiceazienda = QStringLiteral("AA");
    // Only the code was changed, so the record in memory is still the good one and must remain so
    // when the write fails.
    const RecDataz prima = letturadataz;
    const DatiAzienda dati{QStringLiteral("Studio Neri"), {}, {}, {}};
    EXPECT_EQ(salvadatiazienda(dati, ragionesociale), EsitoDatiAzienda::NonSalvati);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "Errore durante operazione sugli archivi");
    EXPECT_EQ(letturadataz, prima);
    EXPECT_TRUE(mostrato.isEmpty());
}

TEST_F(DatiAziendali, TheWindowShowsTheCompanyAndSavesOnOK) {
    // Blanked so that the boxes can be filled only by a fresh read of the slot.
    letturadataz = RecDataz{}; // opening reads the slot again
    {
        REGDATI finestra;
        finestra.show();
        EXPECT_EQ(finestra.windowTitle(), "Variazione dati aziendali");
        EXPECT_EQ(finestra.text1->text(), ragionesociale);
        EXPECT_EQ(finestra.text2->text(), "Via Roma 1");
        EXPECT_EQ(finestra.text4->text(), "01234567890");
        finestra.text1->setText(QStringLiteral("Studio Verdi"));
        finestra.command1->click();
        EXPECT_TRUE(finestra.isVisible()); // a duplicate keeps the window open
        // Closes without saving, so the duplicate name typed above must not reach the register.
        finestra.Command2->click();
        EXPECT_FALSE(finestra.isVisible());
    }
    EXPECT_EQ(slot(codice).ragione_sociale, ragionesociale);

    REGDATI finestra;
    finestra.show();
    // Only the city changes. The name goes back as it was loaded and must not be refused as a
    // duplicate of itself.
    finestra.text3->setText(QStringLiteral("Bergamo"));
    finestra.command1->click();
    EXPECT_FALSE(finestra.isVisible());
    EXPECT_EQ(slot(codice).citta, "Bergamo");
    EXPECT_EQ(slot(codice).password, "cifrata");
    // One entry only: neither the refused save nor the cancelled window called the main window.
    // The save calls it even when the name is unchanged.
    EXPECT_EQ(mostrato, QStringList{ragionesociale});
}

// The company's own VAT number or tax code, checked as its box is left as the cards check
// theirs, in the company data and in a new company's window: a warning, the text as typed.
TEST_F(DatiAziendali, TheCompanysNumberIsCheckedAsItsBoxIsLeft) {
    const QString noncorretto = QStringLiteral("Il codice fiscale non è corretto");
    const struct {
        const char* testo;
        const QString* messaggio; // nullptr for none
        // For 02468100280 the digits in odd places add up to 14 and the doubled even ones, less 9
        // when above 9, to 16; the sum of 30 gives check digit 0, so a final 5 is wrong.
        // 01234561502 and 00000000018 have correct check digits and are refused on the other two
        // rules. The eleven-digit numbers warn with style 64, the code with letters with 48.
        int stile;
    } casi[] = {
        {"02468100280", nullptr, 0},       {"02468100285", &noncorretto, 64}, // its check digit
        {"01234561502", &noncorretto, 64},                                    // no office 150
        {"00000000018", &noncorretto, 64}, // the first seven digits zero
        {"RSSMRA80A01H501U", nullptr, 0},  {"RSSMRA80A01H501X", &noncorretto, 48}, {"", nullptr, 0},
    };
    // Generic, because the two windows are different types that both have text1 and text4. A
    // failed ASSERT in here leaves only the lambda, so the second window is still tried.
    const auto lascia = [&](auto& finestra) {
        finestra.show();
        // Focus changes reach the boxes only in the active window.
        QApplication::setActiveWindow(&finestra);
        for (const auto& caso : casi) {
            SCOPED_TRACE(caso.testo);
            finestra.text4->setText(QString::fromLatin1(caso.testo));
            finestra.text4->setFocus(Qt::TabFocusReason);
            // Cleared after entering text4, so what is counted comes from leaving it.
            messaggiotest::pulisci();
            finestra.text1->setFocus(Qt::TabFocusReason);
            // The check only warns; it must not correct or clear what was typed.
            EXPECT_EQ(finestra.text4->text(), QString::fromLatin1(caso.testo));
            const auto& mostrati = messaggiotest::mostrati();
            if (!caso.messaggio) {
                EXPECT_TRUE(mostrati.empty());
                continue;
            }
            ASSERT_EQ(mostrati.size(), 1u);
            EXPECT_EQ(mostrati[0].testo, *caso.messaggio);
            EXPECT_EQ(mostrati[0].stile, caso.stile);
        }
    };
    {
        SCOPED_TRACE("REGDATI");
        REGDATI finestra;
        lascia(finestra);
    }
    SCOPED_TRACE("APRIAZ");
    APRIAZ finestra;
    lascia(finestra);
}

} // namespace
