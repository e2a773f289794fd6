/*
 * Checks scrivieti and leggieti, which save a LayoutEtichette as a text file of twenty lines and
 * load it back. Writing is compared byte for byte, then several layouts make the round trip.
 * Reading returns a RigheEti bit set telling which lines were applied; a refused or absent line
 * must leave its field in the passed layout as it was. Failures come from a simulated read error,
 * impossible targets and a process file size limit. Messages, the read fault and that limit
 * outlive a single call, so the tests clear or restore them around the step they check.
 */
#include "common/codifica.h"
#include "common/messaggio.h"
#include "parties/eti.h"
#include "support/sistemafile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/resource.h>

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the global namespace
// beside QString, not in the anonymous one below.
inline void PrintTo(const QString& testo, std::ostream* os) {
    *os << '"' << testo.toStdString() << '"';
}

namespace {

class FileEti : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // usable directory.
        ASSERT_TRUE(cartella.isValid());
        messaggiotest::pulisci();
    }
    void TearDown() override { messaggiotest::pulisci(); }

    QString percorso(const QString& nome) const { return cartella.filePath(nome); }
    // An unreadable file and an empty one both give an empty array. The text flag is not set, so
    // \r\n reaches the comparison unconverted.
    static QByteArray contenuto(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // ASSERT_TRUE needs a void function and returns from this helper alone: the calling test goes
    // on after a failed open. QFile closes on return, so the bytes are flushed before leggieti
    // reads them.
    static void scrivi(const QString& file, const QByteArray& byte) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(byte);
    }
    static QStringList messaggi() { return messaggiotest::prendi(); }
    // The checks are non-fatal, so one run reports each field that differs. Sizes are compared
    // with a tolerance of a few last bits, because they are scaled by ten in the file.
    static void stessolayout(const LayoutEtichette& a, const LayoutEtichette& b) {
        EXPECT_EQ(a.tipocarta, b.tipocarta);
        EXPECT_DOUBLE_EQ(a.altezzapersonalizzata, b.altezzapersonalizzata);
        EXPECT_EQ(a.colonne, b.colonne);
        EXPECT_EQ(a.righe, b.righe);
        EXPECT_DOUBLE_EQ(a.larghezza, b.larghezza);
        EXPECT_DOUBLE_EQ(a.altezza, b.altezza);
        EXPECT_DOUBLE_EQ(a.marginesinistro, b.marginesinistro);
        EXPECT_DOUBLE_EQ(a.marginealto, b.marginealto);
        EXPECT_EQ(a.carattere, b.carattere);
        EXPECT_EQ(a.allineamento, b.allineamento);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(a.testi[i], b.testi[i]) << "riga " << i + 1;
    }

    messaggiotest::Ambito ambito;
    QTemporaryDir cartella;
};

// Picks values that strain the format: a size ending in a quarter, a zero margin, empty text rows
// between full ones, leading blanks that must survive, and a dash and euro sign that Latin-1
// lacks.
LayoutEtichette esempio() {
    LayoutEtichette l;
    l.tipocarta = 4;
    l.altezzapersonalizzata = 250;
    l.colonne = QStringLiteral("3");
    l.righe = QStringLiteral("8");
    l.larghezza = 63.5;
    l.altezza = 33.9;
    l.marginesinistro = 7.25;
    l.marginealto = 0;
    l.carattere.nome = QStringLiteral("Arial");
    l.carattere.dimensione = 10.5;
    l.carattere.grassetto = true;
    l.allineamento = 2;
    l.testi = {QStringLiteral("Città — €"), QString(), QStringLiteral("  rientrata"), QString(),
               QStringLiteral("fine")};
    return l;
}

