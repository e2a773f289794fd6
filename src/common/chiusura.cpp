#include "common/chiusura.h"

#include "common/allauscita.h"
#include "common/stato.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace {

constexpr char segno[] = "inchiusura";
constexpr char eliminazione[] = "ineliminazione";
constexpr char chiude[] = "chiudefinestra";

int attese = 0;

int livello() {
    return QThread::currentThread()->loopLevel();
}

// Whether a point of a frame is on the close button of its title bar, laid out as the frame
// lays it out.
bool sulchiudi(QMdiSubWindow* cornice, QPoint punto) {
    if (cornice->isMaximized() || cornice->windowFlags().testFlag(Qt::FramelessWindowHint))
        return false;
    QStyleOptionTitleBar opzioni;
    opzioni.initFrom(cornice);
    opzioni.subControls = QStyle::SC_All;
    opzioni.titleBarFlags = cornice->windowFlags();
    opzioni.titleBarState = cornice->windowState();
    constexpr int bordo = 4;
    const int alto = cornice->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opzioni, cornice);
    opzioni.rect = QRect(bordo, bordo, cornice->width() - 2 * bordo, alto + bordo);
    return cornice->style()->hitTestComplexControl(QStyle::CC_TitleBar, &opzioni, punto, cornice) ==
           QStyle::SC_TitleBarCloseButton;
}

// The controls a press on a window's surface would give the focus to, when it closes the window
// (a closing button, the close button of a frame's title bar): the control and its frame.
std::vector<QWidget*> chiusurapremuta(QObject* oggetto, const QMouseEvent* evento) {
    auto* superficie = qobject_cast<QWindow*>(oggetto);
    if (!superficie || evento->button() != Qt::LeftButton) return {};
    const QWidgetList alti = QApplication::topLevelWidgets();
    const auto alto = std::find_if(alti.begin(), alti.end(), [superficie](QWidget* w) {
        return w->windowHandle() == superficie;
    });
    if (alto == alti.end()) return {};
    const QPoint punto = evento->position().toPoint();
    QWidget* sotto = (*alto)->childAt(punto);
    if (!sotto || !sotto->isEnabled()) return {};
    auto* cornice = qobject_cast<QMdiSubWindow*>(sotto);
    if (cornice) {
        if (sulchiudi(cornice, cornice->mapFrom(*alto, punto))) return {cornice};
        return {};
    }
    if (!sotto->property(chiude).toBool()) return {};
    std::vector<QWidget*> controlli{sotto};
    for (QWidget* w = sotto->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w)) controlli.push_back(w);
    return controlli;
}

// A press that closes its window takes no focus from the box the user is in: no leave check
// runs, so none refuses, says why or takes the focus back from the button held down. Released
// off the button, the press leaves everything as it was.
void premisenzafuoco(QWidget* controllo) {
    const Qt::FocusPolicy modo = controllo->focusPolicy();
    if (modo == Qt::NoFocus) return;
    controllo->setFocusPolicy(Qt::NoFocus);
    QTimer::singleShot(0, controllo, [controllo, modo] { controllo->setFocusPolicy(modo); });
}

// Drops, for a closing window, what would run its code again: the focus leaving or reaching
// its boxes, and the keys typed ahead. An application filter sees them before the windows'
// own filters and handlers, whichever way those are written; it sees a press on a window's
// surface before the press gives the focus to the control under it.
class Custode : public QObject {
protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            for (QWidget* controllo : chiusurapremuta(oggetto, static_cast<QMouseEvent*>(evento)))
                premisenzafuoco(controllo);
            return false;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
            return oggetto->isWidgetType() && inchiusura(static_cast<QWidget*>(oggetto));
        default:
            return false;
        }
    }
};

void custodisci() {
    static QPointer<Custode> custode;
    if (custode || !qApp) return;
    custode = new Custode;
    custode->setParent(qApp);
    qApp->installEventFilter(custode);
}

class CorniceFinestra : public QMdiSubWindow {
public:
    // Before the event loop runs, a window belongs to the loop that will.
    explicit CorniceFinestra(QWidget* genitore)
        : QMdiSubWindow(genitore), casa_(std::max(livello(), 1)) {
        // Ctrl+F4 closes a frame on every desktop: the frame's own close takes only the keys
        // the platform gives closing, which on most Linux desktops are not it.
        const QKeySequence chiudi(Qt::CTRL | Qt::Key_F4);
        if (!QKeySequence::keyBindings(QKeySequence::Close).contains(chiudi))
            new QShortcut(chiudi, this, this, &QWidget::close, Qt::WidgetWithChildrenShortcut);
    }
    // The frame's base deletes the window and its boxes: they lose the focus as closing ones.
    ~CorniceFinestra() override { setProperty(eliminazione, true); }

