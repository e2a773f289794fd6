/*
 * Opens two or three dialogs in turn, hides the last one and checks which window becomes active,
 * with the filter from installariattivazione at work on the application. Each dialog must really
 * be active before the next opens, otherwise the hiding would prove nothing. The cases differ in
 * the parent of the closing dialog and in whether a modal one lies behind it.
 */
#include "mainwindow/riattiva.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

void attiva(QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Which window the keyboard lands on once the active one hides.
enum class Attesa { Genitore, Modale, Altra };

struct Caso {
    const char* nome;
    bool figliodelprimo; // the window that closes has the first as parent
    bool secondamodale;  // a third, modal window is open behind the closing one
    Attesa attesa;
};

class Riattivazione : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override { filtro.reset(installariattivazione(*qApp)); }
    std::unique_ptr<QObject> filtro;
};

TEST_P(Riattivazione, TheKeyboardGoesBackToAWindowStillOpen) {
    const Caso& caso = GetParam();
    QDialog primo;
    primo.setWindowTitle("primo");
    attiva(primo);
    std::unique_ptr<QDialog> modale;
    if (caso.secondamodale) {
        modale = std::make_unique<QDialog>();
        modale->setWindowModality(Qt::ApplicationModal);
        attiva(*modale);
    }
    auto* chiusa = new QDialog(caso.figliodelprimo ? &primo : nullptr);
    // Exactly one owner: with a parent, primo deletes the dialog; without one, this pointer does.
    std::unique_ptr<QDialog> proprietaria(caso.figliodelprimo ? nullptr : chiusa);
    // An application-modal window blocks the others, so the closing dialog must be modal too or it
    // could not become active above modale. Afterwards primo is still blocked, and the keyboard
    // has to go to modale although primo is the parent.
    if (caso.secondamodale) chiusa->setWindowModality(Qt::ApplicationModal);
    attiva(*chiusa);
    chiusa->hide();
    QWidget* attesa = caso.attesa == Attesa::Modale ? modale.get() : &primo;
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == attesa; }, 2000))
        << "attiva: " << (QApplication::activeWindow() ? "un'altra" : "nessuna");
}

INSTANTIATE_TEST_SUITE_P(Chiusura, Riattivazione,
                         ::testing::Values(Caso{"figlio", true, false, Attesa::Genitore},
                                           Caso{"sopraunmodale", true, true, Attesa::Modale},
                                           Caso{"senzagenitore", false, false, Attesa::Altra}),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
