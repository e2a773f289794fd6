// Checks of the Italian tax identifiers, run as the user leaves their box (so a code stored
// before is shown as it is). They only warn: nothing is stopped, nothing is returned. A text of
// 11 characters goes to controllapartitaiva and any other text to controllacodicefiscale
// (controllacodicelasciato).
#pragma once

#include <QString>

// The sixteen-character personal tax code: letters and digits in their places (a digit may be
// its omocodia letter), a month letter, a day of 1-31 or 41-71 and the check letter. A code of
// 16 characters is upper-cased in the caller's variable.
void controllacodicefiscale(QString& codice);

// The eleven-digit VAT number, also the tax code of companies and bodies: eleven digits, the
// first seven not all zero, an office code (the eighth to tenth) the agency issues numbers from,
// and their check digit.
void controllapartitaiva(const QString& codice);

// A tax code box left: eleven characters are checked as a VAT number, any other text as a
// personal tax code; the caller's text is not changed.
void controllacodicelasciato(const QString& codice);

// The same checks in silence, for a text already upper-cased: the personal tax code of 16
// characters with its check letter, the VAT number with its office code and check digit.
bool codicefiscalecorretto(const QString& codice);
bool partitaivacorretta(const QString& codice);
