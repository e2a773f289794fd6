// The import program's own state besides its archives.
#pragma once

#include <QString>
#include <array>
#include <functional>

namespace importa {

// The row handed to the registration window: slots 1 to 12 name, second name line, address,
// city, province, postcode, VAT number, tax code, phone, fax, e-mail, notes.
inline std::array<QString, 51> rigaimportazione;

// Set once the user has ended the program from a window: the row loop stops and nothing more is
// shown.
inline bool programmaterminato = false;

// Ends the program; tests put a hook in its place.
void terminaprogramma();
void impostaterminazione(std::function<void()> azione);

} // namespace importa
