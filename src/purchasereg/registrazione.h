// The save of a purchase invoice: the purchase VAT rows, the payment, the typed rows, the
// protocol counter, the supplier's due dates and the cash or bank movement with its balance,
// all in one transaction of the company-year database under the "iv" lock, or nothing.
#pragma once

#include "common/errori.h"
#include "common/money.h"

#include <QString>
#include <array>
#include <optional>

class CopiaAnnoSuccessivo;

constexpr int righeacquisto = 9;

// One row as the window holds it: the texts as typed (the typed rows keep them).
struct RigaAcquisto {
    QString conto;      // controp: a cost account's name
    QString imponibile; // imponibile
    QString codiceiva;  // codiva
    QString iva;        // importoiva
};

// The three kinds of purchase registration: an invoice with cost accounts, optionally paid at
// once; a supplier credit note, stored negated and never paid at once; an invoice by VAT code
// only, without accounts, marked so in every VAT row.
enum class TipoAcquisto { Fattura, NotaCredito, SenzaConto };

struct FatturaAcquisto {
    TipoAcquisto tipo = TipoAcquisto::Fattura;
    QString dataregistrazione; // text1, dd/mm/yyyy
    QString numero;            // text2, free text
    QString datadocumento;     // text3
    QString fornitore;         // text5, the supplier's name
    QString protocollo;        // text7, digits
    QString totale;            // text6
    std::array<RigaAcquisto, righeacquisto> righe;
    bool pagamento = false; // Check9
    bool contanti = true;   // Option5; false: Option6 "Conto corrente"
    QString testobanca;     // combo4's text
    QString banca;          // the code of the bank account chosen in combo4, "" when none
};

// Where the window puts the focus after a refusal.
enum class CampoAcquisto {
    Nessuno,
    DataRegistrazione,
    DataDocumento,
    Fornitore,
    Protocollo,
    Conto,
    Imponibile,
    CodiceIva,
    Totale,
};

enum class EsitoAcquisto {
    Registrata,
    Rifiutata, // a check failed: told to the user, nothing written
    Fallita,   // an archive failure or a wait given up: reported, nothing written
};

struct RisultatoAcquisto {
    EsitoAcquisto esito = EsitoAcquisto::Rifiutata;
    CampoAcquisto campo = CampoAcquisto::Nessuno;
    int riga = 0;
    QString registrazione; // eight digits
    QString datadocumento; // the document date used (an empty one takes the registration's)
    QString pagamento;     // the payment key ("pp"), "" when not paid at once
};

// Checks the document and registers it. Every refusal beeps and shows its message (style 48)
// before it answers. With sostituisce, the revised registration (its VAT rows, typed rows, due
// dates, payment with its movement, non-deductible posting) is deleted in the same
// transaction, its own protocol passing the duplicate checks; a revision is never paid at once
// and moves no protocol counter.
struct RevisioneAcquisto;
RisultatoAcquisto registraacquisto(const FatturaAcquisto& fattura,
                                   const RevisioneAcquisto* sostituisce = nullptr);

// Whether a row of the purchase VAT register other than those of the registration escludi
// carries that protocol (five digits), or could not be read; "ia" must be open.
EsitoRicerca protocolloregistrato(const QString& protocollo, const QString& escludi = QString());

// The protocol as the register keeps it: five digits, zero-padded.
QString protocollomemorizzato(const QString& protocollo);

// The checks of a purchase, in the order the purchase windows make them before anything is
// locked: the head (the dates and their order, the supplier and the protocol typed; a revision
// is checked against every registration but its own), the amounts and the rows (some taxable,
// the total balanced to the cent, each row's fields, and the account and code registered), and
// the supplier registered (its payment term into pagamento). Each refusal beeps and shows its
// message (style 48) before it answers; datadocumento is the document date as typed and comes
// back as used.
std::optional<RisultatoAcquisto> controllatestata(const FatturaAcquisto& fattura,
                                                  QString& datadocumento,
                                                  const RevisioneAcquisto* rivista = nullptr);
std::optional<RisultatoAcquisto> controllarighe(const FatturaAcquisto& fattura);
std::optional<RisultatoAcquisto> controllafornitore(const FatturaAcquisto& fattura,
                                                    QString* pagamento = nullptr);

// What a save writes of a purchase beside its boxes.
struct ScritturaAcquisto {
    QString registrazione;      // the registration number taken
    QString datadocumento;      // the document date used
    QString pagamento;          // the payment's key, "" when not paid at once
    QString movimento;          // the payment's movement, kept in the due dates
    QString datapagamento;      // yyyymmdd, "" for open due dates
    bool alzaprotocollo = true; // a revision leaves the protocol series alone
    bool scadenze = false;      // the supplier has a term and the document a total
    Importo importoscadenze;    // what the due dates split
    // A revision's: the next year's suppliers' due dates, where the open ones are copied too.
    CopiaAnnoSuccessivo* successivo = nullptr;
};

// Inside the caller's transaction, with the "iv" lock (and, with scadenze, the lock of the
// suppliers' due-date counter) held and "ia", "tt" and "sf" open: the VAT rows, the typed rows,
// the protocol series and the supplier's due dates. False on an archive failure (reported) or a
// term no longer registered (told); the caller then rolls back.
bool scrivirigheacquisto(const FatturaAcquisto& fattura, const ScritturaAcquisto& scrittura);
