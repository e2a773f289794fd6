// "Elenco ritenute subite (fatture incassate)": the withholding tax suffered per client, with
// the grand total, and its copy into the spreadsheet.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;

class ELRIT : public QWidget {
    Q_OBJECT
public:
    explicit ELRIT(QWidget* parent = nullptr);
    QTreeWidget* XPLV1;
    QPushButton* Command2;
    QPushButton* XPButton201;
    QLabel* Label2;
    QLabel* Label3;

    void caricadati();
    void riempifoglio();
};
