// The print layout that comes with the installation, so that fee notes and invoices can be
// printed before the user has designed a layout of their own.
#pragma once

#include "printing/moduli.h"

#include <QString>

// Its name in "modulo2".
extern const QString nomemodulostandard;

// The layout: company heading, client block, number and date, a body of description and
// amount, VAT summary, pension-fund and withholding lines and the totals.
ModuloCaricato modulostandard();

// Creates "modulo2", "modulo2c" and "modulo2r" where missing and, when they hold no layout at
// all, writes the standard one. Run with the other installation archives at start-up.
void creamodulostandard();
