// A due date changed or deleted in the working year after the next year was opened: the next
// year's copy follows, or the change is refused when that copy is settled there.
#include "cartellascadenze.h"
#include "duedates/scadenzario.h"
#include "support/annosuccessivo.h"
#include "support/archivio.h"
#include "support/lettureguaste.h"

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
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

// A due date typed by hand is never taken for the next year's due date of another kind (a
// bank receipt against its direct remittance), however alike the two are in the rest: the next
// year's own, the copy carried there of the working year's bank receipt, or that copy as an
// earlier version carried it, unmarked.
TEST_F(ScadenzeAnnoSuccessivo, ADueDateOfAnotherKindIsNoCopy) {
    enum class Altra { Propria, Riportata, VersionePrecedente };
    for (const Altra altra : {Altra::Propria, Altra::Riportata, Altra::VersionePrecedente}) {
        SCOPED_TRACE(static_cast<int>(altra));
        TearDown();
        SetUp();
        if (HasFatalFailure()) return;
        const RecSd ricevuta =
            scadenzacliente("00005", "20260310", "00101", 250, "20261220", "", "rb");
        RecSd successiva = ricevuta;
        if (altra != Altra::Propria) {
            sd("00000500", ricevuta);
            successiva = copiariportata(ricevuta);
        }
        int32_t h = 0;
        ASSERT_EQ(apriarchivio(testsupport::archiviosuccessivo("sd"), h, passwordarchivio), 0);
        ASSERT_EQ(scrivirecord(h, QStringLiteral("00000500"), successiva, vmx::PutInsert), 0);
        VmxClose(h);
        if (altra == Altra::VersionePrecedente) testsupport::comeversioneprecedente();
        if (HasFatalFailure()) return;

        DatiScadenza d;
        d.tipo = TipoScadenza::Clienti;
        d.conto = QStringLiteral("Rossi & Figli");
        d.numerocliente = 5;
        d.datafattura = QStringLiteral("10/03/2026");
        d.importo = QStringLiteral("250");
        d.scadenza = QStringLiteral("20/12/2026");
        RigaElenco r;
        r.chiave = registrascadenza(d);
        ASSERT_FALSE(r.chiave.isEmpty());
        ASSERT_EQ(tuttesd()[r.chiave].scd_tipo, "rd");
        const auto prima = copie<RecSd>();
        EXPECT_EQ(variascadenza(TipoScadenza::Clienti, r, 450.25, "20270131"),
                  EsitoVariazione::Variata);
        EXPECT_EQ(copie<RecSd>(), prima);
        ASSERT_TRUE(eliminascadenza(TipoScadenza::Clienti, r.chiave));
        EXPECT_EQ(copie<RecSd>(), prima);
        EXPECT_TRUE(messaggiotest::testi().isEmpty());
    }
}

// A due date typed by hand is not told from the next year's hand-typed due dates of its party
// and invoice but by its amount and date: where none has them, the change and the deletion are
// made here alone and said so, and the next year keeps its due dates as they are. The next
// year's due date is the copy of invoice 12 changed there, or one of that year's own beside a
// due date typed here after the opening: a client's of the same invoice, a supplier's with no
// invoice number.
enum class Accanto { CopiaVariata, StessaFattura, SenzaNumero };

