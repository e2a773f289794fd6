/*
 * Copies the client and supplier accounts of one chart into another and then raises the account
 * counter, all in one transaction. copiaanagrafiche opens the archives, takes the counter's lock
 * and walks the source; clienteofornitore picks the records, and copia and comeqstring prepare the
 * record and its key. The shared statoarchivio decides whether the next step runs, and what was
 * opened or locked is released in reverse order.
 */
#include "siblingimport/copia.h"

#include "common/accesso.h"
#include "common/rec_conti.h"
#include "importarchivi/contatore.h"
#include "importarchivi/prx1.h"

#include <string>
#include <string_view>
#include <variant>

namespace {

// QString drops a byte-order mark at the start of a text; what went through it before must
// come out the same.
constexpr std::string_view marca = "\xEF\xBB\xBF";

// Only a text that starts with the mark pays for the conversion: the mark followed by "c" comes
// out as "c".
std::string comeqstring(std::string testo) {
    return testo.starts_with(marca) ? QString::fromStdString(testo).toStdString() : testo;
}

// Whether the record type would give back the source record unchanged: the chart's own layout,
// and no text that the conversion to QString changes.
bool passaintatto(const vmx::Record& r) {
    // Built once from an empty account; index() tells which type a field holds, so types are
    // compared, not values.
    static const vmx::Record modello = RecPc{}.toRecord();
    if (r.size() != modello.size()) return false;
    for (size_t i = 0; i < r.size(); ++i) {
        if (r[i].index() != modello[i].index()) return false;
        const auto* t = std::get_if<std::string>(&r[i]);
        if (t && t->starts_with(marca)) return false;
    }
    return true;
}

// The source record with its unused fields cleared, on the engine's record itself when the
// record type would give it back unchanged: 50,000 accounts do not go through QString twice.
vmx::Record copia(vmx::Record r) {
    // After this line the record has the layout of RecPc on either path, which the fixed positions
    // below rely on.
    if (!passaintatto(r)) r = RecPc::fromRecord(r).toRecord();
    for (size_t i = 19; i < 25; ++i) // fields 20 to 25
        r[i] = 0.0;
    // std::get throws if the field is not text, so the layout must be settled by now.
    for (size_t i = 32; i < 41; ++i) // fields 33 to 41
        std::get<std::string>(r[i]).clear();
    return r;
}

// The kind is field 11, position 10; a record too short or with no text there is passed over.
bool clienteofornitore(const vmx::Record& r) {
    const auto* campo = r.size() > 10 ? std::get_if<std::string>(&r[10]) : nullptr;
    if (!campo) return false;
    const std::string tipo = comeqstring(*campo);
    return tipo == "c" || tipo == "f";
}

} // namespace

bool copiaanagrafiche(const QString& chartorigine) {
    using namespace importa;
    int32_t hpcorigine = 0;
    statoarchivio = apri(chartorigine, hpcorigine);
    mostraerrorearchivio(2, 1, 23);
    if (statoarchivio != 0) return false;
    statoarchivio = apri(nomeannoazienda(QStringLiteral("PC")), hpc);
    mostraerrorearchivio(2, 1, 23);
    bool fatto = false;
    if (statoarchivio == 0) {
        apripr();
        const bool aperti = statoarchivio == 0;
        if (aperti && bloccaconto()) {
            statoarchivio = VmxBegin(hpc);
            mostraerrorearchivio(4, 1, 1160);
            if (statoarchivio == 0) {
                vmx::Snapshot lettura(hpcorigine);
                // stato follows the reading of the source and statoarchivio the writing, so the
                // end of the source is not taken for a failed write.
                int16_t stato = VmxBOF(hpcorigine, 1);
                vmx::Record origine;
                std::string trovata, chiave;
                while (stato == 0) {
                    stato = VmxGet(hpcorigine, 1, vmx::ModeNext, std::string(), trovata, chiave,
                                   origine);
                    if (stato != 0) break;
                    if (!clienteofornitore(origine)) continue;
                    statoarchivio =
                        VmxPut(hpc, comeqstring(chiave), copia(std::move(origine)), vmx::PutInsert);
                    // An account already in the target stays as it is and does not stop the copy.
                    if (statoarchivio == vmx::Duplicate) statoarchivio = 0;
                    if (statoarchivio != 0) break;
                }
                mostraerrorearchivio(4, 1, 1161);
                // NotFound is the normal end of the walk; another reading error moves to
                // statoarchivio, so neither counter nor commit follows.
                if (statoarchivio == 0 && stato != vmx::NotFound) {
                    statoarchivio = stato;
                    mostraerrorearchivio(5, 1, 1162);
                }
                if (statoarchivio == 0) {
                    RecPr contatore;
                    statoarchivio =
                        leggirecord(hpr, 0, vmx::ModeEqual, QStringLiteral("conto"), contatore);
                    if (statoarchivio == vmx::NotFound) statoarchivio = 0;
                    mostraerrorearchivio(5, 4, 1163);
                    // A counter at 1500 goes up to 20000, one at 20500 stays.
                    if (statoarchivio == 0 && contatore.valore < contodopocopia) {
                        RecPr nuovo;
                        nuovo.valore = contodopocopia;
                        statoarchivio = scrivirecord(hpr, QStringLiteral("conto"), nuovo,
                                                     vmx::PutInsertOrReplace);
                        mostraerrorearchivio(4, 4, 1164);
                    }
                }
                if (statoarchivio == 0) {
                    statoarchivio = VmxCommit(hpc);
                    mostraerrorearchivio(4, 1, 1165);
                    fatto = statoarchivio == 0;
                }
                // Reached with fatto false after a failed read, write or commit, so a partial copy
                // is undone before the lock is released.
                if (!fatto) VmxRollback(hpc);
            }
            sbloccaconto();
        }
        if (aperti) chiudipr();
        VmxClose(hpc);
        // The shared handle must not go on naming a closed archive.
        hpc = 0;
    }
    VmxClose(hpcorigine);
    return fatto;
}
