#include "common/slotiva.h"

#include "common/archivi.h"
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
    if (chiave.size() != 2 || !cifra(chiave[0]) || !cifra(chiave[1])) return -1;
    const int n = (chiave[0] - '0') * 10 + (chiave[1] - '0');
    return n >= 1 && n <= 24 ? n : -1;
}

} // namespace

std::array<SlotIva, 25> leggislotiva() {
    std::array<SlotIva, 25> slot;
    // Every key from "0" to "24" that the table holds: the slots and the few that are none.
    std::vector<vmx::Entry> voci;
    const int16_t stato = VmxGetRange(hciva, 0, "0", "24", 0, std::string(), voci);
    for (SlotIva& s : slot)
        s.stato = stato == 0 ? int16_t{vmx::NotFound} : stato;
    for (const vmx::Entry& voce : voci) {
        const int i = slotdellachiave(voce.primary);
        if (i < 0) continue;
        slot[static_cast<size_t>(i)] = {0, RecCiva::fromRecord(voce.record)};
        letturaciva = slot[static_cast<size_t>(i)].voce;
    }
    return slot;
}
