// Reading a telematic file in tests: its fixed columns and the elements of a record.
#pragma once

#include <QByteArray>
#include <QString>
#include <iterator>
#include <vector>

namespace testsupport {

// Columns da to a (from 1) of record n (from 1) of a file of 1,900-byte records.
inline QByteArray colonne(const QByteArray& file, int record, int da, int a) {
    return file.mid((record - 1) * 1900 + da - 1, a - da + 1);
}

inline QByteArray blanchi(int n) {
    return QByteArray(n, ' ');
}

// The 24-byte elements of a record from column 90, up to the first blank place.
inline std::vector<QByteArray> elementi(const QByteArray& file, int record) {
    std::vector<QByteArray> e;
    for (int c = 90; c + 23 <= 1897; c += 24) {
        const QByteArray posto = colonne(file, record, c, c + 23);
        if (posto.startsWith(' ')) break;
        e.push_back(posto);
    }
    return e;
}

// A text as a paste can bring it: every blank a line break, a tab or another control
// character in turn, and two more at its end.
inline QString concontrollo(QString t) {
    static const char16_t controlli[] = {u'\n', u'\r', u'\t', 0x1F, 0x2028, 0x85, 0x7F};
    int i = 0;
    for (QChar& c : t)
        if (c == QLatin1Char(' ')) c = QChar(controlli[i++ % std::size(controlli)]);
    return t + QStringLiteral("\r\n");
}

// The records whose content (before "A" CR LF) holds a control character, by number from 1.
inline std::vector<int> recordconcontrollo(const QByteArray& file) {
    std::vector<int> r;
    for (qsizetype i = 0; i < file.size(); i += 1900)
        for (const char b : file.mid(i, 1897))
            if (static_cast<unsigned char>(b) < 0x20) {
                r.push_back(static_cast<int>(i / 1900 + 1));
                break;
            }
    return r;
}

} // namespace testsupport
