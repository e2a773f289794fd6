#include "common/caselladata.h"

#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace {

class FiltroData : public QObject {
public:
    explicit FiltroData(QLineEdit* casella) : QObject(casella), casella_(casella) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (oggetto != casella_ || evento->type() != QEvent::FocusIn) return false;
        if (casella_->inputMask().isEmpty())
            casella_->setInputMask(QString::fromLatin1(mascheracaselladata));
        // After the event and the click that came with it, which place the cursor themselves.
        // Blank day and month count as empty also when the working year is written in:
        // setText leaves the cursor past the year, where no digit can be typed.
        QTimer::singleShot(0, casella_, [c = QPointer<QLineEdit>(casella_)] {
            if (c && c->hasFocus() &&
                c->text()
                    .section(QLatin1Char('/'), 0, 1)
                    .remove(QLatin1Char('/'))
                    .trimmed()
                    .isEmpty())
                c->setCursorPosition(0);
        });
        return false;
    }

private:
    QLineEdit* casella_;
};

} // namespace

void preparacaselladata(QLineEdit* casella) {
    casella->installEventFilter(new FiltroData(casella));
}
