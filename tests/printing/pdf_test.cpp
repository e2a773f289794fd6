// The PDF of composed pages, read back with poppler's tools.
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "printing/disegno.h"
#include "printing/misure.h"
#include "printing/rapporto.h"
#include "printing/superficie.h"
#include "printing/uscita.h"
#include "support/dialoghitest.h"
#include "support/parolepdf.h"

#include <QFile>
#include <QPrintEngine>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::cerca;
using testsupport::esegui;
using testsupport::Parola;
using testsupport::parole;

class PdfTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(cartella.isValid());
        dataodierna = QStringLiteral("16/12/2026");
        letturadataz.ragione_sociale = QStringLiteral("STUDIO ROSSI & C.");
        marginesinistro = QStringLiteral("15mm");
        marginealto = QStringLiteral("20mm");
        caratterestampa = QStringLiteral("Courier New");
        dimensionecarattere = 10;
        righepagina = 65;
        schema.titolo = QStringLiteral("ELENCO DI PROVA");
        schema.lunghezzariga = 80;
        schema.spaziprimatitolo = 10;
        schema.spazidopotitolo = 10;
        schema.colonne = QStringLiteral("Codice  Descrizione");
        for (int i = 1; i <= 70; ++i)
            corpo << QStringLiteral("%1  voce numero %2").arg(i, 5, 10, QLatin1Char('0')).arg(i);
    }
    void TearDown() override {
        letturaparam.pg_orientamento = 0;
        letturadataz = RecDataz{};
        uscita::ripristina();
    }
    QString percorso(const char* nome) const { return cartella.filePath(QLatin1String(nome)); }

    QTemporaryDir cartella;
    SchemaRapporto schema;
    QStringList corpo;
    Superficie superficie;
};

TEST_F(PdfTest, PagesAreA4InTheChosenOrientation) {
    for (int orientamento : {0, 1}) {
        letturaparam.pg_orientamento = static_cast<int16_t>(orientamento);
        componirapporto(superficie, schema, corpo, true);
        const QString file = percorso(orientamento ? "orizzontale.pdf" : "verticale.pdf");
        ASSERT_TRUE(salvapdf(file, superficie));
        const QString info = esegui(QStringLiteral("pdfinfo"), {file});
        // Landscape holds fewer lines than a report page at the font's own pitch: they are set
        // closer, and each report page stays one sheet.
        EXPECT_EQ(superficie.numeropagine(), 2);
        EXPECT_TRUE(info.contains(
            QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(superficie.numeropagine()))))
            << info.toStdString();
        const QRegularExpression atteso(
            orientamento ? QStringLiteral("Page size:\\s+842 x 595 pts \\(A4\\)")
                         : QStringLiteral("Page size:\\s+595 x 842 pts \\(A4\\)"));
        EXPECT_TRUE(info.contains(atteso)) << info.toStdString();
    }
}

// A report's title names its print job in the queue (a PDF printer names its file after it)
// and its PDF: through the page list, the report frame and a surface's own document.
TEST_F(PdfTest, APrintCarriesTheReportsTitleAsItsName) {
    QStringList nomi;
    uscita::servizi().stampanti = [] { return QStringList{QStringLiteral("Ufficio")}; };
    uscita::servizi().invia = [&](QPrinter& stampante, const Documento&) {
        nomi << stampante.docName();
        return uscita::Invio::Accettato;
    };
    const struct {
        const char* titolo;
        std::function<void(const QString&)> stampa;
    } casi[] = {
        {"Stampa Piano dei Conti",
         [&](const QString& t) { componipagine(superficie, t, {{"riga"}}, false); }},
        {"Stampa parametrica clienti",
         [&](const QString& t) {
             schema.nomestampa = t;
             componirapporto(superficie, schema, corpo, false);
         }},
        {"Etichette",
         [&](const QString& t) {
             superficie.iniziadocumento(t);
             superficie.scrivitesto("Rossi");
             superficie.chiudidocumento();
         }},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.titolo);
        nomi.clear();
        caso.stampa(QString::fromUtf8(caso.titolo));
        EXPECT_EQ(nomi, QStringList{QString::fromUtf8(caso.titolo)});
        const QString file = percorso("nominato.pdf");
        ASSERT_TRUE(salvapdf(file, superficie));
        EXPECT_TRUE(esegui(QStringLiteral("pdfinfo"), {file})
                        .contains(QRegularExpression(QStringLiteral("Title:\\s+") +
                                                     QString::fromUtf8(caso.titolo) + "\\n")));
    }
}

