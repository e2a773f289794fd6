#include "common/allauscita.h"

#include "common/chiusura.h"
#include "common/stato.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

FiltroControllo::FiltroControllo(QWidget* controllo) : QObject(controllo) {
    sorvegliafinestre();
    // A widget's destroyed() comes before its children are deleted.
    for (QObject* o = controllo; o; o = o->parent())
        connect(o, &QObject::destroyed, this, [this] { viva_ = false; });
}

bool FiltroControllo::viva() const {
    return viva_ && !inchiusura(static_cast<const QWidget*>(parent()));
}

namespace {

class FiltroUscita : public FiltroControllo {
public:
    FiltroUscita(QWidget* controllo, std::function<void()> azione)
        : FiltroControllo(controllo), azione_(std::move(azione)) {
        controllo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::FocusOut && viva()) {
            const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) azione_();
        }
        return false;
    }

private:
    std::function<void()> azione_;
};

} // namespace

void allauscita(QWidget* controllo, std::function<void()> azione) {
    new FiltroUscita(controllo, std::move(azione));
}

namespace {

bool trafinestre(const QFocusEvent* evento) {
    return evento->reason() == Qt::ActiveWindowFocusReason ||
           evento->reason() == Qt::PopupFocusReason;
}

// The controls left for another window, not yet for their own.
std::vector<QPointer<QWidget>>& lasciati() {
    static std::vector<QPointer<QWidget>> controlli;
    return controlli;
}

bool lasciato(QWidget* controllo) {
    const auto& l = lasciati();
    return std::find(l.begin(), l.end(), controllo) != l.end();
}

// A click into a control of the window leaves the box the user was in: where the box's leaving
// moves the focus on (to the box that comes next, once a client is chosen), the click still goes
// where it was aimed. A box that refuses what it held keeps the focus, taken back at once or by
// rimettifuoco. The click being followed: the box it left, the control it was aimed at, and the
// control the box's leaving moved the focus on to instead.
struct Mira {
    QPointer<QWidget> lasciato;
    QPointer<QWidget> mirato;
    QPointer<QWidget> spostato;
    bool attiva = false;
};

Mira& mira() {
    static Mira m;
    return m;
}

// While the focus goes back where a click was aimed: that move follows no click of its own.
bool rimirando = false;

void seguimira(QWidget* lasciato, QWidget* mirato) {
    if (rimirando) return;
    mira() = {lasciato, mirato, nullptr, true};
    QTimer::singleShot(0, mirato, [] {
        Mira& m = mira();
        if (!m.attiva) return;
        m.attiva = false;
        QWidget* ora = QApplication::focusWidget();
        if (!m.mirato || !m.spostato || ora != m.spostato) return;
        if (inchiusura(m.mirato) || !m.mirato->isEnabled() || !m.mirato->isVisible()) return;
        if (finestradi(ora) != finestradi(m.mirato)) return;
        rimirando = true;
        m.mirato->setFocus(Qt::MouseFocusReason);
        rimirando = false;
    });
}

// A focus given while a click is followed: the aimed control's own is the click's; another,
// before it, is the leaving's move.
void ricevuto(QWidget* controllo) {
    Mira& m = mira();
    if (!m.attiva || m.spostato) return;
    if (controllo == m.mirato)
        m.attiva = false;
    else if (controllo != m.lasciato)
        m.spostato = controllo;
}

// Where the focus goes: Tab past the last control of a child window (Shift+Tab before the first)
// reaches its frame, which passes it on to the window's first control (the last one).
QWidget* destinazione(QWidget* ora, Qt::FocusReason motivo) {
    auto* cornice = qobject_cast<QMdiSubWindow*>(ora);
    if (cornice && (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason))
        return cornice->widget();
    return ora;
}

// An application filter sees the focus events before the controls' own filters, however each
// window wrote them: it hands them the focus moving between windows as the move to a message.
class Sentinella : public QObject {
protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        if ((tipo != QEvent::FocusOut && tipo != QEvent::FocusIn) || !oggetto->isWidgetType())
            return false;
        auto* controllo = static_cast<QWidget*>(oggetto);
        const auto* fuoco = static_cast<QFocusEvent*>(evento);
        // A frame is no box: it passes the focus it gets on to a control of its window, as the
        // reason it came with says (Tab to the next one, a click back to the last one).
        if (trafinestre(fuoco) || inchiusura(controllo) || qobject_cast<QMdiSubWindow*>(controllo))
            return false;
        if (tipo == QEvent::FocusIn) {
            ricevuto(controllo);
            // Back into the control from another window: no new entry.
            if (!lasciato(controllo)) return false;
            std::erase(lasciati(), controllo);
            QFocusEvent ritorno(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(controllo, &ritorno);
            return true;
        }
        // While the focus-out is delivered, the focus already stands where it goes.
        QWidget* ora = QApplication::focusWidget();
        if (!ora || ora == controllo) return false;
        if (finestradi(destinazione(ora, fuoco->reason())) == finestradi(controllo)) {
            if (fuoco->reason() == Qt::MouseFocusReason) seguimira(controllo, ora);
            return false;
        }
        std::erase(lasciati(), controllo);
        lasciati().emplace_back(controllo);
        QFocusEvent altrove(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(controllo, &altrove);
        return true;
    }
};

struct Sospeso {
    QPointer<QWidget> controllo;
    std::function<void(QWidget*)> riporta;
};

// The controls whose window another one took the focus from before it went back to them.
std::vector<Sospeso>& sospesi() {
    static std::vector<Sospeso> controlli;
    return controlli;
}

void riportaquando(const Sospeso& s) {
    QTimer::singleShot(0, s.controllo, [s] {
        if (!s.controllo || inchiusura(s.controllo)) return;
        QWidget* fuoco = QApplication::focusWidget();
        if (fuoco && finestradi(fuoco) != finestradi(s.controllo)) {
            auto& attesa = sospesi();
            std::erase_if(attesa, [&s](const Sospeso& a) { return a.controllo == s.controllo; });
            attesa.push_back(s);
            return;
        }
        if (s.riporta)
            s.riporta(s.controllo);
        else
            s.controllo->setFocus();
    });
}

// Takes out of a list of waiting controls those of the window the focus is now in, and drops
// those gone or closing.
template <typename T, typename Controllo>
std::vector<T> rientrati(std::vector<T>& attesa, QWidget* ora, Controllo controllo) {
    std::vector<T> pronti;
    for (auto it = attesa.begin(); it != attesa.end();) {
        QWidget* c = controllo(*it);
        if (!c || inchiusura(c)) {
            it = attesa.erase(it);
        } else if (finestradi(ora) == finestradi(c)) {
            pronti.push_back(*it);
            it = attesa.erase(it);
        } else {
            ++it;
        }
    }
    return pronti;
}

// The focus back in the window of controls that waited for it. A control left for another one is
// left now, unless the focus came back into it, as when the focus goes from it to another control
// of its window; a control that refused what it held takes the focus back then, after those
// leavings, which may refuse too.
void rientro(QWidget*, QWidget* ora) {
    if (!ora) return;
    const auto usciti =
        rientrati(lasciati(), ora, [](const QPointer<QWidget>& c) { return c.data(); });
    for (const QPointer<QWidget>& c : usciti) {
        if (!c || c == ora || inchiusura(c) || c->hasFocus()) continue;
        QFocusEvent uscita(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(c, &uscita);
    }
    for (const Sospeso& s :
         rientrati(sospesi(), ora, [](const Sospeso& s) { return s.controllo.data(); }))
        riportaquando(s);
}

} // namespace

void sorvegliafinestre() {
    static QPointer<Sentinella> sentinella;
    if (sentinella || !qApp) return;
    sentinella = new Sentinella;
    sentinella->setParent(qApp);
    qApp->installEventFilter(sentinella);
    QObject::connect(qApp, &QApplication::focusChanged, sentinella, &rientro);
}

void rimettifuoco(QWidget* controllo, std::function<void(QWidget*)> riporta) {
    sorvegliafinestre();
    riportaquando({controllo, std::move(riporta)});
}
