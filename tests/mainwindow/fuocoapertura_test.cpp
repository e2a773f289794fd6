// Where the keys go when a window opens from the menu: into the box its code gives the focus to,
// never the tab strip, the frame or nothing; and they stay there, whatever a box of another
// window refused as the focus left it.
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "mainwindow/finestre.h"
#include "mainwindow/principale.h"
#include "support/modale.h"
#include "support/record.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>
#include <utility>

namespace {

class FuocoApertura : public testsupport::PrincipaleTest {
protected:
    void SetUp() override {
        PrincipaleTest::SetUp();
        principale->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principale.get()));
    }
    void menu(const char* chiave) {
        principale->Menu1->findChild<QAction*>(QString::fromLatin1(chiave))->trigger();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // The window opened by its menu item, its box clicked into and typed in.
    void scrivi(const char* chiave, const char* nome, const char* box, const QString& testo,
                QWidget*& finestra, QLineEdit*& casella) {
        menu(chiave);
        finestra = finestraaperta(QString::fromLatin1(nome));
        ASSERT_NE(finestra, nullptr);
        casella = finestra->findChild<QLineEdit*>(QString::fromLatin1(box));
        ASSERT_NE(casella, nullptr);
        QTest::mouseClick(casella, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(casella->hasFocus());
        QTest::keyClicks(casella, testo);
    }
    // "Piano conti > Registrazione" from the menu: its window in front, with the focus.
    void pianodavanti(QWidget*& piano) {
        menu("d1");
        piano = finestraaperta(QStringLiteral("RPC"));
        ASSERT_NE(piano, nullptr);
        ASSERT_NE(principale->area->activeSubWindow(), nullptr);
        EXPECT_EQ(principale->area->activeSubWindow()->widget(), piano);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_TRUE(piano->isAncestorOf(QApplication::focusWidget()));
    }
};

// Whether a control of the window takes the focus by Tab (a view may have none).
bool hacontrolli(QWidget* finestra) {
    for (QWidget* w : finestra->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
            !qobject_cast<QTabBar*>(w->focusProxy() ? w->focusProxy() : w) &&
            !qobject_cast<QTabBar*>(w->parentWidget()))
            return true;
    return false;
}

// What is wrong with the focus a window opened with; "" when it is in one of its controls that
// takes keys, or the window has none.
std::string fuocosbagliato(QWidget* finestra) {
    if (!hacontrolli(finestra)) return {};
    QWidget* fuoco = QApplication::focusWidget();
    if (!fuoco) return "nothing has the focus";
    if (fuoco != finestra && !finestra->isAncestorOf(fuoco))
        return "the focus is outside the window, on " + fuoco->objectName().toStdString() + " (" +
               fuoco->metaObject()->className() + ")";
    if (qobject_cast<QTabBar*>(fuoco)) return "the focus is on a tab strip";
    if (qobject_cast<QMdiSubWindow*>(fuoco) || fuoco == finestra)
        return "the focus is on the frame";
    return {};
}

// Every window of the registry, opened as the menus open it, in a small main window (where the
// larger windows scroll), the smallest one in use and a large one: its frame or its dialog gets
// the focus inside, in a control, not on a tab strip or the frame itself.
TEST_F(FuocoApertura, EveryWindowOpensWithTheFocusInsideItInAControl) {
    QStringList sbagliate;
    for (const QSize misura : {QSize(800, 560), QSize(1024, 720), QSize(1600, 1000)}) {
        principale->resize(misura);
        QApplication::processEvents();
        const QString dove = QStringLiteral(" (%1x%2): ").arg(misura.width()).arg(misura.height());
        for (const QString& nome : nomifinestre()) {
            const VoceFinestra* voce = cercafinestra(nome);
            ASSERT_NE(voce, nullptr);
            messaggiotest::pulisci();
            chiavericerca = QStringLiteral("00000999");
            // The main window is active again once a modal window has gone, as the system
            // makes it.
            principale->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(principale.get()));
            std::string sbaglio;
            if (voce->apertura == Apertura::Modale) {
                const auto attesa = testsupport::quandomodale<QDialog>(
                    [&sbaglio](QDialog* d) {
                        QApplication::processEvents();
                        sbaglio = fuocosbagliato(d);
                        d->done(QDialog::Rejected);
                    },
                    testsupport::Modale::Facoltativa);
                mostrafinestra(nome, principale->area, principale.get());
            } else if (mostrafinestra(nome, principale->area, principale.get()) == 0) {
                QApplication::processEvents();
                QWidget* w = finestraaperta(nome);
                auto* cornice = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
                if (cornice && cornice->isVisible()) sbaglio = fuocosbagliato(w);
                chiudifiglie();
            }
            if (!sbaglio.empty()) sbagliate << nome + dove + QString::fromStdString(sbaglio);
        }
    }
    messaggiotest::pulisci();
    EXPECT_TRUE(sbagliate.isEmpty()) << sbagliate.join(QLatin1Char('\n')).toStdString();
}

