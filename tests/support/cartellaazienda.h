// A data folder set as the program's with the company "AB" and a working year chosen, the day
// fixed and the start-up constants filled, as the tests of one company-year need them. The
// archives are the deriving fixture's to make.
#pragma once

#include "common/shared.h"
#include "support/datafolder.h"

#include <QString>

namespace testsupport {

// The day every test runs on.
inline const QString oggiprova = QStringLiteral("16/12/2026");

class CartellaAzienda : public DataFolderTest {
protected:
    explicit CartellaAzienda(const char* anno) : anno_(QString::fromLatin1(anno)) {}

    void SetUp() override {
        DataFolderTest::SetUp();
        cartelladati = QString::fromStdString(folder());
        codiceazienda = codiceprova;
        annolavoro = anno_;
        dataodierna = oggiprova;
        statoarchivio = 0;
        impostacostanti();
    }

    static inline const QString codiceprova = QStringLiteral("AB");

private:
    QString anno_;
};

} // namespace testsupport
