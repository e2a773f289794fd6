/*
 * Carries out the spreadsheet popup's commands on a QTableWidget: inserting and deleting cells,
 * fitting columns and writing a sum. The editing commands first get their range from
 * intervalloselezionato, counted from 1, and take 1 off again to address the table, which counts
 * from 0. Cells move by changing place in the table and are not copied; formula texts are not
 * rewritten when they do.
 */
#include "mainwindow/foglio.h"

#include <QApplication>
#include <QTableWidget>
#include <algorithm>

namespace {

// Column letters have no zero digit, hence the c - 1. For 28, 27 % 26 gives B and 27 / 26 leaves
// 1, which gives A: "AB". For 26 the result is "Z".
QString lettere(int colonna) {
    QString testo;
    for (int c = colonna; c > 0; c = (c - 1) / 26)
        testo.prepend(QChar(u'A' + (c - 1) % 26));
    return testo;
}

// The last row (or column) holding a cell among the given columns (rows), 0-based; -1 none.
int ultimariga(const QTableWidget& f, int c1, int c2) {
    for (int r = f.rowCount() - 1; r >= 0; --r)
        for (int c = c1; c <= c2; ++c)
            if (f.item(r, c)) return r;
    return -1;
}
int ultimacolonna(const QTableWidget& f, int r1, int r2) {
    for (int c = f.columnCount() - 1; c >= 0; --c)
        for (int r = r1; r <= r2; ++r)
            if (f.item(r, c)) return c;
    return -1;
}

// Moves the cell (r, c) to (r2, c2), replacing what is there.
void sposta(QTableWidget& f, int r, int c, int r2, int c2) {
    // takeItem passes ownership to the caller, so the old cell must be deleted here. An empty
    // source leaves the target empty too.
    delete f.takeItem(r2, c2);
    if (QTableWidgetItem* cella = f.takeItem(r, c)) f.setItem(r2, c2, cella);
}

} // namespace

bool intervalloselezionato(const QTableWidget& foglio, Intervallo* i) {
    const QList<QTableWidgetSelectionRange> intervalli = foglio.selectedRanges();
    if (!intervalli.isEmpty()) {
        // With several ranges selected just the first one counts.
        const QTableWidgetSelectionRange& primo = intervalli.first();
        *i = {primo.topRow() + 1, primo.leftColumn() + 1, primo.bottomRow() + 1,
              primo.rightColumn() + 1};
        return true;
    }
    // Both indexes are -1 while the table has no current cell.
    if (foglio.currentRow() < 0 || foglio.currentColumn() < 0) return false;
    *i = {foglio.currentRow() + 1, foglio.currentColumn() + 1, foglio.currentRow() + 1,
          foglio.currentColumn() + 1};
    return true;
}

QString testointervallo(const Intervallo& i) {
    const QString primo = lettere(i.colonna1) + QString::number(i.riga1);
    if (i.riga1 == i.riga2 && i.colonna1 == i.colonna2) return primo;
    return primo + u':' + lettere(i.colonna2) + QString::number(i.riga2);
}

