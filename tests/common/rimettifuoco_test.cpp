// A box that refuses what it holds takes the focus back once it is left, but never from another
// window the user went to: it is left, and checked, once its own window is used again.
#include "common/allauscita.h"
#include "common/chiusura.h"
#include "common/messaggio.h"
#include "common/stato.h"
#include "support/areafigli.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A child window of two boxes in a frame of the area.
struct Finestra {
    QWidget* w = nullptr;
    QLineEdit* prima = nullptr;
    QLineEdit* seconda = nullptr;
    QMdiSubWindow* cornice = nullptr;
};

class RimettiFuoco : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(figli.attiva()); }

    Finestra apri() {
        Finestra f;
        f.w = new QWidget;
        auto* righe = new QVBoxLayout(f.w);
        for (QLineEdit** c : {&f.prima, &f.seconda}) {
            *c = new QLineEdit(f.w);
            righe->addWidget(*c);
        }
        f.cornice = incornicia(figli.area(), f.w);
        f.cornice->show();
        figli.area()->setActiveSubWindow(f.cornice);
        return f;
    }
    // The first box refuses "no", with a beep only or with a message: it counts its checks and
    // takes the focus back.
    void rifiuta(QLineEdit* casella, bool conmessaggio = false) {
        allauscita(casella, [this, casella, conmessaggio] {
            ++controlli;
            if (casella->text() != QLatin1String("no")) return;
            if (conmessaggio) messaggio(QStringLiteral("Rifiutato"), 48, QString());
            rimettifuoco(casella);
        });
    }
    static void eventi() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    messaggiotest::Ambito gancio;
    testsupport::AreaFigli figli;
    int controlli = 0;
};

// Left by Tab within its window, the refused box has the focus back at once.
TEST_F(RimettiFuoco, ARefusedBoxLeftWithinItsWindowTakesTheFocusBack) {
    const Finestra a = apri();
    rifiuta(a.prima);
    a.prima->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(a.prima, QStringLiteral("no"));
    QTest::keyClick(a.prima, Qt::Key_Tab);
    eventi();
    EXPECT_EQ(controlli, 1);
    EXPECT_TRUE(a.prima->hasFocus());
}

// Left for another window (one opened from the menu), the box is not left yet: no check runs,
// no message comes, and that window keeps the focus and what is typed, whether the box refuses
// with a beep only or with a message. The first use of its own window elsewhere (a click into its
// other box) leaves it: it is checked then and takes the focus back; coming back into the box
// itself (its frame made active) leaves it nothing, its next leaving checks it. The window closed
// meanwhile checks nothing.
TEST_F(RimettiFuoco, ARefusedBoxTakesNoFocusFromAnotherWindow) {
    enum class Ritorno { Clic, Cornice, Chiusa };
    for (const bool conmessaggio : {false, true})
        for (const Ritorno ritorno : {Ritorno::Clic, Ritorno::Cornice, Ritorno::Chiusa}) {
            SCOPED_TRACE(testing::Message() << conmessaggio << " " << static_cast<int>(ritorno));
            controlli = 0;
            const Finestra a = apri();
            rifiuta(a.prima, conmessaggio);
            a.prima->setFocus(Qt::MouseFocusReason);
            eventi();
            ASSERT_TRUE(a.prima->hasFocus());
            QTest::keyClicks(a.prima, QStringLiteral("no"));

            const Finestra b = apri();
            eventi();
            EXPECT_EQ(controlli, 0);
            EXPECT_TRUE(messaggiotest::prendi().isEmpty());
            EXPECT_EQ(figli.area()->activeSubWindow(), b.cornice);
            ASSERT_TRUE(b.prima->hasFocus());
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("altra"));
            eventi();
            EXPECT_EQ(b.prima->text(), QStringLiteral("altra"));
            EXPECT_EQ(a.prima->text(), QStringLiteral("no"));

            const QPointer<QWidget> guardia(a.w);
            switch (ritorno) {
            case Ritorno::Clic:
                QTest::mouseClick(a.seconda, Qt::LeftButton);
                break;
            case Ritorno::Cornice:
                figli.area()->setActiveSubWindow(a.cornice);
                break;
            case Ritorno::Chiusa:
                chiudifinestrafiglia(a.w);
                EXPECT_TRUE(testsupport::eliminata(guardia));
                figli.area()->setActiveSubWindow(b.cornice);
                break;
            }
            eventi();
            const QStringList detto{QStringLiteral("Rifiutato")};
            if (ritorno == Ritorno::Chiusa) {
                EXPECT_TRUE(b.prima->hasFocus());
                EXPECT_EQ(controlli, 0);
            } else {
                EXPECT_TRUE(a.prima->hasFocus());
                const int prima = ritorno == Ritorno::Clic ? 1 : 0;
                EXPECT_EQ(controlli, prima);
                EXPECT_EQ(messaggiotest::prendi(), conmessaggio && prima ? detto : QStringList());
                QTest::keyClick(a.prima, Qt::Key_Tab);
                eventi();
                EXPECT_EQ(controlli, prima + 1);
                EXPECT_EQ(messaggiotest::prendi(), conmessaggio ? detto : QStringList());
                EXPECT_TRUE(a.prima->hasFocus());
            }
            figli.area()->closeAllSubWindows();
            EXPECT_TRUE(testsupport::eliminata(QPointer<QWidget>(b.w)));
            EXPECT_TRUE(testsupport::eliminata(guardia));
        }
}

