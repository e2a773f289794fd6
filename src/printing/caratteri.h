// From a surface font to a Qt font. Pages are measured and drawn with the same font, sized in
// twips (a pixel size of 20 per point) and unhinted, so that the measures taken while
// composing hold on every device.
#pragma once

#include "printing/pagine.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <array>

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
    // The closest two lines stand without touching: the ink of letters, accents and digits,
    // from the tallest top to the lowest descender.
    double passominimo;
    double larghezzamassima; // widest glyph

    explicit MisureCarattere(const Carattere& carattere);
    double larghezza(const QString& testo) const;

private:
    // A fixed-pitch font's advances of the Latin-1 characters, where they add up to a text's
    // advance: a listing of thousands of pages is measured without laying out each line.
    std::array<double, 256> avanzamenti_{};
    bool persomma_ = false;
};
