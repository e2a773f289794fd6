// The window "Situazione conti correnti e cassa contante": every balance, read when it opens.
#pragma once

#include <QWidget>

class QLabel;
class QListWidget;

class SITCC : public QWidget {
    Q_OBJECT
public:
    explicit SITCC(QWidget* parent = nullptr);

    QLabel* Label1; // the heading "Saldo"
    QListWidget* List1;
};
