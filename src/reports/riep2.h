// The window "Stampa riepilogo generale costi e ricavi": revenues and costs by mastro over a
// range of registration dates.
#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

class riep2 : public QWidget {
    Q_OBJECT
public:
    explicit riep2(QWidget* parent = nullptr);

    QLineEdit* text1;      // "Dalla data:"
    QLineEdit* text2;      // "Alla data:"
    QLineEdit* Text3;      // "Data stampa"
    QCheckBox* Check1;     // "Anteprima di stampa"
    QPushButton* command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    void stampariepilogo();
};
