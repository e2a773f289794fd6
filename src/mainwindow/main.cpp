#include "common/messaggio.h"
#include "mainwindow/MESSAGG.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    impostapresentatoremessaggio(mostramessagg);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tarvo 9 Cont. professionisti"));
    window.setCentralWidget(new QMdiArea(&window));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
