// Writing a sheet as an Office Open XML workbook.
#pragma once

#include <QString>

class QTableWidget;
struct ImpostazioniStampa;

// Writes every filled cell of foglio into the one sheet of a new workbook at percorso (an
// existing file is replaced only by a whole, synced workbook; after a failure it is byte for
// byte what it was): numbers as numbers, formulas with their computed value, anything
// else as text, each with its number format, font, fill, alignment and borders; the sheet's
// column widths and row heights, and the print settings when given. nomefoglio names the sheet
// when the workbook accepts it. False, with the reason in errore, when the file could not be
// written whole.
bool scrivifoglioxlsx(const QTableWidget& foglio, const QString& nomefoglio,
                      const QString& percorso, const ImpostazioniStampa* stampa = nullptr,
                      QString* errore = nullptr);
inline bool scrivifoglioxlsx(const QTableWidget& foglio, const QString& nomefoglio,
                             const QString& percorso, const ImpostazioniStampa& stampa,
                             QString* errore) {
    return scrivifoglioxlsx(foglio, nomefoglio, percorso, &stampa, errore);
}