TEST_F(PdfTest, TheLinesReadBackInTheirOrder) {
    componirapporto(superficie, schema, corpo, true);
    const QString file = percorso("rapporto.pdf");
    ASSERT_TRUE(salvapdf(file, superficie));
    const QString testo = esegui(QStringLiteral("pdftotext"), {"-layout", file, "-"});
    // The layout keeps the blanks only roughly: compare with each run of blanks as one.
    static const QRegularExpression blanchi(QStringLiteral("\\s+"));
    const auto compatta = [](QString r) {
        return r.replace(blanchi, QStringLiteral(" ")).trimmed();
    };
    QStringList righe;
    for (const QString& r : testo.split(QLatin1Char('\n')))
        if (!compatta(r).isEmpty()) righe << compatta(r);
    QStringList attese;
    for (const QStringList& pagina : impaginarapporto(schema, corpo, righepagina))
        for (const QString& r : pagina)
            attese << compatta(r);
    ASSERT_EQ(attese.size(), 2 * 5 + 70 + 2);
    EXPECT_EQ(righe, attese);
}

TEST_F(PdfTest, TextsStandWhereTheSurfaceSaysWithinOnePoint) {
    superficie.impostaanteprima(true);
    superficie.impostamargini(Margine::Sinistro, QStringLiteral("15mm"));
    superficie.impostamargini(Margine::Alto, QStringLiteral("20mm"));
    superficie.iniziadocumento();
    superficie.impostacarattere(QStringLiteral("Courier New"), 10);
    superficie.scrivitesto(QStringLiteral("Intestazione"));
    superficie.impostaposizione(QStringLiteral("162mm"), QStringLiteral("24mm"));
    superficie.scrivitesto(QStringLiteral("Posizionato"));
    superficie.impostacarattere(QStringLiteral("Arial"), 14);
    superficie.impostaposizione(cm(3.5), cm(12.2));
    superficie.scrivitesto(QStringLiteral("Proporzionale"));
    superficie.nuovapagina();
    superficie.impostacarattere(QStringLiteral("Courier New"), 9);
    superficie.scrivitesto(QStringLiteral("Seconda"));
    superficie.chiudidocumento();

    const QString file = percorso("posizioni.pdf");
    ASSERT_TRUE(salvapdf(file, superficie));
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(percorso("stampante.pdf"));
    ASSERT_EQ(stampasu(stampante, superficie.documento()), EsitoStampante::Stampata);

    // The PDF writer and the printer draw through the same renderer.
    for (const QString& uscito : {file, percorso("stampante.pdf")}) {
        const auto letto = parole(uscito);
        for (int pagina = 1; pagina <= superficie.numeropagine(); ++pagina) {
            for (const TestoPagina& t : superficie.testipagina(pagina)) {
                const Parola* p = cerca(letto, t.testo, pagina);
                ASSERT_NE(p, nullptr) << t.testo.toStdString();
                EXPECT_NEAR(p->x, t.x / 20.0, 1.0) << t.testo.toStdString();
                EXPECT_NEAR(p->y, t.y / 20.0, 1.0) << t.testo.toStdString();
            }
        }
    }
    const auto tutte = parole(file);
    const Parola* posto = cerca(tutte, QStringLiteral("Posizionato"));
    ASSERT_NE(posto, nullptr);
    EXPECT_NEAR(posto->x, 162 / 25.4 * 72, 1.0);
    EXPECT_NEAR(posto->y, 24 / 25.4 * 72, 1.0);
}

// A printer's settings as a driver with no turned page takes them: everything passed on to the
// PDF printer's own engine but the landscape orientation, which it refuses, alone or in a layout.
// (Qt's engine for the spooler turns any page, whatever the driver says.)
class SoloVerticale : public QPrintEngine {
public:
    explicit SoloVerticale(QPrintEngine& vero) : vero_(vero) {}
    void setProperty(PrintEnginePropertyKey chiave, const QVariant& valore) override {
        if ((chiave == PPK_Orientation && valore.toInt() == QPageLayout::Landscape) ||
            (chiave == PPK_QPageLayout &&
             valore.value<QPageLayout>().orientation() == QPageLayout::Landscape))
            return;
        vero_.setProperty(chiave, valore);
    }
    QVariant property(PrintEnginePropertyKey chiave) const override {
        return vero_.property(chiave);
    }
    bool newPage() override { return vero_.newPage(); }
    bool abort() override { return vero_.abort(); }
    int metric(QPaintDevice::PaintDeviceMetric misura) const override {
        return vero_.metric(misura);
    }
    QPrinter::PrinterState printerState() const override { return vero_.printerState(); }

private:
    QPrintEngine& vero_;
};

