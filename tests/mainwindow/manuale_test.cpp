// The user manual as the build lays it out: its pages are those F1 opens, and each page
// documents the windows that open it.
#include "common/guida.h"
#include "mainwindow/finestre.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <vector>

namespace {

// Turns each run of blanks and line ends into one blank and trims both ends. A title that wraps in
// the PDF can then be found with a plain contains().
QString spazisemplici(QString testo) {
    static const QRegularExpression spazi(QStringLiteral("\\s+"));
    return testo.replace(spazi, QStringLiteral(" ")).trimmed();
}

// The text of every page, blanks and line ends made single blanks; empty when pdftotext fails.
QStringList testipagine(const QString& pdf) {
    // The "-" makes pdftotext write to standard output, so no file is left behind.
    QProcess processo;
    processo.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // A run that fails or takes more than 30 seconds marks the test as failed and gives an empty
    // list; the caller goes on with no pages.
    if (!processo.waitForFinished(30000) || processo.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext: " << processo.readAllStandardError().toStdString();
        return {};
    }
    // Three pages give three form feeds and so four parts, the last of them blank.
    QStringList pagine = QString::fromUtf8(processo.readAllStandardOutput()).split(QChar('\f'));
    // The form feed ends every page, the last one too.
    if (!pagine.isEmpty() && pagine.back().trimmed().isEmpty()) pagine.removeLast();
    for (QString& p : pagine)
        p = spazisemplici(p);
    return pagine;
}

// The headings of every page, in order: the lines laid out larger than the manual's text, a
// heading that wraps joined into one. Read from the words' boxes, since the text alone does not
// tell a heading from a paragraph.
QList<QStringList> titolipagine(const QString& pdf) {
    QProcess processo;
    processo.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), pdf, "-"});
    if (!processo.waitForFinished(30000) || processo.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext: " << processo.readAllStandardError().toStdString();
        return {};
    }
    // One line of the layout. pagina counts from 1, altezza is the height of the line's box, and
    // parole fills up as the words that follow the line are read.
    struct Riga {
        int pagina;
        double altezza;
        QStringList parole;
    };
    std::vector<Riga> righe;
    int pagine = 0;
    QXmlStreamReader xml(processo.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"page") {
            // Counted when the page opens, so its lines get its number and the first page is 1.
            ++pagine;
        } else if (xml.name() == u"line") {
            const auto a = xml.attributes();
            righe.push_back({pagine, a.value("yMax").toDouble() - a.value("yMin").toDouble(), {}});
        } else if (xml.name() == u"word" && !righe.empty()) {
            // A word belongs to the last line opened. The check for an empty list keeps back()
            // from being called before there is a line.
            righe.back().parole << xml.readElementText();
        }
    }
    // Broken XML fails the test, yet the lines read up to that point are still used.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // The text's own height is the one most lines have.
    std::map<int, int> altezze;
    for (const Riga& r : righe)
        ++altezze[qRound(r.altezza * 10)];
    // With equal counts the smaller height wins, because max_element keeps the first maximum and
    // the map is in ascending order. With no lines at all it gives end(), which is tested before
    // use.
    const auto testo = std::max_element(altezze.begin(), altezze.end(),
                                        [](auto a, auto b) { return a.second < b.second; });
    // One list for each page, empty where there is no heading, so that page n is at n - 1 just as
    // in testipagine.
    QList<QStringList> titoli(pagine);
    const Riga* prima = nullptr;
    for (const Riga& r : righe) {
        const bool titolo = testo != altezze.end() && r.altezza * 10 > testo->first * 1.08;
        // A line of plain text ends the run, so two headings with a paragraph between them stay
        // apart.
        if (!titolo) {
            prima = nullptr;
            continue;
        }
        QStringList& pagina = titoli[r.pagina - 1];
        // Only a heading line that directly follows another on the same page, with a height within
        // 0.5 of it, is taken as its continuation. The page then already has an entry, so back()
        // is valid.
        if (prima && prima->pagina == r.pagina && std::abs(prima->altezza - r.altezza) < 0.5)
            pagina.back() += u' ' + r.parole.join(u' ');
        else
            pagina << r.parole.join(u' ');
        // The pointer stays good because righe no longer grows in this loop.
        prima = &r;
    }
    return titoli;
}

