/*
 * Drives the program's windows with focus changes, keys and clicks, and gathers what goes wrong in
 * a list instead of stopping. preparacornice() has to come first, because it creates the main
 * window and the MDI area that the opening functions hand to the registry; chiudicornice() takes
 * them down. The event queue is run after the input, so that the handlers tied to it have finished
 * before the caller looks. The failures, the frame and the captured printouts are globals shared
 * by these functions.
 */
#include "tastiera.h"

#include "common/messaggio.h"
#include "common/stato.h"
#include "mainwindow/finestre.h"
#include "printing/uscita.h"
#include "support/stampa.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QPrinter>
#include <QTest>
#include <memory>
#include <utility>

namespace annata {

namespace {

QStringList elenco;
std::unique_ptr<QMainWindow> principale;
QMdiArea* area = nullptr;

// Runs the queue twice, so that events left pending by the first round are handled too.
void eventi() {
    QApplication::processEvents();
    QApplication::processEvents();
}

} // namespace

void guasto(const QString& dove, const QString& cosa) {
    elenco << dove + QStringLiteral(": ") + cosa;
}

const QStringList& guasti() {
    return elenco;
}

std::vector<QStringList> stampati;

// One printer is offered so that there is a name to choose, and the sending answers Accettato, so
// the calling window goes on as after an accepted print.
void catturastampe() {
    uscita::servizi().stampanti = [] { return QStringList{QStringLiteral("Ufficio")}; };
    uscita::servizi().invia = [](QPrinter&, const Documento& d) {
        stampati.push_back(testsupport::testidocumento(d));
        return uscita::Invio::Accettato;
    };
}

std::vector<QStringList> prendistampe() {
    // Returns the captured documents and leaves the list empty in one step, so a second call
    // straight after gives nothing.
    return std::exchange(stampati, {});
}

void preparacornice() {
    principale = std::make_unique<QMainWindow>();
    area = new QMdiArea(principale.get());
    principale->setCentralWidget(area);
    principale->resize(1600, 1200);
    mostra(principale.get());
    // Windows that open others by name reach the registry as the main window lets them.
    impostariapertura([](const QString& nome) {
        if (riaprifinestrafiglia(nome, area, principale.get()) != 0)
            guasto(nome, QStringLiteral("finestra non aperta"));
    });
}

// The order matters. The opening hook uses area and principale, so it goes first; the child
// windows are closed and deleted while their frame still exists; area is a child of principale, so
// reset() deletes it and its pointer is merely cleared.
void chiudicornice() {
    impostariapertura(nullptr);
    area->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    principale.reset();
    area = nullptr;
}

QWidget* aprifinestra(const QString& nome) {
    if (mostrafinestra(nome, area, principale.get()) != 0) return nullptr;
    QWidget* w = finestraaperta(nome);
    if (w) {
        w->activateWindow();
        eventi();
    }
    return w;
}

void chiudi(QWidget* finestra) {
    if (!finestra) return;
    chiudifinestrafiglia(finestra);
    // processEvents() may leave deleteLater() requests waiting, so they are sent explicitly and
    // the window is gone on return.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    eventi();
}

void aprimodale(const QString& nome) {
    if (mostrafinestra(nome, area, principale.get()) != 0)
        guasto(nome, QStringLiteral("finestra non aperta"));
}

void attiva(QWidget* finestra) {
    finestra->activateWindow();
    if (!QTest::qWaitForWindowActive(finestra))
        guasto(finestra->objectName(), QStringLiteral("la finestra non diventa attiva"));
    eventi();
}

void mostra(QWidget* finestra) {
    finestra->show();
    finestra->activateWindow();
    if (!QTest::qWaitForWindowActive(finestra))
        guasto(finestra->objectName(), QStringLiteral("la finestra non diventa attiva"));
    eventi();
}

void scrivi(QLineEdit* casella, const QString& testo) {
    // The box is entered with a Tab reason and emptied by Ctrl+A and Backspace, so its handlers
    // see the same events as from a keyboard; the closing Tab sets off whatever runs on leaving
    // it.
    casella->setFocus(Qt::TabFocusReason);
    eventi();
    QTest::keyClick(casella, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(casella, Qt::Key_Backspace);
    QTest::keyClicks(casella, testo);
    QTest::keyClick(casella, Qt::Key_Tab);
    eventi();
}

void scrivi(QWidget* finestra, const QString& nome, const QString& testo) {
    auto* casella = finestra->findChild<QLineEdit*>(nome);
    if (!casella) {
        guasto(nome, QStringLiteral("casella mancante"));
        return;
    }
    scrivi(casella, testo);
}

bool clicca(QListWidget* lista, const QString& contiene) {
    for (int i = 0; i < lista->count(); ++i) {
        QListWidgetItem* riga = lista->item(i);
        // A line that shows less than it holds keeps the whole line behind it.
        if (!riga->text().contains(contiene) &&
            !riga->data(Qt::UserRole).toString().contains(contiene))
            continue;
        lista->setFocus(Qt::MouseFocusReason);
        // The line is scrolled into sight before its rectangle is asked for. That rectangle is in
        // viewport coordinates, and the viewport is also the widget that receives the clicks of a
        // list.
        lista->scrollToItem(riga);
        eventi();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          lista->visualItemRect(riga).center());
        eventi();
        return true;
    }
    return false;
}

void nessunmessaggio(const QString& dove, const QStringList& attesi) {
    // attesi permits messages without requiring them: an expected message that was not shown is no
    // failure.
    const QStringList mostrati = messaggiotest::prendi();
    for (const QString& m : mostrati)
        if (!attesi.contains(m)) guasto(dove, QStringLiteral("messaggio inatteso \"%1\"").arg(m));
}

} // namespace annata
