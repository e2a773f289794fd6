/*
 * Forks a child that sends its answer over one pipe and its error output over another, while the
 * parent polls both against a single deadline. Running out of time or past a byte limit ends the
 * loop and kills the child. An answer is returned only when both pipes reached their end and the
 * child exited with 0. Once forked, the child is waited for on either path, so it does not stay a
 * zombie.
 */
#include "importazione/figlio.h"

#include <QDeadlineTimer>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// write may take fewer bytes than asked, so the pointer moves on by what went; an empty answer is
// true at once.
bool scrivitutto(int fd, const char* dati, qsizetype n) {
    while (n > 0) {
        const ssize_t scritti = write(fd, dati, static_cast<size_t>(n));
        if (scritti < 0 && errno == EINTR) continue;
        if (scritti <= 0) return false;
        dati += scritti;
        n -= scritti;
    }
    return true;
}

[[noreturn]] void figlio(int uscita, int errori, const std::function<QByteArray()>& lavoro,
                         const LimitiFiglio& limiti) {
    const int nulla = open("/dev/null", O_WRONLY);
    if (nulla >= 0) dup2(nulla, STDOUT_FILENO);
    dup2(errori, STDERR_FILENO);
    // The limit counts the address space inherited from the parent too, not only what lavoro
    // allocates.
    const rlimit memoria{limiti.memoria, limiti.memoria};
    setrlimit(RLIMIT_AS, &memoria);
    QByteArray risposta;
    try {
        risposta = lavoro();
    } catch (...) {
        // An exception must not unwind into the child's copy of the parent's stack; any code but 0
        // becomes nullopt there.
        _exit(3);
    }
    // Nothing of the parent's (its files, its windows) is closed or flushed here.
    _exit(scrivitutto(uscita, risposta.constData(), risposta.size()) ? 0 : 4);
}

} // namespace

std::optional<EsitoFiglio> neifiglio(const std::function<QByteArray()>& lavoro,
                                     const LimitiFiglio& limiti) {
    int uscita[2], errori[2];
    if (pipe2(uscita, O_CLOEXEC) != 0) return std::nullopt;
    if (pipe2(errori, O_CLOEXEC) != 0) {
        close(uscita[0]);
        close(uscita[1]);
        return std::nullopt;
    }
    const QDeadlineTimer scadenza(limiti.millisecondi);
    const pid_t pid = fork();
    if (pid == 0) figlio(uscita[1], errori[1], lavoro, limiti);
    // While the parent held these write ends, its reads would never come to an end of file.
    close(uscita[1]);
    close(errori[1]);
    if (pid < 0) {
        close(uscita[0]);
        close(errori[0]);
        return std::nullopt;
    }
    EsitoFiglio esito;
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
                // Checked before appending, so the answer kept never passes the limit; one of
                // exactly limiti.uscita bytes is still accepted.
                fallito = esito.uscita.size() + letti > limiti.uscita;
                if (!fallito) esito.uscita.append(buffer, letti);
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
