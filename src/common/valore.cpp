#include "common/valore.h"

#include <cmath>

double valoretesto(const QString& testo) {
    int i = 0;
    const int n = static_cast<int>(testo.size());
    while (i < n && (testo[i] == QLatin1Char(' ') || testo[i] == QLatin1Char('\t')))
        ++i;
    const int inizio = i;
    const bool meno = i < n && testo[i] == QLatin1Char('-');
    if (i < n && (meno || testo[i] == QLatin1Char('+'))) ++i;
    // Up to 15 digits and no point, as numbers and codes are, make an exact whole number.
    double intero = 0.0;
    int cifre = 0;
    for (; i < n && cifre < 16 && testo[i] >= QLatin1Char('0') && testo[i] <= QLatin1Char('9');
         ++i, ++cifre)
        intero = intero * 10 + (testo[i].unicode() - u'0');
    if (cifre <= 15 && (i == n || testo[i] != QLatin1Char('.')))
        return cifre == 0 ? 0.0 : meno ? -intero : intero;
    i = inizio;
    QString numero;
    if (i < n && (testo[i] == QLatin1Char('-') || testo[i] == QLatin1Char('+')))
        numero += testo[i++];
    bool punto = false;
    for (; i < n; ++i) {
        const QChar c = testo[i];
        if (c.isDigit() && c.unicode() < 128)
            numero += c;
        else if (c == QLatin1Char('.') && !punto) {
            punto = true;
            numero += c;
        } else
            break;
    }
    bool ok = false;
    const double valore = numero.toDouble(&ok);
    return ok && std::isfinite(valore) ? valore : 0.0;
}

QString testovalore(double valore) {
    // A whole number of up to 15 digits is written alike by both; zero keeps its sign.
    if (valore != 0.0 && std::fabs(valore) < 1e15 && valore == std::trunc(valore))
        return QString::number(static_cast<qint64>(valore));
    return QString::number(valore, 'g', 15);
}
