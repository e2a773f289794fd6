// The choice of the company and the accounting year to work on ("Scelte iniziali").
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class SCELTA : public QDialog {
    Q_OBJECT
public:
    explicit SCELTA(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;    // says the register is empty
    QComboBox* Combo1; // company
    QComboBox* Combo2; // year
    QPushButton* command1;
    QPushButton* Command2; // a new company, offered while the register has none

public slots:
    // Closing the window other than by "OK" ends the program.
    void reject() override;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void caricaaziende();
    void sceltaazienda();
    void conferma();
    void nuovaazienda();
};
