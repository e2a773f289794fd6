// The proforma chooser of the issue window (CARPROF): answers in valorepassato the number of
// the proforma found ("00000"), with the proforma in letturaxx; "" when nothing is chosen.
#pragma once

#include "common/rec_documenti.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class CARPROF : public QDialog {
    Q_OBJECT
public:
    explicit CARPROF(QWidget* parent = nullptr);
    QLineEdit* text3;
    QLabel* Label3; // the client
    QPushButton* command1;
    QPushButton* command2;

    void cerca();    // the number box left
    void conferma(); // "OK"
    void rinuncia(); // "&Annulla"
    // However it is closed without a choice (its close box too), it answers "": the searches
    // leave the last number typed in valorepassato.
    void reject() override;

private:
    int trovato_ = 0; // the number of the proforma the last search found
    RecXx proforma_;
};
