// "Copia archivi": the current company-year's chart of accounts into another company's year.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class COPIAPC : public QDialog {
    Q_OBJECT
public:
    explicit COPIAPC(QWidget* parent = nullptr);

    QLabel* Label3;
    QLabel* Label1;
    QComboBox* Combo1; // target company
    QLabel* Label2;
    QComboBox* Combo2; // target year
    QCheckBox* Check4; // mastri and accounts
    QCheckBox* Check1; // clients
    QCheckBox* Check2; // suppliers
    QPushButton* command1;
    QPushButton* Command2;

    void done(int risultato) override;

private:
    void sceltaazienda();
    void copia();
};
