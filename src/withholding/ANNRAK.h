// "Annullamento registrazione ritenuta d'acconto": the registrations from a date on, one line
// each, and the deletion of the one chosen.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class ANNRAK : public QDialog {
    Q_OBJECT
public:
    explicit ANNRAK(QWidget* parent = nullptr);

    QLineEdit* text1;
    QLabel* Label2;
    QListWidget* List1;
    QPushButton* command1;
    QPushButton* Command2;

    // The steps of the window's events, public for the tests that drive it.
    void uscitadata(); // text1 left: checked, then the list refilled
    void elencaritenute();
    void elimina(); // "&Elimina"
};
