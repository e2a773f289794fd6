// The daily agenda, as far as start-up needs it: a child window of the main window showing
// today's date, until the office tools bring the agenda's pages.
#pragma once

#include <QWidget>

class QLabel;

class AGENDA : public QWidget {
    Q_OBJECT
public:
    explicit AGENDA(QWidget* parent = nullptr);

    QLabel* Label1;
};
