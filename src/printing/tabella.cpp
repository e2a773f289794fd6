/*
 * The code gathers a table's shape and cell settings in an open table held by tabella_, and adds
 * nothing to the page until chiuditabella lays it out. The calls must come in order: iniziatabella
 * opens the table, impostatabella sizes it, impostacella fills cells, chiuditabella places them.
 * Closing works out the column widths, then takes row after row: altezzacella measures,
 * disponicella places, and both share the same margins and line splitting so that they agree.
 * Borders are drawn once per stretch of rows on a page. The public calls also record themselves
 * through Nota, so that a second layout can replay them.
 */
#include "printing/tabella.h"

#include "printing/caratteri.h"
#include "printing/misure.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// Room between a cell's edges and its text.
constexpr double margineorizzontale = 57.0; // 1 mm
// About half a millimetre, left both above and below the content.
constexpr double margineverticale = 28.0;

// Calls f(row, column) from 0 for the cells of the range; an empty range is the whole table.
template <class F> void perogni(Celle celle, int righe, int colonne, F&& f) {
    // Only a range with no positive coordinate means the whole table. A column given with both
    // rows 0 selects no cell, because the rows then run from 1 to 0.
    if (celle.riga1 <= 0 && celle.colonna1 <= 0 && celle.riga2 <= 0 && celle.colonna2 <= 0)
        celle = {1, 1, righe, colonne};
    // A missing end repeats the start, so {2, 3, 0, 0} is just the cell in row 2, column 3.
    if (celle.riga2 <= 0) celle.riga2 = celle.riga1;
    if (celle.colonna2 <= 0) celle.colonna2 = celle.colonna1;
    // The corners may come in either order and are clipped to the table: rows 3 to 1 in a table of
    // two rows visit rows 1 and 2. A range wholly outside visits nothing.
    const int r1 = std::max(1, std::min(celle.riga1, celle.riga2));
    const int r2 = std::min(righe, std::max(celle.riga1, celle.riga2));
    const int c1 = std::max(1, std::min(celle.colonna1, celle.colonna2));
    const int c2 = std::min(colonne, std::max(celle.colonna1, celle.colonna2));
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            f(r - 1, c - 1);
}

// The lines of a cell's text: its own line breaks, then wrapping in the width.
std::vector<QString> righecella(const QString& testo, double larghezza, const MisureCarattere& m) {
    std::vector<QString> righe;
    if (testo.isEmpty()) return righe;
    // The pair \r\n stands first so that it counts as one break, not two.
    static const QRegularExpression acapo(QStringLiteral("\r\n|\r|\n"));
    for (const QString& paragrafo : testo.split(acapo)) {
        // An empty paragraph keeps its place as an empty line: "a\n\nb" gives three lines, and the
        // middle one still takes up height.
        if (paragrafo.isEmpty()) {
            righe.emplace_back();
            continue;
        }
        for (QString& r : spezzatesto(paragrafo, larghezza, larghezza, m))
            righe.push_back(std::move(r));
    }
    return righe;
}

// Blanks at the end of a line would push centred and right-aligned text visibly to the left, so
// they are left out of the measured width.
double senzablanchifinali(const QString& riga, const MisureCarattere& m) {
    qsizetype fine = riga.size();
    while (fine > 0 && riga[fine - 1] == QLatin1Char(' '))
        --fine;
    return m.larghezza(riga.left(fine));
}

} // namespace

void Superficie::iniziatabella() {
    if (stato_ != StatoDocumento::InComposizione) return;
    // The note is made before the state changes and captures what the call needs. The other calls
    // capture their arguments by value, since the replay happens after the caller's own are gone.
    const Nota nota(*this, [this] { iniziatabella(); });
    tabella_ = std::make_unique<TabellaAperta>();
}

