// The reset the data folder fixture runs before each test of the suites with windows.
#include "common/archivi.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/shared.h"
#include "support/statocondiviso.h"

#include <gtest/gtest.h>

namespace {

TEST(StatoCondiviso, TheResetPutsBackWhatTheProgramStartsWith) {
    // Sets values unlike the starting ones across strings, numbers, handles and records, so that a
    // variable missed by the reset shows up below.
    cartelladati = QStringLiteral("/altrove/");
    dataodierna = QStringLiteral("01/01/2020");
    nomimesi[3] = QStringLiteral("Marzo");
    totaleconto = 2.5;
    statoarchivio = 3;
    passwordarchivio = QStringLiteral("altra");
    hpc = 7;
    hnx = 9;
    letturapc.descrizione = QStringLiteral("Rossi");
    scritturanx.conto = QStringLiteral("00051");

    testsupport::azzerastatocondiviso();
    EXPECT_EQ(cartelladati, "");
    EXPECT_EQ(dataodierna, "");
    EXPECT_EQ(nomimesi[3], "");
    EXPECT_EQ(totaleconto, 0.0);
    EXPECT_EQ(statoarchivio, 0);
    // Unlike the other strings, this one goes back to a non-empty starting value.
    EXPECT_EQ(passwordarchivio, "KP96GDBNGSW1931404T");
    EXPECT_EQ(hpc, 0);
    EXPECT_EQ(hnx, 0);
    // Comparing whole records with fresh ones also catches leftovers in fields not set above.
    EXPECT_EQ(letturapc, RecPc{});
    EXPECT_EQ(scritturanx, RecNx{});
}

} // namespace