// The client and supplier cards and their change windows, from their menu items: the name
// typed at once is in the box the window begins with ("Ragione sociale", the account to
// change), and on the cards Tab goes on to the second name line.
TEST_F(FuocoApertura, TheCardsOpenInTheirNameFromTheMenu) {
    const struct {
        const char* chiave;
        const char* casella;
        const char* dopo; // where Tab goes, nullptr where leaving loads an account
    } casi[] = {{"g2", "text1", "text2"},
                {"h2", "text1", "text2"},
                {"g3", "text17", nullptr},
                {"h3", "text17", nullptr}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.chiave);
        principale->Menu1->findChild<QAction*>(QString::fromLatin1(caso.chiave))->trigger();
        QApplication::processEvents();
        auto* nome = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(nome, nullptr);
        EXPECT_EQ(nome->objectName(), caso.casella);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Rossi Mario"));
        EXPECT_EQ(nome->text(), "Rossi Mario");
        if (caso.dopo) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), caso.dopo);
        }
        chiudifiglie();
    }
}

// A name that is no account left in "Conto ricavi", then "Piano conti > Registrazione" from the
// menu: the chart's window comes to the front and keeps what is typed, the document window's
// box keeps its name (a part of a name as much as another name). Back in the document window by
// a click, the refused box takes the focus again and refuses its name again when left. An
// account's name is no refusal: the box clicked keeps the focus.
TEST_F(FuocoApertura, ARefusedAccountKeepsNoWindowOpenedFromTheMenuBehindIt) {
    const RecPc conto =
        testsupport::vocepiano(QStringLiteral("09101"), QStringLiteral("Onorari"),
                               QStringLiteral("cc"), QStringLiteral("00003"), QStringLiteral("r"));
    ASSERT_EQ(scrivirecord(hpc, QStringLiteral("09101"), conto, vmx::PutInsert), 0);
    const std::pair<const char*, bool> casi[] = {
        {"OnoProva", true}, {"Ono", true}, {"Onorari", false}};
    for (const auto& [scritto, rifiutato] : casi) {
        SCOPED_TRACE(scritto);
        QWidget* emissione = nullptr;
        QLineEdit* ricavi = nullptr;
        ASSERT_NO_FATAL_FAILURE(
            scrivi("q1", "EMSERV", "controp(0)", QString::fromLatin1(scritto), emissione, ricavi));
        auto* descrizione = emissione->findChild<QLineEdit*>(QStringLiteral("Des(1)"));
        ASSERT_NE(descrizione, nullptr);
        QWidget* piano = nullptr;
        ASSERT_NO_FATAL_FAILURE(pianodavanti(piano));
        // The click aimed at the chart's name box, and the typing, land there.
        auto* scritta = piano->findChild<QLineEdit*>(QStringLiteral("text1"));
        ASSERT_NE(scritta, nullptr);
        QTest::mouseClick(scritta, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Prova fronte"));
        QApplication::processEvents();
        EXPECT_TRUE(scritta->hasFocus());
        EXPECT_EQ(scritta->text(), QStringLiteral("Prova fronte"));
        EXPECT_EQ(ricavi->text(), QString::fromLatin1(scritto));

        QTest::mouseClick(descrizione, Qt::LeftButton);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        EXPECT_EQ(principale->area->activeSubWindow()->widget(), emissione);
        EXPECT_EQ(QApplication::focusWidget(), rifiutato ? ricavi : descrizione);
        if (rifiutato) {
            QTest::keyClick(ricavi, Qt::Key_Tab);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), ricavi);
        }
        messaggiotest::pulisci();
        chiudifiglie();
    }
}

