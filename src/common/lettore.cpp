#include "common/lettore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A descriptor of this process moved above the ones the reader is given, so that putting them
// in place never overwrites one still to be placed.
int sopra(int fd) {
    const int alto = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    close(fd);
    return alto;
}

// Between fork and exec only calls that are safe in a copy of a process with other threads:
// no allocation, no lock, no library state.
[[noreturn]] void avvia(const char* programma, char* const* argv, pid_t genitore, int nulla,
                        int risposta, int errori, const LimitiLettore& limiti) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != genitore) _exit(126); // it died before the line above
    if (dup2(nulla, STDIN_FILENO) < 0 || dup2(nulla, STDOUT_FILENO) < 0 ||
        dup2(errori, STDERR_FILENO) < 0 || dup2(risposta, descrittorerisposta) < 0)
        _exit(126);
    close_range(descrittorerisposta + 1, ~0U, 0);
    const rlimit memoria{limiti.memoria, limiti.memoria};
    setrlimit(RLIMIT_AS, &memoria);
    sigset_t tutti;
    sigemptyset(&tutti);
    sigprocmask(SIG_SETMASK, &tutti, nullptr);
    signal(SIGPIPE, SIG_DFL);
    execv(programma, argv);
    _exit(127);
}

} // namespace

std::optional<EsitoLettore> nellettore(const QList<QByteArray>& argomenti,
                                       const LimitiLettore& limiti) {
    const QByteArray programma =
        QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/lettorefile"));
    std::vector<QByteArray> testi{programma};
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
    const int nulla = sopra(open("/dev/null", O_RDWR | O_CLOEXEC));
    uscita[1] = sopra(uscita[1]);
    errori[1] = sopra(errori[1]);
    const QDeadlineTimer scadenza(limiti.millisecondi);
    const pid_t genitore = getpid();
    const pid_t pid = nulla >= 0 && uscita[1] >= 0 && errori[1] >= 0 ? fork() : -1;
    if (pid == 0)
        avvia(programma.constData(), argv.data(), genitore, nulla, uscita[1], errori[1], limiti);
    for (const int fd : {nulla, uscita[1], errori[1]})
        if (fd >= 0) close(fd);
    if (pid < 0) {
        close(uscita[0]);
        close(errori[0]);
        return std::nullopt;
    }
    EsitoLettore esito;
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

QString nonleggibile(const QString& percorso, const char* tipo) {
    return QStringLiteral("Il file ") + QFileInfo(percorso).fileName() + QStringLiteral(" non è ") +
           QString::fromUtf8(tipo) + QStringLiteral(" leggibile.");
}
