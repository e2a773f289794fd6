// The self-invoice of a reverse-charge or intra-EU purchase: the row of the sales VAT register
// "iv" (document kind 1) that charges the VAT the supplier did not, with its typed row, written
// in the same transaction as its purchase. Each half keeps the other's registration number in a
// field its record leaves unused ("iv" field 27, "ia" field 19), so that the pair is revised or
// deleted together.
#pragma once

#include "common/money.h"
#include "purchasereg/registrazione.h"

#include <QString>
#include <optional>

struct Autofattura {
    QString dataregistrazione; // the purchase's, dd/mm/yyyy: also the self-invoice's date
    QString numero;            // the sales number, digits as typed
    QString cliente;           // the name of the client account it is registered under
    QString codiceiva;         // the VAT code of its row
    Importo imponibile;        // the sums of the purchase rows
    Importo iva;
};

// Where the window puts the focus after a refusal.
enum class CampoAutofattura { Nessuno, Numero, Cliente, CodiceIva };

// The checks of the client and the number, then those of the VAT code, made before anything is
// locked; each refusal beeps and shows its message (style 48) and answers its field. The second
// also refuses an unknown client or code, a sales number already in the register, and, while
// the purchase carries VAT, a code of rate 0 or with non-deductible VAT: the settlement would
// deduct a VAT that was never charged.
std::optional<CampoAutofattura> controllaclientenumero(const Autofattura& autofattura);
std::optional<CampoAutofattura> controllacodiceautofattura(const Autofattura& autofattura);

struct RisultatoAutofattura {
    EsitoAcquisto esito = EsitoAcquisto::Fallita;
    QString registrazione; // eight digits, on Registrata
};

// Inside the caller's transaction, with the "iv" lock held and "ia", "iv" and "tt" open, after
// the purchase's rows are written under registrazioneacquisto: checks the sales number again
// (Rifiutata, told to the user: "Fattura vendita già registrata"), takes the self-invoice's
// registration number, writes its "iv" row and its "tt" row (none when the taxable is 0) and
// links the purchase's "ia" rows to it. Archive failures are reported (Fallita). The caller
// rolls back on anything but Registrata.
RisultatoAutofattura scriviautofattura(const Autofattura& autofattura,
                                       const QString& registrazioneacquisto);

// Inside the caller's transaction, "iv" lock held, "iv" and "tt" open: deletes the self-invoice
// of that registration number, its "iv" rows and its "tt" rows. False on an archive failure
// (reported).
bool cancellaautofattura(const QString& registrazione);