// A name that is no account of the box's kind, left in the box of each kind of window for a
// window opened from the menu ("Piano conti > Registrazione"), and a box of the supplier change
// window whose leaving moves the focus on to "Registra": the window opened comes to the front
// with the focus.
TEST_F(FuocoApertura, NoBoxLeftTakesTheFocusFromAWindowOpenedFromTheMenu) {
    const struct {
        const char* chiave;
        const char* finestra;
        const char* casella;
    } casi[] = {{"f5y", "REGPF", "text1"},  {"f5ya", "REGXX", "text10"}, {"c1", "STASCHE", "text1"},
                {"d2", "VARPC", "text7"},   {"f1", "REGSCA", "text1"},   {"g1", "VISCLI", "text1"},
                {"g3", "VARCLI", "text17"}, {"h3", "varforn", "text14"}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.finestra);
        QWidget* finestra = nullptr;
        QLineEdit* casella = nullptr;
        ASSERT_NO_FATAL_FAILURE(scrivi(caso.chiave, caso.finestra, caso.casella,
                                       QStringLiteral("Nessuno"), finestra, casella));
        QWidget* piano = nullptr;
        ASSERT_NO_FATAL_FAILURE(pianodavanti(piano));
        messaggiotest::pulisci();
        chiudifiglie();
    }
}

// A box that refuses with a message ("Data fattura:" holding "99", the agent's tax code failing
// its check), left for a window opened from the menu ("Clienti > Registrazione"): no message
// comes, the window opened keeps the focus and what is typed. Back in the first window by a
// click into another of its boxes, the box is left then: its message comes, and the date box has
// the focus again.
TEST_F(FuocoApertura, ABoxThatRefusesWithAMessageKeepsNoWindowOpenedFromTheMenuBehindIt) {
    annolavoro = QStringLiteral("2015");
    const struct {
        const char* chiave;
        const char* finestra;
        const char* casella;
        const char* scritto;
        const char* altra; // the box clicked back into
        const char* detto;
        bool riprende; // the box takes the focus back
    } casi[] = {{"f1", "REGSCA", "text3", "99", "text2", "La data inserita non è valida", true},
                {"kfj4a", "CU2016", "text1", "RSSMRA45C12F205X", "text3",
                 "Il codice fiscale non è corretto", false}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.finestra);
        QWidget* finestra = nullptr;
        QLineEdit* casella = nullptr;
        ASSERT_NO_FATAL_FAILURE(scrivi(caso.chiave, caso.finestra, caso.casella,
                                       QString::fromLatin1(caso.scritto), finestra, casella));
        messaggiotest::pulisci();
        menu("g2");
        QWidget* conto = finestraaperta(QStringLiteral("RCLIENTE"));
        ASSERT_NE(conto, nullptr);
        EXPECT_EQ(messaggiotest::prendi(), QStringList());
        auto* fuoco = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(fuoco, nullptr);
        EXPECT_TRUE(conto->isAncestorOf(fuoco));
        QTest::keyClicks(fuoco, QStringLiteral("Rossi Mario"));
        EXPECT_EQ(fuoco->text(), QStringLiteral("Rossi Mario"));
        EXPECT_TRUE(messaggiotest::prendi().isEmpty());

        auto* altra = finestra->findChild<QLineEdit*>(QString::fromLatin1(caso.altra));
        ASSERT_NE(altra, nullptr);
        QTest::mouseClick(altra, Qt::LeftButton);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        EXPECT_EQ(messaggiotest::prendi(), QStringList{QString::fromUtf8(caso.detto)});
        EXPECT_EQ(QApplication::focusWidget(), caso.riprende ? casella : altra);
        messaggiotest::pulisci();
        chiudifiglie();
    }
}

} // namespace
