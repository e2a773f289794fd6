#include "common/filesicuro.h"

#include "common/erroresistema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString suffisso = QStringLiteral(".tmp");

// Asked once: a save's cost stays its writes and syncs.
const QString& postazione() {
    static const QString host = [] {
        QString h = QSysInfo::machineHostName();
        h.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]")), QStringLiteral("-"));
        return h.left(32);
    }();
    return host;
}

const QRegularExpression& formaetichetta() {
    static const QRegularExpression forma(
        QStringLiteral("^([A-Za-z0-9-]{0,32})-([0-9]{1,10})-[0-9a-f]{16}$"));
    return forma;
}

// A temporary of this workstation whose process has ended: no save of it is going on.
bool abbandonato(const QString& tag) {
    const QRegularExpressionMatch m = formaetichetta().match(tag);
    if (!m.hasMatch() || m.captured(1) != postazione()) return false;
    const pid_t pid = static_cast<pid_t>(m.captured(2).toLongLong());
    return pid != getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// The synced temporary renamed over the file, and the folder synced: 0 or the system's error.
// A temporary that cannot be renamed is removed.
int rinomina(const QString& temporaneo, const QString& finale) {
    if (::rename(QFile::encodeName(temporaneo).constData(),
                 QFile::encodeName(finale).constData()) != 0) {
        const int errore = errno;
        QFile::remove(temporaneo);
        return errore;
    }
    return sincronizzacartella(QFileInfo(finale).absolutePath());
}

} // namespace

QString etichettasalvataggio() {
    return QStringLiteral("%1-%2-%3")
        .arg(postazione())
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

bool etichettavalida(const QString& tag) {
    return formaetichetta().match(tag).hasMatch();
}

QString etichettatemporaneo(const QString& voce, const QString& nome) {
    const qsizetype inizio = nome.size() + 1;
    if (voce.size() <= inizio + suffisso.size() || !voce.startsWith(nome) ||
        voce[nome.size()] != QLatin1Char('.') || !voce.endsWith(suffisso))
        return {};
    const QString tag = voce.mid(inizio, voce.size() - inizio - suffisso.size());
    return etichettavalida(tag) ? tag : QString();
}

QString percorsotemporaneo(const QString& percorso, const QString& tag) {
    return percorso + QLatin1Char('.') + tag + suffisso;
}

QStringList filecartella(const QString& cartella) {
    QStringList nomi;
    const QByteArray percorso = QFile::encodeName(cartella);
    DIR* d = ::opendir(percorso.constData());
    if (!d) return nomi;
    while (const dirent* e = ::readdir(d)) {
        bool file = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN) {
            struct stat info {};
            file = ::fstatat(::dirfd(d), e->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
        }
        if (file) nomi.append(QFile::decodeName(e->d_name));
    }
    ::closedir(d);
    return nomi;
}

int sincronizzacartella(const QString& cartella) {
    const int fd =
        ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int errore = ::fsync(fd) != 0 ? errno : 0;
    // A folder that cannot be synced on its own (some shares) is synced with its files.
    if (errore == EINVAL) errore = 0;
    ::close(fd);
    return errore;
}

FileSicuro::FileSicuro(const QString& percorso) : finale_(percorso) {
    // A link is written through, to the file it names, as QSaveFile does.
    const QFileInfo info(percorso);
    if (info.isSymLink()) finale_ = info.symLinkTarget();
    setFileName(percorsotemporaneo(finale_, etichettasalvataggio()));
}

FileSicuro::~FileSicuro() {
    cancelWriting();
}

void rimuoviabbandonati(const QString& percorso) {
    const QFileInfo finale(percorso);
    const QDir cartella = finale.absoluteDir();
    static const QRegularExpression coda(QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QString nome = finale.fileName();
    for (const QString& voce : filecartella(cartella.path())) {
        // Every temporary of the file, ours or a library's, starts with its name.
        if (!voce.startsWith(nome)) continue;
        QString tag = etichettatemporaneo(voce, nome);
        // A library that writes through a temporary of its own names it after ours.
        if (tag.isEmpty()) tag = etichettatemporaneo(QString(voce).remove(coda), nome);
        if (!tag.isEmpty() && abbandonato(tag)) QFile::remove(cartella.filePath(voce));
    }
}

int mettiaposto(const QString& temporaneo, const QString& finale) {
    const int fd = ::open(QFile::encodeName(temporaneo).constData(), O_RDONLY | O_CLOEXEC);
    int errore = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (::fsync(fd) != 0) errore = errno;
        ::close(fd);
    }
    if (errore != 0) {
        QFile::remove(temporaneo);
        return errore;
    }
    return rinomina(temporaneo, finale);
}

bool FileSicuro::open(OpenMode modo) {
    const QFileInfo finale(finale_);
    rimuoviabbandonati(finale_);
    errno = 0;
    if (!QFile::open((modo | WriteOnly | Truncate) & ~(ReadOnly | Append | ExistingOnly))) {
        codice_ = errno;
        return false;
    }
    // The file keeps the permissions it had.
    if (finale.exists()) setPermissions(finale.permissions());
    return true;
}

qint64 FileSicuro::writeData(const char* dati, qint64 quanti) {
    errno = 0;
    const qint64 scritti = QFile::writeData(dati, quanti);
    if (scritti != quanti) {
        if (!fallita_) codice_ = errno;
        fallita_ = true;
    }
    return scritti;
}

bool FileSicuro::commit() {
    if (!isOpen()) return false;
    int errore = 0;
    errno = 0;
    if (!flush() || fallita_ || error() != NoError) {
        if (codice_ == 0) codice_ = errno;
        const QString testo = errorString();
        cancelWriting();
        setErrorString(testo);
        return false;
    }
    if (::fsync(handle()) != 0) errore = errno;
    close();
    const QString temporaneo = fileName();
    if (errore != 0)
        QFile::remove(temporaneo);
    else
        errore = rinomina(temporaneo, finale_);
    if (errore != 0) {
        codice_ = errore;
        setErrorString(erroresistema(errore, finale_));
        return false;
    }
    return true;
}

void FileSicuro::cancelWriting() {
    if (isOpen()) close();
    if (exists()) remove();
}
