// The export of a list window's list to the spreadsheet: into the program's own sheet, or,
// with the parameter "Carica dati in Excel al posto del foglio elettronico di Tarvo", on to a
// workbook opened by the spreadsheet program.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct ElencoFoglio {
    QStringList intestazioni;       // row 1, the empty last heading included
    std::vector<QStringList> righe; // as the list shows them
    // The columns (from 1) written as numbers; the others are texts.
    std::function<bool(int colonna)> numerica;
    int primacolonnaformato = 1;    // the number format runs from this column on
    int ultimacolonnaformato = 0;   // to this one; 0: two past the last heading
    int ultimacolonnalarghezza = 0; // column widths are fitted up to this one
    // The list shows each "&" doubled, and the sheet takes it single again.
    bool eraddoppiate = true;
};

// A step that fails is passed over and the next one runs; a list that cannot reach the
// spreadsheet program stays in the sheet window, shown.
void riempifoglio(const ElencoFoglio& elenco);
