// The window that deletes a year of another company ("Cancellazione archivi").
#pragma once

#include "company/archivimanutenzione.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class cancella : public QDialog {
    Q_OBJECT
public:
    explicit cancella(QWidget* parent = nullptr);

    // Runs the window modally when no other window is open; otherwise refuses with the
    // single-window message.
    static int mostra(QWidget* parent = nullptr) { return mostrafinestraunica<cancella>(parent); }

    QLabel* Label1;
    QLabel* Label2;
    QComboBox* Combo1; // the companies, carrying their codes; never the current one
    QComboBox* Combo2; // the years of the chosen company
    QPushButton* command1;
    QPushButton* Command2;

private:
    void sceltaazienda();
    void conferma();
};
