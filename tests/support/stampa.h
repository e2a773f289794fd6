// The texts a document sent to the printer carries, page after page, for the tests that read
// what a print would show.
#pragma once

#include "printing/pagine.h"

#include <QStringList>
#include <variant>

namespace testsupport {

inline QStringList testidocumento(const Documento& documento) {
    QStringList righe;
    for (const Pagina& p : documento.pagine)
        for (const ElementoPagina& e : p.elementi)
            if (const auto* t = std::get_if<TestoPagina>(&e)) righe << t->testo;
    return righe;
}

} // namespace testsupport