    bool eliminabile() const {
        return attese == 0 && !QApplication::activeModalWidget() &&
               !QApplication::activePopupWidget() && livello() <= casa_;
    }

protected:
    void closeEvent(QCloseEvent* evento) override {
        // The window hides within the close, and the focus leaves its boxes then.
        setProperty(segno, true);
        QMdiSubWindow::closeEvent(evento);
        if (!evento->isAccepted()) setProperty(segno, QVariant());
    }
    bool event(QEvent* evento) override;

private:
    int casa_;
};

std::vector<QPointer<CorniceFinestra>>& pendenti() {
    static std::vector<QPointer<CorniceFinestra>> cornici;
    return cornici;
}

// The deletion goes as a new deferred delete, from where the loop that owes it is back: it is
// carried out once the code now running has returned.
void eliminachiuse() {
    auto& cornici = pendenti();
    for (auto it = cornici.begin(); it != cornici.end();) {
        if (*it && !(*it)->eliminabile()) {
            ++it;
            continue;
        }
        if (*it) QCoreApplication::postEvent(it->data(), new QDeferredDeleteEvent);
        it = cornici.erase(it);
    }
}

// A loop the program does not open itself (a print dialog, a menu) ends unseen: the loop the
// frame lives in tells when it waits again.
void ascoltaattesa() {
    static QPointer<QAbstractEventDispatcher> ascoltato;
    QAbstractEventDispatcher* smistatore = QAbstractEventDispatcher::instance();
    if (!smistatore || smistatore == ascoltato) return;
    ascoltato = smistatore;
    QObject::connect(smistatore, &QAbstractEventDispatcher::aboutToBlock, smistatore, [] {
        if (!pendenti().empty()) eliminachiuse();
    });
}

bool CorniceFinestra::event(QEvent* evento) {
    if (evento->type() == QEvent::DeferredDelete && !eliminabile()) {
        auto& cornici = pendenti();
        if (std::find(cornici.begin(), cornici.end(), this) == cornici.end())
            cornici.emplace_back(this);
        ascoltaattesa();
        return true;
    }
    return QMdiSubWindow::event(evento);
}

bool intabulatore(QWidget* w) {
    while (w->focusProxy())
        w = w->focusProxy();
    for (; w; w = w->parentWidget())
        if (qobject_cast<QTabBar*>(w)) return true;
    return false;
}

// Where a window's code gives the focus to none of its controls, the keys go to the first that
// Tab reaches, past the tab strips: a name typed at once is in the first box.
QWidget* primocontrollo(QWidget* finestra) {
    for (QWidget* w = finestra->nextInFocusChain(); w && w != finestra; w = w->nextInFocusChain())
        if (finestra->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(finestra) && !intabulatore(w))
            return w;
    return nullptr;
}

} // namespace

bool inchiusura(const QWidget* w) {
    // A dialog the closing window's code runs is a window of its own: its keys answer it, and
    // only the deletion of the window it stands over reaches it.
    bool propria = true;
    for (; w; w = w->parentWidget()) {
        if (w->property(eliminazione).toBool()) return true;
        if (propria && w->property(segno).toBool()) return true;
        if (w->isWindow()) propria = false;
    }
    return false;
}

QMdiSubWindow* incornicia(QMdiArea* area, QWidget* finestra) {
    // Also a frame deleted without a close (the program's end) deletes its boxes as closing.
    custodisci();
    sorvegliafinestre();
    // The window's reparenting forgets the box its code gave the focus to: the frame passes it
    // on, as the area does for a window it frames itself.
    QWidget* fuoco = finestra->focusWidget();
    if (!fuoco) fuoco = primocontrollo(finestra);
    // Made in the area, as the area makes its own frames: the window's controls follow the frame
    // in the focus chain.
    auto* cornice = new CorniceFinestra(area->viewport());
    cornice->setWidget(finestra);
    cornice->setAttribute(Qt::WA_DeleteOnClose);
    area->addSubWindow(cornice);
    if (fuoco && (fuoco == finestra || finestra->isAncestorOf(fuoco))) fuoco->setFocus();
    return cornice;
}

void pulsantechiusura(QAbstractButton* pulsante, QWidget* finestra) {
    custodisci();
    pulsante->setProperty(chiude, true);
    QObject::connect(pulsante, &QAbstractButton::clicked, finestra,
                     [finestra] { chiudifinestrafiglia(finestra); });
}

bool chiudisenzacornice(QWidget* finestra) {
    custodisci();
    const QPointer<QWidget> guardia(finestra);
    const bool eliminata = finestra->testAttribute(Qt::WA_DeleteOnClose);
    finestra->setProperty(segno, true);
    const bool chiusa = finestra->close();
    if (guardia && !(chiusa && eliminata)) guardia->setProperty(segno, QVariant());
    return chiusa;
}

void eliminafinestra(QWidget* finestra) {
    if (!finestra) return;
    custodisci();
    finestra->setProperty(eliminazione, true);
    delete finestra;
}

AttesaAnnidata::AttesaAnnidata() {
    ++attese;
}

AttesaAnnidata::~AttesaAnnidata() {
    if (--attese == 0 && !pendenti().empty()) eliminachiuse();
}
