/*
 * Exports sheets to .xlsx and checks the result by unzipping the workbook and parsing its XML, so
 * what is judged is the file itself and not the writer's return value alone. The fixture swaps the
 * program launcher and the document opener for recorders, and the tests read those records to see
 * which way an export went. The sheet window is shared program state: nascondifoglio or
 * caricafoglio brings it up, foglioaperto hands it back, and each kind of export either unloads it
 * or leaves it open. One test instead runs LibreOffice on the workbook and reads the resulting
 * PDF.
 */
#include "common/archivi.h"
#include "common/guida.h"
#include "common/messaggio.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "office/Foglio.h"
#include "office/esporta.h"
#include "office/riempifoglio.h"
#include "office/scrivifoglio.h"
#include "support/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>
#include <QXmlStreamReader>

namespace {

// What a workbook holds, read back through unzip: its members, its first sheet's name and the
// cells of that sheet ("B2" -> "t:" and the text, or "n:" and the number as written).
struct Cartella {
    // Stays false unless unzip succeeds and both the workbook and its first sheet are listed, so a
    // missing or unreadable file gives an invalid Cartella with no cells.
    bool valida = false;
    QString elenco;
    QString nomefoglio;
    QMap<QString, QString> celle;
    QMap<int, double> larghezze; // by column, from 1
    QMap<int, double> altezze;   // the rows given a height, from 1
};

// Returns whatever the tool wrote to standard output, even when it fails; a caller that cares must
// pass esito, which gets the exit code, or -1 after a crash.
QByteArray unzip(const QStringList& argomenti, int* esito = nullptr) {
    QProcess p;
    p.start(QStringLiteral("unzip"), argomenti);
    p.waitForFinished(10000);
    if (esito) *esito = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

// Reads the archive in four passes: the listing, the workbook for the sheet name, the shared
// strings, then the sheet. The strings must come before the sheet because its text cells hold only
// an index into them.
Cartella leggicartella(const QString& percorso) {
    Cartella c;
    int esito = -1;
    c.elenco = QString::fromUtf8(unzip({"-l", percorso}, &esito));
    if (esito != 0) return c;
    c.valida =
        c.elenco.contains("xl/workbook.xml") && c.elenco.contains("xl/worksheets/sheet1.xml");

    QXmlStreamReader libro(unzip({"-p", percorso, "xl/workbook.xml"}));
    // Stops at the first sheet that has a name. atEnd() also turns true on malformed XML, so none
    // of these loops can hang on a bad member.
    while (!libro.atEnd() && c.nomefoglio.isEmpty()) {
        libro.readNext();
        if (libro.isStartElement() && libro.name() == u"sheet")
            c.nomefoglio = libro.attributes().value("name").toString();
    }

    // One entry for each "si", added even if it stays empty, because cells refer to strings by
    // position. A string may be split over several "t" pieces, which are joined into the same
    // entry.
    QStringList condivisi;
    QXmlStreamReader testi(unzip({"-p", percorso, "xl/sharedStrings.xml"}));
    while (!testi.atEnd()) {
        testi.readNext();
        if (testi.isStartElement() && testi.name() == u"si") condivisi.append(QString());
        if (testi.isStartElement() && testi.name() == u"t" && !condivisi.isEmpty())
            condivisi.last() += testi.readElementText();
    }

    QXmlStreamReader foglio(unzip({"-p", percorso, "xl/worksheets/sheet1.xml"}));
    // Kept outside the loop because a cell's reference and type sit on its "c" element, while the
    // value arrives in a later "v" or "t".
    QString rif, tipo;
    while (!foglio.atEnd()) {
        foglio.readNext();
        if (!foglio.isStartElement()) continue;
        const QXmlStreamAttributes a = foglio.attributes();
        // One "col" element can cover a run of columns: min 3 and max 4 give larghezze entries for
        // both 3 and 4.
        if (foglio.name() == u"col") {
            for (int n = a.value("min").toInt(); n <= a.value("max").toInt(); ++n)
                c.larghezze[n] = a.value("width").toDouble();
        } else if (foglio.name() == u"row" && a.hasAttribute("ht")) {
            // Rows without "ht" are left out, so an empty altezze means that no row was given a
            // height.
            c.altezze[a.value("r").toInt()] = a.value("ht").toDouble();
        }
        if (foglio.name() == u"c") {
            rif = foglio.attributes().value("r").toString();
            tipo = foglio.attributes().value("t").toString();
        } else if (foglio.name() == u"v") {
            const QString v = foglio.readElementText();
            // A shared text holds its index as the value: "0" becomes the first entry of
            // condivisi. A cell with no type is a number and keeps its digits as written, so the
            // tests compare "1234.56" exactly and not a rounded double.
            if (tipo == u"s")
                c.celle[rif] = "t:" + condivisi.value(v.toInt(), "<indice errato>");
            else if (tipo.isEmpty() || tipo == u"n")
                c.celle[rif] = "n:" + v;
            else
                c.celle[rif] = tipo + ":" + v;
        } else if (foglio.name() == u"t" && tipo == u"inlineStr") {
            c.celle[rif] = "t:" + foglio.readElementText();
        }
    }
    return c;
}

struct Avvio {
    QString programma;
    QStringList argomenti;
};

// Gives each test its own data folder and default parameters, and records the launches and
// openings the exports ask for, so no real program is started through them.
class Esportazione : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        cartelladati = QString::fromStdString(folder());
        // Only names the folder. It is not created here, so a test that writes directly must call
        // mkpath first, while the exports are expected to make it themselves.
        temp = cartelladati + "Temp/";
        letturaparam = RecParam{};
        letturaparam.pg_percorso_excel = "/opt/ufficio/calc";
        // Captures the fixture, so TearDown must put back nullptr before this object goes away.
        // Its answer is esitoavvio, which lets a test make the launch fail.
        impostaavviatoreprogramma([this](const QString& p, const QStringList& a) {
            avvii.push_back({p, a});
            return esitoavvio;
        });
        impostaapritoredocumento([this](const QUrl& u) {
            aperti.push_back(u);
            return true;
        });
    }
    // The sheet goes first and the base class last, the reverse of the set-up order, so nothing
    // outlives the fixture it may call into.
    void TearDown() override {
        scaricafoglio();
        impostaavviatoreprogramma(nullptr);
        impostaapritoredocumento(nullptr);
        letturaparam = RecParam{};
        DataFolderTest::TearDown();
    }
    // Fills five cells and leaves A3 empty. The accents and the characters &, < and > check both
    // the encoding and the XML escaping.
    static void riempi(Foglio* f) {
        f->testocella(1, 1, "Cliente");
        f->testocella(1, 2, "Importo");
        f->testocella(2, 1, "Società Ré & <Figli>");
        f->numerocella(2, 2, 1234.56);
        f->numerocella(3, 2, -7);
    }

