/*
 * Sets the run's fixed values; a month number indexes nomimesi directly, since the names go in at
 * 1 to 12 and index 0 stays empty.
 */
#include "common/shared.h"

void impostacostanti() {
    static const char* const mesi[] = {"Gennaio",   "Febbraio", "Marzo",    "Aprile",
                                       "Maggio",    "Giugno",   "Luglio",   "Agosto",
                                       "Settembre", "Ottobre",  "Novembre", "Dicembre"};
    for (int i = 0; i < 12; ++i)
        nomimesi[i + 1] = QString::fromUtf8(mesi[i]);
    nomeutente = QStringLiteral("amministratore");
    importieuro = 1;
}
