// Files from other programs read where they cannot hurt the import: a workbook that crashes
// its library or declares more than a sheet holds, an Access table that loses rows, and the
// reader process that does the reading, which takes nothing of the program and ends with it.
#include "common/lettore.h"
#include "common/librixls.h"
#include "common/rispostaaccess.h"
#include "importarchivi/messaggi.h"
#include "importazione/Form1.h"
#include "importazione/basejet4.h"
#include "importazione/campione.h"
#include "importazione/griglia.h"
#include "importazione/sorgente.h"
#include "importazione/sorgenteaccess.h"
#include "support/biff.h"
#include "support/datafolder.h"
#include "support/figli.h"
#include "support/librixls.h"
#include "support/senzalettore.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QThread>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using importa::messaggitest::testi;
using testsupport::figlidi;
using testsupport::statodi;

QString campione() {
    return campioneaccess::percorso();
}

// Why the table is refused: a part of the file where its definition is, or some of its rows.
QString guasta(const QString& tabella, bool definizione) {
    return QStringLiteral("Impossibile leggere la tabella %1: ").arg(tabella) +
           (definizione ? QStringLiteral("la sua definizione è in una parte del file danneggiata.")
                        : QStringLiteral("alcune sue righe sono in una parte del file danneggiata "
                                         "e non si possono leggere."));
}

// Whether the child pid, killed, has ended and waits to be waited for (given a while to).
bool finchemorto(pid_t pid) {
    const auto morto = [pid] { return statodi(pid).value(0) == "Z"; };
    for (QDeadlineTimer limite(10000); !morto() && !limite.hasExpired();)
        QThread::msleep(1);
    return morto();
}

class Lettore : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        cartella = QString::fromStdString(folder());
    }

    // What Connetti shows for the file, and the tables it lists.
    QStringList connetti(bool excel, const QString& file) {
        FormImportazione f(cartella);
        (excel ? f.option11 : f.Option10)->click();
        f.text99->setText(file);
        importa::messaggitest::pulisci();
        f.connetti();
        tabelle.clear();
        for (int i = 0; i < f.combo1->count(); ++i)
            tabelle << f.combo1->itemText(i);
        return testi();
    }

    static void connettiexcel(FormImportazione& f, const QString& file) {
        f.option11->click();
        f.text99->setText(file);
        f.connetti();
    }

    QString cartella;
    QStringList tabelle;
};

TEST_F(Lettore, AWorkbookThatCrashesTheLibraryIsRefusedAndTheWindowGoesOn) {
    const importa::messaggitest::Ambito ambito;
    const QString file = cartella + QStringLiteral("clienti.xls");
    ASSERT_TRUE(testsupport::libroclienti(file));
    const QString guasto = cartella + QStringLiteral("guasto.xls");
    ASSERT_TRUE(testsupport::librorotto(guasto));
    EXPECT_EQ(connetti(true, guasto),
              QStringList{"Il file guasto.xls non è una cartella di lavoro Excel leggibile."});
    EXPECT_TRUE(tabelle.isEmpty());
    EXPECT_EQ(connetti(true, file), QStringList{"Connessione effettuata"});
    EXPECT_EQ(tabelle, (QStringList{"Clienti", "Vuoto"}));
}

TEST_F(Lettore, AWorkbookBeyondASheetsBoundsIsRefusedAtConnect) {
    const importa::messaggitest::Ambito ambito;
    const QString file = cartella + QStringLiteral("clienti.xls");
    ASSERT_TRUE(testsupport::libroclienti(file));
    // The empty sheet's dimensions record: the high byte of its row count.
    ASSERT_TRUE(testsupport::cambiabyte(file, QByteArray("\x00\x02\x0E\x00", 4), 1, 11, '\xFF'));
    const QString lontano = cartella + QStringLiteral("lontano.xls");
    ASSERT_TRUE(testsupport::librolontano(lontano, 1));
    const struct {
        QString file, griglia;
    } casi[] = {{file, QStringLiteral("4.278.190.080 righe per 0 colonne, oltre le 1.048.576 "
                                      "righe per 16.384 colonne del foglio")},
                {lontano, QStringLiteral("65.536 righe per 256 colonne: sono 16.777.216 celle, "
                                         "oltre il limite di 10.000.000 celle del foglio")}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_EQ(connetti(true, c.file),
                  QStringList{QStringLiteral("Il file %1 non può essere aperto: le sue celle "
                                             "occupano %2")
                                  .arg(QFileInfo(c.file).fileName(), c.griglia)});
        EXPECT_TRUE(tabelle.isEmpty());
    }
}

// Files that the library opens and finds nothing in: a workbook in which freexl counts no sheet,
// a database cut short whose catalogue libmdb reads as empty. Refused at Connetti, never
// connected with nothing to choose, and the workbook in the spreadsheet's words.
TEST_F(Lettore, AFileWithNothingReadableInItIsRefusedAtConnect) {
    const importa::messaggitest::Ambito ambito;
    const QString libro = cartella + QStringLiteral("senzafogli.xls");
    ASSERT_TRUE(QFile::copy(
        QString::fromStdString((testsupport::oraclesDir() / "excel" / "clienti.xls").string()),
        libro));
    ASSERT_TRUE(testsupport::sovrascrivi(libro, 3441, QByteArray("\xFE\xFF", 2)));
    const QString nonxls =
        QStringLiteral("Il file senzafogli.xls non è una cartella di lavoro Excel leggibile.");
    const struct {
        bool excel;
        QString file, rifiuto;
    } casi[] = {
        {true, libro, nonxls},
        {false,
         campioneaccess::cambiato(cartella, QStringLiteral("troncato.mdb"),
                                  [](QByteArray& dati) { dati.truncate(12288); }),
         QStringLiteral("Il file troncato.mdb non può essere aperto: non vi si legge alcuna "
                        "tabella, è danneggiato o troncato")},
        // a byte of the system catalogue, which libmdb then reads as eight tables without a name
        {false,
         campioneaccess::cambiato(
             cartella, QStringLiteral("catalogo.mdb"),
             [](QByteArray& dati) { campioneaccess::cambia(dati, 4195, 0, ' '); }),
         QStringLiteral("Il file catalogo.mdb non può essere aperto: non vi si legge alcuna "
                        "tabella, è danneggiato o troncato")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_EQ(connetti(c.excel, c.file), QStringList{c.rifiuto});
        EXPECT_TRUE(tabelle.isEmpty());
    }
    // The spreadsheet's Apri reads the first sheet.
    const LetturaXls l = leggifoglioxls(libro, 0, [](const LetturaXls&, int, int, QVariant) {});
    EXPECT_EQ(l.rifiuto(libro), nonxls);
}

// A record whose length is not its own puts every record of its sheet after it out of step:
// freexl then reads none of the sheet's cells, or not all, without a word. Refused by both
// programs, whichever sheet it is in.
TEST_F(Lettore, ASheetWhoseRecordsAreOutOfStepIsRefused) {
    const importa::messaggitest::Ambito ambito;
    const QString sano =
        QString::fromStdString((testsupport::oraclesDir() / "excel" / "clienti.xls").string());
    const struct {
        const char* caso;
        qint64 dove;
        char era, diventa;
    } casi[] = {
        // the first sheet, which the spreadsheet opens, read as empty
        {"a record of the first sheet that runs into the second", 2147, '\x02', '\x04'},
        // the second sheet read as empty
        {"a record of the second sheet a byte short", 3289, '\x02', '\x01'},
        {"a record of the second sheet past the stream's end", 3290, '\x00', '\xA3'},
        // its last shared text lost
        {"a shared text's cell longer than its kind", 3431, '\x0A', '\x14'},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const QString libro = cartella + QStringLiteral("fuoripasso.xls");
        QFile::remove(libro);
        ASSERT_TRUE(QFile::copy(sano, libro));
        QFile file(libro);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_EQ(file.readAll().at(c.dove), c.era);
        file.close();
        ASSERT_TRUE(testsupport::sovrascrivi(libro, c.dove, QByteArray(1, c.diventa)));
        const QString nonxls =
            QStringLiteral("Il file fuoripasso.xls non è una cartella di lavoro Excel leggibile.");
        EXPECT_EQ(connetti(true, libro), QStringList{nonxls});
        EXPECT_TRUE(tabelle.isEmpty());
        const LetturaXls l = leggifoglioxls(libro, 0, [](const LetturaXls&, int, int, QVariant) {});
        EXPECT_EQ(l.rifiuto(libro), nonxls);
    }
}

// What the library would take as it stands, in the compound file's header or in a record it
// reads a text or a run of cells from: refused by both programs, never left to the library,
// which answers one way or another from one open to the next; by any path the same.
TEST_F(Lettore, AWorkbookTheReadersWalkCannotReadWholeIsRefused) {
    const importa::messaggitest::Ambito ambito;
    const QString sano =
        QString::fromStdString((testsupport::oraclesDir() / "excel" / "clienti.xls").string());
    // Runs of empty cells with a format and of numbers, which xlwt writes as one record each.
    const QString serie = cartella + QStringLiteral("serie.xls");
    ASSERT_TRUE(testsupport::scrivixlwt(
        QStringLiteral(
            "import sys, xlwt\n"
            "w = xlwt.Workbook(); s = w.add_sheet('F'); g = xlwt.easyxf('font: bold on')\n"
            "for c in range(3): s.write(1, c, None, g); s.write(2, c, c + 1)\n"
            "w.save(sys.argv[1])\n"),
        {serie}));
    const struct {
        const char* caso;
        qint64 dove;
        QByteArray era, diventa;
        bool inserie = false;
    } casi[] = {
        {"the small sectors' size", 0x20, "\x06", "\x07"},
        {"the small streams' bound", 0x39, "\x10", "\x20"},
        {"the byte order", 0x1C, "\xFE", "\xFF"},
        {"a sector size not its version's", 0x1A, "\x03", "\x04"},
        // freexl reads the text past the record
        {"a number format's length", 966, QByteArray(1, '\0'), "\x07"},
        {"a sheet's name longer than its record", 1431, "\x07", "\x40"},
        // freexl ends on it
        {"a sheet's name of no characters", 1431, "\x07", QByteArray(1, '\0')},
        // freexl names it "": the import would list it so
        {"a sheet's name that begins with a null", 1433, "C", QByteArray(1, '\0')},
        // a record of 2 bytes become a sheet's grid, which takes 14
        {"a sheet's grid shorter than its kind", 2035, QByteArray("\x0D\x00", 2),
         QByteArray("\x00\x02", 2)},
        // a shared text's cell become a text cell of its own, whose length is the text's index
        {"a text cell longer than its record", 2345, QByteArray("\xFD\x00", 2), "\x04\x02"},
        {"a run of empty cells past its record", 1813, "\x02", "\x05", true},
        {"a run of numbers past its record", 1861, "\x02", "\x05", true},
        {"a run of numbers ending before it begins", 1861, "\x02", QByteArray(1, '\0'), true},
    };
    const QString nonxls =
        QStringLiteral("Il file guasto.xls non è una cartella di lavoro Excel leggibile.");
    const QString prima = QDir::currentPath();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const QString libro = cartella + QStringLiteral("guasto.xls");
        QFile::remove(libro);
        ASSERT_TRUE(QFile::copy(c.inserie ? serie : sano, libro));
        QFile file(libro);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_EQ(file.readAll().mid(c.dove, c.era.size()), c.era);
        file.close();
        ASSERT_TRUE(testsupport::sovrascrivi(libro, c.dove, c.diventa));
        EXPECT_EQ(connetti(true, libro), QStringList{nonxls});
        EXPECT_TRUE(tabelle.isEmpty());
        ASSERT_TRUE(QDir::setCurrent(cartella));
        for (const QString& percorso : {libro, QStringLiteral("guasto.xls")}) {
            const LetturaXls l =
                leggifoglioxls(percorso, 0, [](const LetturaXls&, int, int, QVariant) {});
            EXPECT_EQ(l.rifiuto(percorso), nonxls) << percorso.toStdString();
        }
        ASSERT_TRUE(QDir::setCurrent(prima));
    }
    // The runs as written are read.
    const TabellaSorgente t = aprisorgente(true, serie)->leggi(QStringLiteral("F"));
    EXPECT_EQ(t.righe, (QList<QStringList>{{"", "", ""}, {"1", "2", "3"}}));
}

