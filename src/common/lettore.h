// Files from other programs are read by libraries that are not ours (freexl, libmdb) only in
// the reader program, lettorefile beside the program, started afresh for each read (or kept for
// a workbook read sheet after sheet): its crash, hang or blow-up is a refusal, never the
// program's end, and nothing of the program (its threads' locks, its memory, its files) reaches
// it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtEndian>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

struct LimitiLettore {
    int millisecondi; // the time the reader is given from its start on, then it is killed
    qsizetype avvisi = 64 * 1024; // what it may write to its error output before it is killed
    qsizetype uscita = 1LL << 30; // the bytes of its answer
    unsigned long long memoria = 1ULL << 30; // its own address space
};

struct EsitoLettore {
    QByteArray uscita;    // its answer, or what consuma left of it
    qsizetype avvisi = 0; // the bytes the library wrote to its error output (never shown)
};

// The reader run on argomenti (how to read, the file, what of it); none when it could not be
// started, failed, ran out of its limits or was killed. It ends with the thread that started
// it, which always waits for it. Its time counts once it has started and taken what to read,
// so that a start slowed by a busy machine is not the file's; scaduto, when given, says whether
// it was killed because that time was over.
// consuma, when given, takes the answer as it comes, while the reader still writes it: it is
// given what has come and it has not taken, and answers how much of it it takes.
std::optional<EsitoLettore>
nellettore(const QList<QByteArray>& argomenti, const LimitiLettore& limiti,
           const std::function<qsizetype(QByteArrayView)>& consuma = nullptr,
           bool* scaduto = nullptr);

struct Avviato;

// A reader that stays, for a file read more than once: it answers one request (a line of its
// input) at a time, each within the limits, and is killed when this ends. A request that fails
// ends it, and every later one fails.
class LettoreAperto {
public:
    LettoreAperto(const QList<QByteArray>& argomenti, const LimitiLettore& limiti);
    ~LettoreAperto();
    LettoreAperto(const LettoreAperto&) = delete;
    LettoreAperto& operator=(const LettoreAperto&) = delete;

    // The answer to richiesta (a null one: the answer the reader gives as it starts), taken
    // by consuma until fatto says it is whole; scaduto as for nellettore.
    std::optional<EsitoLettore> chiedi(const QByteArray& richiesta,
                                       const std::function<qsizetype(QByteArrayView)>& consuma,
                                       const std::function<bool()>& fatto, bool* scaduto = nullptr);
    bool vivo() const { return avviato_ != nullptr; }
    void chiudi();

private:
    LimitiLettore limiti_;
    std::unique_ptr<Avviato> avviato_;
};

// From now on, for the program's main thread, which calls this, a reader is kept started ahead,
// waiting for what to read, so that a read does not wait for a program to start; the next one is
// started when the thread is back to its events. false ends it.
void lettorepronto(bool pronto = true);

// Tests: the program started as the reader, instead of lettorefile beside the program (empty:
// that one again); the time a reader has to start and take what to read (0: the program's).
void impostaprogrammalettore(const QString& programma);
void impostatempoavvio(int millisecondi);

// What the user reads of a file that the reader could not read: "Il file <name> non è <tipo>
// leggibile."
QString nonleggibile(const QString& percorso, const char* tipo);
// "Il file <name> non può essere aperto: <motivo>", for what the file holds or what reads it.
QString rifiutofile(const QString& percorso, const QString& motivo);
// Why the reader of this thread's last read could not be started at all ("manca il programma
// lettorefile, …"), or did not say in its time that it had started, to follow a colon; nothing
// when it was started.
QString motivolettore();
// "1 secondo", "20 secondi": a time limit as the user reads it.
QString secondi(int n);
// "Il file <name> non ha risposto entro <n> secondi.": a reader that said nothing in its time.
QString nonrisposto(const QString& percorso, int secondi);
// What the user reads of a file that this thread's last read did not read: the reader that
// could not start, or else nonleggibile.
QString nonletto(const QString& percorso, const char* tipo);

// What the reader takes as one argument, or as one request of those that follow.
inline constexpr quint32 massimarichiesta = 65536;

// The reader's answers are runs of little-endian numbers: one appended to b, or taken from b at
// p, which it passes (false, nothing taken, past b's end).
template <typename T> void aggiunginumero(QByteArray& b, T v) {
    v = qToLittleEndian(v);
    b.append(reinterpret_cast<const char*>(&v), sizeof v);
}
template <typename T> bool prendinumero(QByteArrayView b, qsizetype& p, T* v) {
    if (b.size() - p < static_cast<qsizetype>(sizeof(T))) return false;
    std::memcpy(v, b.data() + p, sizeof(T));
    *v = qFromLittleEndian(*v);
    p += sizeof(T);
    return true;
}

// In the reader, first: it ends with the thread that started it, takes its own memory limit from
// its arguments and waits for what to read from its input, which it then gives as its arguments,
// and says so back through its input; false when that program is gone or never says.
bool inizialettore(int& argc, char**& argv);

// In the reader: where its answer goes, apart from the output that the libraries may write to,
// and the writing of it (or of a request to it), false when it could not be written whole.
inline constexpr int descrittorerisposta = 3;
bool scrivitutto(int fd, QByteArrayView dati);
