// The window "Variazione conti": renames a mastro or an account and sets a mastro's RE line.
#pragma once

#include "tables/pianoconti.h"

#include <QWidget>

class CasellaNome;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class VARPC : public QWidget {
    Q_OBJECT
public:
    explicit VARPC(QWidget* parent = nullptr);

    QLabel* Label2x;
    QLineEdit* text7; // the entry to change
    QLabel* Label1;
    QLineEdit* text1; // its new name
    QLabel* Label2;
    QListWidget* List2;
    QPushButton* command1;
    QPushButton* Command2;
    CasellaNome* casella7;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void leggivoce();
    void registra();

    VocePcScelta scelta_; // the entry chosen in text7, empty code when none
};
