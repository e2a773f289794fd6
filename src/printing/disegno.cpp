#include "printing/disegno.h"

#include "common/shared.h"
#include "printing/caratteri.h"
#include "printing/misure.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <vector>

namespace {

QColor coloreqt(uint32_t colore) {
    return QColor(colore & 0xFF, (colore >> 8) & 0xFF, (colore >> 16) & 0xFF);
}

// Fonts made once per output, not once per run.
class Pittore {
public:
    explicit Pittore(const Documento& documento) : documento_(documento) {
        font_.reserve(documento.caratteri.size());
        for (const Carattere& c : documento.caratteri)
            font_.push_back(fontqt(c));
    }

    void pagina(QPainter& p, int indice) const {
        if (indice < 0 || indice >= static_cast<int>(documento_.pagine.size())) return;
        int fontattivo = -1;
        uint32_t coloreattivo = 0xFFFFFFFF;
        for (const ElementoPagina& elemento : documento_.pagine[indice].elementi) {
            if (const auto* t = std::get_if<TestoPagina>(&elemento)) {
                if (t->carattere >= font_.size()) continue;
                if (t->carattere != fontattivo) {
                    p.setFont(font_[t->carattere]);
                    fontattivo = t->carattere;
                }
                if (t->colore != coloreattivo) {
                    p.setPen(coloreqt(t->colore));
                    coloreattivo = t->colore;
                }
                p.drawText(QPointF(t->x, t->base), t->testo);
            } else if (const auto* l = std::get_if<LineaPagina>(&elemento)) {
                QPen penna(coloreqt(l->colore));
                penna.setWidthF(l->spessore); // 0: the device's thinnest line
                penna.setCapStyle(Qt::FlatCap);
                p.setPen(penna);
                coloreattivo = 0xFFFFFFFF;
                p.drawLine(QPointF(l->x1, l->y1), QPointF(l->x2, l->y2));
            } else if (const auto* r = std::get_if<RiquadroPagina>(&elemento)) {
                p.fillRect(QRectF(r->x, r->y, r->larghezza, r->altezza), coloreqt(r->colore));
            } else if (const auto* i = std::get_if<ImmaginePagina>(&elemento)) {
                p.drawImage(QRectF(i->x, i->y, i->larghezza, i->altezza), i->immagine);
            }
        }
    }

private:
    const Documento& documento_;
    std::vector<QFont> font_;
};

// Pages on a paged device whose origin is the paper's corner, scaled to twips.
bool disegnatutto(QPagedPaintDevice& dispositivo, const Documento& documento) {
    QPainter p;
    if (!p.begin(&dispositivo)) return false;
    const double scala = dispositivo.logicalDpiX() / twipspollice;
    const Pittore pittore(documento);
    for (size_t i = 0; i < documento.pagine.size(); ++i) {
        if (i > 0 && !dispositivo.newPage()) return false;
        p.save();
        p.scale(scala, scala);
        pittore.pagina(p, static_cast<int>(i));
        p.restore();
    }
    return p.end();
}

} // namespace

void disegnapagina(QPainter& pittore, const Documento& documento, int indice) {
    Pittore(documento).pagina(pittore, indice);
}

QPageLayout disposizionepagina(const Documento& documento) {
    const bool orizzontale = documento.orientamento == 1;
    // The paper stands portrait in its size; the orientation turns it.
    const double w = orizzontale ? documento.altezzacarta : documento.larghezzacarta;
    const double h = orizzontale ? documento.larghezzacarta : documento.altezzacarta;
    const QPageSize carta(QSizeF(w / twipspunto, h / twipspunto), QPageSize::Point, QString(),
                          QPageSize::FuzzyMatch);
    return QPageLayout(carta, orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

bool scrivipdf(const QString& percorso, const Documento& documento) {
    if (documento.pagine.empty()) return false;
    bool scritto = false;
    {
        QPdfWriter scrittore(percorso);
        scrittore.setResolution(static_cast<int>(twipspollice));
        scrittore.setPageLayout(disposizionepagina(documento));
        scrittore.setCreator(titoloprogramma);
        scrittore.setTitle(documento.titolo);
        scritto = disegnatutto(scrittore, documento);
    }
    return scritto && QFile::exists(percorso);
}

bool stampasu(QPrinter& stampante, const Documento& documento) {
    if (documento.pagine.empty()) return false;
    stampante.setFullPage(true);
    stampante.setPageLayout(disposizionepagina(documento));
    if (!disegnatutto(stampante, documento)) return false;
    // The end of the painting is not the job's: the engine may have given it up.
    const QPrinter::PrinterState stato = stampante.printerState();
    return stato != QPrinter::Error && stato != QPrinter::Aborted;
}
