// The settlement and the situation as their reads meet a failing disk: the figures of the sound
// run, or the disk's error told once and no figure, nothing printed, no balance stored.
#include "engine/faultvfs.h"
#include "printing/uscita.h"
#include "registri.h"
#include "support/lettureguaste.h"
#include "vatsettlement/situazione.h"
#include "vatsettlement/stampaliquidazione.h"

#include <QPrinter>
#include <gtest/gtest.h>

namespace {

class LiquidazioniGuaste : public RegistriIva {
protected:
    void SetUp() override {
        RegistriIva::SetUp();
        uscita::servizi().stampanti = [] { return QStringList{"Ufficio"}; };
        uscita::servizi().invia = [this](QPrinter&, const Documento&) {
            ++stampati;
            return uscita::Invio::Accettato;
        };
        scrivisaldi(elementi({{2, 100.00}, {11, 40.00}, {13, 7.00}}));
        esempiomarzo();
        esempiomarzo("12");
        acquisto("12", "22", 1000.00, 220.00);
        corrispettivo("03", 30.00);
        messaggiotest::prendi();
    }
    void TearDown() override {
        uscita::ripristina();
        RegistriIva::TearDown();
    }
    static SceltaLiquidazione scelta(PeriodoIva periodo, int numero, bool definitiva = false) {
        SceltaLiquidazione s;
        s.periodo = periodo;
        s.mese = s.trimestre = numero;
        s.definitiva = definitiva;
        return s;
    }
    // Every figure a settlement prints.
    static QStringList righe(const Liquidazione& l, const SceltaLiquidazione& s) {
        const OpzioniStampaLiquidazione o;
        return s.periodo == PeriodoIva::Anno ? righeliquidazioneannuale(l, s, o)
                                             : righeliquidazione(l, s, o);
    }
    // A failed run told the disk's error, once.
    static void detto(const QStringList& mostrati) {
        testsupport::mostratidopoguasto(mostrati, false);
        EXPECT_EQ(mostrati.filter("Errore: ").size(), 1) << mostrati.join("|").toStdString();
    }
    int stampati = 0;
};

TEST_F(LiquidazioniGuaste, ASettlementFromAReadThatFailedIsToldAndHasNoFigure) {
    for (const SceltaLiquidazione& s : {scelta(PeriodoIva::Anno, 0), scelta(PeriodoIva::Mese, 12),
                                        scelta(PeriodoIva::Trimestre, 1)}) {
        SCOPED_TRACE(static_cast<int>(s.periodo));
        ASSERT_NE(calcolaliquidazione(s, 25.82).saldo, Importo());
        testsupport::rapportoconletture(folder(), [&]() -> std::optional<QStringList> {
            const Liquidazione l = calcolaliquidazione(s, 25.82);
            if (!l.fallita) return righe(l, s);
            EXPECT_EQ(righe(l, s), righe(Liquidazione{}, s));
            EXPECT_FALSE(l.dascrivere);
            EXPECT_FALSE(scriviliquidazione(l));
            return std::nullopt;
        });
    }
}

TEST_F(LiquidazioniGuaste, ASituationFromAReadThatFailedIsToldAndHasNoFigure) {
    for (const SceltaLiquidazione& s :
         {scelta(PeriodoIva::Mese, 3), scelta(PeriodoIva::Trimestre, 1)}) {
        const auto cifre = [](const SituazioneIva& v) {
            return std::vector<Importo>{v.precedente, v.acquisti, v.vendite, v.corrispettivi,
                                        v.risultato};
        };
        ASSERT_EQ(calcolasituazioneiva(s).corrispettivi, euro(30));
        testsupport::rapportoconletture(folder(), [&]() -> std::optional<std::vector<Importo>> {
            const SituazioneIva v = calcolasituazioneiva(s);
            if (!v.fallita) return cifre(v);
            EXPECT_EQ(cifre(v), cifre(SituazioneIva{}));
            return std::nullopt;
        });
    }
}

// A definitive December, a credit of 40,00 + 220,00 + 220,00 - 440,00 = 40,00 carried in
// element 12, run with each read failing in turn: printed with its balance stored, or printed
// with the store's own failure told and the element as it was, or neither with the disk's error;
// never a balance from totals a read cut short.
TEST_F(LiquidazioniGuaste, ADefinitiveSettlementStoresItsBalanceOnlyFromAWholeRead) {
    const SceltaLiquidazione dicembre = scelta(PeriodoIva::Mese, 12, true);
    const RecSi prima = elementi({{2, 100.00}, {11, 40.00}, {12, 5.55}, {13, 7.00}});
    scrivisaldi(prima);
    OpzioniStampaLiquidazione opzioni;
    opzioni.nomestampa = "Liquidazione Iva";
    const Liquidazione sana = eseguiliquidazione(dicembre, opzioni);
    ASSERT_EQ(stampati, 1);
    ASSERT_EQ(sana.saldo, euro(40));
    ASSERT_EQ(saldi().saldo12, 40.00);
    EXPECT_EQ(messaggiotest::prendi(), QStringList{});
    scrivisaldi(prima);
    int memorizzate = 0;
    const int punti = faultvfs::sweepReads(
        folder(),
        [&] {
            const int finora = stampati;
            eseguiliquidazione(dicembre, opzioni);
            return stampati > finora;
        },
        [&](bool stampata) {
            const QStringList mostrati = messaggiotest::prendi();
            const double saldo = saldi().saldo12;
            scrivisaldi(prima);
            if (!stampata) {
                detto(mostrati);
                EXPECT_EQ(saldo, 5.55);
            } else if (saldo == 40.00) {
                ++memorizzate;
                EXPECT_EQ(mostrati, QStringList{});
            } else {
                EXPECT_EQ(saldo, 5.55);
                detto(mostrati);
            }
        });
    EXPECT_GT(punti, 0);
    EXPECT_GT(memorizzate, 0);
}

// A register that does not open is told by its opener, and then no settlement is printed or
// stored and no situation shown from the others.
TEST_F(LiquidazioniGuaste, ARegisterThatDoesNotOpenMakesNoSettlement) {
    scrivisaldi(elementi({{11, 40.00}, {12, 5.55}}));
    const struct {
        const char* codice;
        int16_t (*ricrea)(const QString&, int16_t);
    } casi[] = {
        {"ia", creaarchivio<RecIa>}, {"iv", creaarchivio<RecIv>}, {"si", creaarchivio<RecSi>}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.codice);
        const QString nome = cartelladati + annolavoro + codiceazienda + caso.codice;
        ASSERT_EQ(VmxKill(nome.toStdString()), 0);
        OpzioniStampaLiquidazione opzioni;
        opzioni.nomestampa = "Liquidazione Iva";
        EXPECT_TRUE(eseguiliquidazione(scelta(PeriodoIva::Mese, 12, true), opzioni).fallita);
        EXPECT_EQ(stampati, 0);
        EXPECT_TRUE(calcolasituazioneiva(scelta(PeriodoIva::Mese, 3)).fallita);
        const QStringList mostrati = messaggiotest::prendi();
        // Once by each run's opener, nothing more.
        EXPECT_EQ(mostrati.filter("ERRORE DOS").size(), 2) << mostrati.join("|").toStdString();
        EXPECT_EQ(mostrati.filter("Errore: ").size(), 2) << mostrati.join("|").toStdString();
        ASSERT_EQ(caso.ricrea(nome, 0), 0);
        if (QLatin1String(caso.codice) != QLatin1String("si")) {
            EXPECT_EQ(saldi().saldo12, 5.55);
        }
    }
}

