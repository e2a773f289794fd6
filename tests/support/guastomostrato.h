// What a save tells when one of its calls met a failing disk: the archive error report, never a
// fact about the data read from a lookup that did not answer.
#pragma once

#include "common/messaggio.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testsupport {

// The messages shown by a save after a failed call. A failed save shows the archive error report
// (its lines begin "Errore: ") and none of the refusals a lookup's answer makes ("già
// registrata", "non risulta registrato", "non è più presente" ...); a save that went through and
// still reports an archive error says in it that the registration was made.
inline void mostratidopoguasto(const QStringList& mostrati, bool fatto) {
    const std::string tutti = mostrati.join(QStringLiteral(" | ")).toStdString();
    for (const char* fattosuidati :
         {"già registrat", "non risulta", "non è più presente", "non è un fornitore"})
        for (const QString& m : mostrati)
            EXPECT_FALSE(m.contains(QString::fromUtf8(fattosuidati))) << tutti;
    bool errore = false;
    for (const QString& m : mostrati) {
        if (!m.startsWith(QStringLiteral("Errore: "))) continue;
        errore = true;
        if (fatto) {
            EXPECT_TRUE(m.contains(QStringLiteral("La registrazione è stata eseguita"))) << tutti;
        }
    }
    if (!fatto) {
        EXPECT_TRUE(errore) << "a failed call told no disk error: " << tutti;
    }
}

// What a save reported failed after a call that met the SQLite error code showed: something,
// the disk's error as above, and for a full disk that it is full.
inline void salvataggionegato(int code) {
    const QStringList mostrati = messaggiotest::prendi();
    ASSERT_FALSE(mostrati.isEmpty()) << "a failed save told the user nothing";
    mostratidopoguasto(mostrati, false);
    if (code == SQLITE_FULL) {
        EXPECT_TRUE(mostrati.contains("DISCO PIENO"));
    }
}

} // namespace testsupport
