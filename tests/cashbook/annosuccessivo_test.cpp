// A due date collected or paid in the working year after the next year was opened: the next
// year's copy of it must not stay open to be collected a second time there.
#include "bank/movimentibanca.h"
#include "cashbook/registro.h"
#include "cassa.h"
#include "support/annosuccessivo.h"

namespace {

using cassatest::Fattura;

class CassaAnnoSuccessivo : public cassatest::Cassa {
protected:
    void SetUp() override {
        Cassa::SetUp();
        Fattura f;
        f.registrazione = "00000005";
        f.numero = "00012";
        f.data = "10/03/2026";
        f.cliente = "90010";
        f.compensi = 2000;
        f.cassa = 80;
        f.ritenuta = 400;
        f.totale = 2137.60;
        registravendita(f, {{2000, 440}, {80, 17.60}});
        scadenza("00000001", "00012", "90010", 2137.60, "20261231", "00000005");
        // The same client and due date, another invoice: its copy stays as it is.
        scadenza("00000002", "00013", "90010", 2137.60, "20261231", "");
        testsupport::apriannosuccessivo();
        if (HasFatalFailure()) return;
        ASSERT_EQ(copie().size(), 2u);
    }

    static std::map<QString, RecSd> copie() { return testsupport::copiesuccessive<RecSd>(); }
    // The copy of the due date of invoice 12.
    static std::optional<std::pair<QString, RecSd>> copiadodici() {
        for (const auto& [chiave, s] : copie())
            if (s.scd_num_fatt == "00012") return std::pair{chiave, s};
        return std::nullopt;
    }

