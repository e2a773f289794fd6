#include "common/formulexls.h"
#include "common/messaggio.h"
#include "office/Foglio.h"
#include "office/leggifoglio.h"
#include "office/operazioni.h"
#include "support/biff.h"
#include "support/datafolder.h"
#include "support/dialoghitest.h"
#include "support/librixls.h"
#include "support/libroformule.h"
#include "support/permessi.h"
#include "support/senzalettore.h"
#include "support/senzalibreria.h"
#include "support/stampa.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QProxyStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <array>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

// A zip archive written by hand, so that a member can declare a size other than its own.
struct Membro {
    QByteArray nome, dati;
    qint64 dichiarato = -1; // the inflated size the headers give; -1 the true one
    // Tagliati: half the deflated bytes written, all of them declared, as in a file cut while
    // it is read.
    enum Danno { Nessuno, Crc, Compressi, Tagliati } danno = Nessuno;
};

quint32 crc32(const QByteArray& dati) {
    static const auto tavola = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char b : dati)
        c = tavola[(c ^ static_cast<quint8>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void aggiungi16(QByteArray& b, quint32 v) {
    b.append(static_cast<char>(v & 0xFF)).append(static_cast<char>((v >> 8) & 0xFF));
}
void aggiungi32(QByteArray& b, quint32 v) {
    aggiungi16(b, v & 0xFFFF);
    aggiungi16(b, v >> 16);
}

QByteArray archiviozip(const std::vector<Membro>& membri) {
    QByteArray file, indice;
    for (const Membro& m : membri) {
        // qCompress gives a zlib stream after a length: the raw deflate data sits inside it.
        const QByteArray zlib = qCompress(m.dati, 9);
        QByteArray compressi = zlib.mid(6, zlib.size() - 10);
        if (m.danno == Membro::Compressi)
            for (qsizetype i = compressi.size() / 3; i < compressi.size() * 2 / 3; i += 7)
                compressi[i] = static_cast<char>(compressi[i] ^ 0x5A);
        const quint32 crc = crc32(m.dati) ^ (m.danno == Membro::Crc ? 1u : 0u);
        const quint32 dimensione =
            static_cast<quint32>(m.dichiarato >= 0 ? m.dichiarato : m.dati.size());
        auto intestazione = [&](QByteArray& b, bool centrale, quint32 posizione) {
            aggiungi32(b, centrale ? 0x02014b50u : 0x04034b50u);
            if (centrale) aggiungi16(b, 20);
            aggiungi16(b, 20); // version needed
            aggiungi16(b, 0);  // flags
            aggiungi16(b, 8);  // deflate
            aggiungi32(b, 0);  // time and date
            aggiungi32(b, crc);
            aggiungi32(b, static_cast<quint32>(compressi.size()));
            aggiungi32(b, dimensione);
            aggiungi16(b, static_cast<quint32>(m.nome.size()));
            aggiungi16(b, 0); // extra field
            if (centrale) {
                aggiungi16(b, 0); // comment
                aggiungi16(b, 0); // disk
                aggiungi16(b, 0); // internal attributes
                aggiungi32(b, 0); // external attributes
                aggiungi32(b, posizione);
            }
            b.append(m.nome);
        };
        const quint32 posizione = static_cast<quint32>(file.size());
        intestazione(file, false, 0);
        file.append(m.danno == Membro::Tagliati ? compressi.left(compressi.size() / 2) : compressi);
        intestazione(indice, true, posizione);
    }
    const quint32 inizio = static_cast<quint32>(file.size());
    file.append(indice);
    aggiungi32(file, 0x06054b50u);
    aggiungi32(file, 0);
    aggiungi16(file, static_cast<quint32>(membri.size()));
    aggiungi16(file, static_cast<quint32>(membri.size()));
    aggiungi32(file, static_cast<quint32>(indice.size()));
    aggiungi32(file, inizio);
    aggiungi16(file, 0);
    return file;
}

const QByteArray cartella =
    R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="Dati" sheetId="1" r:id="rId1"/></sheets></workbook>)";

QByteArray pagina(const QByteArray& righe) {
    return "<worksheet><sheetData>" + righe + "</sheetData></worksheet>";
}

// A workbook of one sheet, with more members after it when given.
QByteArray libro(const QByteArray& righe, std::vector<Membro> altri = {}) {
    std::vector<Membro> membri{{"xl/workbook.xml", cartella},
                               {"xl/worksheets/sheet1.xml", pagina(righe)}};
    membri.insert(membri.end(), altri.begin(), altri.end());
    return archiviozip(membri);
}

// A file written for Apri to refuse, and why.
struct Rifiutato {
    const char* nome;
    QByteArray dati;
    QString motivo; // after "Il file <nome> non può essere aperto: "
};

class FileOstili : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        cartelladati = QString::fromStdString(folder());
        f = caricafoglio();
        modifica();
    }
    // The sheet the user was working on, which a refused file leaves as it is (invariato).
    void modifica() {
        f->numerocella(1, 1, 2);
        f->formulacella(2, 1, "=A1*3");
        f->text1->setText("Mio");
        f->applicanome();
        f->modificato = true;
    }
    void TearDown() override {
        f->modificato = false;
        scaricafoglio();
        uscita::ripristina();
        DataFolderTest::TearDown();
    }
    QString scrivi(const QString& nome, const QByteArray& dati) {
        QFile file(cartelladati + nome);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dati);
        return file.fileName();
    }
    // "Apri" of the file: the message it shows, the sheet as it was.
    QStringList apri(const QString& percorso) {
        dialoghi.file.push_back(percorso);
        f->comando("p2");
        return messaggiotest::prendi();
    }
    void invariato() {
        EXPECT_EQ(testomostrato(*f->F1Book1, 2, 1), "6");
        EXPECT_EQ(f->text1->text(), "Mio");
        EXPECT_TRUE(f->modificato);
    }
    // Each file refused in its words, the sheet left as it was.
    void rifiutati(const std::vector<Rifiutato>& casi) {
        for (const Rifiutato& c : casi) {
            SCOPED_TRACE(c.nome);
            EXPECT_EQ(apri(scrivi(c.nome, c.dati)).join('|').toStdString(),
                      (QStringLiteral("Il file %1 non può essere aperto: ").arg(c.nome) + c.motivo)
                          .toStdString());
            invariato();
        }
    }
    QString cartelladati;
    Foglio* f = nullptr;
    messaggiotest::Ambito hook;
    testsupport::DialoghiTest dialoghi;
};