// Sizing the table resets all widths, heights and cells, so it has to come before any
// impostacella. Negative counts become 0, and a table without rows or columns lays out nothing.
void Superficie::impostatabella(const QString& rientro, int righe, int colonne,
                                BordoTabella bordo) {
    if (!tabella_) return;
    const Nota nota(*this, [=, this] { impostatabella(rientro, righe, colonne, bordo); });
    TabellaAperta& t = *tabella_;
    t.rientro = twipsdimisura(rientro);
    t.righe = std::max(0, righe);
    t.colonne = std::max(0, colonne);
    t.bordo = bordo;
    // No value means not set: such a column shares the free width, and such a row follows its
    // content.
    t.larghezze.assign(t.colonne, std::nullopt);
    t.altezze.assign(t.righe, std::nullopt);
    // Cells are stored row by row, so cell (r, c) from 0 is at r * colonne + c, the index
    // chiuditabella uses.
    t.celle.assign(static_cast<size_t>(t.righe) * t.colonne, CellaTabella{});
}

void Superficie::impostacella(ImpostazioneCella impostazione, const QString& valore, Celle celle) {
    if (!tabella_) return;
    const Nota nota(*this, [=, this] { impostacella(impostazione, valore, celle); });
    TabellaAperta& t = *tabella_;
    perogni(celle, t.righe, t.colonne, [&](int r, int c) {
        CellaTabella& cella = t.cella(r, c);
        switch (impostazione) {
        case ImpostazioneCella::LarghezzaColonna: {
            const Misura m = leggimisura(valore);
            // Percentages and unreadable text leave the width as it was. A width of 0 still counts
            // as set, so that column takes no share of the free width.
            if (m.valida && !m.percentuale) t.larghezze[c] = std::max(0.0, m.valore);
            break;
        }
        case ImpostazioneCella::AltezzaRiga: {
            const Misura m = leggimisura(valore);
            if (valore.trimmed().isEmpty())
                t.altezze[r].reset();
            else if (m.valida && !m.percentuale)
                t.altezze[r] = std::max(0.0, m.valore);
            break;
        }
        case ImpostazioneCella::NomeCarattere:
            if (!valore.trimmed().isEmpty()) cella.nome = valore;
            break;
        case ImpostazioneCella::DimensioneCarattere: {
            bool ok = false;
            // A decimal comma is accepted: "9,5" becomes 9.5. Text that is no number, or not above
            // zero, keeps the earlier size.
            const double punti =
                QString(valore).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            if (ok && punti > 0) cella.dimensione = punti;
            break;
        }
        case ImpostazioneCella::Testo:
            cella.testo = valore;
            break;
        default:
            // The remaining settings are numbers and go to the other overload one cell at a time,
            // with indices turned back to count from 1. Text that is no number arrives as 0.
            // Nota's depth count keeps these inner calls out of the notes.
            impostacella(impostazione, valore.toDouble(), Celle{r + 1, c + 1, r + 1, c + 1});
        }
    });
}

