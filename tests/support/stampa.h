// The texts a document sent to the printer carries, page after page, for the tests that read
// what a print would show.
#pragma once

#include "printing/pagine.h"
#include "printing/superficie.h"

#include <QStringList>
#include <cmath>
#include <variant>

namespace testsupport {

inline QStringList testidocumento(const Documento& documento) {
    QStringList righe;
    for (const Pagina& p : documento.pagine)
        for (const ElementoPagina& e : p.elementi)
            if (const auto* t = std::get_if<TestoPagina>(&e)) righe << t->testo;
    return righe;
}

// The texts placed on a page (from 1) of a form printout at x, y whole millimetres from the
// page's corner.
inline QStringList testiamm(const Superficie& s, int pagina, int x, int y) {
    QStringList testi;
    for (const TestoPagina& t : s.testipagina(pagina))
        if (std::abs(t.x - x * 56.7) < 0.01 && std::abs(t.y - y * 56.7) < 0.01) testi << t.testo;
    return testi;
}

// The cache key of the picture drawn on a page (from 1), 0 for none.
inline qint64 immaginepagina(const Superficie& s, int pagina) {
    for (const auto& e : s.documento().pagine.at(pagina - 1).elementi)
        if (const auto* i = std::get_if<ImmaginePagina>(&e)) return i->immagine.cacheKey();
    return 0;
}

} // namespace testsupport
