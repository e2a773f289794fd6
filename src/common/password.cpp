/*
 * Derives a key from a password with PBKDF2 and stores it as four parts joined by "$": scheme,
 * iteration count, salt and key. verificapassword takes the count and salt from that text and
 * derives again, so changing the count for new passwords leaves the stored ones readable. Apart
 * from this, caricapasswordarchivio can replace the shared passwordarchivio from a file.
 */
#include "common/password.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

void caricapasswordarchivio(const QString& cartellaprogramma) {
    // The name is appended as it is, so the folder must end with its separator. Without the file,
    // or with a blank first line, passwordarchivio keeps its value.
    QFile file(cartellaprogramma + QStringLiteral("chiavearchivi"));
    if (!file.open(QIODevice::ReadOnly)) return;
    const QString riga = QString::fromUtf8(file.readLine()).trimmed();
    if (!riga.isEmpty()) passwordarchivio = riga;
}

namespace {

const QString schema = QStringLiteral("pbkdf2-sha256");
constexpr int lunghezzasale = 16;
constexpr int lunghezzachiave = 32;
int iterazioninuove = iterazionipassword;

QByteArray deriva(const QString& chiara, const QByteArray& sale, int iterazioni) {
    // Blanks at either end are dropped both when storing and when verifying; trimming on one side
    // only would make such passwords fail.
    return pbkdf2sha256(chiara.trimmed().toUtf8(), sale, iterazioni, lunghezzachiave);
}

// Compares in a time that does not depend on where the two differ.
bool uguali(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char differenza = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        differenza |= static_cast<unsigned char>(a[i] ^ b[i]);
    return differenza == 0;
}

} // namespace

// Written here on Qt Core's HMAC, so that the program does not load a network library at start.
QByteArray pbkdf2sha256(const QByteArray& chiave, const QByteArray& sale, int iterazioni,
                        int lunghezza) {
    QByteArray risultato;
    if (iterazioni < 1 || lunghezza < 1) return risultato;
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, chiave);
    // Blocks count from 1 and each adds 32 bytes: a length of 40 takes two blocks, cut to 40 at
    // the end.
    for (quint32 blocco = 1; risultato.size() < lunghezza; ++blocco) {
        // The block number goes in with its highest byte first, as PBKDF2 requires: 1 is 0, 0, 0,
        // 1.
        const char numero[4] = {char(blocco >> 24), char(blocco >> 16), char(blocco >> 8),
                                char(blocco)};
        hmac.reset();
        hmac.addData(sale);
        hmac.addData(numero, 4);
        QByteArray u = hmac.result();
        QByteArray t = u;
        // The first round is done above, so the loop starts at 1 and a count of 1 skips it.
        for (int i = 1; i < iterazioni; ++i) {
            hmac.reset();
            hmac.addData(u);
            u = hmac.result();
            for (qsizetype k = 0; k < t.size(); ++k)
                t[k] = char(t[k] ^ u[k]);
        }
        risultato += t;
    }
    risultato.truncate(lunghezza);
    return risultato;
}

void impostaiterazionipassword(int iterazioni) {
    if (iterazioni >= 1) iterazioninuove = iterazioni;
}

QString formapassword(const QString& chiara) {
    return formapassword(chiara, iterazioninuove);
}

QString formapassword(const QString& chiara, int iterazioni) {
    // A blank password is stored as an empty text, which verificapassword refuses for want of four
    // parts.
    if (chiara.trimmed().isEmpty()) return QString();
    QByteArray sale(lunghezzasale, Qt::Uninitialized);
    QRandomGenerator::system()->generate(sale.begin(), sale.end());
    const QByteArray chiave = deriva(chiara, sale, iterazioni);
    // Base64 has no "$" among its characters, so the text splits back into exactly these parts.
    return QStringList{schema, QString::number(iterazioni), QString::fromLatin1(sale.toBase64()),
                       QString::fromLatin1(chiave.toBase64())}
        .join(QLatin1Char('$'));
}

bool verificapassword(const QString& memorizzata, const QString& digitata) {
    const QStringList parti = memorizzata.split(QLatin1Char('$'));
    if (parti.size() != 4 || parti[0] != schema) return false;
    bool numero = false;
    const int iterazioni = parti[1].toInt(&numero);
    if (!numero || iterazioni < 1) return false;
    const auto decodifica = [](const QString& testo) {
        return QByteArray::fromBase64Encoding(testo.toLatin1(),
                                              QByteArray::AbortOnBase64DecodingErrors);
    };
    const auto sale = decodifica(parti[2]);
    const auto chiave = decodifica(parti[3]);
    // Malformed Base64, an empty salt or a key of another length is refused before the costly
    // derivation.
    if (!sale || !chiave || sale.decoded.isEmpty() || chiave.decoded.size() != lunghezzachiave)
        return false;
    return uguali(deriva(digitata, sale.decoded, iterazioni), chiave.decoded);
}
