// The window "Tabella Iva": the 25 VAT codes, read-only.
#pragma once

#include "tables/tabellaiva.h"

#include <QWidget>
#include <array>

class QLabel;

class vistiva : public QWidget {
    Q_OBJECT
public:
    explicit vistiva(QWidget* parent = nullptr);

    QLabel* Label61;
    QLabel* Label62;
    QLabel* Label63;
    QLabel* Label64;
    std::array<QLabel*, righetabellaiva> Label1; // codes
    std::array<QLabel*, righetabellaiva> Label2; // rates
    std::array<QLabel*, righetabellaiva> Label3; // "X" when non-deductible
    std::array<QLabel*, righetabellaiva> Label4; // descriptions
};
