// A file saved through a temporary renamed into place, with one of its syncs failing: before the
// rename (the temporary's own sync), which leaves the older file, or after it (the folder's),
// which leaves the new one in place and saved, told with the disk's warning.
#pragma once

#include "common/erroresistema.h"
#include "common/messaggio.h"
#include "support/sistemafile.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testsupport {

struct GuastoSalvataggio {
    bool cartella; // the folder's sync fails, else the file's own
    int errore;
};

// Each failing sync with each of the two errors a disk gives most.
inline constexpr GuastoSalvataggio guastisalvataggio[] = {
    {true, EIO}, {true, ENOSPC}, {false, EIO}, {false, ENOSPC}};

inline std::string descrizione(const GuastoSalvataggio& g) {
    return testoerrore(g.errore).toStdString() + (g.cartella ? " cartella" : " file");
}

// Answers what salva answers, made with the sync g names failing: that of the folder cartella,
// or that of a temporary of the file percorso (named after it and a dot).
template <class Salva>
auto conguasto(const GuastoSalvataggio& g, const std::string& cartella, const std::string& percorso,
               Salva salva) {
    const std::string temporanei = percorso + ".";
    sistemafile::guastosincronizza([&](const std::string& p, bool dellacartella) {
        const bool colpito =
            g.cartella ? dellacartella && p == cartella : p.rfind(temporanei, 0) == 0;
        return colpito ? g.errore : 0;
    });
    auto esito = salva();
    sistemafile::guastosincronizza(nullptr);
    return esito;
}

// The warning of a file in place whose folder's sync failed.
inline QString salvatoconavviso(const QString& percorso) {
    return QStringLiteral("Il file ") + QDir::toNativeSeparators(percorso) +
           QStringLiteral(" è stato salvato, ma il disco ha segnalato un errore: controllare il "
                          "disco e farne al più presto una copia di sicurezza.");
}

// The one message of a file saved in place with the disk's warning. Callers wrap it in
// ASSERT_NO_FATAL_FAILURE.
inline void avvisato(const std::vector<messaggiotest::Mostrato>& mostrati,
                     const QString& percorso) {
    ASSERT_EQ(mostrati.size(), 1u);
    EXPECT_EQ(mostrati[0].testo, salvatoconavviso(percorso));
    EXPECT_EQ(mostrati[0].stile, 48);
    EXPECT_EQ(mostrati[0].titolo, QStringLiteral("Attenzione"));
}

// The error of a file not saved.
inline QString nonsalvato(const QString& percorso, int errore) {
    return QStringLiteral("Impossibile salvare il file ") + QDir::toNativeSeparators(percorso) +
           QStringLiteral(": ") + testoerrore(errore);
}

// Runs salva, a save of the file percorso among its other work, with the sync of the file's
// temporary failing (EIO): the user is told that the file is not saved and why, and it stays as
// it was. Callers wrap it in ASSERT_NO_FATAL_FAILURE.
template <class Salva> void nonsalvatodetto(const QString& percorso, Salva salva) {
    QFile file(percorso);
    const QByteArray prima = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    messaggiotest::pulisci();
    conguasto({false, EIO}, std::string(), percorso.toStdString(), [&] {
        salva();
        return 0;
    });
    bool detto = false;
    for (const messaggiotest::Mostrato& m : messaggiotest::mostrati())
        if (m.testo == nonsalvato(percorso, EIO)) {
            detto = true;
            EXPECT_EQ(m.stile, 48);
        }
    EXPECT_TRUE(detto) << messaggiotest::testi().join(QStringLiteral(" | ")).toStdString();
    QFile dopo(percorso);
    EXPECT_EQ(dopo.open(QIODevice::ReadOnly) ? dopo.readAll() : QByteArray(), prima);
}

} // namespace testsupport
