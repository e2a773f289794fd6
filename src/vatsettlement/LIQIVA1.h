// The window "Liquidazione Iva annuale": the settlement of the whole working year from the
// previous year's credit, printed; it writes nothing.
#pragma once

#include "vatsettlement/stampaliquidazione.h"

#include <QDialog>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class LIQIVA1 : public QDialog {
    Q_OBJECT
public:
    explicit LIQIVA1(QWidget* parent = nullptr);

    QLabel* Label1;        // "Dati riepilogativi iva " and the year
    QCheckBox* Check3;     // "Intestazione azienda"
    QCheckBox* Check1;     // "Anteprima di stampa"
    QCheckBox* Check6;     // "Totali arrotondati ad un Euro"
    QCheckBox* Check20;    // "Stampa anche descrizione codici"
    QCheckBox* Check7;     // "Pro-rata:  %"
    QLineEdit* text900;    // the pro-rata percentage
    QPushButton* command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    SceltaLiquidazione scelta() const;
    OpzioniStampaLiquidazione opzioni() const;

protected:
    // Esc closes nothing: the window closes by "&Annulla" or its close button.
    void keyPressEvent(QKeyEvent* evento) override;
};
