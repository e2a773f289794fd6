// The window "Annullamento movimenti cassa": the movements of every account from a date on;
// the chosen one is deleted and taken back out of its account's balance.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class ANNMOVCA : public QDialog {
    Q_OBJECT
public:
    explicit ANNMOVCA(QWidget* parent = nullptr);

    QLineEdit* Text1; // "Dalla data:"
    QLabel* Label2;   // the column heading
    QListWidget* List1;
    QPushButton* Command1; // "&Elimina"
    QPushButton* Command2; // "&Annulla"

    void riempi();

private:
    void elimina();
};