class NonRiconosciuta : public ScadenzeAnnoSuccessivo,
                        public ::testing::WithParamInterface<Accanto> {
protected:
    void SetUp() override {
        ScadenzeAnnoSuccessivo::SetUp();
        if (HasFatalFailure()) return;
        if (GetParam() == Accanto::CopiaVariata) {
            testsupport::variatanelsuccessivo<RecSd>(
                [](const RecSd& s) { return s.scd_num_fatt == "00012"; }, 480, "20270228",
                "invoice 12");
            chiave = "00000001";
            return;
        }
        // Only an earlier version's copies leave that year's own unmarked ones in doubt.
        testsupport::comeversioneprecedente();
        if (HasFatalFailure()) return;
        const bool cliente = GetParam() == Accanto::StessaFattura;
        DatiScadenza d;
        d.tipo = cliente ? TipoScadenza::Clienti : TipoScadenza::Fornitori;
        d.conto = cliente ? QStringLiteral("Rossi & Figli") : QStringLiteral("Verdi spa");
        d.numerocliente = cliente ? 5 : 0;
        d.datafattura = QStringLiteral("10/03/2026");
        d.importo = QStringLiteral("250");
        d.scadenza = QStringLiteral("20/12/2026");
        chiave = registrascadenza(d);
        ASSERT_FALSE(chiave.isEmpty());
        int32_t h = 0;
        ASSERT_EQ(apriarchivio(testsupport::archiviosuccessivo(cliente ? "sd" : "sf"), h,
                               passwordarchivio),
                  0);
        const QString propria = QStringLiteral("00000500");
        ASSERT_EQ(cliente ? scrivirecord(h, propria,
                                         scadenzacliente("00005", "20260310", "00101", 700,
                                                         "20270315", "", "rd"),
                                         vmx::PutInsert)
                          : scrivirecord(h, propria,
                                         scadenzafornitore("", "20260310", "00201", 700, "20270315",
                                                           "", "rd"),
                                         vmx::PutInsert),
                  0);
        VmxClose(h);
    }
    template <typename R> void variaedelimina(TipoScadenza tipo) {
        const auto qui = [] {
            if constexpr (std::is_same_v<R, RecSd>)
                return tuttesd();
            else
                return tuttesf();
        };
        const auto primasuccessivo = copie<R>();
        RigaElenco r;
        r.chiave = chiave;
        const EsitoVariazione esito = variascadenza(tipo, r, 450.25, "20270131");
        EXPECT_EQ(esito, EsitoVariazione::VariataSoloAnnoLavoro);
        EXPECT_EQ(messaggiovariazione(esito), testsupport::soloannolavoro);
        const R letto = qui()[chiave];
        const auto c = R::campi(letto);
        EXPECT_DOUBLE_EQ(std::get<3>(c), 450.25);
        EXPECT_EQ(std::get<4>(c), "20270131");
        EXPECT_EQ(copie<R>(), primasuccessivo);

        ASSERT_TRUE(eliminascadenza(tipo, chiave));
        EXPECT_EQ(messaggiotest::prendi(), QStringList{testsupport::soloannolavoro});
        EXPECT_EQ(qui().count(chiave), 0u);
        EXPECT_EQ(copie<R>(), primasuccessivo);
    }
    QString chiave;
};

TEST_P(NonRiconosciuta, IsChangedAndDeletedHereAloneAndSaidSo) {
    if (GetParam() == Accanto::SenzaNumero)
        variaedelimina<RecSf>(TipoScadenza::Fornitori);
    else
        variaedelimina<RecSd>(TipoScadenza::Clienti);
}

INSTANTIATE_TEST_SUITE_P(AnnoSuccessivo, NonRiconosciuta,
                         ::testing::Values(Accanto::CopiaVariata, Accanto::StessaFattura,
                                           Accanto::SenzaNumero),
                         [](const ::testing::TestParamInfo<Accanto>& i) {
                             switch (i.param) {
                             case Accanto::CopiaVariata:
                                 return "CopyChangedThere";
                             case Accanto::StessaFattura:
                                 return "TypedAfterTheOpening";
                             case Accanto::SenzaNumero:
                                 return "TypedAfterTheOpeningWithoutNumber";
                             }
                             return "";
                         });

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

// A registered invoice in three instalments, carried into the next year, whose copies that year
// may change.
class RateAnnoSuccessivo : public ScadenzeAnnoSuccessivo {
protected:
    void SetUp() override {
        CartellaScadenze::SetUp();
        for (const Rata& r : rate) {
            RecSd s =
                scadenzacliente("00020", "20260310", "00101", r.importo, r.scadenza, "", "rd");
            s.scd_registrazione = QStringLiteral("00090");
            sd(r.chiave, s);
        }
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
    // Runs azione with another workstation changing the second instalment's copy there while
    // the first question is shown, answered Yes; answers the messages shown.
    static QStringList cambiatadurantedomanda(const std::function<void()>& azione) {
        messaggiotest::disattiva();
        QStringList mostrati;
        impostapresentatoremessaggio([&] {
            mostrati.append(messaggiotesto);
            if (mostrati.size() == 1) {
                variata({"00000002", 2000, "20270131"}, 2050, "20270210");
                messaggiorisposta = RispostaSi;
            }
        });
        azione();
        impostapresentatoremessaggio(nullptr);
        messaggiotest::attiva();
        return mostrati;
    }
    // How many copies there hold that workstation's change.
    static long cambiatealtrove(const std::vector<RecSd>& copie) {
        return std::count_if(copie.begin(), copie.end(), [](const RecSd& s) {
            return s.scd_importo == 2050 && s.scd_scadenza == "20270210";
        });
    }
};

// One instalment changed there is told by the others, which keep their copies as carried; the
// change here reaches it once the user says so.
TEST_F(RateAnnoSuccessivo, AnInstalmentChangedInTheNextYearIsToldByTheOthers) {
    variata(rate[1], 350, "20270131");
    if (HasFatalFailure()) return;
    messaggiotest::accoda(RispostaSi);
    ASSERT_EQ(variascadenza(TipoScadenza::Clienti, riga("00000002"), 320, "20261215"),
              EsitoVariazione::Variata);
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{QStringLiteral(
                  "Nell'anno 2027 la copia della scadenza è stata variata in 350,00 con scadenza "
                  "31/01/2027. Dare anche alla copia dell'anno 2027 l'importo 320,00 con scadenza "
                  "15/12/2026? Rispondendo NO la copia resta com'è e la scadenza è variata solo "
                  "nell'anno 2026.")});
    std::vector<std::pair<double, QString>> viste;
    for (const RecSd& s : copie<RecSd>())
        viste.emplace_back(s.scd_importo, s.scd_scadenza);
    const std::vector<std::pair<double, QString>> attese{
        {300, "20261130"}, {320, "20261215"}, {400, "20261231"}};
    EXPECT_EQ(viste, attese);

