// The window "Stampa lettera di sollecito pagamenti": the reminder letters to one client or to
// every client with open due dates, and their twelve lines of text kept in the parameters.
#pragma once

#include "duedates/sollecito.h"

#include <QWidget>
#include <array>

class CasellaNome;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class SOLL : public QWidget {
    Q_OBJECT
public:
    explicit SOLL(QWidget* parent = nullptr);

    QLabel* Label1;                     // "Testo:"
    std::array<QLineEdit*, 13> Testo{}; // 1 to 12
    QRadioButton* Option1;              // "Singolo cliente:"
    QLineEdit* text1;
    QRadioButton* Option2; // "Generale"
    QLabel* Label3;
    QLineEdit* text3; // "Data lettera:"
    QLabel* Label2;
    QLineEdit* text2; // "Scadenze fino al:"
    QLabel* Label4;
    QLineEdit* text4; // "Salto righe iniziali:"
    QCheckBox* Check1;
    QPushButton* command1;
    QPushButton* Command2;
    CasellaNome* casella1;

    TestoSollecito testo() const;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void controllacliente();
    void stampa();
};
