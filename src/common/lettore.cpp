#include "common/lettore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// A descriptor of this process moved above the ones the reader is given, so that putting them
// in place never overwrites one still to be placed.
int sopra(int fd) {
    const int alto = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    close(fd);
    return alto;
}

} // namespace

std::optional<EsitoLettore> nellettore(const QList<QByteArray>& argomenti,
                                       const LimitiLettore& limiti,
                                       const std::function<qsizetype(QByteArrayView)>& consuma) {
    // Its first arguments are this process and the reader's memory limit (inizialettore).
    const QByteArray programma =
        QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/lettorefile"));
    std::vector<QByteArray> testi{programma, QByteArray::number(getpid()),
                                  QByteArray::number(limiti.memoria)};
    for (const QByteArray& a : argomenti)
        testi.push_back(a);
    std::vector<char*> argv;
    for (QByteArray& t : testi)
        argv.push_back(t.data());
    argv.push_back(nullptr);

    int uscita[2], errori[2];
    if (pipe2(uscita, O_CLOEXEC) != 0) return std::nullopt;
    if (pipe2(errori, O_CLOEXEC) != 0) {
        close(uscita[0]);
        close(uscita[1]);
        return std::nullopt;
    }
    // Room for the answer to come while this process takes what came before.
    fcntl(uscita[0], F_SETPIPE_SZ, 1 << 20);
    const int nulla = sopra(open("/dev/null", O_RDWR | O_CLOEXEC));
    uscita[1] = sopra(uscita[1]);
    errori[1] = sopra(errori[1]);
    const QDeadlineTimer scadenza(limiti.millisecondi);
    // Started as a fresh program, never a copy of this one with its threads' locks: only its
    // pipes and /dev/null, every signal as a new program has it.
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_adddup2(&azioni, nulla, STDIN_FILENO);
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
    pid_t pid = -1;
    if (nulla < 0 || uscita[1] < 0 || errori[1] < 0 ||
        posix_spawn(&pid, programma.constData(), &azioni, &attributi, argv.data(), environ) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attributi);
    posix_spawn_file_actions_destroy(&azioni);
    for (const int fd : {nulla, uscita[1], errori[1]})
        if (fd >= 0) close(fd);
    if (pid < 0) {
        close(uscita[0]);
        close(errori[0]);
        return std::nullopt;
    }
    EsitoLettore esito;
    qint64 ricevuti = 0;
    bool fallito = false;
    pollfd fd[2] = {{uscita[0], POLLIN, 0}, {errori[0], POLLIN, 0}};
    int aperti = 2;
    char buffer[65536];
    while (aperti > 0 && !fallito) {
        const qint64 resta = scadenza.remainingTime();
        if (resta <= 0) {
            fallito = true;
            break;
        }
        // A descriptor already at its end is -1, which poll passes over.
        if (poll(fd, 2, static_cast<int>(resta)) < 0) {
            fallito = errno != EINTR;
            continue;
        }
        for (int i = 0; i < 2 && !fallito; ++i) {
            if (fd[i].fd < 0 || (fd[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            const ssize_t letti = read(fd[i].fd, buffer, sizeof buffer);
            if (letti < 0 && errno == EINTR) continue;
            if (letti <= 0) {
                close(fd[i].fd);
                fd[i].fd = -1;
                --aperti;
            } else if (i == 0) {
                ricevuti += letti;
                fallito = ricevuti > limiti.uscita;
                if (fallito) continue;
                esito.uscita.append(buffer, letti);
                if (consuma) esito.uscita.remove(0, consuma(esito.uscita));
            } else {
                esito.avvisi += letti;
                fallito = esito.avvisi > limiti.avvisi;
            }
        }
    }
    if (fallito) kill(pid, SIGKILL);
    for (const pollfd& f : fd)
        if (f.fd >= 0) close(f.fd);
    int stato = 0;
    while (waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
    }
    if (fallito || !WIFEXITED(stato) || WEXITSTATUS(stato) != 0) return std::nullopt;
    return esito;
}

QString nonleggibile(const QString& percorso, const char* tipo) {
    return QStringLiteral("Il file ") + QFileInfo(percorso).fileName() + QStringLiteral(" non è ") +
           QString::fromUtf8(tipo) + QStringLiteral(" leggibile.");
}

bool scrivitutto(int fd, QByteArrayView dati) {
    const char* p = dati.data();
    qsizetype n = dati.size();
    while (n > 0) {
        const ssize_t scritti = write(fd, p, static_cast<size_t>(n));
        if (scritti < 0 && errno == EINTR) continue;
        if (scritti <= 0) return false;
        p += scritti;
        n -= scritti;
    }
    return true;
}

bool inizialettore(int& argc, char**& argv) {
    if (argc < 3) return false;
    // Killed when the thread that started it ends; gone already if it ended before.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != QByteArray(argv[1]).toLongLong()) return false;
    const rlim_t memoria = QByteArray(argv[2]).toULongLong();
    const rlimit limite{memoria, memoria};
    if (setrlimit(RLIMIT_AS, &limite) != 0) return false;
    argv[2] = argv[0];
    argc -= 2;
    argv += 2;
    return true;
}