void Superficie::impostacella(ImpostazioneCella impostazione, double valore, Celle celle) {
    if (!tabella_) return;
    const Nota nota(*this, [=, this] { impostacella(impostazione, valore, celle); });
    TabellaAperta& t = *tabella_;
    // Only the low 24 bits are kept, so -1 becomes 0xFFFFFF.
    const auto colore = static_cast<uint32_t>(std::llround(valore)) & 0xFFFFFF;
    perogni(celle, t.righe, t.colonne, [&](int r, int c) {
        CellaTabella& cella = t.cella(r, c);
        switch (impostazione) {
        case ImpostazioneCella::Grassetto:
            // A zero does not switch the style off again; caratterecella likewise only adds styles
            // to those of the surface's font.
            cella.grassetto = cella.grassetto || valore != 0;
            break;
        case ImpostazioneCella::Corsivo:
            cella.corsivo = cella.corsivo || valore != 0;
            break;
        case ImpostazioneCella::Sottolineato:
            cella.sottolineato = cella.sottolineato || valore != 0;
            break;
        case ImpostazioneCella::ColoreTesto:
            cella.coloretesto = colore;
            break;
        case ImpostazioneCella::ColoreSfondo:
            cella.sfondo = colore;
            break;
        case ImpostazioneCella::Allineamento:
            // Values out of range go to the nearest end: -3 becomes 0 (top left) and 12 becomes 9
            // (justified).
            cella.allineamento = std::clamp(static_cast<int>(valore), 0, int(Giustificato));
            break;
        case ImpostazioneCella::AllineamentoImmagine:
            cella.allineamentoimmagine = std::clamp(static_cast<int>(valore), 0, 2);
            break;
        case ImpostazioneCella::DimensioneCarattere:
            if (valore > 0) cella.dimensione = valore;
            break;
        case ImpostazioneCella::Testo:
            cella.testo = QString::number(valore);
            break;
        default:
            break;
        }
    });
    // Widths and heights are handed on as text, once for the whole range and outside the loop. The
    // text overload handles both itself, so the two overloads do not call each other endlessly.
    if (impostazione == ImpostazioneCella::LarghezzaColonna ||
        impostazione == ImpostazioneCella::AltezzaRiga)
        impostacella(impostazione, QString::number(valore), celle);
}

void Superficie::impostacella(ImpostazioneCella impostazione, const QImage& immagine, Celle celle) {
    if (!tabella_ || impostazione != ImpostazioneCella::Immagine) return;
    const Nota nota(*this, [=, this] { impostacella(impostazione, immagine, celle); });
    TabellaAperta& t = *tabella_;
    perogni(celle, t.righe, t.colonne, [&](int r, int c) { t.cella(r, c).immagine = immagine; });
}

// Starts from the surface's font at the time the table is closed, so a font change after a cell
// was set still affects whatever that cell leaves open.
Carattere Superficie::caratterecella(const CellaTabella& cella) const {
    Carattere c = carattere_;
    if (cella.nome) c.nome = *cella.nome;
    if (cella.dimensione) c.dimensione = *cella.dimensione;
    c.grassetto = c.grassetto || cella.grassetto;
    c.corsivo = c.corsivo || cella.corsivo;
    c.sottolineato = c.sottolineato || cella.sottolineato;
    return c;
}

double Superficie::altezzacella(const CellaTabella& cella, double larghezza) {
    const MisureCarattere& m = misure(indicecarattere(caratterecella(cella)));
    const double interna = std::max(0.0, larghezza - 2 * margineorizzontale);
    const auto righe = righecella(cella.testo, interna, m);
    // An empty cell counts as one line, so an empty row keeps a visible height.
    double altezza = std::max<size_t>(righe.size(), 1) * m.interlinea;
    if (!cella.immagine.isNull()) {
        double h = cella.immagine.height() * twipspixelimmagine;
        const double w = cella.immagine.width() * twipspixelimmagine;
        // Text and picture share the same space, so the taller one decides. With 1500 twips
        // inside, a picture of 3000 by 1000 counts as 500 high; beside two lines of 240 the cell
        // needs 500 + 56 = 556.
        if (w > interna && w > 0) h *= interna / w;
        altezza = std::max(altezza, h);
    }
    return altezza + 2 * margineverticale;
}

