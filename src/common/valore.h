// The number at the start of a text, read the way the registers' texts hold numbers: blanks
// skipped, an optional sign, digits and a decimal point; whatever follows is ignored, and a
// text with no number there is 0 ("00012" is 12, "22" is 22, "4.5" is 4.5, "" is 0).
#pragma once

#include <QString>

double valoretesto(const QString& testo);

// The number as such texts write it: no leading blank, a point for decimals ("22", "4.5").
QString testovalore(double valore);
