// The window "Registrazione tabella Iva": the 25 VAT codes with rate, non-deductible flag and
// description.
#pragma once

#include "tables/tabellaiva.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

class rtiva : public QDialog {
    Q_OBJECT
public:
    explicit rtiva(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    std::array<QLineEdit*, righetabellaiva> Text1;      // codes
    std::array<QDoubleSpinBox*, righetabellaiva> text2; // rates
    std::array<QCheckBox*, righetabellaiva> Check1;     // non-deductible
    std::array<QLineEdit*, righetabellaiva> Text4;      // descriptions
    QPushButton* command1;
    QPushButton* Command2;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void registra();
};