void Superficie::disponicella(const CellaTabella& cella, double x, double y, double larghezza,
                              double altezza) {
    Pagina& pagina = paginacorrente();
    // The background enters the list before picture and text, so that drawing in list order leaves
    // them on top.
    if (cella.sfondo)
        pagina.elementi.emplace_back(RiquadroPagina{x, y, larghezza, altezza, *cella.sfondo});
    const double interna = std::max(0.0, larghezza - 2 * margineorizzontale);
    const double sinistra = x + margineorizzontale;
    if (!cella.immagine.isNull()) {
        double w = cella.immagine.width() * twipspixelimmagine;
        double h = cella.immagine.height() * twipspixelimmagine;
        const double spazioh = std::max(0.0, altezza - 2 * margineverticale);
        // Pictures shrink but never grow. Height limits them here too, because a fixed row may be
        // lower than the picture: 3000 by 1000 in a space of 1500 by 400 takes the smaller ratio,
        // 0.4, and becomes 1200 by 400.
        const double scala = std::min({1.0, w > 0 ? interna / w : 1.0, h > 0 ? spazioh / h : 1.0});
        w *= scala;
        h *= scala;
        double xi = sinistra;
        if (cella.allineamentoimmagine == ImmagineCentro) xi += (interna - w) / 2;
        if (cella.allineamentoimmagine == ImmagineDestra) xi += interna - w;
        pagina.elementi.emplace_back(
            ImmaginePagina{cella.immagine, xi, y + margineverticale, w, h});
    }
    if (cella.testo.isEmpty()) return;
    const uint16_t indice = indicecarattere(caratterecella(cella));
    const MisureCarattere& m = misure(indice);
    const auto righe = righecella(cella.testo, interna, m);
    const double alto = righe.size() * m.interlinea;
    const int a = cella.allineamento;
    double yr = y + margineverticale;
    // For a cell at y 1000, 800 high, with 480 of text, the first line starts at 1292 at the
    // bottom, 1160 in the middle and 1028 at the top.
    if (a >= BassoSinistra && a <= BassoDestra) yr = y + altezza - margineverticale - alto;
    if (a >= MezzoSinistra && a <= MezzoDestra) yr = y + (altezza - alto) / 2;
    // Each group of three places runs left, centre, right, so the remainder gives the column: 7 %
    // 3 is 1, centre. Justified is 9 and would pass for left, hence its own value.
    const int orizzontale = a == Giustificato ? -1 : a % 3; // 0 left, 1 centre, 2 right
    for (size_t i = 0; i < righe.size(); ++i, yr += m.interlinea) {
        const QString& riga = righe[i];
        if (riga.isEmpty()) continue;
        if (orizzontale < 0 && i + 1 < righe.size()) {
            // Justified: the words spread over the width, the last line left as it is.
            const QStringList parole = riga.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            double occupata = 0;
            for (const QString& p : parole)
                occupata += m.larghezza(p);
            // The blanks between words are replaced by equal gaps: five words taking 2600 of 3000
            // twips stand 100 apart. A single word stays at the left.
            const double spazio =
                parole.size() > 1 ? (interna - occupata) / (parole.size() - 1) : 0.0;
            double xp = sinistra;
            for (const QString& p : parole) {
                aggiungitesto(p, xp, yr, indice, cella.coloretesto);
                xp += m.larghezza(p) + spazio;
            }
            continue;
        }
        double xr = sinistra;
        if (orizzontale == 1) xr += (interna - senzablanchifinali(riga, m)) / 2;
        if (orizzontale == 2) xr += interna - senzablanchifinali(riga, m);
        aggiungitesto(riga, xr, yr, indice, cella.coloretesto);
    }
}

