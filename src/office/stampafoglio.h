// Printing the sheet: the used range as tables on the page surface, page after page, with the
// sheet's header, footer, orientation and printed grid.
#pragma once

class QTableWidget;
class QWidget;
class Superficie;
struct ImpostazioniStampa;

// Composes the pages on the surface (a document of its own).
void componifoglio(const QTableWidget& foglio, const ImpostazioniStampa& stampa, Superficie& s);
// The printer dialog, then the pages to the chosen printer; cancelled, nothing is printed.
void stampafogliosu(const QTableWidget& foglio, const ImpostazioniStampa& stampa,
                    QWidget* genitore);
