// A stand-in for the reader program: it starts as the reader does (after TARVO_AVVIO_LENTO
// milliseconds, when given), then answers for the way of reading it is asked (its first
// argument) what the file of that name in the folder TARVO_RISPOSTE holds, or, with no such
// file, never answers. With TARVO_CONFERMA it takes what to read itself and says back those
// bytes (in hexadecimal; none when empty) for the reader's word that it has started, and
// TARVO_POI before its answer.
#include "common/lettore.h"

#include <QFile>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

bool leggi(void* dove, size_t n) {
    auto* p = static_cast<char*>(dove);
    for (ssize_t letti; n > 0; p += letti, n -= static_cast<size_t>(letti))
        if ((letti = read(STDIN_FILENO, p, n)) <= 0) return false;
    return true;
}

// The arguments the reader is sent (how many, then each with its length), and conferma for
// its word: the arguments, with this program first, or none.
std::optional<QList<QByteArray>> avvio(const QByteArray& conferma) {
    quint32 quanti = 0;
    if (!leggi(&quanti, sizeof quanti) || quanti > 16) return std::nullopt;
    QList<QByteArray> argomenti{"lettorefinto"};
    for (quint32 i = 0; i < quanti; ++i) {
        quint32 lunghezza = 0;
        if (!leggi(&lunghezza, sizeof lunghezza) || lunghezza > massimarichiesta)
            return std::nullopt;
        QByteArray argomento(lunghezza, Qt::Uninitialized);
        if (!leggi(argomento.data(), lunghezza)) return std::nullopt;
        argomenti << argomento;
    }
    if (!scrivitutto(STDIN_FILENO, conferma)) return std::nullopt;
    return argomenti;
}

} // namespace

int main(int argc, char** argv) {
    usleep(static_cast<useconds_t>(qEnvironmentVariableIntValue("TARVO_AVVIO_LENTO")) * 1000);
    QByteArray modo;
    if (qEnvironmentVariableIsSet("TARVO_CONFERMA")) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const auto argomenti = avvio(QByteArray::fromHex(qgetenv("TARVO_CONFERMA")));
        if (!argomenti || argomenti->size() < 2) return 126;
        modo = argomenti->at(1);
    } else {
        if (!inizialettore(argc, argv) || argc < 2) return 126;
        modo = argv[1];
    }
    QFile risposta(QFile::decodeName(qgetenv("TARVO_RISPOSTE")) + QStringLiteral("/") +
                   QString::fromUtf8(modo));
    if (!risposta.open(QIODevice::ReadOnly))
        for (;;)
            pause();
    if (!scrivitutto(STDIN_FILENO, QByteArray::fromHex(qgetenv("TARVO_POI")))) return 4;
    return scrivitutto(descrittorerisposta, risposta.readAll()) ? 0 : 4;
}
