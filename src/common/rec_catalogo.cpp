#include "common/rec_catalogo.h"

#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/rec_param.h"
#include "common/rec_ufficio.h"

namespace {

template <typename R> constexpr DescrittoreArchivio archivio(const char* codice, int opzioni = 0) {
    return {codice, R::descrittore, R::lunghezzachiave, opzioni};
}

constexpr DescrittoreArchivio catalogo[] = {
    archivio<RecDataz>("dataz"),
    archivio<RecCiva>("civa"),
    archivio<RecParam>("param"),
    archivio<RecCpag>("cpag"),
    archivio<RecParnot>("parnot"),
    archivio<RecNn>("nn"),
    archivio<RecGg>("gg"),
    archivio<RecModulo2>("modulo2"),
    archivio<RecModulo2c>("modulo2c"),
    archivio<RecModulo2r>("modulo2r"),
    archivio<RecShh>("shh"),
    archivio<RecBa>("ba"),
    archivio<RecNx>("nx"),
    archivio<RecCt>("ct"),
    archivio<RecPc>("pc"),
    archivio<RecPr>("pr"),
    archivio<RecIv>("iv"),
    archivio<RecIa>("ia"),
    archivio<RecIc>("ic"),
    archivio<RecPp>("pp"),
    archivio<RecTt>("tt"),
    archivio<RecXx>("xx", 32768),
    archivio<RecSi>("si"),
    archivio<RecSd>("sd"),
    archivio<RecSf>("sf"),
    archivio<RecCc>("cc"),
    archivio<RecCx>("cx"),
    archivio<RecRa>("ra"),
    archivio<RecKra>("kra"),
    archivio<RecBp>("bp"),
};

} // namespace

const DescrittoreArchivio* descrittorearchivio(const QString& codice) {
    for (const auto& a : catalogo)
        if (codice.compare(QLatin1String(a.codice), Qt::CaseInsensitive) == 0) return &a;
    return nullptr;
}

std::span<const DescrittoreArchivio> catalogoarchivi() {
    return catalogo;
}
