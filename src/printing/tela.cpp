/*
 * Draws the designer's page with its labels and turns mouse drags into new rectangles. Hovering
 * over a selected label records which edge is near, the press reads that edge to choose between
 * resizing and moving, each move applies the free functions to a field's rectangle, and the
 * release clears both modes and calls selezionata. A column's rectangle is not changed by its own
 * drag, which only reaches cambiata. Selection has no flag: it is read from a field's brush or a
 * column's text, so changing either can select or deselect the label.
 */
#include "printing/tela.h"

#include <QBrush>
#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>
#include <cmath>

// At a corner the side edge beats top and bottom: in a label 1000 by 300, the point (990, 5) first
// gives 'n', then 'e', since it is 10 from the right edge.
char bordocampo(double x, double y, double larghezza, double altezza) {
    char bordo = 0;
    if (y < 16) bordo = 'n';
    if (std::abs(y - altezza) < 20) bordo = 's';
    if (x < 16) bordo = 'o';
    if (std::abs(x - larghezza) < 25) bordo = 'e';
    return bordo;
}

char bordocolonna(double x, double larghezza) {
    char bordo = 0;
    if (x < 16) bordo = 'o';
    if (std::abs(x - larghezza) < 25) bordo = 'e';
    return bordo;
}

Rettangolo spostaetichetta(const Rettangolo& r, double dx, double dy) {
    Rettangolo s = r;
    // The lower bound is applied last, so a label wider than the page ends at 0, not at a negative
    // position.
    s.x = std::max(0.0, std::min(r.x + dx, larghezzapagina - r.larghezza));
    s.y = std::max(0.0, std::min(r.y + dy, altezzapagina - r.altezza));
    return s;
}

bool fuoripagina(const Rettangolo& r) {
    return r.x < 0 || r.y < 0 || r.x > larghezzapagina - r.larghezza ||
           r.y > altezzapagina - r.altezza;
}

Rettangolo ridimensionaetichetta(const Rettangolo& r, char bordo, double x, double y) {
    Rettangolo s = r;
    switch (bordo) {
    case 's':
        s.altezza = y;
        break;
    case 'n':
        // y is measured from the old top, so position and height change by opposite amounts: top
        // 100, height 300 and y = -20 give top 80, height 320, and the bottom stays at 400.
        s.y += y;
        s.altezza -= y;
        break;
    case 'e':
        s.larghezza = x;
        break;
    case 'o':
        s.x += x;
        s.larghezza -= x;
        break;
    default:
        break;
    }
    if (s.larghezza < 0 || s.altezza < 0) return r;
    return s;
}

void ridimensionacolonna(std::vector<double>& l, int j, char bordo, double x) {
    const int n = static_cast<int>(l.size());
    if (j < 0 || j >= n) return;
    if (bordo == 'e') {
        // With widths 1000 and 500, dragging column 0 to x = 1100 gives d = 100 and widths 1100
        // and 400. The last column has no right neighbour, so there the total changes. Both checks
        // come before any write, so a refused drag leaves the vector as it was.
        const double d = x - l[j];
        if (l[j] + d < 0) return;
        if (j + 1 < n) {
            if (l[j + 1] - d < 0) return;
            l[j + 1] -= d;
        }
        l[j] += d;
    } else if (bordo == 'o') {
        if (l[j] - x < 0) return;
        if (j - 1 >= 0) {
            if (l[j - 1] + x < 0) return;
            l[j - 1] += x;
        }
        l[j] -= x;
    }
}

EtichettaTela::EtichettaTela(Tipo tipo, int indice) : tipo_(tipo), indice_(indice) {
    setAcceptHoverEvents(true);
    // Width 0 makes a cosmetic pen, one pixel wide at any zoom.
    setPen(QPen(Qt::black, 0));
    setBrush(tipo == Tipo::Campo ? QBrush(Qt::white) : QBrush(colorecolonna));
    // Sized as the printed page sizes it, 20 twips a point, not by the screen's dots per inch.
    carattere_.setPixelSize(10 * 20);
    hide();
}

Rettangolo EtichettaTela::rettangolo() const {
    return {pos().x(), pos().y(), rect().width(), rect().height()};
}

void EtichettaTela::impostarettangolo(const Rettangolo& r) {
    setPos(r.x, r.y);
    setRect(0, 0, r.larghezza, r.altezza);
}

bool EtichettaTela::selezionato() const {
    if (tipo_ == Tipo::Campo) return brush().color() == coloreselezione;
    return testo_ == QLatin1String("X");
}

