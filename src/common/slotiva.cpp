/*
 * Loads the VAT code table into an array indexed by slot number, and finds the slot of a code held
 * in a row. leggislotiva fetches the key range in one call, places each record by its key, then
 * reports the 25 slots in order through statoarchivio and erroriarchivio. SlotCodici works from an
 * array already read and remembers each answer it gives.
 */
#include "common/slotiva.h"

#include "common/archivi.h"
#include "common/errori.h"
#include "common/shared.h"
#include "engine/vmx.h"

#include <string>
#include <vector>

QString chiaveslotiva(int slot) {
    return slot == 0 ? QStringLiteral("0") : QString::asprintf("%02d", slot);
}

namespace {

// The slot whose key is chiave, -1 for none.
int slotdellachiave(const std::string& chiave) {
    if (chiave == "0") return 0;
    const auto cifra = [](char c) { return c >= '0' && c <= '9'; };
    // The range compares keys as text, so "1" or "1A" also falls between "0" and "24"; only two
    // digits make a slot.
    if (chiave.size() != 2 || !cifra(chiave[0]) || !cifra(chiave[1])) return -1;
    const int n = (chiave[0] - '0') * 10 + (chiave[1] - '0');
    // "00" comes to 0 and is turned away: slot 0 is keyed "0" alone.
    return n >= 1 && n <= 24 ? n : -1;
}

} // namespace

PosizioniSlot posizionidal(int16_t prima) {
    PosizioniSlot p{};
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<int16_t>(prima + static_cast<int>(i));
    return p;
}

std::array<std::optional<RecCiva>, 25> leggislotiva(const PosizioniSlot& posizioni) {
    // Every key from "0" to "24" that the table holds: the slots and the few that are none.
    std::vector<vmx::Entry> voci;
    const int16_t stato = VmxGetRange(hciva, 0, "0", "24", 0, std::string(), voci);
    std::array<std::optional<RecCiva>, 25> slot;
    if (stato != 0) {
        // One read of the whole table: its failure is told once, at the first slot's position.
        statoarchivio = stato;
        erroriarchivio(OpLettura, 9, posizioni[0]);
        // Set again so that the caller finds the read's status whatever the report left there.
        statoarchivio = stato;
        return slot;
    }
    std::array<int16_t, 25> stati;
    // A slot starts as missing and turns to 0 only when its key turns up below.
    stati.fill(vmx::NotFound);
    for (const vmx::Entry& voce : voci) {
        const int i = slotdellachiave(voce.primary);
        if (i < 0) continue;
        const auto s = static_cast<size_t>(i);
        stati[s] = 0;
        letturaciva = RecCiva::fromRecord(voce.record);
        // A record with an empty code counts as found, so no missing slot is reported, yet its
        // slot stays nullopt.
        if (!letturaciva.codice.isEmpty()) slot[s] = letturaciva;
    }
    for (size_t i = 0; i < slot.size(); ++i) {
        statoarchivio = stati[i];
        erroriarchivio(OpLettura, 9, posizioni[i]);
    }
    statoarchivio = 0;
    return slot;
}

int SlotCodici::slot(const std::string& codice) {
    if (codice.empty()) return -1;
    // Remembered by the exact bytes: "a1" and "A1" are two entries with the same slot. A code with
    // no slot is remembered too, as -1.
    for (const auto& [letto, slot] : trovati_)
        if (letto == codice) return slot;
    const QString c = QString::fromStdString(codice).toUpper();
    int trovato = -1;
    for (size_t i = 0; i < maiuscoli_.size() && trovato < 0; ++i)
        if (!maiuscoli_[i].isEmpty() && maiuscoli_[i] == c) trovato = static_cast<int>(i);
    trovati_.emplace_back(codice, trovato);
    return trovato;
}
