// The cash or bank movement of a document collected with its registration, and the balance it
// raises, written inside the save's transaction.
#pragma once

#include "common/money.h"

#include <QString>

struct MovimentoIncasso {
    QString chiave;      // from counter "mcc", eight digits
    QString conto;       // "99999" cash, or the bank account's code
    QString data;        // yyyymmdd
    QString descrizione; // "Incasso " and the client's name
    Importo entrata;     // a negative collection enters as money out
};

// False on failure (reported); the caller rolls back.
bool scrivimovimentoincasso(const MovimentoIncasso& movimento);
