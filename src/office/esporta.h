// Handing the spreadsheet window's sheet to the spreadsheet program of the parameters, as a
// workbook in the data folder's "Temp".
#pragma once

#include <QString>

// A list window that exports to the spreadsheet program calls nascondifoglio, fills the
// hidden sheet, then esportaelencoexcel.
void nascondifoglio();
// Writes "Temp/Foglio1.xlsx", opens it and unloads the window; on any failure the window is
// shown again with the list in it.
void esportaelencoexcel();
// The window's own export: writes the sheet under its name from text1 and opens it; the
// window stays open.
void esportafoglioexcel();

// The file name (without extension) that a sheet name gives: a plain name that stays inside
// "Temp", blanks turned to "_".
QString nomefilefoglio(const QString& nome);
