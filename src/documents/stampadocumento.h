// The print of an issued document through its print layout: the document stored in "xx",
// in copies to the printer or in the preview, and a document not yet stored in the preview
// alone.
#pragma once

#include "common/rec_documenti.h"
#include "documents/documento.h"

#include <QString>

// Prints the document stored under chiave (eight digits) copie times, each copy read again;
// tipo is the kind the print takes ("fv", "nc", "fp", "bv"). With anteprima each copy is shown
// in the preview first. An empty key, or one "xx" does not hold: beep, a message, nothing
// printed, false. A copy refused or gone nowhere (told) ends the print, false.
bool stampadocumento(const QString& chiave, const QString& tipo, int copie, bool anteprima = false);

// Shows the document in the preview as the window holds it, not stored: it can be looked at,
// not printed or saved as PDF.
void anteprimadocumento(const RecXx& documento, const QString& tipo);
// The same for the document as the window's boxes hold it, its client read by name.
void anteprimadati(const DatiDocumento& documento);
