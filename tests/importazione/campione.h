// The Access sample the tests read, and copies of it changed where a damaged file differs.
#pragma once

#include "support/datafolder.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>

namespace campioneaccess {

inline QString percorso() {
    return QString::fromStdString((testsupport::oraclesDir() / "access" / "nwind.mdb").string());
}

// The sample as cambia leaves it, written as nome in cartella; its path.
inline QString cambiato(const QString& cartella, const QString& nome,
                        const std::function<void(QByteArray&)>& cambia) {
    QFile intero(percorso());
    EXPECT_TRUE(intero.open(QIODevice::ReadOnly));
    QByteArray dati = intero.readAll();
    cambia(dati);
    const QString file = cartella + nome;
    QFile copia(file);
    EXPECT_TRUE(copia.open(QIODevice::WriteOnly | QIODevice::Truncate));
    EXPECT_EQ(copia.write(dati), dati.size());
    return file;
}

// The byte at posizione, which holds prima in the sample, set to dopo.
inline void cambia(QByteArray& dati, qsizetype posizione, char prima, char dopo) {
    ASSERT_EQ(dati.at(posizione), prima);
    dati[posizione] = dopo;
}

// The change of the byte at posizione from prima to dopo.
inline std::function<void(QByteArray&)> byte(qsizetype posizione, char prima, char dopo) {
    return [=](QByteArray& dati) { cambia(dati, posizione, prima, dopo); };
}

// One bit of a data page of "Order Details": libmdb gives 2,153 of its 2,155 rows, and warns of
// nothing.
inline void perdeduerighe(QByteArray& dati) {
    cambia(dati, 946213, '\x06', '\x0E');
}

} // namespace campioneaccess
