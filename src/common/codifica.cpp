#include "common/codifica.h"

#include <QList>

namespace {

// The code points of the bytes 0x80-0x9F; the five bytes Windows-1252 leaves unused stand for
// the control characters of the same number, as the system's own conversion does.
constexpr char32_t da80a9f[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QByteArray inwindows1252(const QString& testo) {
    QByteArray byte;
    byte.reserve(testo.size());
    for (const char32_t c : testo.toUcs4()) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            byte.append(static_cast<char>(c));
            continue;
        }
        char uscita = '?';
        for (int i = 0; i < 32; ++i)
            if (da80a9f[i] == c) uscita = static_cast<char>(0x80 + i);
        byte.append(uscita);
    }
    return byte;
}

QString dawindows1252(const QByteArray& byte) {
    QString testo;
    testo.reserve(byte.size());
    for (const char b : byte) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u <= 0x9F)
            testo.append(QChar(static_cast<char16_t>(da80a9f[u - 0x80])));
        else
            testo.append(QChar(static_cast<char16_t>(u)));
    }
    return testo;
}
