// The window that restores a backup zip ("Ripristino archivi (effettuare l'operazione dal
// server)").
#pragma once

#include "company/archivimanutenzione.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class BACK2 : public QDialog {
    Q_OBJECT
public:
    explicit BACK2(QWidget* parent = nullptr);

    // Runs the window modally when no other window is open; otherwise refuses with the
    // single-window message.
    static int mostra(QWidget* parent = nullptr) { return mostrafinestraunica<BACK2>(parent); }

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;   // the caption of Check1
    QLineEdit* text1; // the zip's full path
    QPushButton* Command1;
    QCheckBox* Check1; // the register of companies from the zip as well
    QProgressBar* ProgressBar1;
    QPushButton* command2;
    QPushButton* Command3;

private:
    void sfoglia();
    void conferma();
};
