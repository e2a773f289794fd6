// The save of an issued invoice or fee note: the sales VAT rows, the collection, the typed
// rows, the due dates, the cash or bank movement and its balance, all in one transaction of the
// company-year database, or nothing.
#pragma once

#include "common/importi.h"

#include <QString>
#include <array>

// One amount row as the window holds it: the texts as typed (the typed rows keep them) and the
// values the boxes hold.
struct RigaVendita {
    QString conto;       // controp: an account's name
    QString imponibile;  // imponibile: taxable, or base of rows 2 to 4
    QString codiceiva;   // codiva
    QString iva;         // importoiva
    QString percentuale; // PercPrev (rows 2, 3) or PercRA (row 4)
    QString importo;     // importoPrev (rows 2, 3) or importoRA (row 4)
};

struct FatturaVendita {
    QString dataregistrazione; // text1, dd/mm/yyyy
    QString numero;            // text2, digits as typed
    QString datadocumento;     // text3
    QString cliente;           // text5, the client's name
    QString totale;            // text6
    QString totaleiva;         // xxTotIva
    std::array<RigaVendita, righeimporti> righe;
    bool splitpayment = false; // Check9
    bool sezionale = false;    // Check15
    bool incasso = false;      // Check99
    bool contanti = true;      // Option5; false: Option6 "Conto corrente"
    QString testobanca;        // combo4's text
    QString banca;             // the code of the bank account chosen in combo4, "" when none
    // A credit note: amounts stored negated, never collected, accounts not remembered.
    bool notacredito = false;
};

// The amounts a document's texts hold (an empty or unreadable box counts 0).
Importo importocasella(const QString& testo);

// The document number as the sales register stores it: five digits, or "2" and four digits in
// the separate register.
QString numeromemorizzato(const QString& numero, bool sezionale);

// The rate as the VAT registers keep it: a blank, then the digits, a point before any decimals.
QString aliquotatesto(double aliquota);

// Whether the sales register "iv" (open) holds that stored document number, issued invoices and
// self-invoices alike; the revised registration's own rows do not count.
struct Revisione;
bool numeroregistrato(const QString& numero, const Revisione* revisione = nullptr);

// Where the window puts the focus after a refusal.
enum class CampoFattura {
    Nessuno,
    DataRegistrazione,
    Numero,
    DataDocumento,
    Cliente,
    Conto,
    Imponibile,
    CodiceIva,
};

enum class EsitoFattura {
    Registrata,
    Rifiutata, // a check failed: told to the user, nothing written
    Fallita,   // an archive failure or a wait given up: reported, nothing written
};

struct RisultatoFattura {
    EsitoFattura esito = EsitoFattura::Rifiutata;
    CampoFattura campo = CampoFattura::Nessuno;
    int riga = 0;          // the row of the field, for the row fields
    QString registrazione; // the registration number, eight digits
    QString datadocumento; // the document date used (an empty one takes the registration's)
};

// Checks the document and registers it. Every refusal beeps and shows its message (style 48)
// before it answers. After a commit of an invoice or fee note the accounts of the rows are
// remembered for the client and the company ("nx").
// With sostituisce, the revised registration is deleted in the same transaction, its own
// document number passing the duplicate checks.
RisultatoFattura registrafattura(const FatturaVendita& fattura,
                                 const Revisione* sostituisce = nullptr);
// Deletes a registration read for revision in one transaction; false when nothing was deleted.
bool eliminaregistrazione(const Revisione& revisione);
