#include "common/campixls.h"

#include <QDate>
#include <QStringDecoder>
#include <cmath>
#include <vector>

Forma formanumero(const QString& codice, char* trascorso) {
    bool data = false, ora = false;
    QChar prima;         // the last of the letters y, d, h, s met
    qsizetype mese = -1; // an "m" that is the month unless seconds come before another letter
    if (trascorso) *trascorso = 0;
    for (qsizetype i = 0; i < codice.size(); ++i) {
        const QChar c = codice[i].toLower();
        if (c == u'"') {
            if ((i = codice.indexOf(u'"', i + 1)) < 0) break;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype fine = codice.indexOf(u']', i);
            if (const char unita =
                    unitatrascorsa(codice.mid(i + 1, fine < 0 ? -1 : fine - i - 1))) {
                if (trascorso && !ora) *trascorso = unita;
                ora = true, prima = QChar(unita);
            }
            if (fine < 0) break;
            i = fine;
        } else if (c == u';') {
            break;
        } else if (codice.mid(i, 5).compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0) {
            i += 4;
        } else if (c == u'y' || c == u'd' || c == u'h' || c == u's') {
            if (c == u's' && mese >= 0) mese = -1, ora = true;
            if (mese >= 0) data = true, mese = -1;
            (c == u'y' || c == u'd' ? data : ora) = true;
            prima = c;
        } else if (c == u'm') {
            if (prima == u'h')
                ora = true;
            else if (mese < 0)
                mese = i;
            while (i + 1 < codice.size() && codice[i + 1].toLower() == u'm')
                ++i;
        }
    }
    if (mese >= 0) data = true;
    return data && ora ? Forma::DataOra : data ? Forma::Data : ora ? Forma::Ora : Forma::Numero;
}

char unitatrascorsa(const QString& parentesi) {
    const QString dentro = parentesi.toLower();
    if (dentro.isEmpty() || !QStringLiteral("hms").contains(dentro[0]) ||
        dentro.count(dentro[0]) != dentro.size())
        return 0;
    return static_cast<char>(dentro[0].unicode());
}

QString dacodifica(const QByteArray& byte, quint16 codifica) {
    const QByteArray nome = codifica == 0x8000 || codifica == 10000 ? QByteArray("macintosh")
                            : codifica == 367                       ? QByteArray("US-ASCII")
                                              : "windows-" + QByteArray::number(codifica);
    QStringDecoder decodifica(nome.constData());
    return decodifica.isValid() ? decodifica.decode(byte) : QString::fromLatin1(byte);
}

namespace {

// The record's data read where it may be: 0 past its end, so that a length computed from what
// is not there is no length the record has.
struct Campi {
    const QByteArray& d;
    qint64 byte(qint64 p) const { return p >= 0 && p < d.size() ? static_cast<quint8>(d[p]) : 0; }
    qint64 parola(qint64 p) const { return p + 2 <= d.size() ? byte(p) | byte(p + 1) << 8 : 0; }
    // Where a text at p ends: its count of characters in conta bytes, then in BIFF8 a byte that
    // says whether they take one byte or two.
    qint64 testo(qint64 p, int conta, bool biff8) const {
        const qint64 n = conta == 1 ? byte(p) : parola(p);
        if (!biff8) return p + conta + n;
        return p + conta + 1 + n * (byte(p + conta) & 1 ? 2 : 1);
    }
};

// The bytes of a formula's token for its kind t after it (BIFF8 or BIFF5) at p; -1 for a token
// the walk does not know. Arrays and memory areas keep more after the tokens: their kind into
// dopo.
qint64 gettone(const Campi& c, quint8 t, qint64 p, bool biff8, std::vector<char>& dopo) {
    if (t >= 0x20 && t < 0x80) {
        switch (t & 0x1F) {
        case 0x00: // an array, its values after the tokens
            dopo.push_back('a');
            return 7;
        case 0x01:
            return 2;
        case 0x02:
            return 3;
        case 0x03:
            return biff8 ? 4 : 14;
        case 0x04:
        case 0x0A:
        case 0x0C:
            return biff8 ? 4 : 3;
        case 0x05:
        case 0x0B:
        case 0x0D:
            return biff8 ? 8 : 6;
        case 0x06: // a memory area, its references after the tokens
            dopo.push_back('m');
            return 6;
        case 0x07:
        case 0x08:
            return 6;
        case 0x09:
        case 0x0E:
        case 0x0F:
            return 2;
        case 0x19:
            return biff8 ? 6 : 24;
        case 0x1A:
        case 0x1C:
            return biff8 ? 6 : 17;
        case 0x1B:
        case 0x1D:
            return biff8 ? 10 : 20;
        default:
            return -1;
        }
    }
    switch (t) {
    case 0x01:
    case 0x02:
        return 4;
    case 0x17: // a text
        return c.testo(p, 1, biff8) - p;
    case 0x19: // an attribute, a choice with its jumps after it
        return 3 + (c.byte(p) & 0x04 ? 2 * (c.parola(p + 1) + 1) : 0);
    case 0x1C:
    case 0x1D:
        return 1;
    case 0x1E:
        return 2;
    case 0x1F:
        return 8;
    default:
        return t >= 0x03 && t <= 0x16 ? 0 : -1; // the operators
    }
}

// A formula's record: its cell, format, value, flags and cache (20 bytes), the length of its
// tokens, the tokens, then what its arrays and memory areas keep. Whether it holds that and no
// more; true when a token is none the walk knows, and its tokens fit.
bool formulagiusta(const Campi& c, bool biff8) {
    const qint64 fine = 22 + c.parola(20);
    if (c.d.size() < fine) return false;
    std::vector<char> dopo;
    qint64 p = 22;
    while (p < fine) {
        const qint64 n = gettone(c, static_cast<quint8>(c.byte(p)), p + 1, biff8, dopo);
        if (n < 0) return true;
        p += 1 + n;
    }
    if (p != fine) return true;
    for (const char k : dopo) {
        if (k == 'm') {
            p += 2 + c.parola(p) * (biff8 ? 8 : 6);
            continue;
        }
        // Its columns and rows less one, then each value: its kind and 8 bytes, or a text.
        const qint64 valori = (c.byte(p) + 1) * (c.parola(p + 1) + 1);
        p += 3;
        qint64 i = 0;
        for (; i < valori && p < c.d.size(); ++i)
            p = c.byte(p) == 0x02 ? c.testo(p + 1, biff8 ? 2 : 1, biff8) : p + 9;
        if (i < valori || p > c.d.size()) return false;
    }
    return p == c.d.size();
}

} // namespace

