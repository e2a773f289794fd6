// "Selezione tipo noleggio": the rental type for the selected invoices issued. Answers in
// valorepassato (the type chosen) and chiavetrovata ("si" confirmed, "no" cancelled); the close
// box sets neither.
#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

class ELENCO2X : public QDialog {
    Q_OBJECT
public:
    explicit ELENCO2X(QWidget* parent = nullptr);

    QComboBox* Combo1;
    QPushButton* command1;
    QPushButton* command2;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
};
