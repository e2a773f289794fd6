#include "common/valore.h"

#include <cmath>

double valoretesto(const QString& testo) {
    int i = 0;
    const int n = static_cast<int>(testo.size());
    while (i < n && (testo[i] == QLatin1Char(' ') || testo[i] == QLatin1Char('\t')))
        ++i;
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
    return QString::number(valore, 'g', 15);
}
