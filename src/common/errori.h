// The status check after every engine call, and the program log of the company and year.
#pragma once

#include "common/rec_catalogo.h" // the archive numbers
#include "engine/vmx.h"

#include <QString>
#include <cstdint>

// Operations named in the report.
enum OperazioneArchivio : int16_t {
    OpCreazione = 1,
    OpApertura = 2,
    OpChiusura = 3,
    OpRegistrazione = 4,
    OpLettura = 5,
    OpCancellazione = 6,
    OpCancellazioneArchivi = 7,
};

// Reads statoarchivio: silent on 0; otherwise beeps, shows the status text (11, 12, 13, 14, 18),
// the four-line message (except for closes) and appends the facts to the program log. A write
// or commit stored while the disk reported an error (vmx::StoredDiskError) is done: a warning
// instead, logged, and statoarchivio becomes 0.
void erroriarchivio(int16_t operazione, int16_t archivio, int16_t posizione);

// For the callers that tell a failure in words of their own: a write or commit stored while the
// disk reported an error gets erroriarchivio's warning (statoarchivio becomes 0); any other status
// is left as it is, untold.
void avvisoarchivio(int16_t operazione, int16_t archivio, int16_t posizione);

// A lookup whose answer the user is told as a fact about the data ("non risulta registrato",
// "già registrata"): the record is there, it is not, or the read failed, which tells nothing
// about the data and is told as the disk's error instead.
struct EsitoRicerca {
    int16_t stato = vmx::NotFound; // the lookup's engine status
    bool trovata() const { return stato == vmx::Ok; }
    bool assente() const { return stato == vmx::NotFound; }
    bool fallita() const { return !trovata() && !assente(); }
};

// A failed lookup told through erroriarchivio as a read of the archive at the position,
// statoarchivio taking its status; nothing otherwise. Answers whether it failed.
bool riportaricerca(const EsitoRicerca& ricerca, int16_t archivio, int16_t posizione);

// What a walk over the archives ends with, however many reads it made: whole while every read
// answered a record or the end of what it walks (0, 1), otherwise the first read that failed,
// with where it is reported. A report, a settlement or a list built from a walk that failed is
// none: its caller tells the failure once (riporta) and shows, prints and stores nothing of it.
class EsitoLettura {
public:
    // Takes a read's status; answers whether it gave a record. A failure is kept with the
    // archive and position it is told at, unless an earlier one is kept already.
    bool letto(int16_t stato, int16_t archivio, int16_t posizione);
    // A failure its own call has told already (an opener's): kept, and not told again.
    void riportata(int16_t stato);
    // Runs an opener (apriiv ...) unless a failure is kept already, keeping the opener's
    // failure; answers whether the archive is open, to be closed by the caller.
    bool apri(void (*apertura)());
    bool fallita() const { return stato_ > vmx::NotFound; }
    int16_t stato() const { return stato_; }
    // Tells a failure not told yet through erroriarchivio, as a read of its archive at its
    // position, statoarchivio taking its status. Answers whether the walk failed.
    bool riporta();

private:
    int16_t stato_ = vmx::Ok;
    int16_t archivio_ = 0;
    int16_t posizione_ = 0;
    bool riportata_ = false;
};

// What a computation read through esito answers: risultato when its reads were whole, else a
// value with no figure and fallita set, the failure told (riporta).
template <typename T> T dalettura(T risultato, EsitoLettura& esito) {
    if (!esito.riporta()) return risultato;
    T nessuno{};
    nessuno.fallita = true;
    return nessuno;
}

// While one lives, every archive error report ends with its note: what a save does after its
// commit says, when it fails, that the registration stands.
class NotaErrori {
public:
    explicit NotaErrori(const QString& nota);
    ~NotaErrori();
    NotaErrori(const NotaErrori&) = delete;
    NotaErrori& operator=(const NotaErrori&) = delete;

private:
    QString prima_;
};

// Appends the event in rigalog to the log "<cartelladati><annolavoro><codiceazienda>--.isx".
// Never reports: a log that cannot be written is not written.
void scrivilog();

QString testooperazione(int16_t operazione);
QString etichettaarchivio(int16_t archivio);

// A number as the program writes it into texts: a leading blank when not negative (" 13").
QString numerotesto(long numero);
