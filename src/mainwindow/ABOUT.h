// The about box: name, file name and version, the legal notice, the manual, mails to the
// maker and the update check.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class ABOUT : public QDialog {
    Q_OBJECT
public:
    explicit ABOUT(QWidget* parent = nullptr);

    QPlainTextEdit* Text1; // legal notice
    QLabel* Label1;        // file name
    QLabel* Label2;        // version
    QToolButton* Image1;   // the manual
    QLabel* Label6;
    QLabel* Label7;
    QToolButton* Image2; // request for assistance
    QLabel* Label3;
    QToolButton* Image4; // suggestion
    QLabel* Label4;
    QToolButton* Image3; // update check
    QLabel* Label5;
    QPushButton* command1;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
};

// The mail links to the maker, opened by the desktop's mail program; failures are ignored.
QString indirizzoassistenza();
QString indirizzosuggerimento();
void richiediassistenza();
void inviasuggerimento();

// Asks the update library, found by name, about an update of the program in the folder; a
// missing library or entry point is passed over.
void aggiornaprogramma(const QString& cartellaprogramma);