void inseriscicelle(QTableWidget& f, int spostamento) {
    Intervallo i;
    if (!intervalloselezionato(f, &i)) return;
    const int r1 = i.riga1 - 1, r2 = i.riga2 - 1, c1 = i.colonna1 - 1, c2 = i.colonna2 - 1;
    const int righe = r2 - r1 + 1, colonne = c2 - c1 + 1;
    switch (spostamento) {
    case 1: {
        // The sheet widens as far as the moved cells need, none is lost.
        const int ultima = ultimacolonna(f, r1, r2);
        // With 10 columns, a last filled index of 8 and 3 columns to insert, 8 + 3 = 11 is
        // outside, so the sheet grows to 12.
        if (ultima + colonne >= f.columnCount()) f.setColumnCount(ultima + colonne + 1);
        // Goes from right to left, so that a cell has already left its place before another one
        // lands there.
        for (int r = r1; r <= r2; ++r)
            for (int c = std::max(ultima, c1); c >= c1; --c)
                sposta(f, r, c, r, c + colonne);
        break;
    }
    case 2: {
        const int ultima = ultimariga(f, c1, c2);
        if (ultima + righe >= f.rowCount()) f.setRowCount(ultima + righe + 1);
        // Bottom to top, for the same reason.
        for (int c = c1; c <= c2; ++c)
            for (int r = std::max(ultima, r1); r >= r1; --r)
                sposta(f, r, c, r + righe, c);
        break;
    }
    case 3:
        for (int n = 0; n < righe; ++n)
            f.insertRow(r1);
        break;
    case 4:
        for (int n = 0; n < colonne; ++n)
            f.insertColumn(c1);
        break;
    default:
        break;
    }
}

void eliminacelle(QTableWidget& f, int spostamento) {
    Intervallo i;
    if (!intervalloselezionato(f, &i)) return;
    const int r1 = i.riga1 - 1, r2 = i.riga2 - 1, c1 = i.colonna1 - 1, c2 = i.colonna2 - 1;
    const int righe = r2 - r1 + 1, colonne = c2 - c1 + 1;
    switch (spostamento) {
    case 1:
        for (int r = r1; r <= r2; ++r) {
            for (int c = c1; c <= c2; ++c)
                delete f.takeItem(r, c);
            // Here the order is left to right: each cell lands on a place already emptied. The
            // sheet keeps its number of columns.
            for (int c = c2 + 1; c < f.columnCount(); ++c)
                sposta(f, r, c, r, c - colonne);
        }
        break;
    case 2:
        for (int c = c1; c <= c2; ++c) {
            for (int r = r1; r <= r2; ++r)
                delete f.takeItem(r, c);
            for (int r = r2 + 1; r < f.rowCount(); ++r)
                sposta(f, r, c, r - righe, c);
        }
        break;
    case 3:
        // The index stays at r1 because the next row slides into it after each removal.
        for (int n = 0; n < righe && r1 < f.rowCount(); ++n)
            f.removeRow(r1);
        break;
    case 4:
        for (int n = 0; n < colonne && c1 < f.columnCount(); ++n)
            f.removeColumn(c1);
        break;
    default:
        break;
    }
}

void larghezzaautomatica(QTableWidget& f) {
    for (int c = 0; c < f.columnCount(); ++c)
        f.resizeColumnToContents(c);
}

EsitoSomma inseriscisomma(QTableWidget& f) {
    Intervallo i;
    if (!intervalloselezionato(f, &i)) return EsitoSomma::NessunaSelezione;
    int riga = 0, colonna = 0;
    // Tested first, since a single cell would also pass as one row.
    if (i.riga1 == i.riga2 && i.colonna1 == i.colonna2) {
        QApplication::beep();
        return EsitoSomma::UnaCella;
    }
    // For B5:D5 the target is row 5, column 4 + 1 = 5, so E5 receives "Sum(B5:D5)".
    if (i.riga1 == i.riga2) {
        riga = i.riga1;
        colonna = i.colonna2 + 1;
    } else if (i.colonna1 == i.colonna2) {
        riga = i.riga2 + 1;
        colonna = i.colonna1;
    } else {
        return EsitoSomma::Blocco;
    }
    // Both numbers count from 1, so a value equal to the count is still inside.
    if (riga > f.rowCount() || colonna > f.columnCount()) {
        QApplication::beep();
        return EsitoSomma::Fuori;
    }
    auto* cella = new QTableWidgetItem;
    cella->setData(Qt::EditRole, QStringLiteral("Sum(") + testointervallo(i) + u')');
    // The table takes ownership of the cell and drops whatever was there.
    f.setItem(riga - 1, colonna - 1, cella);
    return EsitoSomma::Scritta;
}
