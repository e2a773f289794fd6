// Child windows closed while their own code runs, as a fast typist does it: "Annulla" with a
// name not in the chart, "Annulla" pressed while a refusal, a date's message or a lookup's
// message is up. Each ends with the window closed and the program running.
#include "common/messaggio.h"
#include "documents/VISSH2.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/finestre.h"
#include "mainwindow/principale.h"
#include "office/Foglio.h"
#include "support/areafigli.h"
#include "support/modale.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <utility>
#include <vector>

namespace {

class ChiusuraFinestre : public testsupport::PrincipaleTest {
protected:
    // The window opened from the main window, active, its box chosen holding the focus.
    QPointer<QWidget> apri(const char* nome, const char* casella = nullptr) {
        EXPECT_EQ(mostrafinestra(QString::fromLatin1(nome), principale->area, principale.get()), 0);
        QPointer<QWidget> w = finestraaperta(QString::fromLatin1(nome));
        if (!w) return w;
        principale->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(principale.get()));
        if (casella) {
            QLineEdit* c = box(w, casella);
            c->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            EXPECT_TRUE(c->hasFocus());
        }
        return w;
    }
    static QLineEdit* box(QWidget* w, const char* nome) {
        auto* c = w->findChild<QLineEdit*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    static QPushButton* pulsante(QWidget* w, const char* nome) {
        auto* p = w->findChild<QPushButton*>(QString::fromLatin1(nome));
        EXPECT_NE(p, nullptr) << nome;
        return p;
    }
    // "Annulla" pressed by its key while a message is up: the focus stays where it is.
    static std::function<void()> annullamentre(QWidget* w, const char* annulla = "Command2") {
        return [b = QPointer<QPushButton>(pulsante(w, annulla))] {
            ASSERT_TRUE(b);
            b->click();
        };
    }
    void chiusa(const QPointer<QWidget>& w, const char* nome) {
        EXPECT_TRUE(testsupport::eliminata(w));
        EXPECT_EQ(finestraaperta(QString::fromLatin1(nome)), nullptr);
        EXPECT_TRUE(principale->isVisible());
    }
};

// A name not in the chart in the name box, then "Annulla" by a click (which takes the focus
// out and the refused name puts it back) or by its key (the focus stays in the box).
TEST_F(ChiusuraFinestre, AnUnknownNameThenAnnullaClosesTheWindow) {
    const struct {
        const char* finestra;
        const char* casella;
    } casi[] = {{"REGXX", "text10"}, {"REGPF", "text1"}, {"PAGINC", "text1"}, {"PAGMAN", "text1"}};
    for (const auto& caso : casi)
        for (const bool clic : {true, false}) {
            SCOPED_TRACE(std::string(caso.finestra) + (clic ? " click" : " key"));
            QPointer<QWidget> w = apri(caso.finestra, caso.casella);
            ASSERT_TRUE(w);
            QTest::keyClicks(box(w, caso.casella), QStringLiteral("Canc"));
            QPushButton* annulla = pulsante(w, "Command2");
            if (clic)
                QTest::mouseClick(annulla, Qt::LeftButton);
            else
                annulla->click();
            chiusa(w, caso.finestra);
            messaggiotest::pulisci();
        }
}

// "Registra" refuses with its message, and "Annulla" pressed meanwhile closes the window: back
// from the message nothing is saved and the window goes.
TEST_F(ChiusuraFinestre, RegistraRefusedWhileAnnullaIsPressedClosesTheWindow) {
    const struct {
        const char* finestra;
        const char* messaggio;
        std::vector<std::pair<const char*, const char*>> caselle; // typed before
    } casi[] = {
        {"REGPF",
         "Nessuna scadenza selezionata: scegliere dall'elenco la scadenza da registrare.",
         {}},
        {"MCCA", "NON E' STATO INSERITO IL FORNITORE", {}},
        {"mcCV", "NON E' STATO INSERITO IL CLIENTE", {}},
        {"NUMERAZ", "Non è stato inserito il numero iniziale", {}},
        {"DIMISBENE",
         "La data inserita non è valida",
         {{"text17", "Bene"}, {"text4", "32/13/2026"}}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.finestra);
        QPointer<QWidget> w = apri(caso.finestra);
        ASSERT_TRUE(w);
        for (const auto& [nome, testo] : caso.caselle)
            box(w, nome)->setText(QString::fromUtf8(testo));
        messaggiotest::pulisci();
        messaggiotest::accoda(RispostaOk, annullamentre(w));
        QTest::mouseClick(pulsante(w, "command1"), Qt::LeftButton);
        ASSERT_FALSE(messaggiotest::mostrati().empty());
        EXPECT_EQ(messaggiotest::mostrati()[0].testo, QString::fromUtf8(caso.messaggio));
        chiusa(w, caso.finestra);
    }
}

// An invalid date left by Tab, and "Annulla" pressed while its message is up.
TEST_F(ChiusuraFinestre, AnInvalidDateLeftAsTheWindowClosesEndsWithTheWindowClosed) {
    const struct {
        const char* finestra;
        const char* casella;
        const char* annulla;
    } casi[] = {{"PAGINC", "text3", "Command2"},   {"PAGMAN", "text3", "Command2"},
                {"MCFAW", "text3", "Command2"},    {"VARSCA", "text3", "command3"},
                {"REGSCA", "text3", "Command2"},   {"REGMOVCC", "Text1", "Command2"},
                {"REGMVCC2", "Text1", "Command2"}, {"STSCAD", "text1", "Command2"}};
    for (const auto& [finestra, casella, annulla] : casi) {
        SCOPED_TRACE(finestra);
        QPointer<QWidget> w = apri(finestra, casella);
        ASSERT_TRUE(w);
        QTest::keyClicks(box(w, casella), QStringLiteral("32132026"));
        messaggiotest::pulisci();
        messaggiotest::accoda(RispostaOk, annullamentre(w, annulla));
        QTest::keyClick(box(w, casella), Qt::Key_Tab);
        EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data inserita non è valida"});
        chiusa(w, finestra);
    }
}

// A supplier not in the chart, F5, and "Annulla" pressed while the lookup's message is up.
TEST_F(ChiusuraFinestre, ALookupTypedAheadOfTheClosingEndsWithTheWindowClosed) {
    QPointer<QWidget> w = apri("MCFA", "text5");
    ASSERT_TRUE(w);
    QTest::keyClicks(box(w, "text5"), QStringLiteral("Zzz"));
    messaggiotest::pulisci();
    messaggiotest::accoda(RispostaOk, annullamentre(w));
    QTest::keyClick(box(w, "text5"), Qt::Key_F5);
    const QStringList testi = messaggiotest::prendi();
    ASSERT_EQ(testi.size(), 1);
    EXPECT_TRUE(testi[0].startsWith("In ordine alfabetico dopo \"Zzz\" non c'è nessun fornitore"))
        << testi[0].toStdString();
    chiusa(w, "MCFA");
}

// "Carica schema" in the issue window, and the window closed by its frame's close button while
// its "Nome schema documento" dialog is up: the dialog still answers its keys, F1 there says
// once for each press that the manual is missing (none for one typed while that message is
// up), Esc ends it, the window is gone then and its
// menu item opens a new one.
TEST_F(ChiusuraFinestre, F1InTheDialogOfAClosedWindowSaysOnceAndTheWindowOpensAgain) {
    QAction* emissione = principale->Menu1->findChild<QAction*>(QStringLiteral("q1"));
    ASSERT_NE(emissione, nullptr);
    emissione->trigger();
    const QPointer<QWidget> w = finestraaperta(QStringLiteral("EMSERV"));
    ASSERT_TRUE(w);
    const QPointer<QMdiSubWindow> cornice = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_TRUE(cornice);
    principale->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principale.get()));
    QStringList detti;
    bool vivadietro = false;
    const auto attesa = testsupport::quandomodale<VISSH2>([&](VISSH2* d) {
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        cornice->close();
        QApplication::processEvents();
        vivadietro = w && !cornice->isVisible();
        // The first message is answered after F1 is typed again while it is up.
        messaggiotest::accoda(RispostaOk,
                              [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1); });
        for (int volta = 0; volta < 2; ++volta) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
            QApplication::processEvents();
        }
        detti = messaggiotest::prendi();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QTest::mouseClick(pulsante(w, "Command56"), Qt::LeftButton);
    EXPECT_TRUE(attesa->vista());
    EXPECT_TRUE(vivadietro);
    ASSERT_EQ(detti.size(), 2);
    for (const QString& detto : detti)
        EXPECT_TRUE(detto.startsWith(QStringLiteral("Il manuale non è stato trovato")))
            << detto.toStdString();
    // Gone once the program waits again.
    EXPECT_TRUE(QTest::qWaitFor([&w] { return w.isNull(); }));
    EXPECT_TRUE(principale->area->subWindowList().isEmpty());
    principale->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principale.get()));
    emissione->trigger();
    QWidget* nuova = finestraaperta(QStringLiteral("EMSERV"));
    ASSERT_NE(nuova, nullptr);
    EXPECT_TRUE(nuova->isVisible());
    EXPECT_EQ(principale->area->activeSubWindow()->widget(), nuova);
}

