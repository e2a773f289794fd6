// Child windows driven inside the main window's frame, as the user reaches them from the menu.
#include "common/messaggio.h"
#include "common/stato.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/finestre.h"
#include "mainwindow/principale.h"
#include "parties/VARCLI.h"
#include "parties/anagrafica.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// Opens child windows through the menu actions and drives them with simulated clicks and keys. One
// test saves two accounts, changes each in its window and reads it back from the archive; the
// others check that "&Annulla" and Esc leave no frame in the MDI area. The windows of a test share
// that area, so each loop ends its rounds with chiudifiglie and the next round starts with no
// child open.
class FinestreFiglie : public testsupport::PrincipaleTest {
protected:
    QAction* comando(const char* chiave) {
        return principale->Menu1->findChild<QAction*>(QString::fromLatin1(chiave));
    }
    static void cliccascheda(QTabWidget* schede, int indice) {
        QTabBar* barra = schede->tabBar();
        // The click lands in the middle of the tab itself, so the page changes, and the focus
        // moves, as they do under a user's hand, which setCurrentIndex would not reproduce.
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(indice).center());
        QApplication::processEvents();
    }
    static void registra(const QString& nome, Parte parte) {
        DatiAnagrafica d;
        d.nome = nome;
        d.pagamento = QStringLiteral("Rimessa diretta a vista");
        ASSERT_EQ(registraanagrafica(d, parte).esito, EsitoAnagrafica::Registrata);
    }
};

// Loading an account, then moving between the pages and typing, as many times as the user
// likes: the window stays alive and the typed address is saved.
TEST_F(FinestreFiglie, ChangeWindowsSurviveTabSwitchesAndTyping) {
    registra(QStringLiteral("Gialli"), Parte::Cliente);
    registra(QStringLiteral("Neri"), Parte::Fornitore);
    struct Caso {
        const char* chiave;
        const char* finestra;
        const char* nome;
        const char* codice;
    };
    // The expected codes go with the order of the two saves above: Gialli, saved first, is 00051
    // and Neri, saved second, is 00052.
    for (const Caso& caso :
         {Caso{"g3", "VARCLI", "Gialli", "00051"}, Caso{"h3", "varforn", "Neri", "00052"}}) {
        SCOPED_TRACE(caso.finestra);
        comando(caso.chiave)->trigger();
        QWidget* finestra = finestraaperta(QString::fromLatin1(caso.finestra));
        ASSERT_NE(finestra, nullptr);
        auto* nome = finestra->findChild<QLineEdit*>(QStringLiteral("text17"));
        auto* schede = finestra->findChild<QTabWidget*>(QStringLiteral("TabPro1"));
        auto* indirizzo = finestra->findChild<QLineEdit*>(QStringLiteral("text3"));
        ASSERT_TRUE(nome && schede && indirizzo);
        principale->activateWindow();
        // hasFocus is true only inside the active window, so the focus check below needs this
        // wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(principale.get()));
        QTest::mouseClick(nome, Qt::LeftButton);
        QTest::keyClicks(nome, QString::fromLatin1(caso.nome));
        // Tab takes the focus out of the name box; by then the account must be loaded, with its
        // code in codicecaricato.
        QTest::keyClick(nome, Qt::Key_Tab);
        QApplication::processEvents();
        auto* variazione = qobject_cast<VariazioneAnagrafica*>(finestra);
        ASSERT_NE(variazione, nullptr);
        EXPECT_FALSE(nome->hasFocus());
        EXPECT_EQ(variazione->codicecaricato, caso.codice);
        // Each round leaves the first page, returns and types one more letter. The account was
        // saved without an address, so three rounds must give exactly "VVV"; a reload or a lost
        // key would give fewer.
        for (int giro = 0; giro < 3; ++giro) {
            cliccascheda(schede, 1);
            cliccascheda(schede, 0);
            QTest::mouseClick(indirizzo, Qt::LeftButton);
            QTest::keyClicks(indirizzo, QStringLiteral("V"));
            QApplication::processEvents();
        }
        // One more switch with nothing typed after it, to see that the last letter survives too.
        cliccascheda(schede, 1);
        cliccascheda(schede, 0);
        EXPECT_EQ(schede->currentIndex(), 0);
        EXPECT_EQ(indirizzo->text(), "VVV");
        QTest::mouseClick(finestra->findChild<QPushButton*>(QStringLiteral("command1")),
                          Qt::LeftButton);
        EXPECT_TRUE(messaggiotest::prendi().isEmpty());
        // The first letter of the key picks the kind of account to read back: "g3" reads Gialli as
        // Cliente, "h3" reads Neri as Fornitore.
        const auto salvato =
            leggianagrafica(QString::fromLatin1(caso.nome),
                            caso.chiave[0] == 'g' ? Parte::Cliente : Parte::Fornitore);
        ASSERT_TRUE(salvato);
        EXPECT_EQ(salvato->dati.indirizzo, "VVV");
        chiudifiglie();
    }
}

// "&Annulla" takes the window away with its frame: no empty frame stays behind.
TEST_F(FinestreFiglie, AnnullaClosesTheFrameToo) {
    const char* const chiavi[] = {"g2", "g3", "h2", "h3", "d1", "d2", "d5", "v3", "g4", "v7"};
    for (const char* chiave : chiavi) {
        SCOPED_TRACE(chiave);
        comando(chiave)->trigger();
        // currentSubWindow, unlike activeSubWindow, still gives the frame when the main window is
        // not the active one, and this test does not activate it.
        QMdiSubWindow* cornice = principale->area->currentSubWindow();
        ASSERT_NE(cornice, nullptr);
        QPushButton* annulla = nullptr;
        for (QPushButton* b : cornice->widget()->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("&Annulla")) annulla = b;
        ASSERT_NE(annulla, nullptr);
        QTest::mouseClick(annulla, Qt::LeftButton);
        // Objects released with deleteLater go only when their DeferredDelete event is delivered,
        // and no event loop runs between these steps; without this call the frame could still be
        // listed below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(principale->area->subWindowList().isEmpty());
        // If the expectation above failed, this clears what was left, so that the next key is
        // judged on its own.
        chiudifiglie();
    }
}

// "Tabella Iva" has nothing that takes the focus: Esc reaches it wherever the focus is in it.
TEST_F(FinestreFiglie, EscClosesTheVatTableView) {
    comando("e2")->trigger();
    ASSERT_NE(finestraaperta(QStringLiteral("vistiva")), nullptr);
    principale->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principale.get()));
    QWidget* fuoco = QApplication::focusWidget();
    ASSERT_NE(fuoco, nullptr);
    // The key goes to the widget holding the focus and not straight to the view, so its way from
    // there to the window is tested as well.
    QTest::keyClick(fuoco, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(finestraaperta(QStringLiteral("vistiva")), nullptr);
    EXPECT_TRUE(principale->area->subWindowList().isEmpty());
    // Esc must end with the child: the main window stays open.
    EXPECT_TRUE(principale->isVisible());
}

} // namespace
