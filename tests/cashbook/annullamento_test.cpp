// A movement that collected or paid a due date from the cash book, cancelled in "Annullamento
// movimenti cassa" after the next year was opened: the due date opens again in both years, and
// the register entry of that collection or payment goes with the movement, so that the same
// money is never at once open and counted in the section RE summary.
#include "bank/ANNMOVCA.h"
#include "bank/movimentibanca.h"
#include "cashbook/REGPF.h"
#include "cashbook/finestrecassa.h"
#include "cashbook/manuale.h"
#include "cashbook/registro.h"
#include "common/impronta.h"
#include "engine/faultvfs.h"
#include "purchasereg/registrazione.h"
#include "reports/riepilogore.h"
#include "salesreg/registrazione.h"
#include "support/annosuccessivo.h"
#include "support/guastomostrato.h"
#include "support/record.h"
#include "support/vendite.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <algorithm>
#include <memory>
#include <set>
#include <tuple>

namespace {

// A collection of a fee note, or a payment of a purchase.
struct Caso {
    bool incasso;
    const char* importo; // what the register entry names
    int64_t quadro;      // what section RE counts of it
};

void PrintTo(const Caso& caso, std::ostream* os) {
    *os << (caso.incasso ? "collection" : "payment");
}

class Annullamento : public testsupport::AziendaVendite, public testing::WithParamInterface<Caso> {
protected:
    void SetUp() override {
        AziendaVendite::SetUp();
        if (HasFatalFailure()) return;
        rimessaecancelleria();
    }

    // Bianchi's fee note 7 of 10/12/2026 (or that client's): fees 1.000,00, VAT 220,00,
    // withholding 200,00, total 1.020,00; or 500,00 of stationery and 110,00 of VAT bought from
    // the supplier, 610,00.
    static void registra(bool incasso, const QString& cliente = bianchi) {
        if (incasso) {
            FatturaVendita f;
            f.dataregistrazione = f.datadocumento = QStringLiteral("10/12/2026");
            f.numero = QStringLiteral("7");
            f.cliente = cliente;
            f.totale = QStringLiteral("1020,00");
            f.totaleiva = QStringLiteral("220,00");
            f.righe[0] = {onorari, "1000", "22", "220,00", "", ""};
            f.righe[4] = {"", "1000", "", "", "20", "200,00"};
            ASSERT_EQ(registrafattura(f).esito, EsitoFattura::Registrata)
                << messaggiotest::testi().join("|").toStdString();
        } else {
            FatturaAcquisto f;
            f.dataregistrazione = f.datadocumento = QStringLiteral("10/12/2026");
            f.numero = QStringLiteral("F-77");
            f.fornitore = fornitore;
            f.protocollo = QStringLiteral("1");
            f.totale = QStringLiteral("610,00");
            f.righe[0] = {cancelleria, "500", "22", "110,00"};
            ASSERT_EQ(registraacquisto(f).esito, EsitoAcquisto::Registrata)
                << messaggiotest::testi().join("|").toStdString();
        }
    }

    // "Registrazione Incassi/Pagamenti": the party's one open due date, into Banca A.
    static void incassa(bool incasso, const char* data) {
        REGPF w;
        if (!incasso) w.Option3->setChecked(true);
        w.text1->setText(incasso ? bianchi : fornitore);
        w.controllaparte();
        ASSERT_EQ(w.List1->count(), 1);
        w.List1->setCurrentRow(0);
        w.sceltascadenza();
        w.text2->setText(QString::fromLatin1(data));
        w.cassa->Option6->setChecked(true);
        w.cassa->combo4->setCurrentText(bancaa);
        w.command1->click();
        ASSERT_TRUE(messaggiotest::mostrati().empty())
            << messaggiotest::testi().join("|").toStdString();
    }

    // The manual collection from Rossi, or payment to the supplier, of the first of the aperte
    // instalments left, into Banca A.
    static void rata(bool incasso, const char* data, int aperte) {
        std::unique_ptr<RegistrazioneManuale> w;
        if (incasso)
            w = std::make_unique<PAGINC>();
        else
            w = std::make_unique<PAGMAN>();
        w->Check1->setChecked(true);
        w->text1->setText(incasso ? rossi : fornitore);
        w->entrataparte();
        w->controllaparte();
        ASSERT_EQ(w->List1->count(), aperte);
        w->List1->setCurrentRow(0);
        w->sceltascadenza();
        w->xxTotImp->setText("100");
        w->text10->setText(incasso ? onorari : cancelleria);
        w->controllaconto();
        w->text2->setText(QString::fromLatin1(data));
        w->cassa->Option6->setChecked(true);
        w->cassa->combo4->setCurrentText(bancaa);
        w->command1->click();
        ASSERT_TRUE(messaggiotest::mostrati().empty())
            << messaggiotest::testi().join("|").toStdString();
    }

