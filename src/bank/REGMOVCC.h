// The windows "Registrazione movimenti c/c e cassa contante" (REGMOVCC: a deposit or a
// withdrawal on one account) and "Registrazione giroconto  c/c e cassa contante" (REGMVCC2: a
// transfer between two accounts). Both stay open for the next registration.
#pragma once

#include "bank/conti.h"

#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class REGMOVCC : public QWidget {
    Q_OBJECT
public:
    explicit REGMOVCC(QWidget* parent = nullptr);

    QComboBox* Combo1;
    QLineEdit* Text1;      // "Data"
    QRadioButton* Option1; // "Versamento"
    QRadioButton* Option2; // "Prelevamento"
    QLineEdit* Text2;      // "Descrizione causale"
    QLabel *Label4, *Label5;
    QLineEdit* Text3;      // "Dare"
    QLineEdit* Text4;      // "Avere"
    QPushButton* Command1; // "&Registra"
    QPushButton* Command2; // "&Annulla"

private:
    void tipo(bool versamento);
    void registra();

    std::vector<VoceConto> conti_;
};

class REGMVCC2 : public QWidget {
    Q_OBJECT
public:
    explicit REGMVCC2(QWidget* parent = nullptr);

    QLineEdit* Text1;      // "Data"
    QComboBox* Combo1;     // "Dare"
    QComboBox* Combo2;     // "Avere"
    QLineEdit* Text2;      // "Descrizione causale"
    QLineEdit* Text3;      // "Importo"
    QPushButton* Command1; // "&Registra"
    QPushButton* Command2; // "&Annulla"

private:
    void registra();

    std::vector<VoceConto> conti_;
};
