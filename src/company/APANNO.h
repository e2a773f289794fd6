// "Apertura archivi nuovo anno": opens the accounting year after the working year.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class APANNO : public QDialog {
    Q_OBJECT
public:
    explicit APANNO(QWidget* parent = nullptr);

    QLabel* Label1; // the next year
    QLabel* Label2; // the warning about the due dates carried over
    QPushButton* command1;
    QPushButton* Command2;

private:
    void conferma();
};
