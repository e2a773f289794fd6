/*
 * Reduces a registration's document to one comparable key, and words the case where two years
 * cannot be told apart. The documentodi overloads differ only in the fields they read: each hands
 * party, number and date to documentoregistrazione, so records of different archives give equal
 * strings when they name the same document. Nothing is rejected, so an odd number or date still
 * yields a key. Only documentoincerto reads shared state, the working year in annolavoro.
 */
#include "common/documentoregistrazione.h"

#include "common/shared.h"

namespace {

std::string_view senzaspazi(std::string_view t) {
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    return t;
}

std::string testo(const QString& t) {
    return t.toStdString();
}

} // namespace

std::string documentoregistrazione(std::string_view parte, std::string_view numero,
                                   std::string_view data) {
    std::string d(senzaspazi(parte));
    // The separator keeps the fields apart: without it party "1" with number "23" and party "12"
    // with number "3" would both begin "123".
    d += '\x1f';
    numero = senzaspazi(numero);
    const bool cifre = !numero.empty() && numero.find_first_not_of("0123456789") == numero.npos;
    // One character that is not a digit keeps the zeros: "0012/A" stays whole, while "00012"
    // becomes "12" and "000" becomes empty.
    if (cifre)
        while (!numero.empty() && numero.front() == '0')
            numero.remove_prefix(1);
    d += numero;
    d += '\x1f';
    data = senzaspazi(data);
    // The length test comes first and keeps the indexes in range. 05/03/2024 gives 20240305;
    // 5/3/2024 is kept as typed.
    if (data.size() == 10 && data[2] == '/' && data[5] == '/') {
        d += data.substr(6, 4);
        d += data.substr(3, 2);
        d += data.substr(0, 2);
    } else {
        d += data;
    }
    return d;
}

std::string documentodi(const RecIv& r) {
    return documentoregistrazione(testo(r.cliente), testo(r.numero_documento),
                                  testo(r.data_documento));
}

std::string documentodi(const RecIa& r) {
    return documentoregistrazione(testo(r.fornitore), testo(r.numero_documento),
                                  testo(r.data_documento));
}

std::string documentodi(const RecSd& s) {
    return documentoregistrazione(testo(s.scd_cliente), testo(s.scd_num_fatt),
                                  testo(s.scd_data_fatt));
}

std::string documentodi(const RecSf& s) {
    return documentoregistrazione(testo(s.sfd_forn), testo(s.sfd_num_fatt), testo(s.sfd_data_fatt));
}

AnnoRegistrazione annoregistrazione(bool nellavoro, bool nelprecedente) {
    if (nellavoro && nelprecedente) return AnnoRegistrazione::Incerto;
    if (nellavoro) return AnnoRegistrazione::Lavoro;
    return nelprecedente ? AnnoRegistrazione::Precedente : AnnoRegistrazione::Nessuno;
}

QString documentoincerto(const QString& documento, bool vendite) {
    const QString precedente =
        QString::number(annolavoro.toInt() - 1).rightJustified(4, QLatin1Char('0'));
    // arg applies to the chosen sentence alone, before the joins, so a "%1" inside documento would
    // stay untouched.
    return documento +
           (vendite ? QStringLiteral(" risulta registrata con lo stesso numero nel registro iva "
                                     "delle vendite dell'anno %1 e in quello dell'anno %2")
                    : QStringLiteral(" risulta registrata con lo stesso numero nel registro iva "
                                     "degli acquisti dell'anno %1 e in quello dell'anno %2"))
               .arg(annolavoro, precedente) +
           QStringLiteral(": non si riconosce con certezza a quale appartenga.");
}
