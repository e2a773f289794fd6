// Movements of the bank accounts and the cash ("cx") and the balances they move ("cc").
//
// Every writer of a movement goes through here, so that a movement and its balance are never
// apart. The caller:
//   1. takes the "mcc" lock with bloccacontatore (after the "iv" lock, before the due-date
//      counters), and opens "cx" and "cc" (apricx, apricc) and "pr";
//   2. begins one vmx::Transaction of the company year;
//   3. calls scrivimovimento / cancellamovimento, and rolls back when one answers a failure;
//   4. commits, then releases the lock with sbloccacontatore.
// The counter and the balance are read and rewritten inside that transaction. A failure is
// reported through erroriarchivio and statoarchivio keeps its status; after the caller's
// rollback nothing of it stays behind.
//
// An account's balance (RecCc field 11) is its debits less its credits: stored as an exact
// cent value, computed in fixed point.
#pragma once

#include "common/money.h"
#include "common/rec_cassa.h"

#include <QString>
#include <cstdint>

struct Movimento {
    QString conto; // RecCc key; "99999" is the cash
    QString data;  // yyyymmdd
    QString descrizione;
    Importo dare;  // money in
    Importo avere; // money out
};

// The error report's positions of the caller's steps.
struct PosizioniMovimento {
    int16_t contatore = 1137; // the counter read; its write reports at the next position
    int16_t movimento = 1148; // the movement's insert or delete
    int16_t letturaconto = 1147;
    int16_t scritturaconto = 1152;
};

// Debit and credit as they are stored: rounded to cents, never negative (a negative amount
// entering is an amount leaving, and the other way round).
void normalizzamovimento(Importo& dare, Importo& avere);

// Takes the next "mcc" number (past any key already in "cx"), inserts the movement under it
// and moves its account's balance. Answers the movement's key ("00000042"), or "" on failure
// (an unknown account among them).
QString scrivimovimento(const Movimento& movimento, const PosizioniMovimento& posizioni = {});

// Deletes the movement of that key and takes its amounts back out of its account's balance;
// letturacx then holds the movement deleted. false on failure, a missing movement included.
bool cancellamovimento(const QString& chiave,
                       const PosizioniMovimento& posizioni = {8502, 8502, 8503, 8504});

// Whether a record was written by the save that wrote the movement of that key: the collection
// or payment of the register (RecPp field 21) and the due dates it closed (field 9) keep it.
inline bool pagatocon(const RecPp& voce, const QString& movimento) {
    return voce.movimento == movimento;
}
inline bool pagatocon(const RecSd& scadenza, const QString& movimento) {
    return scadenza.scd_movimento == movimento;
}
inline bool pagatocon(const RecSf& scadenza, const QString& movimento) {
    return scadenza.sfd_movimento == movimento;
}
