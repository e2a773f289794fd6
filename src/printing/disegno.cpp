#include "printing/disegno.h"

#include "common/shared.h"
#include "printing/caratteri.h"
#include "printing/misure.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <optional>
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

// Pages on a paged device whose origin is the paper's corner, scaled to twips and placed by
// `collocazione` (twips to twips).
bool disegnatutto(QPagedPaintDevice& dispositivo, const Documento& documento,
                  const QTransform& collocazione = {}) {
    QPainter p;
    if (!p.begin(&dispositivo)) return false;
    const double scala = dispositivo.logicalDpiX() / twipspollice;
    const Pittore pittore(documento);
    for (size_t i = 0; i < documento.pagine.size(); ++i) {
        if (i > 0 && !dispositivo.newPage()) return false;
        p.save();
        p.scale(scala, scala);
        p.setWorldTransform(collocazione, true);
        pittore.pagina(p, static_cast<int>(i));
        p.restore();
    }
    return p.end();
}

// The least move along one direction that brings [da, a] inside [inizio, fine], where it fits.
double spostamento(double da, double a, double inizio, double fine) {
    if (da < inizio) return inizio - da;
    if (a > fine) return fine - a;
    return 0.0;
}

bool stessacarta(const QPageSize& una, const QPageSize& altra) {
    const QSizeF a = una.size(QPageSize::Point);
    const QSizeF b = altra.size(QPageSize::Point);
    return std::abs(a.width() - b.width()) < 1.0 && std::abs(a.height() - b.height()) < 1.0;
}

// The least margins of the layout's paper as its page is turned. The driver gives them for the
// sheet standing, as Qt keeps them however the page is turned; turned, each side takes the larger
// of the two it may come to, the turn being the spooler's.
QMarginsF minimigirati(QPageLayout disposizione, QPageLayout::Orientation orientamento) {
    disposizione.setUnits(QPageLayout::Point);
    const QMarginsF minimi = disposizione.minimumMargins();
    if (orientamento != QPageLayout::Landscape) return minimi;
    const double lati = std::max(minimi.top(), minimi.bottom());
    const double testa = std::max(minimi.left(), minimi.right());
    return QMarginsF(lati, testa, lati, testa);
}

