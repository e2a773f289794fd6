// Due dates of a registered document, from its client's or supplier's payment term.
#pragma once

#include "common/rec_installazione.h"

#include <QString>
#include <vector>

class CopiaAnnoSuccessivo;

// One instalment: its due date (yyyymmdd) and amount.
struct Rata {
    QString scadenza;
    double importo = 0.0;
    bool operator==(const Rata&) const = default;
};

// The instalments a term gives a document of that amount and date (yyyymmdd). A term without
// instalments, or a negative amount (a credit note), gives one due date on the document date
// with the whole amount. The amount is split to the cent and the first instalment takes the
// cents left over. A term with more than four instalments is split the same way.
std::vector<Rata> calcolarate(const RecCpag& termine, double importo, const QString& datadocumento);

// Writes one due date per instalment into "sd" (client accounts) or "sf" (supplier and agent
// accounts), each keyed by the next number of "scaclird" or "scafornrd". The account is found
// by name in "pc" and its term in "cpag" (letturapc and letturacpag are overwritten).
// The document's due dates are written all or none: the counter lock is held over one
// transaction of the company-year database, so the caller must hold no lock on the due-date
// counters and have no transaction open. A failure is reported by erroriarchivio and leaves
// neither due dates nor an advanced counter behind; statoarchivio then holds its status.
// Dates are yyyymmdd; datapagamento is empty for an open document.
void generascadenze(const QString& conto, double importo, const QString& numerodocumento,
                    const QString& datadocumento, const QString& datapagamento,
                    const QString& numeroregistrazione);

// The same inside the caller's transaction, for a save that writes the due dates with the rest
// of its registration: the caller holds the lock of the due-date counter of the account's kind
// (contatorescadenze) and has a transaction of the company-year database open; nothing is
// locked, begun or committed here. movimento is the key of the bank or cash movement written
// with the document ("" when none), kept in each due date. False when something failed: an
// archive error (reported, statoarchivio holds its status) or a term no longer registered
// (told to the user); the caller then rolls back. An account without a term writes nothing
// and answers true.
// A revision that replaces due dates the next year holds copies of passes that year's archive
// of the account's kind: each open due date written is copied there too, as the opening of
// that year carries one.
// A save that has read the account's term already (termineletto, with the other installation
// records it reads under one read lock of that database) passes it: when it is the term the
// account names, "cpag" is not read again. When the save read the account itself in the same
// transaction (conto, its name, not empty), the account is not read again either.
struct TermineLetto {
    QString codice;      // the term's description, as the account names it
    int16_t stato = -1;  // of the read of "cpag"; -1 when not read
    RecCpag termine;     // what it read, when stato is 0
    QString conto;       // the account's name as looked up, "" when not read
    QString codiceconto; // its code
    QString tipoconto;   // its type ("c", "f" ...)
};
struct NellaTransazione {};
bool generascadenze(const QString& conto, double importo, const QString& numerodocumento,
                    const QString& datadocumento, const QString& datapagamento,
                    const QString& numeroregistrazione, const QString& movimento, NellaTransazione,
                    const TermineLetto* letto = nullptr, CopiaAnnoSuccessivo* successivo = nullptr);

// Reads the term of that description from "cpag", which the caller holds open.
TermineLetto termineletto(const QString& codice);

// The counter that numbers the due dates of an account of that type ("c" clients: "scaclird";
// "f" suppliers and "ag" agents: "scafornrd"; "" for any other).
QString contatorescadenze(const QString& tipoconto);
