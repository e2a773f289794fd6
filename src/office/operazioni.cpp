/*
 * Edits a QTableWidget in place: shifting, clearing, sorting, formatting and sizing cells, and
 * exchanging them with the clipboard. The commands on the selection first ask
 * intervalloselezionato for one range and stop when it finds none; perogni does this for those
 * that treat each cell alike. An Intervallo counts rows and columns from 1 while QTableWidget
 * counts from 0, so 1 is subtracted before the widget is called. Cells move by taking the item out
 * and setting it elsewhere, which keeps value and formatting together.
 */
#include "office/operazioni.h"

#include "office/cella.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The last row (or column) holding a cell among the given columns (rows), 0-based; -1 none.
int ultimariga(const QTableWidget& f, int c1, int c2) {
    // Scanning from the bottom lets the first hit be the answer. An item counts even when it has
    // no text, so a cell that is only formatted is still found.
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
    // takeItem hands over ownership, so the old target must be deleted here. It goes even when the
    // source is empty: gaps then travel with the block instead of leaving stale cells behind.
    delete f.takeItem(r2, c2);
    if (QTableWidgetItem* cella = f.takeItem(r, c)) f.setItem(r2, c2, cella);
}

// Every formula of the sheet follows rows (columns) inserted or deleted at da (from 1).
void spostaformule(QTableWidget& f, bool righe, int da, int quante) {
    // Runs over the whole sheet, since a formula far from the change may refer to it. Call it
    // after the rows or columns have moved; quante is negative for a deletion.
    for (int r = 0; r < f.rowCount(); ++r)
        for (int c = 0; c < f.columnCount(); ++c)
            if (QTableWidgetItem* cella = f.item(r, c)) {
                const QString testo = formulacella(cella);
                if (!testo.isEmpty())
                    cella->setData(Qt::EditRole, spostariferimenti(testo, righe, da, quante));
            }
}

// Only the first selected range is visited; fa is not called at all when there is neither a
// selection nor a current cell.
template <typename F> void perogni(QTableWidget& f, F fa) {
    Intervallo i;
    if (!intervalloselezionato(f, &i)) return;
    for (int r = i.riga1; r <= i.riga2; ++r)
        for (int c = i.colonna1; c <= i.colonna2; ++c)
            fa(*cellafoglio(f, r, c));
}

// The floor of 1 keeps the division in larghezzacolonna away from zero.
double cifra(const QTableWidget& f) {
    return std::max(1.0, QFontMetricsF(f.font()).horizontalAdvance(QLatin1Char('0')));
}
// A point is 1/72 inch: at 96 dpi this gives 1.333 pixels.
double pixelperpunto(const QTableWidget& f) {
    return f.logicalDpiY() / 72.0;
}

// Sort order of two cells' values: numbers, then texts, empty cells last.
int confronta(const ValoreCella& a, const ValoreCella& b) {
    // The rank separates the kinds before any values are compared; errors stand between the texts
    // and the empty cells.
    auto rango = [](const ValoreCella& v) {
        return v.tipo == ValoreCella::Numero   ? 0
               : v.tipo == ValoreCella::Vuoto  ? 3
               : v.tipo == ValoreCella::Errore ? 2
                                               : 1;
    };
    if (rango(a) != rango(b)) return rango(a) < rango(b) ? -1 : 1;
    if (a.tipo == ValoreCella::Numero) return a.numero < b.numero ? -1 : a.numero > b.numero;
    return a.testo.compare(b.testo, Qt::CaseInsensitive);
}

} // namespace

// Turns the widget's 0-based corners into 1-based ones: top row 4 and left column 1 become row 5,
// column 2, which is B5. On false, *i is left untouched.
bool intervalloselezionato(const QTableWidget& foglio, Intervallo* i) {
    const QList<QTableWidgetSelectionRange> intervalli = foglio.selectedRanges();
    if (!intervalli.isEmpty()) {
        const QTableWidgetSelectionRange& primo = intervalli.first();
        *i = {primo.topRow() + 1, primo.leftColumn() + 1, primo.bottomRow() + 1,
              primo.rightColumn() + 1};
        return true;
    }
    if (foglio.currentRow() < 0 || foglio.currentColumn() < 0) return false;
    *i = {foglio.currentRow() + 1, foglio.currentColumn() + 1, foglio.currentRow() + 1,
          foglio.currentColumn() + 1};
    return true;
}

