// The window "Stampa bilancio previsionale": the amounts registered up to a date against the
// budget of a month, by mastro or by account.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class riep3 : public QWidget {
    Q_OBJECT
public:
    explicit riep3(QWidget* parent = nullptr);

    QLineEdit* text2;      // "Registrazioni fino alla data:"
    QComboBox* Combo1;     // "Bil. previsionale mese:", "1".."12"
    QRadioButton* Option1; // "Mastri"
    QRadioButton* Option2; // "Conti"
    QCheckBox* Check1;     // "Anteprima di stampa"
    QPushButton* command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    void stampabilanciomastri();
    void stampabilancioconti();

private:
    void stampa(bool mastri);
};