// Draws on the current page only, so it must run before a page break. The rows are given as top
// and height, one directly below the other.
void Superficie::bordisegmento(const TabellaAperta& t, const std::vector<double>& larghezze,
                               const std::vector<std::pair<double, double>>& righe) {
    if (righe.empty() || t.bordo == BordoTabella::Nessuno) return;
    const double x0 = sinistra() + t.rientro;
    double x1 = x0;
    for (double w : larghezze)
        x1 += w;
    const double y0 = righe.front().first;
    const double y1 = righe.back().first + righe.back().second;
    const BordoTabella b = t.bordo;
    const bool cornice = b == BordoTabella::Tutti || b == BordoTabella::CorniceERighe ||
                         b == BordoTabella::CorniceEColonne;
    const bool sopra = cornice || b == BordoTabella::SoloSopra || b == BordoTabella::SopraSotto;
    const bool sotto = cornice || b == BordoTabella::SoloSotto || b == BordoTabella::SopraSotto;
    const bool trarighe = b == BordoTabella::Tutti || b == BordoTabella::CorniceERighe;
    const bool tracolonne = b == BordoTabella::Tutti || b == BordoTabella::CorniceEColonne;
    auto& elementi = paginacorrente().elementi;
    const auto linea = [&](double ax, double ay, double bx, double by) {
        elementi.emplace_back(LineaPagina{ax, ay, bx, by, spessorepenna_, colorepenna_});
    };
    if (sopra) linea(x0, y0, x1, y0);
    if (sotto) linea(x0, y1, x1, y1);
    if (cornice) {
        linea(x0, y0, x0, y1);
        linea(x1, y0, x1, y1);
    }
    // Starts at the second row, since the top edge of the first belongs to the frame.
    if (trarighe)
        for (size_t i = 1; i < righe.size(); ++i)
            linea(x0, righe[i].first, x1, righe[i].first);
    if (tracolonne) {
        double x = x0;
        for (size_t c = 0; c + 1 < larghezze.size(); ++c) {
            x += larghezze[c];
            linea(x, y0, x, y1);
        }
    }
}

void Superficie::chiuditabella() {
    if (!tabella_) return;
    const Nota nota(*this, [this] { chiuditabella(); });
    // Taking the table out first leaves none open on any way out, including the early return
    // below.
    const std::unique_ptr<TabellaAperta> aperta = std::move(tabella_);
    const TabellaAperta& t = *aperta;
    if (stato_ != StatoDocumento::InComposizione || t.righe == 0 || t.colonne == 0) return;

    // Columns without a width share what the others leave of the printable width.
    std::vector<double> larghezze(t.colonne, 0.0);
    double fissata = 0.0;
    int libere = 0;
    for (int c = 0; c < t.colonne; ++c) {
        if (t.larghezze[c])
            fissata += *t.larghezze[c];
        else
            ++libere;
    }
    // With 9000 twips printable, no indent and columns of 2000, free, 3000 and free, the 4000 left
    // give each free column 2000. Fixed widths that use up the space leave the free ones 0.
    const double resto = std::max(0.0, limitedestro() - sinistra() - t.rientro - fissata);
    for (int c = 0; c < t.colonne; ++c)
        larghezze[c] = t.larghezze[c] ? *t.larghezze[c] : resto / std::max(libere, 1);

    const double x0 = sinistra() + t.rientro;
    std::vector<std::pair<double, double>> segmento; // top and height of the rows on this page
    for (int r = 0; r < t.righe; ++r) {
        double altezza = 0.0;
        // A fixed height is taken as it is, even when the content needs more.
        if (t.altezze[r]) {
            altezza = *t.altezze[r];
        } else {
            for (int c = 0; c < t.colonne; ++c)
                altezza = std::max(altezza, altezzacella(t.celle[r * t.colonne + c], larghezze[c]));
        }
        // A row is never split between pages. The second condition lets a row taller than the page
        // stay where it is at the top, instead of leaving an empty page before it.
        if (y_ + altezza > limitebasso() && y_ > alto()) {
            bordisegmento(t, larghezze, segmento);
            segmento.clear();
            nuovapagina();
        }
        double x = x0;
        for (int c = 0; c < t.colonne; ++c) {
            disponicella(t.celle[r * t.colonne + c], x, y_, larghezze[c], altezza);
            x += larghezze[c];
        }
        segmento.emplace_back(y_, altezza);
        y_ += altezza;
    }
    // Borders follow the cells, so that backgrounds do not cover the lines.
    bordisegmento(t, larghezze, segmento);
    // The print position ends below the last row at the left margin, without the table's indent.
    x_ = sinistra();
}
