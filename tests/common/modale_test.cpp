// The test helper that answers modal windows: a window that does not come up, another one that
// comes up instead, or one the action leaves open fail the test at once and leave no run waiting.
#include "support/modale.h"

#include <QDialog>
#include <QFontDialog>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// exec returns only when the dialog closes, so whatever answers the dialog must run from inside
// exec's own event loop.
int mostra(QDialog& dialogo) {
    return dialogo.exec();
}

TEST(Modale, TheActionRunsOnTheWindowOfItsType) {
    // -1 is neither Accepted nor Rejected, so a window that was never shown cannot pass for an
    // answered one.
    int esito = -1;
    QString nome;
    testsupport::rispondimodale<QDialog>(
        [&] {
            QDialog dialogo;
            dialogo.setObjectName(QStringLiteral("prova"));
            esito = mostra(dialogo);
        },
        [&](QDialog* d) {
            nome = d->objectName();
            d->accept();
        });
    EXPECT_EQ(esito, QDialog::Accepted);
    EXPECT_EQ(nome, "prova");
}

TEST(Modale, AWindowThatDoesNotComeUpFails) {
    // The block ends as soon as the wait is set up, so no window can come up in its lifetime and
    // the failure must be raised by then.
    EXPECT_NONFATAL_FAILURE(
        {
            const auto attesa = testsupport::quandomodale<QDialog>([](QDialog* d) { d->accept(); });
        },
        "did not come up");
    // Optional: its absence is no fault.
    const auto facoltativa = testsupport::quandomodale<QDialog>([](QDialog* d) { d->accept(); },
                                                                testsupport::Modale::Facoltativa);
    EXPECT_FALSE(facoltativa->vista());
}

TEST(Modale, AnotherWindowIsClosedAndFails) {
    int esito = -1;
    // A plain QDialog is not a QFontDialog. Facoltativa excuses a window that is absent, not one
    // of another type.
    EXPECT_NONFATAL_FAILURE(
        {
            const auto attesa = testsupport::quandomodale<QFontDialog>(
                [](QFontDialog* d) { d->accept(); }, testsupport::Modale::Facoltativa);
            QDialog altro;
            esito = mostra(altro);
        },
        "came up");
    // Rejected shows that exec did return: the helper closed the window it was not waiting for.
    EXPECT_EQ(esito, QDialog::Rejected);
}

TEST(Modale, AWindowLeftOpenIsClosedAndFails) {
    int esito = -1;
    // The empty answer leaves the dialog running, so exec can return only because the helper
    // closes it.
    EXPECT_NONFATAL_FAILURE(testsupport::rispondimodale<QDialog>(
                                [&] {
                                    QDialog dialogo;
                                    esito = mostra(dialogo);
                                },
                                [](QDialog*) {}),
                            "stayed open");
    EXPECT_EQ(esito, QDialog::Rejected);
}

TEST(Modale, TheNameOfTheWindowShownOrNone) {
    EXPECT_EQ(testsupport::nomemodale([] {
                  // Nothing here answers the dialog: nomemodale itself has to close it, hence
                  // Rejected.
                  QDialog dialogo;
                  dialogo.setObjectName(QStringLiteral("BACK1"));
                  EXPECT_EQ(mostra(dialogo), QDialog::Rejected);
              }),
              "BACK1");
    EXPECT_EQ(testsupport::nomemodale([] {}), "");
}

} // namespace
