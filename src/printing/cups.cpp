/*
 * Asks the print spooler about a queue and about the last job, through functions looked up in its
 * library at run time.
 */
#include "printing/cups.h"

#include "common/libreriadinamica.h"

#include <QByteArray>
#include <cstring>
#include <cups/cups.h>

namespace cups {

namespace {

const LibreriaDinamica libreria(TARVO_SONAME_LIBCUPS);

// The library's function of that name, with its own declaration.
#define TARVO_CERCA(nome) libreria.cerca<decltype(::nome)>(#nome)

} // namespace

std::optional<bool> accettalavori(const QString& stampante) {
    // Each lookup is a local static: it runs once, and its result, found or null, is kept.
    static auto* const destinazione = TARVO_CERCA(cupsGetNamedDest);
    static auto* const libera = TARVO_CERCA(cupsFreeDests);
    static auto* const opzione = TARVO_CERCA(cupsGetOption);
    if (!destinazione || !libera || !opzione || stampante.isEmpty()) return std::nullopt;
    const qsizetype barra = stampante.indexOf(QLatin1Char('/'));
    // Without a slash barra is -1, and left(-1) returns the whole name.
    const QByteArray coda = stampante.left(barra).toLocal8Bit();
    const QByteArray istanza = barra < 0 ? QByteArray() : stampante.mid(barra + 1).toLocal8Bit();
    cups_dest_t* trovata = destinazione(CUPS_HTTP_DEFAULT, coda.constData(),
                                        istanza.isEmpty() ? nullptr : istanza.constData());
    if (!trovata) return std::nullopt;
    const char* accetta =
        opzione("printer-is-accepting-jobs", trovata->num_options, trovata->options);
    std::optional<bool> esito;
    // A missing option stays unknown; a value other than "false" counts as accepting.
    if (accetta) esito = std::strcmp(accetta, "false") != 0;
    // accetta points into the destination's options, so the destination is freed only after the
    // comparison.
    libera(1, trovata);
    return esito;
}

std::optional<bool> ultimolavoroaccettato() {
    static auto* const errore = TARVO_CERCA(cupsLastError);
    if (!errore) return std::nullopt;
    // Below the first error class a request succeeded (informational, success, redirection).
    return errore() < IPP_STATUS_ERROR_BAD_REQUEST;
}

} // namespace cups