// A click from a box into another control of its window, where leaving the box brings another
// window to the front with the focus in its box (as a box that opens the card it names would):
// that window keeps the focus and what is typed, the click's aim goes with the window it left.
// Where the leaving moves the focus on within the window, the click still lands where aimed.
TEST_F(RimettiFuoco, AClickLeavingABoxForAnotherWindowLeavesTheFocusThere) {
    for (const bool altrove : {true, false}) {
        SCOPED_TRACE(altrove ? "another window" : "the same window");
        const Finestra b = apri();
        const Finestra a = apri();
        auto* terza = new QLineEdit(a.w);
        a.w->layout()->addWidget(terza);
        allauscita(a.prima, [this, altrove, b, terza] {
            if (altrove)
                figli.area()->setActiveSubWindow(b.cornice);
            else
                terza->setFocus(Qt::OtherFocusReason);
        });
        a.prima->setFocus(Qt::TabFocusReason);
        eventi();
        ASSERT_TRUE(a.prima->hasFocus());
        QTest::mouseClick(a.seconda, Qt::LeftButton);
        eventi();
        if (altrove) {
            EXPECT_EQ(figli.area()->activeSubWindow(), b.cornice);
            EXPECT_TRUE(b.prima->hasFocus());
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("scheda"));
            EXPECT_EQ(b.prima->text(), QStringLiteral("scheda"));
            EXPECT_TRUE(a.seconda->text().isEmpty());
        } else {
            EXPECT_TRUE(a.seconda->hasFocus());
        }
        const QPointer<QWidget> guardiaa(a.w), guardiab(b.w);
        figli.area()->closeAllSubWindows();
        EXPECT_TRUE(testsupport::eliminata(guardiaa));
        EXPECT_TRUE(testsupport::eliminata(guardiab));
    }
}

// A box that refuses what it holds, whose leaving brings another window to the front before the
// focus goes back to it: that window keeps the focus and what is typed; the first use of the
// box's own window elsewhere (a click into its other box) gives the box the focus back.
TEST_F(RimettiFuoco, ARefusedBoxWaitsForItsWindowWhereItsLeavingBringsAnotherForward) {
    const Finestra b = apri();
    const Finestra a = apri();
    allauscita(a.prima, [this, a, b] {
        ++controlli;
        rimettifuoco(a.prima);
        figli.area()->setActiveSubWindow(b.cornice);
    });
    a.prima->setFocus(Qt::TabFocusReason);
    eventi();
    ASSERT_TRUE(a.prima->hasFocus());
    QTest::keyClick(a.prima, Qt::Key_Tab);
    eventi();
    EXPECT_EQ(controlli, 1);
    EXPECT_EQ(figli.area()->activeSubWindow(), b.cornice);
    EXPECT_TRUE(b.prima->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("altra"));
    EXPECT_EQ(b.prima->text(), QStringLiteral("altra"));

    QTest::mouseClick(a.seconda, Qt::LeftButton);
    eventi();
    EXPECT_TRUE(a.prima->hasFocus());
    EXPECT_EQ(figli.area()->activeSubWindow(), a.cornice);
    const QPointer<QWidget> guardiaa(a.w), guardiab(b.w);
    figli.area()->closeAllSubWindows();
    EXPECT_TRUE(testsupport::eliminata(guardiaa));
    EXPECT_TRUE(testsupport::eliminata(guardiab));
}

} // namespace
