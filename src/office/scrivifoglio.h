// Writing a sheet as an Office Open XML workbook.
#pragma once

#include <QString>

class QTableWidget;

// Writes every filled cell of foglio into the one sheet of a new workbook at percorso (an
// existing file is replaced): numbers as numbers, anything else as text, with the sheet's column
// widths and the row heights set in it. nomefoglio names the sheet when the workbook accepts it.
// False when the file could not be written whole.
bool scrivifoglioxlsx(const QTableWidget& foglio, const QString& nomefoglio,
                      const QString& percorso);
