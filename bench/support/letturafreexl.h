// The baselines' read of an old workbook with freexl alone: its first sheet opened, and how many
// rows and columns it declares, for a walk of every cell; freexl_close ends it.
#pragma once

#include "cartella.h"

#include <QByteArray>
#include <freexl.h>

namespace {

const void* aprifreexl(const QByteArray& file, unsigned int& righe, unsigned short& colonne) {
    const void* xls = nullptr;
    check(freexl_open(file.constData(), &xls) == FREEXL_OK, "open");
    check(freexl_select_active_worksheet(xls, 0) == FREEXL_OK, "sheet");
    righe = 0;
    colonne = 0;
    freexl_worksheet_dimensions(xls, &righe, &colonne);
    return xls;
}

} // namespace
