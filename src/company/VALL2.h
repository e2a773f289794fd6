// The window that rebuilds the indexes of the archives ("Ricostruzione indici archivi").
#pragma once

#include "company/archivimanutenzione.h"

#include <QDialog>

class QListWidget;
class QPushButton;

class VALL2 : public QDialog {
    Q_OBJECT
public:
    explicit VALL2(QWidget* parent = nullptr);

    // Runs the window modally when no other window is open; otherwise refuses with the
    // single-window message.
    static int mostra(QWidget* parent = nullptr) { return mostrafinestraunica<VALL2>(parent); }

    QListWidget* List1; // one line per archive
    QPushButton* command1;
    QPushButton* Command2;

private:
    void ricostruisci();
};
