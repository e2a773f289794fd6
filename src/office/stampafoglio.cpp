/*
 * Lays out the used part of a sheet on a page surface, for printing or for whoever passes in a
 * surface. stampafogliosu lets the user choose the printer, then hands that same surface to
 * componifoglio. componifoglio works out the rows per page and the column widths once, then gives
 * each page a header, a table and a footer. Measures are in twips and reach the surface as
 * strings. Rows and columns count from 1 here, while QTableWidget counts from 0, hence the "- 1"
 * at its calls.
 */
#include "office/stampafoglio.h"

#include "office/cella.h"
#include "office/operazioni.h"
#include "printing/misure.h"
#include "printing/superficie.h"

#include <QFontMetricsF>
#include <QTableWidget>
#include <algorithm>

namespace {

constexpr double altezzalinea = 300; // twips: a 9-point line with its space
constexpr double spaziotesto = 400;  // header and footer lines
constexpr double dimensione = 9;     // points

QString twips(double t) {
    // The cast drops the fraction instead of rounding: 1466.7 becomes "1466".
    return QString::number(static_cast<long long>(t));
}

} // namespace

void componifoglio(const QTableWidget& foglio, const ImpostazioniStampa& stampa, Superficie& s) {
    const int righe = ultimarigausata(foglio), colonne = ultimacolonnausata(foglio);
    s.impostaorientamento(stampa.orizzontale ? 1 : 0);
    s.impostaanteprima(false);
    s.iniziadocumento(foglio.window()->windowTitle());
    s.impostacarattere(QStringLiteral("Arial"), dimensione);
    const int16_t o = stampa.orizzontale ? 1 : 0;
    // Turned sideways, the sheet is as tall as A4 is wide; the row count depends on this height.
    const double altezzacarta = o == 1 ? larghezzaa4() : altezzaa4();
    const double alto = s.margine(Margine::Alto), basso = altezzacarta - s.margine(Margine::Basso);
    const double utile = basso - alto - 2 * spaziotesto;
    // At least one row, or the page loop would never move prima forward. With 12900 twips free, 43
    // rows fit.
    const int perpagina = std::max(1, static_cast<int>(utile / altezzalinea));
    // Column widths keep the sheet's proportions, shrunk to the paper when wider.
    const double cifra = std::max(1.0, QFontMetricsF(foglio.font()).horizontalAdvance(u'0'));
    std::vector<double> larghezze;
    double totale = 0;
    for (int c = 0; c < colonne; ++c) {
        // Pixels become a count of digits of the sheet's font, then 110 twips per digit: 70 pixels
        // with a 7-pixel digit give 1100. No column counts as less than one digit.
        larghezze.push_back(std::max(1.0, foglio.columnWidth(c) / cifra) * 110);
        totale += larghezze.back();
    }
    // One factor for all columns, never above 1: a total of 12000 on 9000 usable twips gives 0.75,
    // and narrow sheets are not stretched.
    const double fattore = totale > s.larghezzautile(o) ? s.larghezzautile(o) / totale : 1.0;
    int prima = 1;
    // The test comes last, so an empty sheet still gets one page with header and footer.
    do {
        if (prima > 1) s.nuovapagina();
        s.impostaposizione(QString(), twips(alto));
        s.scrivitesto(stampa.intestazione);
        s.impostaposizione(QString(), twips(alto + spaziotesto));
        // With 95 rows and 40 per page, the pages hold 1-40, 41-80 and 81-95, and the last table
        // has 15 rows.
        const int ultima = std::min(righe, prima + perpagina - 1);
        if (righe > 0 && colonne > 0) {
            const int n = ultima - prima + 1;
            s.iniziatabella();
            s.impostatabella(QStringLiteral("0"), n, colonne,
                             stampa.griglia ? BordoTabella::Tutti : BordoTabella::Nessuno);
            for (int c = 1; c <= colonne; ++c)
                s.impostacella(ImpostazioneCella::LarghezzaColonna,
                               twips(larghezze[static_cast<size_t>(c - 1)] * fattore),
                               {1, c, n, c});
            s.impostacella(ImpostazioneCella::AltezzaRiga, twips(altezzalinea), {1, 1, n, colonne});
            for (int r = prima; r <= ultima; ++r)
                for (int c = 1; c <= colonne; ++c) {
                    const QTableWidgetItem* cella = foglio.item(r - 1, c - 1);
                    if (!cella) continue;
                    // Table rows restart at 1 on each page: at 40 rows per page, sheet row 41 is
                    // row 1 of the second table.
                    const Celle dove{r - prima + 1, c, r - prima + 1, c};
                    const ValoreCella v = valorecella(foglio, r, c);
                    s.impostacella(ImpostazioneCella::Testo, testomostrato(foglio, r, c), dove);
                    const int codice = cella->data(ruoloallineamento).toInt();
                    // A code set on the cell wins over its type. A missing code reads as 0, which
                    // puts numbers right and the rest left.
                    const int allineamento =
                        codice == 3 || codice == 7                                  ? MezzoCentro
                        : codice == 4 || (!codice && v.tipo == ValoreCella::Numero) ? MezzoDestra
                                                                                    : MezzoSinistra;
                    s.impostacella(ImpostazioneCella::Allineamento, allineamento, dove);
                    if (cella->data(Qt::FontRole).isValid() && cella->font().bold())
                        s.impostacella(ImpostazioneCella::Grassetto, 1, dove);
                    // Without this test a cell with no background would yield a default brush,
                    // whose colour is black.
                    if (cella->data(Qt::BackgroundRole).isValid()) {
                        // The surface takes colours blue-green-red.
                        const QColor k = cella->background().color();
                        // Red goes in the lowest byte: red 255, green 128, blue 0 becomes
                        // 0x0080FF.
                        const uint32_t bgr = static_cast<uint32_t>(k.red()) |
                                             static_cast<uint32_t>(k.green()) << 8 |
                                             static_cast<uint32_t>(k.blue()) << 16;
                        s.impostacella(ImpostazioneCella::ColoreSfondo, bgr, dove);
                    }
                }
            s.chiuditabella();
        }
        s.impostaposizione(QString(), twips(basso - spaziotesto));
        s.scrivitesto(stampa.piedipagina);
        prima = ultima + 1;
    } while (prima <= righe);
    s.chiudidocumento();
}

void stampafogliosu(const QTableWidget& foglio, const ImpostazioniStampa& stampa, QWidget*) {
    Superficie s;
    if (!s.sceltastampante()) return;
    componifoglio(foglio, stampa, s);
}
