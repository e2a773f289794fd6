// The window that registers a new company and creates the archives of its first year.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class APRIAZ : public QDialog {
    Q_OBJECT
public:
    explicit APRIAZ(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLineEdit* text1; // company name
    QLineEdit* text2; // address
    QLineEdit* text3; // city
    QLineEdit* text4; // VAT number or tax code
    QLineEdit* text5; // first accounting year
    QPushButton* command1;
    QPushButton* Command2;

    // The slot the company took, once "OK" created it.
    QString codicecreato() const { return creato; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void conferma();

    QString creato;
};
