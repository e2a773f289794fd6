#include "printing/caratteri.h"

#include <QFontInfo>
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

namespace {

// The characters a text may hold to be measured by its characters' advances: the soft hyphen
// has an advance of its own but none in a line.
bool latino(char16_t c) {
    return c >= 0x20 && c <= 0xFF && (c < 0x7F || c >= 0xA0) && c != 0xAD;
}

} // namespace

MisureCarattere::MisureCarattere(const Carattere& carattere)
    : font(fontqt(carattere)), metriche(font), ascendente(metriche.ascent()),
      interlinea(metriche.lineSpacing()),
      passominimo(std::min(interlinea, metriche
                                           .tightBoundingRect(QStringLiteral(
                                               "bdfhklgjpqy\u00E0\u00E8\u00E9\u00EC\u00F2"
                                               "\u00F90123456789()[]|"))
                                           .height())),
      larghezzamassima(metriche.maxWidth()) {
    if (!QFontInfo(font).fixedPitch()) return;
    // Every character once, and the pairs a font may join into one glyph: where their laid out
    // advance is not the sum of theirs, every text is laid out.
    QString prova = QStringLiteral("fi fl ff ffi -> => != == <= >= :: www ... -- ** /* */ Th");
    for (char16_t c = 0x20; c <= 0xFF; ++c)
        if (latino(c)) prova += QChar(c);
    double somma = 0.0;
    for (char16_t c = 0x20; c <= 0xFF; ++c)
        if (latino(c)) avanzamenti_[c] = metriche.horizontalAdvance(QChar(c));
    for (QChar c : prova)
        somma += avanzamenti_[c.unicode()];
    persomma_ = metriche.horizontalAdvance(prova) == somma;
}

double MisureCarattere::larghezza(const QString& testo) const {
    if (!persomma_) return metriche.horizontalAdvance(testo);
    double somma = 0.0;
    for (QChar c : testo) {
        if (!latino(c.unicode())) return metriche.horizontalAdvance(testo);
        somma += avanzamenti_[c.unicode()];
    }
    return somma;
}
