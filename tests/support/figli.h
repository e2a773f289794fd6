// The processes a process started, as the system lists them.
#pragma once

#include <QDir>
#include <QFile>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// The processes whose parent is genitore.
inline std::vector<pid_t> figlidi(pid_t genitore) {
    std::vector<pid_t> figli;
    for (const QString& voce : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numero = false;
        const pid_t pid = voce.toInt(&numero);
        if (!numero) continue;
        QFile stato(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stato.open(QIODevice::ReadOnly)) continue;
        // "pid (name) state ppid ...": the name may hold spaces, not the closing parenthesis.
        const QByteArray riga = stato.readAll();
        const QList<QByteArray> campi = riga.mid(riga.lastIndexOf(')') + 2).split(' ');
        if (campi.size() > 1 && campi[1].toInt() == genitore) figli.push_back(pid);
    }
    return figli;
}

} // namespace testsupport