void EtichettaTela::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
    p->setPen(pen());
    p->setBrush(brush());
    p->drawRect(rect());
    p->setFont(carattere_);
    p->drawText(rect(), static_cast<int>(allineamento_), testo_);
}

void EtichettaTela::mousePressEvent(QGraphicsSceneMouseEvent* e) {
    // An ignored press does not make the label the mouse grabber, so the moves that follow do not
    // reach it.
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    pressione_ = QPointF(std::round(e->pos().x()), std::round(e->pos().y()));
    modoridimensiona_ =
        bordoattivo_ != 0 && (tipo_ == Tipo::Campo || bordoattivo_ == 'o' || bordoattivo_ == 'e');
    modospostamento_ = !modoridimensiona_ && tipo_ == Tipo::Campo;
    e->accept();
}

void EtichettaTela::hoverMoveEvent(QGraphicsSceneHoverEvent* e) {
    if (!selezionato() || modospostamento_) return;
    const QPointF p = e->pos();
    bordoattivo_ = tipo_ == Tipo::Campo ? bordocampo(p.x(), p.y(), rect().width(), rect().height())
                                        : bordocolonna(p.x(), rect().width());
    if (bordoattivo_ == 'n' || bordoattivo_ == 's')
        setCursor(Qt::SizeVerCursor);
    else if (bordoattivo_)
        setCursor(Qt::SizeHorCursor);
    else
        unsetCursor();
}

void EtichettaTela::mouseMoveEvent(QGraphicsSceneMouseEvent* e) {
    if (!selezionato()) return;
    const QPointF p = e->pos();
    if (tipo_ == Tipo::Campo) {
        if (modospostamento_) {
            // Positions are relative to the label, which has moved since the last event, so
            // pressione_ stays fixed: grabbed at 40 with the pointer at 55, the label shifts by 15
            // and the pointer is at 40 again.
            impostarettangolo(
                spostaetichetta(rettangolo(), p.x() - pressione_.x(), p.y() - pressione_.y()));
            setCursor(Qt::SizeAllCursor);
        } else if (modoridimensiona_) {
            const Rettangolo r = ridimensionaetichetta(rettangolo(), bordoattivo_, p.x(), p.y());
            // Leaving the page ends the resize until the next press, while a size below zero only
            // skips this step.
            if (fuoripagina(r))
                modoridimensiona_ = false;
            else
                impostarettangolo(r);
        }
    }
    if (cambiata) {
        // Columns are resized by the window, which knows their neighbours.
        pressione_ = tipo_ == Tipo::Colonna ? p : pressione_;
        cambiata(*this);
    }
}

void EtichettaTela::mouseReleaseEvent(QGraphicsSceneMouseEvent* e) {
    // Cleared before the handler runs, so it finds no drag in progress.
    modospostamento_ = modoridimensiona_ = false;
    unsetCursor();
    if (selezionata && e->button() == Qt::LeftButton) selezionata(*this);
}

Tela::Tela(QObject* parent) : QGraphicsScene(0, 0, larghezzapagina, altezzapagina, parent) {
    setBackgroundBrush(Qt::white);
    const QPen griglia(QColor(224, 224, 224), 0);
    // Half a centimetre, 283.5 twips, on whole positions rounded to even: 284 every step.
    for (int k = 0; k <= 59; ++k)
        addLine(0, 284.0 * k, 12195, 284.0 * k, griglia);
    for (int k = 0; k <= 41; ++k)
        addLine(284.0 * k, 0, 284.0 * k, altezzapagina, griglia);
    // Slot 0 stays null because labels count from 1. The scene owns the items; the arrays only
    // point to them.
    for (int n = 1; n <= postimassimi; ++n) {
        campi_[n] = new EtichettaTela(EtichettaTela::Tipo::Campo, n);
        campi_[n]->impostarettangolo({0, 0, larghezzaetichetta, altezzaetichetta});
        campi_[n]->setZValue(1);
        addItem(campi_[n]);
    }
    for (int n = 1; n <= colonnedisegnabili; ++n) {
        colonne_[n] = new EtichettaTela(EtichettaTela::Tipo::Colonna, n);
        colonne_[n]->impostarettangolo({0, 0, larghezzaetichetta, 283});
        colonne_[n]->setZValue(0.5);
        addItem(colonne_[n]);
    }
    linea3_ = addLine(0, 0, 0, 0, QPen(Qt::red, 0, Qt::DashLine));
    linea3_->hide();
}

void Tela::azzeraselezione() {
    for (int n = 1; n <= postimassimi; ++n)
        campi_[n]->setBrush(Qt::white);
    for (int n = 1; n <= colonnedisegnabili; ++n)
        colonne_[n]->impostatesto(QString());
}
