// The 25 rows of the VAT code table "civa" of the installation (hciva, open for the whole run):
// row 0 under the key "0", rows 1 to 24 under "01" to "24". A row with an empty code is free.
#pragma once

#include "common/rec_installazione.h"
#include "common/slotiva.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

constexpr int righetabellaiva = 25;

// The rows as stored; a row whose code is empty is nullopt and shows blank. A read that fails
// is told once (at posizionebase) and leaves its status in statoarchivio, 0 after a whole read.
std::array<std::optional<RecCiva>, righetabellaiva> leggitabellaiva(int16_t posizionebase);

// The save's refusal for the codes as typed: "Il codice a1 è stato inserito  2 volte" for the
// topmost non-empty code that appears more than once (compared in capitals), "" when none.
QString codiceivaripetuto(const std::array<QString, righetabellaiva>& codici);

// Checks the codes and rewrites all 25 rows in one transaction. False when refused (message
// shown); true once written, also when a write failed (reported, nothing kept).
bool registratabellaiva(const std::array<RecCiva, righetabellaiva>& righe);

// A rate as general number text with the decimal comma: 22 "22", 20.5 "20,5".
QString testoaliquota(double aliquota);
