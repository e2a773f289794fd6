// The window "Scadenzario": the open due dates from a start date, in one of three lists.
#pragma once

#include "duedates/scadenzario.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

// The start date of a list as the box leaves it: the empty date becomes today; a date the
// check refuses is told to the user (false), the list is built all the same.
bool datainiziale(QLineEdit* casella);
// Fills a list widget with the lines; the status line tells when the list was cut, and is
// cleared when the list it told of is replaced (avvisato).
void mostraelenco(QListWidget* lista, const Elenco& elenco, bool& avvisato);

class VISSCA : public QWidget {
    Q_OBJECT
public:
    explicit VISSCA(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* text1;      // "Dalla scadenza:"
    QRadioButton* Option1; // "Clienti rimesse dirette"
    QRadioButton* Option2; // "Clienti ricevute bancarie"
    QRadioButton* Option3; // "Fornitori"
    QLabel* Label2;        // the column heading
    QListWidget* List1;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void puliscielenco();
    void elenca();

    bool avvisato_ = false;
};
