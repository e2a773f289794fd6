// What the spreadsheet popup does to the sheet of the spreadsheet window: rows and columns
// from 1, ranges as the sheet's selection gives them.
#pragma once

#include <QString>

class QTableWidget;

struct Intervallo {
    int riga1 = 0, colonna1 = 0, riga2 = 0, colonna2 = 0;
};

// The first selected range, or the current cell; false when there is neither.
bool intervalloselezionato(const QTableWidget& foglio, Intervallo* intervallo);
// The reference text of a range: "B5" for one cell, "B5:D5" for more.
QString testointervallo(const Intervallo& intervallo);

// Over the selection. Insert: 1 moves the cells right, 2 down, 3 inserts whole rows, 4 whole
// columns. Delete: 1 moves the following cells left, 2 up, 3 deletes whole rows, 4 columns.
void inseriscicelle(QTableWidget& foglio, int spostamento);
void eliminacelle(QTableWidget& foglio, int spostamento);
// Column widths fitted to the contents of the whole sheet.
void larghezzaautomatica(QTableWidget& foglio);

enum class EsitoSomma { Scritta, UnaCella, Blocco, Fuori, NessunaSelezione };
// The automatic sum: "Sum(" + selection + ")" right of one row or below one column. Beeps on a
// single cell and on a target outside the sheet.
EsitoSomma inseriscisomma(QTableWidget& foglio);
