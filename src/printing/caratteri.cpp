#include "printing/caratteri.h"

#include <algorithm>
#include <cmath>

QString famigliareale(const QString& nome) {
    const QString n = nome.trimmed().toLower();
    if (n == QLatin1String("courier new") || n == QLatin1String("courier"))
        return QStringLiteral("Liberation Mono");
    if (n == QLatin1String("arial") || n == QLatin1String("helvetica"))
        return QStringLiteral("Liberation Sans");
    if (n == QLatin1String("times new roman") || n == QLatin1String("times"))
        return QStringLiteral("Liberation Serif");
    if (n == QLatin1String("arial narrow")) return QStringLiteral("Liberation Sans Narrow");
    return nome.trimmed();
}

QFont fontqt(const Carattere& carattere) {
    QFont font(famigliareale(carattere.nome));
    const double punti = carattere.dimensione > 0 ? carattere.dimensione : 10.0;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(punti * 20.0))));
    font.setBold(carattere.grassetto);
    font.setItalic(carattere.corsivo);
    font.setStrikeOut(carattere.barrato);
    font.setUnderline(carattere.sottolineato);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    if (font.family().contains(QLatin1String("Mono"))) font.setStyleHint(QFont::TypeWriter);
    return font;
}

MisureCarattere::MisureCarattere(const Carattere& carattere)
    : font(fontqt(carattere)), metriche(font), ascendente(metriche.ascent()),
      interlinea(metriche.lineSpacing()), larghezzamassima(metriche.maxWidth()) {}
