/*
 * Converts between length texts and twips: the suffix picks the factor, and one number reader
 * serves each branch, so separators and refusals work alike for all units.
 */
#include "printing/misure.h"

#include <cmath>

namespace {

// The number before the unit, with a point or a comma as the decimal separator.
bool leggiNumero(QStringView testo, double& valore) {
    if (testo.isEmpty()) return false;
    QString numero = testo.toString();
    // With both separators present, "1.234,5" becomes "1.234.5" and is refused.
    numero.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    valore = numero.toDouble(&ok);
    return ok && std::isfinite(valore);
}

} // namespace

Misura leggimisura(const QString& testo) {
    const QString t = testo.trimmed().toLower();
    Misura m;
    double numero = 0.0;
    if (t.endsWith(QLatin1String("mm"))) {
        if (!leggiNumero(QStringView(t).chopped(2).trimmed(), numero)) return m;
        // Multiplying before dividing keeps "15mm" at exactly 850.5.
        m.valore = numero * twipscentimetro / 10.0;
    } else if (t.endsWith(QLatin1String("cm"))) {
        if (!leggiNumero(QStringView(t).chopped(2).trimmed(), numero)) return m;
        m.valore = numero * twipscentimetro;
    } else if (t.endsWith(QLatin1Char('%'))) {
        if (!leggiNumero(QStringView(t).chopped(1).trimmed(), numero)) return m;
        m.percentuale = true;
        m.valore = numero / 100.0;
    } else {
        if (!leggiNumero(t, numero)) return m;
        m.valore = numero;
    }
    m.valida = true;
    return m;
}

double twipsdimisura(const QString& testo, double fallback) {
    const Misura m = leggimisura(testo);
    // A share has no length by itself, so "77%" gives the fallback, not 0.77 twips.
    return m.valida && !m.percentuale ? m.valore : fallback;
}

QString cm(double centimetri) {
    // Rounding to whole tenths first carries into the integer part: 9.96 gives 100 tenths, hence
    // "10.0cm".
    const double decimi = std::round(std::abs(centimetri) * 10.0);
    const long long interi = static_cast<long long>(decimi) / 10;
    const int decimo = static_cast<int>(static_cast<long long>(decimi) % 10);
    QString testo = QStringLiteral("%1.%2cm").arg(interi, 2, 10, QLatin1Char('0')).arg(decimo);
    // Testing the rounded tenths keeps -0.04 from printing as a negative zero.
    if (centimetri < 0 && decimi > 0) testo.prepend(QLatin1Char('-'));
    return testo;
}
