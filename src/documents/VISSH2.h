// The schema chooser of the issue window: answers the chosen schema's name in chiavericerca,
// with schemascelto 1; schemascelto stays 0 when it is closed without a choice.
#pragma once

#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;

class VISSH2 : public QDialog {
    Q_OBJECT
public:
    explicit VISSH2(QWidget* parent = nullptr);
    QComboBox* combo1;
    QListWidget* List1;
    QPushButton* command1;
    QPushButton* Command2;

    void conferma(); // "OK"

private:
    void mostraschema();
};