void selezionaintervallo(QTableWidget& f, const Intervallo& i) {
    // The sheet grows first, because the current cell and the selection can only be set on rows
    // and columns that exist.
    if (f.rowCount() < i.riga2) f.setRowCount(i.riga2);
    if (f.columnCount() < i.colonna2) f.setColumnCount(i.colonna2);
    f.clearSelection();
    // NoUpdate moves the current cell without selecting it, leaving the selection to
    // setRangeSelected alone.
    f.setCurrentCell(i.riga1 - 1, i.colonna1 - 1, QItemSelectionModel::NoUpdate);
    f.setRangeSelected(
        QTableWidgetSelectionRange(i.riga1 - 1, i.colonna1 - 1, i.riga2 - 1, i.colonna2 - 1), true);
}

QString testointervallo(const Intervallo& i) {
    const QString primo = letterecolonna(i.colonna1) + QString::number(i.riga1);
    if (i.riga1 == i.riga2 && i.colonna1 == i.colonna2) return primo;
    return primo + u':' + letterecolonna(i.colonna2) + QString::number(i.riga2);
}

// The helper's -1 for "none" becomes 0, and its 0-based index becomes a row number from 1.
int ultimarigausata(const QTableWidget& f) {
    return ultimariga(f, 0, f.columnCount() - 1) + 1;
}
int ultimacolonnausata(const QTableWidget& f) {
    return ultimacolonna(f, 0, f.rowCount() - 1) + 1;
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
        // With B2:C2 selected and the last cell in F (index 5), the two-column shift needs index
        // 7, so a sheet of 7 columns grows to 8.
        if (ultima + colonne >= f.columnCount()) f.setColumnCount(ultima + colonne + 1);
        // Works from the last cell backwards, so that each target has already been vacated: F goes
        // to H before D goes to F. The other direction would delete cells not yet moved.
        for (int r = r1; r <= r2; ++r)
            for (int c = std::max(ultima, c1); c >= c1; --c)
                sposta(f, r, c, r, c + colonne);
        break;
    }
    case 2: {
        const int ultima = ultimariga(f, c1, c2);
        if (ultima + righe >= f.rowCount()) f.setRowCount(ultima + righe + 1);
        for (int c = c1; c <= c2; ++c)
            for (int r = std::max(ultima, r1); r >= r1; --r)
                sposta(f, r, c, r + righe, c);
        break;
    }
    // Inserting repeatedly at r1 pushes the selected rows down by their own number. The formulas
    // are adjusted once, afterwards, for the whole count; the partial shifts above leave formula
    // texts as they are.
    case 3:
        for (int n = 0; n < righe; ++n)
            f.insertRow(r1);
        spostaformule(f, true, i.riga1, righe);
        break;
    case 4:
        for (int n = 0; n < colonne; ++n)
            f.insertColumn(c1);
        spostaformule(f, false, i.colonna1, colonne);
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
            // Goes forwards here, the reverse of an insertion: with B:C deleted, D moves to B and
            // E to C before F takes the place D has left.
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
        // After each removal the next row slides into r1, so the index stays the same. The loop
        // ends early if the sheet runs out of rows.
        for (int n = 0; n < righe && r1 < f.rowCount(); ++n)
            f.removeRow(r1);
        spostaformule(f, true, i.riga1, -righe);
        break;
    case 4:
        for (int n = 0; n < colonne && c1 < f.columnCount(); ++n)
            f.removeColumn(c1);
        spostaformule(f, false, i.colonna1, -colonne);
        break;
    default:
        break;
    }
}

void pulisciintervallo(QTableWidget& f, int r1, int c1, int r2, int c2) {
    // Merged cells are undone only when the whole sheet is cleared; the range branch below removes
    // items and leaves the spans standing.
    if (r1 == -1 && c1 == -1 && r2 == -1 && c2 == -1) {
        f.clearContents();
        f.clearSpans();
        return;
    }
    // The bounds are clamped to the sheet, so a range reaching past its edges clears just the part
    // inside.
    for (int r = std::max(r1, 1); r <= std::min(r2, f.rowCount()); ++r)
        for (int c = std::max(c1, 1); c <= std::min(c2, f.columnCount()); ++c)
            delete f.takeItem(r - 1, c - 1);
}

void larghezzaautomatica(QTableWidget& f) {
    for (int c = 0; c < f.columnCount(); ++c)
        f.resizeColumnToContents(c);
}