    // A revision that takes the invoice's due dates away finds the changed copy too, its
    // earlier instalments' copies gone already, and is refused: that year's change is not
    // taken away unasked. On the user's word every copy goes.
    variata({"00000002", 320, "20261215"}, 330, "20270215");
    if (HasFatalFailure()) return;
    const auto primasuccessivo = copie<RecSd>();
    const std::vector<QString> chiavi{"00000001", "00000002", "00000003"};
    aprisd();
    {
        CopiaAnnoSuccessivo copia(true);
        vmx::Transaction transazione(copia.ambiti({hsd}));
        EXPECT_FALSE(copia.togli(hsd, chiavi));
    }
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{testsupport::copiavariata("330,00", "15/02/2027")});
    EXPECT_EQ(copie<RecSd>(), primasuccessivo);
    {
        CopiaAnnoSuccessivo copia(true);
        vmx::Transaction transazione(copia.ambiti({hsd}));
        RecSd seconda;
        ASSERT_EQ(leggirecord(hsd, 0, vmx::ModeEqual, chiavi[1], seconda), 0);
        ASSERT_EQ(copia.cerca(hsd, chiavi[1], seconda), StatoCopia::Aperta);
        ASSERT_TRUE(copia.variata());
        copia.risposta(chiavi[1], *copia.variata(), true);
        ASSERT_TRUE(copia.togli(hsd, chiavi));
        ASSERT_EQ(transazione.commit(), 0);
    }
    chiudisd();
    EXPECT_TRUE(copie<RecSd>().empty());
    EXPECT_TRUE(messaggiotest::testi().isEmpty());
}

// The deletion here of an instalment whose copy the next year changed asks, naming the copy,
// and takes it away too only on a "SI": NO or no answer keep it, the due date deleted here.
class EliminazioneCopiaVariata : public RateAnnoSuccessivo,
                                 public ::testing::WithParamInterface<int16_t> {};

TEST_P(EliminazioneCopiaVariata, TakesTheCopyOnlyOnTheUsersWord) {
    variata(rate[1], 2000, "20270131");
    if (HasFatalFailure()) return;
    const auto primasuccessivo = copie<RecSd>();
    messaggiotest::accoda(GetParam());
    ASSERT_TRUE(eliminascadenza(TipoScadenza::Clienti, "00000002"));
    const auto m = messaggiotest::mostrati();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].testo, QStringLiteral("Nell'anno 2027 la copia della scadenza è stata variata "
                                         "in 2.000,00 con scadenza 31/01/2027. Eliminare anche la "
                                         "copia dell'anno 2027? Rispondendo NO la copia resta "
                                         "com'è e la scadenza è eliminata solo nell'anno 2026."));
    EXPECT_EQ(m[0].stile, 292);
    EXPECT_EQ(tuttesd().count("00000002"), 0u);
    EXPECT_EQ(tuttesd().size(), 2u);
    if (GetParam() != RispostaSi) {
        EXPECT_EQ(copie<RecSd>(), primasuccessivo);
        return;
    }
    std::vector<std::pair<double, QString>> viste;
    for (const RecSd& s : copie<RecSd>())
        viste.emplace_back(s.scd_importo, s.scd_scadenza);
    const std::vector<std::pair<double, QString>> attese{{300, "20261130"}, {400, "20261231"}};
    EXPECT_EQ(viste, attese);
}

