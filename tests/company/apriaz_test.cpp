/*
 * Drives the new-company window through its public widgets and checks the outcome on screen and on
 * disk. Each test builds its own window on the fixture's data folder, fills the boxes, then clicks
 * a button or sends a key. Results are read from the dialog's result and focus, from the recorded
 * messages and from the "AC" record reached through the shared hdataz handle. Tests that check
 * focus or leaving a box make the window active first, because Qt gives keyboard focus only within
 * the active window.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "company/APRIAZ.h"
#include "support/azienda.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class Apriaz : public testsupport::AziendaTest {
protected:
    void TearDown() override {
        // Override cursors form a stack shared by the whole application and each restore pops one,
        // so the loop runs until none is left for the next test.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        AziendaTest::TearDown();
    }
};

TEST_F(Apriaz, OKCreatesTheCompanyAndCloses) {
    APRIAZ finestra;
    finestra.show();
    EXPECT_EQ(finestra.windowTitle(), "Apertura archivi nuova azienda");
    EXPECT_EQ(finestra.text5->text(), QString::number(QDate::currentDate().year()));
    QTest::keyClicks(finestra.text1, QStringLiteral("Studio Rossi"));
    QTest::keyClicks(finestra.text3, QStringLiteral("Torino"));
    finestra.text5->setText(QStringLiteral("2025"));
    finestra.command1->click();

    EXPECT_EQ(finestra.result(), QDialog::Accepted);
    EXPECT_FALSE(finestra.isVisible());
    EXPECT_EQ(finestra.codicecreato(), "AC");
    RecDataz ac;
    // Status 0 alone does not prove creation: the refusal and cancel tests also read "AC" with
    // status 0 and find it blank. The fields compared below are the proof.
    ASSERT_EQ(leggirecord(hdataz, 0, vmx::ModeEqual, QStringLiteral("AC"), ac), 0);
    EXPECT_EQ(ac.ragione_sociale, "Studio Rossi");
    EXPECT_EQ(ac.citta, "Torino");
    // The archive's name joins year, company code and archive, so opening "2025ACct" shows that
    // the typed year was used, not the one the box opened with.
    int32_t handle = 0;
    EXPECT_EQ(apriarchivio(cartelladati + "2025ACct", handle, passwordarchivio), 0);
    VmxClose(handle);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

// Enter in the year box, the last one typed, creates the company as "OK" does.
TEST_F(Apriaz, EnterInTheYearBoxPressesOK) {
    APRIAZ finestra;
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    finestra.text1->setText(QStringLiteral("Studio Rossi"));
    finestra.text5->setFocus();
    finestra.text5->clear();
    QTest::keyClicks(finestra.text5, QStringLiteral("2025"));
    ASSERT_EQ(finestra.text5->text(), "2025");
    QTest::keyClick(finestra.text5, Qt::Key_Return);
    EXPECT_EQ(finestra.result(), QDialog::Accepted);
    EXPECT_EQ(finestra.codicecreato(), "AC");
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

TEST_F(Apriaz, ARefusalKeepsTheWindowOpenOnTheFieldToMend) {
    APRIAZ finestra;
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    finestra.command1->click();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo, "La ragione sociale non è stata inserita");
    EXPECT_TRUE(finestra.isVisible());
    EXPECT_TRUE(finestra.text1->hasFocus());

    // Clears the first refusal's message, so the empty list below speaks for the second click
    // alone.
    messaggiotest::pulisci();
    finestra.text1->setText(QStringLiteral("Studio Rossi"));
    // 2051 is refused by "OK" itself, with no message and only the focus moved; 2040, in the next
    // test, passes.
    finestra.text5->setText(QStringLiteral("2051"));
    finestra.command1->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_TRUE(finestra.isVisible());
    EXPECT_TRUE(finestra.text5->hasFocus());
    RecDataz ac;
    ASSERT_EQ(leggirecord(hdataz, 0, vmx::ModeEqual, QStringLiteral("AC"), ac), 0);
    EXPECT_EQ(ac, RecDataz{});
}

TEST_F(Apriaz, TheYearBoxTakesDigitsAndWarnsOnLeavingAnUnusualYear) {
    APRIAZ finestra;
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    finestra.text5->clear();
    finestra.text5->setFocus();
    // Letters are dropped one by one and the digits around them stay: 2, 0, 4, 0 gives "2040".
    QTest::keyClicks(finestra.text5, QStringLiteral("20a4x0"));
    EXPECT_EQ(finestra.text5->text(), "2040");
    QTest::keyClick(finestra.text5, Qt::Key_Backspace);
    EXPECT_EQ(finestra.text5->text(), "204");
    finestra.text5->setText(QStringLiteral("2040"));

    // Leaving with 2040 brings the focus back; "OK" itself still accepts it.
    finestra.text4->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(finestra.text5->hasFocus());
    finestra.text5->setText(QStringLiteral("2030"));
    finestra.text4->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(finestra.text4->hasFocus());
    finestra.text1->setText(QStringLiteral("Studio Rossi"));
    finestra.text5->setText(QStringLiteral("2040"));
    finestra.command1->click();
    EXPECT_EQ(finestra.result(), QDialog::Accepted);
}

TEST_F(Apriaz, EscapeDoesNotCloseAndAnnullaWritesNothing) {
    APRIAZ finestra;
    finestra.show();
    finestra.text1->setText(QStringLiteral("Studio Rossi"));
    QTest::keyClick(&finestra, Qt::Key_Escape);
    EXPECT_TRUE(finestra.isVisible());
    finestra.Command2->click();
    EXPECT_FALSE(finestra.isVisible());
    // Rejected is also a dialog's initial result, so the visibility check above is what shows that
    // the button closed it.
    EXPECT_EQ(finestra.result(), QDialog::Rejected);
    RecDataz ac;
    ASSERT_EQ(leggirecord(hdataz, 0, vmx::ModeEqual, QStringLiteral("AC"), ac), 0);
    EXPECT_EQ(ac, RecDataz{});
}

} // namespace
