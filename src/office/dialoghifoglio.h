// The spreadsheet's modal dialogs: print settings, row height or column width, number format
// and sort. Each reads the sheet of the open spreadsheet window when it opens and changes it
// only on "OK".
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class FOGLIO2 : public QDialog {
    Q_OBJECT
public:
    explicit FOGLIO2(QWidget* parent = nullptr);
    void conferma();
    QLineEdit *text1, *text2;
    QRadioButton *Option7, *Option8;
    QCheckBox* Check1;
    QPushButton *command1, *Command2;
};

// Row height (tipodimensionefoglio 1) or column width (2) of the selected range.
class fogliod1 : public QDialog {
    Q_OBJECT
public:
    explicit fogliod1(QWidget* parent = nullptr);
    void conferma();
    QLineEdit* text1;
    QLabel* Label1;
    QPushButton *command1, *Command2;
};

class fogliod2 : public QDialog {
    Q_OBJECT
public:
    explicit fogliod2(QWidget* parent = nullptr);
    void conferma();
    QListWidget* LIst1;
    QLineEdit* Text1;
    QPushButton *command1, *Command2;
};

class fogliod3 : public QDialog {
    Q_OBJECT
public:
    explicit fogliod3(QWidget* parent = nullptr);
    void conferma();
    // The key list: the range's column numbers by rows, its row numbers by columns.
    void riempichiavi();
    QComboBox* combo1;
    QRadioButton *Option1, *Option2, *Option3, *Option4;
    QPushButton *command1, *Command2;
};
