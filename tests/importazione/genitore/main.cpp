// A program that reads an Access table through the import's reader and is killed meanwhile by
// the test that started it.
#include "importazione/sorgente.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    try {
        const auto sorgente = aprisorgente(false, QString::fromLocal8Bit(argv[1]));
        // The catalogue is read: the table once the test says so.
        std::printf("pronto\n");
        std::fflush(stdout);
        char riga[8];
        if (!std::fgets(riga, sizeof riga, stdin)) return 2;
        std::printf("%lld\n", static_cast<long long>(
                                  sorgente->leggi(QString::fromLocal8Bit(argv[2])).righe.size()));
    } catch (const ErroreSorgente& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
