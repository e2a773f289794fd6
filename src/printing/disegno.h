// The one renderer of composed pages: the preview, the printer and the PDF writer all paint
// through it.
#pragma once

#include "printing/pagine.h"

#include <QPageLayout>
#include <QString>

class QPainter;
class QPrinter;

// Paints a page; the painter's user space must be twips from the paper's top-left corner.
void disegnapagina(QPainter& pittore, const Documento& documento, int indice);

// The page layout of the document: its paper (a standard size when it is one), orientation,
// no margins (the pages carry their own).
QPageLayout disposizionepagina(const Documento& documento);

// Every page into a PDF file; false when the file cannot be written.
bool scrivipdf(const QString& percorso, const Documento& documento);

// Every page onto a printer as it is set up (printer name or output file); false when the
// printer could not be opened or the job failed as far as Qt tells.
bool stampasu(QPrinter& stampante, const Documento& documento);
