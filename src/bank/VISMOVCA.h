// The movements of every account by date: on screen (VISMOVCA, "Movimenti cassa") and printed
// (STAMOVCA, "Stampa movimenti cassa"), with the balance running over all accounts.
#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class VISMOVCA : public QWidget {
    Q_OBJECT
public:
    explicit VISMOVCA(QWidget* parent = nullptr);

    QLineEdit* Text1; // "Dalla data:"
    QLineEdit* Text2; // "Alla data:"
    QTableWidget* Grid1;

    void mostra();
};

class STAMOVCA : public QWidget {
    Q_OBJECT
public:
    explicit STAMOVCA(QWidget* parent = nullptr);

    QLineEdit* Text1;      // "Dalla data:"
    QLineEdit* Text2;      // "Alla data:"
    QCheckBox* Check1;     // "Anteprima di stampa"
    QCheckBox* Check2;     // "Stampa anche riferimento"
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"

private:
    void stampa();
};
