// Due dates of clients ("sd") and suppliers ("sf") kept by hand: the entry of one due date,
// the on-screen lists from a start date, the change of a due date's amount and date, and its
// deletion. The windows only read their boxes and call these.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

enum class TipoScadenza { Clienti, Fornitori };

// ---- Entry ----

struct DatiScadenza {
    TipoScadenza tipo = TipoScadenza::Clienti;
    QString conto;                 // the party's name
    double numerocliente = 0;      // the client's invoice number box
    QString numerofornitore;       // the supplier's invoice number, free text
    QString datafattura;           // as the box shows it, "dd/mm/yyyy"
    QString importo;               // as the box holds it ("1234,5")
    QString scadenza;              // as the box shows it
    bool ricevutebancarie = false; // "rb", else "rd"
};

enum class CampoScadenza { Conto, Numero, DataFattura, Importo, Scadenza };

// The first check that fails: its box and its message ("" for a beep alone).
struct RifiutoScadenza {
    CampoScadenza campo;
    QString messaggio;
};

// A date box left empty or with only the mask.
bool datanoninserita(const QString& testo);

// The party read by name in "pc" (hpc): its code when it exists and is of the kind.
std::optional<QString> contoditipo(const QString& nome, TipoScadenza tipo);

// The checks of a save, in their order; nullopt when the due date may be written.
std::optional<RifiutoScadenza> controllascadenza(const DatiScadenza& dati);

// Writes the checked due date under the next number of "scaclird" or "scafornrd": the counter
// taken under its lock and the record written in one transaction, all or nothing. Answers the
// key written; empty when nothing was (the failure already reported).
QString registrascadenza(const DatiScadenza& dati);

// ---- Lists ----

// The invoice number as the lists and reports show a client's: a number without its leading
// zeros (empty for zero), any other text unchanged.
QString numerosenzazeri(const QString& numero);
// yyyymmdd as "dd/mm/yyyy"; 10 blanks for an empty date (the payment date of an open one).
QString datamostrata(const QString& data);
QString datamostratavuota(const QString& data);

// The lists of open due dates.
enum class ElencoAperte { RimesseDirette, RicevuteBancarie, Fornitori };

// One line of a list, the data it was made of beside it.
struct RigaElenco {
    QString testo;     // as the list shows it, every "&" doubled
    QString chiave;    // the record's key
    QString importo;   // the amount as the box shows it ("1.234,50")
    QString scadenza;  // "dd/mm/yyyy"
    QString pagamento; // the payment date as the record held it, yyyymmdd
};

struct Elenco {
    std::vector<RigaElenco> righe;
    bool troncato = false; // more due dates qualify than the list holds
    bool fallita = false;  // an open or a read failed, told: no line
};

// The open due dates from the start key (yyyymmdd) in due-date order: the one found on the
// start date and at most 500 more.
Elenco elencoaperte(ElencoAperte elenco, const QString& inizio);
// Every due date of the kind from the start key, paid ones too, with its payment date and
// key: the one found on the start date and at most 1000 more.
Elenco elencovariazione(TipoScadenza tipo, const QString& inizio);

// The status line's words for a cut list.
QString avvisoelencotroncato(int righe);

// ---- Change and deletion ----

enum class EsitoVariazione {
    Variata,
    NonTrovata,           // deleted meanwhile
    PagamentoCambiato,    // paid or reopened since the list was read
    PagataAnnoSuccessivo, // the next year's copy is settled already: nothing changed
    // Changed here alone: the next year's copy of the hand-typed due date is not told for sure.
    VariataSoloAnnoLavoro,
    CopiaCambiata, // the next year's copy changed after the user answered for it: nothing changed
    Fallita        // an archive failure or a copy not told for sure, already reported
};

// Rewrites the amount, the due date (yyyymmdd) and the party-and-date field of the due date
// the line shows, on a fresh read inside one transaction; the rest stays as stored. The next
// year's open copy of it changes alike in the same transaction; when that year changed the
// copy, the user is asked first whether it takes the new values or keeps its own.
EsitoVariazione variascadenza(TipoScadenza tipo, const RigaElenco& riga, double importo,
                              const QString& scadenza);
QString messaggiovariazione(EsitoVariazione esito);

// Deletes the due date the line shows, and the next year's open copy of it; false when it was
// not deleted (a copy settled in the next year is told, and keeps the due date). A copy not
// told for sure stays in the next year, which the user is told once the deletion is done. A
// copy the next year changed goes only when the user says so, asked before the transaction;
// one changed again meanwhile refuses the deletion.
bool eliminascadenza(TipoScadenza tipo, const QString& chiave);
