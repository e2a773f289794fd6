// What the withholding windows' date boxes share: their leaving step and the date they hold.
#pragma once

#include <QString>

class QLineEdit;

// A date box left: the empty masks become today's date, then the date is checked (only of the
// working year when annolavoro); a refused date (told by the check) keeps the focus. True for
// a date accepted.
bool uscitadata(QLineEdit* casella, bool annolavoro);

// The date a box holds for the checks: "" for the untouched mask and the working year's empty
// date.
QString testodataritenuta(const QLineEdit* casella);
