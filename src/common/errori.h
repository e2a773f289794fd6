// The status check after every engine call, and the program log of the company and year.
#pragma once

#include "common/rec_catalogo.h" // the archive numbers

#include <QString>
#include <cstdint>

// Operations named in the report.
enum OperazioneArchivio : int16_t {
    OpCreazione = 1,
    OpApertura = 2,
    OpChiusura = 3,
    OpRegistrazione = 4,
    OpLettura = 5,
    OpCancellazione = 6,
    OpCancellazioneArchivi = 7,
};

// Reads statoarchivio: silent on 0; otherwise beeps, shows the status text (11, 12, 13, 14, 18),
// the four-line message (except for closes) and appends the facts to the program log. A write
// or commit stored while the disk reported an error (vmx::StoredDiskError) is done: a warning
// instead, logged, and statoarchivio becomes 0.
void erroriarchivio(int16_t operazione, int16_t archivio, int16_t posizione);

// For the callers that tell a failure in words of their own: a write or commit stored while the
// disk reported an error gets erroriarchivio's warning (statoarchivio becomes 0); any other status
// is left as it is, untold.
void avvisoarchivio(int16_t operazione, int16_t archivio, int16_t posizione);

// Appends the event in rigalog to the log "<cartelladati><annolavoro><codiceazienda>--.isx".
// Never reports: a log that cannot be written is not written.
void scrivilog();

QString testooperazione(int16_t operazione);
QString etichettaarchivio(int16_t archivio);

// A number as the program writes it into texts: a leading blank when not negative (" 13").
QString numerotesto(long numero);
