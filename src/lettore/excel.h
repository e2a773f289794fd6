// The reader program's work on an old binary workbook with freexl, within the bounds of a sheet,
// checked on what the file declares before the library takes room for it. Each answers into
// the reader's answer as librixls.h reads it, and is false when it could not be written. What
// the library took is left for the end of the process.
#pragma once

#include "common/librixls.h"

// The sheet at indice, or the first named nome.
bool leggilibro(RispostaXls& risposta, const QByteArray& file, int indice,
                const QString* nome = nullptr);
// The workbook kept open: the names of its sheets answered, then each sheet named by a line of
// the standard input, until its end (CartellaXls).
bool servilibro(const QByteArray& file);
