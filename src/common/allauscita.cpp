#include "common/allauscita.h"

#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class FiltroUscita : public QObject {
public:
    FiltroUscita(QWidget* controllo, std::function<void()> azione)
        : QObject(controllo), azione_(std::move(azione)) {
        controllo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::FocusOut) {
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
