// The year's printouts laid on the sheets at the installation's print settings, through the
// reporting path the print windows use: every page of a layout is one sheet, heading and
// number included, and no text comes nearer than 5 mm to an edge a printer cannot reach.
#include "anno.h"
#include "common/parametristampa.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "company/installazione.h"
#include "printing/rapporto.h"
#include "printing/superficie.h"
#include "support/fogli.h"
#include "vatsettlement/stampaliquidazione.h"

#include <gtest/gtest.h>
#include <string>

namespace annata {

namespace {

class FogliAnnata : public ::testing::Test {
protected:
    static void SetUpTestSuite() { anno(); }
};

TEST_F(FogliAnnata, EverySheetIsOnePageOfItsLayoutClearOfTheEdges) {
    ASSERT_TRUE(anno().guasti.isEmpty());
    impostaparametristampa(parametriinstallazione());
    const auto& casi = anno().fogli;
    ASSERT_FALSE(casi.empty());
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_FALSE(c.pagine.empty());
        ASSERT_FALSE(c.pagine[0].isEmpty());
        Superficie superficie;
        if (std::string(c.nome) == "liquidazione annuale")
            componiliquidazione(superficie, QString(), c.pagine[0], true);
        else
            componipagine(superficie, QString(), c.pagine, true, c.orientamento);
        const Documento& d = superficie.documento();
        EXPECT_EQ(testsupport::testifogli(d), testsupport::righepiene(c.pagine));
        EXPECT_EQ(testsupport::testifuoribordo(d, bordofoglio), std::vector<std::string>());
    }
}

} // namespace

} // namespace annata
