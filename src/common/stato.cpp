/*
 * Lets windows use the main window's status line and window opener without knowing the main
 * window: both are callbacks kept here, and calls do nothing until they are installed. The other
 * functions work on Qt's widget tree, to count windows, find a control's form or close a child
 * window. The pointer classes push and pop Qt's stack of override cursors, so nested scopes must
 * end in reverse order.
 */
#include "common/stato.h"

#include "common/chiusura.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>

namespace {

LineaStato linea;
ApritoreFinestre apritore;

bool contata(const QWidget* w) {
    if (!w->isVisible()) return false;
    // Tested before isWindow(), which is false for a child window embedded in the frame and would
    // leave it uncounted.
    if (qobject_cast<const QMdiSubWindow*>(w)) return true;
    if (!w->isWindow()) return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

} // namespace

void impostalineastato(LineaStato l) {
    linea = std::move(l);
}

void puliscistato() {
    if (linea) linea(QString());
}

void mostraricercaf5() {
    if (linea) linea(QStringLiteral("F5 ricerca facilitata"));
}

void mostrastato(const QString& testo) {
    if (linea) linea(testo);
}

int contafinestre() {
    int finestre = 0;
    for (const QWidget* w : QApplication::allWidgets())
        if (contata(w)) ++finestre;
    return finestre;
}

QWidget* finestradi(QWidget* controllo) {
    // In the frame, the form is the widget directly inside the QMdiSubWindow; without that test
    // the walk would climb on to the main window. A null control gives null.
    for (QWidget* w = controllo; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget())) return w;
    return nullptr;
}

Clessidra::Clessidra() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

Clessidra::~Clessidra() {
    QApplication::restoreOverrideCursor();
}

Freccia::Freccia() {
    // Pushed over the hourglass, not in its place, so the hourglass is back when this scope ends.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
}

Freccia::~Freccia() {
    QApplication::restoreOverrideCursor();
}

void chiudifinestrafiglia(QWidget* finestra) {
    if (auto* contenitore = qobject_cast<QMdiSubWindow*>(finestra->parentWidget()))
        contenitore->close();
    else
        chiudisenzacornice(finestra);
}

void impostariapertura(ApritoreFinestre a) {
    apritore = std::move(a);
}

void riaprifinestra(const QString& nome) {
    if (apritore) apritore(nome);
}
