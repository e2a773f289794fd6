#include "common/insiemefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::function<void(int)> passoinsieme;

const QString suffissotemporaneo = QStringLiteral(".tmp");

QString sistema(int errore) {
    return QString::fromLocal8Bit(std::strerror(errore));
}

QString cartelladi(const QString& percorso) {
    return QFileInfo(percorso).absolutePath();
}

// Beside the set's first file: its lock and the markers of its saves ("<name>.insieme.").
QString radice(const QString& primo) {
    return primo + QStringLiteral(".insieme.");
}

// This save's own: two workstations, or two saves of one, never write the same temporary.
QString etichetta() {
    QString host = QSysInfo::machineHostName();
    host.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]")), QStringLiteral("-"));
    return QStringLiteral("%1-%2-%3")
        .arg(host.left(32))
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

QString temporaneo(const QString& percorso, const QString& tag) {
    return percorso + QLatin1Char('.') + tag + suffissotemporaneo;
}

// A temporary being written: its descriptor, open until it is synced.
struct Temporaneo {
    QString percorso;
    int fd = -1;
};

QString errorein(int errore, const QString& percorso) {
    return sistema(errore) + QStringLiteral(": ") + percorso;
}

// Written whole and its writing to the disk started, so that the syncs of the set overlap.
int scrivi(Temporaneo& t, const QByteArray& contenuto) {
    t.fd = ::open(QFile::encodeName(t.percorso).constData(),
                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (t.fd < 0) return errno;
    qsizetype fatti = 0;
    while (fatti < contenuto.size()) {
        const ssize_t n = ::write(t.fd, contenuto.constData() + fatti,
                                  static_cast<size_t>(contenuto.size() - fatti));
        if (n < 0 && errno != EINTR) return errno;
        if (n > 0) fatti += n;
    }
    ::sync_file_range(t.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    return 0;
}

int chiudi(Temporaneo& t, bool sincronizza) {
    int errore = sincronizza && ::fsync(t.fd) != 0 ? errno : 0;
    if (::close(t.fd) != 0 && errore == 0) errore = errno;
    t.fd = -1;
    return errore;
}

int rinomina(const QString& da, const QString& a) {
    return ::rename(QFile::encodeName(da).constData(), QFile::encodeName(a).constData()) == 0
               ? 0
               : errno;
}

// The marker of a save that reached its commit: empty, its name carries the tag of the
// temporaries. Made and removed without a sync of its own: the folder's changes reach the disk
// in the order they were made, so the renames never get there before it, nor its removal
// before them.
int marca(const QString& marcatore) {
    const int fd = ::open(QFile::encodeName(marcatore).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    return ::close(fd) == 0 ? 0 : errno;
}

void passo(int& numero) {
    ++numero;
    if (passoinsieme) passoinsieme(numero);
}

// Finishes a committed save of the set and removes every temporary of the set: a save's own,
// one a save of an older copy left (name.XXXXXX, name.tmp).
void ripara(const QStringList& percorsi) {
    const QString prefisso = QFileInfo(radice(percorsi.first())).fileName();
    const QDir dir(cartelladi(percorsi.first()));
    // One listing: a folder of saved invoices holds twelve files each.
    const QStringList voci = dir.entryList(QDir::Files);
    QStringList tenute; // tags of the markers kept, whose temporaries must stay
    for (const QString& voce : voci) {
        if (!voce.startsWith(prefisso) || voce == prefisso + QStringLiteral("lck")) continue;
        const QString tag = voce.mid(prefisso.size());
        bool completo = true;
        for (const QString& p : percorsi) {
            const QString t = temporaneo(p, tag);
            if (QFile::exists(t) && rinomina(t, p) != 0) completo = false;
        }
        // Kept while a rename fails: the next comer tries again.
        if (completo)
            QFile::remove(dir.filePath(voce));
        else
            tenute.append(tag);
    }
    static const QRegularExpression qsavefile(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    for (const QString& p : percorsi) {
        const QString nome = QFileInfo(p).fileName() + QLatin1Char('.');
        for (const QString& voce : voci) {
            if (!voce.startsWith(nome) || voce.startsWith(prefisso)) continue;
            const QString resto = voce.mid(nome.size() - 1);
            const bool tenuto = std::any_of(tenute.begin(), tenute.end(), [&](const QString& t) {
                return resto == QLatin1Char('.') + t + suffissotemporaneo;
            });
            if (!tenuto &&
                (resto.endsWith(suffissotemporaneo) || qsavefile.match(resto).hasMatch()))
                QFile::remove(dir.filePath(voce));
        }
    }
}

} // namespace

BloccoInsieme::BloccoInsieme(const QStringList& percorsi) {
    if (percorsi.isEmpty() || !QFileInfo(cartelladi(percorsi.first())).isDir()) return;
    const QByteArray nome = QFile::encodeName(radice(percorsi.first()) + QStringLiteral("lck"));
    descrittore_ = ::open(nome.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A folder that cannot take the lock is read or written as before, unguarded.
    if (descrittore_ >= 0) {
        struct flock blocco {};
        blocco.l_type = F_WRLCK;
        blocco.l_whence = SEEK_SET;
        while (::fcntl(descrittore_, F_OFD_SETLKW, &blocco) != 0 && errno == EINTR) {
        }
    }
    ripara(percorsi);
}

BloccoInsieme::~BloccoInsieme() {
    if (descrittore_ >= 0) ::close(descrittore_);
}

QString scriviinsieme(const std::vector<std::pair<QString, QByteArray>>& file) {
    if (file.empty()) return {};
    QStringList percorsi;
    for (const auto& f : file)
        percorsi.append(f.first);
    const BloccoInsieme blocco(percorsi);
    const QString tag = etichetta();
    std::vector<Temporaneo> temporanei;
    for (const QString& p : percorsi)
        temporanei.push_back({temporaneo(p, tag)});
    const auto annulla = [&](int errore, const QString& percorso) {
        for (Temporaneo& t : temporanei) {
            if (t.fd >= 0) chiudi(t, false);
            QFile::remove(t.percorso);
        }
        return errorein(errore, percorso);
    };
    // Something in the place of a file (a folder) would stop the renames halfway.
    for (const QString& p : percorsi) {
        const QFileInfo i(p);
        if (i.exists() && !i.isFile()) return errorein(EISDIR, p);
    }
    for (size_t i = 0; i < file.size(); ++i)
        if (const int errore = scrivi(temporanei[i], file[i].second); errore != 0)
            return annulla(errore, percorsi[static_cast<qsizetype>(i)]);
    int numero = 0;
    for (size_t i = 0; i < file.size(); ++i) {
        if (const int errore = chiudi(temporanei[i], true); errore != 0)
            return annulla(errore, percorsi[static_cast<qsizetype>(i)]);
        passo(numero);
    }
    const QString marcatore = radice(percorsi.first()) + tag;
    if (const int errore = marca(marcatore); errore != 0) return annulla(errore, marcatore);
    passo(numero);
    // Committed: from here on the set is the new one, whoever finishes it.
    for (const QString& p : percorsi) {
        if (const int errore = rinomina(temporaneo(p, tag), p); errore != 0)
            return errorein(errore, p);
        passo(numero);
    }
    QFile::remove(marcatore);
    passo(numero);
    return {};
}

QStringList insiemisospesi(const QString& cartella) {
    static const QRegularExpression marcatore(QStringLiteral("^(.+)\\.insieme\\.(?!lck$)[^.]+$"));
    QStringList primi;
    for (const QString& f : QDir(cartella).entryList(QDir::Files))
        if (const QRegularExpressionMatch m = marcatore.match(f); m.hasMatch())
            primi.append(m.captured(1));
    return primi;
}

void impostapassoinsieme(std::function<void(int)> passo) {
    passoinsieme = std::move(passo);
}
