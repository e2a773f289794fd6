// The window "Riepilogo dati quadro RE": the section RE summary of a range of dates, detailed
// by account or by line totals only.
#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

class riepRE : public QWidget {
    Q_OBJECT
public:
    explicit riepRE(QWidget* parent = nullptr);

    QLineEdit* text1;      // "Dalla data:"
    QLineEdit* text2;      // "Alla data:"
    QLineEdit* Text3;      // "Data stampa"
    QCheckBox* Check1;     // "Anteprima di stampa"
    QCheckBox* Check2;     // "Riepilogo dettagliato conti"
    QPushButton* command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    void stampariepilogore();
};
