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

// Beside the set's first file: its lock, and the lists of the saves of it ("<name>.insieme.").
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

// Written whole and synced; errno's text on a failure.
QString scrivisincronizzato(const QString& percorso, const QByteArray& contenuto) {
    const QByteArray nome = QFile::encodeName(percorso);
    const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return sistema(errno) + QStringLiteral(": ") + percorso;
    qsizetype fatti = 0;
    int errore = 0;
    while (fatti < contenuto.size() && errore == 0) {
        const ssize_t n = ::write(fd, contenuto.constData() + fatti,
                                  static_cast<size_t>(contenuto.size() - fatti));
        if (n < 0 && errno != EINTR) errore = errno;
        if (n > 0) fatti += n;
    }
    if (errore == 0 && ::fsync(fd) != 0) errore = errno;
    if (::close(fd) != 0 && errore == 0) errore = errno;
    return errore == 0 ? QString() : sistema(errore) + QStringLiteral(": ") + percorso;
}

int rinomina(const QString& da, const QString& a) {
    return ::rename(QFile::encodeName(da).constData(), QFile::encodeName(a).constData()) == 0
               ? 0
               : errno;
}

// The renames are on disk before the list that would finish them goes.
int sincronizzacartella(const QString& cartella) {
    const int fd = ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return errno;
    const int errore = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return errore;
}

void passo(int& numero) {
    ++numero;
    if (passoinsieme) passoinsieme(numero);
}

// A list made by a save that reached its commit: the set's file names, one a line, after the
// tag of its temporaries.
QByteArray testoelenco(const QString& tag, const QStringList& nomi) {
    return (QStringList{tag} + nomi).join(QLatin1Char('\n')).toUtf8() + '\n';
}

// Finishes a committed save of the set and removes every temporary of the set: a save's own,
// one a save of an older copy left (name.XXXXXX, name.tmp) and the lists not committed.
void ripara(const QStringList& percorsi) {
    const QString cartella = cartelladi(percorsi.first());
    const QString prefisso = QFileInfo(radice(percorsi.first())).fileName();
    QDir dir(cartella);
    QStringList tenute; // tags of the lists kept, whose temporaries must stay
    for (const QString& voce : dir.entryList({prefisso + QLatin1Char('*')}, QDir::Files)) {
        const QString percorso = dir.filePath(voce);
        if (voce.endsWith(suffissotemporaneo)) {
            QFile::remove(percorso); // a list not committed
            continue;
        }
        if (voce == prefisso + QStringLiteral("lck")) continue;
        QFile f(percorso);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QStringList righe =
            QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        f.close();
        if (righe.isEmpty()) continue;
        bool completo = true;
        for (qsizetype i = 1; i < righe.size(); ++i) {
            const QString finale = dir.filePath(righe[i]);
            const QString t = temporaneo(finale, righe[0]);
            if (QFile::exists(t) && rinomina(t, finale) != 0) completo = false;
        }
        // Kept until every rename is on disk: the next one finishes it.
        if (completo && sincronizzacartella(cartella) == 0)
            QFile::remove(percorso);
        else
            tenute.append(righe[0]);
    }
    static const QRegularExpression qsavefile(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    for (const QString& p : percorsi) {
        const QString nome = QFileInfo(p).fileName();
        for (const QString& voce : dir.entryList({nome + QStringLiteral(".*")}, QDir::Files)) {
            const QString resto = voce.mid(nome.size());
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
    QStringList percorsi, nomi;
    for (const auto& [percorso, contenuto] : file) {
        percorsi.append(percorso);
        nomi.append(QFileInfo(percorso).fileName());
    }
    const BloccoInsieme blocco(percorsi);
    const QString cartella = cartelladi(percorsi.first());
    const QString tag = etichetta();
    int numero = 0;
    const auto annulla = [&](const QString& errore) {
        for (const QString& p : percorsi)
            QFile::remove(temporaneo(p, tag));
        return errore;
    };
    // Something in the place of a file (a folder) would stop the renames halfway.
    for (const QString& p : percorsi) {
        const QFileInfo i(p);
        if (i.exists() && !i.isFile()) return sistema(EISDIR) + QStringLiteral(": ") + p;
    }
    for (const auto& [percorso, contenuto] : file) {
        if (QString errore = scrivisincronizzato(temporaneo(percorso, tag), contenuto);
            !errore.isEmpty())
            return annulla(errore);
        passo(numero);
    }
    const QString elenco = radice(percorsi.first()) + tag;
    const QString elencotemporaneo = elenco + suffissotemporaneo;
    if (QString errore = scrivisincronizzato(elencotemporaneo, testoelenco(tag, nomi));
        !errore.isEmpty()) {
        QFile::remove(elencotemporaneo);
        return annulla(errore);
    }
    if (const int errore = rinomina(elencotemporaneo, elenco); errore != 0) {
        QFile::remove(elencotemporaneo);
        return annulla(sistema(errore));
    }
    passo(numero);
    // Committed: from here on the set is the new one, whoever finishes it.
    for (const QString& p : percorsi) {
        if (const int errore = rinomina(temporaneo(p, tag), p); errore != 0)
            return sistema(errore) + QStringLiteral(": ") + p;
        passo(numero);
    }
    if (const int errore = sincronizzacartella(cartella); errore != 0) return sistema(errore);
    QFile::remove(elenco);
    passo(numero);
    return {};
}

void impostapassoinsieme(std::function<void(int)> passo) {
    passoinsieme = std::move(passo);
}
