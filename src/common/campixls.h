// Fields of an old binary workbook's records (.xls), read as their kinds lay them out, for the
// walk beside the library that reads the cells (formulexls.h) and for the sheet's own formats:
// what a number format shows, the length a record's kind gives it, the day and the text of a
// serial date.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

// What a number format's code shows a number as, read as the spreadsheets read it: quoted
// texts, a character after "\\", "_" or "*", and colours or conditions in brackets are no part
// of it ([h], [mm], [ss] are elapsed time), nor is any section after the first; an "m" is the
// minutes after an hour or before seconds, else the month. trascorso, when given, takes the
// unit ('h', 'm' or 's') of the elapsed time in brackets it shows first, 0 for none.
enum class Forma { Numero, Data, Ora, DataOra };
Forma formanumero(const QString& codice, char* trascorso = nullptr);
// The unit of the elapsed time that a format's brackets hold ("h", "mm", "sss"…: 'h', 'm',
// 's'), 0 for anything else (a colour, a condition, a language).
char unitatrascorsa(const QString& parentesi);

// A BIFF5 book's bytes of text in its code page.
QString dacodifica(const QByteArray& byte, quint16 codifica);

// Whether a record of tipo (its data dati, as long as its header declares) is as long as what
// it holds says, for the kinds whose length that is (a row, a sheet's grid, a font, a text cell,
// a formula): one longer swallows the records after it. True for any other kind, and for a
// text cell whose text runs on into the records after it, which is judged with them.
bool lunghezzagiusta(quint16 tipo, const QByteArray& dati, bool biff8);

// The day of a workbook's serial day number: in the 1900 system day 1 is 1 January 1900 and
// day 60 the 29 February 1900 that never was (day 0 the "0 January"); in the 1904 system day 0
// is 1 January 1904. None before the first day or after 31 December 9999.
struct GiornoXls {
    int anno = 0, mese = 0, giorno = 0;
};
std::optional<GiornoXls> giornoxls(qint64 seriale, bool dal1904);

// A number under a date or time format as the reader gives it: "dd/mm/yyyy", "hh:mm:ss", or
// both; a time rounded to the second, carried into the next day. Under an elapsed format
// (trascorso 'h', 'm' or 's') the hours, minutes or seconds since day 0 in full ("36:00:00" for
// a day and a half under [h]:mm:ss). The number itself when it is no day.
QVariant testodataxls(double seriale, bool dal1904, Forma forma, char trascorso);
