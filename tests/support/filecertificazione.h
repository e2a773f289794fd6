// The structure of a single-certification file, checked apart from any writer: every record
// 1,900 bytes ending "A" CR LF, A first, B second, Z last, between them D records each followed
// by its H (none in a cancellation), progressives 1, 2, 3 ... without a gap, the element codes
// of their section, Z's counts equal to the D and H records.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

inline QStringList difetticertificazione(const QByteArray& file) {
    QStringList difetti;
    if (file.size() % 1900 != 0) difetti << QStringLiteral("la lunghezza non è di record interi");
    const qsizetype n = file.size() / 1900;
    if (n < 4) difetti << QStringLiteral("meno di quattro record");
    const bool annullamento = n >= 2 && file.at(1900 + 90) == '1';
    int d = 0, h = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QByteArray r = file.mid(i * 1900, 1900);
        const QString dove = QStringLiteral("record %1: ").arg(i + 1);
        if (!r.endsWith("A\r\n") || r.left(1897).contains('\n') || r.left(1897).contains('\r'))
            difetti << dove + QStringLiteral("non finisce con A CR LF");
        char atteso = i == 0 ? 'A' : i == 1 ? 'B' : i == n - 1 ? 'Z' : 'D';
        if (atteso == 'D' && !annullamento && (i - 2) % 2 == 1) atteso = 'H';
        if (r.at(0) != atteso) difetti << dove + QStringLiteral("tipo %1").arg(QChar(r.at(0)));
        if (r.at(0) != 'D' && r.at(0) != 'H') continue;
        const int progressivo = r.mid(41, 5).toInt();
        if (r.at(0) == 'D' ? progressivo != ++d : progressivo != d)
            difetti << dove + QStringLiteral("progressivo fuori serie");
        if (r.at(0) == 'H') ++h;
        const QByteArray sezione = r.at(0) == 'D' ? "DA" : "AU";
        for (int c = 89; c + 24 <= 1897 && r.at(c) != ' '; c += 24)
            if (r.mid(c, 2) != sezione) difetti << dove + QStringLiteral("sezioni mescolate");
    }
    if (n >= 4) {
        const QByteArray z = file.mid((n - 1) * 1900, 1900);
        if (z.mid(33, 9).toInt() != d)
            difetti << QStringLiteral("il conteggio del record Z non è quello dei record D");
        if (z.mid(51, 9).toInt() != h)
            difetti << QStringLiteral("il conteggio del record Z non è quello dei record H");
    }
    return difetti;
}

} // namespace testsupport