TEST_F(FileOstili, WorkbooksBeyondWhatTheSheetHoldsAreRefusedAtOnce) {
    const QByteArray gonfio(70 * 1024 * 1024, ' ');
    QByteArray moltecelle;
    for (int r = 1; r <= 100001; ++r) {
        moltecelle += "<row>";
        for (int c = 0; c < 10; ++c)
            moltecelle += "<c><v>1</v></c>";
        moltecelle += "</row>";
    }
    QByteArray colonna;
    for (int r = 1; r <= 1048576; r += 4096)
        colonna += "<row r=\"" + QByteArray::number(r) + "\"><c><v>1</v></c></row>";
    colonna += R"(<row r="1048576"><c><v>1</v></c></row>)";
    const QString bomba = "xl/worksheets/sheet1.xml decompresso supera 64 MB";
    const std::vector<Rifiutato> casi = {
        {"lontane.xlsx",
         libro(R"(<row r="1"><c r="XFD1"><v>1</v></c></row>)"
               R"(<row r="1048576"><c r="A1048576"><v>2</v></c></row>)"),
         "le sue celle occupano 1.048.576 righe per 16.384 "
         "colonne: sono 17.179.869.184 celle, oltre il limite di 10.000.000 celle del foglio"},
        {"oltre.xlsx", libro(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"),
         "le sue celle occupano 1 riga per 16.385 colonne, oltre "
         "le 1.048.576 righe per 16.384 colonne del foglio"},
        // The limit is passed long before the last row: the message names the file's extent.
        {"colonna.xlsx", libro(colonna),
         "le sue celle occupano 1.048.576 righe per 1 colonna: "
         "sono 27.262.976 celle, con le 100 righe per 26 colonne che il foglio mostra almeno, "
         "oltre il limite di 10.000.000 celle del foglio"},
        {"bomba.xlsx",
         archiviozip({{"xl/workbook.xml", cartella}, {"xl/worksheets/sheet1.xml", pagina(gonfio)}}),
         bomba},
        // The headers say 2 KB: what inflates is counted as it comes.
        {"nascosta.xlsx",
         archiviozip(
             {{"xl/workbook.xml", cartella}, {"xl/worksheets/sheet1.xml", pagina(gonfio), 2048}}),
         bomba},
        {"stringhe.xlsx", libro("", {{"xl/sharedStrings.xml", gonfio, 100}}),
         "xl/sharedStrings.xml decompresso supera 64 MB"},
        {"celle.xlsx", libro(moltecelle), "il foglio ha più di 1.000.000 celle"},
    };
    rifiutati(casi);

    // Widths given again and again for every column cost no more than one each.
    QByteArray larghezze = "<worksheet><cols>";
    for (int i = 0; i < 100000; ++i)
        larghezze += R"(<col min="1" max="16384" width="12"/>)";
    larghezze += R"(</cols><sheetData><row r="1"><c r="A1"><v>5</v></c></row></sheetData>)"
                 "</worksheet>";
    f->modificato = false;
    EXPECT_EQ(apri(scrivi("colonne.xlsx", archiviozip({{"xl/workbook.xml", cartella},
                                                       {"xl/worksheets/sheet1.xml", larghezze}}))),
              QStringList{});
    EXPECT_EQ(testomostrato(*f->F1Book1, 1, 1), "5");
    modifica();

    // A workbook cut short is no workbook.
    ASSERT_TRUE(f->scrivifile(cartelladati + "intero.xlsx"));
    QFile intero(cartelladati + "intero.xlsx");
    ASSERT_TRUE(intero.open(QIODevice::ReadOnly));
    const QByteArray tutto = intero.readAll();
    EXPECT_EQ(apri(scrivi("troncato.xlsx", tutto.left(tutto.size() / 2))),
              QStringList{"Il file troncato.xlsx non è una cartella di lavoro Excel leggibile."});
    invariato();

    // None of them took the process near a gigabyte.
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    EXPECT_LT(uso.ru_maxrss, 1024L * 1024L); // kilobytes
}

// Refused on what the file declares, before the library takes room for the grid of each of its
// sheets: four such sheets after a small first one would take it past a gigabyte.
TEST_F(FileOstili, AnOldWorkbookWithAFarCellIsRefusedAtOnce) {
    for (const int lontani : {1, 4}) {
        SCOPED_TRACE(lontani);
        const QString percorso = cartelladati + "lontana.xls";
        ASSERT_TRUE(testsupport::librolontano(percorso, lontani));
        EXPECT_EQ(apri(percorso),
                  QStringList{"Il file lontana.xls non può essere aperto: le sue celle "
                              "occupano 65.536 righe per 256 colonne: sono "
                              "16.777.216 celle, oltre il limite di 10.000.000 "
                              "celle del foglio"});
        invariato();
    }
}

TEST_F(FileOstili, AnOldWorkbookThatCrashesItsLibraryIsRefusedAndTheSheetStays) {
    const QString percorso = cartelladati + "guasto.xls";
    ASSERT_TRUE(testsupport::librorotto(percorso));
    EXPECT_EQ(apri(percorso),
              QStringList{"Il file guasto.xls non è una cartella di lavoro Excel leggibile."});
    invariato();
}

// Every size the compound file declares is held to the file before room is taken for it.
TEST_F(FileOstili, AnOldWorkbookWhoseRootDeclaresMoreThanTheFileOpens) {
    const QString percorso = cartelladati + "radice.xls";
    ASSERT_TRUE(testsupport::libroclienti(percorso));
    ASSERT_TRUE(testsupport::radicedichiara(percorso, 1'900'000'000));
    f->modificato = false;
    EXPECT_EQ(apri(percorso), QStringList{});
    EXPECT_EQ(testomostrato(*f->F1Book1, 2, 1), "Studio Bianchi & C.");
    EXPECT_EQ(f->text1->text(), "Clienti");
}

// Whatever refuses the file, the message names it and says why.
TEST_F(FileOstili, EveryRefusalNamesTheFileAndWhy) {
    const auto relazione = [](const QByteArray& bersaglio) {
        return Membro{"xl/_rels/workbook.xml.rels",
                      R"(<Relationships><Relationship Id="rId1" Target=")" + bersaglio +
                          R"("/></Relationships>)"};
    };
    const QByteArray cella = R"(<c><v>1</v></c></row>)";
    const QString vecchio = cartelladati + "vecchio.xls";
    ASSERT_TRUE(testsupport::libroclienti(vecchio));
    QFile intero(vecchio);
    ASSERT_TRUE(intero.open(QIODevice::ReadOnly));
    const QByteArray libroxls = intero.readAll();
    const QString nonxls = "non è una cartella di lavoro Excel leggibile.";
    const struct {
        const char* nome;
        QByteArray dati;
        QString motivo; // after "Il file <nome> non può essere aperto: ", or after its name
    } casi[] = {
        {"fuori.xlsx", libro(R"(<row r="1">)" + cella, {relazione("../../fuori.xml")}),
         "xl/_rels/workbook.xml.rels indica il foglio fuori dal file, in ../fuori.xml"},
        {"radice.xlsx", libro(R"(<row r="1">)" + cella, {relazione("//etc/passwd")}),
         "xl/_rels/workbook.xml.rels indica il foglio fuori dal file, in /etc/passwd"},
        {"assoluto.xlsx", libro(R"(<row r="1">)" + cella, {relazione("/etc/passwd")}),
         "il foglio etc/passwd, indicato da xl/_rels/workbook.xml.rels, non è nel file"},
        {"senzafoglio.xlsx", archiviozip({{"xl/workbook.xml", cartella}}),
         "il foglio xl/worksheets/sheet1.xml non è nel file"},
        {"zero.xlsx", libro(R"(<row r="0">)" + cella),
         "xl/worksheets/sheet1.xml è danneggiato: una sua riga è numerata 0"},
        {"negativa.xlsx", libro(R"(<row r="1"><c><v>1</v></c></row><row r="-3">)" + cella),
         "xl/worksheets/sheet1.xml è danneggiato: una sua riga è numerata -3"},
        {"lettere.xlsx", libro(R"(<row r="due">)" + cella),
         "xl/worksheets/sheet1.xml è danneggiato: una sua riga è numerata due"},
        {"tagliato.xls", libroxls.left(libroxls.size() / 2), nonxls},
        {"testo.xls", "non sono un foglio", nonxls},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString atteso =
            c.motivo == nonxls
                ? QStringLiteral("Il file %1 %2").arg(c.nome, c.motivo)
                : QStringLiteral("Il file %1 non può essere aperto: %2").arg(c.nome, c.motivo);
        EXPECT_EQ(apri(scrivi(c.nome, c.dati)).join('|').toStdString(), atteso.toStdString());
        invariato();
    }
    // A sparse file: a gigabyte of nothing, beyond what the reader holds.
    QFile sparso(cartelladati + "sparso.xls");
    ASSERT_TRUE(sparso.open(QIODevice::WriteOnly));
    ASSERT_TRUE(sparso.resize(1LL << 30));
    sparso.close();
    EXPECT_EQ(apri(sparso.fileName()),
              QStringList{"Il file sparso.xls non può essere aperto: è più grande dei 128 MB che "
                          "si possono leggere"});
    invariato();
}

// A reader program that is missing or may not be run is said for what it is, and an old
// workbook is not called unreadable for it.
TEST_F(FileOstili, AReaderThatCannotStartIsSaid) {
    if (testsupport::lettore() == testsupport::Lettore::Presente)
        return testsupport::rieseguisenzalettore();
    const QString percorso = cartelladati + "clienti.xls";
    ASSERT_TRUE(testsupport::libroclienti(percorso));
    EXPECT_EQ(apri(percorso), QStringList{"Il file clienti.xls non può essere aperto: " +
                                          testsupport::motivosenzalettore(testsupport::lettore())});
    invariato();
    // A workbook of the new kind needs no reader.
    f->modificato = false;
    EXPECT_EQ(apri(scrivi("nuovo.xlsx", libro(R"(<row r="1"><c r="A1"><v>4</v></c></row>)"))),
              QStringList{});
    EXPECT_EQ(testomostrato(*f->F1Book1, 1, 1), "4");
}

TEST_F(FileOstili, AHundredThousandRowRunningBalanceSavesAndOpens) {
    constexpr int righe = 100000;
    QTableWidget& t = *f->F1Book1;
    t.setRowCount(righe);
    for (int r = 1; r <= righe; ++r) {
        f->numerocella(r, 1, 1);
        f->formulacella(
            r, 2, r == 1 ? QStringLiteral("=A1") : QStringLiteral("=B%1+A%2").arg(r - 1).arg(r));
    }
    const QString percorso = cartelladati + "saldo.xlsx";
    QString errore;
    ASSERT_TRUE(f->scrivifile(percorso, &errore)) << errore.toStdString();
    f->modificato = false;
    f->nuovofoglio();
    EXPECT_EQ(apri(percorso), QStringList{});
    EXPECT_EQ(testomostrato(t, righe, 2), "100000");
    f->numerocella(1, 1, 3);
    EXPECT_EQ(testomostrato(t, righe, 2), "100002");
    t.scrollToBottom();
    t.viewport()->repaint();
}

TEST_F(FileOstili, DatesShowAsDatesAndGoBackAsNumbersWithTheirFormat) {
    // As other programs write them: a pattern of the workbook's own and the built-in date.
    const QByteArray stili = R"(<styleSheet><numFmts count="1">)"
                             R"(<numFmt numFmtId="164" formatCode="dd/mm/yyyy"/></numFmts>)"
                             R"(<fonts count="1"><font/></fonts><fills count="1"><fill/></fills>)"
                             R"(<borders count="1"><border/></borders><cellXfs count="3">)"
                             R"(<xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="14"/>)"
                             R"(</cellXfs></styleSheet>)";
    const QString percorso =
        scrivi("date.xlsx", libro(R"(<row r="1"><c r="A1" s="1"><v>45366</v></c></row>)"
                                  R"(<row r="2"><c r="A2" s="2"><v>45367.5</v></c></row>)",
                                  {{"xl/styles.xml", stili}}));
    EXPECT_EQ(apri(percorso), QStringList{});
    QTableWidget& t = *f->F1Book1;
    EXPECT_EQ(t.item(0, 0)->text(), "15/03/2024");
    EXPECT_EQ(t.item(1, 0)->text(), "16/03/2024");
    std::vector<Documento> inviati;
    uscita::servizi().stampanti = [] { return QStringList{"Ufficio"}; };
    uscita::servizi().invia = [&](QPrinter&, const Documento& d) {
        inviati.push_back(d);
        return uscita::Invio::Accettato;
    };
    dialoghi.stampanti.push_back(true);
    f->comando("p4");
    ASSERT_EQ(inviati.size(), 1u);
    const QStringList stampati = testsupport::testidocumento(inviati[0]);
    EXPECT_TRUE(stampati.contains("15/03/2024")) << stampati.join('|').toStdString();
    EXPECT_TRUE(stampati.contains("16/03/2024"));

    const QString salvato = cartelladati + "salvato.xlsx";
    ASSERT_TRUE(f->scrivifile(salvato));
    QProcess unzip;
    unzip.start("unzip", {"-p", salvato, "xl/worksheets/sheet1.xml", "xl/styles.xml"});
    unzip.waitForFinished();
    const QByteArray xml = unzip.readAllStandardOutput();
    EXPECT_TRUE(xml.contains("<v>45366</v>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<v>45367.5</v>"));
    EXPECT_TRUE(xml.contains(R"(formatCode="dd/mm/yyyy")"));
    FoglioLetto letto;
    ASSERT_TRUE(leggifoglio(salvato, &letto));
    ASSERT_EQ(letto.celle.size(), 2u);
    EXPECT_EQ(letto.celle[0].formato, "dd/mm/yyyy");
    EXPECT_EQ(letto.celle[0].valore, QVariant(45366.0));
}

// A book that counts its days from 1904 shows its dates as that book does, and the sheet, which
// counts from 1900 as it saves them, holds them as its own days; a time alone, an elapsed time
// and a number are what they are.
TEST_F(FileOstili, ABookCountingFrom1904ShowsItsDates) {
    const QByteArray stili = R"(<styleSheet><numFmts count="2">)"
                             R"(<numFmt numFmtId="164" formatCode="dd/mm/yyyy"/>)"
                             R"(<numFmt numFmtId="165" formatCode="[h]:mm:ss"/></numFmts>)"
                             R"(<cellXfs count="5"><xf numFmtId="0"/><xf numFmtId="164"/>)"
                             R"(<xf numFmtId="165"/><xf numFmtId="22"/><xf numFmtId="21"/>)"
                             R"(</cellXfs></styleSheet>)";
    const QByteArray dal1904 =
        R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<workbookPr date1904="1"/>)"
        R"(<sheets><sheet name="Dati" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    const QString percorso =
        scrivi("1904.xlsx", archiviozip({{"xl/workbook.xml", dal1904},
                                         {"xl/worksheets/sheet1.xml",
                                          pagina(R"(<row r="1"><c r="A1" s="1"><v>43904</v></c>)"
                                                 R"(<c r="B1" s="2"><v>1.5</v></c>)"
                                                 R"(<c r="C1" s="3"><v>43905.5</v></c>)"
                                                 R"(<c r="D1" s="4"><v>0.75</v></c>)"
                                                 R"(<c r="E1"><v>7</v></c></row>)")},
                                         {"xl/styles.xml", stili}}));
    EXPECT_EQ(apri(percorso), QStringList{});
    QTableWidget& t = *f->F1Book1;
    EXPECT_EQ(t.item(0, 0)->text(), "15/03/2024");
    EXPECT_EQ(t.item(0, 1)->text(), "36:00:00");
    EXPECT_EQ(t.item(0, 2)->text(), "16/03/2024 12:00");
    EXPECT_EQ(t.item(0, 3)->text(), "18:00:00");
    EXPECT_EQ(t.item(0, 4)->text(), "7");
    FoglioLetto letto;
    ASSERT_TRUE(leggifoglio(percorso, &letto));
    ASSERT_EQ(letto.celle.size(), 5u);
    EXPECT_EQ(letto.celle[0].valore, QVariant(45366.0));
    EXPECT_EQ(letto.celle[1].valore, QVariant(1.5));
}

TEST_F(FileOstili, MergedCellsStayMergedThroughOpenAndSave) {
    const QString unite = scrivi(
        "unite2.xlsx",
        archiviozip({{"xl/workbook.xml", cartella},
                     {"xl/worksheets/sheet1.xml",
                      "<worksheet><sheetData>"
                      R"(<row r="6"><c r="A6" t="inlineStr"><is><t>Totale</t></is></c>)"
                      R"(<c r="D6"><v>7</v></c></row></sheetData>)"
                      R"(<mergeCells count="3"><mergeCell ref="A6:C6"/><mergeCell ref="D6:D8"/>)"
                      R"(<mergeCell ref="B10:C11"/>)"
                      "</mergeCells></worksheet>"}}));
    EXPECT_EQ(apri(unite), QStringList{});
    QTableWidget& t = *f->F1Book1;
    EXPECT_EQ(t.columnSpan(5, 0), 3);
    EXPECT_EQ(t.rowSpan(5, 0), 1);
    EXPECT_EQ(t.rowSpan(5, 3), 3);
    EXPECT_EQ(t.columnSpan(5, 3), 1);
    EXPECT_EQ(t.item(5, 0)->text(), "Totale");

    const QString salvato = cartelladati + "salvato.xlsx";
    ASSERT_TRUE(f->scrivifile(salvato));
    FoglioLetto letto;
    ASSERT_TRUE(leggifoglio(salvato, &letto));
    QStringList unioni;
    for (const Intervallo& u : letto.unioni)
        unioni << testointervallo(u);
    EXPECT_EQ(unioni, (QStringList{"A6:C6", "D6:D8", "B10:C11"}));
    f->nuovofoglio();
    EXPECT_EQ(t.columnSpan(5, 0), 1); // a new sheet has none
    EXPECT_EQ(apri(salvato), QStringList{});
    EXPECT_EQ(t.columnSpan(5, 0), 3);
    EXPECT_EQ(t.rowSpan(5, 3), 3);
    EXPECT_EQ(t.item(5, 0)->text(), "Totale");
    EXPECT_EQ(t.item(5, 3)->text(), "7");
}

TEST_F(FileOstili, AnOldWorkbooksFormulasBringTheirLastValues) {
    const QString percorso = cartelladati + "formule.xls";
    ASSERT_TRUE(testsupport::libroformule(percorso));
    // The one value the file does not hold is told, never passed over.
    EXPECT_EQ(apri(percorso),
              QStringList{"Una cella con formula è rimasta vuota: il suo valore non si è potuto "
                          "leggere dal file."});
    const QTableWidget& t = *f->F1Book1;
    EXPECT_EQ(testomostrato(t, 1, 1), "2");
    EXPECT_EQ(testomostrato(t, 1, 2), "6");
    EXPECT_EQ(testomostrato(t, 2, 2), "Città");
    EXPECT_EQ(testomostrato(t, 3, 2), "1");
    EXPECT_EQ(testomostrato(t, 4, 2), "#DIV/0!");
    EXPECT_EQ(testomostrato(t, 5, 2), "");
    EXPECT_EQ(f->text1->text(), "Formule");
    EXPECT_FALSE(f->modificato);

    // Cut anywhere, the file gives at most what the whole one gives, or nothing.
    QFile intero(percorso);
    ASSERT_TRUE(intero.open(QIODevice::ReadOnly));
    const QByteArray tutto = intero.readAll();
    const FormuleXls pieno = valoriformulexls(percorso);
    EXPECT_EQ(pieno.valori.size(), 4u);
    for (qsizetype taglio = 0; taglio < tutto.size(); taglio += 97) {
        QByteArray guasto = tutto.left(taglio);
        // and with the bytes after the header overwritten
        if (taglio > 600) guasto.replace(512, 64, QByteArray(64, '\xFF'));
        const FormuleXls parte = valoriformulexls(scrivi("guasto.xls", guasto));
        EXPECT_LE(parte.valori.size(), pieno.valori.size()) << taglio;
    }
}

// Cells of an old workbook that hold an error, as gnumeric writes them, show the error, as
// LibreOffice shows it; a yes beside them as before.
TEST_F(FileOstili, AnOldWorkbooksErrorCellsShowTheirErrors) {
    namespace b = testsupport::biff;
    const QByteArray celle = b::errori(0) + b::errore(0, 7, 1, false);
    const QString percorso =
        scrivi("errori.xls", b::sheetjs(b::libro(true, "Errori", {}, celle, 1, 8), "Workbook"));
    EXPECT_EQ(apri(percorso), QStringList{});
    const char* const attesi[] = {"#N/A",   "#DIV/0!", "#VALUE!", "#REF!",
                                  "#NAME?", "#NUM!",   "#NULL!",  "1"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(testomostrato(*f->F1Book1, 1, c + 1), attesi[c]) << c;
    EXPECT_EQ(f->text1->text(), "Errori");
}

// A date and time of an old workbook shows its time of day, and keeps it when the sheet is
// saved again; a date whose format shows none stays the date.
TEST_F(FileOstili, AnOldWorkbooksDateTimesKeepTheirTimeThroughOpenAndSave) {
    namespace b = testsupport::biff;
    for (const bool biff8 : {false, true}) {
        SCOPED_TRACE(biff8 ? "BIFF8" : "BIFF5");
        const QByteArray globali = b::formato(biff8, 164, "dd/mm/yyyy hh:mm") +
                                   b::formato(biff8, 165, "dd/mm/yyyy") + b::xf(biff8, 164) +
                                   b::xf(biff8, 165);
        // 01/03/2026 14:30 under each
        const QByteArray celle =
            b::numero(0, 0, 46082.604166666664, 20) + b::numero(0, 1, 46082.604166666664, 21);
        const QString percorso =
            scrivi("date.xls", b::sheetjs(b::libro(biff8, "Date", globali, celle, 1, 2),
                                          biff8 ? "Workbook" : "Book"));
        EXPECT_EQ(apri(percorso), QStringList{});
        EXPECT_EQ(testomostrato(*f->F1Book1, 1, 1), "01/03/2026 14:30:00");
        EXPECT_EQ(testomostrato(*f->F1Book1, 1, 2), "01/03/2026");
        const QString salvato = cartelladati + "date.xlsx";
        ASSERT_TRUE(f->scrivifile(salvato));
        FoglioLetto letto;
        ASSERT_TRUE(leggifoglio(salvato, &letto));
        ASSERT_EQ(letto.celle.size(), 2u);
        EXPECT_EQ(letto.celle[0].valore.toString(), "01/03/2026 14:30:00");
        EXPECT_EQ(letto.celle[1].valore.toString(), "01/03/2026");
    }
}

TEST_F(FileOstili, AMemberThatCannotBeReadIsRefusedNeverTakenAsMissing) {
    QByteArray testi = "<sst>", righe;
    for (int i = 0; i < 20; ++i) {
        testi += "<si><t>testo " + QByteArray::number(i) + "</t></si>";
        righe += "<row r=\"" + QByteArray::number(i + 1) + "\"><c t=\"s\"><v>" +
                 QByteArray::number(i) + "</v></c></row>";
    }
    testi += "</sst>";
    const QByteArray stringhe = "xl/sharedStrings.xml";
    f->modificato = false;
    EXPECT_EQ(apri(scrivi("sano.xlsx", libro(righe, {{stringhe, testi}}))), QStringList{});
    EXPECT_EQ(testomostrato(*f->F1Book1, 20, 1), "testo 19");
    modifica();

    const QByteArray espansione =
        R"(<!DOCTYPE sst [<!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">)"
        R"(<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">)"
        R"(<!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;"><!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;">)"
        R"(]><sst><si><t>&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;</t></si></sst>)";
    const QString guasto = "xl/sharedStrings.xml è danneggiato";
    const std::vector<Rifiutato> casi = {
        {"crc.xlsx", libro(righe, {{stringhe, testi, -1, Membro::Crc}}), guasto},
        {"compressi.xlsx", libro(righe, {{stringhe, testi, -1, Membro::Compressi}}), guasto},
        {"tagliato.xlsx", libro(righe, {{stringhe, testi, -1, Membro::Tagliati}}), guasto},
        {"utf8.xlsx", libro(righe, {{stringhe, "<sst><si><t>caff\xC3\x28</t></si></sst>"}}),
         guasto},
        {"xml.xlsx", libro(righe, {{stringhe, testi.left(testi.size() / 2)}}), guasto},
        {"entita.xlsx", libro(righe, {{stringhe, espansione}}),
         guasto + ": dichiara un tipo di documento, che nessuna cartella di lavoro ha"},
        {"stili.xlsx", libro(righe, {{stringhe, testi}, {"xl/styles.xml", "<styleSheet><fonts>"}}),
         "xl/styles.xml è danneggiato"},
        {"pagina.xlsx", libro(righe.left(righe.size() / 2), {{stringhe, testi}}),
         "xl/worksheets/sheet1.xml è danneggiato"},
    };
    rifiutati(casi);
}

