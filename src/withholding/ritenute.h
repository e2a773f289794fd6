// The withholding register "kra": a payment registered under the next number of counter "mra",
// the registrations of a period as plain rows, and the deletion of one.
#pragma once

#include "common/money.h"
#include "common/rec_documenti.h"

#include <QString>
#include <QStringList>
#include <vector>

// The number of the register in the archive error report ("ritenute acconto").
inline constexpr int16_t archivioritenute = 37;

// What the registration window holds when "&Registra" is pressed.
struct DatiRitenuta {
    QString data;            // "dd/mm/yyyy" as typed
    QString fornitore;       // the payee's name as in its box
    QString chiavefornitore; // the payee's key, found when its box was left
    QString vocecausale;     // the chosen entry of the causal list
    Importo lordo;
    Importo regimeconvenzionale; // sums not subject under a conventional regime
    Importo altresomme;          // other sums not subject
    QString codicealtre;         // "", "1", "2" or "3"
    Importo imponibile;          // may be negative
    Importo ritenuta;
};

// The taxable amount the window proposes: gross less both kinds of sums not subject.
Importo calcolaimponibile(Importo lordo, Importo regimeconvenzionale, Importo altresomme);

// The payee box's check: the key of the chart entry of that name when it is a supplier ("f")
// or an agent ("ag"); "" otherwise, and after a failed read, which is reported and leaves
// statoarchivio not 0.
QString chiavepercipiente(const QString& nome);

enum class EsitoRitenuta { Registrata, Rifiutata, Fallita };
// Where the focus goes after a refusal.
enum class CampoRitenuta { Nessuno, Data, Lordo, Imponibile };
struct RisultatoRitenuta {
    EsitoRitenuta esito = EsitoRitenuta::Fallita;
    CampoRitenuta campo = CampoRitenuta::Nessuno;
    QString chiave; // the record's key once registered
};

// The checks in their order (each refusal told to the user), then one transaction under the
// lock of "mra": the number taken, the payee read again, the record inserted under the first
// free key. On a failure (reported) nothing is written and the counter keeps its value.
RisultatoRitenuta registraritenuta(const DatiRitenuta& d);

// A registration as the view and the cancellation show it.
struct RitenutaRegistrata {
    QString chiave;
    RecKra registrazione;
    QString percipiente; // the payee's name, "" when the chart no longer holds it
};

// The registrations from dal (yyyymmdd) on, in date order, up to al when given, of one causal
// code when given ("" for every code). statoarchivio is left at 0 after a whole read; an open
// or a read that fails is told once, leaves its status there and answers none.
std::vector<RitenutaRegistrata> elencaritenute(const QString& dal, const QString& al = {},
                                               const QString& causale = {});
// The cells of the view's grid, colonna 0 to 8: date, payee, causal code, the three amounts,
// the code of the other sums, taxable amount, withholding.
constexpr int colonneritenuta = 9;
QString cellaritenuta(const RitenutaRegistrata& r, int colonna);
Importo totaleritenute(const std::vector<RitenutaRegistrata>& righe);
// The cancellation list's line of 105 characters, the key at its end.
QString rigaannullamento(const RitenutaRegistrata& r);

// Deletes the registration of that key, read again first; false when it was gone already or
// the deletion failed (reported).
bool cancellaritenuta(const QString& chiave);
