/*
 * Adds behaviour to line edits and other controls through event filters: actions on gaining or
 * losing the focus, and the F5 asset lookup. The windows install these once, while they are being
 * built. The date functions work as a pair, entradata preparing the box on entry and escidata
 * completing or refusing it on exit.
 */
#include "assets/caselle.h"

#include "assets/ricercab.h"
#include "common/allauscita.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/shared.h"
#include "common/stato.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

// The cast holds only for focus events, so the event's type must be tested before calling this.
bool trafinestre(QEvent* evento) {
    const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
    return motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason;
}

class Osservatore : public FiltroControllo {
public:
    Osservatore(QWidget* controllo, QEvent::Type tipo, std::function<void()> f)
        : FiltroControllo(controllo), tipo_(tipo), f_(std::move(f)) {
        controllo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (viva() && evento->type() == tipo_ && !trafinestre(evento)) f_();
        // The event is only observed: the control still gets it and handles its focus as usual.
        return false;
    }

private:
    QEvent::Type tipo_;
    std::function<void()> f_;
};

class TastoF5 : public QObject {
public:
    TastoF5(QLineEdit* casella, std::function<void()> dopo)
        : QObject(casella), casella_(casella), dopo_(std::move(dopo)) {
        casella->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(evento)->key() != Qt::Key_F5)
            return false;
        ricercadacasella(casella_, [this] { return mostraricercab(casella_->window()); });
        if (dopo_) dopo_();
        // F5 is consumed here, after the lookup and dopo have run, so the box never sees it.
        return true;
    }

private:
    QLineEdit* casella_;
    std::function<void()> dopo_;
};

} // namespace

void suentrata(QWidget* controllo, std::function<void()> f) {
    new Osservatore(controllo, QEvent::FocusIn, std::move(f));
}

void suuscita(QWidget* controllo, std::function<void()> f) {
    new Osservatore(controllo, QEvent::FocusOut, std::move(f));
}

void installaricercabene(QLineEdit* casella, std::function<void()> dopo) {
    suentrata(casella, [] { mostraricercaf5(); });
    new TastoF5(casella, std::move(dopo));
}

QString testodatabene(const QLineEdit* casella) {
    const QString testo = testodata(casella);
    // A box holding only the prefilled year, such as "//2024" when that is the working year,
    // counts as empty.
    return testo == QStringLiteral("//") + annolavoro ? QString() : testo;
}

void entradata(QLineEdit* casella) {
    // The year typed behind the day and month left blank.
    casella->clear();
    // In dd/mm/yyyy the year starts at position 6; the cursor then returns to 0 so that typing
    // begins with the day.
    casella->setCursorPosition(6);
    casella->insert(annolavoro);
    casella->setCursorPosition(0);
}

bool escidata(QLineEdit* casella) {
    if (testodatabene(casella).isEmpty() || casella->displayText() == mascheradata)
        casella->setText(dataodierna);
    // Read again, since the box may have just been given today's date.
    QString data = testodatabene(casella);
    if (controlladata(data)) return true;
    rimettifuoco(casella);
    return false;
}
