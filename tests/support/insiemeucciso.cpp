#include "support/insiemeucciso.h"

#include "common/insiemefile.h"

#include <QDir>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// What a save leaves beside the set besides its lock: temporaries, markers, an older copy's
// temporaries.
QStringList temporanei(const QString& cartella) {
    static const QRegularExpression temporaneo(
        QStringLiteral("\\.tmp$|\\.insieme\\.(?!lck$)|\\.[A-Za-z0-9]{6}$"));
    QStringList trovati;
    for (const QString& f : QDir(cartella).entryList(QDir::Files))
        if (temporaneo.match(f).hasMatch()) trovati.append(f);
    return trovati;
}

} // namespace

int uccidiognipasso(const QString& cartella, const InsiemeUcciso& insieme) {
    insieme.salvavecchio();
    const std::vector<QByteArray> vecchio = insieme.carica();
    insieme.salvanuovo();
    const std::vector<QByteArray> nuovo = insieme.carica();
    EXPECT_NE(vecchio, nuovo) << "the two sets must differ";
    EXPECT_EQ(nuovo.size(), static_cast<size_t>(insieme.numerofile));
    int passo = 1;
    for (;; ++passo) {
        SCOPED_TRACE("killed after step " + std::to_string(passo));
        insieme.salvavecchio();
        const pid_t figlio = fork();
        if (figlio == 0) {
            impostapassoinsieme([passo](int n) {
                if (n == passo) raise(SIGKILL);
            });
            insieme.salvanuovo();
            _exit(0);
        }
        int stato = 0;
        waitpid(figlio, &stato, 0);
        const bool ucciso = WIFSIGNALED(stato);
        const bool fatto = !ucciso || passo > insieme.numerofile;
        EXPECT_TRUE(insieme.carica() == (fatto ? nuovo : vecchio))
            << (fatto ? "the new set is not whole" : "the old set is not whole");
        insieme.salvanuovo();
        EXPECT_EQ(temporanei(cartella), QStringList{});
        EXPECT_TRUE(insieme.carica() == nuovo);
        if (!ucciso || ::testing::Test::HasFailure()) break;
    }
    return passo;
}

} // namespace testsupport
