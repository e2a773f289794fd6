#include "common/ambiente.h"
#include "common/lettore.h"
#include "common/lingua.h"
#include "importazione/Form1.h"

#include <QApplication>

int main(int argc, char** argv) {
    preparacartellaruntime();
    QApplication app(argc, argv);
    impostaitaliano();
    // Its files from other programs are read in a reader that is started before Connetti.
    lettorepronto();
    FormImportazione finestra(QCoreApplication::applicationDirPath());
    finestra.show();
    return app.exec();
}
