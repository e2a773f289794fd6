// The non-deductible VAT of a purchase invoice posted as a cost of its own: one more purchase
// VAT record, a registration of its own, with the account, the description and the amount in
// place of a VAT row.
#pragma once

#include "common/money.h"
#include "purchasereg/registrazione.h"

#include <QString>

// What the offer proposes after an invoice is registered: the VAT of the rows whose code has a
// non-deductible share, and the account of the first such row.
struct OffertaIndetraibile {
    Importo importo;
    QString conto;
};
OffertaIndetraibile offertaindetraibile(const FatturaAcquisto& fattura);

// The posting as the second step holds it, with the invoice just registered.
struct PostaIndetraibile {
    QString conto;   // text50: an account's name
    QString importo; // text60
    QString causale; // text200
    FatturaAcquisto fattura;
    RisultatoAcquisto registrata; // the invoice's save
};

enum class CampoIndetraibile { Nessuno, Conto, Causale };
struct RisultatoIndetraibile {
    EsitoAcquisto esito = EsitoAcquisto::Rifiutata;
    CampoIndetraibile campo = CampoIndetraibile::Nessuno;
    QString registrazione;
};

// Checks and writes the posting in one transaction under the "iv" lock, then keeps the
// description in "des.dat" of the data folder.
RisultatoIndetraibile registraindetraibile(const PostaIndetraibile& posta);

// Inside the caller's transaction, with the "iv" lock held and "ia" open: writes the posting
// of that amount on the account (its code) under the next "iv" number, naming the invoice's
// registration and payment. Answers the posting's registration number, "" on a failure
// (reported).
QString scriviindetraibile(const FatturaAcquisto& fattura, const QString& conto,
                           const QString& causale, const Importo& importo,
                           const QString& registrazione, const QString& pagamento);

// The description last posted ("" when "des.dat" is missing or unreadable).
QString causaleindetraibile();
