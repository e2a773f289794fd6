// The window "Registrazione scadenzario": one client or supplier due date entered by hand.
#pragma once

#include "duedates/scadenzario.h"

#include <QWidget>

class CasellaNome;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class REGSCA : public QWidget {
    Q_OBJECT
public:
    explicit REGSCA(QWidget* parent = nullptr);

    QRadioButton* Option1; // "Clienti"
    QRadioButton* Option2; // "Fornitori"
    QRadioButton* Option3; // "Rimesse dirette"
    QRadioButton* Option4; // "Ricevute bancarie"
    QLabel* Label1;
    QLineEdit* text1; // the party
    QLabel* Label2;
    QLineEdit* text2;  // the client's invoice number
    QLineEdit* Text2F; // the supplier's
    QLabel* Label3;
    QLineEdit* text3; // invoice date
    QLabel* Label4;
    QLineEdit* text4; // amount
    QLabel* Label5;
    QLineEdit* text5; // due date
    QPushButton* command1;
    QPushButton* Command2;
    CasellaNome* casella1;

    DatiScadenza dati() const;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void cambiatipo();
    void controllaconto();
    void registra();
    QLineEdit* casella(CampoScadenza campo) const;
};
