// "Registrazione ritenuta d'acconto": one payment to a supplier or an agent at a time; the
// window stays open for the next one with its date and causal code.
#pragma once

#include "common/money.h"

#include <QString>
#include <QWidget>

class CasellaNome;
class QComboBox;
class QLineEdit;
class QPushButton;
struct DatiRitenuta;

class REGRAK : public QWidget {
    Q_OBJECT
public:
    explicit REGRAK(QWidget* parent = nullptr);

    QLineEdit* text1;
    QLineEdit* text50;
    QComboBox* Combo801;
    QLineEdit* Text804;
    QLineEdit* Text805;
    QLineEdit* Text807;
    QComboBox* Combo806;
    QLineEdit* Text808;
    QLineEdit* Text809;
    QPushButton* command1;
    QPushButton* Command2;

    // The steps of the window's events, public for the tests that drive it.
    bool controllafornitore(); // text50 left: false when refused
    void calcola();            // a source amount box left
    void registra();           // "&Registra"
    DatiRitenuta dati() const;

private:
    void azzera();

    CasellaNome* casella50;
    // The payee accepted when its box was last left, and the name it was accepted under.
    QString chiavefornitore_;
    QString nomefornitore_;
};

// The amount a box holds, 0 when it holds none.
Importo importoritenuta(const QLineEdit* casella);
