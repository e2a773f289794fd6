/*
 * Copies a list into the spreadsheet: headings in row 1, the list's rows from row 2, then number
 * format and column widths, which need the cells in place. The parameter read at the start decides
 * the end: the sheet is either hidden and exported, or shown in its window.
 */
#include "office/riempifoglio.h"

#include "common/archivi.h"
#include "common/money.h"
#include "common/rec_param.h"
#include "common/stato.h"
#include "office/Foglio.h"
#include "office/esporta.h"

#include <QTableWidget>

namespace {

QString senzaeraddoppiate(const ElencoFoglio& elenco, QString testo) {
    // "R&&D" becomes "R&D"; the text is taken by value, so the list itself stays unchanged.
    if (!elenco.eraddoppiate) return testo;
    return testo.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

} // namespace

void riempifoglio(const ElencoFoglio& elenco) {
    Clessidra clessidra;
    // Every export starts from a fresh sheet that holds only the list; an edited sheet the user
    // keeps takes the list over its first cells.
    if (Foglio* aperto = foglioaperto(); aperto && aperto->cornice()->isVisible()) chiudifoglio();
    const bool excel = letturaparam.pg_test_excel == 1.0;
    if (excel) nascondifoglio();
    Foglio* foglio = caricafoglio();

    const int colonne = static_cast<int>(elenco.intestazioni.size());
    for (int c = 0; c < colonne; ++c)
        foglio->testocella(1, c + 1, senzaeraddoppiate(elenco, elenco.intestazioni[c]));
    int riga = 1;
    for (const QStringList& celle : elenco.righe) {
        ++riga;
        // Cells beyond the headings are dropped, though one column is written even without
        // headings.
        for (int c = 0; c < celle.size() && c < std::max<int>(colonne, 1); ++c) {
            const QString testo = senzaeraddoppiate(elenco, celle[c]);
            if (testo.isEmpty()) continue;
            // The first column is text whatever numerica says; an unset numerica makes every
            // column text.
            const bool numero = c > 0 && elenco.numerica && elenco.numerica(c + 1);
            if (!numero) {
                foglio->testocella(riga, c + 1, testo);
                continue;
            }
            // A text that cannot be read as an amount writes nothing to its cell.
            if (const auto valore = leggiimporto(testo))
                foglio->numerocella(riga, c + 1, valore->adouble());
        }
    }
    const int n = static_cast<int>(elenco.righe.size());
    // With 5 headings and 10 rows the format runs to column 7 and row 12, one row past the data.
    const int ultima = elenco.ultimacolonnaformato > 0 ? elenco.ultimacolonnaformato : colonne + 2;
    foglio->formatonumero(1, elenco.primacolonnaformato, n + 2, ultima, QStringLiteral("#.##0,00"));
    for (int c = 0; c < elenco.ultimacolonnalarghezza && c < foglio->F1Book1->columnCount(); ++c)
        foglio->F1Book1->resizeColumnToContents(c);
    foglio->F1Book1->setCurrentCell(0, 0);

    if (excel) {
        esportaelencoexcel();
        return;
    }
    QWidget* finestra = foglio->cornice();
    finestra->setWindowState(Qt::WindowNoState);
    finestra->show();
}
