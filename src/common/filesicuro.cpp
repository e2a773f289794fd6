#include "common/filesicuro.h"

#include "common/erroresistema.h"
#include "common/librixls.h"
#include "common/messaggio.h"
#include "engine/workstation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString suffisso = QStringLiteral(".tmp");

// This workstation and its system as the tags carry them (engine/workstation.h).
const QString& postazione() {
    static const QString host = QString::fromStdString(vmx::workstationName());
    return host;
}

const QString& nucleo() {
    static const QString impronta = QString::fromStdString(vmx::systemPrint());
    return impronta;
}

const QRegularExpression& formaetichetta() {
    static const QRegularExpression forma(
        QStringLiteral("^([A-Za-z0-9-]{0,32})-([0-9]{1,10})-([0-9a-f]{8})[0-9a-f]{8}$"));
    return forma;
}

// Longer than any save takes, by far: a temporary left unchanged this long has no writer,
// whoever made it, on a share whose locks tell nothing of other workstations.
constexpr qint64 etamassima = 24 * 3600;

// The temporaries this process holds, by absolute path, which its own clean-up must leave where
// the share keeps no locks.
std::mutex inuso;
QSet<QString>& tenutiqui() {
    static QSet<QString> tenuti;
    return tenuti;
}
void tieni(const QString& percorso) {
    const std::lock_guard<std::mutex> blocco(inuso);
    tenutiqui().insert(QFileInfo(percorso).absoluteFilePath());
}
void lascia(const QString& percorso) {
    const std::lock_guard<std::mutex> blocco(inuso);
    tenutiqui().remove(QFileInfo(percorso).absoluteFilePath());
}
bool tenutoqui(const QString& percorso) {
    const std::lock_guard<std::mutex> blocco(inuso);
    return tenutiqui().contains(QFileInfo(percorso).absoluteFilePath());
}

// Seconds since the newest change of the files (those there).
qint64 eta(const QStringList& percorsi) {
    qint64 recente = std::numeric_limits<qint64>::min();
    for (const QString& p : percorsi) {
        struct stat info {};
        if (::stat(QFile::encodeName(p).constData(), &info) == 0)
            recente = std::max<qint64>(recente, info.st_mtim.tv_sec);
    }
    return recente == std::numeric_limits<qint64>::min() ? 0 : ::time(nullptr) - recente;
}

// Whether the descriptor is still the file the name gives (no clean-up took the name away).
bool stessofile(int fd, const QString& percorso) {
    struct stat aperto {};
    struct stat nome {};
    return ::fstat(fd, &aperto) == 0 &&
           ::stat(QFile::encodeName(percorso).constData(), &nome) == 0 &&
           aperto.st_dev == nome.st_dev && aperto.st_ino == nome.st_ino;
}

// Removes the temporary when its writer is gone: no save holds the lock on it, or on the
// temporary of ours that a library's own is named after (custode), as a kill or a crash
// releases the lock; and, as a free lock alone proves nothing where locks are not shared among
// workstations or missing, its tag names a process of this system that has ended (or this
// process, which does not hold it), or it has not changed for longer than any save takes. The
// lock is held while the temporary goes, so that no writer takes it meanwhile.
void rimuovisenzascrittore(const QString& percorso, const QString& tag,
                           const QString& custode = {}) {
    const QString guardiano = custode.isEmpty() ? percorso : custode;
    const QByteArray bloccato = QFile::encodeName(guardiano);
    const int fd = ::open(bloccato.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Ours is there from before the library writes to after it is put in place.
        if (errno == ENOENT && !custode.isEmpty())
            ::unlink(QFile::encodeName(percorso).constData());
        return;
    }
    struct flock blocco {};
    blocco.l_type = F_RDLCK;
    blocco.l_whence = SEEK_SET;
    // Held: a writer is there. Any other failure (no lock service) tells nothing.
    const bool tenuto =
        ::fcntl(fd, F_OFD_SETLK, &blocco) != 0 && (errno == EAGAIN || errno == EACCES);
    if (!tenuto && stessofile(fd, guardiano) &&
        scrittoreassente(tag, guardiano, {percorso, guardiano}))
        ::unlink(QFile::encodeName(percorso).constData());
    ::close(fd);
}

// The temporary, open on fd, synced and renamed over the file while still open (its lock kept
// until it is in place), then the folder synced: 0 or the system's error. A temporary that
// cannot be put in place is removed; *rinominato tells whether it was put there, so that an
// error is then the folder's sync's.
int rinomina(int fd, const QString& temporaneo, const QString& finale, bool* rinominato = nullptr) {
    int errore = ::fsync(fd) != 0 ? errno : 0;
    if (errore == 0 && ::rename(QFile::encodeName(temporaneo).constData(),
                                QFile::encodeName(finale).constData()) != 0)
        errore = errno;
    if (rinominato) *rinominato = errore == 0;
    if (errore != 0) {
        QFile::remove(temporaneo);
        return errore;
    }
    return sincronizzacartella(QFileInfo(finale).absolutePath());
}

