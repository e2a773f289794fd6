// The window "Visualizzazione registrazioni": every row of the purchase or the sales VAT
// register of the working year, read only.
#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QRadioButton;

class VISREG : public QWidget {
    Q_OBJECT
public:
    explicit VISREG(QWidget* parent = nullptr);

    QRadioButton* Option1; // "Acquisti"
    QRadioButton* Option2; // "Vendite"
    QLabel* Label2;        // the column heading
    QListWidget* List1;
    QLabel* Image1;

    // Fills the list from the register of the chosen option.
    void caricaregistrazioni();
};
