#include "reports/intervallo.h"

#include "common/controllodata.h"
#include "common/date.h"
#include "common/messaggio.h"

#include <QLineEdit>

bool intervallovalido(QLineEdit* dal, QLineEdit* al) {
    QString inizio = dal->text();
    if (!controlladata(inizio)) {
        dal->setFocus();
        return false;
    }
    QString fine = al->text();
    if (!controlladata(fine)) {
        al->setFocus();
        return false;
    }
    if (dataaaaammgg(fine) < dataaaaammgg(inizio)) {
        messaggio(QStringLiteral("La data finale è minore della data iniziale"), 48, QString());
        al->setFocus();
        return false;
    }
    return true;
}
