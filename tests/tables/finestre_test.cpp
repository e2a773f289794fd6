// The chart windows driven through their controls.
#include "cartellatabelle.h"
#include "common/guida.h"
#include "common/stato.h"
#include "support/modale.h"
#include "tables/REGPAG.h"
#include "tables/RPC.h"
#include "tables/VARPC.h"
#include "tables/anpc.h"
#include "tables/finestre.h"
#include "tables/ricerca.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Drives the windows through their public controls and reads the results back from "pc", from the
// message hook and from the status line, which the fixture redirects into a string.
class Finestre : public CartellaTabelle {
protected:
    void SetUp() override {
        CartellaTabelle::SetUp();
        impostalineastato([this](const QString& testo) { stato = testo; });
    }
    void TearDown() override {
        // The function set in SetUp captures this fixture, so it must be gone before the fixture
        // is destroyed.
        impostalineastato({});
        CartellaTabelle::TearDown();
    }
    // click() does not move the focus, so a box is not left by it; what follows is the button's
    // own work. On a disabled button it does nothing.
    static void clicca(QAbstractButton* b) { b->click(); }
    static void scegli(QListWidget* lista, const QString& testo) {
        const auto righe = lista->findItems(testo, Qt::MatchExactly);
        // Exactly one row must match. A failed ASSERT leaves only this helper, and the test goes
        // on with the selection unchanged.
        ASSERT_EQ(righe.size(), 1) << testo.toStdString();
        lista->setCurrentItem(righe[0]);
    }
    // Focus checks need an active window: hasFocus() is false for the controls of an inactive one.
    static void attiva(QWidget* finestra) {
        finestra->show();
        finestra->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(finestra));
    }
    // Starts as neither empty nor a hint, so a test expecting "" passes only if a window really
    // wrote to the line.
    QString stato = "?";
};

TEST_F(Finestre, RPCRegistersAMastroAndAnAccountUnderIt) {
    voce("00050", "Altre spese", "m", "00050", "c");
    RPC finestra;
    finestra.show();
    EXPECT_TRUE(finestra.Option2->isChecked());
    EXPECT_FALSE(finestra.List2->isVisibleTo(&finestra));
    EXPECT_FALSE(finestra.frame2->isVisibleTo(&finestra));
    EXPECT_EQ(finestra.List1->count(), 1);
    // The base fixture fills RE2 to RE19 except RE6, which makes 17 codes. One more row stands
    // ahead of RE2, giving 18, and that is why row 2 is RE3 further down.
    EXPECT_EQ(finestra.List2->count(), 18);

    // Text typed for one kind of entry must not survive the switch to the other.
    finestra.text1->setText("da buttare");
    clicca(finestra.Option1);
    EXPECT_EQ(finestra.text1->text(), "");
    EXPECT_TRUE(finestra.Option5->isChecked());
    EXPECT_TRUE(finestra.List2->isVisible());
    EXPECT_FALSE(finestra.List1->isVisible());

    clicca(finestra.Option6);
    scegli(finestra.List2, finestra.List2->item(2)->text()); // RE3
    // The blanks around the name are typed on purpose: the entry is expected as "Onorari" in the
    // list.
    QTest::keyClicks(finestra.text1, " Onorari ");
    clicca(finestra.command1);
    // The base fixture leaves the counter "conto" at 57, so the first entry registered gets 00058
    // and the next 00059.
    ASSERT_TRUE(leggivoce("00058"));
    EXPECT_EQ(leggivoce("00058")->quadro_re, "RE3");
    EXPECT_EQ(leggivoce("00058")->costi_ricavi, "r");
    // The new mastro is offered at once, so an account can be put under it without reopening the
    // window, as happens below.
    EXPECT_EQ(finestra.List1->item(finestra.List1->count() - 1)->text(), "Onorari");
    EXPECT_EQ(finestra.text1->text(), "");
    EXPECT_TRUE(finestra.Option6->isChecked());

    clicca(finestra.Option2);
    // For an account both choices are cleared, unlike for a mastro, where Option5 is preselected.
    EXPECT_FALSE(finestra.Option5->isChecked());
    EXPECT_FALSE(finestra.Option6->isChecked());
    QTest::keyClicks(finestra.text1, "Consulenze");
    clicca(finestra.command1);
    // The refusal keeps the typed name, so choosing a mastro and pressing again is enough.
    // messaggi() also empties the list, so the check for no messages further down concerns the
    // second attempt only.
    EXPECT_EQ(messaggi(), QStringList({"Non è stato associato nessun mastro"}));
    EXPECT_EQ(finestra.text1->text(), "Consulenze");
    scegli(finestra.List1, "Onorari");
    clicca(finestra.command1);
    ASSERT_TRUE(leggivoce("00059"));
    // The full code is the mastro's code followed by the account's own: 00058 and 00059 give
    // 0005800059. The RE code below comes from the mastro as well, since none was chosen for the
    // account.
    EXPECT_EQ(leggivoce("00059")->codice_completo, "0005800059");
    EXPECT_EQ(leggivoce("00059")->quadro_re, "RE3");
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    clicca(finestra.Command3);
    EXPECT_FALSE(finestra.isVisible());
}

