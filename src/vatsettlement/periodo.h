// The three independent option groups by which the VAT windows choose a period: the kind
// ("Mensile", "Trimestrale"), the month and the quarter.
#pragma once

#include "vatsettlement/liquidazione.h"

#include <QString>
#include <array>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QGroupBox;
class QRadioButton;
class QWidget;

struct OpzioniPeriodo {
    QGroupBox* Frame1 = nullptr;          // the kind; "Iva" where the groups have captions
    QGroupBox* Frame2 = nullptr;          // "Mese"
    QGroupBox* Frame3 = nullptr;          // "Trimestre"
    QRadioButton* Option1 = nullptr;      // "Mensile"
    QRadioButton* Option2 = nullptr;      // "Trimestrale"
    std::array<QRadioButton*, 13> mese{}; // 1..12 "Gennaio" .. "Dicembre"
    std::array<QRadioButton*, 5> trim{};  // 1..4 "1°" .. "4°"

    // didascalie: the frames show their captions and the quarters read " 1°" .. " 4°".
    void creaperiodo(QWidget* finestra, bool didascalie = false);
    // The three frames side by side in a row of the grid.
    void disponiperiodo(QGridLayout* griglia, int riga, int colonne = 5) const;
    // Today's month and the quarter that holds it.
    void sceglioggi() const;
    // The kind, month and quarter chosen.
    void leggiperiodo(SceltaLiquidazione& scelta) const;
};

// A number box on or off; colora: with the window colour when on, light grey when off.
void abilitacasella(QLineEdit* casella, bool abilitata, bool colora = true);
// The pro-rata percentage box beside its check box: whole numbers up to 100, on while the box
// is ticked, off and 0 otherwise.
QLineEdit* creaprorata(QWidget* finestra, QCheckBox* spunta);
