// Measures handed to a page surface: texts with a unit ("15mm", "02.5cm", "77%") or plain
// numbers of twips. Pages are laid out in twips, 1440 to the inch and, as the layouts count
// them, 567 to the centimetre.
#pragma once

#include <QString>

inline constexpr double twipspollice = 1440.0;
inline constexpr double twipscentimetro = 567.0;
inline constexpr double twipspunto = 20.0; // 72 points to the inch
// A picture's own size: its pixels at 96 to the inch.
inline constexpr double twipspixelimmagine = twipspollice / 96.0;

struct Misura {
    bool valida = false;
    bool percentuale = false; // valore is a share of a picture's own size, 0.77 for "77%"
    double valore = 0.0;      // twips, or the share
};

// "15mm", "02.5cm", "77%", "1440": the unit is a suffix, the decimal separator a point (a
// comma is taken as a point too); blanks around are ignored. Anything else is not valid.
Misura leggimisura(const QString& testo);

// Twips of a length text, fallback when the text is not a length (a percentage is not).
double twipsdimisura(const QString& testo, double fallback = 0.0);

// Centimetres as the surface takes them: the number by the pattern "00.0" (at least two
// integer digits, one decimal, rounded half away from zero), a point whatever the locale,
// then "cm": cm(2.5) is "02.5cm".
QString cm(double centimetri);
