/*
 * Runs the import window on the executable's own folder; applicationDirPath needs the application
 * object built first.
 */
#include "common/ambiente.h"
#include "common/lingua.h"
#include "siblingimport/Form1.h"

#include <QApplication>

int main(int argc, char** argv) {
    preparacartellaruntime();
    QApplication app(argc, argv);
    impostaitaliano();
    FormSibling finestra(QCoreApplication::applicationDirPath());
    finestra.show();
    return app.exec();
}
