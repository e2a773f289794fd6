// The change of the current company's password ("Cambio password").
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class PASSW : public QDialog {
    Q_OBJECT
public:
    explicit PASSW(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* text1; // current password
    QLineEdit* text2; // new password
    QLineEdit* text3; // confirmation
    QPushButton* command1;
    QPushButton* Command2;
    QPushButton* Command3; // gives the focus a place to go while the other fields are off

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void lasciaattuale();
    void abilita();
    void conferma();
};
