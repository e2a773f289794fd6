// The date boxes of the due-date windows: entering one may put the empty date of the working
// year into it (whatever it held), leaving it runs the window's check. A focus that goes to
// another window (a message, a lookup) and comes back is neither an entry nor a leaving.
#pragma once

#include "common/allauscita.h"
#include "duedates/scadenzario.h"

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;

// The box's text as the date checks see it: "__/__/2026" while only the year is filled.
QString testodatabox(const QLineEdit* casella);

class CasellaDataScadenza : public QObject {
    Q_OBJECT
public:
    // azzera: entering sets mascheradata; solocifre: keys other than digits and Backspace are
    // swallowed with a beep.
    CasellaDataScadenza(QLineEdit* casella, bool azzera, bool solocifre = false);
    void impostaentrata(std::function<void()> entrata) { entrata_ = std::move(entrata); }
    void impostauscita(std::function<void()> uscita) { uscita_ = std::move(uscita); }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QLineEdit* casella_;
    bool azzera_;
    bool solocifre_;
    bool fuori_ = false; // the focus went to another window
    std::function<void()> entrata_;
    std::function<void()> uscita_;
};

// Leaving a party's name box: a name that is not an account of the kind beeps and keeps the
// focus in the box, without a message; an empty box passes.
void controllanomeparte(QLineEdit* casella, TipoScadenza tipo);
