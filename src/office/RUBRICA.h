// The address book "Rubrica": the clients or the suppliers that have a phone or an e-mail, read
// only.
#pragma once

#include <QWidget>

class QRadioButton;
class QTreeWidget;

class RUBRICA : public QWidget {
    Q_OBJECT
public:
    explicit RUBRICA(QWidget* parent = nullptr);

    QRadioButton* Option1; // "Clienti"
    QRadioButton* Option2; // "Fornitori"
    QTreeWidget* XPLV1;

    void caricarubrica();
};
