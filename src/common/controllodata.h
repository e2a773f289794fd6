// The date checks of the input boxes: those of date.h, telling the user when they fail.
#pragma once

#include <QString>

// True when the date may be used. On false the user has already been told ("La data inserita
// non è valida"); the caller only puts the focus back. The empty masks and a text whose
// leading number is 0 are emptied in the caller's variable.
bool controlladata(QString& data);        // any date, year 1900 to 2099
bool controlladatanascita(QString& data); // any year
bool controlladataanno(QString& data);    // a date of the working year (annolavoro)