// Locks the temporary being written for as long as its descriptor stays open, so that no
// clean-up takes it. False when a clean-up took its name before the lock: it is then made
// anew. Where the file system keeps no locks (a share without a lock service) it goes
// unguarded, as nobody's clean-up can take a lock there either.
bool custodisci(int fd, const QString& percorso) {
    struct flock blocco {};
    blocco.l_type = F_WRLCK;
    blocco.l_whence = SEEK_SET;
    while (::fcntl(fd, F_OFD_SETLKW, &blocco) != 0)
        if (errno != EINTR) return true;
    return stessofile(fd, percorso);
}

} // namespace

QString etichettasalvataggio() {
    return QStringLiteral("%1-%2-%3%4")
        .arg(postazione())
        .arg(QCoreApplication::applicationPid())
        .arg(nucleo())
        .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
}

bool scrittoreassente(const QString& tag, const QString& guardiano, const QStringList& file) {
    if (eta(file) > etamassima) return true;
    const QRegularExpressionMatch m = formaetichetta().match(tag);
    if (!m.hasMatch() || m.captured(1) != postazione() || m.captured(3) != nucleo()) return false;
    const qint64 pid = m.captured(2).toLongLong();
    if (pid == QCoreApplication::applicationPid()) return !tenutoqui(guardiano);
    return !vmx::processRunning(pid);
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
    lascia(fileName());
}

void rimuoviabbandonati(const QString& percorso) {
    const QFileInfo finale(percorso);
    const QDir cartella = finale.absoluteDir();
    const QString nome = finale.fileName();
    for (const QString& voce : filecartella(cartella.path())) {
        // Every temporary of the file, ours or a library's, starts with its name.
        if (!voce.startsWith(nome)) continue;
        if (const QString tag = etichettatemporaneo(voce, nome); !tag.isEmpty()) {
            rimuovisenzascrittore(cartella.filePath(voce), tag);
            continue;
        }
        // What a library writes for a save is named after the save's own temporary, which the
        // save holds meanwhile (Custodia).
        const qsizetype fine = voce.indexOf(QStringLiteral(".tmp."), nome.size());
        const QString nostro = voce.left(fine + 4);
        if (const QString tag = fine > 0 ? etichettatemporaneo(nostro, nome) : QString();
            !tag.isEmpty())
            rimuovisenzascrittore(cartella.filePath(voce), tag, cartella.filePath(nostro));
    }
}

void tienipermessi(int fd, const QString& finale) {
    struct stat info {};
    // Where the mode cannot be set (some shares) the file is saved all the same.
    if (::stat(QFile::encodeName(finale).constData(), &info) == 0 && S_ISREG(info.st_mode))
        ::fchmod(fd, info.st_mode & 0777); // a set-id bit would pass to the saver's file
}

Custodia::Custodia(const QString& temporaneo) : percorso_(temporaneo) {
    for (int tentativo = 0; tentativo < 3 && fd_ < 0; ++tentativo) {
        fd_ = ::open(QFile::encodeName(percorso_).constData(),
                     O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 || custodisci(fd_, percorso_)) break;
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ >= 0) tieni(percorso_);
}

Custodia::~Custodia() {
    if (fd_ < 0) return;
    ::unlink(QFile::encodeName(percorso_).constData());
    ::close(fd_);
    lascia(percorso_);
}

int mettiaposto(const QString& temporaneo, const QString& finale, bool* postato) {
    if (postato) *postato = false;
    const int fd = ::open(QFile::encodeName(temporaneo).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int errore = errno;
        QFile::remove(temporaneo);
        return errore;
    }
    tienipermessi(fd, finale);
    const int errore = rinomina(fd, temporaneo, finale, postato);
    ::close(fd);
    return errore;
}

bool FileSicuro::open(OpenMode modo) {
    rimuoviabbandonati(finale_);
    for (int tentativo = 0;; ++tentativo) {
        errno = 0;
        if (!QFile::open((modo | WriteOnly | Truncate) & ~(ReadOnly | Append | ExistingOnly))) {
            fallisce(errno);
            return false;
        }
        if (custodisci(handle(), fileName())) {
            tieni(fileName());
            break;
        }
        QFile::close();
        if (tentativo == 2) {
            fallisce(ENOENT);
            return false;
        }
        setFileName(percorsotemporaneo(finale_, etichettasalvataggio()));
    }
    tienipermessi(handle(), finale_);
    return true;
}