// A workbook whose sheets do not hold together as their records declare: a stream that ends at
// a later sheet's start or inside it, on which freexl reads the whole first sheet as empty; a
// sheet that declares its grid twice, the first past what the library then takes room for.
// Refused by both programs, the reader never crashing; the whole book read.
TEST_F(Lettore, AWorkbookWhoseSheetsDoNotHoldTogetherIsRefused) {
    namespace b = testsupport::biff;
    const importa::messaggitest::Ambito ambito;
    const QByteArray prima = b::numero(0, 0, 1) + b::numero(1, 0, 2);
    const QByteArray seconda = b::inizio(true, 0x0010) + b::griglia(true, 1, 1);
    const QByteArray intero =
        b::librofogli(true, {}, {{"Prima", prima, 2, 1}, {"Seconda", b::numero(0, 0, 3), 1, 1}});
    const qsizetype inizio = intero.lastIndexOf(seconda);
    ASSERT_GT(inizio, 0);
    const QByteArray grande = b::numero(0, 0, 1) + b::numero(39999, 199, 2);
    const struct {
        const char* caso;
        QByteArray flusso;
    } casi[] = {
        {"a stream that ends at the second sheet's start", intero.left(inizio)},
        {"a stream that ends inside the second sheet's start", intero.left(inizio + 10)},
        {"a sheet's grid declared a second time, smaller",
         b::librofogli(true, {}, {{"Prima", grande + b::griglia(true, 2, 1), 40000, 200}})},
        {"a sheet's grid declared a second time, larger",
         b::librofogli(true, {}, {{"Prima", prima + b::griglia(true, 40000, 200), 2, 1}})},
    };
    const QString libro = cartella + QStringLiteral("guasto.xls");
    const auto scrivi = [&](const QByteArray& flusso) {
        QFile file(libro);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(b::sheetjs(flusso, "Workbook")) > 0;
    };
    const QString nonxls =
        QStringLiteral("Il file guasto.xls non è una cartella di lavoro Excel leggibile.");
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(scrivi(c.flusso));
        EXPECT_EQ(connetti(true, libro), QStringList{nonxls});
        EXPECT_TRUE(tabelle.isEmpty());
        const LetturaXls l = leggifoglioxls(libro, 0, [](const LetturaXls&, int, int, QVariant) {});
        EXPECT_EQ(l.rifiuto(libro), nonxls);
    }
    ASSERT_TRUE(scrivi(intero));
    EXPECT_EQ(connetti(true, libro), QStringList{"Connessione effettuata"});
    EXPECT_EQ(tabelle, (QStringList{"Prima", "Seconda"}));
    const auto sorgente = aprisorgente(true, libro);
    EXPECT_EQ(sorgente->leggi(QStringLiteral("Prima")).righe, (QList<QStringList>{{"2"}}));
    EXPECT_EQ(sorgente->leggi(QStringLiteral("Seconda")).righe.size(), 0);
}

// A cell's record shorter than its kind (the rest moved into a CONTINUE record after it, or
// dropped), which freexl reads past its end: 42 shown as 463093761, an error as 1, the next
// sound cell overwritten. Refused by both programs, in an Excel 5/95 workbook as in a later one;
// the same cells whole are read as they are.
TEST_F(Lettore, ACellRecordShorterThanItsKindIsRefusedInEitherVersion) {
    namespace b = testsupport::biff;
    const importa::messaggitest::Ambito ambito;
    const QByteArray numero = b::numero(0, 0, 42), decimale = b::numero(0, 0, -1234.5);
    // 42 as an integer of 30 bits, and #NULL!
    const QByteArray rk =
        b::record(0x027E, b::le16(0) + b::le16(0) + b::le16(0) + b::le32(42 << 2 | 2));
    const QByteArray errore = b::errore(0, 0, 0x00);
    const QByteArray vuota = b::record(0x0201, b::le16(0) + b::le16(0) + b::le16(0));
    // The record cut to n bytes of data, what it loses in a CONTINUE record after it or not.
    const auto corto = [](const QByteArray& r, int n, bool seguito) {
        const QByteArray dati = r.mid(4);
        const auto tipo =
            static_cast<quint16>(static_cast<quint8>(r[0]) | static_cast<quint8>(r[1]) << 8);
        return b::record(tipo, dati.left(n)) +
               (seguito ? b::record(0x003C, dati.mid(n)) : QByteArray());
    };
    const struct {
        const char* caso;
        QByteArray cella;
        QString letto; // what the whole record reads as
    } casi[] = {
        {"a number", numero, "42"},
        {"a number with decimals", decimale, "-1234,5"},
        {"an integer (RK)", rk, "42"},
        {"an error", errore, "#NULL!"},
        {"an empty cell with a format", vuota, ""},
    };
    const QString libro = cartella + QStringLiteral("corto.xls");
    const QString nonxls =
        QStringLiteral("Il file corto.xls non è una cartella di lavoro Excel leggibile.");
    const auto scrivi = [&](bool biff8, const QByteArray& celle) {
        QFile file(libro);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(b::sheetjs(b::libro(biff8, "F", {}, celle, 2, 1),
                                     biff8 ? "Workbook" : "Book")) > 0;
    };
    for (const bool biff8 : {false, true})
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(biff8 ? "BIFF8, " : "BIFF5, ") + c.caso);
            const QByteArray dopo = b::numero(1, 0, 7); // a sound cell after it
            ASSERT_TRUE(scrivi(biff8, c.cella + dopo));
            EXPECT_EQ(connetti(true, libro), QStringList{"Connessione effettuata"});
            EXPECT_EQ(aprisorgente(true, libro)->leggi(QStringLiteral("F")).righe,
                      (QList<QStringList>{{"7"}}));
            std::map<std::pair<int, int>, QVariant> celle;
            ASSERT_EQ(leggifoglioxls(libro, 0,
                                     [&](const LetturaXls&, int r, int col, QVariant v) {
                                         celle[{r, col}] = v;
                                     })
                          .esito,
                      LetturaXls::Letto);
            EXPECT_EQ(celle[std::pair(1, 1)].toString().replace(u'.', u','), c.letto);
            for (const int n : {static_cast<int>(c.cella.size()) - 5, 1})
                for (const bool seguito : {true, false}) {
                    SCOPED_TRACE(testing::Message()
                                 << n << " bytes" << (seguito ? ", the rest continued" : ""));
                    ASSERT_TRUE(scrivi(biff8, corto(c.cella, n, seguito) + dopo));
                    EXPECT_EQ(connetti(true, libro), QStringList{nonxls});
                    EXPECT_TRUE(tabelle.isEmpty());
                    const LetturaXls l =
                        leggifoglioxls(libro, 0, [](const LetturaXls&, int, int, QVariant) {});
                    EXPECT_EQ(l.rifiuto(libro), nonxls);
                }
        }
}

