// The invoice window's only reads of the archives: the number proposed from the separate sales
// series, the check that a number is not an issued document already, and the buyer's data from
// the chart of accounts.
#pragma once

#include "einvoice/statofattura.h"

// The separate register numbers with "2" and four digits.
inline constexpr int numeromassimo = 9999;

// Proposes the counter "fv2" plus one when the number's value is 0; an unreadable counter is
// reported and proposes nothing.
void proponinumero(StatoFattura& s);

enum class EsitoNumero { Valido, FuoriIntervallo, Duplicato };
// The check of the number when its box is left: a number outside 0 to 9999 is refused with its
// message; one that an issued document of the year carries (as a credit note when the document
// kind is TD04) is refused with "Numero già registrato" and its value becomes 0, so that the
// box proposes again. The value 0 is never looked up.
EsitoNumero controllanumero(StatoFattura& s);

// Fills the buyer's boxes from the account named exactly as Text201; false, and nothing
// changed, when there is none.
bool compilacommittente(StatoFattura& s);
