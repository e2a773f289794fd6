// The eight files of the working copy are put in place together: a save killed at any step, cut
// by a power failure or meeting a rename that fails leaves the old copy or the new one, whole,
// and the new one once it was reported saved.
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

testsupport::InsiemeUcciso copia() {
    static const QStringList testata{QStringLiteral("False"), QStringLiteral("Rossi")};
    return {[] { return scrivicopia(testata, datiprova(QStringLiteral("00030"))).isEmpty(); },
            [] { return scrivicopia(testata, datiprova(QStringLiteral("00031"))).isEmpty(); },
            [] {
                // As "Apri" reads them.
                QString errore;
                EXPECT_EQ(copiasalvata(errore), std::optional<bool>(true)) << errore.toStdString();
                const QStringList nomi = filecopia();
                const BloccoInsieme blocco(nomi);
                EXPECT_EQ(blocco.errore(), "");
                std::vector<QByteArray> b;
                for (qsizetype i = 0; i < nomi.size(); ++i) {
                    QFile f(blocco.file(i));
                    b.push_back(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(manca)"));
                }
                return b;
            },
            8};
}

TEST_F(CopiaUccisa, AKillAfterAnyStepLeavesTheOldCopyOrTheNewWhole) {
    EXPECT_EQ(testsupport::uccidiognipasso(cartelladati, copia()), 2 * 8 + 3);
}

TEST_F(CopiaUccisa, APowerCutAtAnySyncLeavesTheOldCopyOrTheNewAndTheNewOnceAnswered) {
    // The old set, the new one committed (its files and marker synced in), then each rename on
    // the disk ahead of the folder's sync, the last one the new set in place.
    EXPECT_EQ(testsupport::interrompiognisync(cartelladati, copia()), 2 + 8);
}

TEST_F(CopiaUccisa, ARenameThatFailsAfterTheCommitLeavesTheSaveDone) {
    testsupport::fallisciognirinomina(cartelladati, copia());
}

TEST_F(CopiaUccisa, ACommitThatCannotBeFinishedIsReadWholeAndStopsTheNextSave) {
    testsupport::finiscedopocommit(cartelladati, copia());
}

} // namespace