    // "Annullamento movimenti cassa": the movement of that key chosen and "&Elimina" clicked,
    // the question answered Sì. Answers the messages shown.
    static QStringList annulla(const QString& movimento, std::function<void()> mentre = {}) {
        ANNMOVCA w;
        w.Text1->setText(QStringLiteral("01/12/") + annolavoro);
        w.riempi();
        for (int r = 0; r < w.List1->count(); ++r)
            if (w.List1->item(r)->text().right(8) == movimento) w.List1->setCurrentRow(r);
        EXPECT_TRUE(w.List1->currentItem()) << movimento.toStdString();
        messaggiotest::accoda(RispostaSi, std::move(mentre));
        w.Command1->click();
        const QStringList mostrati = messaggiotest::prendi();
        messaggiotest::pulisci();
        return mostrati;
    }

    // The due date of the document, in this year or the next one's copy; its key first.
    static std::vector<std::pair<QString, QString>> scadenze(bool incasso) {
        std::vector<std::pair<QString, QString>> trovate;
        if (incasso)
            for (const auto& [k, s] : tutti<RecSd>("sd"))
                trovate.emplace_back(k, s.scd_data_pag + '|' + s.scd_movimento);
        else
            for (const auto& [k, s] : tutti<RecSf>("sf"))
                trovate.emplace_back(k, s.sfd_data_pag + '|' + s.sfd_movimento);
        return trovate;
    }
    static size_t copieaperte(bool incasso) {
        size_t n = 0;
        if (incasso) {
            for (const auto& [k, s] : testsupport::copiesuccessive<RecSd>())
                n += s.scd_num_fatt == QLatin1String("00007") && s.scd_data_pag.isEmpty();
        } else {
            for (const auto& [k, s] : testsupport::copiesuccessive<RecSf>())
                n += s.sfd_num_fatt == QLatin1String("F-77") && s.sfd_data_pag.isEmpty();
        }
        return n;
    }
    // What section RE counts of the year of the working year: the fees or the stationery.
    static Importo quadro(bool incasso) {
        const DatiQuadroRE re = raccogliquadrore(annolavoro + "0101", annolavoro + "1231");
        EXPECT_FALSE(re.fallita);
        return re.totali[incasso ? 2 : 19];
    }
    static QString domanda(bool incasso, const char* importo) {
        return QStringLiteral("Cancellare il movimento selezionato?\nLe scadenze pagate con "
                              "questo movimento tornano da pagare e ") +
               (incasso ? "l'incasso" : "il pagamento") + " del 28/12/2026 di " + importo +
               " viene eliminato dal registro incassi/pagamenti.";
    }

    // Registered and collected or paid in December, after the next year was opened.
    void pagataadicembre(bool incasso) {
        registra(incasso);
        if (HasFatalFailure()) return;
        testsupport::apriannosuccessivo();
        if (HasFatalFailure()) return;
        incassa(incasso, "28/12/2026");
        if (HasFatalFailure()) return;
        ASSERT_EQ(tutti<RecPp>("pp").size(), 1u);
        movimento = tutti<RecPp>("pp").begin()->second.movimento;
        ASSERT_FALSE(movimento.isEmpty());
        ASSERT_EQ(copieaperte(incasso), 0u);
        ASSERT_EQ(scadenze(incasso).size(), 1u);
        ASSERT_EQ(scadenze(incasso)[0].second, "20261228|" + movimento);
    }