EsitoSomma inseriscisomma(QTableWidget& f) {
    Intervallo i;
    if (!intervalloselezionato(f, &i)) return EsitoSomma::NessunaSelezione;
    int riga = 0, colonna = 0;
    if (i.riga1 == i.riga2 && i.colonna1 == i.colonna2) {
        QApplication::beep();
        return EsitoSomma::UnaCella;
    }
    // The target sits next to the range's end: B5:D5 puts "Sum(B5:D5)" in E5, and B2:B6 puts its
    // sum in B7. What the target held is overwritten.
    if (i.riga1 == i.riga2) {
        riga = i.riga1;
        colonna = i.colonna2 + 1;
    } else if (i.colonna1 == i.colonna2) {
        riga = i.riga2 + 1;
        colonna = i.colonna1;
    } else {
        return EsitoSomma::Blocco;
    }
    if (riga > f.rowCount() || colonna > f.columnCount()) {
        QApplication::beep();
        return EsitoSomma::Fuori;
    }
    cellafoglio(f, riga, colonna)
        ->setData(Qt::EditRole, QStringLiteral("Sum(") + testointervallo(i) + u')');
    return EsitoSomma::Scritta;
}

bool ordina(QTableWidget& f, const Intervallo& i, bool perrighe, int chiave) {
    // The sign carries only the direction, the absolute value is the line number: -3 by rows means
    // column C, descending.
    const int k = std::abs(chiave);
    const int primo = perrighe ? i.colonna1 : i.riga1, ultimo = perrighe ? i.colonna2 : i.riga2;
    // All refusals come before the first takeItem, so a false return leaves the sheet intact.
    if (k < primo || k > ultimo || i.riga2 > f.rowCount() || i.colonna2 > f.columnCount())
        return false;
    // Lines are the range's rows (by rows) or columns; each is sorted whole.
    const int inizio = perrighe ? i.riga1 : i.colonna1, fine = perrighe ? i.riga2 : i.colonna2;
    struct Linea {
        ValoreCella chiave;
        int prima; // where it stood
        std::vector<QTableWidgetItem*> celle;
    };
    std::vector<Linea> linee;
    // The keys are all read while every cell is still in place, because a key may be a formula
    // that depends on cells about to be taken out.
    for (int l = inizio; l <= fine; ++l) {
        Linea linea{perrighe ? valorecella(f, l, k) : valorecella(f, k, l), l, {}};
        linee.push_back(std::move(linea));
    }
    // From here until the last loop the items belong to linee and not to the widget; each one that
    // is not null must be set back, or it is lost.
    for (int l = inizio; l <= fine; ++l)
        for (int p = primo; p <= ultimo; ++p)
            linee[l - inizio].celle.push_back(perrighe ? f.takeItem(l - 1, p - 1)
                                                       : f.takeItem(p - 1, l - 1));
    // Descending order reverses the comparison, not the result, so lines with equal keys keep
    // their former order in both directions.
    std::stable_sort(linee.begin(), linee.end(), [&](const Linea& a, const Linea& b) {
        const int esito = confronta(a.chiave, b.chiave);
        // Empty keys stay last either way.
        if (a.chiave.tipo == ValoreCella::Vuoto || b.chiave.tipo == ValoreCella::Vuoto)
            return esito < 0;
        return chiave < 0 ? esito > 0 : esito < 0;
    });
    for (int l = inizio; l <= fine; ++l)
        for (int p = primo; p <= ultimo; ++p)
            if (QTableWidgetItem* cella = linee[l - inizio].celle[p - primo]) {
                // A formula is rewritten with the line it came from and the one it lands on: a row
                // sorted from 5 to 2 passes 5 and 2.
                if (const QString formula = formulacella(cella); !formula.isEmpty())
                    cella->setData(Qt::EditRole, spostarigapropria(formula, perrighe,
                                                                   linee[l - inizio].prima, l));
                if (perrighe)
                    f.setItem(l - 1, p - 1, cella);
                else
                    f.setItem(p - 1, l - 1, cella);
            }
    return true;
}

void allinea(QTableWidget& f, int codice) {
    Qt::Alignment orizzontale = Qt::AlignLeft;
    if (codice == 3 || codice == 7) orizzontale = Qt::AlignHCenter;
    if (codice == 4) orizzontale = Qt::AlignRight;
    if (codice != 2 && codice != 3 && codice != 4 && codice != 7) return;
    perogni(f, [&](QTableWidgetItem& c) {
        // The code is stored beside the alignment because 3 and 7 look the same on screen, while
        // the workbook writer tells them apart by this role.
        c.setData(ruoloallineamento, codice);
        c.setTextAlignment(orizzontale | Qt::AlignVCenter);
    });
}

void bordi(QTableWidget& f, const int stili[4], QColor colore) {
    perogni(f, [&](QTableWidgetItem& c) {
        // Starts from the cell's present borders, so sides with a negative style keep theirs.
        Bordi b = Bordi::dacella(c);
        for (int lato = 0; lato < 4; ++lato) {
            if (stili[lato] < 0) continue;
            b.stile[lato] = stili[lato];
            // The mask drops the alpha byte: opaque red 0xFFFF0000 is stored as 0xFF0000. An
            // invalid colour becomes 0, black.
            b.colore[lato] = colore.isValid() ? colore.rgb() & 0xFFFFFF : 0;
        }
        c.setData(ruolobordi, b.inlista());
    });
    f.viewport()->update();
}

