/*
 * Turns errno values into short Italian phrases and joins one to the path it concerns. testoerrore
 * looks only at the number it is given, never at errno itself, so a caller must save errno before
 * another call can change it and pass that value on. A code without a case still gives a text,
 * with its number in it.
 */
#include "common/erroresistema.h"

#include <cerrno>

QString testoerrore(int codice) {
    switch (codice) {
    case EACCES:
    case EPERM:
        return QStringLiteral("permesso negato");
    case ENOENT:
        return QStringLiteral("file inesistente");
    case ENOTDIR:
        return QStringLiteral("una parte del percorso non è una cartella");
    case EISDIR:
        return QStringLiteral("è una cartella");
    case ENOSPC:
        return QStringLiteral("spazio su disco esaurito");
    case EDQUOT:
        return QStringLiteral("spazio disponibile per l'utente esaurito");
    case EROFS:
        return QStringLiteral("il disco è di sola lettura");
    case EEXIST:
        return QStringLiteral("il file esiste già");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("il file è in uso");
    case ENAMETOOLONG:
        return QStringLiteral("nome del file troppo lungo");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("troppi file aperti");
    case ENOMEM:
        return QStringLiteral("memoria insufficiente");
    case EIO:
        return QStringLiteral("errore di lettura o scrittura sul disco");
    case ELOOP:
        return QStringLiteral("troppi collegamenti simbolici nel percorso");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("dispositivo non disponibile");
    case EFBIG:
        return QStringLiteral("file troppo grande");
    case ENOLCK:
        return QStringLiteral("la cartella non consente di riservare i file (servizio dei blocchi "
                              "non disponibile)");
    case ESTALE:
        return QStringLiteral("il file non è più disponibile sulla cartella condivisa");
    // File calls on a network mount can fail with the codes of the connection beneath them; to the
    // user they all mean the same thing.
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ECONNRESET:
    case ECONNABORTED:
    case ENOTCONN:
        return QStringLiteral("la cartella di rete non risponde");
    case EXDEV:
        return QStringLiteral("il file non può essere spostato su un altro disco");
    case ENOTEMPTY:
        return QStringLiteral("la cartella non è vuota");
    // On Linux ENOTSUP has this same value, so a further case for it would not compile; the same
    // holds for EWOULDBLOCK beside EAGAIN below.
    case EOPNOTSUPP:
        return QStringLiteral("operazione non consentita dal disco o dalla cartella");
    case EINVAL:
        return QStringLiteral("operazione non valida per questo file");
    case EAGAIN:
        return QStringLiteral("risorsa temporaneamente non disponibile");
    case EBADF:
        return QStringLiteral("il file non è aperto per questa operazione");
    case EINTR:
        return QStringLiteral("operazione interrotta");
    // Zero lands here too and gives "errore di sistema 0", so a caller that may have no code needs
    // words of its own for that.
    default:
        return QStringLiteral("errore di sistema %1").arg(codice);
    }
}

// ENOENT with "/dati/a.txt" gives "file inesistente: /dati/a.txt"; the path is shown exactly as
// passed.
QString erroresistema(int errore, const QString& percorso) {
    return testoerrore(errore) + QStringLiteral(": ") + percorso;
}
