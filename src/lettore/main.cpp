// The reader program: started afresh by the programs for each file from another program that a
// library not ours reads (common/lettore.h). Its arguments say what to read, its answer goes to
// the descriptor it was given for it.
#include "common/lettore.h"
#include "lettore/access.h"
#include "lettore/excel.h"

#include <cstring>
#include <unistd.h>

namespace {

// False when the answer could not be written.
bool rispondi(int argc, char** argv) {
    const auto modo = [&](const char* nome, int argomenti) {
        return argc == 2 + argomenti && std::strcmp(argv[1], nome) == 0;
    };
    RispostaXls xls(descrittorerisposta);
    if (modo("xls-foglio", 2)) {
        bool ok = false;
        const int indice = QByteArray(argv[3]).toInt(&ok);
        if (!ok || indice < 0) throw std::invalid_argument(argv[3]);
        return leggilibro(xls, argv[2], indice);
    }
    if (modo("xls-nome", 2)) {
        const QString nome = QString::fromUtf8(argv[3]);
        return leggilibro(xls, argv[2], -1, &nome);
    }
    if (modo("xls-aperto", 1)) return servilibro(argv[2]);
    if (modo("mdb-tabelle", 1)) return scrivitutto(descrittorerisposta, tabelleaccess(argv[2]));
    if (modo("mdb-tabella", 2))
        return scrivitutto(descrittorerisposta, tabellaaccess(argv[2], argv[3]));
    throw std::invalid_argument(argc > 1 ? argv[1] : "");
}

} // namespace

int main(int argc, char** argv) {
    if (!inizialettore(argc, argv)) return 126;
    int esito = 3;
    try {
        esito = rispondi(argc, argv) ? 0 : 4;
    } catch (...) {
    }
    // Nothing to put in order: the program that waits for the end takes the answer then.
    _exit(esito);
}
