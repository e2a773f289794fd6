// The window that backs archives up into a zip file ("Backup archivi").
#pragma once

#include "company/archivimanutenzione.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeView;

class BACK1 : public QDialog {
    Q_OBJECT
public:
    explicit BACK1(QWidget* parent = nullptr);

    // Runs the window modally when no other window is open; otherwise refuses with the
    // single-window message.
    static int mostra(QWidget* parent = nullptr) { return mostrafinestraunica<BACK1>(parent); }

    // The folder shown in the folder list, and moving it there.
    QString cartella() const;
    void impostacartella(const QString& percorso);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QComboBox* Combo1; // the companies, carrying their codes
    QComboBox* Combo2; // the years of the chosen company
    QComboBox* Drive1; // the drives (file system roots)
    QTreeView* Dir1;   // the folder of the zip
    QLineEdit* text1;  // the zip's name without extension
    QCheckBox* Check3; // the whole data folder
    QCheckBox* check2; // shown only
    QProgressBar* ProgressBar1;
    QPushButton* command1;
    QPushButton* Command2;

private:
    void sceltaazienda();
    void sceltaunita();
    void propostanome();
    void conferma();

    QFileSystemModel* cartelle;
};
