// Checks of the Italian tax identifiers, run as the user leaves their box. They only warn:
// nothing is stopped, nothing is returned. Callers send a text of 11 characters to
// controllapartitaiva and any other text to controllacodicefiscale.
#pragma once

#include <QString>

// The sixteen-character personal tax code; a code of 16 characters is upper-cased in the
// caller's variable.
void controllacodicefiscale(QString& codice);

// The eleven-digit VAT number, also the tax code of companies and bodies.
void controllapartitaiva(const QString& codice);
