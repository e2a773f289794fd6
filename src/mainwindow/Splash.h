// The start-up picture, shown from the program's start until the main window appears.
#pragma once

#include <QWidget>

class QLabel;

class Splash : public QWidget {
    Q_OBJECT
public:
    explicit Splash(QWidget* parent = nullptr);

    QLabel* Picture1;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
};
