// The "Cassa e c/c" menu opens the bank windows themselves, not their stand-ins.
#include "bank/ANNMOVCA.h"
#include "bank/REGCC.h"
#include "bank/REGMOVCC.h"
#include "bank/SITCC.h"
#include "bank/VISCC.h"
#include "bank/VISMOVCA.h"
#include "bank/VISMOVCC.h"
#include "mainwindow/finestre.h"
#include "mainwindow/principale.h"
#include "support/modale.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>

namespace {

// Fires the bank commands found under Menu1 by object name and checks the class of the window each
// one brings up. Ten of them open child windows, which figlia looks up by name once the action has
// been triggered. The other two open modal windows, so the call that opens one is handed over
// together with the click that closes it.
class MenuBanca : public testsupport::PrincipaleTest {
protected:
    QAction* comando(const char* chiave) {
        return principale->Menu1->findChild<QAction*>(QString::fromLatin1(chiave));
    }
    template <typename W> void figlia(const char* chiave, const char* nome) {
        SCOPED_TRACE(chiave);
        comando(chiave)->trigger();
        // A missing window and a window of another class both come out of the cast as null, so
        // finding the right name is not enough to pass.
        EXPECT_NE(qobject_cast<W*>(finestraaperta(QString::fromLatin1(nome))), nullptr);
    }
};

TEST_F(MenuBanca, KeysOpenTheBankWindows) {
    figlia<REGMOVCC>("o1", "REGMOVCC");
    figlia<REGMVCC2>("o1a", "REGMVCC2");
    figlia<VISMOVCC>("o2", "VISMOVCC");
    figlia<STAMOVCC>("o3", "STAMOVCC");
    figlia<REGCC>("o4", "REGCC");
    figlia<VISCC>("o5", "VISCC");
    figlia<VARCC>("o6", "VARCC");
    figlia<SITCC>("o8", "SITCC");
    figlia<VISMOVCA>("o9", "VISMOVCA");
    figlia<STAMOVCA>("o10", "STAMOVCA");
    // The two deletions are modal, and open beside the other windows.
    testsupport::rispondimodale<ANNCC>([&] { comando("o7")->trigger(); },
                                       [](ANNCC* f) { f->Command2->click(); });
    testsupport::rispondimodale<ANNMOVCA>([&] { comando("o11")->trigger(); },
                                          [](ANNMOVCA* f) { f->Command2->click(); });
}

} // namespace
