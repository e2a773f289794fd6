// The structure of a communication file of VAT operations, checked apart from any writer:
// every record 1,900 bytes ending "A" CR LF, A first, B second, detail records D between, E and
// Z last, modules 1, 2, 3 ... without a gap, Z's count equal to the D records, every document
// position within its list's maximum. Answers the faults found, none for a sound file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>

namespace testsupport {

inline QStringList difettifilecomunicazione(const QByteArray& file) {
    QStringList difetti;
    if (file.size() % 1900 != 0) difetti << QStringLiteral("la lunghezza non è di record interi");
    const qsizetype n = file.size() / 1900;
    if (n < 4) difetti << QStringLiteral("meno di quattro record");
    static const std::map<QByteArray, int> massimi = {{"FE", 6},  {"FR", 6}, {"NE", 10}, {"NR", 10},
                                                      {"DF", 10}, {"FN", 3}, {"SE", 3}};
    int moduli = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QByteArray r = file.mid(i * 1900, 1900);
        const QString dove = QStringLiteral("record %1: ").arg(i + 1);
        if (!r.endsWith("A\r\n") || r.left(1897).contains('\n') || r.left(1897).contains('\r'))
            difetti << dove + QStringLiteral("non finisce con A CR LF");
        const char atteso = i == 0 ? 'A' : i == 1 ? 'B' : i == n - 1 ? 'Z' : i == n - 2 ? 'E' : 'D';
        if (r.at(0) != atteso) difetti << dove + QStringLiteral("tipo %1").arg(QChar(r.at(0)));
        if (r.at(0) != 'D') continue;
        if (r.mid(17, 8).toInt() != ++moduli)
            difetti << dove + QStringLiteral("modulo fuori serie");
        const auto massimo = massimi.find(r.mid(89, 2));
        if (massimo == massimi.end()) {
            difetti << dove + QStringLiteral("tipo di elenco sconosciuto");
            continue;
        }
        for (int c = 89; c + 24 <= 1897 && r.at(c) != ' '; c += 24) {
            if (r.mid(c, 2) != massimo->first)
                difetti << dove + QStringLiteral("elenchi mescolati");
            const int posizione = r.mid(c + 2, 3).toInt();
            if (posizione < 1 || posizione > massimo->second)
                difetti << dove + QStringLiteral("posizione %1").arg(posizione);
        }
    }
    if (n >= 4 && file.mid((n - 1) * 1900 + 33, 9).toInt() != moduli)
        difetti << QStringLiteral("il conteggio del record Z non è quello dei record D");
    return difetti;
}

} // namespace testsupport
