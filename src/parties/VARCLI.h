// The windows "Variazione scheda cliente" and "Variazione scheda fornitore": an existing
// account, named in the name box, is loaded into the form and rewritten.
#pragma once

#include "parties/schedaanagrafica.h"

#include <QWidget>

class CasellaNome;
class QLabel;
class QLineEdit;
class QPushButton;

class VariazioneAnagrafica : public QWidget {
    Q_OBJECT
public:
    SchedaAnagrafica* scheda;
    QLabel* Label27;
    QLineEdit* text17; // the name box
    CasellaNome* casella17;
    QPushButton* command1; // "&Registra"
    QPushButton* Command2; // "&Annulla"

    QString codicecaricato; // the account loaded, "" for none
    QString nomecaricato;

    void carica();
    void registra();

protected:
    VariazioneAnagrafica(Parte parte, const char* nome, const QString& titolo,
                         const QString& etichetta, QWidget* parent);
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    bool caricando = false;
};

class VARCLI : public VariazioneAnagrafica {
    Q_OBJECT
public:
    explicit VARCLI(QWidget* parent = nullptr)
        : VariazioneAnagrafica(Parte::Cliente, "VARCLI",
                               QStringLiteral("Variazione scheda cliente"),
                               QStringLiteral("Cliente"), parent) {}
};

class varforn : public VariazioneAnagrafica {
    Q_OBJECT
public:
    explicit varforn(QWidget* parent = nullptr)
        : VariazioneAnagrafica(Parte::Fornitore, "varforn",
                               QStringLiteral("Variazione scheda fornitore"),
                               QStringLiteral("Fornitore"), parent) {}
};
