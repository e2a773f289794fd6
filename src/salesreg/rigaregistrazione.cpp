/*
 * Builds the text lines that list purchase and sales registrations in fixed-width columns.
 * elencoregistrazioni opens the chosen register and elenco walks it by index from a starting date;
 * each record goes through its rigaregistrazione overload, which hands its fields to componi, so
 * both registers share one layout. Account names are read through hpc, which nothing here opens,
 * so it must be open beforehand.
 */
#include "salesreg/rigaregistrazione.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/money.h"
#include "common/rec_conti.h"
#include "common/rec_iva.h"
#include "common/shared.h"

namespace {

// Two decimals with the comma, no thousands separator; blank when 0.
QString importo(double valore, int larghezza) {
    const Importo i = Importo::dadouble(valore);
    // Tested after rounding, so an amount too small to show gives blanks and not a zero.
    if (i.arrotondato() == Importo()) return QString(larghezza, QLatin1Char(' '));
    // 1234.5 in a width of 10 gives three blanks and "1234,50". A longer text is not cut and
    // pushes the later columns right.
    return formattaimporto(i).remove(QLatin1Char('.')).rightJustified(larghezza, QLatin1Char(' '));
}

// The record's own text serves only when it names no account. An account that cannot be read gives
// an empty description, and the line is still built.
QString descrizione(const QString& conto, const QString& propria) {
    if (conto.isEmpty()) return propria;
    RecPc voce;
    if (leggirecord(hpc, 0, vmx::ModeEqual, conto, voce) != 0) return QString();
    return voce.descrizione;
}

// Both overloads fill this by position, so the order of the fields matters: the three amounts are
// all doubles, and a swap would still compile.
struct Pezzi {
    QString data, numero, datadocumento, conto, propria;
    double imponibile, iva, altro;
    QString codiceiva, registrazione;
};

QString componi(const Pezzi& p, int larghezzaimponibile) {
    const QLatin1Char blank(' ');
    QString riga = p.data.leftJustified(10, blank, true);
    // The conversion drops leading zeros, so "00123" shows as 123; a text that is not a number
    // shows as 0.
    riga += QString::number(p.numero.toLongLong()).rightJustified(8, blank);
    riga += blank;
    riga +=
        p.datadocumento.isEmpty() ? QString(10, blank) : p.datadocumento.leftJustified(10, blank);
    riga += QString(3, blank);
    // A longer description is cut: the columns after it stay where the heading names them.
    riga += descrizione(p.conto, p.propria).leftJustified(30, blank, true);
    riga += importo(p.imponibile, larghezzaimponibile);
    riga += QString(4, blank);
    riga += p.codiceiva.leftJustified(3, blank, true);
    riga += importo(p.iva, 11);
    riga += importo(p.altro, 11);
    riga += QString(6, blank);
    riga += p.registrazione;
    // Qt controls that take "&" as a shortcut mark show "&&" as one "&". The doubling comes after
    // the padding, so it lengthens the string but not the columns as displayed.
    return riga.replace(QLatin1String("&"), QLatin1String("&&"));
}

} // namespace

QString rigaregistrazione(const RecIa& r, int larghezzaimponibile) {
    return componi({r.data_registrazione, r.protocollo, r.data_documento, r.fornitore, r.causale,
                    r.imponibile, r.iva, r.importo_indetraibile, r.codice_iva,
                    r.numero_registrazione},
                   larghezzaimponibile);
}

QString rigaregistrazione(const RecIv& r) {
    return componi({r.data_registrazione, r.numero_documento, r.data_documento, r.cliente,
                    r.annotazione, r.imponibile, r.iva, r.importo_aggiuntivo, r.codice_iva,
                    r.numero_registrazione},
                   10);
}

namespace {

// A positioned read at the start, then next reads to the end of the register.
template <typename R, typename F>
QStringList elenco(int32_t handle, int16_t indice, const QString& dalla, QString R::*chiave,
                   F riga) {
    QStringList righe;
    R letta;
    if (leggirecord(handle, indice, vmx::ModeEqual, dalla, letta) == 0) righe.append(riga(letta));
    // Runs even when the first read found nothing. The first eight characters of the key are
    // compared as text, which for yyyymmdd is date order: from "20240301", a key beginning
    // "20240228" is left out. The first nonzero status ends the list.
    while (leggirecord(handle, indice, vmx::ModeNext, QString(), letta) == 0)
        if ((letta.*chiave).left(8) >= dalla) righe.append(riga(letta));
    return righe;
}

} // namespace

// When the register does not open the list comes back empty, and the close is called all the same.
QStringList elencoregistrazioni(Registro registro, const QString& dalla, int larghezzaacquisti) {
    QStringList righe;
    if (registro == Registro::Acquisti) {
        apriia();
        if (statoarchivio == 0)
            righe = elenco(hia, 14, dalla, &RecIa::data_protocollo,
                           [&](const RecIa& r) { return rigaregistrazione(r, larghezzaacquisti); });
        chiudiia();
    } else {
        apriiv();
        if (statoarchivio == 0)
            righe = elenco(hiv, 13, dalla, &RecIv::data_numero,
                           [](const RecIv& r) { return rigaregistrazione(r); });
        chiudiiv();
    }
    return righe;
}
