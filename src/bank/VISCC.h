// The card of a bank account (VISCC, "Conto corrente") and its deletion (ANNCC,
// "Cancellazione conto corrente"). Neither offers the cash account.
#pragma once

#include <QDialog>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTextEdit;

class VISCC : public QWidget {
    Q_OBJECT
public:
    explicit VISCC(QWidget* parent = nullptr);

    QComboBox* Combo1;
    QTabWidget* TabPro1;
    // Values: description, address, city, account number, ABI, CAB, telephone, field 8, fax,
    // balance.
    QLabel *Label11, *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18, *Label19,
        *Label20;
    QTextEdit* RichTextBox1;

private:
    void mostra();
};

class ANNCC : public QDialog {
    Q_OBJECT
public:
    explicit ANNCC(QWidget* parent = nullptr);

    QComboBox* Combo1;
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void cancella();
};
