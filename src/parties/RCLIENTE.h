// The windows "Registrazione cliente" and "Registrazione fornitore": new accounts, one after
// the other; after each the form is cleared for the next, keeping the payment term.
#pragma once

#include "parties/schedaanagrafica.h"

#include <QWidget>

class QPushButton;

class RegistrazioneAnagrafica : public QWidget {
    Q_OBJECT
public:
    SchedaAnagrafica* scheda;
    QPushButton* command1; // "&Registra"
    QPushButton* Command2; // "&Annulla"

    void registra();

protected:
    RegistrazioneAnagrafica(Parte parte, const char* nome, const QString& titolo, QWidget* parent);
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
};

class RCLIENTE : public RegistrazioneAnagrafica {
    Q_OBJECT
public:
    explicit RCLIENTE(QWidget* parent = nullptr)
        : RegistrazioneAnagrafica(Parte::Cliente, "RCLIENTE",
                                  QStringLiteral("Registrazione cliente"), parent) {}
};

class regforn : public RegistrazioneAnagrafica {
    Q_OBJECT
public:
    explicit regforn(QWidget* parent = nullptr)
        : RegistrazioneAnagrafica(Parte::Fornitore, "regforn",
                                  QStringLiteral("Registrazione fornitore"), parent) {}
};
