// The copy of the clients and suppliers of a company-year of the sibling edition into a
// company-year of this program.
#pragma once

#include <QString>

// The lowest value the counter "conto" keeps after a copy: the main program's new accounts take
// codes above it, away from the codes the copy brings in.
inline constexpr int32_t contodopocopia = 20000;

// The source chart is the archive name of the sibling's chart; the target is the company-year
// of importa::codiceazienda and importa::annolavoro. Every account of kind "c" or "f" not yet
// in the target goes in under its own key, fields 20 to 25 zero and 33 to 41 empty; the counter
// becomes contodopocopia unless it is higher. All in one transaction: false, nothing written,
// when an archive does not open or a write fails (reported), or the user gave up waiting for
// the counter.
bool copiaanagrafiche(const QString& chartorigine);
