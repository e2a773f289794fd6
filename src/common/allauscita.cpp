#include "common/allauscita.h"

#include "common/chiusura.h"

#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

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

void rimettifuoco(QWidget* controllo) {
    QTimer::singleShot(0, controllo, [c = QPointer<QWidget>(controllo)] {
        if (c) c->setFocus();
    });
}
