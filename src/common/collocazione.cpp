/*
 * Works out where a window's frame goes on a screen and applies it through two kinds of event
 * filter, each owned by its window. collocamodale() leaves a filter that places the window through
 * colloca() at each show that the program asks for. adattaschermo() fits the window at once and
 * leaves a filter that fits it again at the first move with a known frame, then goes away. Both
 * ways end in postomodale(), which counts in frame sizes, so the margins are added to a window's
 * own size before it is called.
 */
#include "common/collocazione.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// With an area of 1920 from 0 and a side of 400, a start of -50 gives 0 and one of 1700 gives
// 1520.
int nellarea(int inizio, int lato, int area, int latoarea) {
    // Also keeps the upper bound of std::clamp from falling below the lower one, which would be
    // undefined behaviour.
    if (lato >= latoarea) return area;
    return std::clamp(inizio, area, area + latoarea - lato);
}

QWidget* principaledi(QWidget* finestra) {
    QWidget* principale = finestra->parentWidget() ? finestra->parentWidget()->window() : nullptr;
    while (principale && principale->parentWidget())
        principale = principale->parentWidget()->window();
    // The active window may be finestra itself, which cannot be centred on itself: the answer is
    // then null too.
    if (!principale) principale = QApplication::activeWindow();
    // A main window not shown yet gives no place: the window is centred on the screen.
    return principale == finestra || (principale && !principale->isVisible()) ? nullptr
                                                                              : principale;
}

QMargins marginicornice(const QWidget* w) {
    // There is no QWindow until the native window is created; null margins then stand for a frame
    // not known yet.
    const QWindow* finestra = w->windowHandle();
    return finestra ? finestra->frameMargins() : QMargins();
}

void colloca(QWidget* finestra) {
    const QWidget* principale = principaledi(finestra);
    const QScreen* schermo = principale ? principale->screen() : finestra->screen();
    if (!schermo) schermo = QGuiApplication::primaryScreen();
    if (!schermo) return;
    // Before its first show the window has no frame yet; the main window's is as wide.
    QMargins margini = marginicornice(finestra);
    if (margini.isNull() && principale) margini = marginicornice(principale);
    const QRect area = schermo->availableGeometry();
    const QRect riferimento = principale ? principale->frameGeometry() : area;
    // move() sets the corner of the frame while size() leaves the frame out, hence the margins
    // added here.
    finestra->move(postomodale(riferimento, finestra->size().grownBy(margini), area));
}

class Collocazione : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        // A spontaneous show comes from the window system, as when a minimised window is restored:
        // the window keeps the place it had.
        if (evento->type() == QEvent::Show && !evento->spontaneous()) {
            auto* finestra = static_cast<QWidget*>(oggetto);
            if (finestra->isWindow()) colloca(finestra);
        }
        return false;
    }
};

void adatta(QWidget* finestra, QSize voluta) {
    const QScreen* schermo = finestra->screen();
    if (!schermo) schermo = QGuiApplication::primaryScreen();
    if (!schermo) return;
    const QMargins margini = marginicornice(finestra);
    const QRect cornice = nelloschermo(voluta, margini, schermo->availableGeometry());
    // resize() takes the size without the frame. For 1000x800 wanted, margins of 8 and 30 on top,
    // and an area 728 high, the frame is cut from 1016x838 to 1016x728 and the window gets
    // 1000x690.
    finestra->resize(cornice.marginsRemoved(margini).size());
    finestra->move(cornice.topLeft());
}

// The frame comes with the window manager's answer after the window is shown, as a move.
class Adattamento : public QObject {
public:
    Adattamento(QWidget* finestra, QSize voluta) : QObject(finestra), voluta_(voluta) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        auto* finestra = static_cast<QWidget*>(oggetto);
        if (evento->type() == QEvent::Move && finestra->isWindow() &&
            !marginicornice(finestra).isNull()) {
            // Fitted once: the window's later events no longer pass through here.
            finestra->removeEventFilter(this);
            // Deleted later because this method is still running and voluta_ is read below.
            deleteLater();
            // Maximised meanwhile, the window manager has fitted it already.
            if (!(finestra->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                adatta(finestra, voluta_);
        }
        return false;
    }

private:
    QSize voluta_;
};

} // namespace

QRect nelloschermo(QSize voluta, const QMargins& margini, const QRect& schermo) {
    const QSize cornice = voluta.grownBy(margini).boundedTo(schermo.size());
    return {postomodale(schermo, cornice, schermo), cornice};
}

void adattaschermo(QWidget* finestra, QSize voluta) {
    adatta(finestra, voluta);
    finestra->installEventFilter(new Adattamento(finestra, voluta));
}

QPoint postomodale(const QRect& principale, QSize cornice, const QRect& schermo) {
    // QRect's right edge is left + width - 1, so an area 1920 wide from 0 has its centre at 959
    // and a frame of 400 starts at 759.
    const QPoint centro = principale.center();
    return {
        nellarea(centro.x() - cornice.width() / 2, cornice.width(), schermo.x(), schermo.width()),
        nellarea(centro.y() - cornice.height() / 2, cornice.height(), schermo.y(),
                 schermo.height())};
}

void collocamodale(QWidget* finestra) {
    static const char* const collocata = "collocamodale";
    // The mark is a property of the window itself, so a second call adds no second filter.
    if (finestra->property(collocata).toBool()) return;
    finestra->setProperty(collocata, true);
    finestra->installEventFilter(new Collocazione(finestra));
}