qint64 FileSicuro::writeData(const char* dati, qint64 quanti) {
    errno = 0;
    const qint64 scritti = QFile::writeData(dati, quanti);
    if (scritti != quanti) {
        if (!fallita_) fallisce(errno);
        fallita_ = true;
    }
    return scritti;
}

bool FileSicuro::commit() {
    if (!isOpen()) return false;
    errno = 0;
    if (!flush() || fallita_ || error() != NoError) {
        const int codice = codice_ != 0 ? codice_ : errno;
        cancelWriting();
        fallisce(codice);
        return false;
    }
    bool rinominato = false;
    const int errore = rinomina(handle(), fileName(), finale_, &rinominato);
    close();
    salvato_ = rinominato;
    if (errore != 0) {
        fallisce(errore);
        return false;
    }
    return true;
}

void FileSicuro::cancelWriting() {
    // What the user is told of the failure stays, whatever closing and removing say.
    const QString testo = errorString();
    if (isOpen()) close();
    if (exists()) remove();
    if (detto_) setErrorString(testo);
}

void FileSicuro::fallisce(int codice) {
    codice_ = codice;
    detto_ = true;
    if (salvato_) {
        setErrorString(avvisosalvato(finale_));
        return;
    }
    setErrorString(QStringLiteral("Impossibile salvare il file ") +
                   QDir::toNativeSeparators(finale_) + QStringLiteral(": ") +
                   (codice != 0 ? testoerrore(codice)
                                : QStringLiteral("il file non è stato scritto per intero")));
}

bool salvafile(FileSicuro& file) {
    if (file.commit()) return true;
    if (!file.salvato()) return false;
    messaggio(file.errorString(), 48, QStringLiteral("Attenzione"));
    return true;
}

bool salvafileodici(FileSicuro& file) {
    if (salvafile(file)) return true;
    const QString errore = file.errorString();
    file.cancelWriting();
    messaggio(errore, 48, QStringLiteral("Errore"));
    return false;
}

bool salvacontenuto(const QString& percorso, const QByteArray& dati) {
    FileSicuro file(percorso);
    // A failed open is told by the save, which finds the file not open.
    if (file.open(QIODevice::WriteOnly)) file.write(dati);
    return salvafileodici(file);
}

QString avvisosalvato(const QString& percorso) {
    // In place: saving it again would only hide that the disk is failing.
    return QStringLiteral("Il file ") + QDir::toNativeSeparators(percorso) +
           QStringLiteral(" è stato salvato, ma il disco ha segnalato un errore: controllare il "
                          "disco e farne al più presto una copia di sicurezza.");
}

QString erroreletturafile(const QString& percorso, int codice) {
    return QStringLiteral("Impossibile leggere il file ") + QDir::toNativeSeparators(percorso) +
           QStringLiteral(": ") +
           (codice != 0 ? testoerrore(codice)
                        : QStringLiteral("il file non è stato letto per intero"));
}

FileLetto leggifileproprio(const QString& percorso, qint64 massimo, const QString& mostrato) {
    FileLetto letto;
    const QString nome = mostrato.isEmpty() ? percorso : mostrato;
    const auto rifiuto = [&](bool& perche, const QString& motivo) {
        perche = true;
        letto.errore = QStringLiteral("Impossibile leggere il file ") +
                       QDir::toNativeSeparators(nome) + QStringLiteral(": ") + motivo;
        return letto;
    };
    const auto grande = [&] {
        return rifiuto(letto.oltre,
                       QStringLiteral("supera i %1 MB, non è un file salvato dal programma")
                           .arg(massimo / (1024 * 1024)));
    };
    const auto fallito = [&](int codice) {
        letto.codice = codice;
        letto.errore = erroreletturafile(nome, codice);
        return letto;
    };
    const AperturaOrdinaria aperto = apriordinario(percorso);
    if (aperto.errore != 0) {
        letto.mancante = aperto.errore == ENOENT;
        return fallito(aperto.errore);
    }
    if (aperto.descrittore < 0)
        return rifiuto(letto.nonordinario, QStringLiteral("non è un file ordinario"));
    QFile file;
    if (!file.open(aperto.descrittore, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(aperto.descrittore);
        return fallito(0);
    }
    const qint64 dimensione = aperto.dimensione;
    if (dimensione > massimo) return grande();
    errno = 0;
    QByteArray dati = file.read(dimensione + 1);
    // Grown since it was looked at: the rest, up to a byte past the bound.
    if (file.error() == QFileDevice::NoError && dati.size() > dimensione && dati.size() <= massimo)
        dati += file.read(massimo + 1 - dati.size());
    if (file.error() != QFileDevice::NoError) return fallito(errno);
    if (dati.size() > massimo) return grande();
    letto.dati = std::move(dati);
    return letto;
}
