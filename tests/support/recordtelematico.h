// Reading a telematic file in tests: its fixed columns and the elements of a record.
#pragma once

#include <QByteArray>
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

} // namespace testsupport
