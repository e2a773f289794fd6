// Date checks and conversions. Dates are typed and shown as "dd/mm/yyyy" and stored as
// "yyyymmdd" wherever they are compared, sorted or part of a key.
#pragma once

#include <QString>

// Checks that tell nobody (controllodata.h has those that tell the user): true when the date
// may be used. The empty masks and a text whose leading number is 0 are emptied in the
// caller's variable.
bool datavalida(QString& data);                        // any date, year 1900 to 2099
bool datanascitavalida(QString& data);                 // any year
bool datadellanno(QString& data, const QString& anno); // a date of the year (four digits)

// The year after anno, four digits.
QString annosuccessivo(const QString& anno);

// Conversions: they check nothing; a piece that is not there is empty.
QString dataaaaammgg(const QString& data);      // dd/mm/yyyy -> yyyymmdd
QString dataaaaammggbreve(const QString& data); // dd/mm/yy -> yyyymmdd (90-99 is 19xx)
QString dataggmmaaaa(const QString& data);      // yyyymmdd -> ddmmyyyy
QString dataconbarre(const QString& data);      // ddmmyyyy -> dd/mm/yyyy