// Reads the built manual once for the whole suite and keeps texts and headings in static members,
// since each reading runs pdftotext. The tests only read them.
class Manuale : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Without pdftotext the pointers stay null, and SetUp then skips each test instead of
        // failing it.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) return;
        pagine = new QStringList(testipagine(QStringLiteral(TARVO_MANUALE)));
        titoli = new QList<QStringList>(titolipagine(QStringLiteral(TARVO_MANUALE)));
    }
    static void TearDownTestSuite() {
        delete pagine;
        pagine = nullptr;
        delete titoli;
        titoli = nullptr;
    }
    void SetUp() override {
        if (!pagine) GTEST_SKIP() << "pdftotext is not installed";
    }
    // Takes page numbers from 1. A number outside the manual gives an empty text, so a wrong entry
    // in the page table fails the comparison and does not crash the run.
    static QString pagina(int numero) { return pagine->value(numero - 1); }

    static QStringList* pagine;
    static QList<QStringList>* titoli;
};
QStringList* Manuale::pagine = nullptr;
QList<QStringList>* Manuale::titoli = nullptr;

TEST_F(Manuale, HasThePagesOfTheHelpTableEachWithItsNumber) {
    ASSERT_EQ(pagine->size(), 83);
    // The blank after the number matters: without it "pagina 8" would also be found on page 83.
    for (int n = 1; n <= 83; ++n)
        EXPECT_TRUE(pagina(n).contains(QStringLiteral("Manuale d'uso - pagina %1 ").arg(n)))
            << "page " << n << ": " << pagina(n).left(80).toStdString();
}

TEST_F(Manuale, EveryWindowOfTheRegistryIsOnItsHelpPage) {
    // Goes through the registry by name, so a window added there is checked with no change here.
    // The title may stand anywhere on the page, in capitals or not.
    for (const QString& nome : nomifinestre()) {
        const VoceFinestra* voce = cercafinestra(nome);
        ASSERT_NE(voce, nullptr);
        const QString titolo = spazisemplici(QString::fromUtf8(voce->titolo));
        const int numero = paginaguida(nome);
        EXPECT_TRUE(pagina(numero).contains(titolo, Qt::CaseInsensitive))
            << nome.toStdString() << ": page " << numero << " does not mention \""
            << titolo.toStdString() << "\"";
    }
}

// Windows that other windows open, not the menus, by the titles they show.
struct Aperta {
    const char* nome;
    const char* titolo;
};
const Aperta aperteaaltre[] = {
    {"mcfv2", "Revisione fattura/parcella"},
    {"mccv2", "Revisione nota credito"},
    {"CARPROF", "Carica fattura/nota proforma"},
    {"LISTAPC", "Lista piano dei conti"},
    {"ANTEP", "Anteprima di stampa"},
    {"PASS", "Password"},
    {"VISSH2", "Nome schema documento"},
};

