// The window "Registrazione credito Iva anno precedente" (the credit brought into January and
// the first quarter) and the dialog "Variazione saldo liquidazione iva" (the balance carried
// out of one month or quarter, replaced by hand).
#pragma once

#include "vatsettlement/periodo.h"

#include <QDialog>
#include <QWidget>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class REGCRED : public QWidget {
    Q_OBJECT
public:
    explicit REGCRED(QWidget* parent = nullptr);

    QLabel* Label1;        // "Importo:"
    QLineEdit* text1;      // the credit
    QPushButton* command1; // "OK"
    QPushButton* Command2; // "&Annulla"

private:
    void registra();
};

class varsi : public QDialog, public OpzioniPeriodo {
    Q_OBJECT
public:
    explicit varsi(QWidget* parent = nullptr);

    QLabel* Label1;        // "Nuovo saldo:"
    QLineEdit* text1;      // the new balance
    QPushButton* command1; // "OK"
    QPushButton* Command2; // "&Annulla"

protected:
    // Esc closes nothing, as in the other windows that change records.
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void registra();
};
