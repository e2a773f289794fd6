// The year's printouts laid on the sheets at the installation's print settings, through the
// reporting path the print windows use: every page of a layout is one sheet, heading and
// number included, and no text comes nearer than 5 mm to an edge a printer cannot reach.
#include "anno.h"
#include "assets/stampebeni.h"
#include "azioni.h"
#include "bank/movimentibanca.h"
#include "cashbook/stampe.h"
#include "common/archivi.h"
#include "common/parametristampa.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "company/installazione.h"
#include "duedates/stampascadenze.h"
#include "printing/rapporto.h"
#include "printing/superficie.h"
#include "reports/costiricavi.h"
#include "reports/riepilogore.h"
#include "support/fogli.h"
#include "tables/stampapc.h"
#include "vatregisters/registri.h"
#include "vatsettlement/liquidazione.h"
#include "vatsettlement/stampaliquidazione.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace annata {

namespace {

class FogliAnnata : public ::testing::Test {
protected:
    static void SetUpTestSuite() { anno(); }
};

TEST_F(FogliAnnata, EverySheetIsOnePageOfItsLayoutClearOfTheEdges) {
    ASSERT_TRUE(anno().guasti.isEmpty());
    impostaparametristampa(parametriinstallazione());
    const QString dal = QStringLiteral("20260101");
    const QString al = QStringLiteral("20261231");
    OpzioniRegistro registro;
    registro.mese = 12;
    OpzioniStampa cassa;
    cassa.dal = QStringLiteral("01/01/2026");
    cassa.al = QStringLiteral("31/12/2026");
    cassa.numerazione = true;
    std::vector<VoceRiepilogo> mastri = vocipiano(QStringLiteral("m"));
    sommaregistri(mastri, dal, al, true);
    const TestataRiepilogo testata{QStringLiteral("31/12/2026"), QStringLiteral("01/01/2026"),
                                   QStringLiteral("31/12/2026")};
    const TestataQuadroRE testatare{QStringLiteral("31/12/2026"), QStringLiteral("01/01/2026"),
                                    QStringLiteral("31/12/2026")};
    SceltaLiquidazione annuale;
    annuale.periodo = PeriodoIva::Anno;
    const Liquidazione liquidazione =
        calcolaliquidazione(annuale, letturaparam.pg_importo_liquidazione_iva);

    const struct {
        const char* nome;
        std::vector<QStringList> pagine;
        std::optional<int16_t> orientamento; // the print window's own
    } casi[] = {
        {"registro vendite", componiregistrovendite(registro, righepagina).pagine, {}},
        {"registro acquisti", componiregistroacquisti(registro, righepagina).pagine, {}},
        {"liquidazione annuale",
         {righeliquidazioneannuale(liquidazione, annuale, OpzioniStampaLiquidazione{})},
         {}},
        {"quadro RE", paginequadrore(raccogliquadrore(dal, al), testatare, true, righepagina), {}},
        {"costi e ricavi", paginecostiricavi(mastri, testata, righepagina), {}},
        {"bilancio", paginebilancio(mastri, righepagina), {}},
        {"piano dei conti", paginestampapc(false, righepagina), {}},
        {"scadenzario clienti",
         paginescadenzario(TipoScadenza::Clienti, SelezionePagamento::Tutte, dal, al, righepagina),
         {}},
        {"movimenti cassa", paginestampacassa(dal, al, true, righepagina), int16_t{1}},
        {"movimenti banca",
         paginestampaconto(banca, anno().codici.at(banca), dal, al, righepagina),
         {}},
        {"prima nota", componiregistro(cassa).pagine, int16_t{1}},
        {"fatture non pagate", componinonpagate(cassa).pagine, int16_t{1}},
        {"elenco beni", pagineelenco(SceltaElenco{}, righepagina), {}},
    };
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