TEST_F(FileEti, WritesTheTwentyLinesInTheirFixedForm) {
    ASSERT_TRUE(scrivieti(percorso("a.eti"), esempio()));
    // Sizes are stored in tenths with a decimal comma: 63.5 becomes 635 and 7.25 becomes 72,5,
    // while the custom height stays 250. Blanks around numbers differ from line to line and count
    // in the comparison. The accented text is expected in Windows-1252, where the dash is \x97 and
    // the euro \x80.
    const QByteArray atteso = QByteArray("4\r\n"
                                         " 250\r\n"
                                         "3\r\n"
                                         "8\r\n"
                                         " 635 \r\n"
                                         " 339 \r\n"
                                         " 72,5 \r\n"
                                         " 0 \r\n"
                                         "Arial\r\n"
                                         " 10,5 \r\n"
                                         "True\r\n"
                                         "False\r\n"
                                         "False\r\n"
                                         "False\r\n"
                                         " 2 \r\n"
                                         "Citt\xE0 \x97 \x80\r\n"
                                         "\r\n"
                                         "  rientrata\r\n"
                                         "\r\n"
                                         "fine\r\n");
    EXPECT_EQ(contenuto(percorso("a.eti")), atteso);
    EXPECT_TRUE(messaggi().isEmpty());
}

TEST_F(FileEti, SavedLayoutsLoadBackTheSame) {
    LayoutEtichette predefinito;
    LayoutEtichette personale = esempio();
    LayoutEtichette a4;
    a4.tipocarta = 1;
    a4.colonne = QStringLiteral("2");
    a4.righe = QStringLiteral("7");
    a4.larghezza = 105;
    a4.altezza = 42.3;
    a4.marginesinistro = 0.05; // half a tenth: written with a decimal comma
    a4.marginealto = 4.5;
    a4.carattere = {QStringLiteral("Courier New"), 12, false, true, true, true};
    a4.allineamento = 8;
    a4.testi = {QStringLiteral("Œuvre «x» ™"), QStringLiteral("a&b"), QString(), QString(),
                QString()};
    LayoutEtichette vuoto; // boxes left empty by the user
    vuoto.tipocarta = 3;
    vuoto.allineamento = 0;
    // The four layouts overwrite the same file in turn; the check after the loop relies on vuoto
    // being the last one written.
    for (const LayoutEtichette* l : {&predefinito, &personale, &a4, &vuoto}) {
        const QString file = percorso("giro.eti");
        ASSERT_TRUE(scrivieti(file, *l));
        // Starts from values unlike the saved ones, so a line that was skipped shows up. An empty
        // saved row, for instance, must replace "vecchio" and an empty column count must replace
        // "9".
        LayoutEtichette letto;
        letto.tipocarta = 2;
        letto.colonne = QStringLiteral("9");
        letto.carattere.nome = QStringLiteral("Altro");
        letto.testi[1] = QStringLiteral("vecchio");
        EXPECT_EQ(leggieti(file, letto).count(), 20u);
        stessolayout(letto, *l);
    }
    EXPECT_TRUE(contenuto(percorso("giro.eti")).contains("\r\n 0 \r\n 0 \r\n")); // empty sizes
    ASSERT_TRUE(scrivieti(percorso("b.eti"), a4));
    // The left margin of 0.05 gives 0,5 and the top margin of 4.5 gives 45, without a needless
    // decimal part.
    EXPECT_TRUE(contenuto(percorso("b.eti")).contains("\r\n 0,5 \r\n 45 \r\n"));
    EXPECT_TRUE(
        contenuto(percorso("b.eti")).startsWith("1\r\n 0\r\n2\r\n7\r\n 1050 \r\n 423 \r\n"));
}

TEST_F(FileEti, AShortFileAppliesTheLinesItHas) {
    // The fifth line has no line ending and still has to count: 700 tenths give a width of 70.
    scrivi(percorso("corto.eti"), "2\r\n 0\r\n4\r\n10\r\n 700");
    LayoutEtichette l = esempio();
    const RigheEti lette = leggieti(percorso("corto.eti"), l);
    EXPECT_EQ(lette, RigheEti(0b11111));
    EXPECT_EQ(l.tipocarta, 2);
    EXPECT_EQ(l.altezzapersonalizzata, 0);
    EXPECT_EQ(l.colonne, "4");
    EXPECT_EQ(l.righe, "10");
    EXPECT_DOUBLE_EQ(l.larghezza, 70);
    // Built from the same starting layout, with just the five loaded fields changed, to prove that
    // the rest was not reset to defaults.
    LayoutEtichette resto = esempio();
    resto.tipocarta = 2;
    resto.altezzapersonalizzata = 0;
    resto.colonne = QStringLiteral("4");
    resto.righe = QStringLiteral("10");
    resto.larghezza = 70;
    stessolayout(l, resto);

    // One layout serves both the missing and the empty file, since neither may change it.
    LayoutEtichette nessuno = esempio();
    EXPECT_TRUE(leggieti(percorso("manca.eti"), nessuno).none());
    scrivi(percorso("vuoto.eti"), "");
    EXPECT_TRUE(leggieti(percorso("vuoto.eti"), nessuno).none());
    stessolayout(nessuno, esempio());
}

