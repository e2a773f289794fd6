// "Variazione dati aziendali": the current company's name, address, city and VAT number.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class REGDATI : public QWidget {
    Q_OBJECT
public:
    explicit REGDATI(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* text1; // company name
    QLineEdit* text2; // address
    QLineEdit* text3; // city
    QLineEdit* text4; // VAT number
    QPushButton* command1;
    QPushButton* Command2;

private:
    void salva();
    void chiudi();

    QString nomecaricato;
};
