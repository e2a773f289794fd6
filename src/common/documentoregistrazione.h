// The document that a VAT registration's rows, its due dates and its collections or payments
// all name: the party's code, the document's number and its date. The working year goes on
// numbering its registrations after the next year was opened, whose counter starts only a
// little past it, so the two years' registers share numbers: a registration is taken back from
// its number only together with its document.
#pragma once

#include "common/rec_cassa.h"
#include "common/rec_iva.h"

#include <QString>
#include <string>
#include <string_view>

// One text for the party, number and date, the same whichever archive stores them: a number
// of digits alone loses its leading zeros (the register keeps "00012", a collection saved with
// its invoice "12"), a date dd/mm/yyyy is taken as yyyymmdd.
std::string documentoregistrazione(std::string_view parte, std::string_view numero,
                                   std::string_view data);

std::string documentodi(const RecIv& riga);
std::string documentodi(const RecIa& riga);
std::string documentodi(const RecSd& scadenza);
std::string documentodi(const RecSf& scadenza);
