// The designer's canvas: an A4 page in twips with its half-centimetre grid, a label for each
// field and each body column. Moving and resizing are free functions on rectangles.
#pragma once

#include "printing/designer.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <functional>

// The edge of a field label under the pointer (x, y inside it): 'n' top, 's' bottom, 'o' left,
// 'e' right, 0 none; later tests win.
char bordocampo(double x, double y, double larghezza, double altezza);
// The edge of a column label: 'o', 'e' or 0.
char bordocolonna(double x, double larghezza);

// The label moved by (dx, dy), kept on the page.
Rettangolo spostaetichetta(const Rettangolo& r, double dx, double dy);
bool fuoripagina(const Rettangolo& r);
// The edge follows the pointer (x, y inside the label) while the opposite edge stays; a size
// below zero is refused.
Rettangolo ridimensionaetichetta(const Rettangolo& r, char bordo, double x, double y);

// Column j's boundary dragged: its right edge (or left) to the pointer x inside it; the
// neighbour keeps the common boundary. Widths in twips, index from 0.
void ridimensionacolonna(std::vector<double>& larghezze, int j, char bordo, double x);

inline const QColor coloreselezione(255, 255, 192);
inline const QColor colorecolonna(255, 192, 192);

class EtichettaTela : public QGraphicsRectItem {
public:
    enum class Tipo { Campo, Colonna };
    EtichettaTela(Tipo tipo, int indice);

    Tipo tipo() const { return tipo_; }
    int indice() const { return indice_; }
    Rettangolo rettangolo() const;
    void impostarettangolo(const Rettangolo& r);
    void impostatesto(const QString& testo) {
        testo_ = testo;
        update();
    }
    const QString& testo() const { return testo_; }
    const QFont& carattere() const { return carattere_; }
    void impostacarattere(const QFont& f) {
        carattere_ = f;
        update();
    }
    void impostaallineamento(Qt::Alignment a) {
        allineamento_ = a;
        update();
    }

    // The window's handlers: click (press and release without a move counts too), move and
    // the release.
    std::function<void(EtichettaTela&)> selezionata;
    std::function<void(EtichettaTela&)> cambiata;

    void paint(QPainter* pittore, const QStyleOptionGraphicsItem*, QWidget*) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* evento) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* evento) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* evento) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* evento) override;

private:
    bool selezionato() const;

    Tipo tipo_;
    int indice_;
    QString testo_;
    QFont carattere_;
    Qt::Alignment allineamento_ = Qt::AlignLeft | Qt::AlignTop;
    QPointF pressione_;
    bool modospostamento_ = false;
    bool modoridimensiona_ = false;
    char bordoattivo_ = 0;

    friend class REGVISUAL;
};

// The page, its grid, 300 field labels and 20 column labels, all hidden.
class Tela : public QGraphicsScene {
public:
    explicit Tela(QObject* parent = nullptr);
    EtichettaTela* LKK(int n) const { return campi_[n]; }
    EtichettaTela* LRR(int n) const { return colonne_[n]; }
    QGraphicsLineItem* Line3() const { return linea3_; }
    // White for every field label, an empty caption for every column label.
    void azzeraselezione();

private:
    std::array<EtichettaTela*, postimassimi + 1> campi_{};
    std::array<EtichettaTela*, colonnedisegnabili + 1> colonne_{};
    QGraphicsLineItem* linea3_ = nullptr;
};
