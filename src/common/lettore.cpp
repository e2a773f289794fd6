#include "common/lettore.h"

#include "common/erroresistema.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The time a reader has to start and take what to read, apart from the file's: no file makes
// it longer, only a machine at its limits.
constexpr int tempoavviousuale = 30000;
std::atomic<int> tempoavvio = tempoavviousuale;

QString& programmalettore() {
    static QString programma;
    return programma;
}

// A descriptor of this process moved above the ones the reader is given, so that putting them
// in place never overwrites one still to be placed.
int sopra(int fd) {
    const int alto = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    close(fd);
    return alto;
}

} // namespace

// A reader started: its pipes on this side (ingresso, its input, for its requests and its one
// word that it has started).
struct Avviato {
    pid_t pid = -1;
    int uscita = -1, errori = -1, ingresso = -1;
    int errore = 0; // why it could not be started
};

namespace {

// A reader started with its memory limit and nothing more: what it reads comes through its
// input (inizialettore), so that it can be started before that is known.
Avviato lancia(unsigned long long memoria) {
    // Its first arguments are this process and the reader's memory limit (inizialettore).
    const QByteArray programma =
        QFile::encodeName(programmalettore().isEmpty() ? QCoreApplication::applicationDirPath() +
                                                             QStringLiteral("/lettorefile")
                                                       : programmalettore());
    QByteArray genitore = QByteArray::number(getpid()), limite = QByteArray::number(memoria);
    char* argv[] = {const_cast<char*>(programma.constData()), genitore.data(), limite.data(),
                    nullptr};

    Avviato a;
    int uscita[2], errori[2], ingresso[2];
    errno = 0;
    if (pipe2(uscita, O_CLOEXEC) != 0) {
        a.errore = errno;
        return a;
    }
    if (pipe2(errori, O_CLOEXEC) != 0) {
        a.errore = errno;
        close(uscita[0]);
        close(uscita[1]);
        return a;
    }
    // Requests go through a socket, so that one written to a reader gone is an error here, not
    // this program's end by SIGPIPE.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ingresso) != 0)
        ingresso[0] = ingresso[1] = -1;
    // Room for the answer to come while this process takes what came before.
    fcntl(uscita[0], F_SETPIPE_SZ, 1 << 20);
    const int entrata = ingresso[0] >= 0 ? sopra(ingresso[0]) : -1;
    const int nulla = sopra(open("/dev/null", O_WRONLY | O_CLOEXEC));
    uscita[1] = sopra(uscita[1]);
    errori[1] = sopra(errori[1]);
    // Started as a fresh program, never a copy of this one with its threads' locks: only its
    // pipes and /dev/null, every signal as a new program has it.
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_adddup2(&azioni, entrata, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&azioni, nulla, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&azioni, errori[1], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&azioni, uscita[1], descrittorerisposta);
    posix_spawn_file_actions_addclosefrom_np(&azioni, descrittorerisposta + 1);
    posix_spawnattr_t attributi;
    posix_spawnattr_init(&attributi);
    sigset_t segnali;
    sigemptyset(&segnali);
    posix_spawnattr_setsigmask(&attributi, &segnali);
    sigaddset(&segnali, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributi, &segnali);
    posix_spawnattr_setflags(&attributi, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const bool pronti = entrata >= 0 && nulla >= 0 && uscita[1] >= 0 && errori[1] >= 0;
    char** ambiente = environ;
#ifdef __SANITIZE_ADDRESS__
    // Under AddressSanitizer the reader has no address-space limit (inizialettore): the
    // allocator's limit on what it holds stands for it, with what the sanitizer itself holds
    // beside the reader's own: its quarantine of freed memory, kept small (by default it holds
    // 256 MiB), and its shadow, an eighth of the memory in use.
    constexpr qulonglong quarantena = 16;
    const qulonglong propria = memoria >> 20;
    std::vector<QByteArray> voci;
    for (char** voce = environ; *voce; ++voce)
        if (qstrncmp(*voce, "ASAN_OPTIONS=", 13) != 0) voci.emplace_back(*voce);
    voci.push_back(
        "ASAN_OPTIONS=" + qgetenv("ASAN_OPTIONS") +
        ":allocator_may_return_null=1:quarantine_size_mb=" + QByteArray::number(quarantena) +
        ":soft_rss_limit_mb=" + QByteArray::number(propria + propria / 8 + quarantena));
    std::vector<char*> puntatori;
    for (QByteArray& voce : voci)
        puntatori.push_back(voce.data());
    puntatori.push_back(nullptr);
    ambiente = puntatori.data();
#endif
    a.errore = pronti
                   ? posix_spawn(&a.pid, programma.constData(), &azioni, &attributi, argv, ambiente)
                   : (errno != 0 ? errno : EMFILE);
    if (a.errore != 0) a.pid = -1;
    posix_spawnattr_destroy(&attributi);
    posix_spawn_file_actions_destroy(&azioni);
    for (const int fd : {entrata, nulla, uscita[1], errori[1]})
        if (fd >= 0) close(fd);
    if (a.pid < 0) {
        for (const int fd : {uscita[0], errori[0], ingresso[1]})
            if (fd >= 0) close(fd);
        return a;
    }
    a.uscita = uscita[0];
    a.errori = errori[0];
    a.ingresso = ingresso[1];
    return a;
}

// What the reader answers until fatto says the answer is whole, or until it ends (fatto
// empty); false when it ran out of its limits or its time (*scaduto then true, when given), or
// its output broke off.
bool ricevi(Avviato& a, const LimitiLettore& limiti,
            const std::function<qsizetype(QByteArrayView)>& consuma,
            const std::function<bool()>& fatto, EsitoLettore& esito, bool* scaduto = nullptr) {
    const QDeadlineTimer scadenza(limiti.millisecondi);
    if (scaduto) *scaduto = false;
    qint64 ricevuti = 0;
    pollfd fd[2] = {{a.uscita, POLLIN, 0}, {a.errori, POLLIN, 0}};
    char buffer[65536];
    while (fatto || fd[0].fd >= 0 || fd[1].fd >= 0) {
        if (fatto && fatto()) return true;
        const qint64 resta = scadenza.remainingTime();
        if (resta <= 0) {
            if (scaduto) *scaduto = true;
            return false;
        }
        // A descriptor already at its end is -1, which poll passes over.
        if (poll(fd, 2, static_cast<int>(resta)) < 0) {
            if (errno != EINTR) return false;
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (fd[i].fd < 0 || (fd[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            const ssize_t letti = read(fd[i].fd, buffer, sizeof buffer);
            if (letti < 0 && errno == EINTR) continue;
            if (letti <= 0) {
                // A reader that keeps answering must not end on its own, but one that refused
                // ends right after its answer: its error output can close in the same wake-up
                // as the answer arrives, and what is still in the answer's pipe counts.
                if (fatto && fatto()) return true;
                if (fatto && i == 0) return false;
                close(fd[i].fd);
                (i == 0 ? a.uscita : a.errori) = -1;
                fd[i].fd = -1;
            } else if (i == 0) {
                ricevuti += letti;
                if (ricevuti > limiti.uscita) return false;
                esito.uscita.append(buffer, letti);
                if (consuma) esito.uscita.remove(0, consuma(esito.uscita));
            } else {
                esito.avvisi += letti;
                if (esito.avvisi > limiti.avvisi) return false;
            }
        }
    }
    return true;
}

// The reader ended (killed first when uccidi) and waited for: whether it exited of itself, well.
bool termina(Avviato& a, bool uccidi) {
    if (uccidi && a.pid >= 0) kill(a.pid, SIGKILL);
    for (int* fd : {&a.uscita, &a.errori, &a.ingresso})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    if (a.pid < 0) return false;
    int stato = 0;
    while (waitpid(a.pid, &stato, 0) < 0 && errno == EINTR) {
    }
    a.pid = -1;
    return !uccidi && WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
}

// The reader started ahead for the thread that asked for it: as fresh as one started when
// needed, it only waits for what to read. Only that thread takes it, so that it ends with the
// thread that started it; it is ended and waited for at the end.
struct Riserva {
    std::atomic<bool> attiva = false;
    pthread_t filo{};
    Avviato a;
    unsigned long long memoria = 0;
    bool inarrivo = false; // its start waits for this thread's events
    ~Riserva() { termina(a, true); }
    bool mia() const { return attiva && pthread_equal(filo, pthread_self()); }
};

Riserva& riserva() {
    static Riserva r;
    return r;
}

// The reader kept ahead, if it is still there and has the memory limit asked for.
Avviato prendiriserva(unsigned long long memoria) {
    Riserva& r = riserva();
    Avviato a;
    if (!r.mia() || r.a.pid < 0) return a;
    std::swap(a, r.a);
    if (waitpid(a.pid, nullptr, WNOHANG) != 0) {
        a.pid = -1; // gone and waited for: never killed by a number that may be another's now
        termina(a, false);
    } else if (r.memoria != memoria) {
        termina(a, true);
    }
    return a;
}

void rifornisci() {
    Riserva& r = riserva();
    if (r.mia() && r.a.pid < 0) r.a = lancia(r.memoria);
}

// Started when this thread is back to its events, not while the user waits for the read.
void rifornisciappresso() {
    Riserva& r = riserva();
    if (!r.mia() || r.a.pid >= 0 || r.inarrivo) return;
    if (!QCoreApplication::instance()) return rifornisci();
    r.inarrivo = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            riserva().inarrivo = false;
            rifornisci();
        },
        Qt::QueuedConnection);
}

// Why the reader of this thread's last read could not be started: 0 when it was.
thread_local int erroreavvio = 0;

// Whether the reader said, within its time to start, that it took what to read: one zero byte,
// the only one it writes to its input. 0 when it did, ETIMEDOUT when it said nothing in its time,
// -1 for anything else.
int partito(const Avviato& a) {
    const QDeadlineTimer scadenza(tempoavvio.load());
    pollfd fd{a.ingresso, POLLIN, 0};
    for (;;) {
        const int pronto =
            poll(&fd, 1, static_cast<int>(std::max<qint64>(scadenza.remainingTime(), 0)));
        if (pronto < 0 && errno == EINTR) continue;
        if (pronto < 0) return -1;
        if (pronto == 0) return ETIMEDOUT;
        char detto[2] = {1, 1};
        const ssize_t letti = recv(a.ingresso, detto, sizeof detto, 0);
        if (letti < 0 && errno == EINTR) continue;
        return letti == 1 && detto[0] == 0 ? 0 : -1;
    }
}

// Whether the reader wrote to its input after it said it had started, which it never does.
bool dettoaltro(int ingresso) {
    char detto = 0;
    ssize_t letti;
    while ((letti = recv(ingresso, &detto, 1, MSG_DONTWAIT)) < 0 && errno == EINTR) {
    }
    return letti > 0;
}

Avviato avvia(const QList<QByteArray>& argomenti, const LimitiLettore& limiti, bool chiede) {
    // What it reads: how many arguments, then each with its length.
    QByteArray richiesta;
    const auto aggiungi = [&richiesta](quint32 n) {
        richiesta.append(reinterpret_cast<const char*>(&n), sizeof n);
    };
    aggiungi(static_cast<quint32>(argomenti.size()));
    for (const QByteArray& argomento : argomenti) {
        aggiungi(static_cast<quint32>(argomento.size()));
        richiesta.append(argomento);
    }
    Avviato a = prendiriserva(limiti.memoria);
    // The one kept ahead may be ending as it is taken, killed but not yet to be waited for (a
    // process whose threads have not all ended): one that does not take what to read is passed
    // over for one started now, as one found gone is: only a reader started for this read is
    // refused.
    for (bool riservato = a.pid >= 0;; riservato = false) {
        if (!riservato) a = lancia(limiti.memoria);
        erroreavvio = a.errore;
        if (a.pid < 0) return a;
        const int avvio = scrivitutto(a.ingresso, richiesta) ? partito(a) : -1;
        if (avvio == 0) break;
        termina(a, true);
        if (avvio == ETIMEDOUT) {
            erroreavvio = ETIMEDOUT;
            return a;
        }
        if (!riservato) return a;
    }
    // A reader that is asked nothing more finds its input at its end; what it writes there is
    // still read, to be refused.
    if (!chiede) shutdown(a.ingresso, SHUT_WR);
    return a;
}

} // namespace

std::optional<EsitoLettore> nellettore(const QList<QByteArray>& argomenti,
                                       const LimitiLettore& limiti,
                                       const std::function<qsizetype(QByteArrayView)>& consuma,
                                       bool* scaduto) {
    if (scaduto) *scaduto = false;
    Avviato a = avvia(argomenti, limiti, false);
    if (a.pid < 0) return std::nullopt;
    EsitoLettore esito;
    const bool ricevuto =
        ricevi(a, limiti, consuma, nullptr, esito, scaduto) && !dettoaltro(a.ingresso);
    const bool finito = termina(a, !ricevuto);
    rifornisciappresso();
    if (!finito) return std::nullopt;
    return esito;
}

LettoreAperto::LettoreAperto(const QList<QByteArray>& argomenti, const LimitiLettore& limiti)
    : limiti_(limiti) {
    auto a = std::make_unique<Avviato>(avvia(argomenti, limiti, true));
    if (a->pid >= 0) avviato_ = std::move(a);
}

LettoreAperto::~LettoreAperto() {
    chiudi();
}

void LettoreAperto::chiudi() {
    if (avviato_) termina(*avviato_, true);
    avviato_.reset();
}

std::optional<EsitoLettore>
LettoreAperto::chiedi(const QByteArray& richiesta,
                      const std::function<qsizetype(QByteArrayView)>& consuma,
                      const std::function<bool()>& fatto, bool* scaduto) {
    if (scaduto) *scaduto = false;
    if (!avviato_) return std::nullopt;
    EsitoLettore esito;
    const bool chiesto = richiesta.isNull() || (!richiesta.contains('\n') &&
                                                scrivitutto(avviato_->ingresso, richiesta + '\n'));
    if (!chiesto || !ricevi(*avviato_, limiti_, consuma, fatto, esito, scaduto) ||
        dettoaltro(avviato_->ingresso)) {
        chiudi();
        rifornisciappresso();
        return std::nullopt;
    }
    rifornisciappresso();
    return esito;
}

void lettorepronto(bool pronto) {
    Riserva& r = riserva();
    if (!pronto) {
        if (r.mia()) termina(r.a, true);
        r.attiva = false;
        return;
    }
    if (r.attiva) return;
    r.filo = pthread_self();
    r.memoria = LimitiLettore{}.memoria;
    r.attiva = true;
    rifornisci();
}

void impostaprogrammalettore(const QString& programma) {
    programmalettore() = programma;
}

void impostatempoavvio(int millisecondi) {
    tempoavvio = millisecondi > 0 ? millisecondi : tempoavviousuale;
}

QString nonleggibile(const QString& percorso, const char* tipo) {
    return QStringLiteral("Il file ") + QFileInfo(percorso).fileName() + QStringLiteral(" non è ") +
           QString::fromUtf8(tipo) + QStringLiteral(" leggibile.");
}

QString motivolettore() {
    if (erroreavvio == 0) return {};
    const QString programma =
        QStringLiteral("il programma lettorefile, che legge i file .xls e .mdb");
    if (erroreavvio == ENOENT) return QStringLiteral("manca ") + programma;
    if (erroreavvio == ETIMEDOUT)
        return programma + QStringLiteral(", non ha risposto entro ") +
               secondi(static_cast<int>((tempoavvio + 999) / 1000));
    return programma + QStringLiteral(", non si avvia: ") + testoerrore(erroreavvio);
}

QString secondi(int n) {
    return n == 1 ? QStringLiteral("1 secondo") : QStringLiteral("%1 secondi").arg(n);
}

QString nonrisposto(const QString& percorso, int n) {
    return QStringLiteral("Il file ") + QFileInfo(percorso).fileName() +
           QStringLiteral(" non ha risposto entro ") + secondi(n) + QStringLiteral(".");
}

QString rifiutofile(const QString& percorso, const QString& motivo) {
    return QStringLiteral("Il file %1 non può essere aperto: %2")
        .arg(QFileInfo(percorso).fileName(), motivo);
}

QString nonletto(const QString& percorso, const char* tipo) {
    const QString lettore = motivolettore();
    return lettore.isEmpty() ? nonleggibile(percorso, tipo) : rifiutofile(percorso, lettore);
}

bool scrivitutto(int fd, QByteArrayView dati) {
    const char* p = dati.data();
    qsizetype n = dati.size();
    bool presa = true;
    while (n > 0) {
        const ssize_t scritti = presa ? send(fd, p, static_cast<size_t>(n), MSG_NOSIGNAL)
                                      : write(fd, p, static_cast<size_t>(n));
        if (scritti < 0 && presa && errno == ENOTSOCK) {
            presa = false;
            continue;
        }
        if (scritti < 0 && errno == EINTR) continue;
        if (scritti <= 0) return false;
        p += scritti;
        n -= scritti;
    }
    return true;
}

bool inizialettore(int& argc, char**& argv) {
    if (argc != 3) return false;
    // Killed when the thread that started it ends; gone already if it ended before.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != QByteArray(argv[1]).toLongLong()) return false;
    const rlim_t memoria = QByteArray(argv[2]).toULongLong();
#ifndef __SANITIZE_ADDRESS__
    const rlimit limite{memoria, memoria};
    if (setrlimit(RLIMIT_AS, &limite) != 0) return false;
#else
    // AddressSanitizer's shadow takes terabytes of address space: under it the limit is the
    // heap's, which its allocator takes from ASAN_OPTIONS (scripts/test sanitize).
    (void)memoria;
#endif
    // Exactly what was sent, no more: the requests that may follow are read from the same input.
    const auto leggi = [](void* dove, size_t n) {
        auto* p = static_cast<char*>(dove);
        while (n > 0) {
            const ssize_t letti = read(STDIN_FILENO, p, n);
            if (letti < 0 && errno == EINTR) continue;
            if (letti <= 0) return false;
            p += letti;
            n -= static_cast<size_t>(letti);
        }
        return true;
    };
    static std::vector<QByteArray> argomenti;
    static std::vector<char*> nuovi;
    quint32 quanti = 0;
    if (!leggi(&quanti, sizeof quanti) || quanti > 16) return false;
    for (quint32 i = 0; i < quanti; ++i) {
        quint32 lunghezza = 0;
        if (!leggi(&lunghezza, sizeof lunghezza) || lunghezza > massimarichiesta) return false;
        QByteArray argomento(lunghezza, Qt::Uninitialized);
        if (!leggi(argomento.data(), lunghezza)) return false;
        argomenti.push_back(std::move(argomento));
    }
    // Started: what it is given for the file counts from here.
    if (!scrivitutto(STDIN_FILENO, QByteArrayView("\0", 1))) return false;
    nuovi.push_back(argv[0]);
    for (QByteArray& argomento : argomenti)
        nuovi.push_back(argomento.data());
    nuovi.push_back(nullptr);
    argc = static_cast<int>(quanti) + 1;
    argv = nuovi.data();
    return true;
}
