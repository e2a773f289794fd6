// The windows "Registrazione conto corrente" (REGCC) and "Variazione dati conto corrente"
// (VARCC): the same boxes on the pages "Dati" and "Note"; VARCC chooses the account first.
#pragma once

#include "bank/conti.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;

class SchedaConto : public QWidget {
    Q_OBJECT
public:
    QComboBox* Combo1 = nullptr; // VARCC only: the accounts
    QTabWidget* TabPro1;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9;
    QTextEdit* RichTextBox1;
    QPushButton* Command1; // "&Registra"
    QPushButton* Command2; // "&Annulla"

protected:
    SchedaConto(bool variazione, QWidget* parent);
    DatiConto dati() const;
    void svuota();
    // The description left: another account's is refused, the chosen one's own passes.
    void controlladescrizione();

private:
    void registra();
    void varia();
    void carica();
    void riempielenco();

    bool variazione_;
};

class REGCC : public SchedaConto {
    Q_OBJECT
public:
    explicit REGCC(QWidget* parent = nullptr) : SchedaConto(false, parent) {}
};

class VARCC : public SchedaConto {
    Q_OBJECT
public:
    explicit VARCC(QWidget* parent = nullptr) : SchedaConto(true, parent) {}
};
