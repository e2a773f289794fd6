// "Intestazione e numerazione fogli": prints headed, numbered blank sheets for the registers.
#pragma once

#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class NUMERAZ : public QWidget {
    Q_OBJECT
public:
    explicit NUMERAZ(QWidget* parent = nullptr);

    QLineEdit* text1; // heading lines; the number goes on the first
    QLineEdit* text2;
    QLineEdit* text3;
    QLineEdit* text4;
    QLineEdit* text10; // first number
    QLineEdit* text11; // last number
    QLineEdit* text20; // column of the number
    QLineEdit* text21; // empty lines before the first line
    QCheckBox* Check1; // the working year before the number
    QPushButton* command1;
    QPushButton* Command2;
    std::array<QLabel*, 8> Label1;

private:
    void stampa();
    void chiudi();
};