TEST_F(Finestre, VARPCChoosesByNameAndSaves) {
    voce("00050", "Spese", "m", "00050", "c", "RE10");
    voce("00051", "Telefono", "cc", "00050", "c", "RE10");
    voce("00052", "Rossi", "c", "00001");
    VARPC finestra;
    attiva(&finestra);
    // Entering the name box shows the F5 hint and leaving it clears the hint. Leaving is also what
    // starts the lookup of the name.
    finestra.text7->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(stato, "F5 ricerca facilitata");

    // A client is refused: the focus comes back.
    finestra.text7->setText("Rossi");
    finestra.text1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(stato, "");
    // The focus does not return inside the leave itself, so pending events must run before it is
    // checked.
    QApplication::processEvents();
    EXPECT_TRUE(finestra.text7->hasFocus());
    EXPECT_EQ(finestra.text1->text(), "");

    finestra.text7->setText("Spese");
    finestra.text1->setFocus(Qt::TabFocusReason);
    // An accepted name fills the window during the focus change itself; no event loop is needed
    // here.
    EXPECT_EQ(finestra.text1->text(), "Spese");
    EXPECT_TRUE(finestra.List2->isVisibleTo(&finestra));
    // The list stands on the code the entry already has, so saving without touching it keeps RE10.
    EXPECT_EQ(codicequadrore(finestra.List2->currentItem()->text()), "RE10");
    finestra.text1->setText("Spese generali");
    clicca(finestra.command1);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_EQ(leggivoce("00050")->descrizione, "Spese generali");
    EXPECT_EQ(leggivoce("00050")->quadro_re, "RE10");
    // A save also forgets the chosen entry and goes back to the name box, ready for the next one.
    EXPECT_EQ(finestra.text7->text(), "");
    EXPECT_TRUE(finestra.text7->hasFocus());

    // Nothing chosen since the save: a name typed in text1 changes nothing.
    finestra.text1->setText("Altro");
    clicca(finestra.command1);
    EXPECT_EQ(leggivoce("00050")->descrizione, "Spese generali");
    EXPECT_EQ(leggivoce("00051")->descrizione, "Telefono");

    // F5 offers mastri and accounts only.
    finestra.text7->setFocus(Qt::TabFocusReason);
    finestra.text7->setText("S");
    // F5 opens a modal list and returns only once it is closed, so the second function works on
    // the list while the key press is still in progress. Starting from "S" the rows are "Spese
    // generali", as renamed above, and "Telefono"; one Down and Return give the latter.
    testsupport::rispondimodale<Ricerca>([&] { QTest::keyClick(finestra.text7, Qt::Key_F5); },
                                         [](Ricerca* lista) {
                                             ASSERT_EQ(lista->List1->count(), 2);
                                             QTest::keyClick(lista->List1, Qt::Key_Down);
                                             QTest::keyClick(lista->List1, Qt::Key_Return);
                                         });
    EXPECT_EQ(finestra.text7->text(), "Telefono");
    // The modal list took the activation away, and without this the focus check below could not
    // hold.
    attiva(&finestra);
    EXPECT_TRUE(finestra.text7->hasFocus());
    finestra.text1->setFocus(Qt::TabFocusReason);
    // The RE list is shown for a mastro but hidden for an account.
    EXPECT_FALSE(finestra.List2->isVisibleTo(&finestra));
    finestra.text1->setText("Telefono fisso");
    clicca(finestra.command1);
    EXPECT_EQ(leggivoce("00051")->descrizione, "Telefono fisso");
}

