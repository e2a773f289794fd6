// Number formats as the sheet writes them, with the Italian separators: "#.##0,00" shows
// 1234.5 as "1.234,50". "general" (or an empty pattern) is the plain number.
#pragma once

#include <QString>

QString applicaformato(double numero, const QString& formato);
// The same pattern with the workbook file's separators ("#,##0.00"), and back.
QString formatoxlsx(const QString& formato);
QString formatodaxlsx(const QString& formato);
