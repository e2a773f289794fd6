// A program that reads a file from another program through the import's reader and is killed
// meanwhile by the test that started it.
//   genitorelettore <mdb> <table>  reads the table once the test says so
//   genitorelettore <xls>          reads the first sheet once the test says so, says "risponde"
//                                  at its first cell and takes no more of the answer
#include "common/librixls.h"
#include "importazione/sorgente.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) return 2;
    char riga[8];
    if (argc == 2) {
        std::printf("pronto\n");
        std::fflush(stdout);
        if (!std::fgets(riga, sizeof riga, stdin)) return 2;
        leggifoglioxls(QString::fromLocal8Bit(argv[1]), 0,
                       [](const LetturaXls&, int, int, const QVariant&) {
                           std::printf("risponde\n");
                           std::fflush(stdout);
                           // The rest of the answer stays in the reader, until this is killed.
                           for (;;)
                               pause();
                       });
        return 1;
    }
    try {
        const auto sorgente = aprisorgente(false, QString::fromLocal8Bit(argv[1]));
        // The catalogue is read: the table once the test says so.
        std::printf("pronto\n");
        std::fflush(stdout);
        if (!std::fgets(riga, sizeof riga, stdin)) return 2;
        std::printf("%lld\n", static_cast<long long>(
                                  sorgente->leggi(QString::fromLocal8Bit(argv[2])).righe.size()));
    } catch (const ErroreSorgente& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
