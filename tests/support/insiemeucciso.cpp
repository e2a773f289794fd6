/*
 * Runs a save and a load, given as callbacks, through kills, power cuts and failing renames, and
 * compares what loads afterwards with two reference sets. Each driver takes the references from
 * prepara, which leaves the new set on disk, so the old one is saved again before a fault is set
 * up. Kills happen in a forked child, through a hook called at each step. Failing renames come
 * from a hook in the test process itself, which the drivers clear with nullptr before they return.
 */
#include "support/insiemeucciso.h"

#include "common/insiemefile.h"
#include "support/permessi.h"
#include "support/sistemafile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// What a save leaves beside the set besides its lock: temporaries, markers.
QStringList temporanei(const QString& cartella) {
    // The lookahead spares only names ending in .insieme.lck: x.insieme.lck is left out, while
    // x.insieme.lck.tmp is still caught by the first alternative.
    static const QRegularExpression temporaneo(QStringLiteral("\\.tmp$|\\.insieme\\.(?!lck$)"));
    QStringList trovati;
    for (const QString& f : QDir(cartella).entryList(QDir::Files))
        if (temporaneo.match(f).hasMatch()) trovati.append(f);
    return trovati;
}

struct DueInsiemi {
    std::vector<QByteArray> vecchio, nuovo;
};

// Both references are read back through carica, so later comparisons are made against what the
// program loads, not against raw files.
DueInsiemi prepara(const InsiemeUcciso& insieme) {
    DueInsiemi d;
    EXPECT_TRUE(insieme.salvavecchio());
    d.vecchio = insieme.carica();
    EXPECT_TRUE(insieme.salvanuovo());
    d.nuovo = insieme.carica();
    EXPECT_NE(d.vecchio, d.nuovo) << "the two sets must differ";
    EXPECT_EQ(d.nuovo.size(), static_cast<size_t>(insieme.numerofile));
    return d;
}

// The renames into the folder: the nth from now (1: the next) fails with EIO, once or for
// every try of the same rename.
void fallisci(const QString& cartella, int ennesimo, bool sempre) {
    const std::string dentro = QDir(cartella).absolutePath().toStdString() + "/";
    // Held by shared pointers because a lambda's by-value captures are const and a std::function
    // can be copied: every copy must advance the same count and know the same target.
    auto contati = std::make_shared<int>(0);
    auto bersaglio = std::make_shared<std::string>();
    sistemafile::guastorinomina([=](const std::string&, const std::string& a) {
        if (a.rfind(dentro, 0) != 0) return 0;
        // Once a target is chosen the counting stops and only that path can fail again. With
        // ennesimo 2 and sempre true, the first rename passes, the second fails, and later ones
        // fail only when they go to the second's path.
        if (!bersaglio->empty()) return sempre && a == *bersaglio ? EIO : 0;
        if (++*contati != ennesimo) return 0;
        *bersaglio = a;
        return EIO;
    });
}

} // namespace

bool uccididopo(const std::function<void()>& salva, int passo) {
    const pid_t figlio = fork();
    if (figlio == 0) {
        // Set after the fork, so the parent never gets this hook. SIGKILL cannot be caught: no
        // destructor or handler tidies up after the step.
        impostapassoinsieme([passo](int n) {
            if (n == passo) raise(SIGKILL);
        });
        salva();
        // Skips the exit handlers and stdio buffers copied from the test process, which would
        // otherwise run and be flushed twice.
        _exit(0);
    }
    int stato = 0;
    waitpid(figlio, &stato, 0);
    return WIFSIGNALED(stato);
}

int uccidiognipasso(const QString& cartella, const InsiemeUcciso& insieme) {
    const DueInsiemi d = prepara(insieme);
    int passo = 1;
    for (;; ++passo) {
        SCOPED_TRACE("killed after step " + std::to_string(passo));
        insieme.salvavecchio();
        const bool ucciso = uccididopo([&] { insieme.salvanuovo(); }, passo);
        // Steps 1 to numerofile come before the commit and the next one makes it: with 3 files,
        // kills after 1, 2 and 3 must load the old set, kills from 4 on the new one.
        const bool fatto = !ucciso || passo > insieme.numerofile;
        EXPECT_TRUE(insieme.carica() == (fatto ? d.nuovo : d.vecchio))
            << (fatto ? "the new set is not whole" : "the old set is not whole");
        EXPECT_TRUE(insieme.salvanuovo());
        EXPECT_EQ(temporanei(cartella), QStringList{});
        EXPECT_TRUE(insieme.carica() == d.nuovo);
        if (!ucciso || ::testing::Test::HasFailure()) break;
    }
    return passo;
}

