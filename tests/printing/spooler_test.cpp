// The real sending, against a spooler the test starts itself: what each queue was handed, read
// back from its spool.
#include "common/messaggio.h"
#include "common/shared.h"
#include "printing/rapporto.h"
#include "printing/uscita.h"
#include "support/dialoghitest.h"
#include "support/parolepdf.h"
#include "support/spooler.h"

#include <QFile>
#include <QPrinter>
#include <gtest/gtest.h>
#include <optional>

namespace {

using testsupport::leggipdf;
using testsupport::LetturaPdf;
using testsupport::Parola;

using testsupport::CodaProva;
using testsupport::Spooler;

// A landscape register: every line as wide as the sheet takes, its last column the one a cut
// page loses, and a page number at the right end of each heading.
std::vector<QStringList> registroorizzontale() {
    const QString spazi(100, QLatin1Char(' '));
    std::vector<QStringList> pagine;
    for (int p = 1; p <= 3; ++p) {
        QStringList righe{spazi + spazi.left(50) + QStringLiteral("Pag. ") + QString::number(p),
                          QStringLiteral("Data       Numero  Cliente") + spazi +
                              QStringLiteral("Rit.acconto  Spese ant.  Cassa prev.  IVA")};
        for (int r = 1; r <= 30; ++r)
            righe << QStringLiteral("%1/03/2026 %2 Rossi Mario")
                             .arg(r % 28 + 1, 2, 10, QLatin1Char('0'))
                             .arg(p * 100 + r, 6) +
                         spazi + QStringLiteral("200,00       10,00       40,00        Ultima") +
                         QString::number(p * 100 + r);
        pagine.push_back(righe);
    }
    return pagine;
}

class SpoolerTest : public ::testing::Test {
protected:
    void SetUp() override {
        marginesinistro = QStringLiteral("15mm");
        marginealto = QStringLiteral("20mm");
        caratterestampa = QStringLiteral("Courier New");
        dimensionecarattere = 10;
    }
    void TearDown() override { uscita::ripristina(); }

    // Starts the spooler with those queues, or skips the test saying why it could not.
    void avvia(const std::vector<CodaProva>& code) {
        spooler.emplace(code);
        if (!spooler->motivo().isEmpty()) GTEST_SKIP() << spooler->motivo().toStdString();
        uscita::ripristina();
    }