// The spreadsheet edited, and its frame's close button: "No" to "Uscire senza registrare il
// foglio" keeps the window as it was, open, its keys typed into its cells, its frame closing
// again later; "Sì" then closes it.
TEST_F(ChiusuraFinestre, ASheetWhoseCloseIsRefusedStaysWhollyUsable) {
    ASSERT_EQ(mostrafinestra(QStringLiteral("Foglio"), principale->area, principale.get()), 0);
    const QPointer<Foglio> foglio = qobject_cast<Foglio*>(finestraaperta(QStringLiteral("Foglio")));
    ASSERT_TRUE(foglio);
    const QPointer<QMdiSubWindow> cornice = qobject_cast<QMdiSubWindow*>(foglio->parentWidget());
    ASSERT_TRUE(cornice);
    principale->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principale.get()));
    QTableWidget* celle = foglio->F1Book1;
    const auto scrivi = [celle](int colonna, const QString& testo) {
        celle->setFocus(Qt::MouseFocusReason);
        celle->setCurrentCell(0, colonna);
        // The first key opens the cell's editor, which takes the next ones.
        for (const QChar c : testo)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    };
    scrivi(0, QStringLiteral("12"));
    ASSERT_NE(celle->item(0, 0), nullptr);
    EXPECT_EQ(celle->item(0, 0)->text(), QStringLiteral("12"));
    ASSERT_TRUE(foglio->modificato);

    messaggiotest::accoda(RispostaNo);
    cornice->close();
    QApplication::processEvents();
    const QStringList detti = messaggiotest::prendi();
    ASSERT_EQ(detti.size(), 1);
    EXPECT_TRUE(detti[0].startsWith(QStringLiteral("Uscire senza registrare il foglio")));
    EXPECT_EQ(finestraaperta(QStringLiteral("Foglio")), foglio.data());
    EXPECT_TRUE(cornice->isVisible());
    scrivi(1, QStringLiteral("34"));
    ASSERT_NE(celle->item(0, 1), nullptr);
    EXPECT_EQ(celle->item(0, 1)->text(), QStringLiteral("34"));
    EXPECT_TRUE(foglio->isAncestorOf(QApplication::focusWidget()));
    // Chosen again from the menu, the open sheet comes to the front.
    ASSERT_EQ(mostrafinestra(QStringLiteral("Foglio"), principale->area, principale.get()), 0);
    EXPECT_EQ(principale->area->subWindowList().size(), 1);

    messaggiotest::accoda(RispostaSi);
    cornice->close();
    EXPECT_EQ(messaggiotest::prendi().size(), 1);
    chiusa(QPointer<QWidget>(foglio.data()), "Foglio");
}

} // namespace