// A layout file the disk cannot read applies nothing and is told with its path and the reason.
TEST_F(FileEti, AFileTheDiskCannotReadAppliesNothingAndIsTold) {
    const QString file = percorso("guasto.eti");
    ASSERT_TRUE(scrivieti(file, esempio()));
    // Drops whatever the save reported, so the later comparison sees the read error alone.
    messaggi();
    const std::string guasto = file.toStdString();
    // The error is returned for this one path; 0 lets reads of other files go through. The lambda
    // holds a reference to guasto, so it must be removed before that string goes out of scope.
    sistemafile::guastolettura(
        [&](const std::string& p, long long) { return p == guasto ? EIO : 0; });
    LayoutEtichette l;
    const RigheEti lette = leggieti(file, l);
    sistemafile::guastolettura({});
    EXPECT_TRUE(lette.none());
    stessolayout(l, LayoutEtichette());
    EXPECT_EQ(messaggi(),
              QStringList{"Impossibile leggere il file " + QDir::toNativeSeparators(file) +
                          ": errore di lettura o scrittura sul disco"});
}

TEST_F(FileEti, EachLineIsCheckedBeforeItApplies) {
    struct Caso {
        int riga; // 1-based
        const char* testo;
        bool applicata;
    };
    // Counts are read with a range check: too large for a 32-bit conversion is refused too.
    const Caso casi[] = {
        {1, "4", true},
        {1, "5", false},
        {1, "A4", false},
        {1, " 3 ", true},
        {2, " 999", true},
        {2, " 1000", false},
        {2, " 12.5", false},
        {2, "-1", false},
        {2, "alto", false},
        {3, "99", true},
        {3, "100", false},
        {3, "", true},
        {3, "due", false},
        {5, " 9990 ", true},
        {5, " 9991 ", false},
        {5, "-10 ", false},
        {5, " 635,5 ", true},
        {5, " 635.5 ", false},
        {5, "largo", false},
        {9, "Arial", true},
        {9, "  ", false},
        {10, " 1 ", true},
        {10, " 0 ", false},
        {10, " 1000 ", false},
        {11, "TRUE", true},
        {11, "vero", true},
        {11, " -1 ", true},
        {11, "forse", false},
        {12, "Falso", true},
        {15, " 8 ", true},
        {15, " 9 ", false},
        {15, " 2,5 ", false},
        {16, "  testo  ", true},
        {3, "05555555555", false},
        {3, "2147483648", false},
        {4, "4294967296", false},
        {4, "99999999999999999999", false},
        {3, "0099", true},
        {4, "000", true},
        {3, "+5", false},
    };
    for (const Caso& c : casi) {
        QByteArray byte;
        // The lines before the one under test hold nothing valid.
        for (int r = 1; r < c.riga; ++r)
            byte += r == 9 ? " \r\n" : "?\r\n";
        byte += QByteArray(c.testo) + "\r\n";
        scrivi(percorso("riga.eti"), byte);
        LayoutEtichette l = esempio();
        const RigheEti lette = leggieti(percorso("riga.eti"), l);
        EXPECT_EQ(lette, c.applicata ? RigheEti().set(c.riga - 1) : RigheEti())
            << c.riga << " '" << c.testo << "'";
        // Accepted cases are judged here by their bit; the values that lines produce are checked
        // with valori.eti below.
        if (!c.applicata) stessolayout(l, esempio());
    }

    LayoutEtichette l = esempio();
    scrivi(percorso("valori.eti"), "3\r\n 12\r\n 5 \r\n 06\r\n 1,5 \r\n 40 \r\n 0 \r\n 100 \r\n"
                                   " Times \r\n 14 \r\nfalse\r\nVERO\r\n 2 \r\n 0 \r\n 7 \r\n");
    // 0x7FFF is fifteen set bits: the file stops after the alignment, so the five text rows keep
    // their earlier content.
    EXPECT_EQ(leggieti(percorso("valori.eti"), l), RigheEti(0x7FFF));
    EXPECT_EQ(l.tipocarta, 3);
    EXPECT_EQ(l.altezzapersonalizzata, 12);
    EXPECT_EQ(l.colonne, "5");
    // Counts stay text: blanks around them are trimmed, but the leading zero is kept.
    EXPECT_EQ(l.righe, "06");
    EXPECT_DOUBLE_EQ(l.larghezza, 0.15);
    EXPECT_DOUBLE_EQ(l.altezza, 4);
    EXPECT_DOUBLE_EQ(l.marginesinistro, 0);
    EXPECT_DOUBLE_EQ(l.marginealto, 10);
    // Flags ignore letter case, and a nonzero number such as 2 counts as true.
    EXPECT_EQ(l.carattere, (Carattere{QStringLiteral("Times"), 14, false, true, true, false}));
    EXPECT_EQ(l.allineamento, 7);
    EXPECT_EQ(l.testi, esempio().testi);
}

