// The window "Revisione/annullamento registrazioni": the rows of the purchase or sales VAT
// register from a registration date, and the revision window of the chosen registration.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class ANN : public QDialog {
    Q_OBJECT
public:
    explicit ANN(QWidget* parent = nullptr);

    QLineEdit* text1;      // "Dalla data registraz.:"
    QRadioButton* Option1; // "Acquisti"
    QRadioButton* Option2; // "Vendite"
    QLabel* Label2;        // the column heading
    QListWidget* List1;
    QPushButton* command1; // "&Varia"
    QPushButton* Command2; // "&Annulla"

    // Fills the list from the date as typed.
    void caricaelenco();
    // Opens the revision window of the chosen line.
    void varia();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void uscitadata();
};
