// A due date changed or deleted in the working year after the next year was opened: the next
// year's copy follows, or the change is refused when that copy is settled there.
#include "cartellascadenze.h"
#include "duedates/scadenzario.h"
#include "support/annosuccessivo.h"
#include "support/archivio.h"

#include <functional>
#include <utility>
#include <vector>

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

// The next year changed the copy's amount and date: it is still the copy of invoice 12, which
// a change and a deletion here reach, never the other invoice's copy of the old amount and date.
TEST_F(ScadenzeAnnoSuccessivo, ACopyChangedInTheNextYearIsStillReached) {
    const auto dodici = [](const RecSd& s) { return s.scd_num_fatt == "00012"; };
    testsupport::variatanelsuccessivo<RecSd>(dodici, 480, "20270228", "invoice 12");
    if (HasFatalFailure()) return;
    ASSERT_EQ(variascadenza(TipoScadenza::Clienti, riga("00000001"), 450.25, "20270131"),
              EsitoVariazione::Variata);
    for (const RecSd& s : copie<RecSd>()) {
        const bool variata = s.scd_num_fatt == "00012";
        EXPECT_DOUBLE_EQ(s.scd_importo, variata ? 450.25 : 500) << s.scd_num_fatt.toStdString();
        EXPECT_EQ(s.scd_scadenza, variata ? "20270131" : "20261231");
    }

    testsupport::variatanelsuccessivo<RecSd>(dodici, 400, "20270315", "invoice 12");
    if (HasFatalFailure()) return;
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

// An invoice in three instalments, carried into the next year, whose copies that year may change.
class RateAnnoSuccessivo : public ScadenzeAnnoSuccessivo {
protected:
    void SetUp() override {
        CartellaScadenze::SetUp();
        for (const Rata& r : rate)
            sd(r.chiave,
               scadenzacliente("00020", "20260310", "00101", r.importo, r.scadenza, "", "rd"));
        testsupport::apriannosuccessivo();
    }
    struct Rata {
        const char* chiave;
        double importo;
        const char* scadenza;
    };
    static constexpr Rata rate[] = {{"00000001", 300, "20261130"},
                                    {"00000002", 300, "20261231"},
                                    {"00000003", 400, "20261231"}};
    static std::function<bool(const RecSd&)> copiadi(const Rata& r) {
        return [r](const RecSd& s) {
            return s.scd_importo == r.importo && s.scd_scadenza == QString::fromLatin1(r.scadenza);
        };
    }
    static void variata(const Rata& r, double importo, const char* scadenza) {
        testsupport::variatanelsuccessivo<RecSd>(copiadi(r), importo, scadenza, r.chiave);
    }
};

// One instalment changed there is told by the others, which keep their copies as carried.
TEST_F(RateAnnoSuccessivo, AnInstalmentChangedInTheNextYearIsToldByTheOthers) {
    variata(rate[1], 350, "20270131");
    if (HasFatalFailure()) return;
    ASSERT_EQ(variascadenza(TipoScadenza::Clienti, riga("00000002"), 320, "20261215"),
              EsitoVariazione::Variata);
    std::vector<std::pair<double, QString>> viste;
    for (const RecSd& s : copie<RecSd>())
        viste.emplace_back(s.scd_importo, s.scd_scadenza);
    const std::vector<std::pair<double, QString>> attese{
        {300, "20261130"}, {320, "20261215"}, {400, "20261231"}};
    EXPECT_EQ(viste, attese);

    // A revision that takes the invoice's due dates away reaches every copy, the changed one
    // too, its earlier instalments' copies gone already.
    variata({"00000002", 320, "20261215"}, 330, "20270215");
    if (HasFatalFailure()) return;
    aprisd();
    {
        CopiaAnnoSuccessivo copia(true);
        vmx::Transaction transazione(copia.ambiti({hsd}));
        ASSERT_TRUE(copia.togli(hsd, {"00000001", "00000002", "00000003"}));
        ASSERT_EQ(transazione.commit(), 0);
    }
    chiudisd();
    EXPECT_TRUE(copie<RecSd>().empty());
    EXPECT_TRUE(messaggiotest::testi().isEmpty());
}

// Where the next year changed the instalments so that the copy is not told for sure, a change
// or deletion here is refused and leaves both years as they are: two copies changed there, or
// one changed and another deleted.
class CopieIncerte : public RateAnnoSuccessivo, public ::testing::WithParamInterface<bool> {};

TEST_P(CopieIncerte, RefuseTheChangeHere) {
    variata(rate[0], 310, "20270105");
    if (GetParam()) {
        for (const auto& [chiave, s] : testsupport::copiesuccessive<RecSd>())
            if (copiadi(rate[2])(s)) {
                int32_t h = 0;
                ASSERT_EQ(apriarchivio(testsupport::archiviosuccessivo("sd"), h, passwordarchivio),
                          0);
                ASSERT_EQ(cancellarecord(h, chiave), 0);
                VmxClose(h);
            }
    } else {
        variata(rate[2], 410, "20270110");
    }
    if (HasFatalFailure()) return;
    const auto primaquesto = tuttesd();
    const auto primasuccessivo = copie<RecSd>();

    EXPECT_EQ(variascadenza(TipoScadenza::Clienti, riga("00000001"), 1, "20270131"),
              EsitoVariazione::Fallita);
    EXPECT_FALSE(eliminascadenza(TipoScadenza::Clienti, "00000001"));
    EXPECT_EQ(messaggiotest::prendi(), QStringList(2, testsupport::copiaincerta));
    EXPECT_EQ(tuttesd(), primaquesto);
    EXPECT_EQ(copie<RecSd>(), primasuccessivo);
    // The instalment whose copy stands as carried is not held back by them.
    EXPECT_TRUE(eliminascadenza(TipoScadenza::Clienti, "00000002"));
    EXPECT_EQ(copie<RecSd>().size(), primasuccessivo.size() - 1);
}

INSTANTIATE_TEST_SUITE_P(AnnoSuccessivo, CopieIncerte, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "OneChangedOneDeleted" : "TwoChanged";
                         });

} // namespace