// A record whose length says more than it holds swallows the records after it, which both
// walks then pass over: a cell, or the format its date is shown in, lost without a word, or
// every record after it out of step. Each kind whose length is what it holds (a row, a sheet's
// grid, a font, a text cell, a rich text cell, a formula, an array's values after it included)
// is refused by both programs grown by two bytes or by the whole record after it, in an Excel
// 5/95 workbook as in a later one; as written, every cell is read.
TEST_F(Lettore, ARecordLongerThanWhatItHoldsIsRefusedInEitherVersion) {
    namespace b = testsupport::biff;
    const importa::messaggitest::Ambito ambito;
    const auto u16 = [](const QByteArray& d, qsizetype p) {
        return static_cast<quint16>(static_cast<quint8>(d[p]) | static_cast<quint8>(d[p + 1]) << 8);
    };
    // A formula of the cell (0, 2) whose last value is 3: its tokens, then what they keep after
    // them.
    const auto formula = [](const QByteArray& gettoni, const QByteArray& dopo) {
        const double tre = 3;
        return b::record(0x0006, b::le16(0) + b::le16(2) + b::le16(0) +
                                     QByteArray(reinterpret_cast<const char*>(&tre), 8) +
                                     b::le16(0) + b::le32(0) +
                                     b::le16(static_cast<quint16>(gettoni.size())) + gettoni +
                                     dopo);
    };
    const QString libro = cartella + QStringLiteral("lungo.xls");
    for (const bool biff8 : {false, true}) {
        double uno = 1;
        const QByteArray numerouno(reinterpret_cast<const char*>(&uno), 8);
        // =SUM({1,"ab"}): an array, then SUM of one argument; the array's columns and rows less
        // one, a number and a text after the tokens.
        const QByteArray somma = formula(
            QByteArray("\x60", 1) + QByteArray(7, '\0') + QByteArray("\x42\x01\x04\x00", 4),
            QByteArray("\x01\x00\x00", 3) + QByteArray(1, 1) + numerouno + QByteArray(1, 2) +
                (biff8 ? b::le16(2) + QByteArray(1, '\0') : QByteArray(1, 2)) + "ab");
        const QByteArray quarantadue = formula(QByteArray("\x1E\x2A\x00", 3), {});
        const QByteArray riga =
            b::record(0x0208, b::le16(0) + b::le16(0) + b::le16(3) + b::le16(0x0FF) + b::le32(0) +
                                  b::le32(0x000F0100));
        const QByteArray testo = b::etichetta(biff8, 0, 1, QStringLiteral("Forlì"));
        const QByteArray ricco =
            b::record(0x00D6, b::le16(0) + b::le16(1) + b::le16(0) +
                                  (biff8 ? b::testo8(QStringLiteral("Forlì")) + b::le16(1) +
                                               b::le16(0) + b::le16(1)
                                         : b::le16(5) + QStringLiteral("Forlì").toLatin1() +
                                               QByteArray("\x01\x00\x01", 3)));
        const QByteArray carattere = b::record(
            0x0031, QByteArray("\xC8\x00\x00\x00\x08\x00\x90\x01\x00\x00\x00\x00\x00\x00", 14) +
                        (biff8 ? QByteArray("\x05\x00", 2) : QByteArray(1, 5)) + "Arial");
        // A text cell whose characters run on into a record after it (BIFF8 begins it with
        // their width).
        const QByteArray seguito =
            b::record(0x003C, (biff8 ? QByteArray(1, '\0') : QByteArray()) + "efghij");
        const QByteArray spezzato =
            b::record(0x0204, b::le16(0) + b::le16(1) + b::le16(0) + b::le16(10) +
                                  (biff8 ? QByteArray(1, '\0') : QByteArray()) + "abcd") +
            seguito;
        const QByteArray data =
            b::formato(biff8, 164, QStringLiteral("dd/mm/yyyy")) + b::xf(biff8, 164);
        const QByteArray dopo = b::numero(1, 0, 7) + b::numero(2, 0, 8); // the cells after it
        const struct {
            const char* caso;
            QByteArray globali, celle, record;
            QVariant primo, secondo; // the cells (1, 1) and (1, 2) or (1, 3) as written
        } casi[] = {
            {"a row", {}, riga + b::numero(0, 0, 5) + dopo, riga, 5.0, {}},
            {"a sheet's grid", {}, b::numero(0, 0, 5) + dopo, b::griglia(biff8, 3, 3), 5.0, {}},
            {"a text cell", {}, b::numero(0, 0, 5) + testo + dopo, testo, 5.0, "Forlì"},
            {"a rich text cell", {}, b::numero(0, 0, 5) + ricco + dopo, ricco, 5.0, "Forlì"},
            {"a text cell's last part",
             {},
             b::numero(0, 0, 5) + spezzato + dopo,
             seguito,
             5.0,
             "abcdefghij"},
            {"a formula", {}, b::numero(0, 0, 5) + quarantadue + dopo, quarantadue, 5.0, 3.0},
            {"a formula with an array", {}, b::numero(0, 0, 5) + somma + dopo, somma, 5.0, 3.0},
            // swallowing the format after it, the date shown as its number
            {"a font",
             carattere + data,
             b::numero(0, 0, 45000, 20) + dopo,
             carattere,
             "15/03/2023",
             {}},
        };
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(biff8 ? "BIFF8, " : "BIFF5, ") + c.caso);
            const QByteArray flusso = b::libro(biff8, "F", c.globali, c.celle, 3, 3);
            const qsizetype p = flusso.indexOf(c.record);
            ASSERT_GT(p, 0);
            const quint16 lunghezza = u16(flusso, p + 2);
            const qsizetype seguente = p + 4 + lunghezza;
            ASSERT_EQ(lunghezza, c.record.size() - 4);
            const auto scrivi = [&](const QByteArray& f) {
                QFile file(libro);
                return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                       file.write(b::sheetjs(f, biff8 ? "Workbook" : "Book")) > 0;
            };
            ASSERT_TRUE(scrivi(flusso));
            EXPECT_EQ(connetti(true, libro), QStringList{"Connessione effettuata"});
            std::map<std::pair<int, int>, QVariant> celle;
            const LetturaXls l =
                leggifoglioxls(libro, 0, [&](const LetturaXls&, int r, int col, QVariant v) {
                    celle[{r, col}] = v;
                });
            ASSERT_EQ(l.esito, LetturaXls::Letto) << l.rifiuto(libro).toStdString();
            EXPECT_EQ(celle[std::pair(1, 1)], c.primo);
            if (c.secondo.isValid()) {
                EXPECT_EQ(celle[std::pair(1, c.secondo.typeId() == QMetaType::Double ? 3 : 2)],
                          c.secondo);
            }
            EXPECT_EQ(celle[std::pair(2, 1)], 7.0);
            EXPECT_EQ(celle[std::pair(3, 1)], 8.0);
            const QString nonxls =
                QStringLiteral("Il file lungo.xls non è una cartella di lavoro Excel leggibile.");
            for (const int piu : {2, 4 + u16(flusso, seguente + 2)}) {
                SCOPED_TRACE(testing::Message() << piu << " bytes more");
                QByteArray lungo = flusso;
                lungo.replace(p + 2, 2, b::le16(static_cast<quint16>(lunghezza + piu)));
                ASSERT_TRUE(scrivi(lungo));
                EXPECT_EQ(connetti(true, libro), QStringList{nonxls});
                EXPECT_TRUE(tabelle.isEmpty());
                const LetturaXls guasto =
                    leggifoglioxls(libro, 0, [](const LetturaXls&, int, int, QVariant) {});
                EXPECT_EQ(guasto.rifiuto(libro), nonxls);
            }
        }
    }
}

// A shared text that declares more than the shared strings hold, which freexl reads past them,
// answering with what lies beyond or not, read after read: refused, every time. Shared strings
// that go on over many records, texts cut between them, are read whole.
TEST_F(Lettore, ASharedTextLongerThanTheSharedStringsIsRefusedEveryTime) {
    const importa::messaggitest::Ambito ambito;
    const QString oltre = cartella + QStringLiteral("oltre.xls");
    ASSERT_TRUE(
        testsupport::scrivixlwt(QStringLiteral("import sys, xlwt\n"
                                               "w = xlwt.Workbook(); s = w.add_sheet('F')\n"
                                               "s.write(0, 0, 'a' * 39); s.write(0, 1, 'bc')\n"
                                               "w.save(sys.argv[1])\n"),
                                {oltre}));
    QFile file(oltre);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The second text's length (2) and form (a byte a character), right after the first.
    ASSERT_EQ(file.readAll().mid(1484, 5), QByteArray("aa\x02\x00\x00", 5));
    file.close();
    ASSERT_TRUE(testsupport::sovrascrivi(oltre, 1485, QByteArray("\xFE\xFF\xFF\xFF", 4)));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(connetti(true, oltre),
                  QStringList{"Il file oltre.xls non è una cartella di lavoro Excel leggibile."});

    const QString lunghi = cartella + QStringLiteral("lunghi.xls");
    ASSERT_TRUE(testsupport::scrivixlwt(
        QStringLiteral("import sys, xlwt\n"
                       "w = xlwt.Workbook(encoding='utf-8'); s = w.add_sheet('F')\n"
                       "for r in range(3000):\n"
                       "    s.write(r, 0, 'testo %d ' % r + 'x' * (r % 50) + ('€' * (r % 3)))\n"
                       "w.save(sys.argv[1])\n"),
        {lunghi}));
    const TabellaSorgente t = aprisorgente(true, lunghi)->leggi(QStringLiteral("F"));
    ASSERT_EQ(t.righe.size(), 2999);
    for (int r = 1; r < 3000; ++r)
        ASSERT_EQ(t.righe[r - 1].value(0),
                  QStringLiteral("testo %1 ").arg(r) + QString(r % 50, u'x') + QString(r % 3, u'€'))
            << r;
}

