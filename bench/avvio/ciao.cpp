// A Qt hello world: the least a Widgets program does to show a window.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel etichetta(QStringLiteral("Ciao"));
    etichetta.show();
    return app.exec();
}
