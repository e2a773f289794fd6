// From a surface font to a Qt font. Pages are measured and drawn with the same font, sized in
// twips (a pixel size of 20 per point) and unhinted, so that the measures taken while
// composing hold on every device.
#pragma once

#include "printing/pagine.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

// The installed family for a font name: the Windows fonts the parameters offer map to their
// metric-compatible Liberation fonts; other names pass as they are.
QString famigliareale(const QString& nome);

QFont fontqt(const Carattere& carattere);

// What composing needs of a font, in twips.
struct MisureCarattere {
    QFont font;
    QFontMetricsF metriche;
    double ascendente;
    double interlinea;
    double larghezzamassima; // widest glyph

    explicit MisureCarattere(const Carattere& carattere);
    double larghezza(const QString& testo) const { return metriche.horizontalAdvance(testo); }
};
