// The invoice folders and the seller data file: page 1 of the invoice window kept per company
// and year in "SPxxx.spx", 27 lines in the Windows code page, so that the next invoice starts
// with the seller data last sent.
#pragma once

#include "einvoice/statofattura.h"

#include <QString>

// The stylesheet the installation puts in the data folder, copied beside the invoice files.
inline const QString fogliostile = QStringLiteral("fatturapa_v1.1.xsl");

// The data folder's "FatturePA/" and the company and year: where the invoice files go.
QString cartellafatture();
// Its "Dati" folder's seller data file.
QString filedaticedente();

// Makes the three folders and refreshes the stylesheet copy; every failure is passed over.
void creacartellefatturepa();

// Writes page 1 into the seller data file, whole, or leaves the previous file as it was. A line
// break in a value is written as a blank, so that every later value keeps its line.
void salvadaticedente(const StatoFattura& s);
// Puts the file's values into page 1 when it exists; the lines it lacks leave their controls
// as they were.
void caricadaticedente(StatoFattura& s);

// The window's state at opening: the company's seller data, the caption of LabelXXX, then the
// seller data file. The folders are made first.
StatoFattura aperturafattura();
