// The print settings of the run (caratterestampa ... marginealto in shared.h), taken from the
// installation parameters.
#pragma once

#include <QString>
#include <cstdint>

struct RecParam;

// A margin in millimetres as the print settings hold it: 15 gives "15mm".
QString marginemm(int16_t millimetri);

// Copies font, size, lines per page and the two margins of the record into the settings.
void impostaparametristampa(const RecParam& parametri);