// Shared strings that do not hold what they declare, though every cell's text is among those
// they hold: refused by both programs, as the walk cannot read them whole; the same strings
// whole are read.
TEST_F(Lettore, SharedStringsThatDoNotHoldWhatTheyDeclareAreRefused) {
    namespace b = testsupport::biff;
    const importa::messaggitest::Ambito ambito;
    const QByteArray celle = b::condiviso(0, 0, 0) + b::condiviso(1, 0, 1);
    const QByteArray intere = b::sst({"Nome", "Rossi"});
    // The count of distinct texts, at 8 of the record after its kind, its length and the count
    // of all texts.
    const auto conta = [&](quint32 unici) {
        return QByteArray(intere).replace(8, 4, b::le32(unici));
    };
    const struct {
        const char* caso;
        QByteArray sst;
    } casi[] = {
        {"a text more than they hold", conta(3)},
        {"the last text longer than they hold", QByteArray(intere).replace(19, 1, "\x06")},
    };
    const QString libro = cartella + QStringLiteral("condivisi.xls");
    const auto scrivi = [&](const QByteArray& sst) {
        QFile file(libro);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(b::sheetjs(b::libro(true, "F", sst, celle, 2, 1), "Workbook")) > 0;
    };
    ASSERT_EQ(intere.mid(19, 3), QByteArray("\x05\x00\x00", 3)); // "Rossi"'s length and width
    const QString nonxls =
        QStringLiteral("Il file condivisi.xls non è una cartella di lavoro Excel leggibile.");
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(scrivi(c.sst));
        EXPECT_EQ(connetti(true, libro), QStringList{nonxls});
        EXPECT_TRUE(tabelle.isEmpty());
        const LetturaXls l = leggifoglioxls(libro, 0, [](const LetturaXls&, int, int, QVariant) {});
        EXPECT_EQ(l.rifiuto(libro), nonxls);
    }
    ASSERT_TRUE(scrivi(intere));
    EXPECT_EQ(connetti(true, libro), QStringList{"Connessione effettuata"});
    const TabellaSorgente t = aprisorgente(true, libro)->leggi(QStringLiteral("F"));
    EXPECT_EQ(t.intestazioni, QStringList{"Nome"});
    EXPECT_EQ(t.righe, (QList<QStringList>{{"Rossi"}}));
}