    QString movimento;
};

// The movement goes with its register entry, named in the question; the due date opens in both
// years; the year's summary no longer counts it, and collected again in the next year it is
// counted there alone.
TEST_P(Annullamento, TheMovementGoesWithItsRegisterEntryAndTheBooksAgree) {
    const Caso& caso = GetParam();
    {
        pagataadicembre(caso.incasso);
        if (HasFatalFailure()) return;
        EXPECT_EQ(quadro(caso.incasso), Importo::dacentesimi(caso.quadro));

        const QStringList mostrati = annulla(movimento);
        EXPECT_EQ(mostrati, QStringList{domanda(caso.incasso, caso.importo)});
        EXPECT_TRUE(tutti<RecCx>("cx").empty());
        EXPECT_TRUE(tutti<RecPp>("pp").empty());
        EXPECT_DOUBLE_EQ(tutti<RecCc>("cc")[codicebancaa].saldo, 0.0);
        ASSERT_EQ(scadenze(caso.incasso).size(), 1u);
        EXPECT_EQ(scadenze(caso.incasso)[0].second, "|");
        EXPECT_EQ(copieaperte(caso.incasso), 1u);
        EXPECT_EQ(quadro(caso.incasso), Importo());

        lavoranel("2027");
        if (HasFatalFailure()) return;
        incassa(caso.incasso, "15/01/2027");
        if (HasFatalFailure()) return;
        EXPECT_EQ(quadro(caso.incasso), Importo::dacentesimi(caso.quadro));
        for (const auto& [k, pagata] : scadenze(caso.incasso))
            EXPECT_TRUE(pagata.startsWith("20270115|")) << k.toStdString();
        lavoranel("2026");
        if (HasFatalFailure()) return;
        EXPECT_EQ(quadro(caso.incasso), Importo());
    }
}

// An entry of the document that names no movement, as the register's entries of earlier
// versions keep none, may be the movement's own: nothing is asked or cancelled, and the user
// is told to cancel it in the register first. Once cancelled there, the movement goes alone.
TEST_P(Annullamento, AnEntryNotToldForSureIsCancelledInTheRegisterFirst) {
    const Caso& caso = GetParam();
    {
        pagataadicembre(caso.incasso);
        if (HasFatalFailure()) return;
        auto [chiave, voce] = *tutti<RecPp>("pp").begin();
        voce.movimento.clear();
        apripp();
        ASSERT_EQ(scrivirecord(hpp, chiave, voce, vmx::PutReplace), 0);
        chiudipp();
        const auto prima = scadenze(caso.incasso);

        EXPECT_EQ(annulla(movimento),
                  QStringList{QString(caso.incasso ? "L'incasso" : "Il pagamento") +
                              " delle scadenze pagate con questo movimento non si riconosce "
                              "con certezza nel registro incassi/pagamenti: annullare prima " +
                              (caso.incasso ? "l'incasso" : "il pagamento") +
                              " dal registro incassi/pagamenti, poi il movimento. Il movimento "
                              "non è stato cancellato."});
        messaggiotest::pulisci();
        EXPECT_EQ(tutti<RecCx>("cx").size(), 1u);
        EXPECT_EQ(tutti<RecPp>("pp").size(), 1u);
        EXPECT_EQ(scadenze(caso.incasso), prima);
        EXPECT_EQ(copieaperte(caso.incasso), 0u);
        EXPECT_EQ(quadro(caso.incasso), Importo::dacentesimi(caso.quadro));

        ASSERT_TRUE(cancellavocepp(chiave, voce));
        EXPECT_EQ(annulla(movimento),
                  QStringList{"Cancellare il movimento selezionato?\nLe scadenze pagate con "
                              "questo movimento tornano da pagare."});
        EXPECT_TRUE(tutti<RecCx>("cx").empty());
        EXPECT_EQ(scadenze(caso.incasso)[0].second, "|");
        EXPECT_EQ(copieaperte(caso.incasso), 1u);
        EXPECT_EQ(quadro(caso.incasso), Importo());
    }
}

// The register entry changed by another workstation while the question was up: nothing is
// cancelled, and the user is told.
TEST_P(Annullamento, AnEntryChangedWhileTheQuestionIsUpCancelsNothing) {
    const Caso& caso = GetParam();
    pagataadicembre(caso.incasso);
    if (HasFatalFailure()) return;
    const auto [chiave, voce] = *tutti<RecPp>("pp").begin();
    const auto prima = scadenze(caso.incasso);
    const QStringList mostrati =
        annulla(movimento, [&] { ASSERT_TRUE(cancellavocepp(chiave, voce)); });
    EXPECT_EQ(mostrati,
              (QStringList{domanda(caso.incasso, caso.importo), registrazionemodificata}));
    EXPECT_EQ(tutti<RecCx>("cx").size(), 1u);
    EXPECT_EQ(scadenze(caso.incasso), prima);
    EXPECT_EQ(copieaperte(caso.incasso), 0u);
}

// The document in three instalments, the first two collected or paid each with a movement of its
// own, the second's entry then cancelled in the register: the first's entry, which names its
// own movement, is no earlier version's entry of the second, and the second movement goes alone.
TEST_P(Annullamento, AnotherInstalmentsEntryIsNotTakenForTheMovements) {
    const Caso& caso = GetParam();
    if (!caso.incasso) terminefornitore();
    registra(caso.incasso, rossi);
    if (HasFatalFailure()) return;
    rata(caso.incasso, "28/12/2026", 3);
    if (HasFatalFailure()) return;
    rata(caso.incasso, "29/12/2026", 2);
    if (HasFatalFailure()) return;
    auto voci = tutti<RecPp>("pp");
    ASSERT_EQ(voci.size(), 2u);
    const auto seconda = std::find_if(voci.begin(), voci.end(), [](const auto& v) {
        return v.second.data_pagamento == QLatin1String("20261229");
    });
    ASSERT_NE(seconda, voci.end());
    const QString secondo = seconda->second.movimento;
    ASSERT_TRUE(cancellavocepp(seconda->first, seconda->second));
    voci.erase(seconda);
    const QString primo = voci.begin()->second.movimento;
    ASSERT_NE(primo, secondo);

    EXPECT_EQ(annulla(secondo),
              QStringList{"Cancellare il movimento selezionato?\nLe scadenze pagate con "
                          "questo movimento tornano da pagare."});
    const auto movimenti = tutti<RecCx>("cx");
    EXPECT_EQ(movimenti.size(), 1u);
    EXPECT_EQ(movimenti.count(primo), 1u);
    EXPECT_EQ(tutti<RecPp>("pp"), voci);
    std::multiset<QString> pagate;
    for (const auto& [k, pagata] : scadenze(caso.incasso))
        pagate.insert(pagata);
    EXPECT_EQ(pagate, (std::multiset<QString>{"|", "|", "20261228|" + primo}));
}

// Each read of the cancellation fails in turn, the deletion of the register entry's among them:
// the movement goes with its entry, its due date opening in both years, or the disk's error is
// told once, where it met the disk, and nothing changes.
TEST_P(Annullamento, AFailingDiskCancelsTheMovementWithItsEntryOrNothing) {
    const Caso& caso = GetParam();
    pagataadicembre(caso.incasso);
    if (HasFatalFailure()) return;
    const auto libri = [&] {
        return std::tuple(tutti<RecCx>("cx"), tutti<RecPp>("pp"), scadenze(caso.incasso),
                          copieaperte(caso.incasso));
    };
    auto prima = libri();
    AnnullamentoMovimento atteso = leggiannullamento(movimento);
    ASSERT_FALSE(atteso.voce.isEmpty());
    int fatti = 0;
    const int punti = faultvfs::sweepReads(
        folder(), [&] { return annullamovimento(movimento, &atteso); },
        [&](bool fatto) {
            const QStringList mostrati = messaggiotest::prendi();
            testsupport::mostratidopoguasto(mostrati, fatto);
            if (!fatto) {
                EXPECT_EQ(mostrati.filter(QRegularExpression("^Errore: ")).size(), 1)
                    << mostrati.join(" | ").toStdString();
                EXPECT_EQ(libri(), prima);
                return;
            }
            ++fatti;
            EXPECT_TRUE(tutti<RecCx>("cx").empty());
            EXPECT_TRUE(tutti<RecPp>("pp").empty());
            ASSERT_EQ(scadenze(caso.incasso).size(), 1u);
            EXPECT_EQ(scadenze(caso.incasso)[0].second, "|");
            EXPECT_EQ(copieaperte(caso.incasso), 1u);
            // Collected or paid again for the next run.
            incassa(caso.incasso, "28/12/2026");
            ASSERT_EQ(tutti<RecPp>("pp").size(), 1u);
            movimento = tutti<RecPp>("pp").begin()->second.movimento;
            atteso = leggiannullamento(movimento);
            prima = libri();
        });
    EXPECT_GT(punti, 0);
    EXPECT_GT(fatti, 0);
}

INSTANTIATE_TEST_SUITE_P(IncassoPagamento, Annullamento,
                         testing::Values(Caso{true, "1.020,00", 100000},
                                         Caso{false, "610,00", 50000}),
                         [](const testing::TestParamInfo<Caso>& i) {
                             return std::string(i.param.incasso ? "Incasso" : "Pagamento");
                         });

} // namespace
