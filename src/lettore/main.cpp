// The reader program: started afresh by the programs for each file from another program that a
// library not ours reads (common/lettore.h). Its arguments say what to read, its answer goes to
// the descriptor it was given for it.
#include "common/lettore.h"
#include "lettore/access.h"
#include "lettore/excel.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

bool scrivitutto(int fd, const QByteArray& dati) {
    const char* p = dati.constData();
    qsizetype n = dati.size();
    while (n > 0) {
        const ssize_t scritti = write(fd, p, static_cast<size_t>(n));
        if (scritti < 0 && errno == EINTR) continue;
        if (scritti <= 0) return false;
        p += scritti;
        n -= scritti;
    }
    return true;
}

QByteArray risposta(int argc, char** argv) {
    const auto modo = [&](const char* nome, int argomenti) {
        return argc == 2 + argomenti && std::strcmp(argv[1], nome) == 0;
    };
    if (modo("xls-fogli", 1)) return leggilibro(argv[2], -1);
    if (modo("xls-foglio", 2)) {
        bool ok = false;
        const int indice = QByteArray(argv[3]).toInt(&ok);
        if (!ok || indice < 0) throw std::invalid_argument(argv[3]);
        return leggilibro(argv[2], indice);
    }
    if (modo("xls-nome", 2)) {
        const QString nome = QString::fromUtf8(argv[3]);
        return leggilibro(argv[2], -1, &nome);
    }
    if (modo("mdb-tabelle", 1)) return tabelleaccess(argv[2]);
    if (modo("mdb-tabella", 2)) return tabellaaccess(argv[2], argv[3]);
    throw std::invalid_argument(argc > 1 ? argv[1] : "");
}

} // namespace

int main(int argc, char** argv) {
    QByteArray dati;
    try {
        dati = risposta(argc, argv);
    } catch (...) {
        return 3;
    }
    return scrivitutto(descrittorerisposta, dati) ? 0 : 4;
}
