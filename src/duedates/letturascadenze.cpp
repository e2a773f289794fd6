/*
 * Lets callers read either due-date archive without knowing which one: a table entry holds the
 * archive's functions and handle, and LetturaScadenze copies each record read into a common view.
 */
#include "duedates/letturascadenze.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/rec_cassa.h"

namespace {

// The address of the handle is kept, not its value, so it is read when used, after the opening.
const ArchivioScadenze clienti{aprisd, chiudisd, &hsd, 17};
const ArchivioScadenze fornitori{aprisf, chiudisf, &hsf, 19};

template <typename R> VistaScadenza vista(const R& r) {
    // Field 6, the party's code joined to the due date, is left out, so the type comes from field
    // 7.
    const auto c = R::campi(r);
    return {std::get<0>(c), std::get<1>(c), std::get<2>(c), std::get<3>(c),
            std::get<4>(c), std::get<5>(c), std::get<7>(c)};
}

} // namespace

const ArchivioScadenze& archivioscadenze(TipoScadenza tipo) {
    return tipo == TipoScadenza::Clienti ? clienti : fornitori;
}

int16_t LetturaScadenze::leggi(int16_t chiave, int16_t modo, const QString& valore) {
    QString primaria;
    int16_t stato;
    if (tipo_ == TipoScadenza::Clienti) {
        stato = leggirecord(hsd, chiave, modo, valore, letturasd, nullptr, &primaria);
        if (stato == 0) vista_ = vista(letturasd);
    } else {
        stato = leggirecord(hsf, chiave, modo, valore, letturasf, nullptr, &primaria);
        if (stato == 0) vista_ = vista(letturasf);
    }
    // View and key change only on status 0; after a failed read they still hold the record before.
    if (stato == 0) chiave_ = primaria;
    return stato;
}