// Sets the printer to the document's paper and orientation and answers the area it prints of
// the paper, in twips from its corner; nothing when it does not take them (senzacarta: the
// paper).
std::optional<QRectF> disponisu(QPrinter& stampante, const Documento& documento, bool& senzacarta) {
    QPageLayout voluta = disposizionepagina(documento);
    voluta.setMode(QPageLayout::FullPageMode);
    if (!stampante.setPageLayout(voluta)) {
        // A driver whose paper has margins it cannot print refuses the sheet without margins
        // whole, orientation included: the paper alone, then the orientation and the least
        // margins it allows.
        stampante.setPageOrientation(QPageLayout::Portrait);
        stampante.setPageSize(voluta.pageSize());
        const QMarginsF minimi = minimigirati(stampante.pageLayout(), voluta.orientation());
        stampante.setPageOrientation(voluta.orientation());
        stampante.setFullPage(true);
        stampante.setPageMargins(minimi, QPageLayout::Point);
    }
    const QPageLayout presa = stampante.pageLayout();
    senzacarta = !stessacarta(presa.pageSize(), voluta.pageSize());
    if (senzacarta || presa.orientation() != voluta.orientation()) return std::nullopt;
    // Qt hands the spooler a paper it does not have as one of its own size, which the driver
    // then prints on another.
    const QPrinterInfo info(stampante);
    if (!info.isNull() && !info.supportsCustomPageSizes()) {
        const QList<QPageSize> carte = info.supportedPageSizes();
        senzacarta =
            !carte.isEmpty() && std::none_of(carte.begin(), carte.end(), [&](const QPageSize& c) {
                return stessacarta(c, voluta.pageSize());
            });
        if (senzacarta) return std::nullopt;
    }
    // A driver that takes any paper takes the sheet without margins too, and its margins are
    // still the printer's.
    const QMarginsF minimi = minimigirati(presa, presa.orientation());
    const QMarginsF pagina = presa.margins(QPageLayout::Point);
    const QMarginsF margini =
        QMarginsF(std::max(pagina.left(), minimi.left()), std::max(pagina.top(), minimi.top()),
                  std::max(pagina.right(), minimi.right()),
                  std::max(pagina.bottom(), minimi.bottom())) *
        twipspunto;
    const QRectF area =
        QRectF(QPointF(0, 0), presa.fullRect(QPageLayout::Point).size() * twipspunto)
            .marginsRemoved(margini);
    if (area.isEmpty()) return std::nullopt;
    return area;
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

QString nomecarta(const Documento& documento) {
    const QPageSize carta = disposizionepagina(documento).pageSize();
    if (carta.id() != QPageSize::Custom) return carta.name();
    const QSizeF mm = carta.size(QPageSize::Millimeter);
    return QStringLiteral("di %1 x %2 mm").arg(qRound(mm.width())).arg(qRound(mm.height()));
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

Ingombri::Ingombri(const Documento& documento)
    : documento_(documento), misure_(documento.caratteri.size()) {}

Ingombri::~Ingombri() = default;

QRectF Ingombri::operator()(const ElementoPagina& elemento) {
    if (const auto* t = std::get_if<TestoPagina>(&elemento)) {
        if (t->carattere >= misure_.size() || t->testo.isEmpty()) return {};
        auto& m = misure_[t->carattere];
        if (!m) m = std::make_unique<MisureCarattere>(documento_.caratteri[t->carattere]);
        return QRectF(QPointF(t->x, t->base - m->ascendente),
                      QPointF(t->x + m->larghezza(t->testo), t->base + m->metriche.descent()));
    }
    if (const auto* l = std::get_if<LineaPagina>(&elemento)) {
        const double mezzo = l->spessore / 2;
        return QRectF(QPointF(l->x1, l->y1), QPointF(l->x2, l->y2))
            .normalized()
            .adjusted(-mezzo, -mezzo, mezzo, mezzo);
    }
    if (const auto* r = std::get_if<RiquadroPagina>(&elemento)) {
        if (r->colore == colorebianco) return {};
        return QRectF(r->x, r->y, r->larghezza, r->altezza).normalized();
    }
    if (const auto* i = std::get_if<ImmaginePagina>(&elemento))
        return QRectF(i->x, i->y, i->larghezza, i->altezza).normalized();
    return {};
}

QRectF ingombro(const Documento& documento) {
    Ingombri ingombri(documento);
    QRectF coperto;
    for (const Pagina& pagina : documento.pagine) {
        for (const ElementoPagina& elemento : pagina.elementi) {
            const QRectF r = ingombri(elemento);
            if (!r.isNull()) coperto = coperto.isNull() ? r : coperto | r;
        }
    }
    return coperto;
}

QTransform collocazione(const QRectF& ingombro, const QRectF& area) {
    if (ingombro.isNull() || area.isEmpty()) return {};
    double scala = 1.0;
    if (ingombro.width() > area.width()) scala = area.width() / ingombro.width();
    if (ingombro.height() > area.height())
        scala = std::min(scala, area.height() / ingombro.height());
    const QRectF scalato(ingombro.topLeft() * scala, ingombro.size() * scala);
    const double dx = spostamento(scalato.left(), scalato.right(), area.left(), area.right());
    const double dy = spostamento(scalato.top(), scalato.bottom(), area.top(), area.bottom());
    return QTransform(scala, 0, 0, scala, dx, dy);
}

EsitoStampante stampasu(QPrinter& stampante, const Documento& documento) {
    if (documento.pagine.empty()) return EsitoStampante::Fallita;
    bool senzacarta = false;
    const std::optional<QRectF> area = disponisu(stampante, documento, senzacarta);
    if (!area) return senzacarta ? EsitoStampante::SenzaCarta : EsitoStampante::NonIntera;
    if (!disegnatutto(stampante, documento, collocazione(ingombro(documento), *area)))
        return EsitoStampante::Fallita;
    // The end of the painting is not the job's: the engine may have given it up.
    const QPrinter::PrinterState stato = stampante.printerState();
    return stato != QPrinter::Error && stato != QPrinter::Aborted ? EsitoStampante::Stampata
                                                                  : EsitoStampante::Fallita;
}
