#include "common/insiemefile.h"

#include "common/erroresistema.h"
#include "common/filesicuro.h"
#include "common/messaggio.h"
#include "common/stato.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::function<void(int)> passoinsieme;
std::function<void()> inattesa;
int pausa = 50;
int attesa = 10000;

// A rename that fails once (a share busy for a moment) is tried again before giving up.
constexpr int tentativi = 3;

QString cartelladi(const QString& percorso) {
    return QFileInfo(percorso).absolutePath();
}

// Beside the set's first file: its lock and the markers of its saves ("<name>.insieme.").
QString radice(const QString& primo) {
    return primo + QStringLiteral(".insieme.");
}

// A temporary being written: its descriptor, open until it is synced.
struct Temporaneo {
    QString percorso;
    int fd = -1;
};

// Written whole, with the mode of the file it replaces, and its writing to the disk started,
// so that the syncs of the set overlap.
int scrivi(Temporaneo& t, const QString& finale, const QByteArray& contenuto) {
    t.fd = ::open(QFile::encodeName(t.percorso).constData(),
                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (t.fd < 0) return errno;
    tienipermessi(t.fd, finale);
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
    int errore = 0;
    for (int i = 0; i < tentativi; ++i) {
        if (::rename(QFile::encodeName(da).constData(), QFile::encodeName(a).constData()) == 0)
            return 0;
        errore = errno;
        if (errore == ENOENT || errore == EISDIR || errore == EROFS || errore == EACCES ||
            errore == EPERM)
            break; // no second try makes these pass
    }
    return errore;
}

// The marker of a save: empty, its name carries the tag of the temporaries. It is the commit
// once the folder is synced with it in it, the temporaries' names with it.
int marca(const QString& marcatore) {
    const int fd = ::open(QFile::encodeName(marcatore).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    if (::close(fd) != 0) return errno;
    return sincronizzacartella(cartelladi(marcatore));
}

void passo(int& numero) {
    ++numero;
    if (passoinsieme) passoinsieme(numero);
}

QString nonfinito(const QString& primo, const QString& errore) {
    return QStringLiteral("Un salvataggio precedente dei dati nella cartella ") +
           QDir::toNativeSeparators(cartelladi(primo)) +
           QStringLiteral(" non può essere completato (") + errore + QStringLiteral(")");
}

// Finishes the committed saves of the set and removes the temporaries of the set that no
// marker kept names. lettura: where each file is read, through the temporaries of the one
// marker that could not be finished. Answers why the set cannot be written ("" when it can)
// and whether it cannot be read either.
QString ripara(const QStringList& percorsi, QStringList& lettura, bool& illeggibile) {
    const QString prefisso = QFileInfo(radice(percorsi.first())).fileName();
    const QDir dir(cartelladi(percorsi.first()));
    // One listing: a folder of saved invoices holds twelve files each.
    const QStringList voci = filecartella(dir.path());
    QStringList tenute; // tags of the markers kept, whose temporaries must stay
    QString errore;
    for (const QString& voce : voci) {
        if (!voce.startsWith(prefisso)) continue;
        const QString tag = voce.mid(prefisso.size());
        if (!etichettavalida(tag)) continue;
        bool completo = true;
        for (const QString& p : percorsi) {
            const QString t = percorsotemporaneo(p, tag);
            if (!QFile::exists(t)) continue;
            if (const int e = rinomina(t, p); e != 0) {
                completo = false;
                errore = erroresistema(e, p);
            }
        }
        // The renames on the disk before the marker goes; kept while a rename fails, for the
        // next comer to try again.
        if (completo && sincronizzacartella(dir.path()) == 0)
            QFile::remove(dir.filePath(voce));
        else if (!completo)
            tenute.append(tag);
    }
    // The set's lock keeps out the writers of this workstation; another's, where the share's
    // locks are each client's own, may be writing under it: its tag and age tell.
    for (const QString& p : percorsi) {
        const QString nome = QFileInfo(p).fileName();
        for (const QString& voce : voci)
            if (const QString tag = etichettatemporaneo(voce, nome);
                !tag.isEmpty() && !tenute.contains(tag) &&
                scrittoreassente(tag, dir.filePath(voce), {dir.filePath(voce)}))
                QFile::remove(dir.filePath(voce));
    }
    lettura = percorsi;
    illeggibile = tenute.size() > 1;
    if (tenute.size() == 1)
        for (qsizetype i = 0; i < percorsi.size(); ++i)
            if (const QString t = percorsotemporaneo(percorsi[i], tenute.first()); QFile::exists(t))
                lettura[i] = t;
    return tenute.isEmpty() ? QString() : nonfinito(percorsi.first(), errore);
}

} // namespace

BloccoInsieme::BloccoInsieme(const QStringList& percorsi, Uso uso) : lettura_(percorsi) {
    if (percorsi.isEmpty() || !QFileInfo(cartelladi(percorsi.first())).isDir()) return;
    errore_ = prendi(radice(percorsi.first()) + QStringLiteral("lck"), uso);
    if (!errore_.isEmpty()) return;
    bool illeggibile = false;
    const QString errore = ripara(percorsi, lettura_, illeggibile);
    if (uso == Uso::Scrittura || illeggibile) errore_ = errore;
}

QString BloccoInsieme::prendi(const QString& lck, Uso uso) {
    const QByteArray nome = QFile::encodeName(lck);
    short tipo = F_WRLCK;
    descrittore_ = ::open(nome.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    const int errore = errno;
    if (descrittore_ < 0 && uso == Uso::Lettura) {
        // A folder that cannot be written (a read-only share) is read under a shared lock,
        // or unguarded where no save ever made the lock file; not blocking, as a pipe there
        // would hold the read-only open until a writer came.
        descrittore_ = ::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        tipo = F_RDLCK;
        if (descrittore_ < 0) return {};
    }
    const auto rifiuto = [&](int e) {
        if (descrittore_ >= 0) ::close(descrittore_);
        descrittore_ = -1;
        return QStringLiteral("Impossibile riservare i dati nella cartella ") +
               QDir::toNativeSeparators(cartelladi(lck)) + QStringLiteral(" (") +
               erroresistema(e, lck) + QStringLiteral(")");
    };
    if (descrittore_ < 0) return rifiuto(errore);
    QElapsedTimer tempo;
    tempo.start();
    // The holder may be another window of this workstation as well as another's.
    const QString inuso = QStringLiteral("I dati nella cartella ") +
                          QDir::toNativeSeparators(cartelladi(lck)) +
                          QStringLiteral(" sono in uso da un altro programma o da un'altra "
                                         "postazione");
    // Shown while it waits, so that the program does not look stuck; not over the question.
    std::optional<Clessidra> clessidra;
    for (;;) {
        struct flock blocco {};
        blocco.l_type = tipo;
        blocco.l_whence = SEEK_SET;
        if (::fcntl(descrittore_, F_OFD_SETLK, &blocco) == 0) return {};
        const int e = errno;
        if (e == EINTR) continue;
        if (e != EAGAIN && e != EACCES) {
            if (uso == Uso::Scrittura) return rifiuto(e);
            ::close(descrittore_);
            descrittore_ = -1;
            return {};
        }
        if (tempo.elapsed() >= attesa) {
            clessidra.reset();
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            const int16_t risposta =
                messaggio(inuso + QStringLiteral(".\rContinuare ad attendere?"), 36, QString());
            QApplication::restoreOverrideCursor();
            if (risposta != RispostaSi) {
                ::close(descrittore_);
                descrittore_ = -1;
                rinunciato_ = true;
                return QStringLiteral("Operazione annullata: ") + inuso.at(0).toLower() +
                       inuso.mid(1);
            }
            tempo.restart();
        }
        if (!clessidra) clessidra.emplace();
        if (inattesa) inattesa();
        QThread::msleep(static_cast<unsigned long>(pausa));
    }
}

BloccoInsieme::~BloccoInsieme() {
    if (descrittore_ >= 0) ::close(descrittore_);
}

QString scriviinsieme(const std::vector<std::pair<QString, QByteArray>>& file) {
    if (file.empty()) return {};
    QStringList percorsi;
    for (const auto& f : file)
        percorsi.append(f.first);
    const BloccoInsieme blocco(percorsi, BloccoInsieme::Uso::Scrittura);
    if (!blocco.errore().isEmpty())
        return blocco.errore() + QStringLiteral(". I dati non sono stati salvati.");
    const QString tag = etichettasalvataggio();
    std::vector<Temporaneo> temporanei;
    for (const QString& p : percorsi)
        temporanei.push_back({percorsotemporaneo(p, tag)});
    const auto annulla = [&](int errore, const QString& percorso) {
        for (Temporaneo& t : temporanei) {
            if (t.fd >= 0) chiudi(t, false);
            QFile::remove(t.percorso);
        }
        return erroresistema(errore, percorso);
    };
    // Something in the place of a file (a folder) would stop the renames halfway; a file whose
    // status the disk cannot tell may be one.
    for (const QString& p : percorsi) {
        struct stat info {};
        if (::stat(QFile::encodeName(p).constData(), &info) != 0) {
            if (const int e = errno; e != ENOENT) return erroresistema(e, p);
        } else if (S_ISDIR(info.st_mode)) {
            return erroresistema(EISDIR, p);
        } else if (!S_ISREG(info.st_mode)) {
            return erroresistema(EINVAL, p);
        }
    }
    for (size_t i = 0; i < file.size(); ++i)
        if (const int errore = scrivi(temporanei[i], file[i].first, file[i].second); errore != 0)
            return annulla(errore, percorsi[static_cast<qsizetype>(i)]);
    int numero = 0;
    for (size_t i = 0; i < file.size(); ++i) {
        if (const int errore = chiudi(temporanei[i], true); errore != 0)
            return annulla(errore, percorsi[static_cast<qsizetype>(i)]);
        passo(numero);
    }
    const QString marcatore = radice(percorsi.first()) + tag;
    if (const int errore = marca(marcatore); errore != 0) {
        // Not known to be on the disk: gone, and the folder synced without it where it can be.
        QFile::remove(marcatore);
        sincronizzacartella(cartelladi(marcatore));
        return annulla(errore, marcatore);
    }
    passo(numero);
    // Committed: from here on the set is the new one, whoever finishes it. A rename that
    // fails is left to the next comer, who reads the set through its temporaries meanwhile.
    bool completo = true;
    for (const QString& p : percorsi) {
        if (rinomina(percorsotemporaneo(p, tag), p) != 0) {
            completo = false;
            break;
        }
        passo(numero);
    }
    if (completo && sincronizzacartella(cartelladi(marcatore)) == 0) {
        QFile::remove(marcatore);
        passo(numero);
    } else {
        // Saved all the same, as a single file once renamed: told so, not "not saved".
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        messaggio(avvisosalvato(percorsi.first()), 48, QStringLiteral("Attenzione"));
        QApplication::restoreOverrideCursor();
    }
    return {};
}

std::optional<bool> insiemesalvato(const QStringList& percorsi, QString& errore) {
    const BloccoInsieme blocco(percorsi);
    errore = blocco.errore();
    if (!errore.isEmpty()) return std::nullopt;
    return QFile::exists(blocco.file(0));
}

bool salvataggioconfermato(const QStringList& percorsi) {
    QString errore;
    const std::optional<bool> salvato = insiemesalvato(percorsi, errore);
    if (!salvato) {
        messaggio(errore + QStringLiteral(". I dati non sono stati salvati."), 48,
                  QStringLiteral("Errore"));
        return false;
    }
    return !*salvato || messaggio(QStringLiteral("Esistono già dei dati salvati, sovrascrivere ?"),
                                  292, QString()) == RispostaSi;
}

QStringList insiemisospesi(const QString& cartella) {
    static const QRegularExpression marcatore(QStringLiteral("^(.+)\\.insieme\\.([^.]+)$"));
    QStringList primi;
    for (const QString& f : filecartella(cartella))
        if (const QRegularExpressionMatch m = marcatore.match(f);
            m.hasMatch() && etichettavalida(m.captured(2)))
            primi.append(m.captured(1));
    return primi;
}

std::optional<QStringList>
insiemisalvati(const QString& cartella, const QRegularExpression& primo,
               const std::function<QStringList(const QString& chiave)>& percorsi, QString& errore) {
    errore.clear();
    QStringList chiavi;
    for (const QString& f : insiemisospesi(cartella))
        if (const QRegularExpressionMatch m = primo.match(f); m.hasMatch()) {
            const BloccoInsieme finita(percorsi(m.captured(1)));
            if (finita.rinunciato()) {
                errore = finita.errore();
                return std::nullopt;
            }
            if (QFile::exists(finita.file(0))) chiavi.append(m.captured(1));
        }
    for (const QString& f : QDir(cartella).entryList(QDir::Files))
        if (const QRegularExpressionMatch m = primo.match(f);
            m.hasMatch() && !chiavi.contains(m.captured(1)))
            chiavi.append(m.captured(1));
    return chiavi;
}

void impostapassoinsieme(std::function<void(int)> passo) {
    passoinsieme = std::move(passo);
}

void impostaattesainsieme(int pausams, int attesams, std::function<void()> ognipausa) {
    pausa = pausams;
    attesa = attesams;
    inattesa = std::move(ognipausa);
}