    messaggiotest::Ambito hook;
    QString temp;
    // What the recording launcher reports back: false stands for a program that would not start.
    bool esitoavvio = true;
    std::vector<Avvio> avvii;
    std::vector<QUrl> aperti;
};

TEST_F(Esportazione, WriterKeepsTextsAndNumbers) {
    // Thirty columns reach past Z: index 27 is the 28th column, and 28 = 26 + 2 gives AB.
    QTableWidget foglio(3, 30);
    auto metti = [&](int r, int c, const QVariant& v) {
        auto* cella = new QTableWidgetItem;
        cella->setData(Qt::EditRole, v);
        foglio.setItem(r, c, cella);
    };
    metti(0, 0, QString("Società Ré & <Figli>"));
    metti(0, 1, 1234.56);
    metti(1, 0, 3);
    metti(1, 1, QString("1234,56")); // typed text stays text
    metti(1, 2, QString());          // an empty cell is not written
    metti(2, 27, -0.25);
    ASSERT_TRUE(QDir().mkpath(temp));
    const QString percorso = temp + "prova.xlsx";
    ASSERT_TRUE(scrivifoglioxlsx(foglio, "Foglio1", percorso));

    const Cartella c = leggicartella(percorso);
    ASSERT_TRUE(c.valida) << c.elenco.toStdString();
    EXPECT_EQ(c.nomefoglio, "Foglio1");
    // The whole map is compared, so a cell written for the empty text in C2 would fail the test as
    // an extra entry.
    const QMap<QString, QString> attese{{"A1", "t:Società Ré & <Figli>"},
                                        {"B1", "n:1234.56"},
                                        {"A2", "n:3"},
                                        {"B2", "t:1234,56"},
                                        {"AB3", "n:-0.25"}};
    EXPECT_EQ(c.celle, attese);

    // A name the workbook refuses leaves the sheet its default name.
    ASSERT_TRUE(scrivifoglioxlsx(foglio, "a[b]", percorso));
    EXPECT_EQ(leggicartella(percorso).nomefoglio, "Sheet1");

    // The writer does not create a missing folder: it returns false.
    EXPECT_FALSE(scrivifoglioxlsx(foglio, "Foglio1", cartelladati + "assente/prova.xlsx"));
}

