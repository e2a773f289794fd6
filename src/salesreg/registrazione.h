// The save of an issued invoice or fee note: the sales VAT rows, the collection, the typed
// rows, the due dates, the cash or bank movement and its balance, all in one transaction of the
// company-year database, or nothing.
#pragma once

#include "common/archivi.h"
#include "common/contatori.h"
#include "common/copiaannosuccessivo.h"
#include "common/errori.h"
#include "common/importi.h"
#include "common/rec_installazione.h"
#include "common/scadenze.h"
#include "common/validita.h"
#include "engine/vmx.h"
#include "salesreg/contiricordati.h"

#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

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

// The dates of a registration, checked first: the registration date in the working year, an
// empty document date taken from it (datadocumento comes back as used), a valid document date
// and not after the registration date. The date checks tell the user themselves; the order is
// told here ("La data di registrazione è precedente alla data del documento", style 48).
enum class EsitoDate { Valide, DataRegistrazione, DataDocumento, Ordine };
EsitoDate controlladate(const QString& dataregistrazione, QString& datadocumento);

// The rate as the VAT registers keep it: a blank, then the digits, a point before any decimals.
QString aliquotatesto(double aliquota);

// Whether the sales register "iv" (open) holds that stored document number, issued invoices and
// self-invoices alike, or could not be read; the revised registration's own rows do not count.
struct Revisione;
EsitoRicerca numeroregistrato(const QString& numero, const Revisione* revisione = nullptr);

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
    Iva,     // importoiva
    Importo, // importoPrev or importoRA
    Totale,  // text6
};

// The boxes of the amount rows are named by the row's caption and their column ("Conto ricavi
// Imponibile"), the total by its caption: as the windows name them in the messages of their
// leave and as a save names them in its refusal.
// The two welfare-fund rows share their caption, so their names carry their row ("Conto cassa
// previdenziale Imponibile riga 2", "... riga 3").
QString nomecasellavendita(int riga, const QString& colonna);
// A row's caption, as its label shows it; its name, which tells the fund rows apart; a refusal
// of the row's, with the name of a fund row after it.
QString titolorigavendita(int riga);
QString nomerigavendita(int riga);
QString testorigavendita(const QString& testo, int riga);

// Whether a sales row takes a VAT code as its box does: "civa" holds it and its VAT is
// deductible. A failed read is told by letto.
struct CodiceIvaVendita {
    EsitoRicerca letto;
    bool indetraibile = false;
    bool ammesso() const { return letto.trovata() && !indetraibile; }
};
// The code read from "civa" as a sales row takes it; its record, when found, into record.
CodiceIvaVendita codiceivavendita(const QString& codice, std::optional<RecCiva>& record);
// The save's refusal of a code not ammesso, naming it.
QString rifiutocodiceiva(const QString& codice, const CodiceIvaVendita& esito);
inline const QString nometotalefattura = QStringLiteral("Totale fattura");

// The amounts of the five rows (taxable, VAT, amount: three fields a row, row after row) and
// then the total and the VAT total, as the save checks them before writing; the field at indice
// is named nomeimportovendita(indice), as its box is.
std::vector<TestoSalvato> importivendita(const std::array<RigaVendita, righeimporti>& righe,
                                         const QString& totale, const QString& totaleiva);
QString nomeimportovendita(size_t indice);
// The box of importivendita's field at indice, and its row: the VAT total, which no box shows,
// is Nessuno.
std::pair<CampoFattura, int> campoimportovendita(size_t indice);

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

// The turn of one save: the counter locks in the fixed order ("iv", then "mcc" when a movement
// is written or removed, then the clients' due-date counter when due dates are written), then
// one transaction of the company year, in which the archives of a sales registration and those
// the caller adds are opened. Everything is given back, the transaction rolled back unless
// committed, when the turn ends. ok() is false when a step failed (reported) or a wait was given
// up. A turn that replaces or deletes a registration (sostituisce) spans the next year's
// clients' due dates too, when that year exists, for the copies of the registration's.
class TurnoRegistrazione {
public:
    TurnoRegistrazione(bool movimenti, bool scadenze,
                       const std::vector<ArchiviAperti::Passo>& altri = {},
                       bool sostituisce = false);
    bool ok() const { return ok_; }
    // With sostituisce; nullptr otherwise.
    CopiaAnnoSuccessivo* successivo() { return successivo_ ? &*successivo_ : nullptr; }
    // Commits; the failure is reported.
    bool commit();

private:
    BlocchiContatori blocchi_;
    std::optional<CopiaAnnoSuccessivo> successivo_;
    std::optional<ArchiviAperti> archivi_;
    std::optional<vmx::Transaction> transazione_;
    bool ok_ = false;
};

// How a registration is written by the window that makes it.
struct ModoRegistrazione {
    double origine = 0.0;       // RecIv field 15: 0 the sales window, 2 an issued document
    bool righedigitate = true;  // the typed rows "tt" the sales windows read back
    bool chiaveincasso = false; // a credit note takes a collection key too
};

// The terms' archive held open for a save that writes due dates (serve), closed when it ends
// with statoarchivio kept; ok() is false when its open failed (reported by the opener).
class CartaTermini {
public:
    explicit CartaTermini(bool serve);
    ~CartaTermini();
    CartaTermini(const CartaTermini&) = delete;
    CartaTermini& operator=(const CartaTermini&) = delete;
    bool ok() const { return ok_; }

private:
    bool aperto_;
    bool ok_ = true;
};

// What a save's checks read inside its transaction, after its locks, and the registration then
// writes with instead of reading it again: the client's code and term and the rows' account
// codes (codici), the rows' VAT codes (none where "civa" holds no such code) and the client's
// payment term (stato -1 when the save writes no due dates).
struct LettureRegistrazione {
    CodiciLetti codici;
    std::array<std::optional<RecCiva>, righeimporti> iva;
    TermineLetto termine;
};

// The installation's records a sales save's checks read for it, under one read lock of that
// database: the VAT code of each row that leggere names (into codici and letture.iva, until a
// read fails) and, with scadenze, the term of the client letture.codici names (of kind
// tipocliente), termini opened for it first. False when termini could not be opened (reported
// by its opener).
bool leggiinstallazione(const std::array<RigaVendita, righeimporti>& righe,
                        const std::array<bool, righeimporti>& leggere, bool scadenze,
                        const QString& tipocliente,
                        std::array<CodiceIvaVendita, righeimporti>& codici,
                        LettureRegistrazione& letture, std::optional<CartaTermini>& termini);

// The keys a registration was written under, for the records that point to it.
struct RegistrazioneScritta {
    QString registrazione; // eight digits
    QString incasso;       // the collection's key; "" when none was written
    QString movimento;     // the cash or bank movement's key; "" when none
    CodiciLetti letti;     // the client's and the accounts' codes it read, for leggiconticliente
};

// Writes a checked document's registration inside the turn's transaction: the movement first
// (its key goes into the collection and the due dates), the collection, the VAT rows with the
// collection's final key, the typed rows, the due dates. The document's date is
// datadocumento, banca the account of the collection; the open due dates copied into the next
// year too when successivo (a revision's) is given. False on a failure (reported): the caller
// rolls back. letture are the save's checks' reads of the same client and rows, not read again.
bool scriviregistrazione(const FatturaVendita& fattura, const QString& datadocumento,
                         const QString& banca, const ModoRegistrazione& modo,
                         RegistrazioneScritta& scritta, CopiaAnnoSuccessivo* successivo,
                         const LettureRegistrazione& letture);
