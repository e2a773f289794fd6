// Cancellation of an issued document (ANNDOC): found by kind, series and number, then, after
// the question, its record and (for an invoice or credit note) its registration are removed.
#pragma once

#include "common/rec_documenti.h"

#include <QDialog>

class QLabel;
class QPushButton;
class SceltaDocumento;

class ANNDOC : public QDialog {
    Q_OBJECT
public:
    explicit ANNDOC(QWidget* parent = nullptr);
    SceltaDocumento* scelta;
    QLabel* Label3; // the client
    QLabel* Label4; // hidden: the selected document's key
    QPushButton* command1;
    QPushButton* command2;

    void cerca();   // the number box left
    void elimina(); // "&Elimina"

private:
    void deseleziona();
    RecXx selezionato_; // the document as the search read it
};
