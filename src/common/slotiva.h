// The 25 slots of the VAT code table "civa", under the keys "0", then "01".."24", as the
// registers and the settlement total by them.
#pragma once

#include "common/rec_installazione.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The key of slot 0..24.
QString chiaveslotiva(int slot);

// Where each slot's read is reported, for erroriarchivio.
using PosizioniSlot = std::array<int16_t, 25>;
// prima, prima + 1, … prima + 24.
PosizioniSlot posizionidal(int16_t prima);

// The slots through hciva, in one read of one state of the table: a slot with a code, nullopt
// for a free slot or a failed read. A slot the table lacks is reported at its position, as a
// read of its own would report it; a read that fails is told once, at the first position, and
// left in statoarchivio, which is 0 after a whole read. letturaciva is left with the last slot
// found.
std::array<std::optional<RecCiva>, 25> leggislotiva(const PosizioniSlot& posizioni);

// The slot of each code as a row holds it: the first slot of the code, without regard to case,
// found once a run (a code entered in two slots counts once), -1 for none or no code.
class SlotCodici {
public:
    // From the slots as read, each with its code ("" for a free one).
    template <typename Slot> explicit SlotCodici(const std::array<Slot, 25>& slot) {
        for (size_t i = 0; i < slot.size(); ++i)
            maiuscoli_[i] = slot[i].codice.toUpper();
    }
    int slot(const std::string& codice);

private:
    std::array<QString, 25> maiuscoli_;
    // A register uses a handful of codes.
    std::vector<std::pair<std::string, int>> trovati_;
};
