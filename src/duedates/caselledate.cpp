/*
 * Gives a date box its entry and leaving behaviour through an event filter, and checks the name
 * typed in a party's box. FocusOut records whether the focus went to another window, and the next
 * FocusIn uses that to tell a return from a true entry.
 */
#include "duedates/caselledate.h"

#include "common/shared.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

bool altrafinestra(const QFocusEvent* evento) {
    return evento->reason() == Qt::ActiveWindowFocusReason ||
           evento->reason() == Qt::PopupFocusReason;
}

} // namespace

QString testodatabox(const QLineEdit* casella) {
    // displayText keeps the mask's blanks and slashes, which text() would drop from an unfilled
    // box.
    return casella->displayText();
}

CasellaDataScadenza::CasellaDataScadenza(QLineEdit* casella, bool azzera, bool solocifre)
    : QObject(casella), casella_(casella), azzera_(azzera), solocifre_(solocifre) {
    casella_->installEventFilter(this);
}

bool CasellaDataScadenza::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto != casella_) return false;
    switch (evento->type()) {
    // On a true entry entrata_ runs before the box is blanked, so it still sees the old date. The
    // first activation of a window counts as an entry, because fuori_ is then false.
    case QEvent::FocusIn:
        // Back from a message or a lookup: the box was never left.
        if (altrafinestra(static_cast<QFocusEvent*>(evento)) && fuori_) {
            fuori_ = false;
            return false;
        }
        if (entrata_) entrata_();
        if (azzera_) {
            casella_->setText(mascheradata);
            // The cursor is moved once the event is done, since the click that gave the focus
            // places it too. The QPointer covers a box deleted in between.
            QTimer::singleShot(0, casella_, [c = QPointer<QLineEdit>(casella_)] {
                if (c && c->hasFocus()) c->setCursorPosition(0);
            });
        }
        return false;
    case QEvent::FocusOut:
        fuori_ = altrafinestra(static_cast<QFocusEvent*>(evento));
        if (fuori_) return false;
        if (uscita_) uscita_();
        return false;
    case QEvent::KeyPress: {
        if (!solocifre_) return false;
        const auto* tasto = static_cast<QKeyEvent*>(evento);
        const QString testo = tasto->text();
        // Keys without text, such as the arrows, pass. Tab carries a text and needs its own test
        // below.
        if (tasto->key() == Qt::Key_Backspace || testo.isEmpty()) return false;
        if (testo.size() == 1 && testo[0] >= QLatin1Char('0') && testo[0] <= QLatin1Char('9'))
            return false;
        if (tasto->key() == Qt::Key_Tab || tasto->key() == Qt::Key_Backtab) return false;
        QApplication::beep();
        return true;
    }
    default:
        return false;
    }
}

void controllanomeparte(QLineEdit* casella, TipoScadenza tipo) {
    // A name that matches also leaves its code in chiavepassata, set by contoditipo.
    if (casella->text().isEmpty() || contoditipo(casella->text(), tipo)) return;
    QApplication::beep();
    rimettifuoco(casella);
}
