// Workbooks that go to other programs and come from them: the names their formulas use, and
// numbers that are none.
#include "common/messaggio.h"
#include "office/Foglio.h"
#include "office/formula.h"
#include "office/leggifoglio.h"
#include "printing/uscita.h"
#include "support/datafolder.h"
#include "support/dialoghitest.h"
#include "support/librixls.h"

#include <QFile>
#include <QProcess>
#include <QTableWidget>
#include <cmath>
#include <limits>
#include <zip.h>

namespace {

TEST(NomiFormule, TheFileHoldsTheFormatsNamesAndTheWindowTheItalianOnes) {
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
    // The leading "=" is dropped, and names are matched whole and without regard to case: somma
    // becomes SUM, while SOMMAA1 only begins like a known name and stays as it is.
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
    // formulaitaliana() returns the formula without "=", so the sign is put back before the return
    // trip, which must give exactly the file's text again. AVERAGE has no Italian name here and
    // passes through both ways unchanged.
    for (const auto& l : lette) {
        SCOPED_TRACE(l.file);
        const QString finestra = formulaitaliana(QString::fromUtf8(l.file));
        EXPECT_EQ(finestra, QString::fromUtf8(l.finestra));
        EXPECT_EQ(formulaxlsx(QStringLiteral("=") + finestra), QString::fromUtf8(l.file));
    }
    // The window computes either name, and an error written in a formula is that error.
    const LettoreCella uno = [](int, int) { return ValoreCella{ValoreCella::Numero, 1, {}}; };
    // With every cell reading as 1 and no range reporting an occupied cell, the results below come
    // only from what the formulas themselves spell out.
    const CelleOccupate nessuna = [](int, int, int, int, const std::function<bool(int, int)>&) {};
    // 2+3 from the Italian name plus 4 from the English one gives 9, so both can stand in one
    // formula.
    EXPECT_EQ(calcolaformula("=SOMMA(2;3)+SUM(4)", uno, nessuna).numero, 9);
    // The error must survive alone, in lower case inside an addition, and as an argument of a
    // function, and it is reported in capitals each time.
    for (const char* errore : {"=#NUM!", "=1+#num!", "=SOMMA(#NUM!)"}) {
        SCOPED_TRACE(errore);
        const ValoreCella v = calcolaformula(QString::fromLatin1(errore), uno, nessuna);
        EXPECT_EQ(v.tipo, ValoreCella::Errore);
        EXPECT_EQ(v.testo, "#NUM!");
    }
    // The file's spelling is accepted in a typed formula, but the result carries the window's
    // spelling.
    EXPECT_EQ(calcolaformula("=#REF!*2", uno, nessuna).testo, "#RIF!");
}

class Scambio : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        cartella = QString::fromStdString(folder());
        f = caricafoglio();
    }
    void TearDown() override {
        // The sheet is marked as unchanged before it is unloaded, just as the tests do before
        // nuovofoglio(), so that their edits don't count as unsaved work.
        f->modificato = false;
        scaricafoglio();
        uscita::ripristina();
        DataFolderTest::TearDown();
    }
    QTableWidget& t() { return *f->F1Book1; }
    QString mostra(int r, int c) { return testomostrato(t(), r, c); }
    // Rows and columns count from 1 in these helpers, as in the sheet's own calls, while
    // QTableWidget::item() counts from 0. So digitato(5, 1) reads item(4, 0), which is cell A5.
    QString digitato(int r, int c) { return testodigitato(t().item(r - 1, c - 1)); }
    // The sheet's XML as the saved workbook holds it, read through libzip.
    static QByteArray xmlfoglio(const QString& percorso) {
        int errore = 0;
        // An archive or member that can't be opened gives an empty array. A check that some text
        // is absent would pass on that, so the tests pair it with checks for text that must be
        // present.
        zip_t* archivio = zip_open(QFile::encodeName(percorso).constData(), ZIP_RDONLY, &errore);
        if (!archivio) return {};
        QByteArray xml;
        if (zip_file_t* membro = zip_fopen(archivio, "xl/worksheets/sheet1.xml", 0)) {
            char blocco[65536];
            zip_int64_t letti = 0;
            // zip_fread() returns 0 at the end of the member and -1 on an error, and either one
            // ends the loop.
            while ((letti = zip_fread(membro, blocco, sizeof blocco)) > 0)
                xml.append(blocco, static_cast<qsizetype>(letti));
            zip_fclose(membro);
        }
        // Nothing was changed, so the archive is discarded, which frees it without writing to the
        // file.
        zip_discard(archivio);
        return xml;
    }
    // "Apri" of the file: what it says.
    QStringList apri(const QString& percorso) {
        // The path is queued before the command runs, because the open dialog takes its answer
        // from this queue. The messages are then drained, so an empty list means the file was
        // opened without a word.
        dialoghi.file.push_back(percorso);
        f->comando("p2");
        return messaggiotest::prendi();
    }
    QString cartella;
    Foglio* f = nullptr;
    // As a member, the message hook exists before SetUp() and outlives TearDown(), so messages
    // shown while the sheet is loaded or unloaded are caught too.
    messaggiotest::Ambito hook;
    testsupport::DialoghiTest dialoghi;
};

