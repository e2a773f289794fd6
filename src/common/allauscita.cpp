#include "common/allauscita.h"

#include "common/chiusura.h"
#include "common/stato.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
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
