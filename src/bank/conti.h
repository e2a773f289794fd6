// Bank accounts and the cash account of "cc": the lists, registration, change, deletion and
// the situation of the balances. Each function opens "cc" (and "cx") for its own step only.
#pragma once

#include "common/money.h"

#include <QString>
#include <QStringList>
#include <vector>

struct RecCc;

inline const QString codicecassa = QStringLiteral("99999");

struct VoceConto {
    QString descrizione; // as index 1 holds it
    QString codice;
};

// Every account in description order; the cash account only when asked for.
std::vector<VoceConto> elencoconti(bool concassa);

// The boxes of the registration and change windows.
struct DatiConto {
    QString descrizione, indirizzo, citta, numero, abi, cab, telefono, libero, fax, note;
};

// True when an account of that description exists.
bool contoregistrato(const QString& descrizione);

// The account of that description (first 30 characters, as the lists hold it) into conto;
// false when there is none.
bool leggiconto(const QString& descrizione, RecCc& conto, QString& codice);

// Registers a new account at balance 0 under the next "conto" number, taken under its lock in
// the transaction that writes the account; numbers already in "cc" are passed over. Answers
// the code, or "" after a failure that erroriarchivio has reported.
QString registraconto(const DatiConto& dati);

enum class EsitoVariazioneConto { Variato, NonTrovato, Errore };
// Rewrites the account chosen by its list text with the boxes' data, keeping the balance it
// has at the moment of writing.
EsitoVariazioneConto variaconto(const QString& scelto, const DatiConto& dati);

enum class EsitoCancellazioneConto { Cancellato, Movimentato, NonTrovato, Errore };
// Deletes the account of that list text unless the year has movements of it; the check and
// the delete are one transaction.
EsitoCancellazioneConto cancellaconto(const QString& scelto);

// A formatted amount right-aligned in a column of that width; a longer one keeps its leftmost
// characters.
QString colonnaimporto(const QString& testo, int larghezza);
// "###,##0.00" in the Italian form.
QString importo2(Importo importo);

// The lines of the situation: the bank accounts with their subtotal, the cash, the total.
QStringList righesituazione();
