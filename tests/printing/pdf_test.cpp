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

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString esegui(const QString& programma, const QStringList& argomenti) {
    QProcess processo;
    processo.start(programma, argomenti);
    if (!processo.waitForFinished(30000) || processo.exitCode() != 0) {
        ADD_FAILURE() << programma.toStdString()
                      << " failed: " << processo.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(processo.readAllStandardOutput());
}

struct Parola {
    int pagina;
    double x, y;
    QString testo;
};

std::vector<Parola> parole(const QString& pdf) {
    const QString html = esegui(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"});
    static const QRegularExpression voce(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    std::vector<Parola> trovate;
    int pagina = 0;
    for (auto it = voce.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++pagina;
            continue;
        }
        trovate.push_back({pagina, m.captured(1).toDouble(), m.captured(2).toDouble(),
                           m.captured(3).replace(QLatin1String("&amp;"), QLatin1String("&"))});
    }
    return trovate;
}

const Parola* cerca(const std::vector<Parola>& elenco, const QString& testo, int pagina = 1) {
    for (const auto& p : elenco)
        if (p.testo == testo && p.pagina == pagina) return &p;
    return nullptr;
}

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
    ASSERT_TRUE(stampasu(stampante, superficie.documento()));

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
