// Mastri and accounts of the chart of accounts "pc" (hpc, open from the company choice):
// registration, change and cancellation, and the copy of a new entry into the next year.
//
// Codes are five digits from the counter "conto" of "pr", shared with clients, suppliers and
// bank accounts; codes below 50 are the predefined entries. Field 10 holds the mastro's code
// (a mastro's own), field 13 the mastro's code followed by the own code ("00000" for a mastro),
// so that a mastro sorts just before its accounts on key 13.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Rows of the RE list: an empty row, then "RE2 Compensi ..." for the lines 2 to 5 and 7 to 19.
QStringList righequadrore();
// A row's RE code: its first four characters without blanks ("RE2", "RE10", "" for the empty
// row).
QString codicequadrore(const QString& riga);

// Names of every mastro, in name order.
QStringList nomimastri();

struct NuovaVocePc {
    bool mastro = false;
    QString descrizione; // as typed; stored trimmed
    bool ricavi = false; // a mastro's mark: "Ricavi" rather than "Costi"
    QString quadro;      // a mastro's RE code, "" for none
    QString nomemastro;  // an account's mastro, "" when none is selected
};

enum class EsitoVocePc {
    Registrata,
    Rifiutata,     // a check failed; its message was shown
    NonRegistrata, // an archive step failed (reported) or the wait for the counter was given up
};

struct RisultatoVocePc {
    EsitoVocePc esito;
    QString codice; // of the registered entry
};

// Checks the entry, takes the next code under the counter's lock and inserts the entry with the
// counter in one transaction; a code already taken moves on to the next number.
RisultatoVocePc registravocepc(const NuovaVocePc& voce);

// The next year's chart with a handle of its own, for the caller to close; 0 when that year
// does not exist (statoarchivio 0) or its chart cannot be opened (statoarchivio the failure,
// unreported).
int32_t aprianosuccessivopc();
// Inserts scritturapc under codice into the next year's chart (handle), unless it holds an
// entry named nome or another entry under codice; inside the caller's transaction, which spans
// both years so that the entry lands in both or in neither. Answers the status of the lookup
// of nome when it failed, else of the insert (0 when nothing was to be written); reports
// nothing. The next year's counter is not touched.
int16_t copiaannosuccessivopc(int32_t handle, const QString& codice, const QString& nome);

// The mastro or account chosen by name for a change.
struct VocePcScelta {
    QString codice;
    QString nome; // the name by which it was chosen
    QString tipo; // "m" or "cc"
    QString quadro;
};
// nullopt when no mastro or account has exactly that name.
std::optional<VocePcScelta> leggivocedavariare(const QString& nome);

enum class EsitoVariazionePc {
    Variata,
    Rifiutata,     // empty or existing name; message shown
    NonConfermata, // the RE question was not answered Yes
    NessunaVoce,   // no entry chosen, or it is no longer there
    NonVariata,    // the update failed (reported)
};
// Renames the entry to testo (stored as typed); a mastro takes the RE code quadro, an account
// its mastro's current RE line.
EsitoVariazionePc variavocepc(const VocePcScelta& scelta, const QString& testo,
                              const QString& quadro);

enum class EsitoAnnullamentoPc {
    Permesso,       // chiavetrovata holds the code to delete
    Nessuna,        // no entry of that name
    Predefinita,    // code below 50; message shown
    ContiAssociati, // a mastro with entries under it; message shown
    Registrazioni,  // used by an archive of the year; message shown
};

// The check made when the name box is left and after a lookup: Nessuna, Predefinita (message
// shown) or Permesso; chiavetrovata takes the code found.
EsitoAnnullamentoPc controllapredefinito(const QString& nome);
// Every check before a deletion.
EsitoAnnullamentoPc controllaannullamento(const QString& nome);
// Whether any archive of the year names the entry: the VAT registers, the income and payment
// register, the due dates, the issued documents and the withholding register.
bool vocepcusata(const QString& codice, const QString& nome);
// Deletes the entry of the code.
void annullavocepc(const QString& codice);
