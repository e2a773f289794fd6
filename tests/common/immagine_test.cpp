/*
 * Drives chiediimmagine() through a table of settings and kinds, checking both its answer and
 * whether it put a question to the user. Inputs travel through the globals letturaparam and
 * tipoimmagine and the reply is queued in messaggiotest; the fixture resets both globals after
 * each case, so none sees another's values.
 */
#include "common/archivi.h"
#include "common/immagine.h"
#include "common/messaggio.h"
#include "common/rec_param.h"
#include "common/shared.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    double impostazione;
    int16_t tipo;
    bool domanda; // the question is asked
    int16_t risposta;
    bool voluta;
};

class ChiediImmagine : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override { messaggiotest::attiva(); }
    void TearDown() override {
        messaggiotest::disattiva();
        letturaparam = RecParam();
        tipoimmagine = 0;
    }
};

TEST_P(ChiediImmagine, DecidesByKindAndSetting) {
    const Caso c = GetParam();
    letturaparam.pg_test_immagine = c.impostazione;
    tipoimmagine = c.tipo;
    messaggiotest::accoda(c.risposta);
    EXPECT_EQ(chiediimmagine(), c.voluta);
    const auto& mostrati = messaggiotest::mostrati();
    if (c.domanda) {
        ASSERT_EQ(mostrati.size(), 1u);
        EXPECT_EQ(mostrati[0].testo, "Registrare l'immagine del documento?");
        EXPECT_EQ(mostrati[0].stile, 36);
    } else {
        EXPECT_TRUE(mostrati.empty());
    }
}

// Settings 1 and 2 accept only the kind of the same number and 3 accepts both, without asking. Ten
// more keeps the same kinds but asks first, so 11 with kind 2 is false with no question. Settings
// 4 and 14 give false unasked.
INSTANTIATE_TEST_SUITE_P(
    Impostazioni, ChiediImmagine,
    ::testing::Values(Caso{0, 1, false, 0, false}, Caso{1, 1, false, 0, true},
                      Caso{1, 2, false, 0, false}, Caso{2, 2, false, 0, true},
                      Caso{2, 1, false, 0, false}, Caso{3, 1, false, 0, true},
                      Caso{3, 2, false, 0, true}, Caso{11, 1, true, RispostaSi, true},
                      Caso{11, 1, true, RispostaNo, false}, Caso{11, 2, false, 0, false},
                      Caso{12, 2, true, RispostaSi, true}, Caso{13, 1, true, RispostaSi, true},
                      Caso{13, 2, true, 0, false}, Caso{3, 0, false, 0, false},
                      Caso{4, 1, false, 0, false}, Caso{14, 2, false, 0, false}));

} // namespace
