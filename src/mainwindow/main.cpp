#include "common/messaggio.h"
#include "mainwindow/MESSAGG.h"
#include "mainwindow/avvio.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    impostaitaliano();
    impostapresentatoremessaggio(mostramessagg);
    avvio();
    return app.exec();
}
