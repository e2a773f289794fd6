/*
 * Starts the program in a fixed order: the runtime folder before QApplication, then the language,
 * the application-wide helpers and the message presenter, all in place before avvio and the event
 * loop.
 */
#include "common/ambiente.h"
#include "common/lingua.h"
#include "common/messaggio.h"
#include "mainwindow/MESSAGG.h"
#include "mainwindow/avvio.h"
#include "mainwindow/didascalieelenchi.h"
#include "mainwindow/riattiva.h"

#include <QApplication>

int main(int argc, char** argv) {
    preparacartellaruntime();
    QApplication app(argc, argv);
    impostaitaliano();
    installariattivazione(app);
    installadidascalieelenchi(app);
    impostapresentatoremessaggio(mostramessagg);
    avvio();
    return app.exec();
}
