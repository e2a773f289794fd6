// A window closed while its own code runs: a message up with "Annulla" clicked behind it, the
// focus leaving a box as its window closes, a date refused while the window goes.
#include "common/allauscita.h"
#include "common/caselladata.h"
#include "common/chiusura.h"
#include "common/controllodata.h"
#include "common/messaggio.h"
#include "common/stato.h"
#include "support/areafigli.h"
#include "support/clic.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A child window in a frame of an area, as the main window holds one: two boxes, "Registra" and
// "Annulla".
class Chiusura : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(figli.attiva()); }

    void apri() {
        finestra = new QWidget;
        auto* righe = new QVBoxLayout(finestra);
        for (QLineEdit** c : {&prima, &seconda}) {
            *c = new QLineEdit(finestra);
            righe->addWidget(*c);
        }
        registra = new QPushButton(QStringLiteral("&Registra"), finestra);
        annulla = new QPushButton(QStringLiteral("&Annulla"), finestra);
        righe->addWidget(registra);
        righe->addWidget(annulla);
        pulsantechiusura(annulla, finestra);
        cornice = incornicia(figli.area(), finestra);
        cornice->show();
        guardia = finestra;
    }
    void entra(QLineEdit* casella) {
        casella->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(casella->hasFocus());
    }
    // What the user does behind a message: "Annulla" clicked.
    std::function<void()> clicannulla() {
        return [b = QPointer<QPushButton>(annulla)] {
            ASSERT_TRUE(b);
            QTest::mouseClick(b, Qt::LeftButton);
        };
    }
    // The window closed and deleted, once the events have run.
    void chiusa() { EXPECT_TRUE(figli.chiusa(guardia)); }

    messaggiotest::Ambito gancio;
    testsupport::AreaFigli figli;
    QWidget* finestra = nullptr;
    QLineEdit* prima = nullptr;
    QLineEdit* seconda = nullptr;
    QPushButton* registra = nullptr;
    QPushButton* annulla = nullptr;
    QMdiSubWindow* cornice = nullptr;
    QPointer<QWidget> guardia;
};

// "Registra" refuses with a message, or two, and "Annulla" is clicked while the first is up: the
// code goes on with its window there, and the window goes once it has returned.
TEST_F(Chiusura, AWindowClosedBehindItsMessageLivesUntilItsCodeReturns) {
    for (const int messaggi : {1, 2}) {
        SCOPED_TRACE(messaggi);
        apri();
        std::vector<bool> dopo;
        QObject::connect(registra, &QPushButton::clicked, finestra, [this, messaggi, &dopo] {
            const QPointer<QLineEdit> casella(prima);
            for (int i = 0; i < messaggi; ++i) {
                messaggio(QStringLiteral("Non è stato inserito l'importo"), 48, QString());
                dopo.push_back(!guardia.isNull() && !casella.isNull());
                if (casella) casella->setText(QStringLiteral("dopo"));
            }
        });
        messaggiotest::accoda(RispostaOk, clicannulla());
        messaggiotest::accoda(RispostaOk, [] { QApplication::processEvents(); });
        entra(prima);
        QTest::mouseClick(registra, Qt::LeftButton);
        EXPECT_EQ(dopo, std::vector<bool>(messaggi, true));
        EXPECT_EQ(messaggiotest::prendi().size(), messaggi);
        chiusa();
    }
}

// Counts the focus leaving a box, as a window's own filter does.
class UsciteContate : public QObject {
public:
    int volte = 0;

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::FocusOut) ++volte;
        return false;
    }
};

// The focus leaves a box while its window closes ("Annulla" by its key, the focus still in the
// box, and Tab typed after), or as its frame is deleted without a close (the program's end): no
// leave check runs, whichever way the window wrote it.
TEST_F(Chiusura, NoLeaveCheckRunsForAClosingWindow) {
    for (const bool elimina : {false, true}) {
        SCOPED_TRACE(elimina ? "frame deleted" : "Annulla, then Tab");
        apri();
        int uscite = 0, finite = 0;
        allauscita(prima, [&uscite] { ++uscite; });
        QObject::connect(prima, &QLineEdit::editingFinished, [&finite] { ++finite; });
        UsciteContate propria;
        prima->installEventFilter(&propria);
        entra(prima);
        if (elimina) {
            delete figli.area()->subWindowList().value(0);
        } else {
            annulla->click();
            QTest::keyClick(prima, Qt::Key_Tab);
        }
        chiusa();
        EXPECT_EQ(uscite, 0);
        EXPECT_EQ(finite, 0);
        EXPECT_EQ(propria.volte, 0);
    }
}

