// Page 1 of the communication window: the taxpayer, the kind of communication, the
// intermediary and the signer, with their switches, the digit filter and the date checks.
#pragma once

#include "vatlist/datielenco.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class PannelloDichiarante : public QWidget {
    Q_OBJECT
public:
    explicit PannelloDichiarante(QWidget* genitore);

    QRadioButton *Option1, *Option2, *Option10, *Option11;
    QLineEdit *text1, *text2, *text3, *text1xx, *Text9a, *Text9b;
    QLineEdit *text500, *text501, *text502, *text503, *text504;
    QComboBox* Combo500;
    QLineEdit* text10; // hidden: the year of the communication
    QLineEdit *Text650, *Text651;
    QLineEdit *text7, *Text8, *text9;
    QComboBox* combo2;
    QCheckBox* Check1;
    QLineEdit *Text601, *Text602, *Text603, *Text604, *Text605, *Text606, *Text607, *Text608,
        *Text609;
    QComboBox *Combo601, *Combo602;

    // What text1 leaving does beyond the panel (the file's place on page 10).
    std::function<void()> codicefiscalelasciato;

    DatiDichiarante dati() const;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void regolapersona();
    void regolaprotocolli();
    void regolafirmatario();
    void controlladatalasciata(QLineEdit* casella);

    QPointer<QLineEdit> inritorno_;
};

// A box that takes input is white, a disabled one light grey.
void abilitacasella(QWidget* casella, bool abilitata);
