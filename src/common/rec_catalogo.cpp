/*
 * Keeps the constant table of archives and answers from it: lookup by code, the full engine name,
 * the check of an operation's own table, and creation. Each row joins a record type's layout with
 * its place and a mask of operations. Callers get pointers, references or a span into the table
 * itself, never copies, so what they hold stays valid for the whole run.
 */
#include "common/rec_catalogo.h"

#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/rec_param.h"
#include "common/rec_ufficio.h"
#include "engine/vmx.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using enum AmbitoArchivio;

// The field list and key length always come from the record type.
template <typename R>
constexpr DescrittoreArchivio archivio(const char* codice, AmbitoArchivio ambito, int16_t numero,
                                       uint16_t operazioni, int opzioni = 0) {
    return {codice, R::descrittore, R::lunghezzachiave, opzioni, ambito, numero, operazioni};
}

// The year's archives that the new year creates and the deletion of a year removes.
constexpr uint16_t Anno = PerCreazioneAzienda | PerNuovoAnno | PerCancellazioneAnno;
constexpr uint16_t Indici = PerIndici;
// Includes the full rebuild's bit, so an archive taken by the reduced rebuild is always taken by
// the full one too.
constexpr uint16_t Ridotti = PerIndici | PerIndiciRidotti;

// Row order is what catalogoarchivi() hands out, so new rows belong in their own group. The masks
// add up: "ct" has Anno (1 + 2 + 8) and Indici (16), which makes 27.
constexpr DescrittoreArchivio catalogo[] = {
    archivio<RecDataz>("dataz", Installazione, 3, Indici),
    archivio<RecCiva>("civa", Installazione, 9, Indici),
    archivio<RecParam>("param", Installazione, 22, Ridotti),
    archivio<RecCpag>("cpag", Installazione, 20, Ridotti),
    archivio<RecParnot>("parnot", Installazione, 47, 0),
    archivio<RecNn>("nn", Installazione, 0, 0),
    archivio<RecGg>("gg", Installazione, 0, Ridotti),
    archivio<RecModulo2>("modulo2", Installazione, ArchivioModuli, 0),
    archivio<RecModulo2c>("modulo2c", Installazione, ArchivioCampiModulo, 0),
    archivio<RecModulo2r>("modulo2r", Installazione, ArchivioColonneModulo, 0),
    archivio<RecShh>("shh", Installazione, 0, 0),
    archivio<RecBa>("ba", Azienda, 34, PerCreazioneAzienda | Indici),
    archivio<RecNx>("nx", Azienda, 51, 0),
    archivio<RecCt>("ct", AnnoAzienda, 2, Anno | Indici),
    archivio<RecPc>("pc", AnnoAzienda, 1, Anno | PerRiportoAnno | Ridotti),
    archivio<RecPr>("pr", AnnoAzienda, 4, Anno),
    archivio<RecIv>("iv", AnnoAzienda, 5, Anno | Indici),
    archivio<RecIa>("ia", AnnoAzienda, 6, Anno | Ridotti),
    archivio<RecIc>("ic", AnnoAzienda, 7, Anno | Indici),
    archivio<RecPp>("pp", AnnoAzienda, 40, Anno | Indici),
    archivio<RecTt>("tt", AnnoAzienda, 25, Anno | Ridotti),
    archivio<RecXx>("xx", AnnoAzienda, 12, Anno, 32768),
    archivio<RecSi>("si", AnnoAzienda, 11, Anno | Ridotti),
    archivio<RecSd>("sd", AnnoAzienda, 17, Anno | PerRiportoAnno | Ridotti),
    archivio<RecSf>("sf", AnnoAzienda, 19, Anno | PerRiportoAnno | Ridotti),
    archivio<RecCc>("cc", AnnoAzienda, 35, Anno | PerRiportoAnno | Ridotti),
    archivio<RecCx>("cx", AnnoAzienda, 36, Anno | Ridotti),
    archivio<RecRa>("ra", AnnoAzienda, 37, Anno | Indici),
    // Reported under the withholding register's own label.
    archivio<RecKra>("kra", AnnoAzienda, ArchivioRegistroRitenute, Anno),
    // Created on first use; a year's deletion takes it with the database's remaining archives.
    archivio<RecBp>("bp", AnnoAzienda, 38, 0),
};

} // namespace

// The result points into the table: the caller must test it for nullptr and must not delete it.
const DescrittoreArchivio* descrittorearchivio(const QString& codice) {
    for (const auto& a : catalogo)
        if (codice.compare(QLatin1String(a.codice), Qt::CaseInsensitive) == 0) return &a;
    return nullptr;
}

// Unlike descrittorearchivio(), this compares case exactly: "kra" is found, "Kra" ends in the
// abort.
const DescrittoreArchivio& archiviocatalogo(const char* codice) {
    for (const auto& a : catalogo)
        if (std::strcmp(a.codice, codice) == 0) return a;
    std::abort();
}

std::span<const DescrittoreArchivio> catalogoarchivi() {
    return catalogo;
}

// Joins the parts with no separator, so cartella must already end with its own. With "dati/",
// "2024" and "01", "pc" gives "dati/202401pc", "ba" gives "dati/01ba" and "civa" gives
// "dati/civa"; parts that the archive's scope does not use are ignored.
QString nomearchivio(const DescrittoreArchivio& archivio, const QString& cartella,
                     const QString& anno, const QString& azienda) {
    const QString codice = QLatin1String(archivio.codice);
    switch (archivio.ambito) {
    case Installazione:
        return cartella + codice;
    case Azienda:
        return cartella + azienda + codice;
    case AnnoAzienda:
        return cartella + anno + azienda + codice;
    }
    // Reached only by a value outside the three scopes; the bare code is returned then.
    return codice;
}

// The loop proves that each archive of the operation is listed exactly once, but it cannot see
// surplus codes; the final count does. For PerRiportoAnno the catalogue gives pc, sd, sf and cc: a
// list that also names "cx" passes the loop and fails because 4 is not 5.
bool tabellacoerente(OperazioneCatalogo operazione, std::span<const char* const> codici) {
    size_t presi = 0;
    for (const auto& a : catalogo) {
        if (!a.prende(operazione)) continue;
        ++presi;
        if (std::count_if(codici.begin(), codici.end(),
                          [&a](const char* c) { return std::strcmp(c, a.codice) == 0; }) != 1)
            return false;
    }
    return presi == codici.size();
}

void verificatabella(OperazioneCatalogo operazione, std::span<const char* const> codici) {
    if (!tabellacoerente(operazione, codici)) std::abort();
}

// The option 32768 does not fit a signed 16-bit value: the cast turns it into -32768, which keeps
// the same bits (0x8000). The engine's return code is passed on unchecked, so the caller has to
// look at it.
int16_t creadalcatalogo(const DescrittoreArchivio& archivio, const QString& nome) {
    return VmxCreate(nome.toStdString(), static_cast<int16_t>(archivio.lunghezzachiave),
                     static_cast<int16_t>(archivio.opzioni), 0, 0, archivio.descrittore);
}
