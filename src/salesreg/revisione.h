// A registered sales document taken back for revision: read without deleting anything, then
// replaced or removed in one transaction together with the collection its save wrote, that
// collection's movement and its effect on the balance.
#pragma once

#include "common/accesso.h"
#include "common/impronta.h"
#include "salesreg/registrazione.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

class CopiaAnnoSuccessivo;

struct Revisione {
    QString registrazione; // eight digits
    QString cliente;       // the client's code
    QString incasso;       // key of the collection ("pp") saved with it, "" when none
    QString movimento;     // key of that collection's movement ("cx"), "" when none
    QString nomeincasso;   // the collection as the questions name it
    Impronta impronta;     // its rows, its collection and due dates as they were read
    // The document its rows name (documentodi): its due dates are those of its number and of
    // this document, as the next year holds copies of the previous year's under numbers of its
    // own registrations too.
    std::string documento;
};

struct RegistrazioneLetta {
    FatturaVendita fattura; // as the boxes show it: the typed rows, the header of the first row
    Revisione revisione;
};

// Reads the registration of that number. Refuses, telling the user, one whose money cannot be
// taken back with it: a collection without an identifiable movement, or a due date paid by a
// movement registered apart (the message names it). A number without VAT rows gives an empty
// document with the revision's number only.
std::optional<RegistrazioneLetta> leggiregistrazione(const QString& registrazione);

// Inside the caller's transaction, with the "iv" lock and, when a movement goes, the "mcc"
// lock held and "iv", "pp", "tt", "sd" (and "cx", "cc") open: deletes the VAT rows, the typed
// rows, the registration's own due dates, the collection and its movement with its balance
// effect; the open copies of those due dates leave the next year (successivo, the clients' of
// the transaction). false on an archive failure (reported) or, deleting nothing, when another
// workstation changed or deleted the registration since it was read, or a copy of a due date
// is settled in the next year (told to the user).
bool cancellarevisione(const Revisione& revisione, CopiaAnnoSuccessivo& successivo);

// What the sales and the purchase revisions share: the money a registration's save wrote and
// the records of one registration found by an index.

// The primary keys of the records of an open archive whose index value equals valore and that
// pass the test.
template <typename R, typename T>
std::vector<QString> chiaviindice(int32_t handle, int16_t indice, const QString& valore,
                                  T accetta) {
    std::vector<QString> trovate;
    R letto;
    QString trovata, primaria;
    int16_t stato = leggirecord(handle, indice, vmx::ModeEqual, valore, letto, &trovata, &primaria);
    while (stato == 0 && trovata == valore) {
        if (accetta(letto)) trovate.push_back(primaria);
        stato = leggirecord(handle, indice, vmx::ModeNext, QString(), letto, &trovata, &primaria);
    }
    return trovate;
}

// The first record of the index value that passes the test.
template <typename R, typename T>
std::optional<R> primoindice(int32_t handle, int16_t indice, const QString& valore, T accetta) {
    R letto;
    QString trovata;
    int16_t stato = leggirecord(handle, indice, vmx::ModeEqual, valore, letto, &trovata);
    while (stato == 0 && trovata == valore) {
        if (accetta(letto)) return letto;
        stato = leggirecord(handle, indice, vmx::ModeNext, QString(), letto, &trovata);
    }
    return std::nullopt;
}

// Deletes the records of those keys, each reported at (6, archivio, 601); false at the first
// failure.
bool cancellachiavi(int32_t handle, const std::vector<QString>& chiavi, int16_t archivio);

// A collection (sales) or a payment (purchases), as the messages name it.
enum class Denaro { Incasso, Pagamento };

// Reads the collection or payment r.incasso names: an unknown key is forgotten (nothing to take
// back); otherwise its movement and its name for the questions are filled in and the record
// goes into r.impronta. false, telling the user, when that movement cannot be identified.
bool leggidenaro(Revisione& r, Denaro denaro);

// Tells the user that a due date of the registration was paid by a movement registered apart
// (dates yyyymmdd), so the revision is refused.
void rifiutascadenzapagata(const QString& scadenza, const QString& pagamento, Denaro denaro);

// Inside the caller's transaction, with the "mcc" lock held and "pp", "cx" and "cc" open: the
// collection or payment and its movement with its balance effect. false on a failure (reported).
bool cancelladenaro(const Revisione& r);

// The question a revision asks before it takes a collection's or payment's money back (style
// 292); true when there is none or the user answered Yes.
bool confermadenaro(const Revisione& r, const QString& azione);
