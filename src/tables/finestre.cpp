#include "tables/finestre.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

namespace tabelle {

namespace {

class SelezioneIntera : public QObject {
public:
    explicit SelezioneIntera(QLineEdit* casella) : QObject(casella), casella_(casella) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        // After the event, so that the click that gave the focus does not undo the selection.
        if (oggetto == casella_ && evento->type() == QEvent::FocusIn)
            QTimer::singleShot(0, casella_, [c = casella_] { c->selectAll(); });
        return false;
    }

private:
    QLineEdit* casella_;
};

} // namespace

void installaselezioneintera(QLineEdit* casella) {
    casella->installEventFilter(new SelezioneIntera(casella));
}

} // namespace tabelle
