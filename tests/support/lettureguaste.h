// A save run once with each read of the data folder failing in turn.
#pragma once

#include "common/messaggio.h"
#include "engine/faultvfs.h"
#include "support/guastomostrato.h"

#include <functional>
#include <gtest/gtest.h>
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

} // namespace testsupport
