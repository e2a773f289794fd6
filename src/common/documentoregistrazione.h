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

// The registration number a VAT row or a due date carries: "" in a due date typed by hand, or
// of a purchase registered by VAT code only.
inline const QString& registrazionedi(const RecIv& r) {
    return r.numero_registrazione;
}
inline const QString& registrazionedi(const RecIa& r) {
    return r.numero_registrazione;
}
inline const QString& registrazionedi(const RecSd& s) {
    return s.scd_registrazione;
}
inline const QString& registrazionedi(const RecSf& s) {
    return s.sfd_registrazione;
}

// Which year's registration a number and its document are, for a collection, a payment or a
// report that reads the registration back. Both years' registers may hold the document under
// that number (the same invoice registered in each): nothing tells which of the two it is, so
// neither is taken. A collection or payment of it is not registered, a report that would count
// it is not made, and the user is told which document it is (documentoincerto).
enum class AnnoRegistrazione { Nessuno, Lavoro, Precedente, Incerto };
AnnoRegistrazione annoregistrazione(bool nellavoro, bool nelprecedente);

// The sentence that tells it: the document as the message names it ("La fattura della
// scadenza"), of the sales registers or the purchase ones, in the working year and the one
// before.
QString documentoincerto(const QString& documento, bool vendite);

// Whether a VAT row or a due date is of the registration of that number ("" for one whose due
// dates carry none) and of that document (documentodi of its rows): another year's
// registration under the same number, or a due date of another document, is not.
template <typename R>
bool dellaregistrazione(const R& record, const QString& registrazione,
                        const std::string& documento) {
    return registrazionedi(record) == registrazione && documentodi(record) == documento;
}
