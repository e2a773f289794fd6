// What the sheet's tool bar, popup and dialogs do to its cells: rows and columns from 1,
// ranges as the sheet's selection gives them. An operation the sheet refuses changes nothing.
#pragma once

#include <QColor>
#include <QString>

class QTableWidget;

struct Intervallo {
    int riga1 = 0, colonna1 = 0, riga2 = 0, colonna2 = 0;
};

// The first selected range, or the current cell; false when there is neither.
bool intervalloselezionato(const QTableWidget& foglio, Intervallo* intervallo);
void selezionaintervallo(QTableWidget& foglio, const Intervallo& intervallo);
// The reference text of a range: "B5" for one cell, "B5:D5" for more.
QString testointervallo(const Intervallo& intervallo);
// The last row and column holding a cell; 0 on an empty sheet.
int ultimarigausata(const QTableWidget& foglio);
int ultimacolonnausata(const QTableWidget& foglio);

// Over the selection. Insert: 1 moves the cells right, 2 down, 3 inserts whole rows, 4 whole
// columns. Delete: 1 moves the following cells left, 2 up, 3 deletes whole rows, 4 columns.
// Whole rows and columns move the formulas' references with them.
void inseriscicelle(QTableWidget& foglio, int spostamento);
void eliminacelle(QTableWidget& foglio, int spostamento);
// Everything in the range (values, formulas and formats); -1 for all four is the whole sheet.
void pulisciintervallo(QTableWidget& foglio, int riga1, int colonna1, int riga2, int colonna2);
// Column widths fitted to the contents of the whole sheet.
void larghezzaautomatica(QTableWidget& foglio);

enum class EsitoSomma { Scritta, UnaCella, Blocco, Fuori, NessunaSelezione };
// The automatic sum: "Sum(" + selection + ")" right of one row or below one column. Beeps on a
// single cell and on a target outside the sheet.
EsitoSomma inseriscisomma(QTableWidget& foglio);

// Sorts the range by rows (the key a column number of the sheet inside the range) or by
// columns (a row number); a negative key sorts descending. False, and nothing moved, for a key
// outside the range.
bool ordina(QTableWidget& foglio, const Intervallo& intervallo, bool perrighe, int chiave);

// Horizontal codes 2 left, 3 centre, 4 right, 7 centre across the selection; vertically centred.
void allinea(QTableWidget& foglio, int codice);
// Style per side (left, right, top, bottom; -1 leaves it) in the given colour.
void bordi(QTableWidget& foglio, const int stili[4], QColor colore);
void riempimento(QTableWidget& foglio, QColor colore);
void formatoselezione(QTableWidget& foglio, const QString& formato);
QString formatodellaselezione(const QTableWidget& foglio);

// Row heights in points, column widths in characters of the sheet's font.
double altezzariga(const QTableWidget& foglio, int riga);
void impostaaltezza(QTableWidget& foglio, int riga1, int riga2, double punti);
double larghezzacolonna(const QTableWidget& foglio, int colonna);
void impostalarghezza(QTableWidget& foglio, int colonna1, int colonna2, double caratteri);

// The clipboard holds the selection as tab-separated lines, as other programs read it.
void copia(const QTableWidget& foglio);
void taglia(QTableWidget& foglio);
void incolla(QTableWidget& foglio);
