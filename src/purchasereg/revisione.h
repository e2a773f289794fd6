// A registered purchase taken back for revision: read without deleting anything, then replaced
// or removed in one transaction together with what its save wrote beside it: the payment with
// its movement and balance effect, the due dates, the non-deductible VAT posting and the
// self-invoice of a reverse-charge purchase.
#pragma once

#include "common/archivi.h"
#include "common/rec_cassa.h"
#include "common/rec_iva.h"
#include "purchasereg/autofattura.h"
#include "purchasereg/registrazione.h"
#include "salesreg/revisione.h"

#include <QString>
#include <optional>
#include <vector>

struct RevisioneAcquisto {
    // The registration number, the supplier's code ("cliente"), the payment ("incasso") and its
    // movement, the document its rows name; in its impronta the rows, postings, self-invoice,
    // due dates and payment read.
    Revisione denaro;
    TipoAcquisto tipo = TipoAcquisto::Fattura;
    // The keys of the non-deductible VAT postings that name this registration.
    std::vector<QString> indetraibili;
    RecIa indetraibile; // the first of them: its account and description go to the new one
    // The self-invoice of a reverse-charge purchase (its registration number), "" when none,
    // and what it is registered again with: its number, client and VAT code (no amounts). An
    // empty number when its sales row is not there; a failed read of it refuses the load.
    QString autofattura;
    Autofattura coppia;
};

struct AcquistoLetto {
    FatturaAcquisto fattura; // as the boxes show it: the typed rows, the header of the first row
    RevisioneAcquisto revisione;
};

// Reads the registration of that number. Refuses, telling the user, one whose money cannot be
// taken back with it: a payment without an identifiable movement, or a due date paid by a
// movement registered apart; and one whose rows, self-invoice or payment could not be read. A
// number without VAT rows gives an empty document with the revision's number only.
std::optional<AcquistoLetto> leggiacquisto(const QString& registrazione);

// Inside the caller's transaction, with the "iv" lock (and, when a movement goes, the "mcc"
// lock) held and "ia", "tt", "sf", "pp" (and "iv", "cx", "cc") open: deletes the registration
// and everything that goes with it. false on an archive failure (reported) or, deleting
// nothing, when another workstation changed or deleted the registration since it was read, or
// a copy of one of its due dates is settled in the next year (told to the user). The open
// copies of its due dates leave the next year (successivo, the suppliers' of the transaction).
bool cancellaacquisto(const RevisioneAcquisto& revisione, CopiaAnnoSuccessivo& successivo);

// The archives cancellaacquisto needs open.
std::vector<ArchiviAperti::Passo> archivirevisione(const RevisioneAcquisto& revisione);

// Deletes the registration in one transaction; false when nothing was deleted.
bool eliminaacquisto(const RevisioneAcquisto& revisione);

// The due dates that belong to the registration: of its document (dellaregistrazione) and of
// its number (none for a registration by VAT code only, whose due dates carry none).
bool scadenzadellarevisione(const RevisioneAcquisto& revisione, const RecSf& scadenza);
