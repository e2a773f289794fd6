/*
 * Watches hide events through a filter on the application and picks the next active window one
 * turn of the event loop later. The filter answers false throughout, so the events reach their
 * widgets unchanged.
 */
#include "mainwindow/riattiva.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// chiusa may be null if the window was deleted meanwhile. Popups and tooltips are passed over by
// their type.
QWidget* successore(QWidget* chiusa, QWidget* genitore) {
    if (QWidget* modale = QApplication::activeModalWidget(); modale && modale != chiusa)
        return modale;
    if (genitore && genitore->isVisible()) return genitore;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType tipo = w->windowType();
        if (w != chiusa && w->isVisible() && (tipo == Qt::Window || tipo == Qt::Dialog)) return w;
    }
    return nullptr;
}

class Riattivazione : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() != QEvent::Hide || !oggetto->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(oggetto);
        // The platform may have taken the activation away already; only another window
        // still active keeps it.
        QWidget* attiva = QApplication::activeWindow();
        if (!w->isWindow() || (attiva && attiva != w)) return false;
        // QPointer turns null when a window is deleted before the timer fires, as happens with one
        // that deletes itself on close.
        QPointer<QWidget> chiusa(w);
        QPointer<QWidget> genitore(w->parentWidget() ? w->parentWidget()->window() : nullptr);
        // Queued: the modal loop that the hide ends must be left first.
        QTimer::singleShot(0, this, [chiusa, genitore] {
            QWidget* attiva = QApplication::activeWindow();
            // A window activated in the meantime keeps the keyboard.
            if (attiva && attiva->isVisible()) return;
            if (QWidget* w = successore(chiusa, genitore)) w->activateWindow();
        });
        return false;
    }
};

} // namespace

QObject* installariattivazione(QApplication& app) {
    auto* filtro = new Riattivazione(&app);
    app.installEventFilter(filtro);
    return filtro;
}