int interrompiognisync(const QString& cartella, const InsiemeUcciso& insieme) {
    const DueInsiemi d = prepara(insieme);
    EXPECT_TRUE(insieme.salvavecchio());
    // Watching starts once the old set is saved, so the images cover only the new set's save.
    sistemafile::sorveglia(cartella.toStdString());
    const bool fatto = insieme.salvanuovo();
    std::vector<sistemafile::Immagine> immagini = sistemafile::smetti();
    EXPECT_TRUE(fatto);
    for (size_t i = 0; i < immagini.size(); ++i) {
        SCOPED_TRACE("power cut at state " + std::to_string(i + 1) + " of " +
                     std::to_string(immagini.size()));
        sistemafile::ripristina(cartella.toStdString(), immagini[i]);
        const std::vector<QByteArray> letto = insieme.carica();
        const bool ultimo = i + 1 == immagini.size();
        if (ultimo)
            EXPECT_TRUE(letto == d.nuovo) << "the save answered done is not on the disk";
        else
            EXPECT_TRUE(letto == d.vecchio || letto == d.nuovo) << "a mix of the two sets";
    }
    return static_cast<int>(immagini.size());
}

void fallisciognirinomina(const QString& cartella, const InsiemeUcciso& insieme) {
    const DueInsiemi d = prepara(insieme);
    for (const bool sempre : {false, true})
        for (int n = 1; n <= insieme.numerofile; ++n) {
            SCOPED_TRACE(std::string("rename ") + std::to_string(n) +
                         (sempre ? " failing every try" : " failing once"));
            EXPECT_TRUE(insieme.salvavecchio());
            fallisci(cartella, n, sempre);
            EXPECT_TRUE(insieme.salvanuovo()) << "a committed save reported failed";
            EXPECT_TRUE(insieme.carica() == d.nuovo) << "the load while the rename fails";
            // Cleared before the early return below, so that no later test meets the failing
            // rename.
            sistemafile::guastorinomina(nullptr);
            EXPECT_TRUE(insieme.carica() == d.nuovo);
            EXPECT_TRUE(insieme.salvanuovo());
            EXPECT_EQ(temporanei(cartella), QStringList{});
            if (::testing::Test::HasFailure()) return;
        }
}

void finiscedopocommit(const QString& cartella, const InsiemeUcciso& insieme) {
    const DueInsiemi d = prepara(insieme);
    for (const bool sempre : {false, true}) {
        SCOPED_TRACE(sempre ? "renames failing every try" : "one rename failing once");
        EXPECT_TRUE(insieme.salvavecchio());
        // The marker made, one file renamed.
        EXPECT_TRUE(uccididopo([&] { insieme.salvanuovo(); }, insieme.numerofile + 2));
        fallisci(cartella, 1, sempre);
        EXPECT_TRUE(insieme.carica() == d.nuovo) << "the load mixes the two sets";
        // Armed afresh with a new count and target, because the load above may have used up the
        // single failure.
        fallisci(cartella, 1, sempre);
        const bool fatto = insieme.salvavecchio();
        EXPECT_EQ(fatto, !sempre);
        EXPECT_TRUE(insieme.carica() == (fatto ? d.vecchio : d.nuovo));
        sistemafile::guastorinomina(nullptr);
        EXPECT_TRUE(insieme.carica() == (fatto ? d.vecchio : d.nuovo))
            << "a later load mixes the two sets";
        EXPECT_TRUE(insieme.salvavecchio());
        EXPECT_TRUE(insieme.carica() == d.vecchio);
        EXPECT_EQ(temporanei(cartella), QStringList{});
    }
    // A folder that cannot be written: the load reads the committed set all the same.
    EXPECT_TRUE(insieme.salvavecchio());
    EXPECT_TRUE(uccididopo([&] { insieme.salvanuovo(); }, insieme.numerofile + 2));
    const QByteArray nome = QFile::encodeName(cartella);
    struct stat prima {};
    ASSERT_EQ(stat(nome.constData(), &prima), 0);
    {
        const SoloPermessi permessi;
        ASSERT_EQ(chmod(nome.constData(), 0555), 0);
        EXPECT_TRUE(insieme.carica() == d.nuovo) << "the load from a read-only folder";
        // A folder's owner may chmod it without any capability, so this works while permessi is
        // still alive. The mask drops the file type bits of st_mode.
        chmod(nome.constData(), prima.st_mode & 07777);
    }
    EXPECT_TRUE(insieme.carica() == d.nuovo);
}

} // namespace testsupport
