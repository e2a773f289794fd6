// The window "Revisione documento": an issued document found by kind, series and number is
// taken back into the document on screen without deleting anything; "&Registra" replaces its
// registration and its record by the document as corrected, in one transaction.
#pragma once

#include "common/rec_documenti.h"
#include "documents/documentovideo.h"
#include "documents/registradocumento.h"
#include "salesreg/grigliavendita.h"
#include "salesreg/revisione.h"

#include <QWidget>

class QLabel;
class QPushButton;

class REVERV : public QWidget {
    Q_OBJECT
public:
    explicit REVERV(QWidget* parent = nullptr);

    DocumentoVideo* documento;
    QLabel* Label13;          // the key of the document loaded, "" when none is
    QPushButton* Command1;    // "&Registra"
    QPushButton* Command2;    // "&Stampa"
    QPushButton* Command3;    // "An&teprima"
    QPushButton* XPButton202; // "&Nuovo doc."
    QPushButton* Command4;    // "&Annulla"

    // Of the last registration: its sales registration number and the key of the document
    // stored, which "&Stampa" prints.
    QString numeroregistrazione;
    QString chiaveultimodocumento;

    void carica(); // the number box left
    void registra();
    void stampa();
    void anteprima();
    void nuovodocumento();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    // While a document is loaded its kind, series and number stay as they were found.
    void bloccatipo(bool bloccato);

    FuocoCasella fuoco_;
    RecXx caricato_; // the record loaded, as it was read
};
