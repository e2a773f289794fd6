// Rich text on the surface: Qt lays the HTML out at the page's resolution, then every line's
// fragments become text runs of the display list, so rich text is drawn like any other text.
#include "printing/caratteri.h"
#include "printing/misure.h"
#include "printing/superficie.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

namespace {

// A device of 1440 dots to the inch: laid out on it, one unit is one twip.
QPaintDevice& dispositivotwips() {
    // Built once and kept for the whole run, because the layout holds only a pointer to it. 1440 /
    // 0.0254 rounds to 56693 dots per metre.
    static QImage immagine = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int puntimetro = static_cast<int>(std::lround(twipspollice / 0.0254));
        i.setDotsPerMeterX(puntimetro);
        i.setDotsPerMeterY(puntimetro);
        return i;
    }();
    return immagine;
}

Carattere caratteredaformato(const QTextCharFormat& formato) {
    const QFont f = formato.font();
    Carattere c;
    c.nome = f.family();
    // A font set in pixels reports a point size of -1. Its pixels are twips here, so 240 becomes
    // 12 points.
    c.dimensione = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() / twipspunto;
    c.grassetto = f.weight() >= QFont::DemiBold;
    c.corsivo = f.italic();
    c.barrato = f.strikeOut();
    c.sottolineato = f.underline();
    return c;
}

uint32_t coloredaformato(const QTextCharFormat& formato) {
    if (formato.foreground().style() == Qt::NoBrush) return colorenero;
    // Red goes in the lowest byte: red 255, green 128, blue 0 gives 0x0080FF. Alpha is dropped.
    const QColor q = formato.foreground().color();
    return static_cast<uint32_t>(q.red()) | static_cast<uint32_t>(q.green()) << 8 |
           static_cast<uint32_t>(q.blue()) << 16;
}

} // namespace

void Superficie::scrivirtf(const QString& html) {
    if (stato_ != StatoDocumento::InComposizione) return;
    const Nota nota(*this, [this, html] { scrivirtf(html); });
    QTextDocument testo;
    testo.documentLayout()->setPaintDevice(&dispositivotwips());
    testo.setDocumentMargin(0);
    testo.setDefaultFont(fontqt(carattere_));
    if (Qt::mightBeRichText(html))
        testo.setHtml(html);
    else
        testo.setPlainText(html);
    // Qt takes a negative width as no wrapping at all, hence the floor of 1.
    testo.setTextWidth(std::max(1.0, limitedestro() - sinistra()));

    // Page position of the document's top; it moves up at each page break.
    double origine = y_;
    double fondo = y_;
    for (QTextBlock blocco = testo.begin(); blocco.isValid(); blocco = blocco.next()) {
        const QRectF riquadro = testo.documentLayout()->blockBoundingRect(blocco);
        const QTextLayout* disposizione = blocco.layout();
        const QString contenuto = blocco.text();
        for (int i = 0; i < disposizione->lineCount(); ++i) {
            const QTextLine riga = disposizione->lineAt(i);
            const double cima = riquadro.top() + riga.y();
            // A line already at the top of the page is not moved, since one taller than the page
            // would only leave a blank page behind.
            if (origine + cima + riga.height() > limitebasso() && origine + cima > alto()) {
                nuovapagina();
                origine = alto() - cima;
            }
            const int inizio = riga.textStart();
            const int fine = inizio + riga.textLength();
            for (auto it = blocco.begin(); !it.atEnd(); ++it) {
                const QTextFragment frammento = it.fragment();
                if (!frammento.isValid()) continue;
                // Fragment positions count from the document's start and line positions from the
                // block's, hence the subtraction. A fragment may span several lines: for a line
                // covering 40 to 80 and a fragment 60 to 100, this line takes 60 to 80.
                const int da = std::max(inizio, frammento.position() - blocco.position());
                const int a =
                    std::min(fine, frammento.position() - blocco.position() + frammento.length());
                if (a <= da) continue;
                QString parte = contenuto.mid(da, a - da);
                parte.remove(QChar::ObjectReplacementCharacter);
                parte.replace(QChar::LineSeparator, QLatin1Char(' '));
                // Dropping blank runs shifts nothing, as each run gets its own x from the layout.
                if (parte.trimmed().isEmpty()) continue;
                const QTextCharFormat formato = frammento.charFormat();
                const uint16_t indice = indicecarattere(caratteredaformato(formato));
                const double x = sinistra() + riquadro.left() + riga.cursorToX(da);
                const double y = origine + cima;
                paginacorrente().elementi.emplace_back(
                    TestoPagina{parte, x, y, y + riga.ascent(), indice, coloredaformato(formato)});
            }
            // Assigned, not maximised: after a page break the bottom is higher up than on the page
            // before.
            fondo = origine + cima + riga.height();
        }
        fondo = std::max(fondo, origine + riquadro.bottom());
    }
    // Whatever is written next starts at the left margin below the last block, on the page where
    // that block ended.
    y_ = fondo;
    x_ = sinistra();
}
