#include "printing/cups.h"

#include "common/libreriadinamica.h"

#include <QByteArray>
#include <cstring>

namespace cups {

namespace {

// The library's own layouts and calls, stable across its releases of major version 2.
struct Opzione {
    char* nome;
    char* valore;
};
struct Destinazione {
    char* nome;
    char* istanza;
    int predefinita;
    int numeroopzioni;
    Opzione* opzioni;
};
using CercaDestinazione = Destinazione*(void* connessione, const char* nome, const char* istanza);
using LiberaDestinazioni = void(int numero, Destinazione* destinazioni);
using LeggiOpzione = const char*(const char* nome, int numero, Opzione* opzioni);
using UltimoErrore = int();

// The first status of the IPP error classes: below it a request succeeded.
constexpr int primoerrore = 0x0400;

const LibreriaDinamica libreria("libcups.so.2");

} // namespace

std::optional<bool> accettalavori(const QString& stampante) {
    static auto* const cerca = libreria.cerca<CercaDestinazione>("cupsGetNamedDest");
    static auto* const libera = libreria.cerca<LiberaDestinazioni>("cupsFreeDests");
    static auto* const opzione = libreria.cerca<LeggiOpzione>("cupsGetOption");
    if (!cerca || !libera || !opzione || stampante.isEmpty()) return std::nullopt;
    const qsizetype barra = stampante.indexOf(QLatin1Char('/'));
    const QByteArray coda = stampante.left(barra).toLocal8Bit();
    const QByteArray istanza = barra < 0 ? QByteArray() : stampante.mid(barra + 1).toLocal8Bit();
    Destinazione* destinazione =
        cerca(nullptr, coda.constData(), istanza.isEmpty() ? nullptr : istanza.constData());
    if (!destinazione) return std::nullopt;
    const char* accetta =
        opzione("printer-is-accepting-jobs", destinazione->numeroopzioni, destinazione->opzioni);
    std::optional<bool> esito;
    if (accetta) esito = std::strcmp(accetta, "false") != 0;
    libera(1, destinazione);
    return esito;
}

std::optional<bool> ultimolavoroaccettato() {
    static auto* const errore = libreria.cerca<UltimoErrore>("cupsLastError");
    if (!errore) return std::nullopt;
    return errore() < primoerrore;
}

} // namespace cups