    static RegistrazioneCassa incasso() {
        const FatturaScadenza f = controllascadenza(true, "00000001", Importo::dacentesimi(213760));
        EXPECT_EQ(f.esito, ControlloFattura::Intera);
        RegistrazioneCassa r;
        r.voce = f.voce;
        r.voce.data_registrazione = r.voce.data_pagamento = "20261230";
        r.scadenza = "00000001";
        r.movimento = movimentodi(true, Importo::dacentesimi(213760), "99999", "20261230", "x");
        return r;
    }
};

TEST_F(CassaAnnoSuccessivo, ACollectionSettlesTheNextYearsCopyToo) {
    const RisultatoCassa esito = registracassa(incasso());
    ASSERT_EQ(esito.esito, EsitoCassa::Registrata);
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    EXPECT_EQ(scadenze()["00000001"].scd_data_pag, "20261230");
    // The next year holds what its opening would have carried now: the other due date alone.
    const auto dopo = copie();
    ASSERT_EQ(dopo.size(), 1u);
    EXPECT_EQ(dopo.begin()->second.scd_num_fatt, "00013");
    EXPECT_TRUE(dopo.begin()->second.scd_data_pag.isEmpty());
}

// The next year moved the copy's due date first: the collection here would take that change
// away, so it is refused naming the copy, or as settled once the copy is collected there too;
// both years and the cash as they were. With the copy deleted there, it goes through.
TEST_F(CassaAnnoSuccessivo, ACopyChangedInTheNextYearRefusesTheCollection) {
    const auto dodici = [](const RecSd& s) { return s.scd_num_fatt == "00012"; };
    testsupport::variatanelsuccessivo<RecSd>(dodici, 2137.60, "20270315", "invoice 12");
    if (HasFatalFailure()) return;
    for (const bool pagata : {false, true}) {
        SCOPED_TRACE(pagata ? "then collected there" : "open there");
        if (pagata) testsupport::pagatanelsuccessivo<RecSd>(dodici, "invoice 12");
        if (HasFatalFailure()) return;
        const auto primaquesto = scadenze();
        const auto primasuccessivo = copie();
        const RisultatoCassa esito = registracassa(incasso());
        if (pagata) {
            EXPECT_EQ(esito.esito, EsitoCassa::PagataAnnoSuccessivo);
            EXPECT_TRUE(messaggiotest::prendi().isEmpty());
        } else {
            EXPECT_EQ(esito.esito, EsitoCassa::Errore);
            EXPECT_EQ(messaggiotest::prendi(),
                      QStringList{testsupport::copiavariata("2.137,60", "15/03/2027")});
        }
        EXPECT_TRUE(voci().empty());
        EXPECT_TRUE(movimenti().empty());
        EXPECT_DOUBLE_EQ(saldo("99999"), 0);
        EXPECT_EQ(scadenze(), primaquesto);
        EXPECT_EQ(copie(), primasuccessivo);
    }

    int32_t h = 0;
    ASSERT_EQ(apriarchivio(testsupport::archiviosuccessivo("sd"), h, passwordarchivio), 0);
    ASSERT_EQ(cancellarecord(h, copiadodici()->first), 0);
    VmxClose(h);
    ASSERT_EQ(registracassa(incasso()).esito, EsitoCassa::Registrata);
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    EXPECT_EQ(scadenze()["00000001"].scd_data_pag, "20261230");
    ASSERT_EQ(copie().size(), 1u);
    EXPECT_EQ(copie().begin()->second.scd_num_fatt, "00013");
}

// The next year holds two changed due dates of invoice 12, neither of its amount and date: the
// collection is refused, both years and the cash as they were.
TEST_F(CassaAnnoSuccessivo, ACollectionWhoseCopyIsNotToldForSureChangesNothing) {
    const auto dodici = [](const RecSd& s) { return s.scd_num_fatt == "00012"; };
    testsupport::variatanelsuccessivo<RecSd>(dodici, 2000, "20270315", "invoice 12");
    if (HasFatalFailure()) return;
    RecSd altra = copiadodici()->second;
    cambiascadenza(altra, 137.60, "20270415");
    int32_t h = 0;
    ASSERT_EQ(apriarchivio(testsupport::archiviosuccessivo("sd"), h, passwordarchivio), 0);
    ASSERT_EQ(scrivirecord(h, QStringLiteral("00000099"), altra, vmx::PutInsert), 0);
    VmxClose(h);
    const auto primaquesto = scadenze();
    const auto primasuccessivo = copie();

    EXPECT_EQ(registracassa(incasso()).esito, EsitoCassa::Errore);
    EXPECT_EQ(messaggiotest::prendi(), QStringList{testsupport::copiaincerta});
    EXPECT_TRUE(voci().empty());
    EXPECT_TRUE(movimenti().empty());
    EXPECT_DOUBLE_EQ(saldo("99999"), 0);
    EXPECT_EQ(scadenze(), primaquesto);
    EXPECT_EQ(copie(), primasuccessivo);
}

// A due date typed by hand whose copy the next year changed is not told from that year's own:
// its collection here, and the cancelling of the collection's movement, leave that year's due
// dates as they are (no second copy written there) and say so.
TEST_F(CassaAnnoSuccessivo, AHandTypedDueDateNotToldThereIsSettledHereAlone) {
    testsupport::variatanelsuccessivo<RecSd>(
        [](const RecSd& s) { return s.scd_num_fatt == "00013"; }, 2000, "20270315", "invoice 13");
    if (HasFatalFailure()) return;
    const auto primasuccessivo = copie();
    RegistrazioneCassa r = incasso();
    r.scadenza = QStringLiteral("00000002");
    messaggiotest::pulisci();
    const RisultatoCassa esito = registracassa(r);
    ASSERT_EQ(esito.esito, EsitoCassa::Registrata);
    EXPECT_EQ(messaggiotest::prendi(), QStringList{testsupport::soloannolavoro});
    EXPECT_EQ(scadenze()["00000002"].scd_data_pag, "20261230");
    EXPECT_EQ(copie(), primasuccessivo);

    ASSERT_TRUE(annullamovimento(esito.chiavemovimento));
    EXPECT_EQ(messaggiotest::prendi(), QStringList{testsupport::soloannolavoro});
    EXPECT_TRUE(scadenze()["00000002"].scd_data_pag.isEmpty());
    EXPECT_EQ(copie(), primasuccessivo);
}

TEST_F(CassaAnnoSuccessivo, CancellingTheMovementPutsTheCopyBackInTheNextYear) {
    const auto carried = copiadodici();
    ASSERT_TRUE(carried);
    const RisultatoCassa esito = registracassa(incasso());
    ASSERT_EQ(esito.esito, EsitoCassa::Registrata);
    ASSERT_FALSE(copiadodici());

    ASSERT_TRUE(annullamovimento(esito.chiavemovimento));
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    EXPECT_TRUE(scadenze()["00000001"].scd_data_pag.isEmpty());
    EXPECT_TRUE(scadenze()["00000001"].scd_movimento.isEmpty());
    // Open in both years again, as the opening carried it: the other copy untouched.
    const auto dopo = copie();
    ASSERT_EQ(dopo.size(), 2u);
    const auto tornata = copiadodici();
    ASSERT_TRUE(tornata);
    EXPECT_EQ(tornata->second, carried->second);
    // Collected once more, it leaves the next year again.
    ASSERT_EQ(registracassa(incasso()).esito, EsitoCassa::Registrata);
    EXPECT_FALSE(copiadodici());
    EXPECT_EQ(copie().size(), 1u);
}

TEST_F(CassaAnnoSuccessivo, ACopyCollectedInTheNextYearRefusesTheCollectionHere) {
    testsupport::pagatanelsuccessivo<RecSd>(
        [](const RecSd& s) { return s.scd_num_fatt == "00012"; }, "invoice 12");
    if (HasFatalFailure()) return;

    const RisultatoCassa esito = registracassa(incasso());
    EXPECT_EQ(esito.esito, EsitoCassa::PagataAnnoSuccessivo);
    EXPECT_EQ(messaggioesito(esito.esito), testsupport::pagataannosuccessivo);
    EXPECT_TRUE(voci().empty());
    EXPECT_TRUE(movimenti().empty());
    EXPECT_DOUBLE_EQ(saldo("99999"), 0);
    EXPECT_TRUE(scadenze()["00000001"].scd_data_pag.isEmpty());
    EXPECT_EQ(copie().size(), 2u);
}

TEST_F(CassaAnnoSuccessivo, AFailureHalfwayLeavesBothYearsAsTheyWere) {
    // The register's counter is missing: the entry fails after the copy was removed.
    ASSERT_EQ(cancellarecord(hpr, "pp"), 0);
    EXPECT_EQ(registracassa(incasso()).esito, EsitoCassa::Errore);
    messaggiotest::pulisci();
    EXPECT_TRUE(scadenze()["00000001"].scd_data_pag.isEmpty());
    EXPECT_TRUE(movimenti().empty());
    ASSERT_TRUE(copiadodici());
    EXPECT_TRUE(copiadodici()->second.scd_data_pag.isEmpty());
    EXPECT_EQ(copie().size(), 2u);
}

} // namespace