TEST_F(FileOstili, OnlyARegularFileIsOpenedAndAFailureSaysWhy) {
    ASSERT_EQ(mkfifo(QFile::encodeName(cartelladati + "tubo.xlsx").constData(), 0600), 0);
    ASSERT_TRUE(QDir(cartelladati).mkdir("cartella.xlsx"));
    // A sound workbook the user may not read.
    const QString chiuso =
        scrivi("chiuso.xlsx", libro(R"(<row r="1"><c r="A1"><v>1</v></c></row>)"));
    ASSERT_TRUE(QFile::setPermissions(chiuso, QFile::WriteOwner));
    const testsupport::SoloPermessi permessi; // root, as CI runs, is held to the bits too
    ASSERT_FALSE(QFile(chiuso).open(QIODevice::ReadOnly)) << "the file is still readable";
    const struct {
        const char* nome;
        const char* motivo;
    } casi[] = {
        {"tubo.xlsx", "non è un file ordinario"},
        {"cartella.xlsx", "è una cartella"},
        {"manca.xlsx", "file inesistente"},
        {"chiuso.xlsx", "permesso negato"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(apri(cartelladati + c.nome),
                  QStringList{QStringLiteral("Il file %1 non può essere aperto: %2")
                                  .arg(cartelladati + c.nome, QString::fromUtf8(c.motivo))});
        invariato();
    }
}

TEST_F(FileOstili, FormulasOfAFileNeitherFreezeNorCrashTheSheet) {
    const QByteArray profonda = QByteArray(6000, '(') + "1" + QByteArray(6000, ')');
    const QString percorso =
        scrivi("formule.xlsx", libro(R"(<row r="1"><c r="A1"><f>SUM(A2:XFD1048576)</f></c>)"
                                     R"(<c r="D1"><f>)" +
                                     profonda +
                                     R"(</f></c></row>)"
                                     R"(<row r="2"><c r="A2"><v>5</v></c></row>)"
                                     R"(<row r="3"><c r="C3"><v>7</v></c></row>)"));
    EXPECT_EQ(apri(percorso), QStringList{});
    const QTableWidget& t = *f->F1Book1;
    EXPECT_EQ(testomostrato(t, 1, 1), "12");
    // The file's SUM shows by its Italian name.
    EXPECT_EQ(t.item(0, 0)->data(Qt::EditRole).toString(), "=SOMMA(A2:XFD1048576)");
    EXPECT_EQ(testomostrato(t, 1, 4), "#VALORE!");
    // The range follows cells filled in later, inside the sheet and beyond its last row.
    f->numerocella(3, 2, 4);
    EXPECT_EQ(testomostrato(t, 1, 1), "16");
    f->numerocella(500, 40, 1);
    EXPECT_EQ(testomostrato(t, 1, 1), "17");
    f->testocella(2, 1, "cinque");
    EXPECT_EQ(testomostrato(t, 1, 1), "12");
    delete f->F1Book1->takeItem(2, 2);
    EXPECT_EQ(testomostrato(t, 1, 1), "5");
}

TEST_F(FileOstili, WithoutLibzipAWorkbookSaysTheLibraryIsMissing) {
    if (!testsupport::senza(testsupport::libzip))
        return testsupport::rieseguisenza(testsupport::libzip);
    ASSERT_FALSE(libzipdisponibile());
    EXPECT_EQ(
        apri(scrivi("libro.xlsx", libro(R"(<row r="1"><c r="A1"><v>1</v></c></row>)"))),
        QStringList{
            "Il file libro.xlsx non può essere aperto: manca la libreria libzip, che legge le "
            "cartelle di lavoro .xlsx"});
    invariato();
}

// What the reader of the cells is given room for is what the sheet declares, and the formula
// values kept are those inside it, however many records the file holds beyond.
TEST_F(FileOstili, OnlyTheFormulaValuesInsideTheSheetAreKept) {
    const QString percorso = cartelladati + "formule.xls";
    ASSERT_TRUE(testsupport::libroformule(percorso, true));
    using Griglie = std::vector<std::pair<qint64, qint64>>;
    EXPECT_EQ(dimensionixls(percorso), (Griglie{{0, 0}, {5, 2}}));
    EXPECT_EQ(dimensionixls(scrivi("falso.xls", "non è un libro")), std::nullopt);

    const FormuleXls tutte = valoriformulexls(percorso, 1);
    EXPECT_EQ(tutte.valori.size(), 4u);
    EXPECT_EQ(tutte.illeggibili, 1);
    // Two rows: B1 and B2, and the text of B5 that never came is no concern of the sheet's.
    const FormuleXls dentro = valoriformulexls(percorso, 1, 2, 2);
    std::vector<std::pair<int, int>> celle;
    for (const auto& [cella, valore] : dentro.valori)
        celle.push_back(cella);
    EXPECT_EQ(celle, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    EXPECT_EQ(dentro.illeggibili, 0);
    EXPECT_TRUE(valoriformulexls(percorso, 1, 5, 1).valori.empty());
}

} // namespace

// What a part of a workbook holds is bounded by the part's own size: no entity expanded, no
// cell text longer than a cell holds, no shared text taken for an index that names none. Each
// refused naming the part or the cell.
TEST_F(FileOstili, APartsContentIsBoundedAndANameThatIsNoneRefused) {
    QByteArray testi = "<sst>";
    for (int i = 0; i < 3; ++i)
        testi += "<si><t>testo " + QByteArray::number(i) + "</t></si>";
    const QByteArray lungo(massimotestocella + 1, 'x');
    testi += "<si><t>" + lungo + "</t></si><si><t>" + lungo.chopped(1) + "</t></si></sst>";
    const Membro stringhe{"xl/sharedStrings.xml", testi};
    const auto condivisa = [&](const QByteArray& cella, const QByteArray& indice) {
        return libro(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row><row r="3"><c r=")" + cella +
                         R"(" t="s"><v>)" + indice + "</v></c></row>",
                     {stringhe});
    };
    const QByteArray entita = QByteArray(R"(<!DOCTYPE worksheet [<!ENTITY a ")") +
                              QByteArray(4000, 'a') + R"(">]>)" +
                              pagina(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)" +
                                     QByteArray("&a;").repeated(1000) + "</t></is></c></row>");
    const QByteArray esterna =
        R"(<!DOCTYPE worksheet [<!ENTITY p SYSTEM "file:///etc/hostname">]>)" +
        pagina(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>[&p;]</t></is></c></row>)");
    const QString pagina1 = "xl/worksheets/sheet1.xml";
    const QString indice = pagina1 + " è danneggiato: la cella B3 rimanda al testo condiviso "
                                     "\"%1\", che il file non ha";
    const std::vector<Rifiutato> casi = {
        {"entita.xlsx", archiviozip({{"xl/workbook.xml", cartella}, {pagina1.toUtf8(), entita}}),
         pagina1 + " è danneggiato: dichiara un tipo di documento, che nessuna cartella di "
                   "lavoro ha"},
        {"dtd.xlsx",
         libro(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)",
               {{"xl/sharedStrings.xml", "<!DOCTYPE sst>" + testi}}),
         "xl/sharedStrings.xml è danneggiato: dichiara un tipo di documento, che nessuna "
         "cartella di lavoro ha"},
        {"esterna.xlsx", archiviozip({{"xl/workbook.xml", cartella}, {pagina1.toUtf8(), esterna}}),
         pagina1 + " è danneggiato: dichiara un tipo di documento, che nessuna cartella di "
                   "lavoro ha"},
        {"nondichiarata.xlsx",
         archiviozip({{"xl/workbook.xml", cartella},
                      {pagina1.toUtf8(), esterna.mid(esterna.indexOf("]>") + 2)}}),
         pagina1 + " è danneggiato"},
        {"lettera.xlsx", condivisa("B3", "x"), indice.arg("x")},
        {"grande.xlsx", condivisa("B3", "4294967296"), indice.arg("4294967296")},
        {"negativo.xlsx", condivisa("B3", "-1"), indice.arg("-1")},
        {"oltre.xlsx", condivisa("B3", "5"), indice.arg("5")},
        {"lungo.xlsx", condivisa("C3", "3"),
         "la cella C3 di " + pagina1 +
             " ha un testo di 32.768 caratteri, oltre i 32.767 di una "
             "cella"},
        {"inline.xlsx",
         libro(R"(<row r="2"><c r="D2" t="inlineStr"><is><t>)" + lungo + "</t></is></c></row>"),
         "la cella D2 di " + pagina1 +
             " ha un testo di 32.768 caratteri, oltre i 32.767 di una "
             "cella"},
    };
    rifiutati(casi);
    // The last index, a text as long as a cell holds, and the texts the part escapes itself.
    f->modificato = false;
    EXPECT_EQ(apri(scrivi("sano.xlsx",
                          libro(R"(<row r="1"><c r="A1" t="s"><v>2</v></c>)"
                                R"(<c r="B1" t="s"><v> 4</v></c>)"
                                R"(<c r="C1" t="inlineStr"><is><t>a &amp; b &#233;</t></is></c>)"
                                "</row>",
                                {stringhe}))),
              QStringList{});
    EXPECT_EQ(testomostrato(*f->F1Book1, 1, 1), "testo 2");
    EXPECT_EQ(f->F1Book1->item(0, 1)->data(Qt::EditRole).toString().size(), massimotestocella);
    EXPECT_EQ(testomostrato(*f->F1Book1, 1, 3), "a & b é");
}

