// The reader program's work on an old binary workbook with freexl.
#pragma once

#include "common/librixls.h"

// The names of the sheets (indice < 0 and no nome), or the sheet at indice or the first named
// nome, within the bounds of a sheet, checked on what the file declares before the library
// takes room for it.
// The answer into risposta, as librixls.h reads it; false when it could not be written. What
// the library took is left for the end of the process.
bool leggilibro(RispostaXls& risposta, const QByteArray& file, int indice,
                const QString* nome = nullptr);
// The workbook kept open: the names of its sheets answered, then each sheet named by a line of
// the standard input, until its end (CartellaXls).
bool servilibro(const QByteArray& file);
