/*
 * Loads and stores print layouts as a header record, numbered field records and numbered column
 * records, tied together by keys built from the layout's name. Reading goes through the shared
 * letturamodulo2 buffers and copies each record out before the next read overwrites it. Both
 * directions report through the global statoarchivio. The remaining functions translate stored
 * colours and captions into the values that drawing uses.
 */
#include "printing/moduli.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/rec_installazione.h"
#include "common/shared.h"

#include <algorithm>
#include <cmath>

namespace {

// Colours are stored as floats; a printed colour is the nearest whole value.
double intero(double colore) {
    // NaN and infinities become 0, as rounding would leave them unchanged.
    return std::isfinite(colore) ? std::round(colore) : 0.0;
}

} // namespace

QString chiavemodulo(const QString& nome) {
    return nome.left(40).trimmed();
}

// "Fattura" with 7 gives "Fattura007", and chiavecolonnamodulo gives "Fattura07". Only the literal
// goes through arg, so a "%1" within the name stays as it is. The width is a minimum, which is why
// campimassimi and colonnemassime stay within three and two digits.
QString chiavecampomodulo(const QString& chiave, int numero) {
    return chiave + QStringLiteral("%1").arg(numero, 3, 10, QLatin1Char('0'));
}

QString chiavecolonnamodulo(const QString& chiave, int numero) {
    return chiave + QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0'));
}

bool leggimodulo(const QString& nome, ModuloCaricato& modulo) {
    const QString chiave = chiavemodulo(nome);
    statoarchivio = leggirecord(hmodulo2, 0, vmx::ModeEqual, chiave, letturamodulo2);
    // The caller's modulo is still untouched here, and statoarchivio keeps the failing status.
    if (statoarchivio != 0) return false;
    modulo = ModuloCaricato{};
    modulo.corpo = letturamodulo2;
    modulo.corpo.colore_bordi = intero(modulo.corpo.colore_bordi);
    for (int n = 1; n <= campimassimi; ++n) {
        statoarchivio = leggirecord(hmodulo2c, 0, vmx::ModeEqual, chiavecampomodulo(chiave, n),
                                    letturamodulo2c);
        // Fields are numbered without gaps, so the first failing read ends the list.
        if (statoarchivio != 0) break;
        RecModulo2c campo = letturamodulo2c;
        for (double* colore : {&campo.colore_carattere, &campo.colore_bordo, &campo.colore_sfondo,
                               &campo.linea_colore})
            *colore = intero(*colore);
        modulo.campi.push_back(std::move(campo));
    }
    for (int c = 1; c <= colonnemassime; ++c) {
        statoarchivio = leggirecord(hmodulo2r, 0, vmx::ModeEqual, chiavecolonnamodulo(chiave, c),
                                    letturamodulo2r);
        // Columns may have gaps, unlike fields: the entry stays empty and the next number is
        // tried.
        if (statoarchivio != 0) continue;
        RecModulo2r colonna = letturamodulo2r;
        colonna.colore_carattere = intero(colonna.colore_carattere);
        colonna.colore_sfondo = intero(colonna.colore_sfondo);
        modulo.colonne[c] = std::move(colonna);
    }
    // The loops usually end on a failed read, which must not look like a failure of the whole
    // load.
    statoarchivio = 0;
    return true;
}

int16_t scrivimodulo(const QString& nome, const ModuloCaricato& modulo) {
    const QString chiave = chiavemodulo(nome);
    int16_t primo = 0;
    // Keeps the first failure while the writing goes on: statuses 0, 5, 0 answer 5. Records
    // written before or after a failure stay in the archives.
    const auto esito = [&primo](int16_t stato) {
        statoarchivio = stato;
        if (primo == 0) primo = stato;
    };
    esito(scrivirecord(hmodulo2, chiave, modulo.corpo, vmx::PutInsert));
    const int campi = std::min<int>(static_cast<int>(modulo.campi.size()), campimassimi);
    for (int n = 1; n <= campi; ++n) {
        RecModulo2c campo = modulo.campi[n - 1];
        // The number follows the position in campi, whatever the record held, so that it agrees
        // with its key.
        campo.numero = static_cast<int16_t>(n);
        esito(scrivirecord(hmodulo2c, chiavecampomodulo(chiave, n), campo, vmx::PutInsert));
    }
    // The count comes from the record, and the clamp keeps the index within colonne.
    const int colonne = std::clamp<int>(modulo.corpo.colonne, 0, colonnemassime);
    for (int c = 1; c <= colonne; ++c)
        esito(scrivirecord(hmodulo2r, chiavecolonnamodulo(chiave, c), modulo.colonne[c],
                           vmx::PutInsert));
    statoarchivio = primo;
    return primo;
}

uint32_t coloremodulo(double valore) {
    // Finiteness is checked first because llround has no defined result for NaN or infinity. 255.4
    // gives 0x0000FF, which is red, and 16777216 wraps to 0 under the mask.
    return std::isfinite(valore) ? static_cast<uint32_t>(std::llround(valore)) & 0xFFFFFF : 0;
}

// Captions must match exactly, case included; any other text gives nullopt and leaves the choice
// to the caller.
std::optional<BordoTabella> bordocampomodulo(const QString& testo) {
    if (testo == QLatin1String("Nessuno")) return BordoTabella::Nessuno;
    if (testo == QLatin1String("Tutti")) return BordoTabella::Tutti;
    if (testo == QLatin1String("In basso")) return BordoTabella::SoloSotto;
    if (testo == QLatin1String("In alto")) return BordoTabella::SoloSopra;
    if (testo == QLatin1String("In alto/basso")) return BordoTabella::SopraSotto;
    return std::nullopt;
}

// Shares only "Nessuno" and "Tutti" with the field borders; "In basso" gives nullopt here.
std::optional<BordoTabella> grigliacorpomodulo(const QString& testo) {
    if (testo == QLatin1String("Nessuno")) return BordoTabella::Nessuno;
    if (testo == QLatin1String("Tutti")) return BordoTabella::Tutti;
    if (testo == QLatin1String("Righe")) return BordoTabella::CorniceERighe;
    if (testo == QLatin1String("Colonne")) return BordoTabella::CorniceEColonne;
    return std::nullopt;
}
