// A file's lock held by another program, a window of this workstation or another's, as a save
// holds it (the lock of a set of files, a temporary being written), for as long as the object
// lives.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

class Tenuto {
public:
    explicit Tenuto(const QString& percorso) {
        fd_ = ::open(QFile::encodeName(percorso).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        struct flock blocco {};
        blocco.l_type = F_WRLCK;
        blocco.l_whence = SEEK_SET;
        tenuto_ = fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &blocco) == 0;
    }
    ~Tenuto() {
        if (fd_ >= 0) ::close(fd_);
    }
    Tenuto(const Tenuto&) = delete;
    Tenuto& operator=(const Tenuto&) = delete;
    bool tenuto() const { return tenuto_; }

private:
    int fd_ = -1;
    bool tenuto_ = false;
};

// The lock of the set of files whose first file is primo.
inline QString bloccoinsieme(const QString& primo) {
    return primo + QStringLiteral(".insieme.lck");
}

// What the program tells of a set of files in cartella whose lock another holds, before its
// question or its refusal goes on.
inline QString inuso(const QString& cartella) {
    return QStringLiteral("I dati nella cartella ") +
           QDir::toNativeSeparators(QDir(cartella).absolutePath()) +
           QStringLiteral(" sono in uso da un altro programma o da un'altra postazione");
}

} // namespace testsupport