// Every row of a sheet as tall as the file says, the last row of what a sheet may hold among
// them.
TEST_F(FileOstili, EveryRowTakesTheHeightTheFileGivesIt) {
    constexpr int righe = 380000;
    QByteArray dati;
    dati.reserve(righe * 48);
    for (int r = 1; r < righe; ++r)
        dati += "<row r=\"" + QByteArray::number(r) + "\" ht=\"" +
                QByteArray::number(15 + r % 3 * 15) + "\" customHeight=\"1\"/>";
    dati += "<row r=\"" + QByteArray::number(righe) +
            R"(" ht="45" customHeight="1"><c r="A380000"><v>1</v></c></row>)";
    f->modificato = false;
    ASSERT_EQ(apri(scrivi("alte.xlsx", libro(dati))), QStringList{});
    const QTableWidget& t = *f->F1Book1;
    ASSERT_EQ(t.rowCount(), righe);
    const int normale = t.verticalHeader()->defaultSectionSize();
    for (const int r : {1, 2, 3, 190000, righe - 1, righe})
        EXPECT_EQ(t.rowHeight(r - 1), normale * (1 + r % 3)) << r;
    // A smaller sheet after it: every height back to the usual one.
    ASSERT_EQ(apri(scrivi("bassa.xlsx", libro(R"(<row r="3"><c r="A3"><v>1</v></c></row>)"))),
              QStringList{});
    for (const int r : {1, 2, 3, righe})
        EXPECT_EQ(t.rowHeight(r - 1), normale) << r;
}
// The style the sheet paints with, which notes the longest text it is given to lay out.
class Misura : public QProxyStyle {
public:
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p,
                     const QWidget* w) const override {
        if (const auto* v = qstyleoption_cast<const QStyleOptionViewItem*>(o);
            v && e == CE_ItemViewItem)
            piulungo = std::max(piulungo, v->text.size());
        QProxyStyle::drawControl(e, o, p, w);
    }
    mutable qsizetype piulungo = 0;
};