bool lunghezzagiusta(quint16 tipo, const QByteArray& dati, bool biff8) {
    const Campi c{dati};
    switch (tipo) {
    case 0x0208: // a row
        return dati.size() == 16;
    case 0x0200: // a sheet's grid
        return dati.size() == (biff8 ? 14 : 10);
    case 0x0031: // a font: 14 bytes, then its name
        return dati.size() == c.testo(14, 1, biff8);
    case 0x0204: { // a text cell: row, column, format, its text
        const qint64 fine = c.testo(6, 2, biff8);
        return fine > dati.size() || fine == dati.size();
    }
    case 0x0006:
        return formulagiusta(c, biff8);
    default:
        return true;
    }
}

std::optional<GiornoXls> giornoxls(qint64 seriale, bool dal1904) {
    if (seriale < 0 || seriale > 3'000'000) return std::nullopt;
    QDate d;
    if (dal1904)
        d = QDate(1904, 1, 1).addDays(seriale);
    else if (seriale == 0)
        return GiornoXls{1900, 1, 0};
    else if (seriale == 60)
        return GiornoXls{1900, 2, 29};
    else
        d = QDate(1899, 12, seriale < 60 ? 31 : 30).addDays(seriale);
    if (d.year() > 9999) return std::nullopt;
    return GiornoXls{d.year(), d.month(), d.day()};
}

QVariant testodataxls(double seriale, bool dal1904, Forma forma, char trascorso) {
    if (!(seriale >= 0 && seriale < 3'000'000)) return seriale;
    // A date alone is its day; a time is to the second, the last half second the next day's.
    const qint64 secondi = forma == Forma::Data ? static_cast<qint64>(std::floor(seriale)) * 86400
                                                : std::llround(seriale * 86400);
    const auto due = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    const qint64 resto = secondi % 86400;
    if (forma == Forma::Ora) {
        switch (trascorso) {
        case 'h':
            return QStringLiteral("%1:%2:%3")
                .arg(due(secondi / 3600), due(secondi / 60 % 60), due(secondi % 60));
        case 'm':
            return QStringLiteral("%1:%2").arg(due(secondi / 60), due(secondi % 60));
        case 's':
            return due(secondi);
        default:
            break;
        }
    }
    const QString ora =
        QStringLiteral("%1:%2:%3").arg(due(resto / 3600), due(resto / 60 % 60), due(resto % 60));
    if (forma == Forma::Ora) return ora;
    const auto g = giornoxls(secondi / 86400, dal1904);
    if (!g) return seriale;
    const QString data = QStringLiteral("%1/%2/%3")
                             .arg(due(g->giorno), due(g->mese))
                             .arg(g->anno, 4, 10, QLatin1Char('0'));
    return forma == Forma::DataOra ? data + u' ' + ora : data;
}
