#include "common/archivi.h"
#include "common/rec_installazione.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "printing/caratteri.h"
#include "printing/rapporto.h"
#include "printing/superficie.h"

#include <gtest/gtest.h>

namespace {

const QChar macron(0x00AF);

class RapportoTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataodierna = QStringLiteral("16/12/2026");
        letturadataz.ragione_sociale = QStringLiteral("STUDIO ROSSI");
        marginesinistro = QStringLiteral("15mm");
        marginealto = QStringLiteral("15mm");
        caratterestampa = QStringLiteral("Courier New");
        dimensionecarattere = 10;
        righepagina = 65;
        letturaparam.pg_orientamento = 0;
        schema.titolo = QStringLiteral("PIANO DEI CONTI");
        schema.lunghezzariga = 80;
        schema.spaziprimatitolo = 20;
        schema.spazidopotitolo = 22;
        schema.colonne = QStringLiteral("Codice     Descrizione");
    }
    void TearDown() override {
        dataodierna.clear();
        letturadataz = RecDataz{};
        marginesinistro.clear();
        marginealto.clear();
        caratterestampa.clear();
        dimensionecarattere = 0;
        righepagina = 0;
    }
    static QStringList corpo(int righe) {
        QStringList linee;
        for (int i = 1; i <= righe; ++i)
            linee << QStringLiteral("riga %1").arg(i);
        return linee;
    }

    SchemaRapporto schema;
};

TEST_F(RapportoTest, TheHeadingBlockHasItsFiveLines) {
    const QStringList blocco = intestazionerapporto(schema, 2);
    ASSERT_EQ(blocco.size(), 5);
    EXPECT_EQ(blocco[0], QString(80, macron));
    EXPECT_EQ(blocco[1], QStringLiteral("Data: 16/12/2026") + QString(20, QLatin1Char(' ')) +
                             QStringLiteral("PIANO DEI CONTI") + QString(22, QLatin1Char(' ')) +
                             QStringLiteral("Pag.  2"));
    EXPECT_EQ(blocco[2], QStringLiteral("STUDIO ROSSI"));
    EXPECT_EQ(blocco[3], blocco[0]);
    EXPECT_EQ(blocco[4], schema.colonne);

    schema.numeropagina = NumeroPagina::SenzaSpazio;
    EXPECT_TRUE(intestazionerapporto(schema, 12)[1].endsWith(QStringLiteral(" Pag. 12")));
    schema.numeropagina = NumeroPagina::Nessuno;
    EXPECT_TRUE(intestazionerapporto(schema, 3)[1].endsWith(QStringLiteral("PIANO DEI CONTI")));
}

TEST_F(RapportoTest, PagesBreakWhenTheCounterGoesBeyondTheLinesPerPage) {
    const struct {
        int righe;
        std::vector<int> corpoperpagina;
    } casi[] = {
        {130, {61, 61, 8}},
        {60, {60}},    // the counter reaches 65 and stops there: no further heading
        {61, {61}},    // one more passes it: the closing rule stays with the last line
        {62, {61, 1}}, // and the page breaks before the line after it
        {0, {0}},
    };
    for (const auto& caso : casi) {
        const auto pagine = impaginarapporto(schema, corpo(caso.righe), 65);
        ASSERT_EQ(pagine.size(), caso.corpoperpagina.size()) << caso.righe;
        int prossima = 1;
        for (size_t p = 0; p < pagine.size(); ++p) {
            const QStringList& linee = pagine[p];
            ASSERT_EQ(linee.size(), 5 + caso.corpoperpagina[p] + 1) << caso.righe << " " << p;
            EXPECT_EQ(linee.mid(0, 5), intestazionerapporto(schema, int(p) + 1));
            EXPECT_EQ(linee.back(), QString(80, macron));
            for (int i = 0; i < caso.corpoperpagina[p]; ++i)
                EXPECT_EQ(linee[5 + i], QStringLiteral("riga %1").arg(prossima++));
        }
        EXPECT_EQ(prossima, caso.righe + 1);
    }
}

// Groups closed by a salto each, as the listings write them: the page breaks before the group
// after the one that passed the last line, and the empty group after the last salto opens no
// page, so that the closing rule and the final line stay under the last group.
TEST_F(RapportoTest, GroupsKeepTheClosingRuleAndTheFinalLineUnderTheLastGroup) {
    schema.rigafinale = QStringLiteral("Totale importo: 1,00");
    // Two lines a group after the 5 of the heading: the 31st group brings the counter to 67.
    for (const int gruppi : {30, 31, 32}) {
        SCOPED_TRACE(gruppi);
        GruppiRapporto g;
        for (int i = 1; i <= gruppi; ++i) {
            g.scrivi(QStringLiteral("voce %1").arg(i));
            g.scrivi(QStringLiteral("  nota %1").arg(i));
            g.salto();
            if (i == 10) g.salto(); // a group of no lines inside: the walk went past an entry
        }
        const auto pagine = g.pagine(schema, 65);
        ASSERT_EQ(pagine.size(), gruppi <= 31 ? 1u : 2u);
        EXPECT_EQ(pagine[0].mid(0, 5), intestazionerapporto(schema, 1));
        EXPECT_EQ(pagine[0][5 + 2 * 10], QStringLiteral("voce 11"));
        const QStringList& ultima = pagine.back();
        EXPECT_EQ(ultima.mid(ultima.size() - 4),
                  QStringList({QStringLiteral("voce %1").arg(gruppi),
                               QStringLiteral("  nota %1").arg(gruppi), QString(80, macron),
                               *schema.rigafinale}));
        if (pagine.size() == 2) {
            EXPECT_EQ(pagine[0].size(), 5 + 2 * 31 + 1);
            EXPECT_EQ(pagine[1].mid(0, 5), intestazionerapporto(schema, 2));
            EXPECT_EQ(pagine[1].size(), 5 + 2 + 2);
        }
    }
}

