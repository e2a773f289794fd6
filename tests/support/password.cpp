// What the suites check of a stored password does not depend on the hash's cost; the program's
// own work factor stays iterazionipassword and is checked where it is asserted.
#include "mainwindow/password.h"

namespace {

constexpr int iterazioniprova = 1000;

[[maybe_unused]] const bool impostate = (impostaiterazionipassword(iterazioniprova), true);

} // namespace
