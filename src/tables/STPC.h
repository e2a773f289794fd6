// The window "Stampa Piano dei Conti": prints the chart in name order or by mastro.
#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;
class QRadioButton;

class STPC : public QWidget {
    Q_OBJECT
public:
    explicit STPC(QWidget* parent = nullptr);

    QRadioButton* Option1; // "Alfabetico"
    QRadioButton* Option2; // "Per mastro"
    QCheckBox* Check3;     // "Anteprima di stampa"
    QPushButton* command1; // "OK"
    QPushButton* Command2; // "&Annulla"
};
