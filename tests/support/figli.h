// The processes a process started, as the system lists them.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// What the system says of the process pid after its name, from its state ("S", "Z" …) and its
// parent on; nothing for a process gone.
inline QList<QByteArray> statodi(pid_t pid) {
    QFile stato(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stato.open(QIODevice::ReadOnly)) return {};
    // "pid (name) state ppid ...": the name may hold spaces, not the closing parenthesis.
    const QByteArray riga = stato.readAll();
    return riga.mid(riga.lastIndexOf(')') + 2).split(' ');
}

// The processes whose parent is genitore.
inline std::vector<pid_t> figlidi(pid_t genitore) {
    std::vector<pid_t> figli;
    for (const QString& voce : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numero = false;
        const pid_t pid = voce.toInt(&numero);
        if (!numero) continue;
        const QList<QByteArray> campi = statodi(pid);
        if (campi.size() > 1 && campi[1].toInt() == genitore) figli.push_back(pid);
    }
    return figli;
}

} // namespace testsupport
