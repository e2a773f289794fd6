// The "Beni ammortizzabili" menu opens the asset windows themselves, not their stand-ins.
#include "assets/finestrabene.h"
#include "assets/finestrebeni.h"
#include "common/messaggio.h"
#include "mainwindow/finestre.h"
#include "mainwindow/principale.h"
#include "support/modale.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>

namespace {

// Triggers the asset commands found by object name and checks the class of the window each one
// opens. The order of the steps matters: the ten child windows are left open, so that "sc4" is
// first tried beside them and refused with a message. It is tried again after chiudifiglie, when
// its modal window must come up and is closed by a click.
class MenuBeni : public testsupport::PrincipaleTest {
protected:
    QAction* comando(const char* chiave) {
        return principale->Menu1->findChild<QAction*>(QString::fromLatin1(chiave));
    }
};

TEST_F(MenuBeni, KeysOpenTheAssetWindows) {
    const auto apre = [&](const char* chiave, const char* nome) -> QWidget* {
        QAction* azione = comando(chiave);
        EXPECT_NE(azione, nullptr) << chiave;
        // EXPECT_NE does not leave the lambda, so this return keeps a missing action from being
        // dereferenced; the null then fails the caller's check too, and the remaining keys are
        // still tried.
        if (!azione) return nullptr;
        azione->trigger();
        return finestraaperta(QString::fromLatin1(nome));
    };
    EXPECT_NE(qobject_cast<REGBENE*>(apre("sc1", "REGBENE")), nullptr);
    EXPECT_NE(qobject_cast<VARBENE*>(apre("sc2", "VARBENE")), nullptr);
    EXPECT_NE(qobject_cast<VISBENE*>(apre("sc3", "VISBENE")), nullptr);
    EXPECT_NE(qobject_cast<STABENE*>(apre("sc5", "STABENE")), nullptr);
    EXPECT_NE(qobject_cast<AMMBENE*>(apre("sc6", "AMMBENE")), nullptr);
    EXPECT_NE(qobject_cast<ANNAMM*>(apre("sc7", "ANNAMM")), nullptr);
    EXPECT_NE(qobject_cast<RIEPBENE*>(apre("sc8", "RIEPBENE")), nullptr);
    EXPECT_NE(qobject_cast<ELENBENE*>(apre("sc9", "ELENBENE")), nullptr);
    EXPECT_NE(qobject_cast<PIANOBENE*>(apre("sc10", "PIANOBENE")), nullptr);
    EXPECT_NE(qobject_cast<DIMISBENE*>(apre("sc11", "DIMISBENE")), nullptr);

    // The deletion only while no other window is open.
    messaggiotest::pulisci();
    EXPECT_EQ(testsupport::nomemodale([&] { comando("sc4")->trigger(); }), QString());
    // The whole list is compared, so the refusal must be the only message since pulisci.
    EXPECT_EQ(messaggiotest::testi(),
              QStringList{"Tutte le finestre devono essere chiuse prima di effettuare "
                          "l'operazione richiesta"});
    // With any of those windows still open the second trigger would be refused like the first, and
    // no ANNBENE would come up.
    chiudifiglie();
    testsupport::rispondimodale<ANNBENE>([&] { comando("sc4")->trigger(); },
                                         [](ANNBENE* f) { f->Command2->click(); });
}

} // namespace
