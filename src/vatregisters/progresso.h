// The progress counters of the VAT registers in "pr": "regiv1" (sales), "regiv2" (the separate
// sales register), "regia1" (purchases). The value is the progressive number of the last entry
// printed definitively; the text the month printed ("01".."12") or, after a range print, its end
// date ("dd/mm/yyyy"): readers tell the two forms apart by the length.
#pragma once

#include <QString>
#include <cstdint>

struct ProgressoRegistro {
    bool letto = false; // the counter could be read
    int32_t valore = 0;
    QString testo;
};

// Reads the counter through hpr; the status is reported at (5, 4, posizione) when posizione is
// not 0.
ProgressoRegistro leggiprogresso(const QString& chiave, int16_t posizione);

// What the windows show beside "Ultimo mese stampato:": the month's name for a text of up to two
// characters (nothing for 0, a month out of range or an empty text), "fino al " and the date for
// a date, nothing otherwise.
QString testoprogresso(const QString& testo);

// Writes value and text in one transaction and flushes "pr"; the write is reported at
// (4, 4, posizione). True when it was stored.
bool scriviprogresso(const QString& chiave, int32_t valore, const QString& testo,
                     int16_t posizione);