INSTANTIATE_TEST_SUITE_P(AnnoSuccessivo, EliminazioneCopiaVariata,
                         ::testing::Values(RispostaSi, RispostaNo, RispostaNessuna),
                         [](const ::testing::TestParamInfo<int16_t>& i) {
                             return i.param == RispostaSi   ? "Yes"
                                    : i.param == RispostaNo ? "No"
                                                            : "NoAnswer";
                         });

// The copy is changed there again while the question is shown (another workstation): the
// deletion is refused, both years as they were but for that workstation's change.
TEST_F(RateAnnoSuccessivo, ACopyChangedWhileTheDeletionAsksRefusesIt) {
    variata(rate[1], 2000, "20270131");
    if (HasFatalFailure()) return;
    const auto primaquesto = tuttesd();
    bool eliminata = true;
    const QStringList mostrati = cambiatadurantedomanda(
        [&] { eliminata = eliminascadenza(TipoScadenza::Clienti, "00000002"); });
    EXPECT_FALSE(eliminata);
    ASSERT_EQ(mostrati.size(), 2);
    EXPECT_EQ(mostrati[1],
              QStringLiteral("La copia della scadenza nell'anno 2027 è stata cambiata da un'altra "
                             "postazione: l'operazione non è stata effettuata."));
    EXPECT_EQ(tuttesd(), primaquesto);
    const auto dopo = copie<RecSd>();
    EXPECT_EQ(dopo.size(), 3u);
    EXPECT_EQ(cambiatealtrove(dopo), 1);
}

// A change here of an instalment whose copy the next year changed asks, naming both, and
// overwrites that year's change only on a "SI": NO or no answer keep it, the change made here.
TEST_F(RateAnnoSuccessivo, AChangeThereIsKeptUnlessTheUserSaysOtherwise) {
    variata(rate[1], 2000, "20270131");
    if (HasFatalFailure()) return;
    const QString domanda = QStringLiteral(
        "Nell'anno 2027 la copia della scadenza è stata variata in 2.000,00 con scadenza "
        "31/01/2027. Dare anche alla copia dell'anno 2027 l'importo 2.100,00 con scadenza "
        "28/02/2027? Rispondendo NO la copia resta com'è e la scadenza è variata solo nell'anno "
        "2026.");
    const auto primasuccessivo = copie<RecSd>();
    for (const int16_t risposta : {RispostaNo, RispostaNessuna}) {
        SCOPED_TRACE(risposta);
        messaggiotest::accoda(risposta);
        ASSERT_EQ(variascadenza(TipoScadenza::Clienti, riga("00000002"), 2100, "20270228"),
                  EsitoVariazione::Variata);
        const auto m = messaggiotest::mostrati();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].testo, domanda);
        EXPECT_EQ(m[0].stile, 292);
        messaggiotest::pulisci();
        EXPECT_DOUBLE_EQ(tuttesd()["00000002"].scd_importo, 2100);
        EXPECT_EQ(tuttesd()["00000002"].scd_scadenza, "20270228");
        EXPECT_EQ(copie<RecSd>(), primasuccessivo);
    }
    messaggiotest::accoda(RispostaSi);
    ASSERT_EQ(variascadenza(TipoScadenza::Clienti, riga("00000002"), 2100, "20270228"),
              EsitoVariazione::Variata);
    EXPECT_EQ(messaggiotest::prendi(), QStringList{domanda});
    const auto dopo = copie<RecSd>();
    ASSERT_EQ(dopo.size(), 3u);
    EXPECT_EQ(std::count_if(dopo.begin(), dopo.end(),
                            [](const RecSd& s) {
                                return s.scd_importo == 2100 && s.scd_scadenza == "20270228" &&
                                       s.scd_cliente_scadenza == "0010120270228";
                            }),
              1);
}

// The copy the user answered for is changed there again while the question is shown (another
// workstation): the change is refused, the copy keeps that workstation's values.
TEST_F(RateAnnoSuccessivo, ACopyChangedWhileTheQuestionIsShownRefusesTheChange) {
    variata(rate[1], 2000, "20270131");
    if (HasFatalFailure()) return;
    const auto primaquesto = tuttesd();
    EsitoVariazione esito = EsitoVariazione::Variata;
    const QStringList mostrati = cambiatadurantedomanda(
        [&] { esito = variascadenza(TipoScadenza::Clienti, riga("00000002"), 2100, "20270228"); });
    EXPECT_EQ(esito, EsitoVariazione::CopiaCambiata);
    EXPECT_EQ(mostrati.size(), 1);
    EXPECT_EQ(messaggiovariazione(esito),
              QStringLiteral("La copia della scadenza nell'anno 2027 è stata cambiata da un'altra "
                             "postazione: la scadenza non è stata variata."));
    EXPECT_EQ(tuttesd(), primaquesto);
    const auto dopo = copie<RecSd>();
    EXPECT_EQ(cambiatealtrove(dopo), 1);
}

