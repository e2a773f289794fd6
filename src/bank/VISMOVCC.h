// The movements of one account: on screen (VISMOVCC, "Movimenti conto corrente/cassa
// contante") and printed over a date range (STAMOVCC, "Stampa movimenti c/c e cassa
// contante"), with the balance running from the account's first movement.
#pragma once

#include "bank/conti.h"

#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class VISMOVCC : public QWidget {
    Q_OBJECT
public:
    explicit VISMOVCC(QWidget* parent = nullptr);

    QComboBox* Combo1;
    QTableWidget* Grid1;

    void mostra();

private:
    std::vector<VoceConto> conti_;
};

class STAMOVCC : public QWidget {
    Q_OBJECT
public:
    explicit STAMOVCC(QWidget* parent = nullptr);

    QComboBox* Combo1;
    QLineEdit* Text1;      // "Dalla data:"
    QLineEdit* Text2;      // "Alla data:"
    QCheckBox* Check1;     // "Anteprima di stampa"
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"

private:
    void stampa();

    std::vector<VoceConto> conti_;
};