// A window whose title heads a section opens a page that has it; the page table and the
// manual's headings cannot drift apart, whichever of the two changes.
TEST_F(Manuale, EveryWindowWithASectionOpensAPageWithIt) {
    // The loops below use the same page number in both lists, which come from two separate runs of
    // pdftotext.
    ASSERT_EQ(titoli->size(), pagine->size());
    // Index 6 is page 7. A heading known to be there shows that the headings are really
    // recognised; if none were, each window below would fall back to the weaker check on the text.
    EXPECT_TRUE(titoli->value(6).contains(QStringLiteral("Parametri di gestione")))
        << titoli->value(6).join(u'|').toStdString();
    // The windows of the table that the menus do not open, by the titles they show.
    std::map<QString, QString> finestre = {
        {"anpc1", "Annullamento voce del piano dei conti"},
        {"REGSCA2", "Registrazione scadenzario"},
    };
    for (const auto& [nome, titolo] : aperteaaltre)
        finestre[QString::fromLatin1(nome)] = QString::fromUtf8(titolo);
    // Runs last, so for a name that is in both places the registry's title replaces the one
    // written here.
    for (const QString& nome : nomifinestre())
        finestre[nome] = QString::fromUtf8(cercafinestra(nome)->titolo);
    // A name added to the page table must also have a title in the map, or it would escape the
    // check below.
    for (const QString& nome : finestreguida())
        EXPECT_TRUE(finestre.count(nome)) << nome.toStdString() << " is no window";
    for (const auto& [nome, titolo] : finestre) {
        const QString cercato = spazisemplici(titolo);
        // The pages with a heading that contains the title, in ascending order and each of them
        // once: the break leaves a page at its first match.
        std::vector<int> conpagina;
        for (int n = 1; n <= titoli->size(); ++n)
            for (const QString& t : titoli->at(n - 1))
                if (spazisemplici(t).contains(cercato, Qt::CaseInsensitive)) {
                    conpagina.push_back(n);
                    break;
                }
        const int numero = paginaguida(nome);
        // With no section of its own, the window need only be mentioned on the page it opens.
        if (conpagina.empty()) {
            EXPECT_TRUE(pagina(numero).contains(cercato, Qt::CaseInsensitive))
                << nome.toStdString() << ": page " << numero;
        } else {
            // A title can head sections on several pages, and any one of them will do. The failure
            // message names the first.
            EXPECT_NE(std::find(conpagina.begin(), conpagina.end(), numero), conpagina.end())
                << nome.toStdString() << " (\"" << cercato.toStdString() << "\") opens page "
                << numero << ", its section is on page " << conpagina.front();
        }
    }
}

TEST_F(Manuale, WindowsOutsideTheRegistryAreOnTheirPagesToo) {
    // Windows that other windows open, by the titles they show.
    std::vector<Aperta> casi(std::begin(aperteaaltre), std::end(aperteaaltre));
    // These three are checked by their mention in the page's text only, whatever the headings are.
    casi.insert(casi.end(), {{"ricerca1", "Ricerca"},
                             {"LIQIVA", "Liquidazione iva periodica"},
                             {"LIQIVAXX", "liquidazione alternativa"}});
    for (const auto& c : casi) {
        const int numero = paginaguida(QString::fromLatin1(c.nome));
        EXPECT_TRUE(pagina(numero).contains(QString::fromUtf8(c.titolo), Qt::CaseInsensitive))
            << c.nome << ": page " << numero;
    }
}

// Every window the menus open is built: no page calls one missing or to come.
TEST_F(Manuale, NoPageCallsAWindowMissingOrToCome) {
    // The phrases are matched in any case but to the letter, so a new wording of the same promise
    // has to be added here.
    const char* const frasi[] = {"non è ancora disponibile",   "non sono ancora disponibili",
                                 "non ancora disponibile",     "sarà completata",
                                 "in una versione successiva", "quando sarà pronta",
                                 "quando saranno pronte"};
    for (int n = 1; n <= pagine->size(); ++n)
        for (const char* frase : frasi)
            EXPECT_FALSE(pagina(n).contains(QString::fromUtf8(frase), Qt::CaseInsensitive))
                << "page " << n << ": \"" << frase << "\"";
}

// The newcomer's first step: with no company yet the starting window offers the button.
TEST_F(Manuale, TheStartingWindowsPageNamesTheButtonForTheFirstCompany) {
    // Asks the page table where SCELTA is explained, so the test still holds if that page moves.
    EXPECT_TRUE(pagina(paginaguida(QStringLiteral("SCELTA")))
                    .contains(QStringLiteral("Scelte iniziali mostra il pulsante Nuova azienda")))
        << pagina(paginaguida(QStringLiteral("SCELTA"))).toStdString();
}

TEST_F(Manuale, TheIndexAndTheGeneralPartLeadToThePages) {
    EXPECT_TRUE(pagina(2).startsWith(QStringLiteral("Tarvo 9 Contabilità Professionisti")));
    EXPECT_TRUE(pagina(2).contains(QStringLiteral("Indice")));
    // Page 83 is also the last one, by the count required above; adding a page means changing both
    // places.
    EXPECT_TRUE(pagina(2).contains(QStringLiteral("Backup e ripristino degli archivi: pagina 83")));
    EXPECT_TRUE(pagina(3).contains(QStringLiteral("Parte generale")));
}

