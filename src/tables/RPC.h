// The window "Registrazione piano dei conti": adds mastri and accounts to the chart.
#pragma once

#include <QWidget>

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class RPC : public QWidget {
    Q_OBJECT
public:
    explicit RPC(QWidget* parent = nullptr);

    QRadioButton* Option1; // "Mastro (riepilogo conti)"
    QRadioButton* Option2; // "Conto"
    QFrame* frame2;
    QRadioButton* Option5; // "Costi"
    QRadioButton* Option6; // "Ricavi"
    QLabel* Label2;
    QListWidget* List2; // RE rows
    QLabel* Label7;
    QListWidget* List1; // mastri
    QLabel* Label1;
    QLineEdit* text1;
    QPushButton* command1;
    QPushButton* Command3;

private:
    void sceltamastro();
    void sceltaconto();
    void registra();

    QButtonGroup* segno_;
};
