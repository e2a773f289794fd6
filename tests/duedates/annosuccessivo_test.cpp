// A due date changed or deleted in the working year after the next year was opened: the next
// year's copy follows, or the change is refused when that copy is settled there.
#include "cartellascadenze.h"
#include "duedates/scadenzario.h"
#include "support/annosuccessivo.h"
#include "support/archivio.h"

namespace {

using testsupport::scadenzacliente;
using testsupport::scadenzafornitore;

class ScadenzeAnnoSuccessivo : public CartellaScadenze {
protected:
    void SetUp() override {
        CartellaScadenze::SetUp();
        sd("00000001", scadenzacliente("00012", "20260310", "00101", 500, "20261231", "", "rd"));
        // Alike but for its invoice: never taken for the other's copy.
        sd("00000002", scadenzacliente("00013", "20260310", "00101", 500, "20261231", "", "rd"));
        sf("00000001", scadenzafornitore("A/7", "20260305", "00201", 122, "20261215", "", "rb"));
        testsupport::apriannosuccessivo();
        if (HasFatalFailure()) return;
    }

    template <typename R> static std::vector<R> copie() {
        std::vector<R> tutte;
        for (const auto& [chiave, r] : testsupport::copiesuccessive<R>())
            tutte.push_back(r);
        return tutte;
    }
    static RigaElenco riga(const char* chiave) {
        RigaElenco r;
        r.chiave = QString::fromLatin1(chiave);
        return r;
    }
    // The next year's copy of the client's invoice, paid there.
    static void pagatanelsuccessivo(const char* numero) {
        testsupport::pagatanelsuccessivo<RecSd>(
            [numero](const RecSd& s) { return s.scd_num_fatt == QString::fromLatin1(numero); },
            numero);
    }
};

TEST_F(ScadenzeAnnoSuccessivo, AChangeReachesTheCopyAndADeletionRemovesIt) {
    ASSERT_EQ(variascadenza(TipoScadenza::Clienti, riga("00000001"), 450.25, "20270131"),
              EsitoVariazione::Variata);
    const auto clienti = copie<RecSd>();
    ASSERT_EQ(clienti.size(), 2u);
    for (const RecSd& s : clienti) {
        const bool variata = s.scd_num_fatt == "00012";
        EXPECT_DOUBLE_EQ(s.scd_importo, variata ? 450.25 : 500) << s.scd_num_fatt.toStdString();
        EXPECT_EQ(s.scd_scadenza, variata ? "20270131" : "20261231");
        EXPECT_EQ(s.scd_cliente_scadenza, "00101" + s.scd_scadenza);
        EXPECT_TRUE(s.scd_data_pag.isEmpty());
    }

    ASSERT_TRUE(eliminascadenza(TipoScadenza::Fornitori, "00000001"));
    EXPECT_TRUE(copie<RecSf>().empty());
    EXPECT_TRUE(tuttesf().empty());
    // A due date changed once matches its copy as changed.
    ASSERT_TRUE(eliminascadenza(TipoScadenza::Clienti, "00000001"));
    ASSERT_EQ(copie<RecSd>().size(), 1u);
    EXPECT_EQ(copie<RecSd>()[0].scd_num_fatt, "00013");
    EXPECT_TRUE(messaggiotest::testi().isEmpty());
}

TEST_F(ScadenzeAnnoSuccessivo, ACopySettledInTheNextYearKeepsBothYearsAsTheyAre) {
    pagatanelsuccessivo("00012");
    const auto primaquesto = tuttesd();
    const auto primasuccessivo = copie<RecSd>();
    const QString& rifiuto = testsupport::pagataannosuccessivo;

    const EsitoVariazione esito =
        variascadenza(TipoScadenza::Clienti, riga("00000001"), 1, "20270131");
    EXPECT_EQ(esito, EsitoVariazione::PagataAnnoSuccessivo);
    EXPECT_EQ(messaggiovariazione(esito), rifiuto);
    EXPECT_FALSE(eliminascadenza(TipoScadenza::Clienti, "00000001"));
    EXPECT_EQ(messaggiotest::prendi(), QStringList{rifiuto});
    EXPECT_EQ(tuttesd(), primaquesto);
    EXPECT_EQ(copie<RecSd>(), primasuccessivo);
    // The other invoice's due date is not held back by it.
    EXPECT_TRUE(eliminascadenza(TipoScadenza::Clienti, "00000002"));
    EXPECT_EQ(copie<RecSd>().size(), 1u);
}

} // namespace
