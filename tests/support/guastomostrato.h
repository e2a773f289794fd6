// What a save tells when one of its calls met a failing disk: the archive error report, never a
// fact about the data read from a lookup that did not answer.
#pragma once

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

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

} // namespace testsupport
