/*
 * Checks the stored form of the password and the two windows that use it: PASS asks for the
 * password and PASSW changes it. The fixture tests put a form into the dataz record of codice and
 * into letturadataz, then drive a window through its widgets by setting text, clicking and moving
 * the focus. What the window did is read back from its own state, the record on file, the messages
 * shown and the number of program ends that finetest::Ambito counts.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "mainwindow/PASS.h"
#include "mainwindow/PASSW.h"
#include "mainwindow/fineprogramma.h"
#include "mainwindow/password.h"
#include "support/azienda.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The entry counting does not depend on the hash's cost: these tests store a cheaper form.
constexpr int iterazioniprova = 1000;

class Password : public testsupport::AziendaTest {
protected:
    RecDataz registro() {
        RecDataz r;
        // A function that returns a value cannot use ASSERT, so a failed read is reported here and
        // the test goes on with r as it stands.
        EXPECT_EQ(leggirecord(hdataz, 0, vmx::ModeEqual, codice, r), 0);
        return r;
    }
    // Reads the record first so that the replace changes nothing but the password, then brings
    // letturadataz into line with the file. A failed ASSERT leaves this helper only: letturadataz
    // keeps its old value and the calling test continues.
    void impostapassword(const QString& forma) {
        RecDataz r = registro();
        r.password = forma;
        ASSERT_EQ(scrivirecord(hdataz, codice, r, vmx::PutReplace), 0);
        letturadataz = r;
    }
    static void digita(PASS& finestra, const QString& testo) {
        finestra.text1->setText(testo);
        finestra.command1->click();
    }
};

TEST(FormaPassword, EmptyMeansNoneAndTheHashHoldsNoFormOfThePassword) {
    EXPECT_EQ(formapassword(QString()), "");
    EXPECT_EQ(formapassword(QStringLiteral("   ")), "");

    const QString chiara = QStringLiteral("Segreto1");
    // Both iteration counts must verify through the same call, which is given no count besides the
    // stored text. The full count is used just once because each derivation at that cost is slow.
    const QString piena = formapassword(chiara, iterazionipassword);
    EXPECT_TRUE(piena.startsWith("pbkdf2-sha256$600000$")) << piena.toStdString();
    EXPECT_TRUE(verificapassword(piena, chiara));
    const QString forma = formapassword(chiara, iterazioniprova);
    EXPECT_NE(formapassword(chiara, iterazioniprova), forma); // a fresh salt each time
    EXPECT_FALSE(forma.contains(chiara, Qt::CaseInsensitive));
    for (const QString& parte : forma.split('$')) {
        // fromBase64 skips characters outside its alphabet by default, so the scheme name and the
        // count can go through the same check as the salt and the hash.
        const QByteArray decodificata = QByteArray::fromBase64(parte.toLatin1());
        EXPECT_FALSE(decodificata.contains(chiara.toUtf8()));
    }
    // No fixed shift of the characters turns the stored text back into the password.
    for (int k = -255; k <= 255; ++k) {
        // A text shifted by one, such as "Tfhsfup2", would come back as "Segreto1" at k = 1 and
        // fail here. Only the first 8 characters are compared, the length of chiara.
        QString spostata;
        for (QChar c : forma.left(chiara.size()))
            spostata += QChar(static_cast<char16_t>(c.unicode() - k));
        EXPECT_NE(spostata, chiara) << k;
    }

    struct Caso {
        const char* digitata;
        bool giusta;
    };
    // Blanks around the typed text are ignored, but case and length count: "segreto1", "Segreto"
    // and "Segreto12" all fail against "Segreto1".
    const Caso casi[] = {{"Segreto1", true}, {"  Segreto1 ", true}, {"segreto1", false},
                         {"Segreto", false}, {"", false},           {"Segreto12", false}};
    for (const Caso& c : casi)
        EXPECT_EQ(verificapassword(forma, QString::fromLatin1(c.digitata)), c.giusta) << c.digitata;
    // Trimmed on both sides when stored too.
    EXPECT_TRUE(
        verificapassword(formapassword(QStringLiteral(" Segreto1  "), iterazioniprova), chiara));
}

// The rows include plain text equal to the typed password, an iteration count of 0, a count that
// is not a number and another scheme name. Each must give a plain false, so a password stored
// unhashed does not open the program either.
TEST(FormaPassword, AStoredTextNotOfOursMatchesNothing) {
    for (const char* memorizzata :
         {"", "Segreto1", "Ufhsfup2       ", "pbkdf2-sha256$0$c2FsZQ==$AAAA",
          "pbkdf2-sha256$1000$c2FsZQ==$corto", "md5$1000$c2FsZQ==$AAAA", "pbkdf2-sha256$x$$"})
        EXPECT_FALSE(verificapassword(QString::fromLatin1(memorizzata), "Segreto1")) << memorizzata;
}

TEST_F(Password, FiveWrongEntriesThenTheRightOneAreAccepted) {
    finetest::Ambito fine;
    impostapassword(formapassword(QStringLiteral("Segreto1"), iterazioniprova));
    PASS finestra;
    finestra.show();
    EXPECT_EQ(finestra.windowTitle(), "Password");
    EXPECT_EQ(finestra.text1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(finestra.text1->maxLength(), 15);
    // Each refusal leaves the window open with the box cleared and adds one to the shared
    // contatore2. Five is the last count that still allows another try.
    for (const char* sbagliata : {"", "segreto1", "Segreto", "x", "SEGRETO1"}) {
        digita(finestra, QString::fromLatin1(sbagliata));
        EXPECT_TRUE(finestra.isVisible());
        EXPECT_EQ(finestra.text1->text(), "");
    }
    EXPECT_EQ(contatore2, 5);
    digita(finestra, QStringLiteral(" Segreto1 "));
    EXPECT_EQ(finestra.result(), QDialog::Accepted);
    EXPECT_EQ(fine.volte(), 0);
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    // Each showing starts its count again.
    PASS altra;
    // The window altra is built but not shown, so the count must already be 0 after construction.
    EXPECT_EQ(contatore2, 0);
}

TEST_F(Password, TheSixthWrongEntryEndsTheProgram) {
    finetest::Ambito fine;
    impostapassword(formapassword(QStringLiteral("Segreto1"), iterazioniprova));
    PASS finestra;
    finestra.show();
    for (int i = 1; i <= 5; ++i)
        digita(finestra, QStringLiteral("sbagliata"));
    // This pins the limit from both sides: five wrong entries end nothing, the sixth ends the
    // program once and rejects the dialog.
    EXPECT_EQ(fine.volte(), 0);
    EXPECT_TRUE(finestra.isVisible());
    digita(finestra, QStringLiteral("sbagliata"));
    EXPECT_EQ(fine.volte(), 1);
    EXPECT_FALSE(finestra.isVisible());
    EXPECT_EQ(finestra.result(), QDialog::Rejected);
    // Ending the program also closes the archives, so no opening of dataz, pr or pc may be left.
    EXPECT_EQ(apertearchivio("dataz"), 0);
    EXPECT_EQ(apertearchivio("pr"), 0);
    EXPECT_EQ(apertearchivio("pc"), 0);
}

TEST_F(Password, ClosingThePasswordWindowEndsTheProgram) {
    finetest::Ambito fine;
    impostapassword(formapassword(QStringLiteral("Segreto1"), iterazioniprova));
    PASS finestra;
    finestra.show();
    // A plain QDialog turns Escape into reject. Here the key must not count as an end, while
    // close() brings the count to 1.
    QTest::keyClick(&finestra, Qt::Key_Escape);
    EXPECT_EQ(fine.volte(), 0);
    finestra.close();
    EXPECT_EQ(fine.volte(), 1);
    EXPECT_EQ(apertearchivio("civa"), 0);
}

TEST_F(Password, SetStoresOnlyTheHash) {
    PASSW finestra;
    finestra.show();
    // The current password is checked when the focus leaves text1. In a window that is not active
    // setFocus is only remembered and hasFocus stays false, so without this line the moves below
    // would set nothing off.
    QApplication::setActiveWindow(&finestra);
    EXPECT_EQ(finestra.windowTitle(), "Cambio password");
    EXPECT_FALSE(finestra.text2->isEnabled());
    EXPECT_FALSE(finestra.text3->isEnabled());
    EXPECT_FALSE(finestra.command1->isEnabled());
    EXPECT_FALSE(finestra.Label2->isEnabled());

    // No password stored: anything typed as the current one is refused.
    finestra.text1->setFocus();
    finestra.text1->setText(QStringLiteral("qualcosa"));
    finestra.Command3->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(finestra.text1->text(), "");
    EXPECT_TRUE(finestra.text1->hasFocus());
    EXPECT_FALSE(finestra.text2->isEnabled());
    // Left empty, the new password may be typed.
    finestra.Command3->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(finestra.text2->isEnabled());
    EXPECT_TRUE(finestra.command1->isEnabled());
    EXPECT_TRUE(finestra.text2->hasFocus());

    // A confirmation differing by a trailing blank is refused.
    finestra.text2->setText(QStringLiteral("Segreto1"));
    finestra.text3->setText(QStringLiteral("Segreto1 "));
    // The two boxes are compared as typed, although formapassword would trim both to the same
    // password. The refusal must come before the write, so the record is still without a password
    // afterwards.
    finestra.command1->click();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo,
              "La nuova password e la conferma password non sono uguali");
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
    EXPECT_TRUE(finestra.isVisible());
    EXPECT_EQ(registro().password, "");

    finestra.text3->setText(QStringLiteral("Segreto1"));
    finestra.command1->click();
    EXPECT_EQ(finestra.result(), QDialog::Accepted);
    const RecDataz dopo = registro();
    EXPECT_TRUE(verificapassword(dopo.password, QStringLiteral("Segreto1")));
    EXPECT_FALSE(dopo.password.contains(QStringLiteral("Segreto1")));
    // Changing the password must leave the other fields of the record alone, and letturadataz must
    // match the whole record on file.
    EXPECT_EQ(dopo.ragione_sociale, ragionesociale);
    EXPECT_EQ(dopo.indirizzo, "Via Roma 1");
    EXPECT_EQ(dopo.usato, 1);
    EXPECT_EQ(letturadataz, dopo);
}

TEST_F(Password, TheRightCurrentPasswordLetsItBeRemoved) {
    impostapassword(formapassword(QStringLiteral("Segreto1"), iterazioniprova));
    PASSW finestra;
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    finestra.text1->setFocus();
    finestra.Command3->setFocus(Qt::TabFocusReason); // empty: nothing happens
    EXPECT_FALSE(finestra.text2->isEnabled());

    finestra.text1->setFocus();
    finestra.text1->setText(QStringLiteral("segreto1"));
    finestra.Command3->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(finestra.text1->text(), "");
    EXPECT_TRUE(finestra.text1->hasFocus());
    EXPECT_FALSE(finestra.text2->isEnabled());

    // The refusal has already brought the focus back to text1, so the right password can be typed
    // without another setFocus.
    finestra.text1->setText(QStringLiteral("Segreto1"));
    finestra.Command3->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(finestra.text2->isEnabled());
    // Blanks alone count as no password once trimmed, so saving them removes the stored one from
    // both the record and letturadataz.
    finestra.text2->setText(QStringLiteral("  "));
    finestra.text3->setText(QStringLiteral("  "));
    finestra.command1->click();
    EXPECT_EQ(finestra.result(), QDialog::Accepted);
    EXPECT_EQ(registro().password, "");
    EXPECT_EQ(letturadataz.password, "");
}

TEST_F(Password, AFailedWriteKeepsTheOldPasswordAndTheWindowOpen) {
    const QString vecchia = formapassword(QStringLiteral("Segreto1"), iterazioniprova);
    impostapassword(vecchia);
    PASSW finestra;
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    finestra.text1->setFocus();
    finestra.text1->setText(QStringLiteral("Segreto1"));
    finestra.Command3->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(finestra.text2->isEnabled());
    finestra.text2->setText(QStringLiteral("Nuova"));
    finestra.text3->setText(QStringLiteral("Nuova"));
    // Another workstation deleted the entry meanwhile.
    ASSERT_EQ(cancellarecord(hdataz, codice), 0);
    // The current password was accepted before the record went, so the replace on this click is
    // the first step to miss it. The copy in letturadataz may change only after a successful
    // write, hence it still holds vecchia.
    finestra.command1->click();
    EXPECT_TRUE(finestra.isVisible());
    EXPECT_FALSE(messaggiotest::mostrati().empty());
    EXPECT_EQ(letturadataz.password, vecchia);
}

} // namespace