// A sheet of the longest texts a cell holds is painted without laying each out whole, and
// shows them as it would: their start, cut where the cell ends.
TEST_F(FileOstili, ACellPaintsNoMoreOfItsTextThanItShows) {
    const QByteArray testo = QByteArray("inizio ") + QByteArray(massimotestocella - 7, 'x');
    QByteArray righe;
    for (int r = 1; r <= 100; ++r) {
        righe += "<row r=\"" + QByteArray::number(r) + "\">";
        for (int c = 0; c < 10; ++c)
            righe += R"(<c t="s"><v>0</v></c>)";
        righe += "</row>";
    }
    righe += R"(<row r="101"><c t="s"><v>1</v></c></row>)";
    f->modificato = false;
    ASSERT_EQ(
        apri(scrivi("lunghi.xlsx", libro(righe, {{"xl/sharedStrings.xml",
                                                  "<sst><si><t>" + testo + "</t></si><si><t>" +
                                                      testo.left(400) + "</t></si></sst>"}}))),
        QStringList{});
    QTableWidget& t = *f->F1Book1;
    Misura misura;
    t.setStyle(&misura);
    t.resize(1200, 900);
    t.viewport()->grab();
    EXPECT_GT(misura.piulungo, 0);
    EXPECT_LE(misura.piulungo, t.columnWidth(0) * t.rowHeight(0)); // no more than its pixels
    // The whole text of the first cell shows as its first 400 characters do.
    t.scrollToItem(t.item(100, 0));
    const QImage corto = t.viewport()->grab(t.visualItemRect(t.item(100, 0))).toImage();
    t.scrollToTop();
    EXPECT_EQ(t.viewport()->grab(t.visualItemRect(t.item(0, 0))).toImage(), corto);
    t.setStyle(nullptr);
}

