// A cell of the sheet: what was typed (a text, a number or a formula) in the edit role, and
// beside it its number format, borders and alignment code; font, fill and alignment are the
// item's own. What the cell shows is worked out from these each time it is drawn, so a
// formula follows the cells it reads.
#pragma once

#include "office/formula.h"

#include <QTableWidgetItem>

class QTableWidget;

// What the sheet prints besides its cells.
struct ImpostazioniStampa {
    QString intestazione, piedipagina;
    bool orizzontale = false;
    bool griglia = true; // grid lines printed
};

inline constexpr int ruoloformato = Qt::UserRole + 1;      // "#.##0,00"
inline constexpr int ruolobordi = Qt::UserRole + 2;        // Bordi::inlista
inline constexpr int ruoloallineamento = Qt::UserRole + 3; // 2 left, 3 centre, 4 right, 7 across
// A text that a file held as a text, though it reads as a formula ("=non formula?"): it stays
// a text until the cell is given another value.
inline constexpr int ruolotesto = Qt::UserRole + 4;

// Sides left, right, top, bottom: style 0 none, 1 thin, 2 medium, 4 dotted, 6 double.
struct Bordi {
    int stile[4] = {0, 0, 0, 0};
    unsigned colore[4] = {0, 0, 0, 0}; // RGB
    static Bordi dacella(const QTableWidgetItem& cella);
    QVariant inlista() const;
    bool vuoti() const { return !stile[0] && !stile[1] && !stile[2] && !stile[3]; }
};

class CellaFoglio : public QTableWidgetItem {
public:
    CellaFoglio() : QTableWidgetItem(UserType) {}
    QVariant data(int role) const override;
    void setData(int role, const QVariant& valore) override;
    QTableWidgetItem* clone() const override { return new CellaFoglio(*this); }
};

// A value held as a number (not a text that reads as one).
bool valorenumerico(const QVariant& valore);
// The cell's formula, or an empty text when it holds none.
QString formulacella(const QTableWidgetItem* cella);
// The cell (from 1) as formulas read it: a formula gives its result; a cycle gives "#RIF!".
ValoreCella valorecella(const QTableWidget& foglio, int riga, int colonna);
// The text the cell shows, its number format applied.
QString testomostrato(const QTableWidget& foglio, int riga, int colonna);
// What the user typed, as the cell holds it: a number written the Italian way becomes a
// number, anything else stays text (a formula included).
QVariant valoredigitato(const QString& testo);
// The cell's content as the user would type it again (the edit text).
QString testodigitato(const QTableWidgetItem* cella);
// The cell at (riga, colonna) from 1, made when missing; the sheet grows to hold it.
QTableWidgetItem* cellafoglio(QTableWidget& foglio, int riga, int colonna);
