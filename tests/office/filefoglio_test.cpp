/*
 * Drives the spreadsheet window as a user would, by command keys, typed keys and dialogs, and
 * checks the cells, the message boxes and the files that come out. A test usually fills cells,
 * queues answers for the file dialog and the message boxes, then runs a command; the answers must
 * be queued first, because the command takes them while it runs. Results are read back as shown
 * text, through the workbook reader, or from the raw XML inside the saved archive. The fixtures
 * share one open window through f, which a test must load again if it closed or unloaded it. Sheet
 * helpers count rows and columns from 1, while QTableWidget counts from 0.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "office/Foglio.h"
#include "office/dialoghifoglio.h"
#include "office/formula.h"
#include "office/leggifoglio.h"
#include "office/operazioni.h"
#include "office/stampafoglio.h"
#include "printing/uscita.h"
#include "support/azienda.h"
#include "support/datafolder.h"
#include "support/dialoghitest.h"
#include "support/figli.h"
#include "support/librixls.h"
#include "support/modale.h"
#include "support/permessi.h"
#include "support/record.h"
#include "support/senzalibreria.h"
#include "support/stampa.h"
#include "tables/ricerca.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <limits>
#include <unistd.h>
#include <zip.h>

using testsupport::TipoDialogo;

namespace {

// Gives a test its own data folder and a freshly loaded sheet window, with recorded messages and
// scripted dialogs.
class FileFoglio : public testsupport::DataFolderTest {
protected:
    // The folder comes from the base class, so the base is set up first. File names are joined to
    // cartella without a separator, which relies on the folder text ending in one.
    void SetUp() override {
        DataFolderTest::SetUp();
        cartella = QString::fromStdString(folder());
        f = caricafoglio();
    }
    // Goes through f before anything else, so f must point to a live window here, even after a
    // test that closed it. The print test installs services that refer to its own local variables,
    // so the output services are reset before the next test can reach them.
    void TearDown() override {
        f->modificato = false;
        scaricafoglio();
        uscita::ripristina();
        DataFolderTest::TearDown();
    }
    // Goes through f at each call, so it follows the window when a test loads a new one.
    QTableWidget& t() { return *f->F1Book1; }
    // Row and column count from 1, so mostra(6, 1) reads A6, the cell that t().item(5, 0) gives.
    QString mostra(int r, int c) { return testomostrato(t(), r, c); }
    void seleziona(int r1, int c1, int r2, int c2) { selezionaintervallo(t(), {r1, c1, r2, c2}); }
    // A sheet as a user makes it: five numbers, their sum, a format, bold, a fill, a double
    // bottom border, a wide column and a name.
    void riempi() {
        // The operations on formats, fill, border and sum work on the current selection, so the
        // order of selecting and acting matters here.
        t().setRowCount(20);
        t().setColumnCount(10);
        for (int r = 1; r <= 5; ++r)
            f->numerocella(r, 1, r);
        f->numerocella(1, 2, 1234.5);
        f->testocella(1, 3, "Spese");
        seleziona(1, 1, 5, 1);
        // The sum lands under the selected A1:A5, in A6, and shows 1+2+3+4+5 = 15. Many checks
        // below use that 15 as the sign that the sheet is intact.
        inseriscisomma(t());
        seleziona(1, 2, 1, 2);
        formatoselezione(t(), "#.##0,00");
        seleziona(1, 3, 1, 3);
        QFont grassetto(QStringLiteral("Arial"), 10);
        grassetto.setBold(true);
        t().item(0, 2)->setFont(grassetto);
        riempimento(t(), QColor(255, 255, 0));
        // Acts on C1, still selected from above. The round trip finds this border again as
        // stile[3] equal to 6, with stile[2] left at 0.
        f->bordo(10);
        impostalarghezza(t(), 3, 3, 25);
        // Typing the name is not enough: applicanome takes it from the box. The save dialog then
        // proposes it as the file name, with .xlsx added.
        f->text1->setText("Spese 2026");
        f->applicanome();
        // Set by hand so that saving, clearing and closing start from a changed sheet, whatever
        // the calls above do to the flag.
        f->modificato = true;
    }
    // The sheet's XML as the saved workbook holds it, read through libzip.
    static QByteArray xmlfoglio(const QString& percorso) {
        // An archive that does not open, or one without this member, gives an empty array, so a
        // check that looks for some XML in it fails instead of crashing.
        int errore = 0;
        zip_t* archivio = zip_open(QFile::encodeName(percorso).constData(), ZIP_RDONLY, &errore);
        if (!archivio) return {};
        QByteArray xml;
        if (zip_file_t* membro = zip_fopen(archivio, "xl/worksheets/sheet1.xml", 0)) {
            char blocco[65536];
            // zip_fread returns 0 at the end of the member and -1 on an error, and both end the
            // loop.
            zip_int64_t letti = 0;
            while ((letti = zip_fread(membro, blocco, sizeof blocco)) > 0)
                xml.append(blocco, static_cast<qsizetype>(letti));
            zip_fclose(membro);
        }
        // Closes the archive without writing anything back, so the workbook under test stays as it
        // was saved.
        zip_discard(archivio);
        return xml;
    }
    // The text as the user would type it, against the result that mostra gives: for a sum this is
    // =SOMMA(A1:A4) where mostra gives 10. It turns positions counted from 1 into the table's,
    // counted from 0.
    QString digitato(int r, int c) { return testodigitato(t().item(r - 1, c - 1)); }
    // "Apri" of the file: what it says.
    QStringList apri(const QString& percorso) {
        // The path must be queued before the command, which asks for it while it runs. An empty
        // list in return means the file opened without a message; taking the messages also removes
        // them, so a later check starts from none.
        dialoghi.file.push_back(percorso);
        f->comando("p2");
        return messaggiotest::prendi();
    }
    QString cartella;
    // A plain pointer to the loaded window. It dangles after chiudifoglio succeeds or
    // scaricafoglio runs, until caricafoglio gives a new one.
    Foglio* f = nullptr;
    messaggiotest::Ambito hook;
    testsupport::DialoghiTest dialoghi;
};

// Saves with p3, clears with p1 and opens with p2, so that what is checked at the end can come
// only from the file.
TEST_F(FileFoglio, SaveAndOpenBringTheSheetBack) {
    riempi();
    const QString percorso = cartella + "spese.xlsx";
    dialoghi.file.push_back(percorso);
    f->comando("p3");
    ASSERT_EQ(dialoghi.chiestidi(TipoDialogo::Salva).size(), 1u);
    EXPECT_EQ(dialoghi.chiestidi(TipoDialogo::Salva)[0].file.cartella, "Spese 2026.xlsx");
    EXPECT_EQ(dialoghi.chiestidi(TipoDialogo::Salva)[0].file.titolo, "Salva");
    EXPECT_FALSE(f->modificato);
    EXPECT_TRUE(messaggiotest::testi().isEmpty());

    // The file holds the workbook's own pattern and the formula with its value.
    const QByteArray xml = xmlfoglio(percorso);
    // The result is stored beside the formula, so a program that does not compute can still show
    // 15.
    EXPECT_TRUE(xml.contains("<f>SUM(A1:A5)</f><v>15</v>")) << xml.toStdString();
    FoglioLetto letto;
    ASSERT_TRUE(leggifoglio(percorso, &letto));
    bool formato = false;
    for (const CellaLetta& c : letto.celle)
        if (c.riga == 1 && c.colonna == 2) formato = c.formato == "#.##0,00";
    EXPECT_TRUE(formato);

    f->comando("p1"); // unchanged: cleared at once
    EXPECT_EQ(t().item(0, 0), nullptr);
    dialoghi.file.push_back(percorso);
    f->comando("p2");
    EXPECT_TRUE(messaggiotest::testi().isEmpty());
    EXPECT_FALSE(f->modificato);
    EXPECT_EQ(f->text1->text(), "Spese 2026");
    EXPECT_EQ(f->nomefoglio, "Spese 2026");
    EXPECT_EQ(mostra(3, 1), "3");
    EXPECT_EQ(mostra(6, 1), "15");
    // A3 goes from 3 to 10, so the sum becomes 1+2+10+4+5 = 22. Had the file given back just the
    // number, A6 would still say 15.
    f->numerocella(3, 1, 10);
    EXPECT_EQ(mostra(6, 1), "22"); // a formula again, not its value
    EXPECT_EQ(mostra(1, 2), "1.234,50");
    EXPECT_EQ(mostra(1, 3), "Spese");
    const QTableWidgetItem* spese = t().item(0, 2);
    EXPECT_TRUE(spese->font().bold());
    EXPECT_EQ(spese->background().color(), QColor(255, 255, 0));
    const Bordi b = Bordi::dacella(*spese);
    EXPECT_EQ(b.stile[3], 6);
    EXPECT_EQ(b.colore[3], 0x040000u);
    EXPECT_EQ(b.stile[2], 0);
    EXPECT_NEAR(larghezzacolonna(t(), 3), 25, 0.2);

    // Closing now asks nothing.
    EXPECT_TRUE(chiudifoglio());
    EXPECT_TRUE(messaggiotest::testi().isEmpty());
    // The close above took the window away, and TearDown needs one.
    f = caricafoglio();
}

TEST_F(FileFoglio, PrintSettingsTravelInTheWorkbook) {
    f->numerocella(1, 1, 1);
    // In the header and footer text of a workbook an ampersand starts a code, so one that is part
    // of the text must be written in escaped form. The name with an ampersand shows that it comes
    // back single.
    f->stampa = {"Studio & soci", "Pagina", true, false};
    const QString percorso = cartella + "stampa.xlsx";
    ASSERT_TRUE(f->scrivifile(percorso));
    FoglioLetto letto;
    ASSERT_TRUE(leggifoglio(percorso, &letto));
    EXPECT_EQ(letto.stampa.intestazione, "Studio & soci");
    EXPECT_EQ(letto.stampa.piedipagina, "Pagina");
    EXPECT_TRUE(letto.stampa.orizzontale);
    EXPECT_FALSE(letto.stampa.griglia);
}

TEST_F(FileFoglio, AnOldWorkbookOpensWithItsValuesAndName) {
    const QString percorso = cartella + "clienti.xls";
    // xlwt counts rows and columns from 0, so these four values land in A1 to A4: a text, a whole
    // number, a decimal and a date. A date is stored as a number with a date format, so showing
    // 05/03/2026 proves that the format was read as well.
    const QString script = QStringLiteral(
        "import sys, xlwt, datetime\n"
        "w = xlwt.Workbook(); s = w.add_sheet('Clienti')\n"
        "s.write(0, 0, 'Rossi Mario'); s.write(1, 0, 12345); s.write(2, 0, 12.5)\n"
        "s.write(3, 0, datetime.date(2026, 3, 5), xlwt.easyxf(num_format_str='DD/MM/YYYY'))\n"
        "w.save(sys.argv[1])\n");
    ASSERT_TRUE(testsupport::scrivixlwt(script, {percorso}));

    dialoghi.file.push_back(percorso);
    f->comando("p2");
    EXPECT_TRUE(messaggiotest::testi().isEmpty());
    EXPECT_EQ(f->text1->text(), "Clienti");
    EXPECT_EQ(mostra(1, 1), "Rossi Mario");
    EXPECT_EQ(mostra(2, 1), "12345");
    EXPECT_EQ(mostra(3, 1), "12,5");
    EXPECT_EQ(mostra(4, 1), "05/03/2026");
}

// The reader of old workbooks is started while the user chooses the file, the next one when the
// window is back to its events, and none is left when the window goes.
TEST_F(FileFoglio, AnOldWorkbookIsReadByAReaderStartedAhead) {
    const QString percorso = cartella + "clienti.xls";
    ASSERT_TRUE(testsupport::scrivixlwt(
        "import sys, xlwt\n"
        "w = xlwt.Workbook(); s = w.add_sheet('Clienti'); s.write(0, 0, 'Rossi Mario')\n"
        "w.save(sys.argv[1])\n",
        {percorso}));
    // Starting from no child process lets the counts below stand for the readers alone.
    EXPECT_TRUE(testsupport::figlidi(getpid()).empty());
    std::vector<pid_t> durante;
    // This answer is computed while the file dialog is being asked, so durante holds the processes
    // alive at that moment, before the file is read.
    dialoghi.rispostafile = [&](const testsupport::DialogoChiesto&) {
        durante = testsupport::figlidi(getpid());
        return percorso;
    };
    // In the first round the reader is started for the dialog itself; in the second it is the one
    // left waiting by the round before. Either way there must be exactly one.
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        f->comando("p2");
        EXPECT_TRUE(messaggiotest::testi().isEmpty());
        EXPECT_EQ(mostra(1, 1), "Rossi Mario");
        ASSERT_EQ(durante.size(), 1u);
        // The replacement reader is started from the event loop, so without this turn of events it
        // would not be there to count.
        QCoreApplication::processEvents();
        const auto dopo = testsupport::figlidi(getpid());
        ASSERT_EQ(dopo.size(), 1u);
        EXPECT_NE(dopo.front(), durante.front()); // the one waiting did the read
    }
    // Unloading must end the waiting reader too. The window is then loaded again because TearDown
    // uses it.
    scaricafoglio();
    EXPECT_TRUE(testsupport::figlidi(getpid()).empty());
    f = caricafoglio();
}

TEST_F(FileFoglio, FailuresAreSaidAndChangeNothing) {
    riempi();
    // A folder that cannot be written: the file would go under a plain file.
    QFile ostacolo(cartella + "file");
    ASSERT_TRUE(ostacolo.open(QIODevice::WriteOnly));
    ostacolo.close();
    // A folder that bears the file's own name, so the save finds its target taken by something
    // that is not a file.
    ASSERT_TRUE(QDir(cartella).mkdir("spese.xlsx"));
    // A folder the user may not write in.
    ASSERT_TRUE(QDir(cartella).mkdir("chiusa"));
    ASSERT_TRUE(QFile::setPermissions(cartella + "chiusa", QFile::ReadOwner | QFile::ExeOwner));
    const testsupport::SoloPermessi permessi; // root, as CI runs, is held to the bits too
    // Proves that the permissions really hold for this process. Otherwise the third case below
    // could save without trouble and fail for a reason that is hard to see.
    ASSERT_FALSE(QFile(cartella + "chiusa/prova").open(QIODevice::WriteOnly))
        << "the folder is still writable";
    // Each failure in Italian, with the file it was for.
    const struct {
        QString percorso, motivo;
    } salvataggi[] = {
        {cartella + "file/spese.xlsx", "una parte del percorso non è una cartella"},
        {cartella + "spese.xlsx", "è una cartella"},
        {cartella + "chiusa/spese.xlsx", "permesso negato"},
    };
    for (const auto& s : salvataggi) {
        SCOPED_TRACE(s.percorso.toStdString());
        // One path for each save. The messages are cleared at the end of the round, so a count of
        // 1 speaks of this failure alone.
        dialoghi.file.push_back(s.percorso);
        f->comando("p3");
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
        const auto m = messaggiotest::mostrati()[0];
        EXPECT_EQ(
            m.testo.toStdString(),
            ("Impossibile salvare il foglio in " + s.percorso + ": " + s.motivo).toStdString());
        EXPECT_EQ(m.stile, 48);
        EXPECT_EQ(m.titolo, "Errore");
        // A save that failed must leave the sheet marked as changed, or closing it later would
        // lose the work without asking.
        EXPECT_TRUE(f->modificato);
        messaggiotest::pulisci();
    }

    // A file that is no workbook.
    QFile falso(cartella + "falso.xlsx");
    ASSERT_TRUE(falso.open(QIODevice::WriteOnly));
    falso.write("non sono un foglio");
    falso.close();
    dialoghi.file.push_back(falso.fileName());
    f->comando("p2");
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"Il file falso.xlsx non è una cartella di lavoro Excel leggibile."});
    // The old sheet is still there with its sum and name, so a file that cannot be read must be
    // found out before the window is cleared.
    EXPECT_EQ(mostra(6, 1), "15");
    EXPECT_EQ(f->text1->text(), "Spese 2026");
    EXPECT_TRUE(f->modificato);

    // Cancelled dialogs stay silent and touch nothing.
    dialoghi.file.push_back(QString());
    // An empty path is what a cancelled file dialog gives back. It must end the command quietly,
    // with no attempt to save under an empty name.
    f->comando("p3");
    dialoghi.file.push_back(QString());
    f->comando("p2");
    EXPECT_TRUE(messaggiotest::testi().isEmpty());
    EXPECT_TRUE(f->modificato);
}

TEST_F(FileFoglio, AFailedSaveLeavesTheOlderFileAsItWas) {
    riempi();
    const QString percorso = cartella + "spese.xlsx";
    ASSERT_TRUE(f->scrivifile(percorso));
    QFile vecchio(percorso);
    ASSERT_TRUE(vecchio.open(QIODevice::ReadOnly));
    // The bytes of the good file, kept to compare after the failure. Comparing contents catches a
    // file rewritten in part, which a check that it exists would miss.
    const QByteArray prima = vecchio.readAll();
    vecchio.close();

    // A text the workbook cannot hold, far down the sheet: the writer has written much before.
    f->testocella(20, 2, QString(32768, u'x'));
    // B20 now holds 32768 characters, one more than a workbook cell can take, so this save has to
    // fail.
    dialoghi.file.push_back(percorso);
    f->comando("p3");
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo,
              "Impossibile salvare il foglio in " + percorso +
                  ": la cella B20 contiene più di 32.767 caratteri");
    EXPECT_TRUE(f->modificato);
    ASSERT_TRUE(vecchio.open(QIODevice::ReadOnly));
    EXPECT_EQ(vecchio.readAll(), prima);
    vecchio.close();
    // Nothing of the attempt is left beside it.
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files | QDir::Hidden), QStringList{"spese.xlsx"});

    // Once the text fits, the same save replaces the file.
    f->testocella(20, 2, QString(32767, u'x'));
    // Drops the message of the failed save, so the check for silence below concerns the second
    // save alone.
    messaggiotest::pulisci();
    dialoghi.file.push_back(percorso);
    f->comando("p3");
    EXPECT_TRUE(messaggiotest::testi().isEmpty());
    FoglioLetto letto;
    ASSERT_TRUE(leggifoglio(percorso, &letto));
    // Stays false if B20 is absent from the file, so the check covers both a missing cell and a
    // shortened text.
    bool lungo = false;
    for (const CellaLetta& c : letto.celle)
        if (c.riga == 20 && c.colonna == 2) lungo = c.valore.toString().size() == 32767;
    EXPECT_TRUE(lungo);
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files | QDir::Hidden), QStringList{"spese.xlsx"});
}

TEST_F(FileFoglio, WithoutLibxlsxwriterSavingSaysTheLibraryIsMissing) {
    // With the library present the test hands over to rieseguisenza and ends here. The checks
    // below run where senza says the library is gone, which the assertion after it confirms.
    if (!testsupport::senza(testsupport::libxlsxwriter))
        return testsupport::rieseguisenza(testsupport::libxlsxwriter);
    ASSERT_FALSE(libxlsxwriterdisponibile());
    riempi();
    const QString percorso = cartella + "spese.xlsx";
    QFile vecchio(percorso);
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    // Plain text is enough as the older file: it is never opened as a workbook, just compared
    // after the refused save.
    vecchio.write("il foglio di prima");
    vecchio.close();
    dialoghi.file.push_back(percorso);
    f->comando("p3");
    EXPECT_EQ(messaggiotest::testi().join('|').toStdString(),
              ("Impossibile salvare il foglio in " + percorso +
               ": manca la libreria libxlsxwriter, che scrive le cartelle di lavoro .xlsx")
                  .toStdString());
    EXPECT_TRUE(f->modificato);
    ASSERT_TRUE(vecchio.open(QIODevice::ReadOnly));
    EXPECT_EQ(vecchio.readAll(), "il foglio di prima");
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files | QDir::Hidden), QStringList{"spese.xlsx"});
}

TEST_F(FileFoglio, CloseAndNewAskOnAChangedSheet) {
    riempi();
    // Replies are queued before the question is asked. With No, closing returns false and the same
    // window stays open, so f remains valid for the next steps.
    messaggiotest::accoda(RispostaNo);
    EXPECT_FALSE(chiudifoglio());
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo, "Uscire senza registrare il foglio Spese 2026");
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 308);
    EXPECT_EQ(foglioaperto(), f);
    messaggiotest::pulisci();

    messaggiotest::accoda(RispostaNo);
    f->comando("p1");
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Cancellare il foglio Spese 2026"});
    EXPECT_EQ(mostra(6, 1), "15");
    EXPECT_EQ(f->text1->text(), "Spese 2026");

    // With Yes the sheet is emptied, name included, and no longer counts as changed.
    messaggiotest::accoda(RispostaSi);
    f->comando("p1");
    EXPECT_EQ(ultimarigausata(t()), 0);
    EXPECT_TRUE(f->text1->text().isEmpty());
    EXPECT_FALSE(f->modificato);
    f->numerocella(1, 1, 5);
    seleziona(1, 1, 1, 1);
    EXPECT_EQ(formatodellaselezione(t()), "general"); // the formats went too

    // An unchanged sheet closes without a question, so the flag is set here to make sure the
    // queued Yes has a question to answer.
    f->modificato = true;
    messaggiotest::accoda(RispostaSi);
    EXPECT_TRUE(chiudifoglio());
    EXPECT_EQ(foglioaperto(), nullptr);
    // The close succeeded and f points to nothing usable, so a new window is loaded for TearDown.
    f = caricafoglio();
}

// The sheet over a company whose chart holds a name: F5 lists it.
class FoglioAzienda : public testsupport::AziendaTest {
protected:
    // The name is written into the company's chart before the window is loaded, so the list finds
    // it when F5 is pressed. Its ampersand is there on purpose, for the way the list shows it.
    void SetUp() override {
        AziendaTest::SetUp();
        const RecPc voce =
            testsupport::vocepiano(QStringLiteral("20001"), QStringLiteral("Rossi & figli"),
                                   QStringLiteral("c"), QStringLiteral("00001"));
        ASSERT_EQ(scrivirecord(hpc, QStringLiteral("20001"), voce, vmx::PutInsert), 0);
        f = caricafoglio();
    }
    // The window is unloaded before the base class takes down the company it was opened over.
    void TearDown() override {
        f->modificato = false;
        scaricafoglio();
        AziendaTest::TearDown();
    }
    QTableWidget& t() { return *f->F1Book1; }
    Foglio* f = nullptr;
};

TEST_F(FoglioAzienda, F5PutsTheChosenNameAndMovesDown) {
    f->show();
    // The table counts from 0, so this is B3, the same cell that the next line fills as row 3,
    // column 2.
    t().setCurrentCell(2, 1);
    f->testocella(3, 2, "Ros");
    // F5 opens a modal list and the key press does not return until the list closes, so the second
    // function does the choosing while the first is still waiting.
    testsupport::rispondimodale<ricerca1>([&] { QTest::keyClick(&t(), Qt::Key_F5); },
                                          [](ricerca1* lista) {
                                              // The list holds the ampersand doubled, so the
                                              // search must use two. The cell must receive the
                                              // name with a single one, as checked below.
                                              const auto righe = lista->List1->findItems(
                                                  "Rossi && figli", Qt::MatchExactly);
                                              ASSERT_EQ(righe.size(), 1);
                                              lista->List1->setCurrentItem(righe[0]);
                                              QTest::keyClick(lista->List1, Qt::Key_Return);
                                          });
    EXPECT_EQ(testomostrato(t(), 3, 2), "Rossi & figli");
    // Row index 3 is the fourth row: after the choice the cursor has moved down from B3 to B4.
    EXPECT_EQ(t().currentRow(), 3);
    t().setCurrentCell(2, 1);
    testsupport::rispondimodale<ricerca1>(
        [&] { QTest::keyClick(&t(), Qt::Key_F5); },
        [](ricerca1* lista) { QTest::keyClick(lista->List1, Qt::Key_Escape); });
    // Escape does not keep the old content: B3 held the name chosen before and is now empty.
    EXPECT_EQ(testomostrato(t(), 3, 2), "");
    f->hide();
}

TEST_F(FileFoglio, TheDialogsReadAndSetTheSheet) {
    t().setRowCount(10);
    t().setColumnCount(6);
    seleziona(3, 1, 5, 1);
    impostaaltezza(t(), 3, 3, 20);
    // Says what fogliod1 is about: 1 for row height, 2 for column width. The title and label are
    // already right when the dialog has been built, so it must be set before that.
    tipodimensionefoglio = 1;
    {
        fogliod1 d;
        EXPECT_EQ(d.windowTitle(), "Altezza riga");
        EXPECT_EQ(d.Label1->text(), " Altezza");
        EXPECT_EQ(d.text1->text(), "20");
        // Heights stop at 32000: 40000 is brought down to that, shown corrected in the box, and
        // given to the three selected rows, 3 to 5.
        d.text1->setText("40000");
        d.conferma();
        EXPECT_EQ(d.text1->text(), "32000");
    }
    for (int r = 3; r <= 5; ++r)
        EXPECT_NEAR(altezzariga(t(), r), 32000, 1) << r;
    tipodimensionefoglio = 2;
    {
        fogliod1 d;
        EXPECT_EQ(d.windowTitle(), "Larghezza colonna");
        d.text1->setText("12");
        d.conferma();
    }
    EXPECT_NEAR(larghezzacolonna(t(), 1), 12, 0.1);

    // Sorting: the keys are the range's own column (row) numbers.
    const double valori[][3] = {{1, 30, 0}, {2, 10, 0}, {3, 20, 0}, {4, 5, 0}, {5, 40, 0}};
    // Fills C2:E6. Adding c makes the columns differ: C holds 1 to 5, D holds 31, 11, 21, 6 and
    // 41, and E holds 2 in each row.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            f->numerocella(r + 2, c + 3, valori[r][c] + c);
    seleziona(2, 3, 6, 5);
    {
        fogliod3 d;
        QStringList chiavi;
        for (int i = 0; i < d.combo1->count(); ++i)
            chiavi << d.combo1->itemText(i);
        EXPECT_EQ(chiavi, (QStringList{"3", "4", "5"}));
        // Changing the selection under the open dialog shows that the option rebuilds the keys
        // from the current range: rows 2 to 4 now, where columns 3 to 5 were listed before.
        seleziona(2, 3, 4, 5);
        d.Option2->click();
        chiavi.clear();
        for (int i = 0; i < d.combo1->count(); ++i)
            chiavi << d.combo1->itemText(i);
        EXPECT_EQ(chiavi, (QStringList{"2", "3", "4"}));
    }
    seleziona(2, 3, 6, 5);
    {
        // Option4 sorts from the highest down, and the second key is column 4, that is D. The row
        // with 41 was the last one and comes first, bringing its 5 in C along.
        fogliod3 d;
        d.Option4->setChecked(true);
        d.combo1->setCurrentIndex(1); // "4"
        d.conferma();
    }
    QStringList colonnad;
    for (int r = 2; r <= 6; ++r)
        colonnad << mostra(r, 4);
    EXPECT_EQ(colonnad, (QStringList{"41", "31", "21", "11", "6"}));
    EXPECT_EQ(mostra(2, 3), "5"); // the rows moved whole

    f->stampa = {"Testa", "Piede", true, false};
    {
        // The dialog starts from the sheet's settings, with Option7 for landscape, and Option8
        // turns it off. Command2 leaves without storing, so the edits made here must not reach
        // f->stampa.
        FOGLIO2 d;
        EXPECT_EQ(d.windowTitle(), "Impostazioni stampa");
        EXPECT_EQ(d.text1->text(), "Testa");
        EXPECT_EQ(d.text2->text(), "Piede");
        EXPECT_TRUE(d.Option7->isChecked());
        EXPECT_FALSE(d.Check1->isChecked());
        d.text1->setText("Altro");
        d.Option8->setChecked(true);
        d.Command2->click();
    }
    EXPECT_EQ(f->stampa.intestazione, "Testa");
    EXPECT_TRUE(f->stampa.orizzontale);
    {
        FOGLIO2 d;
        d.text1->setText("Nuova");
        d.text2->setText("Fine");
        d.Option8->setChecked(true);
        d.Check1->setChecked(true);
        // command1 is the button that stores: the four settings change together, unlike after
        // Command2 above.
        d.command1->click();
    }
    EXPECT_EQ(f->stampa.intestazione, "Nuova");
    EXPECT_EQ(f->stampa.piedipagina, "Fine");
    EXPECT_FALSE(f->stampa.orizzontale);
    EXPECT_TRUE(f->stampa.griglia);

    seleziona(2, 3, 2, 3);
    formatoselezione(t(), "#.##0,00");
    {
        fogliod2 d;
        EXPECT_EQ(d.LIst1->count(), 8);
        EXPECT_EQ(d.Text1->text(), "#.##0,00");
        d.LIst1->setCurrentRow(2);
        // Setting the current row from code does not send itemClicked, so the signal is sent by
        // hand to have the pattern copied into the box.
        emit d.LIst1->itemClicked(d.LIst1->item(2));
        EXPECT_EQ(d.Text1->text(), "0,0");
        // A pattern that is typed instead of picked, with a quoted text in it. C2 holds 5 after
        // the sort, so it shows 5,00 kg.
        d.Text1->setText("0,00 \"kg\"");
        d.conferma();
    }
    EXPECT_EQ(mostra(2, 3), "5,00 kg");
}

TEST_F(FileFoglio, GridTogglesAndPrintSendsEveryPage) {
    // One command keeps three things in step: the window's flag, the lines drawn by the table and
    // the grid setting used for printing.
    f->comando("p16");
    EXPECT_FALSE(f->grigliavisibile);
    EXPECT_FALSE(t().showGrid());
    EXPECT_FALSE(f->stampa.griglia);
    f->comando("p16");
    EXPECT_TRUE(t().showGrid());
    EXPECT_TRUE(f->stampa.griglia);
    f->comando("p18"); // no such key
    f->comando("p17");
    // isVisibleTo tells whether the frame would show if the window did, so the check works
    // although this test never shows the window.
    EXPECT_TRUE(f->Frame1->isVisibleTo(f));
    f->comando("p17");
    EXPECT_FALSE(f->Frame1->isVisibleTo(f));

    // Long enough to need more than one page, which the checks on header and footer depend on.
    for (int r = 1; r <= 120; ++r)
        f->testocella(r, 1, QStringLiteral("Riga %1").arg(r));
    f->stampa.intestazione = "Testa";
    f->stampa.piedipagina = "Piede";
    std::vector<Documento> inviati;
    // Replaces the output services: one printer is reported as present, and a document that would
    // be sent is kept in inviati instead. The function refers to that local list, so it must not
    // be used after the test ends.
    uscita::servizi().stampanti = [] { return QStringList{"Ufficio"}; };
    uscita::servizi().invia = [&](QPrinter&, const Documento& d) {
        inviati.push_back(d);
        return uscita::Invio::Accettato;
    };
    // The queued value is the answer of the printer dialog: false cancels and nothing is sent,
    // true goes on to print.
    dialoghi.stampanti.push_back(false);
    f->comando("p4");
    EXPECT_TRUE(inviati.empty()); // the dialog cancelled
    dialoghi.stampanti.push_back(true);
    f->comando("p4");
    ASSERT_EQ(inviati.size(), 1u);
    const Documento& d = inviati[0];
    ASSERT_GE(d.pagine.size(), 2u);
    QStringList tutto;
    for (const Pagina& p : d.pagine) {
        QStringList testi;
        // A page mixes different kinds of elements, and just the texts are gathered. The t
        // declared here hides the fixture's t() inside the loop.
        for (const ElementoPagina& e : p.elementi)
            if (const auto* t = std::get_if<TestoPagina>(&e)) testi << t->testo;
        EXPECT_TRUE(testi.contains("Testa"));
        EXPECT_TRUE(testi.contains("Piede"));
        tutto << testi;
    }
    // The list looks for a whole string, so Riga 1 is not satisfied by Riga 10 or Riga 120.
    // Finding the first and the last row shows that neither end was cut off.
    EXPECT_TRUE(tutto.contains("Riga 1"));
    EXPECT_TRUE(tutto.contains("Riga 120"));
}

TEST_F(FileFoglio, TheToolBarHasItsKeysAndTips) {
    QStringList chiavi, suggerimenti;
    for (QAction* a : f->Toolbar1->actions()) {
        // Separators can carry a tip for their group. The bar put in front keeps such a tip apart
        // from that of a button with the same words.
        if (a->isSeparator()) {
            if (!a->toolTip().isEmpty()) suggerimenti << "|" + a->toolTip();
            continue;
        }
        chiavi << a->objectName();
        suggerimenti << a->toolTip();
    }
    // The order counts as well as the names. There is no p18, which is why the grid test can use
    // it as an unknown key.
    EXPECT_EQ(chiavi, (QStringList{"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "p10",
                                   "p11", "p12", "p13", "p14", "p15", "p16", "p17", "p19"}));
    EXPECT_TRUE(suggerimenti.contains("|Ordina"));
    EXPECT_TRUE(suggerimenti.contains("Centra fra le celle"));
    QStringList zoom;
    for (int i = 0; i < f->Combo1->count(); ++i)
        zoom << f->Combo1->itemText(i);
    EXPECT_EQ(zoom.first(), "25");
    EXPECT_EQ(zoom.last(), "400");
    EXPECT_EQ(f->Combo1->currentText(), "100");
    f->zoom("400");
    EXPECT_EQ(f->scala, 400);
    t().setColumnCount(28); // columns are named as the formulas name them
    // Index 27 is the twenty-eighth column: 0 to 25 are A to Z, 26 is AA and 27 is AB.
    ASSERT_NE(t().horizontalHeaderItem(27), nullptr);
    EXPECT_EQ(t().horizontalHeaderItem(0)->text(), "A");
    EXPECT_EQ(t().horizontalHeaderItem(27)->text(), "AB");
    // A zoom of 0 is refused and the scale stays at the last good value, 400.
    f->zoom("0");
    EXPECT_EQ(f->scala, 400);
}

} // namespace

namespace {

TEST_F(FileFoglio, TheKeypadDecimalKeyTypesAComma) {
    f->show();
    // Focus goes to a widget of the active window, and the test finds the cell editor by asking
    // for the focus widget, so the window is made active first.
    QApplication::setActiveWindow(f);
    t().setFocus();
    t().setCurrentCell(0, 0);
    // Typing on the table opens the cell's editor with this character, and the editor takes the
    // focus. Later keys must therefore go to the editor, not to the table.
    QTest::keyClick(&t(), Qt::Key_1);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, &t());
    // The key arrives as a period and is told from the ordinary one by the keypad modifier alone.
    // It must enter a comma, the decimal sign of the window, so that 1,5 is read as 1.5.
    QTest::keyClick(editor, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(editor, Qt::Key_5);
    auto* casella = qobject_cast<QLineEdit*>(editor);
    ASSERT_NE(casella, nullptr);
    EXPECT_EQ(casella->text(), "1,5");
    t().setCurrentCell(1, 0); // leaving the cell enters it
    ASSERT_NE(t().item(0, 0), nullptr);
    EXPECT_EQ(t().item(0, 0)->data(Qt::EditRole).toDouble(), 1.5);
    EXPECT_TRUE(f->modificato);
    // A number cell takes a formula typed over it.
    t().setCurrentCell(0, 0);
    QTest::keyClick(&t(), Qt::Key_F2);
    casella = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(casella, nullptr);
    EXPECT_EQ(casella->text(), "1,5");
    // The cell held a number, and the text put in its place must still be taken as a formula: once
    // the cell is left it shows 6.
    casella->setText("=2*3");
    t().setCurrentCell(1, 0);
    EXPECT_EQ(t().item(0, 0)->text(), "6");
    f->hide();
}

TEST_F(FileFoglio, EnterGoesDownAndTabRightAfterTyping) {
    f->show();
    QApplication::setActiveWindow(f);
    t().setFocus();
    t().setCurrentCell(0, 0);
    // Three values typed one after another fill A1, A2 and A3; Tab goes right.
    auto digita = [&](Qt::Key cifra, Qt::Key fine, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // The digit goes to the table and opens the editor; the closing key goes to the editor,
        // which must both store the value and move the cursor.
        QTest::keyClick(&t(), cifra);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, &t());
        QTest::keyClick(editor, fine, m);
    };
    digita(Qt::Key_1, Qt::Key_Return);
    digita(Qt::Key_2, Qt::Key_Enter);
    digita(Qt::Key_3, Qt::Key_Tab);
    // With Shift, Return goes up. The path is A1, A2, A3, then B3 by Tab, and from there up to B2,
    // which is row 1 and column 1 counted from 0.
    digita(Qt::Key_4, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(mostra(1, 1), "1");
    EXPECT_EQ(mostra(2, 1), "2");
    EXPECT_EQ(mostra(3, 1), "3");
    EXPECT_EQ(mostra(3, 2), "4");
    EXPECT_EQ(t().currentRow(), 1);
    EXPECT_EQ(t().currentColumn(), 1);
    EXPECT_EQ(QApplication::focusWidget(), &t());
    // Without typing the keys move the same way, and the sheet grows below its last row.
    QTest::keyClick(&t(), Qt::Key_Backtab);
    // Backtab has gone left from B2 to A2, and Return now goes down to A3, row 2 and column 0
    // counted from 0.
    QTest::keyClick(&t(), Qt::Key_Return);
    EXPECT_EQ(t().currentRow(), 2);
    EXPECT_EQ(t().currentColumn(), 0);
    t().setCurrentCell(t().rowCount() - 1, 0);
    // The count before the key is also the index of the row about to be added, so the cursor must
    // end on it.
    const int righe = t().rowCount();
    QTest::keyClick(&t(), Qt::Key_Enter);
    EXPECT_EQ(t().rowCount(), righe + 1);
    EXPECT_EQ(t().currentRow(), righe);
    f->hide();
}

} // namespace

namespace {

TEST_F(FileFoglio, TypedNumbersAreNumbersWhateverTheirTextAndSaveAsNumbers) {
    f->show();
    QApplication::setActiveWindow(f);
    t().setFocus();
    t().setColumnCount(10);
    // A1 holds a number and A2 a text before they are typed over.
    f->numerocella(1, 1, 15);
    f->testocella(2, 1, "20");
    // The three ways of leaving a cell: Return, Tab, or the cursor set elsewhere. Each may store
    // the value by its own route, so the cases take turns among them.
    enum Fine { Invio, Tab, Spostamento };
    struct Caso {
        const char* digitato;
        double numero;
        Fine fine;
    };
    // Case number n goes into row n of column A. Decimals with zeros and a point between thousands
    // are included because their text differs from the plain form of the number.
    const Caso casi[] = {
        {"20", 20, Invio},     {"20", 20, Tab},      {"7", 7, Spostamento},
        {"1000", 1000, Invio}, {"-7", -7, Tab},      {"1,5", 1.5, Spostamento},
        {"20,00", 20, Invio},  {"1.000", 1000, Tab}, {"2,50", 2.5, Spostamento},
    };
    int riga = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato);
        t().setCurrentCell(riga, 0);
        const QString testo = QString::fromLatin1(c.digitato);
        // The first character opens the editor and the rest is typed into it. Sending the whole
        // text to the table would not follow the focus.
        QTest::keyClicks(&t(), testo.left(1));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, &t());
        QTest::keyClicks(editor, testo.mid(1));
        if (c.fine == Invio) QTest::keyClick(editor, Qt::Key_Return);
        if (c.fine == Tab) QTest::keyClick(editor, Qt::Key_Tab);
        if (c.fine == Spostamento) t().setCurrentCell(riga + 1, 3);
        const QTableWidgetItem* cella = t().item(riga, 0);
        ASSERT_NE(cella, nullptr);
        // The type is checked besides the value, since a text such as 20 would also convert to the
        // right number. A2 matters most here, as it held a text before.
        EXPECT_EQ(cella->data(Qt::EditRole).typeId(), QMetaType::Double);
        EXPECT_EQ(cella->data(Qt::EditRole).toDouble(), c.numero);
        ++riga;
    }
    // From the typed values: A1*2 is 40, A1+A3 is 20+7 = 27, and the sum of A1:A6 is
    // 20+20+7+1000-7+1,5 = 1041,5. A cell stored as text would be likely to spoil the sum.
    f->formulacella(1, 2, "=A1*2");
    f->formulacella(2, 2, "=A1+A3");
    f->formulacella(3, 2, "=SOMMA(A1:A6)");
    EXPECT_EQ(mostra(1, 2), "40");
    EXPECT_EQ(mostra(2, 2), "27");
    EXPECT_EQ(mostra(3, 2), "1041,5");

    const QString percorso = cartella + "digitati.xlsx";
    ASSERT_TRUE(f->scrivifile(percorso));
    const QString xml = QString::fromUtf8(xmlfoglio(percorso));
    // After the loop riga equals the number of cases, 9, so A1 to A9 are looked at.
    for (int r = 1; r <= riga; ++r) {
        const QRegularExpression cella(QStringLiteral(R"(<c r="A%1"[^>]*>)").arg(r));
        const QRegularExpressionMatch m = cella.match(xml);
        ASSERT_TRUE(m.hasMatch()) << r;
        // A plain number is written without a type attribute on its cell tag; a t attribute would
        // mean it was saved as something else, such as a text.
        EXPECT_FALSE(m.captured().contains(u"t=\"")) << m.captured().toStdString();
    }
    f->hide();
}

// Workbooks that go to other programs and come from them: the names their formulas use, and
// numbers that are none.
TEST(NomiFormule, TheFileHoldsTheFormatsNamesAndTheWindowTheItalianOnes) {
    // The file form drops the leading equals sign, writes names in capitals and puts the file's
    // names in place of the Italian ones, for functions and errors alike. Just whole names are
    // replaced: SOMMAA1 is a cell reference and stays as it is.
    const struct {
        const char *finestra, *file;
    } scritte[] = {
        {"=SOMMA(A1:A4)", "SUM(A1:A4)"},
        {"=somma(A1;B2)+Sum(C1)*2", "SUM(A1;B2)+SUM(C1)*2"},
        {"Sum(A1:A5)", "SUM(A1:A5)"}, // the automatic sum, without "="
        {"=Sum(#RIF!)+#nome?", "SUM(#REF!)+#NAME?"},
        {"=A1/#DIV/0!-#VALORE!*#NUM!", "A1/#DIV/0!-#VALUE!*#NUM!"},
        {"=media(A1:A3)+SOMMAA1", "MEDIA(A1:A3)+SOMMAA1"}, // unknown: in capitals, as it was
    };
    for (const auto& s : scritte) {
        SCOPED_TRACE(s.finestra);
        EXPECT_EQ(formulaxlsx(QString::fromUtf8(s.finestra)), QString::fromUtf8(s.file));
    }
    const struct {
        const char *file, *finestra;
    } lette[] = {
        {"SUM(A1:A4)", "SOMMA(A1:A4)"},
        {"SUM(#REF!)*#VALUE!+#NAME?", "SOMMA(#RIF!)*#VALORE!+#NOME?"},
        {"AVERAGE(A1)+B2/#DIV/0!", "AVERAGE(A1)+B2/#DIV/0!"},
    };
    for (const auto& l : lette) {
        SCOPED_TRACE(l.file);
        const QString finestra = formulaitaliana(QString::fromUtf8(l.file));
        EXPECT_EQ(finestra, QString::fromUtf8(l.finestra));
        // Translating back must give the very text that was read, so opening and saving a workbook
        // does not alter its formulas.
        EXPECT_EQ(formulaxlsx(QStringLiteral("=") + finestra), QString::fromUtf8(l.file));
    }
    // The window computes either name, and an error written in a formula is that error.
    const LettoreCella uno = [](int, int) { return ValoreCella{ValoreCella::Numero, 1, {}}; };
    const CelleOccupate nessuna = [](int, int, int, int, const std::function<bool(int, int)>&) {};
    // The semicolon separates arguments, and both names work in one formula: 2+3 and 4 make 9.
    EXPECT_EQ(calcolaformula("=SOMMA(2;3)+SUM(4)", uno, nessuna).numero, 9);
    for (const char* errore : {"=#NUM!", "=1+#num!", "=SOMMA(#NUM!)"}) {
        SCOPED_TRACE(errore);
        const ValoreCella v = calcolaformula(QString::fromLatin1(errore), uno, nessuna);
        EXPECT_EQ(v.tipo, ValoreCella::Errore);
        EXPECT_EQ(v.testo, "#NUM!");
    }
    // The file's name for the error is understood too, but the result carries the Italian one.
    EXPECT_EQ(calcolaformula("=#REF!*2", uno, nessuna).testo, "#RIF!");
}

// A sum typed by its Italian name is saved as the file format's SUM, which other programs
// compute, and comes back by its Italian name.
TEST_F(FileFoglio, ASumTypedInItalianIsSavedAsSum) {
    for (int r = 1; r <= 4; ++r)
        f->numerocella(r, 1, r);
    f->formulacella(5, 1, "=SOMMA(A1:A4)");
    f->formulacella(5, 2, "=somma(A1;A2)*2");
    const QString percorso = cartella + "somma.xlsx";
    ASSERT_TRUE(f->scrivifile(percorso));
    const QByteArray xml = xmlfoglio(percorso);
    // The result stored beside the formula is 1+2+3+4 = 10.
    EXPECT_TRUE(xml.contains("<f>SUM(A1:A4)</f><v>10</v>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<f>SUM(A1;A2)*2</f>")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("SOMMA")) << xml.toStdString();

    f->modificato = false;
    // Empties the window, so that what is read below comes from the file. The flag is cleared just
    // before because the sheet counts as changed.
    f->nuovofoglio();
    EXPECT_EQ(apri(percorso), QStringList{});
    EXPECT_EQ(digitato(5, 1), "=SOMMA(A1:A4)");
    EXPECT_EQ(mostra(5, 1), "10");
    // A1 goes from 1 to 11, so the first formula gives 11+2+3+4 = 20 and the second (11+2)*2 = 26.
    // Both came back as live formulas.
    f->numerocella(1, 1, 11);
    EXPECT_EQ(mostra(5, 1), "20");
    EXPECT_EQ(mostra(5, 2), "26");
}

// What a program that computes the workbook reads of it: openpyxl, where it is installed.
TEST_F(FileFoglio, OpenpyxlReadsTheSavedSumAndError) {
    QProcess prova;
    prova.start("/usr/bin/python3", {"-c", "import openpyxl"});
    // Covers an interpreter that does not start, one that takes over 30 seconds and a module that
    // cannot be imported; in these cases the test is skipped, not failed.
    if (!prova.waitForFinished(30000) || prova.exitCode() != 0)
        GTEST_SKIP() << "openpyxl is not installed";
    f->numerocella(1, 1, 2);
    // A number that is none, put in straight from code. It is saved as a formula made of the error
    // itself, which is what the last check reads back from A2.
    f->numerocella(2, 1, std::numeric_limits<double>::quiet_NaN());
    f->formulacella(3, 1, "=SOMMA(A1:A1)");
    const QString percorso = cartella + "openpyxl.xlsx";
    ASSERT_TRUE(f->scrivifile(percorso));
    QProcess python;
    // The workbook is loaded twice: s gives the formulas, and v, with data_only, the results
    // stored in the file. So A2 is seen both as =#NUM! and as #NUM!.
    python.start("/usr/bin/python3",
                 {"-c",
                  "import sys, openpyxl\n"
                  "s = openpyxl.load_workbook(sys.argv[1]).active\n"
                  "v = openpyxl.load_workbook(sys.argv[1], data_only=True).active\n"
                  "print(s['A3'].value, s['A2'].value, v['A2'].value, s['A1'].value)\n",
                  percorso});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), "=SUM(A1:A1) =#NUM! #NUM! 2");
}

// Number cells of another program's workbook that hold NaN or an infinity are the error a
// workbook gives them, in the window, in what reads them and in the saved file.
TEST_F(FileFoglio, NumbersThatAreNoneAreNumErrors) {
    const QString vecchio = cartella + "infiniti.xls";
    ASSERT_TRUE(testsupport::scrivixlwt(
        QStringLiteral("import sys, xlwt\n"
                       "w = xlwt.Workbook(); s = w.add_sheet('Numeri')\n"
                       "for r, v in enumerate([float('nan'), float('inf'), float('-inf'), 2.5]):\n"
                       "    s.write(r, 0, v)\n"
                       "w.save(sys.argv[1])\n"),
        {vecchio}));
    EXPECT_EQ(apri(vecchio), QStringList{});
    // A4 holds 2,5, so the first formula gives 5 and shows that good cells still compute. The sum
    // over A1:A4 and the formula on A3 meet a bad cell and must become the error themselves.
    f->formulacella(1, 2, "=A4*2");
    f->formulacella(2, 2, "=SOMMA(A1:A4)");
    f->formulacella(3, 2, "=A3+1");
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(mostra(r, 1), "#NUM!");
        EXPECT_EQ(digitato(r, 1), "#NUM!");
    }
    EXPECT_EQ(mostra(4, 1), "2,5");
    EXPECT_EQ(mostra(1, 2), "5");
    EXPECT_EQ(mostra(2, 2), "#NUM!");
    EXPECT_EQ(mostra(3, 2), "#NUM!");

    const QString percorso = cartella + "infiniti.xlsx";
    ASSERT_TRUE(f->scrivifile(percorso));
    const QByteArray xml = xmlfoglio(percorso);
    // The words are searched for in the whole sheet in both cases of letters, because a reader
    // would not accept them as the value of a number cell.
    EXPECT_FALSE(xml.contains("NAN") || xml.contains("INF") || xml.contains("nan") ||
                 xml.contains("inf"))
        << xml.toStdString();
    // The error is saved as a formula with its text as the stored result, so it survives the
    // reopening checked below.
    EXPECT_TRUE(xml.contains(R"(<c r="A1" t="str"><f>#NUM!</f><v>#NUM!</v></c>)"))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(R"(<c r="B2" t="str"><f>SUM(A1:A4)</f><v>#NUM!</v></c>)"))
        << xml.toStdString();

    f->modificato = false;
    f->nuovofoglio();
    EXPECT_EQ(apri(percorso), QStringList{});
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(mostra(r, 1), "#NUM!") << r;
    EXPECT_EQ(mostra(2, 2), "#NUM!");
    EXPECT_EQ(mostra(1, 2), "5");

    // Typed, such words are texts, not numbers that are none.
    for (const char* testo : {"nan", "inf", "-inf", "infinito"}) {
        SCOPED_TRACE(testo);
        // Qt's own conversion accepts words such as nan and inf as numbers, so the typed text has
        // to be kept from becoming one.
        EXPECT_EQ(valoredigitato(QString::fromLatin1(testo)).typeId(), QMetaType::QString);
    }
}

} // namespace
