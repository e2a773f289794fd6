// The window "Progressivi contabili": the last numbers of the registers, shown and changed.
#pragma once

#include "reports/progressivi.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class PROGRES : public QWidget {
    Q_OBJECT
public:
    explicit PROGRES(QWidget* parent = nullptr);

    QLabel* Label1;        // "Iva acquisti                Iva vendite       "
    QLabel* ria;           // progress of the purchase register
    QLabel* riv;           // progress of the sales register
    QLineEdit* nprot;      // "N.prot."
    QLineEdit* fv;         // "Fattura"
    QLineEdit* fp;         // "Proforma"
    QLineEdit* fv2;        // "Fatt. registro 2"
    QPushButton* Command1; // "&Variazione"
    QPushButton* command2; // "OK"

private:
    void carica();
    void blocca(bool bloccate);
    void conferma();

    Progressivi letti_;
};