TEST_F(RapportoTest, TheReportLandsOnTheSurfaceOnePageEach) {
    Superficie superficie;
    componirapporto(superficie, schema, corpo(130), true);
    EXPECT_EQ(superficie.stato(), StatoDocumento::Composto);
    EXPECT_TRUE(superficie.anteprima());
    ASSERT_EQ(superficie.numeropagine(), 3);
    const auto prima = superficie.testipagina(1);
    ASSERT_EQ(prima.size(), 67u); // 5 heading lines, 61 body lines, the closing rule
    EXPECT_EQ(prima.back().testo, QString(80, macron));
    const auto seconda = superficie.testipagina(2);
    ASSERT_EQ(seconda.size(), 67u);
    EXPECT_TRUE(seconda[1].testo.endsWith(QStringLiteral("Pag.  2")));
    EXPECT_EQ(seconda[5].testo, QStringLiteral("riga 62"));
    // Each page starts again at the top margin: the surface did not break on its own.
    EXPECT_DOUBLE_EQ(seconda[0].y, 850.5);
    EXPECT_DOUBLE_EQ(seconda[0].x, 850.5);
    EXPECT_EQ(superficie.testipagina(3).size(), 5u + 8 + 1);
    const auto& carattere = superficie.documento().caratteri.at(prima[0].carattere);
    EXPECT_EQ(carattere.nome, QStringLiteral("Courier New"));
    EXPECT_EQ(carattere.dimensione, 10.0);
}

TEST_F(RapportoTest, ALandscapeReportTakesTheParameterOrientation) {
    letturaparam.pg_orientamento = 1;
    Superficie superficie;
    componirapporto(superficie, schema, corpo(3), true);
    letturaparam.pg_orientamento = 0;
    EXPECT_EQ(superficie.documento().orientamento, 1);
    EXPECT_GT(superficie.documento().larghezzacarta, superficie.documento().altezzacarta);
}

// Pages of their own: a page longer than a sheet at the font's own pitch gets its lines set
// closer instead of a sheet of its own; a page that fits keeps the pitch; the edges kept hold
// for that document alone.
TEST_F(RapportoTest, PagesOfTheirOwnFitTheirSheetAndKeepClearOfTheEdges) {
    letturaparam.pg_orientamento = 1;
    const double proprio = MisureCarattere(Carattere{}).interlinea;
    const struct {
        int righe;
        bool stretto; // set closer than the font's own pitch
    } casi[] = {{55, true}, {20, false}};
    for (const auto& c : casi) {
        Superficie superficie;
        componipagine(superficie, QString(), {corpo(c.righe), corpo(3)}, true, std::nullopt,
                      Fogli::PaginaIntera);
        const Documento& d = superficie.documento();
        ASSERT_EQ(d.pagine.size(), 2u) << c.righe;
        const auto prima = superficie.testipagina(1);
        ASSERT_EQ(prima.size(), static_cast<size_t>(c.righe));
        EXPECT_EQ(prima.back().testo, QStringLiteral("riga %1").arg(c.righe));
        const double passo = prima[1].y - prima[0].y;
        EXPECT_EQ(passo < proprio, c.stretto) << c.righe;
        EXPECT_LE(prima.back().y + proprio, d.altezzacarta - bordofoglio);
        // Set closer, the page takes the sheet down to the bottom margin.
        if (c.stretto) {
            EXPECT_GT(prima.back().y + proprio + passo, d.altezzacarta - bordofoglio);
        }
        EXPECT_DOUBLE_EQ(superficie.testipagina(2)[1].y - superficie.testipagina(2)[0].y, passo);
        EXPECT_EQ(superficie.margine(Margine::Destro), 0.0);
        EXPECT_EQ(superficie.margine(Margine::Basso), 0.0);
    }
    // A wide line shrinks the font to the right margin kept, not to the paper's edge.
    const QString larga(200, QLatin1Char('x'));
    for (const Fogli fogli : {Fogli::Liberi, Fogli::ConBordo}) {
        Superficie superficie;
        componipagine(superficie, QString(), {{larga}}, true, std::nullopt, fogli);
        const Documento& d = superficie.documento();
        const TestoPagina t = superficie.testipagina(1).at(0);
        const double destra = t.x + MisureCarattere(d.caratteri.at(t.carattere)).larghezza(larga);
        const double bordo = fogli == Fogli::Liberi ? 0.0 : bordofoglio;
        EXPECT_LE(destra, d.larghezzacarta - bordo);
        EXPECT_GT(destra, d.larghezzacarta - bordo - 2 * bordofoglio);
    }
    letturaparam.pg_orientamento = 0;
}