// A change or a deletion of an instalment whose copy the next year changed, with each read of
// the data folder failing in turn: a failed read is the disk's error, never taken for the copy
// changed by another workstation nor for a copy to delete by hand.
TEST_F(RateAnnoSuccessivo, AFailedReadIsTheDisksErrorNotAnotherWorkstationsChange) {
    variata(rate[1], 2000, "20270131");
    if (HasFatalFailure()) return;
    const RecSd seconda = tuttesd().at("00000002");
    const QString amano = testsupport::copiavariata("2.000,00", "31/01/2027");
    const auto nessunconsiglio = [&] {
        EXPECT_FALSE(messaggiotest::testi().contains(amano))
            << messaggiotest::testi().join(" | ").toStdString();
    };
    testsupport::revisioneconletture(cartelladati.toStdString(), [&] {
        messaggiotest::accoda(RispostaNo);
        const EsitoVariazione esito =
            variascadenza(TipoScadenza::Clienti, riga("00000002"), 2100, "20270228");
        EXPECT_NE(esito, EsitoVariazione::CopiaCambiata);
        return esito == EsitoVariazione::Variata;
    });
    testsupport::revisioneconletture(
        cartelladati.toStdString(),
        [&] {
            messaggiotest::accoda(RispostaNo);
            const bool eliminata = eliminascadenza(TipoScadenza::Clienti, "00000002");
            nessunconsiglio();
            return eliminata;
        },
        [&] {
            if (!tuttesd().count("00000002")) sd("00000002", seconda);
        });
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

// Two equal instalments of a registered invoice, one of whose copies is settled in the next
// year: the change or the deletion of an instalment here takes the open copy, whichever of the
// two the next year settled.
class RateUguali : public CartellaScadenze,
                   public ::testing::WithParamInterface<std::pair<int, bool>> {
protected:
    void SetUp() override {
        CartellaScadenze::SetUp();
        for (const char* chiave : {"00000001", "00000002"}) {
            RecSd s = scadenzacliente("00030", "20260310", "00101", 250, "20261231", "", "rd");
            s.scd_registrazione = QStringLiteral("00091");
            sd(chiave, s);
        }
        testsupport::apriannosuccessivo();
        if (HasFatalFailure()) return;
        int contate = 0;
        testsupport::pagatanelsuccessivo<RecSd>(
            [&](const RecSd&) { return contate++ == GetParam().first; }, "the copy");
    }
};

TEST_P(RateUguali, TakeTheOpenCopy) {
    const auto prima = testsupport::copiesuccessive<RecSd>();
    const bool varia = GetParam().second;
    if (varia) {
        RigaElenco r;
        r.chiave = QStringLiteral("00000001");
        ASSERT_EQ(variascadenza(TipoScadenza::Clienti, r, 260, "20270115"),
                  EsitoVariazione::Variata);
    } else {
        ASSERT_TRUE(eliminascadenza(TipoScadenza::Clienti, "00000001"));
    }
    EXPECT_TRUE(messaggiotest::testi().isEmpty());
    const auto dopo = testsupport::copiesuccessive<RecSd>();
    ASSERT_EQ(dopo.size(), varia ? 2u : 1u);
    for (const auto& [chiave, s] : prima) {
        SCOPED_TRACE(chiave.toStdString());
        if (!s.scd_data_pag.isEmpty()) {
            EXPECT_EQ(dopo.at(chiave), s);
        } else if (varia) {
            EXPECT_DOUBLE_EQ(dopo.at(chiave).scd_importo, 260);
            EXPECT_EQ(dopo.at(chiave).scd_scadenza, "20270115");
        } else {
            EXPECT_EQ(dopo.count(chiave), 0u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AnnoSuccessivo, RateUguali,
                         ::testing::Values(std::pair{0, true}, std::pair{1, true},
                                           std::pair{0, false}, std::pair{1, false}),
                         [](const ::testing::TestParamInfo<std::pair<int, bool>>& i) {
                             return std::string(i.param.first == 0 ? "FirstSettled"
                                                                   : "SecondSettled") +
                                    (i.param.second ? "Change" : "Deletion");
                         });

} // namespace
