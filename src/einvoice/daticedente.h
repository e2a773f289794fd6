// The invoice folders and the seller data file: page 1 of the invoice window kept per company
// and year in "SPxxx.spx", 27 lines in the Windows code page, so that the next invoice starts
// with the seller data last sent.
#pragma once

#include "einvoice/statofattura.h"

#include <QString>
#include <QStringList>
#include <vector>

// The stylesheet the installation puts in the data folder, copied beside the invoice files.
inline const QString fogliostile = QStringLiteral("fatturapa_v1.2.xsl");

// The most one of the files the invoice keeps in its "Dati" folder is read at: a line of the
// longest texts takes some kilobytes, so what holds more is not one the program wrote.
inline constexpr qint64 massimofiledati = 64LL * 1024 * 1024;

// The data folder's "FatturePA/" and the company and year: where the invoice files go.
QString cartellafatture();
// Its "Dati" folder's seller data file.
QString filedaticedente();

// One line of a saved file: a value in its form ("True"/"False" for an option, "1"/"0" for a
// check box, the index of a drop-down list, a box's text). A line break in a text is written as
// a blank, so that every later value keeps its line.
enum class FormaSalvata { Scelta, Spunta, Testo, Indice };
struct RigaSalvata {
    FormaSalvata forma;
    bool StatoFattura::*scelta = nullptr;
    QString StatoFattura::*testo = nullptr;
    int StatoFattura::*indice = nullptr;
    const QStringList& (*voci)() = nullptr;
};
RigaSalvata scelta(bool StatoFattura::*m);
RigaSalvata spunta(bool StatoFattura::*m);
RigaSalvata testo(QString StatoFattura::*m);
RigaSalvata indice(int StatoFattura::*m, const QStringList& (*voci)());
// The lines, each ended by CR LF.
QString testorighe(const StatoFattura& s, const std::vector<RigaSalvata>& righe);
// Reads the lines there are into their controls (a value a control refuses leaves it as it
// was); answers how many were read.
qsizetype leggirighe(StatoFattura& s, const std::vector<RigaSalvata>& righe,
                     const QStringList& linee);
// The 27 lines of page 1.
const std::vector<RigaSalvata>& righecedente();
// A file's lines, each ended by CR LF, LF or CR.
QStringList linee(const QString& testo);

// Makes the three folders and refreshes the stylesheet copy; every failure is passed over.
void creacartellefatturepa();

// Writes page 1 into the seller data file, whole, or leaves the previous file as it was. A line
// break in a value is written as a blank, so that every later value keeps its line. "" when
// saved, else why not, for the user (the file's path and the system's reason).
QString salvadaticedente(const StatoFattura& s);
// Puts the file's values into page 1 when it exists; the lines it lacks leave their controls
// as they were.
void caricadaticedente(StatoFattura& s);

// The window's state at opening: the company's seller data, the caption of LabelXXX, then the
// seller data file. The folders are made first.
StatoFattura aperturafattura();