void riempimento(QTableWidget& f, QColor colore) {
    if (!colore.isValid()) return;
    perogni(f, [&](QTableWidgetItem& c) { c.setBackground(colore); });
}

void formatoselezione(QTableWidget& f, const QString& formato) {
    perogni(f, [&](QTableWidgetItem& c) { c.setData(ruoloformato, formato); });
}

QString formatodellaselezione(const QTableWidget& f) {
    Intervallo i;
    if (!intervalloselezionato(f, &i)) return {};
    // The top left cell speaks for the whole range, even when the others have different formats.
    const QTableWidgetItem* c = f.item(i.riga1 - 1, i.colonna1 - 1);
    const QString formato = c ? c->data(ruoloformato).toString() : QString();
    return formato.isEmpty() ? QStringLiteral("general") : formato;
}

// A size in pixels back in its unit: the whole number that gives those pixels when there is
// one, so that the size set is the size shown.
static double inunita(int pixel, double perunita) {
    // At 96 dpi, 17 points are set as 23 pixels; 23 / 1.333 is 17.25, and since 17 gives 23 pixels
    // again, 17 is returned. With a 7-pixel digit, 64 pixels fit no whole number (9 gives 63), so
    // the result is 9.14.
    const double intero = std::round(pixel / perunita);
    if (std::lround(intero * perunita) == pixel) return intero;
    return std::round(pixel / perunita * 100) / 100;
}

double altezzariga(const QTableWidget& f, int riga) {
    return inunita(f.rowHeight(riga - 1), pixelperpunto(f));
}
void impostaaltezza(QTableWidget& f, int r1, int r2, double punti) {
    // Negative sizes count as 0, and rows past the sheet's end are skipped without adding any.
    const int pixel = static_cast<int>(std::lround(std::max(0.0, punti) * pixelperpunto(f)));
    for (int r = r1; r <= r2 && r <= f.rowCount(); ++r)
        f.setRowHeight(r - 1, pixel);
}
double larghezzacolonna(const QTableWidget& f, int colonna) {
    return inunita(f.columnWidth(colonna - 1), cifra(f));
}
void impostalarghezza(QTableWidget& f, int c1, int c2, double caratteri) {
    const int pixel = static_cast<int>(std::lround(std::max(0.0, caratteri) * cifra(f)));
    for (int c = c1; c <= c2 && c <= f.columnCount(); ++c)
        f.setColumnWidth(c - 1, pixel);
}

void copia(const QTableWidget& f) {
    Intervallo i;
    if (!intervalloselezionato(f, &i)) return;
    QStringList righe;
    for (int r = i.riga1; r <= i.riga2; ++r) {
        QStringList celle;
        for (int c = i.colonna1; c <= i.colonna2; ++c)
            celle << testodigitato(f.item(r - 1, c - 1));
        righe << celle.join(u'\t');
    }
    QApplication::clipboard()->setText(righe.join(u'\n'));
}

void taglia(QTableWidget& f) {
    Intervallo i;
    if (!intervalloselezionato(f, &i)) return;
    // The copy must come first, as its text is built from the cells cleared next.
    copia(f);
    pulisciintervallo(f, i.riga1, i.colonna1, i.riga2, i.colonna2);
}

void incolla(QTableWidget& f) {
    Intervallo i;
    if (!intervalloselezionato(f, &i)) return;
    QString testo = QApplication::clipboard()->text();
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Drops the line end that closes the last row; otherwise split would yield one more, empty
    // line and clear the cell below the pasted block.
    if (testo.endsWith(u'\n')) testo.chop(1);
    if (testo.isEmpty()) return;
    const QStringList righe = testo.split(u'\n');
    for (int r = 0; r < righe.size(); ++r) {
        const QStringList celle = righe[r].split(u'\t');
        for (int c = 0; c < celle.size(); ++c) {
            const int riga = i.riga1 + r, colonna = i.colonna1 + c;
            // An empty field empties its cell: "1", nothing, "3" pasted at B2 fills B2 and D2 and
            // removes C2. Only the selection's top left corner matters, the pasted text sets the
            // size.
            if (celle[c].isEmpty()) {
                if (riga <= f.rowCount() && colonna <= f.columnCount())
                    delete f.takeItem(riga - 1, colonna - 1);
                continue;
            }
            cellafoglio(f, riga, colonna)->setData(Qt::EditRole, valoredigitato(celle[c]));
        }
    }
    f.viewport()->update();
}