// A text the file holds as a text stays one whatever it begins with, in the sheet and in the
// file it is saved to: a shared and an inline text of a workbook, a shared text of an old one.
// A value typed over it is read as anything typed is.
TEST_F(FileOstili, ATextThatReadsAsAFormulaStaysAText) {
    const QString nuovo =
        scrivi("testi.xlsx",
               libro(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr">)"
                     R"(<is><t>=A1+1</t></is></c><c r="C1"><v>4</v></c></row>)",
                     {{"xl/sharedStrings.xml",
                       R"(<sst count="1" uniqueCount="1"><si><t>=non formula?</t></si></sst>)"}}));
    const QString vecchio = cartelladati + "testi.xls";
    ASSERT_TRUE(testsupport::scrivixlwt(
        QStringLiteral("import sys, xlwt\n"
                       "w = xlwt.Workbook(); s = w.add_sheet('F')\n"
                       "s.write(0, 0, '=non formula?'); s.write(0, 1, '=A1+1'); s.write(0, 2, 4)\n"
                       "w.save(sys.argv[1])\n"),
        {vecchio}));
    const QTableWidget& t = *f->F1Book1;
    for (const QString& percorso : {nuovo, vecchio}) {
        SCOPED_TRACE(percorso.toStdString());
        EXPECT_EQ(apri(percorso), QStringList{});
        const QString salvato = cartelladati + "salvato.xlsx";
        // As read, then as saved and read again.
        for (int giro = 0; giro < 2; ++giro) {
            EXPECT_EQ(testomostrato(t, 1, 1), "=non formula?");
            EXPECT_EQ(testomostrato(t, 1, 2), "=A1+1");
            EXPECT_EQ(testomostrato(t, 1, 3), "4");
            if (giro == 0) {
                ASSERT_TRUE(f->scrivifile(salvato));
                f->nuovofoglio();
                EXPECT_EQ(apri(salvato), QStringList{});
            }
        }
        // The references of a text are no references: a row put before it leaves it as it is.
        f->F1Book1->setCurrentCell(0, 0);
        inseriscicelle(*f->F1Book1, 3);
        EXPECT_EQ(testomostrato(t, 2, 2), "=A1+1");
        f->testocella(2, 2, "=C2*2");
        EXPECT_EQ(testomostrato(t, 2, 2), "8");
        f->nuovofoglio();
    }
}

