// Taking back an issued document: its registration (the VAT rows of its registration number,
// the collection with the movement and balance effect its save wrote, the registration's own
// due dates) and its record in "xx", all in one transaction.
#pragma once

#include "salesreg/revisione.h"

#include <QString>
#include <optional>

struct RecXx;

// What removing the document of that key takes with it. An invoice or credit note is read
// through its registration number; one whose money cannot be taken back with it (a collection
// without an identifiable movement, a due date collected apart) is refused with a message:
// nullopt. A proforma, or a document whose registration is gone, takes only its record. The
// record as read (documento) goes into the impronta with the registration's rows.
std::optional<Revisione> registrazionedocumento(const RecXx& documento, const QString& chiavexx,
                                                bool registrata);

// The question before the removal: the text given, and the collection that goes with it.
bool confermarimozione(const QString& domanda, const Revisione& revisione);

// Deletes the document's record and its registration in one transaction, under the "iv" lock
// (and the "mcc" lock when a movement goes). false on a failure, reported: nothing deleted.
bool rimuovidocumento(const QString& chiavexx, const Revisione& revisione);
// Inside a caller's transaction with "xx" open: the record alone.
bool cancellarecordxx(const QString& chiavexx);
// Inside the caller's transaction with "xx" and the registration's archives open: the record
// and its registration, once the impronta reads again as loaded (else told to the user); with a
// registration, successivo is the turn's that deletes it (the next year's copies).
bool cancelladocumento(const QString& chiavexx, const Revisione& revisione,
                       CopiaAnnoSuccessivo* successivo);
