#include "common/codifica.h"

#include <QList>
#include <cstring>

namespace {

// The code points of the bytes 0x80-0x9F; the five bytes Windows-1252 leaves unused stand for
// the control characters of the same number, as the system's own conversion does.
constexpr char32_t da80a9f[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool dicontrollo(char16_t u) {
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
}

// The texts of the files are mostly ASCII, taken here four characters at a time.
constexpr quint64 nonascii = 0xFF80FF80FF80FF80ULL;
constexpr quint64 ottavo = 0x0080008000800080ULL;

quint64 quattro(const char16_t* c) {
    quint64 q;
    std::memcpy(&q, c, sizeof q);
    return q;
}

// Four ASCII characters between the blank and "~": adding 0x60 to each reaches its eighth bit
// unless it is a control character, adding 1 only from DEL.
bool stampabili(quint64 q) {
    return (q & nonascii) == 0 && ((q + 0x0060006000600060ULL) & ottavo) == ottavo &&
           ((q + 0x0001000100010001ULL) & ottavo) == 0;
}

// The byte of a character beyond Latin-1, "?" for one the page lacks; out of the loop that
// converts, which would otherwise set up its search at every call.
Q_NEVER_INLINE char oltrelatino(char16_t u) {
    for (int i = 0; i < 32; ++i)
        if (da80a9f[i] == u) return static_cast<char>(0x80 + i);
    return '?';
}

bool nellapagina(char16_t u) {
    return u < 0x80 || (u >= 0xA0 && u <= 0xFF) || oltrelatino(u) != '?';
}

} // namespace

bool soloascii(QStringView testo) {
    const char16_t* c = testo.utf16();
    const char16_t* const fine = c + testo.size();
    for (; fine - c >= 4; c += 4)
        if (quattro(c) & nonascii) return false;
    for (; c < fine; ++c)
        if (*c >= 0x80) return false;
    return true;
}

qsizetype inwindows1252(QStringView testo, char* uscita, qsizetype massimo) {
    char* const inizio = uscita;
    const QChar* c = testo.data();
    const QChar* const fine = c + testo.size();
    for (; fine - c >= 4 && massimo - (uscita - inizio) >= 4; c += 4, uscita += 4) {
        const quint64 q = quattro(reinterpret_cast<const char16_t*>(c));
        if (q & nonascii) break;
        for (int i = 0; i < 4; ++i)
            uscita[i] = static_cast<char>(q >> (16 * i));
    }
    for (; c < fine && uscita - inizio < massimo; ++c) {
        const char16_t u = c->unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *uscita++ = static_cast<char>(u);
            continue;
        }
        // A character beyond the basic plane is one character, one "?".
        const bool coppia = c->isHighSurrogate() && c + 1 < fine && (c + 1)->isLowSurrogate();
        const char b = coppia ? '?' : oltrelatino(u);
        c += coppia;
        *uscita++ = b;
    }
    return uscita - inizio;
}

QByteArray inwindows1252(const QString& testo) {
    QByteArray byte(testo.size(), Qt::Uninitialized);
    byte.truncate(inwindows1252(testo, byte.data(), testo.size()));
    return byte;
}

QString dawindows1252(const QByteArray& byte) {
    QString testo(byte.size(), Qt::Uninitialized);
    QChar* uscita = testo.data();
    for (const char b : byte) {
        const auto u = static_cast<unsigned char>(b);
        *uscita++ = u >= 0x80 && u <= 0x9F ? QChar(static_cast<char16_t>(da80a9f[u - 0x80]))
                                           : QChar(static_cast<char16_t>(u));
    }
    return testo;
}

QStringView leggibile(QStringView testo, QString& copia) {
    qsizetype i = 0;
    while (testo.size() - i >= 4 && stampabili(quattro(testo.utf16() + i)))
        i += 4;
    while (i < testo.size() && !dicontrollo(testo[i].unicode()))
        ++i;
    if (i == testo.size()) return testo;
    copia = testo.toString();
    for (QChar& c : copia)
        if (dicontrollo(c.unicode())) c = QLatin1Char(' ');
    return copia;
}

QStringView valorecella(const QString& cella, QString& copia) {
    QStringView v = leggibile(cella, copia);
    while (!v.isEmpty() && v.front() == QLatin1Char(' '))
        v = v.sliced(1);
    while (!v.isEmpty() && v.back() == QLatin1Char(' '))
        v.chop(1);
    return v;
}

QString senzacontrollo(const QString& testo) {
    QString copia;
    const QStringView v = leggibile(testo, copia);
    return v.data() == testo.data() ? testo : copia;
}

void senzacontrollo(QStringList& testi) {
    for (qsizetype i = 0; i < testi.size(); ++i) {
        QString copia;
        leggibile(testi.at(i), copia);
        if (!copia.isEmpty()) testi[i] = copia;
    }
}

std::optional<QString> primononrappresentabile(QStringView testo, bool maiuscolo) {
    // ASCII is in the page, and so is its upper case.
    if (soloascii(testo)) return std::nullopt;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (c.isHighSurrogate() && i + 1 < testo.size() && testo[i + 1].isLowSurrogate())
            return testo.mid(i, 2).toString();
        const char16_t u = c.unicode();
        // ASCII is in the page, and so is its upper case: the common case skips toUpper.
        if (u < 0x80 || dicontrollo(u)) continue;
        if (!nellapagina(u) || (maiuscolo && !nellapagina(c.toUpper().unicode())))
            return QString(c);
    }
    return std::nullopt;
}

QString composto(const QString& testo) {
    if (soloascii(testo)) return testo;
    return testo.normalized(QString::NormalizationForm_C);
}

QString messaggiocarattere(const QString& dove, const QString& carattere) {
    QString mostrato = carattere;
    const char32_t codice = carattere.isEmpty() ? 0 : carattere.toUcs4().constFirst();
    switch (QChar::category(codice)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        mostrato = QStringLiteral("U+%1")
                       .arg(static_cast<uint>(codice), 4, 16, QLatin1Char('0'))
                       .toUpper();
        break;
    default:
        break;
    }
    return dove + QStringLiteral(": il carattere \"") + mostrato +
           QStringLiteral("\" non può essere salvato");
}