// Lines never stand closer than their ink allows: a page that would need them closer runs on
// to the next sheet, and the most lines a sheet holds is where that begins, in both orientations
// and below a deep top margin.
TEST_F(RapportoTest, LinesNeverStandCloserThanTheyTouch) {
    const double minimo = MisureCarattere(Carattere{}).passominimo;
    ASSERT_LT(minimo, MisureCarattere(Carattere{}).interlinea);
    for (const int16_t orientamento : {int16_t{0}, int16_t{1}})
        for (const char* alto : {"15mm", "25mm"}) {
            SCOPED_TRACE(std::to_string(orientamento) + " " + alto);
            marginealto = QString::fromLatin1(alto);
            letturaparam.pg_orientamento = orientamento;
            const int massime = righefoglio();
            ASSERT_GT(massime, 40);
            for (const int righe : {massime, massime + 1, 200}) {
                Superficie superficie;
                componipagine(superficie, QString(), {corpo(righe)}, true);
                EXPECT_EQ(superficie.numeropagine(), (righe + massime - 1) / massime) << righe;
                QStringList stampate;
                for (int p = 1; p <= superficie.numeropagine(); ++p) {
                    const auto testi = superficie.testipagina(p);
                    for (size_t i = 0; i < testi.size(); ++i) {
                        stampate << testi[i].testo;
                        // A thousandth of a twip for the sum of the steps.
                        if (i > 0) {
                            EXPECT_GT(testi[i].y - testi[i - 1].y, minimo - 1e-3) << righe;
                        }
                    }
                }
                EXPECT_EQ(stampate, corpo(righe));
            }
        }
    letturaparam.pg_orientamento = 0;
}

// A report of more lines a page than a sheet holds: each sheet one page of fewer lines, with
// its heading and its number, every body line once and in order.
TEST_F(RapportoTest, APageTooLongForASheetGoesOnWithItsHeadingAndNumber) {
    righepagina = 200;
    Superficie superficie;
    componirapporto(superficie, schema, corpo(500), true);
    const int fogli = superficie.numeropagine();
    ASSERT_GT(fogli, 500 / righefoglio());
    QStringList stampate;
    for (int p = 1; p <= fogli; ++p) {
        const auto testi = superficie.testipagina(p);
        ASSERT_GT(testi.size(), 6u) << p;
        EXPECT_TRUE(testi[1].testo.endsWith(QStringLiteral("Pag.  %1").arg(p))) << p;
        EXPECT_EQ(testi[4].testo, schema.colonne) << p;
        EXPECT_LE(static_cast<int>(testi.size()), righefoglio());
        for (size_t i = 5; i + 1 < testi.size(); ++i)
            stampate << testi[i].testo;
    }
    EXPECT_EQ(stampate, corpo(500));
}

// At the most lines the parameters accept for each size below a 10 mm top margin, and at more
// stored before that bound, a report of a little more than a sheet or of many sheets has each
// page on one sheet, headed and numbered, its closing rule never alone.
TEST_F(RapportoTest, EveryPageFitsItsSheetAtAnySizeAndLinesAPage) {
    marginealto = QStringLiteral("10mm");
    for (const double dimensione : {8.0, 9.0, 10.0}) {
        dimensionecarattere = dimensione;
        const int massime = righefoglio();
        ASSERT_EQ(massime, righefoglio(caratterestampa, dimensione, marginealto, 0));
        for (const int righe : {massime, 115, 180, 200})
            for (const int linee : {massime - 3, massime, 500}) {
                SCOPED_TRACE(QStringLiteral("%1 pt, %2 righe, %3 linee")
                                 .arg(dimensione)
                                 .arg(righe)
                                 .arg(linee)
                                 .toStdString());
                righepagina = righe;
                Superficie superficie;
                componirapporto(superficie, schema, corpo(linee), true);
                QStringList stampate;
                for (int p = 1; p <= superficie.numeropagine(); ++p) {
                    const auto testi = superficie.testipagina(p);
                    ASSERT_GT(testi.size(), 6u) << p;
                    EXPECT_TRUE(testi[1].testo.endsWith(QStringLiteral("Pag.  %1").arg(p))) << p;
                    EXPECT_EQ(testi[4].testo, schema.colonne) << p;
                    EXPECT_EQ(testi.back().testo, QString(80, macron)) << p;
                    for (size_t i = 5; i + 1 < testi.size(); ++i)
                        stampate << testi[i].testo;
                }
                EXPECT_EQ(stampate, corpo(linee));
            }
    }
}

} // namespace