// A list exported to the spreadsheet program keeps the widths fitted to its texts and numbers,
// and a row given a height keeps it, so the workbook shows them whole.
TEST_F(Esportazione, WorkbookCarriesTheFittedWidthsAndRowHeights) {
    const QString nome = "L'Òrto ‹Bio di Rossi & C. società agricola";
    // With this set, riempifoglio itself leaves Foglio1.xlsx in Temp; no export call follows it
    // here.
    letturaparam.pg_test_excel = 1;
    ElencoFoglio elenco;
    elenco.intestazioni = {"Cliente", "Importo", "Note", ""};
    elenco.righe = {{nome, "1.234.567,89", "x"}, {"Bo", "1,00", ""}};
    // Columns count from 1, so this is "Importo". Its text "1.234.567,89" must reach the workbook
    // as the number 1234567.89.
    elenco.numerica = [](int colonna) { return colonna == 2; };
    elenco.primacolonnaformato = 2;
    elenco.ultimacolonnaformato = 2;
    elenco.ultimacolonnalarghezza = 2; // "Note" keeps the sheet's width
    elenco.eraddoppiate = false;
    riempifoglio(elenco);
    const QString percorso = temp + "Foglio1.xlsx";
    Cartella c = leggicartella(percorso);
    ASSERT_TRUE(c.valida) << c.elenco.toStdString();
    EXPECT_EQ(c.celle.value("A2"), "t:" + nome);
    EXPECT_EQ(c.celle.value("B2"), "n:1234567.89");

    // Widths count characters of the sheet font's digit: each column holds what the sheet
    // showed in it, the workbook adding its own small margin.
    QTableWidget misura;
    misura.setFont(QFont("Arial", 10)); // the sheet's default font
    const QFontMetricsF metrica(misura.font());
    // Dividing a width in pixels by the width of one digit turns it into the characters a workbook
    // counts in. The font must be the sheet's own or the comparison means nothing.
    const double cifra = metrica.horizontalAdvance('0');
    ASSERT_EQ(c.larghezze.size(), 4);
    EXPECT_GE(c.larghezze[1], metrica.horizontalAdvance(nome) / cifra);
    EXPECT_GE(c.larghezze[2], metrica.horizontalAdvance("1.234.567,89") / cifra);
    const double normale = misura.horizontalHeader()->defaultSectionSize() / cifra;
    // Columns 3 and 4 lie beyond ultimacolonnalarghezza, so they keep the default width; the upper
    // bound allows the workbook's margin less than one character.
    for (int colonna : {3, 4}) {
        EXPECT_GE(c.larghezze[colonna], normale) << colonna;
        EXPECT_LT(c.larghezze[colonna], normale + 1) << colonna;
    }
    EXPECT_GT(c.larghezze[1], c.larghezze[2]);
    EXPECT_TRUE(c.altezze.isEmpty());

    // The sheet's own export: a row the user made twice as tall is twice the workbook's
    // normal 15 points; the others keep the normal height.
    nascondifoglio();
    Foglio* f = foglioaperto();
    riempi(f);
    // Index 1 is the sheet's row 2, hence the key 2 below, and twice 15 points gives 30.
    f->F1Book1->setRowHeight(1, 2 * f->F1Book1->verticalHeader()->defaultSectionSize());
    esportafoglioexcel();
    c = leggicartella(temp + "Foglio1.xlsx");
    // Comparing the whole map also proves that rows 1 and 3 carry no height of their own.
    EXPECT_EQ(c.altezze, (QMap<int, double>{{2, 30.0}}));
}

