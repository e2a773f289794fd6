// What the register windows share: the cash or bank choice with its accounts, the date boxes'
// checks on leaving, and a box's leaving as a signal.
#pragma once

#include "common/allauscita.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace cassa {

// Runs azione when the box is left for another box of its window (not for a message or a
// lookup list).
using ::allauscita;

// The code of the chart entry named in the box when it is of that kind ("c", "f", "cc"); ""
// for an empty box, and, with a beep and the focus back on the box, for a name that is none
// of that kind. The status line is cleared first.
QString accettavoce(QLineEdit* casella, const QString& tipo);

// The payment date box: left as the empty mask it takes today's date; an invalid date
// (the check tells the user) brings the focus back.
void installadatapagamento(QLineEdit* data);
// The box shows the working year's empty mask whenever it gets the focus.
void installamascheraanno(QLineEdit* data);
// A date that must be valid when the box is left.
void installadatavalida(QLineEdit* data);

// "Contanti" or "Conto corrente" with the bank accounts of "cc" (the cash account left out):
// the combo is enabled only with the bank. The two options are a group of their own.
class SceltaCassa : public QObject {
    Q_OBJECT
public:
    // nonprevisto: a third choice "Non previsto" (no movement), chosen at opening.
    explicit SceltaCassa(QWidget* finestra, bool nonprevisto = false);
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5;
    QRadioButton* Option6;
    QComboBox* combo4;
    QLabel* Label12;
    QStringList codici;

    // The account of the movement: "99999" with the cash, the chosen account with the bank,
    // "" when none of the listed accounts is chosen (a typed text that is none counts as none).
    QString conto() const;
    bool banca() const;
    bool conmovimento() const;
    // Two rows of a four-column grid from riga: "Contanti" with the movement's description,
    // "Conto corrente" with the accounts.
    void disponi(QGridLayout* griglia, int riga, QLineEdit* descrizione, const char* etichetta);

private:
    void aggiorna();
};

// The amount a number box holds, to the cent.
double importocasella(const QLineEdit* casella);

} // namespace cassa