// The layout tool, run on a small text of its own.
class ComponiManuale : public ::testing::Test {
protected:
    // Opening with WriteOnly empties the file first, so a test can write 1.txt again for each case
    // with nothing left of the earlier text.
    void scrivi(const QString& nome, const QString& testo) {
        QFile f(cartella.filePath(QStringLiteral("testo/") + nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo.toUtf8());
    }
    // Runs the tool on the folder of texts and gives its exit code, or -1 when it has not finished
    // within 30 seconds. With errori the caller also gets what the tool wrote on standard error.
    int componi(QString* errori = nullptr) {
        QProcess processo;
        processo.start(QStringLiteral(TARVO_COMPONIMANUALE),
                       {cartella.filePath(QStringLiteral("testo")), pdf()});
        if (!processo.waitForFinished(30000)) return -1;
        if (errori) *errori = QString::fromUtf8(processo.readAllStandardError());
        return processo.exitCode();
    }
    QString pdf() const { return cartella.filePath(QStringLiteral("manuale.pdf")); }
    // The tool reads the subfolder "testo", while the PDF goes beside it, outside the folder of
    // texts. QTemporaryDir removes both when the test ends.
    void SetUp() override {
        ASSERT_TRUE(cartella.isValid());
        ASSERT_TRUE(QDir(cartella.path()).mkdir(QStringLiteral("testo")));
    }
    QTemporaryDir cartella;
};

TEST_F(ComponiManuale, LaysOutEveryPageOfTheFilesInOrder) {
    // The page numbers run on from one file to the next: 1.txt has pages 1 and 2, and 2.txt starts
    // with page 3.
    scrivi(QStringLiteral("1.txt"), QStringLiteral("@pagina 1\n# Primo\nTesto *forte* & <segni>.\n"
                                                   "@pagina 2\n- una voce\n"));
    scrivi(QStringLiteral("2.txt"), QStringLiteral("@pagina 3\n## Terza\n"));
    ASSERT_EQ(componi(), 0);
    // Skips only now, so that the run of the tool itself is tested even where pdftotext is not
    // installed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QStringList testi = testipagine(pdf());
    ASSERT_EQ(testi.size(), 3);
    // The heading and bold marks are gone from the text, while & and the angle brackets come out
    // as written and are not taken for markup.
    EXPECT_TRUE(testi[0].contains(QStringLiteral("Primo Testo forte & <segni>.")));
    EXPECT_TRUE(testi[1].contains(QStringLiteral("una voce")));
    // The page number stands just before the body in the extracted text, which ties page 3 to the
    // content of 2.txt.
    EXPECT_TRUE(testi[2].contains(QStringLiteral("pagina 3 Terza")));
}

TEST_F(ComponiManuale, RefusesAPageThatOverflowsOrAPageOutOfOrder) {
    QString lungo = QStringLiteral("@pagina 1\nBreve.\n@pagina 2\n");
    for (int i = 0; i < 120; ++i)
        lungo += QStringLiteral("Riga %1 di un testo che non entra in una pagina.\n\n").arg(i);
    const struct {
        QString testo;
        const char* errore;
    } casi[] = {
        {lungo, "1.txt:3: il testo della pagina 2 non entra nella pagina"},
        {QStringLiteral("@pagina 1\n@pagina 3\n"), "1.txt:2: pagina 3, attesa la pagina 2"},
        {QStringLiteral("@pagina 2\n"), "1.txt:1: pagina 2, attesa la pagina 1"},
        {QStringLiteral("Testo\n@pagina 1\n"), "1.txt:1: testo prima della prima"},
        {QStringLiteral("@pagina 1\n@pagine 2\n"), "1.txt:2: marca sconosciuta"},
    };
    // The cases share one folder, and each must fail without leaving a PDF; a file left by one of
    // them would also fail the checks of the next.
    for (const auto& c : casi) {
        scrivi(QStringLiteral("1.txt"), c.testo);
        QString errori;
        EXPECT_EQ(componi(&errori), 1) << c.errore;
        EXPECT_TRUE(errori.contains(QString::fromUtf8(c.errore))) << errori.toStdString();
        // Nothing half-written is left for the build to take as the manual.
        EXPECT_FALSE(QFile::exists(pdf())) << c.errore;
        EXPECT_FALSE(QFile::exists(pdf() + QStringLiteral(".tmp"))) << c.errore;
    }
}

} // namespace
