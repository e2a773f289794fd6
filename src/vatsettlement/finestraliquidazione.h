// The controls shared by the periodic settlement windows (LIQIVA, LIQIVAXX) and the reading
// of their choices; each window adds its own option handlers.
#pragma once

#include "vatsettlement/liquidazione.h"
#include "vatsettlement/periodo.h"
#include "vatsettlement/stampaliquidazione.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class FinestraLiquidazione : public QWidget, public OpzioniPeriodo {
    Q_OBJECT
public:
    QCheckBox* Check1;  // "Definitiva"
    QCheckBox* Check4;  // "Intestaz. azienda"
    QCheckBox* Check3;  // "Antepr. di stampa"
    QCheckBox* Check6;  // "Totali arrotondati ad un Euro"
    QCheckBox* Check20; // "Stampa anche descrizione codici"
    QCheckBox* Check7;  // "Pro-rata:  %"
    QLineEdit* text900; // the pro-rata percentage
    QCheckBox* Check5;  // "Interessi versamento trimestrale:"
    QLineEdit* text600; // the interest rate
    QLabel* Label1;     // "Note:"
    QLineEdit* Text1;
    QLineEdit* Text2;
    QPushButton* command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    // The choices as the computation and the printout take them.
    SceltaLiquidazione scelta() const;
    OpzioniStampaLiquidazione opzioni() const;

protected:
    // alternativa: the framed groups' captions and the quarters written " 1°" .. " 4°".
    FinestraLiquidazione(const QString& nome, bool alternativa, QWidget* parent);
    // The legal rate for quarterly payers, put where the interest would otherwise be nothing.
    void proponitasso();

private:
    void conferma();
};
