// "Registrazione altri importi": a collection or payment outside VAT, without party, in the
// register, with its movement when one is chosen.
#pragma once

#include <QWidget>

class CasellaNome;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace cassa {
class SceltaCassa;
}

class REGXX : public QWidget {
    Q_OBJECT
public:
    explicit REGXX(QWidget* parent = nullptr);

    QRadioButton* Option1;
    QRadioButton* Option3;
    QLabel* Label3;
    QLineEdit* text2;
    QLabel* Label8;
    QLineEdit* text4;
    QLineEdit* text6;
    QLineEdit* text10;
    QLineEdit* Text10xx;
    cassa::SceltaCassa* cassa;
    QLineEdit* text5;
    QPushButton* command1;
    QPushButton* Command2;

    void controllaconto(); // text10 left
    void registra();       // "&Registra"

private:
    CasellaNome* casella10;
};
