// The window "Stampa scadenzario": the schedules of every client's or supplier's due dates
// over a range, and the statement of one client or supplier.
#pragma once

#include <QWidget>

class CasellaNome;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class STSCAD : public QWidget {
    Q_OBJECT
public:
    explicit STSCAD(QWidget* parent = nullptr);

    QRadioButton* Option1; // "Clienti"
    QRadioButton* Option3; // "Fornitori"
    QRadioButton* Option6; // "Generale"
    QRadioButton* Option7; // "Singolo cliente" / "Singolo fornitore"
    QRadioButton* Option2; // "Tutte"
    QRadioButton* Option4; // "Non pagate"
    QRadioButton* Option5; // "Pagate"
    QLineEdit* text10;     // the party
    QLabel* Label1;
    QLineEdit* text1; // "Dalla scadenza:"
    QLabel* Label2;
    QLineEdit* text2; // "Alla scadenza:"
    QCheckBox* Check1;
    QPushButton* command1;
    QPushButton* Command2;
    CasellaNome* casella10;

private:
    void stampa();
};
