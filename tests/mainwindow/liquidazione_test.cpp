// The "Iva" menu opens the settlement windows themselves, not their stand-ins.
#include "common/messaggio.h"
#include "mainwindow/finestre.h"
#include "mainwindow/principale.h"
#include "support/modale.h"
#include "vatsettlement/LIQIVA.h"
#include "vatsettlement/LIQIVA1.h"
#include "vatsettlement/REGCRED.h"
#include "vatsettlement/VIVA.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>

namespace {

class MenuIva : public testsupport::PrincipaleTest {
protected:
    // Finds a command by its object name, which is the menu key. An unknown key gives nullptr, and
    // the calls below use the result unchecked.
    QAction* comando(const char* chiave) {
        return principale->Menu1->findChild<QAction*>(QString::fromLatin1(chiave));
    }
};

TEST_F(MenuIva, KeysOpenTheSettlementWindows) {
    comando("e6")->trigger();
    // The cast tells the real class from another widget opened under the same name.
    EXPECT_NE(qobject_cast<LIQIVA*>(finestraaperta("LIQIVA")), nullptr);
    comando("e8")->trigger();
    EXPECT_NE(qobject_cast<VIVA*>(finestraaperta("VIVA")), nullptr);
    comando("e10")->trigger();
    EXPECT_NE(qobject_cast<REGCRED*>(finestraaperta("REGCRED")), nullptr);
    // e7 opens a modal window and trigger() returns only after it closes, so the click that closes
    // it is handed over beforehand.
    testsupport::rispondimodale<LIQIVA1>([&] { comando("e7")->trigger(); },
                                         [](LIQIVA1* f) { f->Command2->click(); });

    // The balance correction only while no other window is open.
    messaggiotest::pulisci();
    // LIQIVA, VIVA and REGCRED are still open from the steps above, so e14 must refuse. An empty
    // name means that no modal window appeared.
    EXPECT_EQ(testsupport::nomemodale([&] { comando("e14")->trigger(); }), QString());
    EXPECT_EQ(messaggiotest::testi(),
              QStringList{"Tutte le finestre devono essere chiuse prima di effettuare "
                          "l'operazione richiesta"});
    chiudifiglie();
    testsupport::rispondimodale<varsi>([&] { comando("e14")->trigger(); },
                                       [](varsi* f) { f->Command2->click(); });
}

} // namespace