TEST_F(Finestre, AnpcConfirmsAndDeletes) {
    voce("00049", "Erario", "cc", "00040", "c");
    voce("00050", "Spese", "m", "00050", "c");
    voce("00051", "Telefono", "cc", "00050", "c");

    // A predefined name is refused when the box is left, and again by "&Elimina".
    {
        anpc finestra;
        attiva(&finestra);
        finestra.text1->setFocus(Qt::TabFocusReason);
        finestra.text1->setText("Erario");
        finestra.command1->setFocus(Qt::TabFocusReason);
        // messaggi() empties the list, so the check after the click shows that the second refusal
        // adds no message of its own.
        EXPECT_EQ(messaggi(), QStringList({"Un conto predefinito non può essere annullato"}));
        clicca(finestra.command1);
        EXPECT_TRUE(messaggiotest::mostrati().empty());
        finestra.text1->setText("Spese");
        // The text was set without leaving the box, so the button itself has to check the name.
        // "Telefono" under "Spese" blocks the deletion, and the window stays open for another
        // choice.
        clicca(finestra.command1);
        EXPECT_EQ(messaggi(), QStringList({"Non può essere annullato - Risultano registrati "
                                           "conti associati"}));
        EXPECT_TRUE(finestra.isVisible());
    }
    // "&Annulla" in the confirmation closes both, deleting nothing.
    {
        anpc finestra;
        attiva(&finestra);
        finestra.text1->setText("Telefono");
        // The click returns only when the confirmation is closed, so the answer must be given from
        // inside this call.
        testsupport::rispondimodale<anpc1>([&] { clicca(finestra.command1); },
                                           [](anpc1* conferma) {
                                               EXPECT_EQ(conferma->Label2->text(), "Telefono");
                                               conferma->Command2->click();
                                           });
        // The window closes after either answer, which is why each case builds its own.
        EXPECT_FALSE(finestra.isVisible());
        EXPECT_TRUE(leggivoce("00051"));
    }
    {
        anpc finestra;
        attiva(&finestra);
        finestra.text1->setText("Telefono");
        testsupport::rispondimodale<anpc1>([&] { clicca(finestra.command1); },
                                           [](anpc1* conferma) { conferma->command1->click(); });
        EXPECT_FALSE(finestra.isVisible());
        EXPECT_FALSE(leggivoce("00051"));
    }
    // Esc in the box closes the window.
    anpc finestra;
    attiva(&finestra);
    QTest::keyClick(finestra.text1, Qt::Key_Escape);
    EXPECT_FALSE(finestra.isVisible());
    EXPECT_EQ(stato, "");
}

TEST_F(Finestre, F1OpensTheManualAtTheWindowsPage) {
    const QString manuale = cartelladati + "manualeTarvo9professionisti.pdf";
    QFile file(manuale);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An empty file is enough, since nothing reads the manual here.
    file.close();
    // Any existing file stands for the reader; its name gives the page option.
    QFile lettore(cartelladati + "AcroRd32.exe");
    ASSERT_TRUE(lettore.open(QIODevice::WriteOnly));
    lettore.close();
    letturaparam.pg_percorso_acrobat = lettore.fileName();
    QStringList pagine;
    // Stands in for starting a program, so nothing is launched. Only the third argument, the page
    // option, is kept; value() gives an empty string if it is absent, and the comparison at the
    // end then fails.
    impostaavviatoreprogramma([&](const QString&, const QStringList& argomenti) {
        pagine.append(argomenti.value(2));
        return true;
    });
    RPC registrazione;
    attiva(&registrazione);
    QTest::keyClick(registrazione.text1, Qt::Key_F1);
    REGPAG pagamenti;
    attiva(&pagamenti);
    QTest::keyClick(pagamenti.List1, Qt::Key_F1);
    // The function above holds a reference to the local list of pages, so it is removed before the
    // test ends. The parameters are global too, and are reset so that no later test sees this
    // reader's path.
    impostaavviatoreprogramma({});
    letturaparam = RecParam{};
    EXPECT_EQ(pagine, QStringList({"page=14=openactions", "page=76=openactions"}));
}

} // namespace
