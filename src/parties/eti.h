// The label sheet layout file ("eti"): twenty lines, one value a line, in the single-byte
// code page of the system (Windows-1252), each line ended by CR LF.
#pragma once

#include "printing/pagine.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <bitset>

// The twenty values, in the order of the file's lines. Lengths are millimetres.
struct LayoutEtichette {
    int tipocarta = 1;                  // 1: A4, 2: 11 inches, 3: 12 inches, 4: custom height
    double altezzapersonalizzata = 0.0; // the custom sheet height
    QString colonne;                    // the text of the columns box
    QString righe;                      // the text of the rows box
    double larghezza = 0.0;             // of a label
    double altezza = 0.0;               // of a label
    double marginesinistro = 0.0;
    double marginealto = 0.0;
    Carattere carattere;          // name, size, bold, italic, strikethrough, underline (lines 9-14)
    int allineamento = 6;         // 0-8, the cells' text alignment
    std::array<QString, 5> testi; // the typed label's lines
};

// The lines of the file whose value was read and applied: bit 0 is line 1.
using RigheEti = std::bitset<20>;

// Writes the file in one step: on any failure the message is shown, any file already there
// stays as it was, and the answer is false.
bool scrivieti(const QString& percorso, const LayoutEtichette& layout);

// The most the file is read at: five texts of at most 32,767 characters (their boxes' most), a
// byte each, a font's name and short numbers take under 200 KB.
inline constexpr qint64 massimofileeti = 2 * 1024 * 1024;

// Reads the file over the layout: each line that holds a valid value replaces that value; a
// line out of range or not a number, and every line past the end of a short file, leaves the
// value as it is. Answers the lines applied: none when the file cannot be read, or is not a
// regular file within massimofileeti, which is told (style 48, "Errore").
RigheEti leggieti(const QString& percorso, LayoutEtichette& layout);