// A page of the purchase register damaged: its walk ends there, the read transaction still
// standing, and the sales register after it reads whole. The settlement is none, the disk's error
// told once naming the purchases, never one of the sales and of the purchases before the damage.
TEST_F(LiquidazioniGuaste, ADamagedPurchaseRegisterMakesNoSettlement) {
    const SceltaLiquidazione periodi[] = {scelta(PeriodoIva::Anno, 0),
                                          scelta(PeriodoIva::Mese, 12)};
    // Enough rows of December for the register to take several pages.
    apriia();
    {
        vmx::Transaction transazione(hia);
        for (int i = 0; i < 250; ++i) {
            RecIa r;
            r.mese = QStringLiteral("12");
            r.codice_iva = QStringLiteral("22");
            r.imponibile = 10.00;
            r.iva = 2.20;
            ASSERT_EQ(scrivirecord(hia, QStringLiteral("D%1").arg(i, 7, 10, QLatin1Char('0')), r,
                                   vmx::PutInsert),
                      0);
        }
        ASSERT_EQ(transazione.commit(), 0);
    }
    chiudiia();
    for (const SceltaLiquidazione& s : periodi)
        ASSERT_FALSE(calcolaliquidazione(s, 25.82).fallita);
    faultvfs::damageTable(folder() + "2026AB.db", "ia");
    for (const SceltaLiquidazione& s : periodi) {
        SCOPED_TRACE(static_cast<int>(s.periodo));
        const Liquidazione l = calcolaliquidazione(s, 25.82);
        EXPECT_TRUE(l.fallita);
        EXPECT_EQ(righe(l, s), righe(Liquidazione{}, s));
        EXPECT_FALSE(scriviliquidazione(l));
        const QStringList mostrati = messaggiotest::prendi();
        detto(mostrati);
        EXPECT_EQ(mostrati.filter("Archivio: iva acquisti").size(), 1)
            << mostrati.join("|").toStdString();
    }
}

} // namespace