// A formula the sheet does not compute (a function other than SUM, another sheet's cell, a
// yes or no) shows the value the file holds for it, and the user is told once; a SUM stays a
// formula.
TEST_F(FileOstili, FormulasTheSheetDoesNotComputeShowTheValuesTheFileHolds) {
    const QString percorso =
        scrivi("valori.xlsx", libro(R"(<row r="1"><c r="A1" t="b"><f>TRUE()</f><v>1</v></c>)"
                                    R"(<c r="B1" t="b"><f>FALSE()</f><v>0</v></c>)"
                                    R"(<c r="C1" t="str"><f>CONCATENATE("a";"b")</f><v>ab</v></c>)"
                                    R"(<c r="D1"><f>ROUND(2.567,1)</f><v>2.6</v></c>)"
                                    R"(<c r="E1"><f>Altro!A1</f><v>7</v></c>)"
                                    R"(<c r="F1"><f>IF(A2&gt;1,A2,0)</f><v>5</v></c>)"
                                    R"(<c r="G1"><f>SUM(A2:A3)*2</f><v>0</v></c>)"
                                    R"(<c r="H1"><f>A2/(A2-A3)*ROUND(A2,0)</f><v>6.25</v></c>)"
                                    R"(</row>)"
                                    R"(<row r="2"><c r="A2"><v>5</v></c></row>)"
                                    R"(<row r="3"><c r="A3"><v>1</v></c></row>)"));
    EXPECT_EQ(apri(percorso),
              QStringList{"Le celle con formula che il foglio non calcola sono rimaste con il "
                          "valore del file, senza la formula."});
    const QTableWidget& t = *f->F1Book1;
    // H1's division by a difference of cells is no reason to keep a formula it cannot compute.
    const char* const attesi[] = {"1", "0", "ab", "2,6", "7", "5", "12", "6,25"};
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(testomostrato(t, 1, c), attesi[c - 1]) << c;
    EXPECT_EQ(t.item(0, 0)->data(Qt::EditRole), QVariant(1.0));
    EXPECT_EQ(t.item(0, 6)->data(Qt::EditRole).toString(), "=SOMMA(A2:A3)*2");
    // A workbook whose formulas the sheet computes says nothing.
    EXPECT_EQ(apri(scrivi("somme.xlsx", libro(R"(<row r="1"><c r="A1"><f>SUM(B1:C1)</f></c>)"
                                              R"(<c r="B1"><v>2</v></c></row>)"))),
              QStringList{});
    EXPECT_EQ(testomostrato(t, 1, 1), "2");
}