TEST_F(FileEti, AFailedWriteIsToldAndLeavesTheOldFile) {
    QDir(cartella.path()).mkdir(QStringLiteral("cartella.eti"));
    // The file inside shows whether the failed save touched the directory standing in its place.
    scrivi(percorso("cartella.eti/dentro.txt"), "resta");
    EXPECT_FALSE(scrivieti(percorso("cartella.eti"), esempio()));
    EXPECT_EQ(messaggi(),
              QStringList{"Impossibile salvare il file " +
                          QDir::toNativeSeparators(percorso("cartella.eti")) + ": è una cartella"});
    EXPECT_TRUE(QFileInfo(percorso("cartella.eti")).isDir());
    EXPECT_EQ(contenuto(percorso("cartella.eti/dentro.txt")), "resta");

    EXPECT_FALSE(scrivieti(percorso("manca/a.eti"), esempio()));
    EXPECT_EQ(messaggi(), QStringList{"Impossibile salvare il file " +
                                      QDir::toNativeSeparators(percorso("manca/a.eti")) +
                                      ": file inesistente"});

    // A disk that takes no more than a few bytes: the write fails halfway.
    const QString vecchio = percorso("vecchio.eti");
    scrivi(vecchio, "1\r\n 0\r\n");
    rlimit prima{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &prima), 0);
    // By default SIGXFSZ ends the process. It must be ignored before the limit is lowered, so that
    // the write fails with an error instead.
    const auto segnale = std::signal(SIGXFSZ, SIG_IGN);
    rlimit stretto = prima;
    // Sixteen bytes hold the first four lines, 15 bytes, and one byte of the fifth. Lowering just
    // the soft limit allows it to be raised again without privileges.
    stretto.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &stretto), 0);
    const bool scritto = scrivieti(vecchio, esempio());
    // Restored before the checks, because the limit holds for the whole process, including test
    // output sent to a file.
    setrlimit(RLIMIT_FSIZE, &prima);
    std::signal(SIGXFSZ, segnale);
    EXPECT_FALSE(scritto);
    EXPECT_EQ(messaggi(), QStringList{"Impossibile salvare il file " +
                                      QDir::toNativeSeparators(vecchio) + ": file troppo grande"});
    EXPECT_EQ(contenuto(vecchio), "1\r\n 0\r\n");
    // No partial or temporary file may remain; the filter leaves out cartella.eti because it is a
    // directory.
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files), QStringList{"vecchio.eti"});
}

} // namespace
