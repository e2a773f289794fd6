// The "Ritenute d'acconto" menu opens the withholding register's windows themselves, not their
// stand-ins.
#include "common/messaggio.h"
#include "mainwindow/finestre.h"
#include "mainwindow/principale.h"
#include "support/modale.h"
#include "withholding/ANNRAK.h"
#include "withholding/REGRAK.h"
#include "withholding/VISRAK.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>

namespace {

class MenuRitenute : public testsupport::PrincipaleTest {
protected:
    QAction* comando(const char* chiave) {
        return principale->Menu1->findChild<QAction*>(QString::fromLatin1(chiave));
    }
};

TEST_F(MenuRitenute, KeysOpenTheWithholdingWindows) {
    // A lambda that returns a value cannot use ASSERT, so a missing command is reported by EXPECT
    // and gives null. The qobject_cast of null is null as well, and the check at the caller fails
    // instead of crashing.
    const auto apre = [&](const char* chiave, const char* nome) -> QWidget* {
        QAction* azione = comando(chiave);
        EXPECT_NE(azione, nullptr) << chiave;
        if (!azione) return nullptr;
        azione->trigger();
        return finestraaperta(QString::fromLatin1(nome));
    };
    EXPECT_NE(qobject_cast<REGRAK*>(apre("kfj1", "REGRAK")), nullptr);
    EXPECT_NE(qobject_cast<VISRAK*>(apre("kfj2", "VISRAK")), nullptr);

    // The cancellation only while no other window is open, and then modally.
    messaggiotest::pulisci();
    // REGRAK and VISRAK from the steps above are still open, which is what makes the command
    // refuse; the empty name means that no modal window came up.
    EXPECT_EQ(testsupport::nomemodale([&] { comando("kfj5")->trigger(); }), QString());
    EXPECT_EQ(messaggiotest::testi(), QStringList{"Tutte le finestre devono essere chiuse"});
    chiudifiglie();
    // The trigger does not return while the modal window is open, so the answer is handed over
    // beforehand; the click on Command2 lets the window end.
    testsupport::rispondimodale<ANNRAK>([&] { comando("kfj5")->trigger(); },
                                        [](ANNRAK* f) { f->Command2->click(); });
}

} // namespace
