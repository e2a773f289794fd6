/*
 * Gives a date box's text as the checks want it and runs its leaving step, where uscitadata reads
 * the box again after filling it, so that today's date is checked too.
 */
#include "withholding/caselle.h"

#include "common/allauscita.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/shared.h"

#include <QLineEdit>

QString testodataritenuta(const QLineEdit* casella) {
    const QString testo = testodata(casella);
    if (casella->displayText() == mascheradata) return {};
    return testo;
}

bool uscitadata(QLineEdit* casella, bool annolavoro) {
    if (testodataritenuta(casella).isEmpty()) casella->setText(dataodierna);
    QString data = testodataritenuta(casella);
    if (annolavoro ? controlladataanno(data) : controlladata(data)) return true;
    rimettifuoco(casella);
    return false;
}