class StampanteVerticale : public QPrinter {
public:
    StampanteVerticale(QPrintEngine& motore, QPaintEngine* pittura) {
        setEngines(&motore, pittura);
    }
};

// On a printer that refuses the landscape orientation a landscape document is not printed on the
// sheet standing as if it were whole; a portrait one prints.
TEST_F(PdfTest, APrinterThatRefusesTheOrientationPrintsNoLandscapePage) {
    for (const int orientamento : {0, 1}) {
        SCOPED_TRACE(orientamento);
        superficie.impostaanteprima(true);
        superficie.impostaorientamento(orientamento);
        superficie.iniziadocumento();
        superficie.impostacarattere(QStringLiteral("Courier New"), 10);
        superficie.scrivitesto(QStringLiteral("Intestazione"));
        superficie.chiudidocumento();
        const QString uscito = percorso(orientamento ? "orizzontale.pdf" : "verticale.pdf");
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(uscito);
        SoloVerticale motore(*pdf.printEngine());
        StampanteVerticale stampante(motore, pdf.paintEngine());
        EXPECT_EQ(stampasu(stampante, superficie.documento()),
                  orientamento ? EsitoStampante::NonIntera : EsitoStampante::Stampata);
        EXPECT_EQ(QFile::exists(uscito), !orientamento);
    }
}

// Pages that pass what a printer prints are moved, and scaled down only when moving is not
// enough, the same in both directions and just enough to stand whole inside it.
TEST(Collocazione, PagesStandWholeInsideWhatThePrinterPrints) {
    const QRectF area(720, 360, 15400, 11180); // landscape A4 less 36 and 18 points, in twips
    const struct {
        const char* caso;
        QRectF ingombro;
        double scala;
    } casi[] = {
        {"dentro", QRectF(850, 1134, 14000, 9000), 1.0},
        {"oltre il margine sinistro", QRectF(283, 1134, 14000, 9000), 1.0},
        {"oltre il destro e il basso", QRectF(2000, 3000, 14500, 9000), 1.0},
        {"troppo larga", QRectF(283, 1134, 16277, 9000), 15400.0 / 16277},
        {"troppo alta", QRectF(850, 0, 14000, 11906), 11180.0 / 11906},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const QTransform t = collocazione(c.ingombro, area);
        EXPECT_NEAR(t.m11(), c.scala, 1e-9);
        EXPECT_NEAR(t.m22(), c.scala, 1e-9);
        const QRectF posto = t.mapRect(c.ingombro);
        EXPECT_TRUE(area.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(posto));
        // Where it already stood inside, it stays.
        if (area.contains(c.ingombro)) {
            EXPECT_EQ(posto, c.ingombro);
        }
        // Moved the least: a side it passed now lies on the area's edge.
        if (c.ingombro.left() < area.left()) {
            EXPECT_NEAR(posto.left(), area.left(), 1e-6);
        }
        if (c.ingombro.bottom() > area.bottom() && c.scala == 1.0) {
            EXPECT_NEAR(posto.bottom(), area.bottom(), 1e-6);
        }
    }
}

TEST_F(PdfTest, AFileThatCannotBeWrittenIsToldAndNotClaimed) {
    messaggiotest::Ambito gancio;
    componirapporto(superficie, schema, corpo, true);
    const QString file = percorso("manca/rapporto.pdf");
    EXPECT_FALSE(uscita::salvapdfconavviso(file, superficie.documento()));
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo,
              QStringLiteral("Impossibile creare il file PDF ") + file);
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(PdfTest, WithoutAPrinterPrintingOffersThePdf) {
    messaggiotest::Ambito gancio;
    int inviati = 0;
    QString risposta = percorso("senza-stampante.pdf");
    uscita::servizi().stampanti = [] { return QStringList(); };
    testsupport::DialoghiTest scelte;
    scelte.rispostafile = [&](const testsupport::DialogoChiesto&) { return risposta; };
    uscita::servizi().invia = [&](QPrinter&, const Documento&) {
        ++inviati;
        return uscita::Invio::Accettato;
    };

    // Without the preview the document goes out when it ends.
    EXPECT_TRUE(componirapporto(superficie, schema, corpo, false));
    EXPECT_TRUE(QFile::exists(risposta));
    EXPECT_EQ(inviati, 0);
    messaggiotest::pulisci();
    risposta.clear(); // cancelled: nothing written, only why the dialog came said
    EXPECT_FALSE(superficie.stampadocumento());
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 64);

    uscita::servizi().stampanti = [] { return QStringList{QStringLiteral("Ufficio")}; };
    EXPECT_TRUE(superficie.stampadocumento());
    EXPECT_EQ(inviati, 1);
}

} // namespace
