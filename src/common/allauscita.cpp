#include "common/allauscita.h"

#include "common/chiusura.h"
#include "common/stato.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

FiltroControllo::FiltroControllo(QWidget* controllo) : QObject(controllo) {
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
        if (trafinestre(fuoco) || inchiusura(controllo)) return false;
        if (tipo == QEvent::FocusIn) {
            // Back into the control from another window: no new entry.
            if (!lasciato(controllo)) return false;
            std::erase(lasciati(), controllo);
            QFocusEvent ritorno(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(controllo, &ritorno);
            return true;
        }
        // While the focus-out is delivered, the focus already stands where it goes.
        QWidget* ora = QApplication::focusWidget();
        if (!ora || ora == controllo || finestradi(ora) == finestradi(controllo)) return false;
        std::erase(lasciati(), controllo);
        lasciati().emplace_back(controllo);
        QFocusEvent altrove(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(controllo, &altrove);
        return true;
    }
};

// The focus back in a window elsewhere than the control left for another one: the control is
// left now, as when the focus goes from it to another control of its window.
void rientro(QWidget*, QWidget* ora) {
    if (!ora) return;
    std::vector<QPointer<QWidget>> usciti;
    auto& attesa = lasciati();
    for (auto it = attesa.begin(); it != attesa.end();) {
        if (!*it || inchiusura(*it)) {
            it = attesa.erase(it);
        } else if (finestradi(ora) == finestradi(*it)) {
            if (ora != *it) usciti.push_back(*it);
            it = attesa.erase(it);
        } else {
            ++it;
        }
    }
    for (const QPointer<QWidget>& c : usciti) {
        if (!c || inchiusura(c) || c->hasFocus()) continue;
        QFocusEvent uscita(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(c, &uscita);
    }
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

namespace {

struct Sospeso {
    QPointer<QWidget> controllo;
    std::function<void(QWidget*)> riporta;
};

// The controls whose window another one took the focus from before it went back to them.
std::vector<Sospeso>& sospesi() {
    static std::vector<Sospeso> controlli;
    return controlli;
}

void riportaquando(const Sospeso& s);

// The first focus that comes back into a waiting control's window goes on to the control.
void sorveglia() {
    static bool sorvegliato = false;
    if (sorvegliato || !qApp) return;
    sorvegliato = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* ora) {
        if (!ora) return;
        std::vector<Sospeso> pronti;
        auto& attesa = sospesi();
        for (auto it = attesa.begin(); it != attesa.end();) {
            if (!it->controllo || inchiusura(it->controllo)) {
                it = attesa.erase(it);
            } else if (finestradi(ora) == finestradi(it->controllo)) {
                pronti.push_back(*it);
                it = attesa.erase(it);
            } else {
                ++it;
            }
        }
        for (const Sospeso& s : pronti)
            riportaquando(s);
    });
}

void riportaquando(const Sospeso& s) {
    QTimer::singleShot(0, s.controllo, [s] {
        if (!s.controllo || inchiusura(s.controllo)) return;
        QWidget* fuoco = QApplication::focusWidget();
        if (fuoco && finestradi(fuoco) != finestradi(s.controllo)) {
            auto& attesa = sospesi();
            std::erase_if(attesa, [&s](const Sospeso& a) { return a.controllo == s.controllo; });
            attesa.push_back(s);
            sorveglia();
            return;
        }
        if (s.riporta)
            s.riporta(s.controllo);
        else
            s.controllo->setFocus();
    });
}

} // namespace

void rimettifuoco(QWidget* controllo, std::function<void(QWidget*)> riporta) {
    riportaquando({controllo, std::move(riporta)});
}