// A sum typed by its Italian name is saved as the file format's SUM, which other programs
// compute, and comes back by its Italian name.
TEST_F(Scambio, ASumTypedInItalianIsSavedAsSum) {
    // A1 to A4 hold 1, 2, 3 and 4, so A5 is 10 and B5 is (1+2)*2 = 6.
    for (int r = 1; r <= 4; ++r)
        f->numerocella(r, 1, r);
    f->formulacella(5, 1, "=SOMMA(A1:A4)");
    f->formulacella(5, 2, "=somma(A1;A2)*2");
    const QString percorso = cartella + "somma.xlsx";
    ASSERT_TRUE(f->scrivifile(percorso));
    const QByteArray xml = xmlfoglio(percorso);
    // The computed value is saved beside the formula, for readers that don't calculate.
    EXPECT_TRUE(xml.contains("<f>SUM(A1:A4)</f><v>10</v>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<f>SUM(A1;A2)*2</f>")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("SOMMA")) << xml.toStdString();

    f->modificato = false;
    f->nuovofoglio();
    EXPECT_EQ(apri(percorso), QStringList{});
    EXPECT_EQ(digitato(5, 1), "=SOMMA(A1:A4)");
    EXPECT_EQ(mostra(5, 1), "10");
    // Changing A1 from 1 to 11 shows that live formulas came back and not just their saved values:
    // A5 becomes 11+2+3+4 = 20 and B5 (11+2)*2 = 26.
    f->numerocella(1, 1, 11);
    EXPECT_EQ(mostra(5, 1), "20");
    EXPECT_EQ(mostra(5, 2), "26");
}

// What a program that computes the workbook reads of it: openpyxl, where it is installed.
TEST_F(Scambio, OpenpyxlReadsTheSavedSumAndError) {
    QProcess prova;
    prova.start("/usr/bin/python3", {"-c", "import openpyxl"});
    // waitForFinished() also returns false when the interpreter can't be started, so a missing
    // Python skips the test just as a missing module does.
    if (!prova.waitForFinished(30000) || prova.exitCode() != 0)
        GTEST_SKIP() << "openpyxl is not installed";
    f->numerocella(1, 1, 2);
    f->numerocella(2, 1, std::numeric_limits<double>::quiet_NaN());
    // The range stops at A1 to keep the NaN in A2 out of the sum.
    f->formulacella(3, 1, "=SOMMA(A1:A1)");
    const QString percorso = cartella + "openpyxl.xlsx";
    ASSERT_TRUE(f->scrivifile(percorso));
    QProcess python;
    // openpyxl doesn't calculate. The plain load gives the formulas and the data_only load gives
    // the values saved with them, so A2 is read both ways.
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
TEST_F(Scambio, NumbersThatAreNoneAreNumErrors) {
    const QString vecchio = cartella + "infiniti.xls";
    // xlwt counts rows and columns from 0, so the four values land in A1 to A4, with 2.5 as the
    // only usable number.
    ASSERT_TRUE(testsupport::scrivixlwt(
        QStringLiteral("import sys, xlwt\n"
                       "w = xlwt.Workbook(); s = w.add_sheet('Numeri')\n"
                       "for r, v in enumerate([float('nan'), float('inf'), float('-inf'), 2.5]):\n"
                       "    s.write(r, 0, v)\n"
                       "w.save(sys.argv[1])\n"),
        {vecchio}));
    EXPECT_EQ(apri(vecchio), QStringList{});
    // B1 reads only the good cell and gives 2.5*2 = 5. B2 has the bad cells in its range and B3
    // reads one directly, so both must take on the error.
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
    // Neither spelling of a printed NaN or infinity may reach the XML, where it would stand as a
    // number's value.
    EXPECT_FALSE(xml.contains("NAN") || xml.contains("INF") || xml.contains("nan") ||
                 xml.contains("inf"))
        << xml.toStdString();
    // An error without a formula of its own is saved as a formula consisting of that error, with
    // the same text as its value. That is how it is recognised again when the file is opened
    // below.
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
        EXPECT_EQ(valoredigitato(QString::fromLatin1(testo)).typeId(), QMetaType::QString);
    }
}

} // namespace
