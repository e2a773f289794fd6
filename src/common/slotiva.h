// The 25 slots of the VAT code table "civa", under the keys "0", then "01".."24", as the
// registers and the settlement total by them.
#pragma once

#include "common/rec_installazione.h"

#include <QString>
#include <array>
#include <cstdint>

// The key of slot 0..24.
QString chiaveslotiva(int slot);

// A slot as read: the status of its read (1 when the table holds no such key) and its record.
struct SlotIva {
    int16_t stato = 0;
    RecCiva voce;
};

// The slots through hciva, in one read of one state of the table: a read that fails gives every
// slot its status. letturaciva is left with the last slot found, as the slots' own reads leave it.
std::array<SlotIva, 25> leggislotiva();
