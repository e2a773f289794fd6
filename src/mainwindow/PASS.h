// The company password asked at the company choice ("Password").
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class PASS : public QDialog {
    Q_OBJECT
public:
    explicit PASS(QWidget* parent = nullptr);

    QLineEdit* text1;
    QPushButton* command1;

public slots:
    // Closing the window without the right password ends the program.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void conferma();
};