    messaggiotest::Ambito gancio;
    std::optional<Spooler> spooler;
};

// A driver whose A4 has margins it cannot print refuses a sheet without margins, and one that
// takes any paper takes it: either way the page comes out landscape, on A4, every word inside
// what the printer prints, and nothing is lost.
TEST_F(SpoolerTest, ALandscapeRegisterOnADriverWithMarginsComesOutWholeInside) {
    for (const bool ognicarta : {false, true}) {
        SCOPED_TRACE(ognicarta ? "any paper" : "its papers only");
        avvia({{"Margini",
                testsupport::driver({testsupport::a4conmargini, testsupport::letterconmargini},
                                    ognicarta)}});
        if (IsSkipped()) return;
        // From 5 mm at the left to 5 mm from the right: wider than what the printer prints.
        marginesinistro = QStringLiteral("5mm");
        const std::vector<QStringList> pagine = registroorizzontale();
        const QString titolo = QStringLiteral("Stampa registro incassi/pagamenti");
        ASSERT_TRUE(stampapagine(titolo, pagine, false, int16_t{1}));
        EXPECT_TRUE(messaggiotest::testi().isEmpty())
            << messaggiotest::testi().join('\n').toStdString();
        const QStringList lavori = spooler->lavori(QStringLiteral("Margini"));
        ASSERT_EQ(lavori.size(), 1);
        const LetturaPdf letto = leggipdf(lavori[0]);
        ASSERT_EQ(letto.pagine.size(), pagine.size());
        for (const QSizeF& pagina : letto.pagine) {
            EXPECT_NEAR(pagina.width(), 842, 1);
            EXPECT_NEAR(pagina.height(), 595, 1);
        }
        // Landscape, the portrait sheet's 36 points at head and foot are at the sides.
        std::vector<QStringList> lette(pagine.size());
        for (const Parola& p : letto.parole) {
            ASSERT_GE(p.pagina, 1);
            lette[p.pagina - 1] << p.testo;
            EXPECT_GE(p.x, 36 - 0.5) << p.testo.toStdString();
            EXPECT_LE(p.xfine, 842 - 36 + 0.5) << p.testo.toStdString();
            EXPECT_GE(p.y, 18 - 0.5) << p.testo.toStdString();
            EXPECT_LE(p.yfine, 595 - 18 + 0.5) << p.testo.toStdString();
        }
        // The reader gives the words column by column.
        for (size_t i = 0; i < pagine.size(); ++i) {
            QStringList attese = pagine[i].join(' ').split(' ', Qt::SkipEmptyParts);
            attese.sort();
            lette[i].sort();
            EXPECT_EQ(lette[i].join(' ').toStdString(), attese.join(' ').toStdString()) << i;
        }
    }
}

// A driver without the document's paper cannot print its pages whole: nothing is sent, and the
// user is told which printer, which paper it has not and which document, so a definitive print
// records nothing.
TEST_F(SpoolerTest, ADriverWithoutThePaperSendsNothingAndSaysSo) {
    avvia({{"Lettera", testsupport::driver({testsupport::letterconmargini})}});
    if (IsSkipped()) return;
    const QString titolo = QStringLiteral("Stampa registro incassi/pagamenti");
    EXPECT_FALSE(definitivadaregistrare(stampapagine(titolo, registroorizzontale(), false, 1)));
    EXPECT_TRUE(spooler->lavori(QStringLiteral("Lettera")).isEmpty());
    EXPECT_EQ(messaggiotest::testi(),
              (QStringList{"La stampante \"Lettera\" non ha la carta A4: il documento \"Stampa "
                           "registro incassi/pagamenti\" non è stato stampato.",
                           "La stampa definitiva non è stata registrata."}));
}

// The spooler's own answers, read through its library: a queue that refuses jobs is told before
// anything is sent.
TEST_F(SpoolerTest, AQueueThatRefusesJobsIsToldBeforeAnythingIsSent) {
    const QByteArray a4 = testsupport::driver({testsupport::a4conmargini});
    avvia({{"Chiusa", a4, false}});
    if (IsSkipped()) return;
    const QString titolo = QStringLiteral("Stampa Piano dei Conti");
    EXPECT_FALSE(stampapagine(titolo, {{"Cassa"}}, false));
    EXPECT_EQ(messaggiotest::testi(),
              QStringList{"La stampante \"Chiusa\" non accetta stampe: il documento \"Stampa "
                          "Piano dei Conti\" non è stato stampato."});
    EXPECT_TRUE(spooler->lavori("Chiusa").isEmpty());
}

// With several queues and none the default, the print asks which: cancelled, it goes nowhere;
// confirmed, to the queue chosen, and the next print there without asking again.
TEST_F(SpoolerTest, WithoutADefaultThePrinterDialogAsksWhere) {
    const QByteArray a4 = testsupport::driver({testsupport::a4conmargini});
    avvia({{"Amministrazione", a4}, {"Segreteria", a4}});
    if (IsSkipped()) return;
    testsupport::DialoghiTest scelte;
    scelte.stampanti = {false, true};
    scelte.stampantescelta = [](QPrinter& p) { p.setPrinterName(QStringLiteral("Segreteria")); };
    const QString titolo = QStringLiteral("Nota spese n. 1");
    EXPECT_FALSE(stampapagine(titolo, {{"Onorario"}}, false));
    EXPECT_TRUE(spooler->lavori("Amministrazione").isEmpty());
    EXPECT_TRUE(spooler->lavori("Segreteria").isEmpty());
    EXPECT_TRUE(messaggiotest::testi().isEmpty());
    EXPECT_TRUE(stampapagine(titolo, {{"Onorario"}}, false));
    EXPECT_TRUE(stampapagine(titolo, {{"Onorario"}}, false));
    EXPECT_EQ(scelte.chiestidi(testsupport::TipoDialogo::Stampante).size(), 2u);
    EXPECT_TRUE(spooler->lavori("Amministrazione").isEmpty());
    EXPECT_EQ(spooler->lavori("Segreteria").size(), 2);
    EXPECT_TRUE(messaggiotest::testi().isEmpty());
}

// The system's default, not the queue Qt takes first by name, is where a print goes without
// asking; once the default changes, the next print follows it.
TEST_F(SpoolerTest, APrintGoesToTheSystemsDefault) {
    const QByteArray a4 = testsupport::driver({testsupport::a4conmargini});
    avvia({{"Amministrazione", a4}, {"Segreteria", a4}});
    if (IsSkipped()) return;
    testsupport::DialoghiTest scelte;
    QString predefinita = QStringLiteral("Segreteria");
    uscita::servizi().predefinita = [&predefinita] { return predefinita; };
    const QString titolo = QStringLiteral("Nota spese n. 1");
    EXPECT_TRUE(stampapagine(titolo, {{"Onorario"}}, false));
    predefinita = QStringLiteral("Amministrazione");
    EXPECT_TRUE(stampapagine(titolo, {{"Onorario"}}, false));
    EXPECT_TRUE(scelte.chiestidi(testsupport::TipoDialogo::Stampante).empty());
    EXPECT_EQ(spooler->lavori("Segreteria").size(), 1);
    EXPECT_EQ(spooler->lavori("Amministrazione").size(), 1);
    EXPECT_TRUE(messaggiotest::testi().isEmpty());
}

} // namespace