// Opened in LibreOffice, the workbook shows the long name and the large amount whole.
TEST_F(Esportazione, LibreOfficeShowsTheExportedColumnsWhole) {
    const QString libreoffice = QStandardPaths::findExecutable("libreoffice");
    if (libreoffice.isEmpty()) GTEST_SKIP() << "libreoffice is not installed on this machine";
    const QString nome = "L'Òrto ‹Bio";
    letturaparam.pg_test_excel = 1;
    ElencoFoglio elenco;
    elenco.intestazioni = {"Cliente", "Importo", ""};
    elenco.righe = {{nome, "1.234.567,89"}};
    elenco.numerica = [](int colonna) { return colonna == 2; };
    elenco.primacolonnaformato = 2;
    elenco.ultimacolonnaformato = 2;
    elenco.ultimacolonnalarghezza = 2;
    riempifoglio(elenco);

    QProcess ufficio;
    // A profile inside the test folder keeps this run apart from the user's own LibreOffice
    // settings and from an instance already open.
    ufficio.start(libreoffice,
                  {"-env:UserInstallation=file://" + cartelladati + "profilo", "--headless",
                   "--convert-to", "pdf", "--outdir", temp, temp + "Foglio1.xlsx"});
    ASSERT_TRUE(ufficio.waitForFinished(120000));
    ASSERT_EQ(ufficio.exitCode(), 0) << ufficio.readAllStandardError().toStdString();
    QProcess testo;
    testo.start("pdftotext", {"-layout", temp + "Foglio1.pdf", "-"});
    ASSERT_TRUE(testo.waitForFinished(30000));
    const QString pagina = QString::fromUtf8(testo.readAllStandardOutput());
    EXPECT_TRUE(pagina.contains(nome)) << pagina.toStdString();
    // A number too wide for its column is drawn as ###, so this catches a column that came out too
    // narrow.
    EXPECT_FALSE(pagina.contains("###")) << pagina.toStdString();
    // Either set of separators will do, since they depend on the locale LibreOffice runs under.
    EXPECT_TRUE(pagina.contains("1.234.567,89") || pagina.contains("1,234,567.89"))
        << pagina.toStdString();
}

TEST_F(Esportazione, ListExportWritesOpensAndUnloads) {
    // Temp must not exist yet, so finding the workbook later shows that the export created the
    // folder.
    ASSERT_FALSE(QFileInfo::exists(temp));
    nascondifoglio();
    Foglio* f = foglioaperto();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isHidden());
    EXPECT_TRUE(f->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(f->text1->text(), "Foglio1");
    riempi(f);

    esportaelencoexcel();
    const QString percorso = temp + "Foglio1.xlsx";
    const Cartella c = leggicartella(percorso);
    ASSERT_TRUE(c.valida) << c.elenco.toStdString();
    EXPECT_EQ(c.nomefoglio, "Foglio1");
    const QMap<QString, QString> attese{{"A1", "t:Cliente"},
                                        {"B1", "t:Importo"},
                                        {"A2", "t:Società Ré & <Figli>"},
                                        {"B2", "n:1234.56"},
                                        {"B3", "n:-7"}};
    EXPECT_EQ(c.celle, attese);
    ASSERT_EQ(avvii.size(), 1u);
    EXPECT_EQ(avvii[0].programma, "/opt/ufficio/calc");
    EXPECT_EQ(avvii[0].argomenti, QStringList{percorso});
    EXPECT_TRUE(aperti.empty());
    // A successful list export unloads the hidden sheet; the failure test below covers the case
    // where it is kept and shown.
    EXPECT_EQ(foglioaperto(), nullptr);
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    // The next list replaces the file.
    nascondifoglio();
    // The sheet is a new one after the unload, so the single cell in the file shows that nothing
    // of the first list is left, in the sheet or on disk.
    foglioaperto()->testocella(1, 1, "Seconda");
    esportaelencoexcel();
    EXPECT_EQ(leggicartella(percorso).celle, (QMap<QString, QString>{{"A1", "t:Seconda"}}));
    EXPECT_EQ(avvii.size(), 2u);
    EXPECT_EQ(foglioaperto(), nullptr);
}

TEST_F(Esportazione, NoProgramSetUsesTheDesktopOpener) {
    // An empty program path sends the file to the desktop opener as a local URL, and the launcher
    // is not called at all.
    letturaparam.pg_percorso_excel.clear();
    nascondifoglio();
    riempi(foglioaperto());
    esportaelencoexcel();
    ASSERT_EQ(aperti.size(), 1u);
    EXPECT_EQ(aperti[0], QUrl::fromLocalFile(temp + "Foglio1.xlsx"));
    EXPECT_EQ(foglioaperto(), nullptr);

    Foglio* f = caricafoglio();
    f->show();
    f->text1->setText("Elenco");
    esportafoglioexcel();
    ASSERT_EQ(aperti.size(), 2u);
    EXPECT_EQ(aperti[1], QUrl::fromLocalFile(temp + "Elenco.xlsx"));
    EXPECT_TRUE(leggicartella(temp + "Elenco.xlsx").valida);
    EXPECT_TRUE(avvii.empty());
    // Unlike the list export, the sheet export leaves its window open.
    EXPECT_EQ(foglioaperto(), f);
}

