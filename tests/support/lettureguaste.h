// A save run once with each read of the data folder failing in turn.
#pragma once

#include "common/impronta.h"
#include "common/messaggio.h"
#include "engine/faultvfs.h"
#include "support/guastomostrato.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Runs salva, which answers whether it was done, once with each read of cartella failing
// (faultvfs::sweepReads). Each run tells what mostratidopoguasto asks; one not done leaves the
// counts salvati gives as they were, one done is checked by fatto against the counts before it.
// Some reads must fail, and some runs be done.
inline void salvaconletture(const std::string& cartella, const std::function<bool()>& salva,
                            const std::function<std::vector<size_t>()>& salvati,
                            const std::function<void(const std::vector<size_t>& prima,
                                                     const std::vector<size_t>& dopo)>& fatto) {
    messaggiotest::prendi();
    std::vector<size_t> prima = salvati();
    int fatti = 0;
    const int punti = faultvfs::sweepReads(cartella, salva, [&](bool riuscito) {
        mostratidopoguasto(messaggiotest::prendi(), riuscito);
        const std::vector<size_t> dopo = salvati();
        if (riuscito) {
            ++fatti;
            fatto(prima, dopo);
        } else {
            EXPECT_EQ(dopo, prima);
        }
        prima = dopo;
    });
    EXPECT_GT(punti, 0);
    EXPECT_GT(fatti, 0);
}

// Runs rivedi, a revision loaded and saved again that answers whether it was saved, once with
// each read of cartella failing: each run tells what mostratidopoguasto asks, never that the
// registration was changed or deleted elsewhere (nobody touched it), and leaves what dopo checks.
// Some reads must fail, and some runs be done.
inline void revisioneconletture(const std::string& cartella, const std::function<bool()>& rivedi,
                                const std::function<void()>& dopo = {}) {
    messaggiotest::prendi();
    int fatte = 0;
    const int punti = faultvfs::sweepReads(cartella, rivedi, [&](bool fatto) {
        const QStringList mostrati = messaggiotest::prendi();
        EXPECT_FALSE(mostrati.contains(registrazionemodificata))
            << mostrati.join("|").toStdString();
        mostratidopoguasto(mostrati, fatto);
        if (fatto) ++fatte;
        if (dopo) dopo();
    });
    EXPECT_GT(punti, 0);
    EXPECT_GT(fatte, 0);
}

// Runs leggi, a report's reads that answer what it shows (nullopt when it made none), once
// with each read of cartella failing (faultvfs::sweepReads): each run shows what the sound run
// shows, with no message, or shows nothing and tells the disk's error once. dopo, when given,
// runs after each. Some reads must fail, and some runs be whole.
template <typename L>
void rapportoconletture(const std::string& cartella, L&& leggi,
                        const std::function<void()>& dopo = {}) {
    messaggiotest::prendi();
    const auto sano = leggi();
    ASSERT_TRUE(sano) << messaggiotest::prendi().join("|").toStdString();
    ASSERT_EQ(messaggiotest::prendi(), QStringList{});
    std::optional<typename decltype(sano)::value_type> letto;
    int interi = 0;
    const int punti = faultvfs::sweepReads(
        cartella,
        [&] {
            letto = leggi();
            return letto.has_value();
        },
        [&](bool intero) {
            if (dopo) dopo();
            const QStringList mostrati = messaggiotest::prendi();
            if (intero) {
                ++interi;
                EXPECT_EQ(mostrati, QStringList{});
                EXPECT_EQ(*letto, *sano);
                return;
            }
            mostratidopoguasto(mostrati, false);
            EXPECT_EQ(mostrati.filter(QStringLiteral("Errore: ")).size(), 1)
                << mostrati.join(QStringLiteral("|")).toStdString();
        });
    EXPECT_GT(punti, 0);
    EXPECT_GT(interi, 0);
}

} // namespace testsupport
