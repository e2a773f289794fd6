// The window "Situazione Iva": the VAT position of a month or a quarter on screen.
#pragma once

#include "vatsettlement/periodo.h"

#include <QWidget>

class QLabel;
class QPushButton;

class VIVA : public QWidget, public OpzioniPeriodo {
    Q_OBJECT
public:
    explicit VIVA(QWidget* parent = nullptr);

    QLabel* Label1;        // "Saldo prec.:"
    QLabel* Label2;        // "Iva acquisti:"
    QLabel* Label3;        // "Iva vendite:"
    QLabel* Label4;        // "Iva a credito:" or "Iva a debito:"
    QLabel* Label5;        // the previous balance
    QLabel* Label6;        // the purchase VAT
    QLabel* Label7;        // the sales VAT
    QLabel* Label8;        // the result
    QPushButton* command1; // "OK"
    QPushButton* Command2; // "&Annulla"

private:
    void svuota();
    void calcola();
};
