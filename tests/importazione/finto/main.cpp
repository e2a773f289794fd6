// A stand-in for the reader program: it starts as the reader does (after TARVO_AVVIO_LENTO
// milliseconds, when given), then answers for the way of reading it is asked (its first
// argument) what the file of that name in the folder TARVO_RISPOSTE holds, or, with no such
// file, never answers.
#include "common/lettore.h"

#include <QFile>
#include <unistd.h>

int main(int argc, char** argv) {
    usleep(static_cast<useconds_t>(qEnvironmentVariableIntValue("TARVO_AVVIO_LENTO")) * 1000);
    if (!inizialettore(argc, argv) || argc < 2) return 126;
    QFile risposta(QFile::decodeName(qgetenv("TARVO_RISPOSTE")) + QStringLiteral("/") +
                   QString::fromUtf8(argv[1]));
    if (!risposta.open(QIODevice::ReadOnly))
        for (;;)
            pause();
    return scrivitutto(descrittorerisposta, risposta.readAll()) ? 0 : 4;
}
