// The window "Scheda contabile": the card of one account over a range of dates.
#pragma once

#include <QWidget>

class CasellaNome;
class QCheckBox;
class QLineEdit;
class QPushButton;

class STASCHE : public QWidget {
    Q_OBJECT
public:
    explicit STASCHE(QWidget* parent = nullptr);

    QLineEdit* text1;      // "Conto": the account's name, F5 lookup
    QLineEdit* text2;      // "Dalla data:"
    QLineEdit* text3;      // "Alla data:"
    QCheckBox* Check1;     // "Anteprima di stampa"
    QPushButton* command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    void stampascheda();

private:
    CasellaNome* casella1_;
};