// What the compound file declares is held to the file: a readable workbook is read.
TEST_F(Lettore, AWorkbookWhoseRootDeclaresMoreThanTheFileIsRead) {
    const importa::messaggitest::Ambito ambito;
    const QString file = cartella + QStringLiteral("radice.xls");
    ASSERT_TRUE(testsupport::libroclienti(file));
    ASSERT_TRUE(testsupport::radicedichiara(file, 1'900'000'000));
    EXPECT_EQ(connetti(true, file), QStringList{"Connessione effettuata"});
    EXPECT_EQ(tabelle, (QStringList{"Clienti", "Vuoto"}));
    EXPECT_EQ(aprisorgente(true, file)->leggi(QStringLiteral("Clienti")).righe.size(), 2);
}

TEST_F(Lettore, NumbersThatAreNoneReadAsTheirError) {
    const QString file = cartella + QStringLiteral("infiniti.xls");
    ASSERT_TRUE(testsupport::scrivixlwt(
        QStringLiteral("import sys, xlwt\n"
                       "w = xlwt.Workbook(); s = w.add_sheet('Numeri')\n"
                       "for c, v in enumerate([float('nan'), float('inf'), float('-inf'), 2.5,\n"
                       "                       1e20]):\n"
                       "    s.write(0, c, 'C%d' % c); s.write(1, c, v)\n"
                       "w.save(sys.argv[1])\n"),
        {file}));
    const TabellaSorgente t = aprisorgente(true, file)->leggi(QStringLiteral("Numeri"));
    ASSERT_EQ(t.righe.size(), 1);
    EXPECT_EQ(t.righe[0], (QStringList{"#NUM!", "#NUM!", "#NUM!", "2,5", "1e+20"}));
}

// Cells that hold an error, as gnumeric writes them, come into the grid as the error's text,
// as a formula's error and a number that is none do: what lands in a field is what the user
// sees in the file.
TEST_F(Lettore, ErrorCellsReadAsTheirErrors) {
    namespace b = testsupport::biff;
    QByteArray celle;
    for (quint16 c = 0; c < 7; ++c)
        celle += b::etichetta(true, 0, c, QStringLiteral("C%1").arg(c));
    celle += b::errori(1);
    const QString file = cartella + QStringLiteral("errori.xls");
    QFile scritto(file);
    ASSERT_TRUE(scritto.open(QIODevice::WriteOnly));
    ASSERT_GT(scritto.write(b::sheetjs(b::libro(true, "Errori", {}, celle, 2, 7), "Workbook")), 0);
    scritto.close();
    const TabellaSorgente t = aprisorgente(true, file)->leggi(QStringLiteral("Errori"));
    ASSERT_EQ(t.righe.size(), 1);
    EXPECT_EQ(t.righe[0],
              (QStringList{"#N/A", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#NULL!"}));
}

// A file that is not one to read says so at Connetti, whichever the kind chosen.
TEST_F(Lettore, AFileThatIsNoRegularOneIsRefusedForWhatItIs) {
    const importa::messaggitest::Ambito ambito;
    ASSERT_EQ(mkfifo(QFile::encodeName(cartella + "tubo.xls").constData(), 0600), 0);
    ASSERT_EQ(mkfifo(QFile::encodeName(cartella + "tubo.mdb").constData(), 0600), 0);
    ASSERT_TRUE(QDir(cartella).mkdir("cartella.xls"));
    ASSERT_TRUE(QDir(cartella).mkdir("cartella.mdb"));
    const struct {
        bool excel;
        const char *nome, *messaggio;
    } casi[] = {
        {true, "tubo.xls", "non può essere aperto: non è un file ordinario"},
        {false, "tubo.mdb", "non può essere aperto: non è un file ordinario"},
        {true, "cartella.xls", "non può essere aperto: è una cartella"},
        {false, "cartella.mdb", "non può essere aperto: è una cartella"},
        {false, "manca.mdb", "non può essere aperto: file inesistente"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(connetti(c.excel, cartella + c.nome),
                  QStringList{QStringLiteral("Il file %1%2 %3")
                                  .arg(cartella, c.nome, QString::fromUtf8(c.messaggio))});
        EXPECT_TRUE(tabelle.isEmpty());
    }
}

// A reader program that is missing or may not be run is said for what it is, and the file is
// not called unreadable for it.
TEST_F(Lettore, AReaderThatCannotStartIsSaid) {
    if (testsupport::lettore() == testsupport::Lettore::Presente)
        return testsupport::rieseguisenzalettore();
    const importa::messaggitest::Ambito ambito;
    const QString motivo = testsupport::motivosenzalettore(testsupport::lettore());
    const QString file = cartella + QStringLiteral("clienti.xls");
    ASSERT_TRUE(testsupport::libroclienti(file));
    EXPECT_EQ(connetti(true, file),
              QStringList{"Il file clienti.xls non può essere aperto: " + motivo});
    EXPECT_EQ(connetti(false, campione()),
              QStringList{"Il file nwind.mdb non può essere aperto: " + motivo});
}

// The workbook stays open in its reader from Connetti to the sheets chosen, but a file changed
// meanwhile is read as it is now.
TEST_F(Lettore, ASheetChosenAfterTheFileChangedShowsItAsItIs) {
    const importa::messaggitest::Ambito ambito;
    const QString file = cartella + QStringLiteral("clienti.xls");
    ASSERT_TRUE(testsupport::libroclienti(file));
    FormImportazione f(cartella);
    connettiexcel(f, file);
    f.combo1->setCurrentIndex(f.combo1->findText(QStringLiteral("Clienti")));
    f.sceglitabella();
    EXPECT_EQ(f.Grid1->testo(1, 0), QStringLiteral("Rossi Mario"));
    // The shared text's first letter, in the file's single-byte form.
    ASSERT_TRUE(testsupport::cambiabyte(file, "Rossi Mario", 0, 0, 'B'));
    f.sceglitabella();
    EXPECT_EQ(f.Grid1->testo(1, 0), QStringLiteral("Bossi Mario"));
    EXPECT_EQ(f.Grid1->testo(0, 0), QStringLiteral("Studio Bianchi & C."));
    // A workbook whose sheets are others now.
    ASSERT_TRUE(testsupport::librolontano(file, 0));
    importa::messaggitest::pulisci();
    f.sceglitabella();
    EXPECT_EQ(
        testi(),
        QStringList{"Impossibile leggere il foglio Clienti: non è più nel file clienti.xls."});
}

// The reader that keeps the workbook open killed while it waits for the next sheet: the sheet
// is read afresh, and the request written to the reader gone does not end the program.
TEST_F(Lettore, ASheetChosenAfterTheKeptReaderDiedIsReadAfresh) {
    const importa::messaggitest::Ambito ambito;
    const QString file = cartella + QStringLiteral("clienti.xls");
    ASSERT_TRUE(testsupport::libroclienti(file));
    FormImportazione f(cartella);
    connettiexcel(f, file);
    const auto figli = figlidi(getpid());
    ASSERT_EQ(figli.size(), 1u);
    ASSERT_EQ(kill(figli.front(), SIGKILL), 0);
    // Gone, not yet waited for: its end of the requests closed.
    ASSERT_TRUE(finchemorto(figli.front()));
    importa::messaggitest::pulisci();
    // As in the import program, where nothing sets SIGPIPE aside (QProcess, here, does).
    const auto prima = signal(SIGPIPE, SIG_DFL);
    f.combo1->setCurrentIndex(f.combo1->findText(QStringLiteral("Clienti")));
    f.sceglitabella();
    signal(SIGPIPE, prima);
    EXPECT_TRUE(testi().isEmpty());
    EXPECT_EQ(f.Grid1->rowCount(), 2);
    EXPECT_EQ(f.Grid1->testo(1, 0), QStringLiteral("Rossi Mario"));
}

TEST_F(Lettore, AnAccessTableThatLosesRowsIsRefusedAndTheOthersRead) {
    using campioneaccess::byte;
    const importa::messaggitest::Ambito ambito;
    const struct {
        const char* caso;
        std::function<void(QByteArray&)> cambia;
        QString tabella;
        bool definizione = false; // what is damaged is the table's definition, not its rows
    } casi[] = {
        // libmdb warns and gives 813 of its 830 rows
        {"a page of Orders zeroed",
         [](QByteArray& dati) { dati.replace(543 * 2048, 2048, QByteArray(2048, '\0')); },
         QStringLiteral("Orders")},
        // without a word: the rows read are fewer than its definition says
        {"a bit of Order Details", campioneaccess::perdeduerighe, QStringLiteral("Order Details")},
        // the column count of the row 10295 | 56 | 30,40 | 4 | 0, which libmdb gives as five
        // empty cells
        {"a row's column count", byte(856888, '\x05', '\x45'), QStringLiteral("Order Details")},
        // where a row of Orders says its variable values end, moved into its null mask: libmdb
        // gives its ShipCountry with the row's own bytes after it
        {"the end of a row's values", byte(819189, '\x8E', '\x98'), QStringLiteral("Orders")},
        // a bit of a row of Orders' null mask: its CustomerID, whose five characters are still
        // between its offsets, given as empty
        {"a variable column null with a value", byte(1113230, '\xFF', '\xFD'),
         QStringLiteral("Orders")},
        // where a row of Orders says its ShipName ends, moved past the values after it: libmdb
        // gives ShipName with them and ShipAddress, which then ends before it begins, as empty
        {"an offset that runs backwards", byte(1113000, '\x44', '\x64'), QStringLiteral("Orders")},
        // ShipCountry's place among the variable columns, empty in every row for libmdb
        {"a column's definition", byte(919888, '\x06', '\x26'), QStringLiteral("Orders"), true},
        // The row 11020 | OTTIK | 2 | … | Germany of Orders, whose bytes libmdb otherwise
        // takes as they come:
        // its count of variable columns lowered: ShipRegion to ShipCountry given as empty
        {"a row's count of variable columns", byte(1110435, '\x07', '\x03'),
         QStringLiteral("Orders")},
        // its count of columns lowered: ShipVia and Freight given as empty
        {"a row's column count lowered", byte(1110325, '\x0E', '\x0C'), QStringLiteral("Orders")},
        // where CustomerID ends moved on, still in order: "OTTIKOtti" for "OTTIK"
        {"a text longer than its column", byte(1110433, '\x32', '\x36'), QStringLiteral("Orders")},
        // where CustomerID begins moved back, into Freight
        {"a text that begins among the fixed values", byte(1110434, '\x2D', '\x29'),
         QStringLiteral("Orders")},
        // where CustomerID begins moved on: "TIK" for "OTTIK"
        {"a text that begins after the fixed values end", byte(1110434, '\x2D', '\x2F'),
         QStringLiteral("Orders")},
        // Orders' definition counting 13 columns for its 14: libmdb takes the last column's
        // definition for the names, every heading blank, and drops ShipCountry
        {"a definition's column count lowered", byte(919577, '\x0E', '\x0D'),
         QStringLiteral("Orders"), true},
        // Orders' definition counting its 830 rows as 831, 829 or none, its rows all whole: its
        // count, not a row, is damaged
        {"a definition's count of rows raised", byte(919564, '\x3E', '\x3F'),
         QStringLiteral("Orders"), true},
        {"a definition's count of rows lowered", byte(919564, '\x3E', '\x3D'),
         QStringLiteral("Orders"), true},
        {"a definition's count of rows made none",
         [](QByteArray& dati) {
             campioneaccess::cambia(dati, 919564, '\x3E', '\0');
             campioneaccess::cambia(dati, 919565, '\x03', '\0');
         },
         QStringLiteral("Orders"), true},
        // its count of indexes, 10, raised, and of those with keys of their own, 7, changed (one
        // index fewer is read as the table is: that index, a relationship's, is no part of it)
        {"a definition's count of indexes raised", byte(919579, '\x0A', '\x0B'),
         QStringLiteral("Orders"), true},
        {"a definition's count of keyed indexes raised", byte(919583, '\x07', '\x08'),
         QStringLiteral("Orders"), true},
        {"a definition's count of keyed indexes lowered", byte(919583, '\x07', '\x06'),
         QStringLiteral("Orders"), true},
        // the first row of Order Details counting 4 columns, Discount's bytes still in it:
        // Discount given as empty
        {"a fixed column dropped by a row's column count", byte(856040, '\x05', '\x04'),
         QStringLiteral("Order Details")},
        // a row of Products counting 9 columns: its Discontinued, a yes that is its bit of the
        // null mask alone, given as no
        {"a yes/no column dropped by a row's column count", byte(1167046, '\x0A', '\x09'),
         QStringLiteral("Products")},
        // the null mask's bit of OrderID, of the primary key, in that row of Order Details:
        // given as empty
        {"a column of the primary key null", byte(856063, '\x1F', '\x1E'),
         QStringLiteral("Order Details")},
        // the bit of its UnitPrice, no key but required by the table's properties
        {"a required column null", byte(856063, '\x1F', '\x1B'), QStringLiteral("Order Details")},
        // Column entries that contradict themselves or the rows' layout, which libmdb reads as
        // they say: Discount, a single of 4 bytes, said a double, 6.578e-313 for 0 in every row
        {"a column's kind other than its size", byte(850059, '\x06', '\x07'),
         QStringLiteral("Order Details"), true},
        // EmployeeID of Orders said a text, still fixed: its number's bytes given as characters
        {"a fixed column of a variable kind", byte(919687, '\x04', '\x0A'),
         QStringLiteral("Orders"), true},
        // a variable column said fixed: ShipName read from the fixed values' bytes
        {"a variable column said fixed", byte(919795 + 13, '\x42', '\x43'),
         QStringLiteral("Orders"), true},
        // Quantity a fixed column of no bytes
        {"a fixed column of size 0", byte(850041 + 16, '\x02', '\0'),
         QStringLiteral("Order Details"), true},
        // where UnitPrice begins moved on a byte, over Quantity; where Discount, the last,
        // begins moved on a byte, past the row's fixed values
        {"a fixed column's offset over the next", byte(850023 + 14, '\x08', '\x09'),
         QStringLiteral("Order Details"), true},
        {"the last fixed column's offset moved on", byte(850059 + 14, '\x12', '\x13'),
         QStringLiteral("Order Details"), true},
        // ShipVia's moved back a byte, into ShippedDate
        {"a fixed column's offset moved back", byte(919759 + 14, '\x20', '\x1F'),
         QStringLiteral("Orders"), true},

    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        FormImportazione f(cartella);
        f.text99->setText(
            campioneaccess::cambiato(cartella, QStringLiteral("danneggiato.mdb"), c.cambia));
        f.connetti();
        importa::messaggitest::pulisci();
        f.combo1->setCurrentIndex(f.combo1->findText(c.tabella));
        f.sceglitabella();
        EXPECT_EQ(testi(), QStringList{guasta(c.tabella, c.definizione)});
        EXPECT_EQ(f.Grid1->columnCount(), 0); // nothing of it shown
        importa::messaggitest::pulisci();
        f.combo1->setCurrentIndex(f.combo1->findText(QStringLiteral("Customers")));
        f.sceglitabella();
        EXPECT_TRUE(testi().isEmpty());
        EXPECT_EQ(f.Grid1->rowCount(), 91);
    }
}

// What libmdb makes of a damaged catalogue without a word, or would take for ever over: refused
// at Connetti, as a catalogue that cannot be read, or read when what is damaged is nothing the
// programs read.
TEST_F(Lettore, ACatalogueThatCannotBeReadWholeIsRefusedAtConnect) {
    using campioneaccess::byte;
    const importa::messaggitest::Ambito ambito;
    const QString illeggibile =
        QStringLiteral("Il file catalogo.mdb non è un database Access leggibile.");
    const QStringList tutte = {"Order Details", "Orders",    "Products",  "Shippers",
                               "Categories",    "Customers", "Employees", "Suppliers"};
    const struct {
        const char* caso;
        std::function<void(QByteArray&)> cambia;
        QString messaggio;
        QStringList tabelle;
    } casi[] = {
        // a page of it whose count of rows reads 0: libmdb lists four of the eight tables
        {"a page's count of rows", byte(45064, '\x1F', '\0'), illeggibile, {}},
        // the length of the block that names a table's properties made 0: libmdb steps on it
        // for ever
        {"a table's properties' block of no length", byte(1484878, '\xAC', '\0'), illeggibile, {}},
        // the length of the description of Categories' CategoryName made 255, past the 121
        // bytes left of its column's block: libmdb takes it and steps past the block, the
        // column's other properties (Required among them) lost
        {"a table's property longer than its block",
         byte(1485154, '\x1E', '\xFF'),
         illeggibile,
         {}},
        // the same in an object that is no table, whose properties neither program reads
        {"another object's properties' block of no length", byte(1225336, '\x13', '\0'),
         QStringLiteral("Connessione effettuata"), tutte},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const QString file =
            campioneaccess::cambiato(cartella, QStringLiteral("catalogo.mdb"), c.cambia);
        EXPECT_EQ(connetti(false, file), QStringList{c.messaggio});
        EXPECT_EQ(tabelle, c.tabelle);
    }
}

// Tables of an Access 2000 database, whose definitions number their columns a second time from
// 1: read as made, and refused naming the table where libmdb would lose values in silence.
TEST_F(Lettore, AnAccess2000TableThatLosesValuesIsRefused) {
    using namespace basejet4;
    const auto testo = [](const char* t) { return std::optional<QString>(QString::fromUtf8(t)); };
    std::vector<Colonna> nove;
    Riga valori;
    for (char c = 'A'; c <= 'I'; ++c) {
        nove.push_back({QString(QLatin1Char(c)), Lungo});
        valori.push_back(QString::number(c - 'A' + 1));
    }
    const std::vector<Tabella> tabelle = {
        {QStringLiteral("Clienti"),
         {{QStringLiteral("Codice"), Lungo},
          {QStringLiteral("Nome"), Testo},
          {QStringLiteral("Fido"), Lungo},
          {QStringLiteral("Città"), Testo}},
         {{testo("1"), testo("Rossi"), testo("10"), testo("Forlì")},
          {testo("2"), testo("Bianchi"), std::nullopt, testo("Cesena")}},
         0},
        {QStringLiteral("Valori"), nove, {valori}},
    };
    std::vector<Posto> posti;
    const QByteArray sano = database(tabelle, &posti);
    const auto scritto = [&](const QString& nome, const QByteArray& dati) {
        const QString file = cartella + nome;
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(dati), dati.size());
        return file;
    };
    {
        const auto sorgente = aprisorgente(false, scritto(QStringLiteral("sano.mdb"), sano));
        ASSERT_EQ(sorgente->tabelle(), (QStringList{"Clienti", "Valori"}));
        const TabellaSorgente clienti = sorgente->leggi(QStringLiteral("Clienti"));
        EXPECT_EQ(clienti.intestazioni, (QStringList{"Codice", "Nome", "Fido", "Città"}));
        EXPECT_EQ(clienti.righe, (QList<QStringList>{{"1", "Rossi", "10", "Forlì"},
                                                     {"2", "Bianchi", "", "Cesena"}}));
        EXPECT_EQ(sorgente->leggi(QStringLiteral("Valori")).righe,
                  (QList<QStringList>{{"1", "2", "3", "4", "5", "6", "7", "8", "9"}}));
    }
    using campioneaccess::byte;
    const auto [inizio, lunghezza] = posti[0].righe[0];
    const int clienti = posti[0].definizione;
    const struct {
        const char* caso;
        std::function<void(QByteArray&)> cambia;
        QString tabella;
        bool definizione = false;
    } casi[] = {
        // the first row's count of variable columns, 2 lowered to 1: its Città, the last
        // column, given as empty
        {"a row's count of variable columns", byte(inizio + lunghezza - 3, '\x02', '\x01'),
         QStringLiteral("Clienti")},
        // the count of Valori's columns, 9 lowered to 8 in its row, which still holds I's four
        // bytes and a null mask of two: libmdb reads the mask's second byte for it, and gives B
        // to H as empty
        {"a fixed value dropped by a row's column count",
         byte(posti[1].righe[0].first, '\x09', '\x08'), QStringLiteral("Valori")},
        // Valori's definition counting 8 columns for its 9: I's definition read as the names
        {"a definition's column count lowered", byte(posti[1].definizione + 45, '\x09', '\x08'),
         QStringLiteral("Valori"), true},
        // Clienti's definition counting 2,130,706,433 indexes for its one, and going on on
        // its own page: libmdb takes index after index until the reader's memory is spent
        {"a count of indexes past any table's",
         [=](QByteArray& dati) {
             campioneaccess::cambia(dati, clienti + 50, '\0', '\x7F');
             campioneaccess::cambia(dati, clienti + 4, '\0', static_cast<char>(clienti / pagina));
         },
         QStringLiteral("Clienti"), true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        QByteArray dati = sano;
        c.cambia(dati);
        const auto sorgente = aprisorgente(false, scritto(QStringLiteral("danneggiato.mdb"), dati));
        try {
            sorgente->leggi(c.tabella);
            ADD_FAILURE() << "read";
        } catch (const ErroreSorgente& e) {
            EXPECT_EQ(e.testo(), guasta(c.tabella, c.definizione));
        }
    }
}

// A digest of every cell of t, its header first.
QByteArray impronta(const TabellaSorgente& t) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(t.intestazioni.join(u'\t').toUtf8());
    for (const QStringList& riga : t.righe)
        h.addData(QByteArray("\n") + riga.join(u'\t').toUtf8());
    return h.result().toHex().left(16);
}

// What the checks of a table's rows and columns refuse is never in a sound table: every table
// of the sample reads as it always has, cell by cell.
TEST_F(Lettore, EveryTableOfTheSoundSampleReadsAsItAlwaysHas) {
    const struct {
        const char* tabella;
        int righe;
        QByteArray impronta;
    } casi[] = {
        {"Order Details", 2155, "2b3b50b33c2b656d"}, {"Orders", 830, "cbc5f198056df821"},
        {"Products", 77, "feb69660bb5136d3"},        {"Shippers", 3, "ec10780eba05cdc4"},
        {"Categories", 8, "0123c2a0253b4676"},       {"Customers", 91, "a31ef1b8ae56c2b5"},
        {"Employees", 9, "c39d0cee3b73d746"},        {"Suppliers", 29, "e99dec85eab41f9c"},
    };
    const auto sorgente = aprisorgente(false, campione());
    QStringList tabelle;
    for (const auto& c : casi)
        tabelle << QString::fromUtf8(c.tabella);
    ASSERT_EQ(sorgente->tabelle(), tabelle);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.tabella);
        try {
            const TabellaSorgente t = sorgente->leggi(QString::fromUtf8(c.tabella));
            EXPECT_EQ(t.righe.size(), c.righe);
            EXPECT_EQ(impronta(t), c.impronta);
        } catch (const ErroreSorgente& e) {
            ADD_FAILURE() << e.testo().toStdString();
        }
    }
}

// The program that started the reader killed while its reader is held at a known point:
// whether the reader ended with it. dopopronto runs once the program is ready to read, before it
// is told to; trova waits for the reader to be where it must be found and answers its pid.
bool finiscecolgenitore(const QStringList& argomenti, const std::function<void()>& dopopronto,
                        const std::function<pid_t(QProcess&, pid_t)>& trova) {
    // Orphans come to this process, which can then wait for them.
    EXPECT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    QProcess genitore;
    genitore.start(QStringLiteral(TARVO_GENITORE), argomenti);
    EXPECT_TRUE(genitore.waitForStarted());
    const pid_t pid = static_cast<pid_t>(genitore.processId());
    EXPECT_TRUE(genitore.waitForReadyRead(30000)) << genitore.readAllStandardError().toStdString();
    EXPECT_EQ(genitore.readLine(), "pronto\n");
    dopopronto();
    genitore.write("\n");
    EXPECT_TRUE(genitore.waitForBytesWritten());
    const pid_t lettore = trova(genitore, pid);
    EXPECT_NE(lettore, 0) << genitore.readAllStandardError().toStdString();
    kill(pid, SIGSTOP);
    kill(pid, SIGKILL);
    genitore.waitForFinished();
    bool finito = false;
    for (QDeadlineTimer limite(20000); lettore != 0 && !finito && !limite.hasExpired();) {
        finito = waitpid(lettore, nullptr, WNOHANG) == lettore;
        if (!finito) QThread::msleep(10);
    }
    if (lettore != 0 && !finito) {
        kill(lettore, SIGKILL);
        waitpid(lettore, nullptr, 0);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    return finito;
}

// The program that started the reader killed while the reader writes its answer, which the
// program no longer reads: the reader must not wait on it for ever. The answer (some megabytes
// of cells) is more than its pipe holds, so the reader is still writing once the program has
// taken its first cell and stopped.
TEST_F(Lettore, TheReaderEndsWithTheProgramThatStartedIt) {
    const QString file = cartella + QStringLiteral("grande.xls");
    ASSERT_TRUE(testsupport::scrivixlwt(QStringLiteral("import sys, xlwt\n"
                                                       "w = xlwt.Workbook(); s = w.add_sheet('F')\n"
                                                       "for r in range(3000):\n"
                                                       "    for c in range(10):\n"
                                                       "        s.write(r, c, 'x' * 100)\n"
                                                       "w.save(sys.argv[1])\n"),
                                        {file}));
    const auto allaprimacella = [](QProcess& genitore, pid_t pid) -> pid_t {
        while (!genitore.canReadLine())
            if (!genitore.waitForReadyRead(60000)) return 0;
        if (genitore.readLine() != "risponde\n") return 0;
        const auto figli = figlidi(pid);
        if (figli.size() != 1) return 0;
        // Not yet waited for, and not ended: its answer cannot have gone whole.
        EXPECT_NE(statodi(figli.front()).value(0), "Z");
        return figli.front();
    };
    EXPECT_TRUE(finiscecolgenitore(
        {file}, [] {}, allaprimacella));
}

// Killed while the reader writes nothing, held inside the library (here opening a file that
// never comes: a named pipe nobody writes): it ends all the same, not at its next write.
TEST_F(Lettore, TheReaderEndsWithTheProgramThatStartedItWhileItReads) {
    const QString file = cartella + QStringLiteral("attesa.mdb");
    ASSERT_TRUE(QFile::copy(campione(), file));
    const auto inattesa = [&] {
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    };
    // The reader program itself, asleep in an open: the library's of the file.
    const auto nellapertura = [](pid_t lettore) {
        const QString proc = QStringLiteral("/proc/%1/").arg(lettore);
        QFile chiamata(proc + QStringLiteral("syscall"));
        if (!QFileInfo(proc + QStringLiteral("exe")).symLinkTarget().endsWith(u"/lettorefile") ||
            !chiamata.open(QIODevice::ReadOnly))
            return false;
        return chiamata.readAll().split(' ').value(0) == QByteArray::number(SYS_openat) &&
               statodi(lettore).value(0) == "S";
    };
    // Asleep there until the test ends it: found whenever it is looked for.
    const auto fermo = [&](QProcess&, pid_t pid) -> pid_t {
        for (QDeadlineTimer limite(30000); !limite.hasExpired(); QThread::msleep(1)) {
            const auto figli = figlidi(pid);
            if (!figli.empty() && nellapertura(figli.front())) return figli.front();
        }
        return 0;
    };
    EXPECT_TRUE(finiscecolgenitore({file, QStringLiteral("Order Details")}, inattesa, fermo));
}

// The reader is a process of its own: a file the program holds open does not reach it, and the
// memory the program has taken does not count against the reader's limit.
TEST_F(Lettore, NothingOfTheProgramReachesTheReader) {
    const QString segno = cartella + QStringLiteral("aperto.txt");
    const int aperto = open(QFile::encodeName(segno).constData(), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(aperto, 0);
    // More address space than the reader may have.
    const size_t riserva = 1200ULL << 20;
    void* memoria =
        mmap(nullptr, riserva, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(memoria, MAP_FAILED);

    // The reader's open files, looked at while it reads.
    std::atomic<bool> fine = false;
    QStringList descrittori;
    std::thread osservatore([&] {
        const pid_t io = getpid();
        while (!fine && descrittori.isEmpty())
            for (const pid_t figlio : figlidi(io)) {
                // Until its exec the child still holds this program's descriptors, which the
                // exec closes: only the reader program itself counts.
                if (!QFileInfo(QStringLiteral("/proc/%1/exe").arg(figlio))
                         .symLinkTarget()
                         .endsWith(QStringLiteral("/lettorefile")))
                    continue;
                const QString cartellafd = QStringLiteral("/proc/%1/fd").arg(figlio);
                for (const QString& fd : QDir(cartellafd).entryList(QDir::System)) {
                    char bersaglio[4096];
                    const ssize_t n =
                        readlink(QFile::encodeName(cartellafd + u'/' + fd).constData(), bersaglio,
                                 sizeof bersaglio);
                    if (n > 0) descrittori << QFile::decodeName(QByteArray(bersaglio, n));
                }
            }
    });
    std::vector<qsizetype> righe;
    for (int i = 0; i < 50 && descrittori.isEmpty(); ++i) {
        try {
            righe.push_back(aprisorgente(false, campione())
                                ->leggi(QStringLiteral("Order Details"))
                                .righe.size());
        } catch (const ErroreSorgente& e) {
            ADD_FAILURE() << e.testo().toStdString();
            break;
        }
    }
    fine = true;
    osservatore.join();
    munmap(memoria, riserva);
    close(aperto);

    ASSERT_FALSE(righe.empty());
    for (const qsizetype n : righe)
        EXPECT_EQ(n, 2155);
    ASSERT_FALSE(descrittori.isEmpty());
    for (const QString& d : descrittori)
        EXPECT_TRUE(d == QStringLiteral("/dev/null") || d.startsWith(QStringLiteral("pipe:")) ||
                    d.startsWith(QStringLiteral("socket:")) ||
                    QFileInfo(d) == QFileInfo(campione()))
            << d.toStdString();
    EXPECT_FALSE(descrittori.contains(QFileInfo(segno).absoluteFilePath()));
}

// The reader started ahead: a read takes it and leaves another waiting; one gone before it was
// asked is passed over, never a refusal of a sound file; and none stays when it is no longer
// wanted.
TEST_F(Lettore, AReaderStartedAheadIsTakenOrReplaced) {
    struct Pronto {
        Pronto() { lettorepronto(); }
        ~Pronto() { lettorepronto(false); }
    } pronto;
    // Each read as the window does it, then the program back to its events.
    const auto righe = [] {
        const auto n =
            aprisorgente(false, campione())->leggi(QStringLiteral("Order Details")).righe.size();
        QCoreApplication::processEvents();
        return n;
    };
    const auto prima = figlidi(getpid());
    ASSERT_EQ(prima.size(), 1u);
    EXPECT_EQ(righe(), 2155);
    const auto dopo = figlidi(getpid());
    ASSERT_EQ(dopo.size(), 1u);
    EXPECT_NE(dopo.front(), prima.front());

    ASSERT_EQ(kill(dopo.front(), SIGKILL), 0);
    ASSERT_TRUE(finchemorto(dopo.front()));
    EXPECT_EQ(righe(), 2155);
    EXPECT_EQ(figlidi(getpid()).size(), 1u); // the one killed waited for, another waiting

    lettorepronto(false);
    EXPECT_TRUE(figlidi(getpid()).empty());
}

// A request to the workbook kept open is read a block at a time: one as long as a request may be
// is answered and the reader goes on, one longer ends it.
TEST_F(Lettore, AKeptWorkbookAnswersRequestsUpToTheirBound) {
    const QString file = cartella + QStringLiteral("clienti.xls");
    ASSERT_TRUE(testsupport::libroclienti(file));
    CartellaXls libro(file);
    ASSERT_EQ(libro.fogli().esito, LetturaXls::Letto);
    int celle = 0;
    const CellaXls conta = [&celle](const LetturaXls&, int, int, QVariant) { ++celle; };
    ASSERT_EQ(libro.foglio(QStringLiteral("Clienti"), conta).esito, LetturaXls::Letto);
    const int unavolta = celle;
    ASSERT_GT(unavolta, 0);
    EXPECT_EQ(libro.foglio(QString(massimarichiesta, u'x'), conta).esito, LetturaXls::NonXls);
    EXPECT_EQ(libro.foglio(QStringLiteral("Clienti"), conta).esito, LetturaXls::Letto);
    EXPECT_EQ(celle, 2 * unavolta);
    EXPECT_EQ(libro.foglio(QString(massimarichiesta + 1, u'x'), conta).esito,
              LetturaXls::Illeggibile);
    // The reader is gone.
    EXPECT_EQ(libro.foglio(QStringLiteral("Clienti"), conta).esito, LetturaXls::Illeggibile);
    EXPECT_EQ(celle, 2 * unavolta);
}

// A stand-in for the reader (finto/main.cpp), whose answers the test writes: what the import
// makes of an Access answer that is not whole, and of one that does not come in its time.
class LettoreFinto : public Lettore {
protected:
    void SetUp() override {
        Lettore::SetUp();
        impostaprogrammalettore(QStringLiteral(TARVO_FINTO));
        qputenv("TARVO_RISPOSTE", QFile::encodeName(cartella));
        tempiaccess = {1, 2};
        // Whole pages of 4 KiB, as a database is: what is in them only the reader reads.
        QByteArray pagine(2 * 4096, '\0');
        pagine[0x14] = 1;
        database = cartella + QStringLiteral("finto.mdb");
        scrivi(database, pagine);
    }
    void TearDown() override {
        impostaprogrammalettore({});
        qunsetenv("TARVO_RISPOSTE");
        qunsetenv("TARVO_AVVIO_LENTO");
        qunsetenv("TARVO_CONFERMA");
        qunsetenv("TARVO_POI");
        impostatempoavvio(0);
        impostatempoletturaxls(0);
        tempiaccess = {};
        Lettore::TearDown();
    }

    static void scrivi(const QString& file, const QByteArray& dati) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(dati), dati.size());
    }
    // What the stand-in answers for a way of reading; with none it never answers.
    void risposta(const char* modo, const QByteArray& dati) {
        scrivi(cartella + QString::fromLatin1(modo), dati);
    }

    // The database connected, its tables into tabelle, then tabella read into letta (when
    // given): the refusal, or nothing.
    QString rifiuto(const QString& tabella = {}) {
        try {
            const auto sorgente = aprisorgente(false, database);
            tabelle = sorgente->tabelle();
            if (!tabella.isEmpty()) letta = sorgente->leggi(tabella);
            return {};
        } catch (const ErroreSorgente& e) {
            return e.testo();
        }
    }

    // An answer, and the refusal it is to give (none for an answer that is read).
    struct Caso {
        const char* caso;
        QByteArray risposta;
        QString rifiuto;
    };

    QString database;
    TabellaSorgente letta;
};

TEST_F(LettoreFinto, ACatalogueAnswerNotWholeIsRefused) {
    const QByteArray intera = rispostatabelle({"Clienti", "Fornitori"});
    QByteArray lunga = intera;
    lunga.replace(4, 4, QByteArray("\xFF\xFF\xFF\x7F", 4)); // the first name's length
    const QString illeggibile =
        QStringLiteral("Il file finto.mdb non è un database Access leggibile.");
    const Caso casi[] = {{"whole", intera, {}},
                         {"empty", {}, illeggibile},
                         {"cut in a name", intera.chopped(2), illeggibile},
                         {"a byte more", intera + '\0', illeggibile},
                         {"a name longer than the answer", lunga, illeggibile},
                         {"four billion tables", QByteArray("\xFF\xFF\xFF\xFF", 4), illeggibile}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        tabelle.clear();
        risposta("mdb-tabelle", c.risposta);
        EXPECT_EQ(rifiuto(), c.rifiuto);
        EXPECT_EQ(tabelle,
                  (c.rifiuto.isEmpty() ? QStringList{"Clienti", "Fornitori"} : QStringList()));
    }
}

TEST_F(LettoreFinto, ATableAnswerNotWholeOrNotAsDeclaredIsRefused) {
    risposta("mdb-tabelle", rispostatabelle({"Clienti"}));
    const QList<QByteArray> campi{"Nome", "Città"};
    const QList<QList<QByteArray>> righe{{"Rossi", "Forlì"}, {"Bianchi", ""}};
    const QByteArray intera = rispostatabella(2, campi, righe);
    QByteArray miliardi = rispostatabella(2, campi, {});
    miliardi.replace(miliardi.size() - 4, 4, QByteArray("\xFF\xFF\xFF\xFF", 4));
    const QString illeggibile = QStringLiteral("Impossibile leggere la tabella Clienti");
    const QString danneggiata = illeggibile + QStringLiteral(": alcune sue righe sono in una "
                                                             "parte del file danneggiata e non "
                                                             "si possono leggere.");
    const Caso casi[] = {
        {"whole", intera, {}},
        {"empty", {}, illeggibile},
        {"cut in the last field", intera.chopped(1), illeggibile},
        {"a byte more", intera + '\0', illeggibile},
        {"a field more in a row",
         rispostatabella(2, campi, {{"Rossi", "Forlì", "x"}, {"Bianchi", ""}}), illeggibile},
        {"a field less in a row", rispostatabella(2, campi, {{"Rossi"}, {"Bianchi", ""}}),
         illeggibile},
        {"no fields", rispostatabella(0, {}, {}), illeggibile},
        {"four billion rows", miliardi, illeggibile},
        {"a row fewer than declared", rispostatabella(3, campi, righe), danneggiata},
        {"a row more than declared", rispostatabella(1, campi, righe), danneggiata},
        {"a damaged definition", rispostadefinizioneguasta(2),
         guasta(QStringLiteral("Clienti"), true)},
        {"a damaged definition with fields", QByteArray(intera).replace(4, 1, "\x01"), illeggibile},
        {"a definition neither sound nor damaged", QByteArray(intera).replace(4, 1, "\x02"),
         illeggibile}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        letta = {};
        risposta("mdb-tabella", c.risposta);
        EXPECT_EQ(rifiuto(QStringLiteral("Clienti")), c.rifiuto);
        if (!c.rifiuto.isEmpty()) continue;
        EXPECT_EQ(letta.intestazioni, (QStringList{"Nome", "Città"}));
        EXPECT_EQ(letta.righe, (QList<QStringList>{{"Rossi", "Forlì"}, {"Bianchi", ""}}));
    }
}

// A reader that has started and then does not answer: the file is said to be slow, not
// unreadable.
TEST_F(LettoreFinto, AReaderThatDoesNotAnswerInItsTimeIsSaidSo) {
    EXPECT_EQ(rifiuto(), QStringLiteral("Il file finto.mdb non ha risposto entro 1 secondo."));
    risposta("mdb-tabelle", rispostatabelle({"Clienti"}));
    EXPECT_EQ(rifiuto(QStringLiteral("Clienti")),
              QStringLiteral("Impossibile leggere la tabella Clienti: il file non ha risposto "
                             "entro 2 secondi."));
}

// The reader's word that it has started is one zero byte, and the only one it writes to its
// input: another, one more, or one later is no word of the reader's, and the read is refused;
// none in its time is said to be the reader's, not the file's.
TEST_F(LettoreFinto, TheReadersWordThatItStartedIsOneZeroByte) {
    risposta("mdb-tabelle", rispostatabelle({"Clienti"}));
    impostatempoavvio(1000);
    const QString illeggibile =
        QStringLiteral("Il file finto.mdb non è un database Access leggibile.");
    const QString tardi = QStringLiteral("il programma lettorefile, che legge i file .xls e .mdb, "
                                         "non ha risposto entro 1 secondo");
    const struct {
        const char *caso, *conferma, *poi, *lento;
        QString rifiuto;
    } casi[] = {
        {"one zero byte", "00", "", "0", {}},
        {"another byte", "01", "", "0", illeggibile},
        {"two bytes", "0000", "", "0", illeggibile},
        {"a byte more before the answer", "00", "00", "0", illeggibile},
        {"none in its time", "00", "", "5000",
         QStringLiteral("Il file finto.mdb non può essere aperto: ") + tardi},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        qputenv("TARVO_CONFERMA", c.conferma);
        qputenv("TARVO_POI", c.poi);
        qputenv("TARVO_AVVIO_LENTO", c.lento);
        tabelle.clear();
        EXPECT_EQ(rifiuto(), c.rifiuto);
        EXPECT_EQ(tabelle, (c.rifiuto.isEmpty() ? QStringList{"Clienti"} : QStringList()));
    }
    // A workbook's reader, kept open, that says nothing in its time either.
    const QString libro = cartella + QStringLiteral("finto.xls");
    scrivi(libro, QByteArray(512, '\0'));
    try {
        aprisorgente(true, libro)->tabelle();
        ADD_FAILURE() << "read";
    } catch (const ErroreSorgente& e) {
        EXPECT_EQ(e.testo(), QStringLiteral("Il file finto.xls non può essere aperto: ") + tardi);
    }
}

// A reader that says it has started and then gives no answer: the file is slow to read, in the
// words of a database that does not answer, for every kind of read of a workbook.
TEST_F(LettoreFinto, AReaderThatStartsAndThenSaysNothingIsTheFilesSlowness) {
    qputenv("TARVO_CONFERMA", "00");
    impostatempoletturaxls(1000);
    const QString libro = cartella + QStringLiteral("lento.xls");
    scrivi(libro, QByteArray(512, '\0'));
    const QString lento = QStringLiteral("Il file lento.xls non ha risposto entro 1 secondo.");
    const CellaXls niente = [](const LetturaXls&, int, int, QVariant) {};
    EXPECT_EQ(leggifoglioxls(libro, 0, niente).rifiuto(libro), lento);
    EXPECT_EQ(leggifoglioxls(libro, QStringLiteral("Foglio1"), niente).rifiuto(libro), lento);
    const auto leggi = [&](bool conelenco) {
        try {
            const auto sorgente = aprisorgente(true, libro);
            if (conelenco) sorgente->tabelle();
            sorgente->leggi(QStringLiteral("Foglio1"));
            return QStringLiteral("read");
        } catch (const ErroreSorgente& e) {
            return e.testo();
        }
    };
    EXPECT_EQ(leggi(true), lento);
    // The list of sheets answered, the sheet not.
    {
        QFile elenco(cartella + QStringLiteral("xls-aperto"));
        ASSERT_TRUE(elenco.open(QIODevice::WriteOnly));
        LetturaXls l;
        l.fogli = QStringList{QStringLiteral("Foglio1")};
        RispostaXls r(elenco.handle());
        r.testa(l);
        ASSERT_TRUE(r.fine(LetturaXls::Letto));
    }
    EXPECT_EQ(leggi(true), lento);
}

// Its time counts from its start on: a start that takes longer than the time for the file (a
// busy machine) is not the file's slowness.
TEST_F(LettoreFinto, TheReadersStartIsNotCountedAgainstTheFile) {
    risposta("mdb-tabelle", rispostatabelle({"Clienti"}));
    qputenv("TARVO_AVVIO_LENTO", "1500");
    EXPECT_EQ(rifiuto(), QString());
    EXPECT_EQ(tabelle, QStringList{"Clienti"});
}

} // namespace