TEST_F(Esportazione, ListExportFailureShowsTheListInTheWindow) {
    // The three points where an export can break: the folder cannot be made, the file cannot be
    // written, the program does not start.
    enum Guasto { TempFile, FileCartella, AvvioFallito };
    for (Guasto guasto : {TempFile, FileCartella, AvvioFallito}) {
        SCOPED_TRACE(guasto);
        // The previous round may have left Temp as a folder or as a plain file, and each of the
        // two calls removes only one of these.
        QDir(temp).removeRecursively();
        QFile::remove(cartelladati + "Temp");
        avvii.clear();
        esitoavvio = guasto != AvvioFallito;
        if (guasto == TempFile) {
            // A plain file named Temp stands where the folder should go.
            QFile file(cartelladati + "Temp");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        } else if (guasto == FileCartella) {
            // A folder already bearing the workbook's name keeps the file from being written.
            ASSERT_TRUE(QDir().mkpath(temp + "Foglio1.xlsx"));
        }

        nascondifoglio();
        riempi(foglioaperto());
        esportaelencoexcel();

        Foglio* f = foglioaperto();
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->isVisible());
        // The list was filled in a hidden, minimized window, so showing it must also clear the
        // minimized state.
        EXPECT_EQ(f->windowState(), Qt::WindowNoState);
        EXPECT_EQ(f->F1Book1->item(1, 0)->text(), "Società Ré & <Figli>");
        // The program is called only once the file is written, so the first two failures record no
        // launch; in the third the workbook stays on disk.
        EXPECT_EQ(avvii.size(), guasto == AvvioFallito ? 1u : 0u);
        if (guasto == AvvioFallito) {
            EXPECT_TRUE(leggicartella(temp + "Foglio1.xlsx").valida);
        }
        EXPECT_TRUE(messaggiotest::mostrati().empty());
        // Without this the next round would start with the window left open by this one.
        scaricafoglio();
    }
}

// Outer spaces are dropped and each inner space becomes one underscore, so two spaces give two.
// Separators and reserved characters are replaced one for one, while dots stay. A name left empty,
// "." or ".." falls back to Foglio1, but "..." is kept as a name.
TEST_F(Esportazione, SheetNameGivesAPlainFileName) {
    const struct {
        const char* nome;
        const char* file;
    } casi[] = {
        {"  Elenco  clienti  ", "Elenco__clienti"},
        {"Foglio1", "Foglio1"},
        {"Società 2026", "Società_2026"},
        {"conti-2026.v2", "conti-2026.v2"},
        {"../x", ".._x"},
        {"..\\..\\x", ".._.._x"},
        {"a/b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
        {"", "Foglio1"},
        {"   ", "Foglio1"},
        {".", "Foglio1"},
        {"..", "Foglio1"},
        {" .. ", "Foglio1"},
        {"...", "..."},
    };
    for (const auto& c : casi)
        EXPECT_EQ(nomefilefoglio(QString::fromUtf8(c.nome)), QString::fromUtf8(c.file)) << c.nome;
}

TEST_F(Esportazione, SheetExportWritesUnderItsNameAndStaysOpen) {
    Foglio* f = caricafoglio();
    f->show();
    riempi(f);
    const struct {
        const char* nome;
        const char* file;
    } casi[] = {{"  Elenco  clienti  ", "Elenco__clienti"}, {"../x", ".._x"}, {"", "Foglio1"}};
    for (const auto& c : casi) {
        avvii.clear();
        f->text1->setText(c.nome);
        esportafoglioexcel();
        const QString percorso = temp + c.file + ".xlsx";
        const Cartella letta = leggicartella(percorso);
        ASSERT_TRUE(letta.valida) << c.nome;
        EXPECT_EQ(letta.celle.value("B2"), "n:1234.56") << c.nome;
        ASSERT_EQ(avvii.size(), 1u) << c.nome;
        EXPECT_EQ(avvii[0].argomenti, QStringList{percorso}) << c.nome;
    }
    // "../x" must end up inside Temp as ".._x.xlsx" and not one folder up.
    EXPECT_FALSE(QFileInfo::exists(cartelladati + "x.xlsx"));
    EXPECT_EQ(foglioaperto(), f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

// With Temp blocked by a plain file nothing can be written, yet the launcher still receives the
// path and no message appears. The list export behaves differently: there a failed write means no
// launch.
TEST_F(Esportazione, SheetExportHandsOnAFileThatFailedToWrite) {
    QFile file(cartelladati + "Temp");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Foglio* f = caricafoglio();
    f->show();
    esportafoglioexcel();
    ASSERT_EQ(avvii.size(), 1u);
    EXPECT_EQ(avvii[0].argomenti, QStringList{temp + "Foglio1.xlsx"});
    EXPECT_EQ(foglioaperto(), f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

} // namespace
