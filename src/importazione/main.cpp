#include "common/lingua.h"
#include "importazione/Form1.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    impostaitaliano();
    FormImportazione finestra(QCoreApplication::applicationDirPath());
    finestra.show();
    return app.exec();
}
