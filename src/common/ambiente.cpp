/*
 * Gives a session whose XDG_RUNTIME_DIR is unset or empty a private per-user folder; any failed
 * step returns with the variable untouched.
 */
#include "common/ambiente.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

void preparacartellaruntime() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    const uid_t utente = geteuid();
    const passwd* voce = getpwuid(utente);
    // A user with no passwd entry gets the number instead, as in "runtime-1000".
    const QString nome =
        voce && voce->pw_name ? QString::fromLocal8Bit(voce->pw_name) : QString::number(utente);
    const QByteArray cartella =
        QFile::encodeName(QDir::tempPath() + QStringLiteral("/runtime-") + nome);
    if (mkdir(cartella.constData(), S_IRWXU) != 0 && errno != EEXIST) return;
    // The temporary folder is everyone's: take the folder only if it is ours and private.
    struct stat stato;
    // lstat does not follow a symbolic link, so a link fails S_ISDIR even when its target would
    // pass.
    if (lstat(cartella.constData(), &stato) != 0 || !S_ISDIR(stato.st_mode) ||
        stato.st_uid != utente || (stato.st_mode & 0777) != S_IRWXU)
        return;
    qputenv("XDG_RUNTIME_DIR", cartella);
}
