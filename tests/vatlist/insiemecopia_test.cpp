// The eight files of the working copy are put in place together: a save killed at any step
// leaves the old copy or the new one, whole.
#include "common/insiemefile.h"
#include "elenco.h"
#include "support/insiemeucciso.h"
#include "vatlist/copialavoro.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using CopiaUccisa = Spesometro;

DatiElenco datiprova(const QString& conto) {
    DatiElenco d;
    for (Lista l : tutteleliste) {
        QStringList celle;
        for (size_t c = 0; c < colonne(l).size(); ++c)
            celle << QStringLiteral("%1-%2").arg(conto).arg(c);
        d.righe(l).push_back({celle, conto});
    }
    return d;
}

TEST_F(CopiaUccisa, AKillAfterAnyStepLeavesTheOldCopyOrTheNewWhole) {
    const QStringList testata{QStringLiteral("False"), QStringLiteral("Rossi")};
    const int passi = testsupport::uccidiognipasso(
        cartelladati,
        {[&] { EXPECT_EQ(scrivicopia(testata, datiprova(QStringLiteral("00030"))), ""); },
         [&] { EXPECT_EQ(scrivicopia(testata, datiprova(QStringLiteral("00031"))), ""); },
         [] {
             // As "Apri" reads them.
             EXPECT_TRUE(copiasalvata());
             const QStringList nomi = filecopia();
             const BloccoInsieme blocco(nomi);
             std::vector<QByteArray> b;
             for (const QString& n : nomi) {
                 QFile f(n);
                 b.push_back(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(manca)"));
             }
             return b;
         },
         8});
    EXPECT_EQ(passi, 2 * 8 + 3);
}

} // namespace
