// Reprint of an issued document (RISTDOC2): found by kind, series and number and printed again
// through its layout, in the copies asked, each shown first in the preview when asked (from
// which it can also be saved as PDF).
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class SceltaDocumento;

class RISTDOC2 : public QWidget {
    Q_OBJECT
public:
    explicit RISTDOC2(QWidget* parent = nullptr);
    SceltaDocumento* scelta;
    QLabel* Label3; // the date
    QLabel* Label5; // the client
    QComboBox* Combo2;
    QCheckBox* Check1;
    QPushButton* command1;
    QPushButton* Command2;

    void cerca();  // the number box left
    void stampa(); // "OK"

private:
    void svuota();
};
