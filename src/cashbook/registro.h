// The income and payment register ("pp") as the cash-basis books write it: one collection or
// payment, the due date it closes and its bank or cash movement, saved as one transaction.
#pragma once

#include "common/money.h"
#include "common/movimenti.h"
#include "common/rec_cassa.h"

#include <QString>
#include <optional>

// One save of a register window.
struct RegistrazioneCassa {
    RecPp voce;               // the entry as it is written; its key comes from counter "pp"
    bool cliente = true;      // the due date is a client's ("sd") or a supplier's ("sf")
    QString scadenza;         // key of the due date to close, "" for none
    bool conmovimento = true; // writes the movement (the other amounts may go without)
    Movimento movimento;      // account, date, description, debit and credit
};

enum class EsitoCassa {
    Registrata,
    ScadenzaPagata,       // the due date was settled meanwhile: nothing written
    ScadenzaMancante,     // the due date was deleted meanwhile: nothing written
    PagataAnnoSuccessivo, // the next year's copy of the due date is settled: nothing written
    Errore,               // an archive step failed (reported), a text or an amount could not
                          // be kept as it came, or the next year changed the due date's copy
                          // (told): nothing written
};

struct RisultatoCassa {
    EsitoCassa esito = EsitoCassa::Errore;
    QString chiavepp;
    QString chiavemovimento;
};

// Takes "mcc" under its lock, then in one transaction: the movement and its balance, the due
// date closed with the payment date and the movement's key (read again and refused when it is
// already paid), the next year's open copy of it removed (refused when that copy is settled, or
// changed there: what that year changed is not taken away unasked), the entry under the next
// free number of "pp". Opens and closes what it uses.
RisultatoCassa registracassa(const RegistrazioneCassa& registrazione);

// The message for a refusal of registracassa ("" for a registration or an archive error,
// which erroriarchivio has shown).
QString messaggioesito(EsitoCassa esito);

// The movement of a collection or payment of that amount: a collection is money in, a payment
// money out; the movement writer turns a negative amount to the other side.
Movimento movimentodi(bool incasso, Importo importo, const QString& conto, const QString& data,
                      const QString& descrizione);

// Field 3 of an entry: the number left-aligned in 16 (cut at 16), the date, the party.
QString ordinamentopp(const QString& numero, const QString& data, const QString& parte);

// The check of a due date against the invoice it belongs to.
// Fallita: a read failed, and was reported. Incerta: this year's register and the previous
// year's both hold the due date's document under its registration number (told to the user).
enum class ControlloFattura { Intera, Parziale, NonTrovata, Fallita, Incerta };

struct FatturaScadenza {
    ControlloFattura esito = ControlloFattura::NonTrovata;
    RecPp voce;                 // the entry of a whole invoice (origin 0), dates aside
    Importo importoatteso;      // what the due date of the whole invoice holds
    QString contoregistrazione; // the revenue or cost account of its first row
};

// Reads the due date of that key and its registration in "iv" or "ia": the rows of its number
// and of its party and document (number and date), this year's or the previous year's, which
// share registration numbers. Whole when the amount is, to the cent, the invoice's total
// (less its VAT for a split-payment invoice or a reverse-charge purchase). The entry takes the
// VAT of every row and, as paid, the document's total.
FatturaScadenza controllascadenza(bool cliente, const QString& chiavescadenza, Importo importo);

// Deletes the entry of that key and nothing else, in one transaction, when it still reads as
// caricata (otherwise the user is told another workstation changed or deleted it); false when
// nothing was deleted.
bool cancellavocepp(const QString& chiave, const RecPp& caricata);