// The first box refuses what it holds, with a beep and the focus taken back, or with a message
// and the focus taken back: "Annulla" held down as a hand holds it, the frame's close button held
// the same way and Ctrl+F4 close the window at once, its box
// unchecked. A press on "Annulla" released off it leaves the focus in the box.
TEST_F(Chiusura, ThePressThatClosesAWindowRunsNoLeaveCheck) {
    enum class Gesto { Annulla, Cornice, CtrlF4, Sfuggito };
    for (const bool conmessaggio : {false, true})
        for (const Gesto gesto : {Gesto::Annulla, Gesto::Cornice, Gesto::CtrlF4, Gesto::Sfuggito}) {
            SCOPED_TRACE(testing::Message() << conmessaggio << " " << static_cast<int>(gesto));
            apri();
            int controlli = 0;
            allauscita(prima, [this, &controlli, conmessaggio] {
                ++controlli;
                if (conmessaggio) messaggio(QStringLiteral("Rifiutato"), 48, QString());
                rimettifuoco(prima);
            });
            entra(prima);
            QTest::keyClicks(prima, QStringLiteral("Canc"));
            switch (gesto) {
            case Gesto::Annulla:
                testsupport::cliccasuperficie(annulla);
                break;
            case Gesto::Cornice:
                testsupport::chiudicornice(cornice);
                break;
            case Gesto::CtrlF4:
                QTest::keyClick(prima, Qt::Key_F4, Qt::ControlModifier);
                break;
            case Gesto::Sfuggito: {
                QWindow* superficie = annulla->window()->windowHandle();
                const auto qui = [this](QWidget* w) {
                    return annulla->window()->mapFromGlobal(w->mapToGlobal(w->rect().center()));
                };
                QTest::mousePress(superficie, Qt::LeftButton, {}, qui(annulla));
                QApplication::processEvents();
                QTest::mouseMove(superficie, qui(seconda));
                QTest::mouseRelease(superficie, Qt::LeftButton, {}, qui(seconda));
                QApplication::processEvents();
                break;
            }
            }
            EXPECT_EQ(controlli, 0);
            EXPECT_TRUE(messaggiotest::prendi().isEmpty());
            if (gesto == Gesto::Sfuggito) {
                EXPECT_TRUE(prima->hasFocus());
                EXPECT_TRUE(guardia);
                chiudifinestrafiglia(finestra);
            }
            chiusa();
        }
}

// A modal window deleted once its run is over, the focus still in a box.
TEST_F(Chiusura, AModalWindowDeletedAfterItsRunRunsNoLeaveCheck) {
    auto* dialogo = new QWidget;
    auto* casella = new QLineEdit(dialogo);
    new QLineEdit(dialogo);
    UsciteContate propria;
    casella->installEventFilter(&propria);
    dialogo->show();
    dialogo->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialogo));
    entra(casella);
    eliminafinestra(dialogo);
    EXPECT_EQ(propria.volte, 0);
}

// A date refused on leaving, and "Annulla" clicked while its message is up: back from the
// message the check puts the focus back into a box that still exists; the window goes after.
// "Annulla" first and Tab right after: no message at all.
TEST_F(Chiusura, ADateBoxLeftAsItsWindowClosesTellsNothingAfterTheClose) {
    for (const bool annullaprima : {false, true}) {
        SCOPED_TRACE(annullaprima ? "Annulla, then Tab" : "Tab, then Annulla behind the message");
        apri();
        preparacaselladata(prima);
        std::vector<bool> dopo;
        allauscita(prima, [this, &dopo] {
            const QPointer<QLineEdit> casella(prima);
            QString testo = prima->text();
            if (controlladata(testo)) return;
            dopo.push_back(!casella.isNull() && !guardia.isNull());
            if (casella) rimettifuoco(casella);
        });
        entra(prima);
        QTest::keyClicks(prima, QStringLiteral("32132026"));
        if (annullaprima) {
            annulla->click();
            QTest::keyClick(prima, Qt::Key_Tab);
            EXPECT_TRUE(messaggiotest::prendi().isEmpty());
            EXPECT_TRUE(dopo.empty());
        } else {
            messaggiotest::accoda(RispostaOk, clicannulla());
            QTest::keyClick(prima, Qt::Key_Tab);
            EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data inserita non è valida"});
            EXPECT_EQ(dopo, std::vector<bool>{true});
        }
        chiusa();
    }
}

// "Registra" opens a loop of Qt's own, not the program's (a menu, a dialog run as the print
// dialog is), and "Annulla" is clicked while it is up: the window hides at once, lives while the
// loop runs and its code goes on after it, and goes once the program waits again.
TEST_F(Chiusura, AWindowClosedInALoopOfQtsOwnGoesOnceTheProgramWaitsAgain) {
    for (const bool menu : {true, false}) {
        SCOPED_TRACE(menu ? "menu" : "dialog");
        apri();
        const QPointer<QMdiSubWindow> cornice = figli.area()->subWindowList().value(0);
        bool dentro = false, dopo = false;
        QObject::connect(registra, &QPushButton::clicked, finestra, [&] {
            const QPointer<QLineEdit> casella(prima);
            QMenu scelta;
            scelta.addAction(QStringLiteral("Stampa"));
            QDialog dialogo;
            const auto chiudiloop = [&] {
                QTest::mouseClick(annulla, Qt::LeftButton);
                for (int i = 0; i < 3; ++i)
                    QApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                dentro = guardia && casella && cornice && !cornice->isVisible();
                if (menu)
                    scelta.close();
                else
                    dialogo.reject();
            };
            QTimer::singleShot(0, &scelta, chiudiloop);
            if (menu)
                scelta.exec(registra->mapToGlobal(QPoint(0, 0)));
            else
                dialogo.exec();
            dopo = guardia && casella;
            if (casella) casella->setText(QStringLiteral("dopo"));
        });
        QTest::mouseClick(registra, Qt::LeftButton);
        EXPECT_TRUE(dentro);
        EXPECT_TRUE(dopo);
        // The program's own loop, waiting for what comes next (the bound only ends a failure).
        QEventLoop attesa;
        QObject::connect(guardia, &QObject::destroyed, &attesa, &QEventLoop::quit);
        QTimer::singleShot(5000, &attesa, &QEventLoop::quit);
        if (guardia) attesa.exec();
        EXPECT_TRUE(guardia.isNull());
        EXPECT_TRUE(figli.area()->subWindowList().isEmpty());
    }
}

} // namespace
