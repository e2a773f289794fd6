// Named counters of "pr": how a number is taken, its key forms, and the keyed inserts that move
// on to the next number while the key is taken.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

QString chiaveotto(int32_t numero);   // "00000012"
QString chiavecinque(int32_t numero); // "00012"
QString chiavebianco(int32_t numero); // " 12"

// Takes the record lock of a counter, pausing between attempts. After about ten seconds the
// user is asked whether to keep waiting; false when they gave up: nothing may then be written.
bool bloccacontatore(const QString& nome);
void sbloccacontatore(const QString& nome);

// The counter locks of one save, taken in the caller's fixed order and released in the reverse
// one when it ends, statoarchivio kept.
class BlocchiContatori {
public:
    BlocchiContatori() = default;
    BlocchiContatori(const BlocchiContatori&) = delete;
    BlocchiContatori& operator=(const BlocchiContatori&) = delete;
    ~BlocchiContatori();
    // False when the wait was given up (the user's choice, not reported) or the lock failed
    // (reported at (5, 4, posizione)).
    bool prendi(const QString& nome, int16_t posizione);

private:
    std::vector<QString> presi_;
};

// Reads the counter, adds one, writes it back and (unless told otherwise) flushes "pr";
// reports the read at (5, 4, posizione) and the write at (4, 4, posizione + 1). On success the
// number given is letturapr.valore. A counter that cannot be read gives no number (false), so
// a stale buffer is never written back.
bool prendicontatore(const QString& nome, int16_t posizione, bool flush = true);

// prendicontatore inside a save's transaction, giving the number as a record key: eight digits
// ("00000012") or blank-led (" 12").
bool prendichiave(const QString& nome, int16_t posizione, QString& chiave, bool otto);

// Called after an insert into the archive answered 2, with the record still in its write
// buffer: take the next number until the insert no longer answers 2. statoarchivio ends with
// the last insert's status; aggiungipp also leaves the key used in valorepassato.
void aggiungitt();
void aggiungipp();
void aggiungisd();
// Inserts scritturapp under chiave, or under the next free "pp" key when it is taken; reports a
// failure. Answers the key used, "" on failure.
QString inseriscipp(const QString& chiave);
void aggiungisf();
void aggiungiia();
void aggiungiiv();

// The pause between lock attempts and the wait before the user is asked (tests shorten them).
void impostaattesacontatore(int pausams, int attesams);
