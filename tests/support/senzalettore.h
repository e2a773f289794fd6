// What the programs say when the reader program beside them cannot be started: the test runs
// again in a child process started from a folder of its own, where lettorefile is missing or is
// a file that cannot be run.
#pragma once

#include "support/riesegui.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace testsupport {

enum class Lettore { Presente, Mancante, Bloccato };

inline constexpr char variabilelettore[] = "TARVO_TEST_LETTORE";

// How the reader stands in this process: Presente but in the child processes below.
inline Lettore lettore() {
    const QString come = qEnvironmentVariable(variabilelettore);
    return come == u"mancante"   ? Lettore::Mancante
           : come == u"bloccato" ? Lettore::Bloccato
                                 : Lettore::Presente;
}

// Runs the current test again, once with the reader missing and once with one that may not be
// run, and expects it to pass both times.
inline void rieseguisenzalettore() {
    for (const Lettore come : {Lettore::Mancante, Lettore::Bloccato}) {
        const char* nome = come == Lettore::Mancante ? "mancante" : "bloccato";
        SCOPED_TRACE(nome);
        // Beside the test program, so that the program is linked rather than copied.
        QTemporaryDir cartella(QCoreApplication::applicationDirPath() +
                               QStringLiteral("/senzalettore-XXXXXX"));
        ASSERT_TRUE(cartella.isValid());
        const QString programma = QCoreApplication::applicationFilePath();
        const QString copia = cartella.filePath(QFileInfo(programma).fileName());
        ASSERT_TRUE(link(QFile::encodeName(programma).constData(),
                         QFile::encodeName(copia).constData()) == 0 ||
                    QFile::copy(programma, copia));
        if (come == Lettore::Bloccato) {
            QFile bloccato(cartella.filePath(QStringLiteral("lettorefile")));
            ASSERT_TRUE(bloccato.open(QIODevice::WriteOnly));
            bloccato.write("\x7F"
                           "ELF");
            bloccato.close();
            ASSERT_TRUE(bloccato.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        }
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(variabilelettore), QString::fromLatin1(nome));
        rieseguiinfiglio(copia, ambiente);
    }
}

// The reason the programs give for a file when the reader stands as come.
inline QString motivosenzalettore(Lettore come) {
    return come == Lettore::Mancante
               ? QStringLiteral("manca il programma lettorefile, che legge i file .xls e .mdb")
               : QStringLiteral("il programma lettorefile, che legge i file .xls e .mdb, non si "
                                "avvia: permesso negato");
}

} // namespace testsupport
