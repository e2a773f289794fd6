// A data folder with the installation archives and the company "AB" with its year 2026, as
// the company choice leaves them: "dataz", "civa", "pr", "ct" and "pc" open, the company in
// letturadataz, the shared company and year values set. Messages are answered by the test hook.
#pragma once

#include "support/datafolder.h"

#include <QString>

namespace testsupport {

class AziendaTest : public DataFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static inline const QString codice = QStringLiteral("AB");
    static inline const QString anno = QStringLiteral("2026");
    static inline const QString ragionesociale = QStringLiteral("Azienda di prova");

    // The company SetUp makes; a fixture may change it in its constructor.
    struct DatiProva {
        QString ragionesociale, partitaiva, anno;
    };
    DatiProva prova{ragionesociale, QStringLiteral("01234567890"), anno};

    // Closes "pr", "ct" and "pc", as before a new company choice.
    static void chiudiaziendacorrente();
    // The working year from now on, as choosing it at start does.
    static void lavoranel(const char* anno);
};

} // namespace testsupport
