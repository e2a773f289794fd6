// The registration of an issued document: its checks, then, under the "iv" lock and in one
// transaction of the company year, the sales VAT registration of an invoice, fee note or
// credit note (with its collection, movement and due dates), the document stored whole in
// "xx" and the last number of its series. Then the rows and the layout are remembered.
#pragma once

#include "common/errori.h"
#include "documents/documento.h"
#include "salesreg/revisione.h"

#include <QString>

// Where the window puts the focus after a refusal: the box of riga, a line (1 to 50) for
// Descrizione and Linea (its amount), an amount row (0 to 4) for the rows' boxes.
enum class CampoDocumento {
    Nessuno,
    Data,
    Cliente,
    Descrizione,
    Linea,
    Conto,
    CodiceIva,
    Imponibile,
    Iva,
    Importo,
    Totale,
};

enum class EsitoDocumento {
    Registrato,
    Rifiutato, // a check failed: told to the user, nothing written
    Fallito,   // an archive failure or a wait given up: reported, nothing written
};

struct RisultatoDocumento {
    EsitoDocumento esito = EsitoDocumento::Rifiutato;
    CampoDocumento campo = CampoDocumento::Nessuno;
    int riga = 0;          // the line or row of its field
    QString chiave;        // the key of the stored document in "xx"
    QString registrazione; // the sales VAT registration number, "" for kinds 3 and 4
    QString incasso;       // the collection's key, "" when none
};

// Main-series numbers of kinds 1 and 2 stop below the separate series' "2" and four digits.
constexpr int numeromassimoprincipale = 19999;

// The accounts of rows 1 to 4 without a taxable or base are neither registered nor
// remembered: they are emptied (the window shows them emptied).
void svuotacontisenzaimponibile(DatiDocumento& documento);

// The number is taken in its series: kinds 1 and 2 in the sales VAT register, a proforma
// among the proformas of "xx"; a delivery note keeps no number. Or the lookup failed. "iv"
// and "xx" are opened here unless aperti.
EsitoRicerca numerodocumentopreso(const DatiDocumento& documento, bool aperti = false);

// Inside a save's transaction ("xx" open): stores the document whole under a fresh key of
// counter "xx" (past any key already used), pointing at the registration and collection
// written with it. False on a failure (reported): the caller rolls back.
bool registradocumentoxx(const DatiDocumento& documento, const RegistrazioneScritta& scritta,
                         QString& chiave);

// The document a revision replaces: its registration as read for the revision (empty for a
// proforma) and the key of its record; an empty key when the revision window holds a document
// typed by hand, which replaces nothing.
struct Sostituzione {
    Revisione revisione;
    QString chiave;
};

// Checks and registers the document. Every refusal shows its message (style 48, empty title)
// and writes nothing; svuotacontisenzaimponibile has been applied to documento either way.
// With sostituisce, a revision: its number is its own, no collection is registered, the last
// number of the series and the defaults stay, and the old registration and record are deleted
// in the same transaction before the new ones are written.
RisultatoDocumento registradocumento(DatiDocumento& documento,
                                     const Sostituzione* sostituisce = nullptr);

// After a registration: the rows for the client and the company, and the layout of the kind.
void salvapredefiniti(const DatiDocumento& documento);
