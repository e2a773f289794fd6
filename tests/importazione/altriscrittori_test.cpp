// Sound workbooks as other programs write them, read cell for cell as they were written: the
// compound file as SheetJS lays it out, texts that run on over records or are longer than one,
// a chart inside a sheet, the number formats of BIFF5 and BIFF8; and what is beyond the reader
// said for what it is.
#include "common/librixls.h"
#include "importazione/sorgente.h"
#include "support/biff.h"
#include "support/datafolder.h"
#include "support/librixls.h"

#include <QFile>
#include <map>
#include <vector>

namespace {

namespace b = testsupport::biff;
using Celle = std::map<std::pair<int, int>, QVariant>;

class AltriScrittori : public testsupport::DataFolderTest {
protected:
    QString scrivi(const QString& nome, const QByteArray& dati) {
        const QString percorso = QString::fromStdString(folder()) + nome;
        QFile file(percorso);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(dati) == dati.size());
        return percorso;
    }

    // Every cell of the first sheet, and how the reading ended.
    static LetturaXls leggi(const QString& percorso, Celle& celle) {
        return leggifoglioxls(percorso, 0, [&](const LetturaXls&, int r, int c, QVariant v) {
            celle[{r, c}] = std::move(v);
        });
    }
};

// A text of n characters that tells one place of it from another.
QString lungo(qsizetype n, const QString& lettere = QStringLiteral("abcdefghijè")) {
    QString t;
    for (qsizetype i = 0; i < n; ++i)
        t += lettere[i % lettere.size()];
    return t;
}

// A text cell of BIFF5 whose characters run on into CONTINUE records, as gnumeric writes one
// longer than the 2,080 bytes of a record.
QByteArray etichettaseguita(quint16 riga, quint16 colonna, const QString& t) {
    const QByteArray tutto = b::le16(riga) + b::le16(colonna) + b::le16(0) +
                             b::le16(static_cast<quint16>(t.size())) + t.toLatin1();
    QByteArray d;
    for (qsizetype p = 0; p < tutto.size(); p += 2080)
        d += b::record(p == 0 ? 0x0204 : 0x003C, tutto.mid(p, 2080));
    return d;
}

// The same in BIFF8, its characters two bytes each: a record they go on into begins with the
// byte that says so.
QByteArray etichettaseguita8(quint16 riga, quint16 colonna, const QString& t) {
    QByteArray caratteri;
    for (const QChar c : t)
        caratteri += b::le16(c.unicode());
    const QByteArray testa = b::le16(riga) + b::le16(colonna) + b::le16(0) +
                             b::le16(static_cast<quint16>(t.size())) + QByteArray(1, 1);
    const qsizetype primi = (8224 - testa.size()) / 2 * 2;
    QByteArray d = b::record(0x0204, testa + caratteri.left(primi));
    for (qsizetype p = primi; p < caratteri.size(); p += 8222)
        d += b::record(0x003C, QByteArray(1, 1) + caratteri.mid(p, 8222));
    return d;
}

TEST_F(AltriScrittori, SoundWorkbooksAreReadAsTheirWritersWroteThem) {
    QByteArray molti; // enough numbers for the stream to leave the small streams
    for (quint16 r = 0; r < 400; ++r)
        molti += b::numero(r, 0, r + 0.5);
    const QByteArray grafico = b::inizio(true, 0x0020) + b::record(0x1002, QByteArray(16, '\0')) +
                               b::fine() + b::record(0x023E, QByteArray(18, '\0'));
    // A formula after it, whose last value (42, of "=42") the walk takes past the chart.
    double quarantadue = 42;
    const QByteArray formula =
        b::record(0x0006, b::le16(401) + b::le16(0) + b::le16(0) +
                              QByteArray(reinterpret_cast<const char*>(&quarantadue), 8) +
                              b::le16(0) + b::le32(0) + b::le16(3) + QByteArray("\x1E\x2A\x00", 3));
    const QString ottomila = lungo(8000);
    // gnumeric's cells that hold an error, and a yes beside them.
    const QByteArray errori = b::errori(0) + b::errore(0, 7, 1, false);
    // Dates under a format of the book, the date system set in its globals or in the sheet.
    const QByteArray date = b::formato(true, 164, QStringLiteral("dd/mm/yyyy")) + b::xf(true, 164);
    const struct {
        const char* caso;
        QByteArray file;
        Celle attese;
    } casi[] = {
        {"SheetJS, BIFF8 in the small streams",
         b::sheetjs(b::libro(true, "F", b::sst({"Nome", "Città €", ""}),
                             b::condiviso(0, 0, 0) + b::numero(0, 1, 3) + b::condiviso(1, 0, 1) +
                                 b::condiviso(1, 1, 2),
                             2, 2),
                    "Workbook"),
         // A shared text of no characters holds nothing.
         {{{1, 1}, "Nome"}, {{1, 2}, 3.0}, {{2, 1}, "Città €"}, {{2, 2}, QVariant()}}},
        {"SheetJS, BIFF5 in the small streams",
         b::sheetjs(b::libro(false, "F", {},
                             b::etichetta(false, 0, 0, "Città") + b::numero(0, 1, 2.5), 1, 2),
                    "Book"),
         {{{1, 1}, "Città"}, {{1, 2}, 2.5}}},
        {"SheetJS, BIFF8 in regular sectors",
         b::sheetjs(b::libro(true, "F", {}, molti, 400, 1), "Workbook"),
         {{{1, 1}, 0.5}, {{400, 1}, 399.5}}},
        {"a BIFF5 text of 8,000 characters run on into the records after it",
         b::sheetjs(b::libro(false, "F", {},
                             etichettaseguita(0, 0, ottomila) + b::etichetta(false, 1, 0, "dopo"),
                             2, 1),
                    "Book"),
         {{{1, 1}, ottomila}, {{2, 1}, "dopo"}}},
        {"a BIFF8 text of 10,000 characters two bytes each run on into the records after it",
         b::sheetjs(b::libro(true, "F", {},
                             etichettaseguita8(0, 0, lungo(10000, QStringLiteral("€abc"))) +
                                 b::numero(1, 0, 1),
                             2, 1),
                    "Workbook"),
         {{{1, 1}, lungo(10000, QStringLiteral("€abc"))}, {{2, 1}, 1.0}}},
        {"a chart inside the sheet",
         b::sheetjs(
             b::libro(true, "F", {}, molti + grafico + b::numero(400, 0, 2) + formula, 402, 1),
             "Workbook"),
         {{{1, 1}, 0.5}, {{401, 1}, 2.0}, {{402, 1}, 42.0}}},
        {"gnumeric's error values",
         b::sheetjs(b::libro(true, "F", {}, errori, 1, 8), "Workbook"),
         {{{1, 1}, "#N/A"},
          {{1, 2}, "#DIV/0!"},
          {{1, 3}, "#VALUE!"},
          {{1, 4}, "#REF!"},
          {{1, 5}, "#NAME?"},
          {{1, 6}, "#NUM!"},
          {{1, 7}, "#NULL!"},
          {{1, 8}, 1.0}}},
        {"the 1904 date system of the book",
         b::sheetjs(b::libro(true, "F", b::data1904(true) + date, b::numero(0, 0, 15, 20), 1, 1),
                    "Workbook"),
         {{{1, 1}, "16/01/1904"}}},
        // which LibreOffice passes over there, as the book's alone
        {"a date system inside the sheet, after its cells begin",
         b::sheetjs(b::libro(true, "F", date,
                             b::numero(0, 0, 15, 20) + b::data1904(true) + b::numero(1, 0, 15, 20),
                             2, 1),
                    "Workbook"),
         {{{1, 1}, "15/01/1900"}, {{2, 1}, "15/01/1900"}}},
        // a record of kind 0 and no length among the cells, which LibreOffice passes over
        {"a record of kind 0 inside the sheet",
         b::sheetjs(b::libro(true, "F", {},
                             b::numero(0, 0, 1) + b::record(0, {}) + b::numero(1, 0, 2), 2, 1),
                    "Workbook"),
         {{{1, 1}, 1.0}, {{2, 1}, 2.0}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const QString percorso = scrivi(QStringLiteral("altro.xls"), c.file);
        Celle celle;
        const LetturaXls l = leggi(percorso, celle);
        EXPECT_EQ(l.esito, LetturaXls::Letto) << l.rifiuto(percorso).toStdString();
        EXPECT_EQ(l.fogli, QStringList{"F"});
        for (const auto& [cella, valore] : c.attese)
            EXPECT_EQ(celle[cella], valore) << cella.first << "," << cella.second << ": "
                                            << celle[cella].toString().toStdString();
    }
}

// Texts longer than a record, a byte or two a character, among the shared strings, which a
// writer lays over several records: 8,000 to 32,767 characters (the longest a cell holds); and
// at the bound of a record's 8,224 bytes, a text that fills a record (its 3 bytes before the
// characters, two bytes each past Latin-1), given to the library, and one character more, read
// by the walk. All read whole.
TEST_F(AltriScrittori, TextsLongerThanARecordAreReadWhole) {
    const struct {
        const char* nome;
        const char* testi; // the texts as Python writes them, one a row
        std::vector<QString> attesi;
    } casi[] = {
        {"lunghi",
         "'x' * 32767, '€' * 8000, 'abcdefghij' * 800, 'dopo', '€' * 5000",
         {QString(32767, u'x'), QString(8000, u'€'), QStringLiteral("abcdefghij").repeated(800),
          QStringLiteral("dopo"), QString(5000, u'€')}},
        {"limite",
         "'€' * 4110, '€' * 4111, 'x' * 8221, 'x' * 8222, 'dopo'",
         {QString(4110, u'€'), QString(4111, u'€'), QString(8221, u'x'), QString(8222, u'x'),
          QStringLiteral("dopo")}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString percorso =
            QString::fromStdString(folder()) + QString::fromLatin1(c.nome) + QStringLiteral(".xls");
        ASSERT_TRUE(testsupport::scrivixlwt(
            QStringLiteral("import sys, xlwt\n"
                           "w = xlwt.Workbook(encoding='utf-8'); s = w.add_sheet('F')\n"
                           "t = [%1]\n"
                           "for r, v in enumerate(t): s.write(r, 0, v)\n"
                           "w.save(sys.argv[1])\n")
                .arg(QString::fromUtf8(c.testi)),
            {percorso}));
        Celle celle;
        const LetturaXls l = leggi(percorso, celle);
        ASSERT_EQ(l.esito, LetturaXls::Letto) << l.rifiuto(percorso).toStdString();
        for (size_t r = 0; r < c.attesi.size(); ++r)
            EXPECT_EQ(celle[std::pair(static_cast<int>(r) + 1, 1)].toString(), c.attesi[r]) << r;
    }
}

// What the library is not given (an error cell, a chart inside the sheet, a text run on past its
// record) is hidden from it where it stands in the stream it reads, the shared texts before the
// sheet laid out again to another length, shorter or longer: the cells around it read as
// written.
TEST_F(AltriScrittori, WhatIsHiddenFromTheLibraryIsHiddenWhereItStands) {
    const QByteArray grafico =
        b::inizio(true, 0x0020) + b::griglia(true, 1, 1) + b::numero(0, 0, 99) + b::fine();
    const QByteArray celle = b::condiviso(0, 0, 1) + b::numero(1, 0, 7) + b::errore(1, 1, 0x07) +
                             b::numero(1, 2, 8) + grafico + b::numero(2, 0, 9) +
                             etichettaseguita8(2, 1, lungo(5000)) + b::numero(2, 2, 10);
    // A text longer than a record, cut between the shared strings and a CONTINUE after them,
    // which the library is given as "?"; an empty one, which it is given as "?" too.
    const QByteArray intere = b::sst({lungo(9000, QStringLiteral("xyz")), QStringLiteral("dopo")});
    const QByteArray dati = intere.mid(4);
    const struct {
        const char* caso;
        QByteArray sst;
    } casi[] = {
        {"shorter", b::record(0x00FC, dati.left(8224)) +
                        b::record(0x003C, QByteArray(1, '\0') + dati.mid(8224))},
        {"longer", b::sst({QString(), QStringLiteral("dopo")})},
    };
    const Celle attese = {{{1, 1}, "dopo"}, {{2, 1}, 7.0}, {{2, 2}, "#DIV/0!"},
                          {{2, 3}, 8.0},    {{3, 1}, 9.0}, {{3, 2}, lungo(5000)},
                          {{3, 3}, 10.0}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const QString percorso =
            scrivi(QStringLiteral("nascosti.xls"),
                   b::sheetjs(b::libro(true, "F", c.sst, celle, 3, 3), "Workbook"));
        Celle letti;
        const LetturaXls l = leggi(percorso, letti);
        ASSERT_EQ(l.esito, LetturaXls::Letto) << l.rifiuto(percorso).toStdString();
        EXPECT_EQ(letti, attese);
    }
}

// A number under a format of the book is shown as its format says, as LibreOffice shows it: a
// time as a time, a date as a date, a number whose format has letters only in its quoted texts
// or escapes as a number.
TEST_F(AltriScrittori, NumbersAreShownAsTheirFormatsSay) {
    for (const bool biff8 : {false, true}) {
        SCOPED_TRACE(biff8 ? "BIFF8" : "BIFF5");
        const QString formati[] = {"hh:mm",      "\"$\"#,##0_);\\(\"$\"#,##0\\)",
                                   "dd/mm/yyyy", "0.00 \"ms\"",
                                   "[h]:mm",     "mm:ss",
                                   "General"};
        QByteArray globali, celle;
        for (int i = 0; i < 7; ++i)
            globali += b::formato(biff8, static_cast<quint16>(164 + i), formati[i]);
        for (int i = 0; i < 7; ++i)
            globali += b::xf(biff8, static_cast<quint16>(164 + i));
        const double valori[] = {0.3541666666666667, 3, 45000, 2, 0.75, 0.0125, 7};
        for (int i = 0; i < 7; ++i)
            celle += b::numero(0, static_cast<quint16>(i), valori[i], static_cast<quint16>(20 + i));
        const QString percorso = scrivi(
            QStringLiteral("formati.xls"),
            b::sheetjs(b::libro(biff8, "F", globali, celle, 1, 7), biff8 ? "Workbook" : "Book"));
        Celle letti;
        const LetturaXls l = leggi(percorso, letti);
        ASSERT_EQ(l.esito, LetturaXls::Letto) << l.rifiuto(percorso).toStdString();
        const QVariant attesi[] = {"08:30:00", 3.0, "15/03/2023", 2.0, "18:00:00", "00:18:00", 7.0};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(letti[std::pair(1, i + 1)], attesi[i]) << formati[i].toStdString();
    }
}

// A column's texts as each cell holds them, one that begins as the text above it, or is the
// same but longer or shorter, included: shared texts and texts of their own, for the
// spreadsheet's Apri as for the import.
TEST_F(AltriScrittori, EachTextOfAColumnIsReadAsItsCellHoldsIt) {
    const std::vector<QString> testi = {"9a", "9", "9", "9a", "9b", "99", "9", "9aa", "9a"};
    QByteArray celle = b::etichetta(true, 0, 0, QStringLiteral("Testo"));
    for (size_t i = 0; i < testi.size(); ++i) {
        const auto riga = static_cast<quint16>(i + 1);
        celle += i % 3 == 0 ? b::condiviso(riga, 0, static_cast<quint32>(i))
                            : b::etichetta(true, riga, 0, testi[i]);
    }
    const QString percorso = scrivi(QStringLiteral("colonna.xls"),
                                    b::sheetjs(b::libro(true, "F", b::sst(testi), celle,
                                                        static_cast<quint16>(testi.size() + 1), 1),
                                               "Workbook"));
    Celle letti;
    const LetturaXls l = leggi(percorso, letti);
    ASSERT_EQ(l.esito, LetturaXls::Letto) << l.rifiuto(percorso).toStdString();
    QList<QStringList> righe;
    for (size_t i = 0; i < testi.size(); ++i) {
        EXPECT_EQ(letti[std::pair(static_cast<int>(i) + 2, 1)].toString(), testi[i]) << i;
        righe << QStringList{testi[i]};
    }
    EXPECT_EQ(aprisorgente(true, percorso)->leggi(QStringLiteral("F")).righe, righe);
}

// A date whose format shows its time of day keeps it, for the spreadsheet's Apri as for the
// import; one whose format shows the date alone stays a date, whatever time the number holds.
TEST_F(AltriScrittori, ADateKeepsTheTimeItsFormatShows) {
    for (const bool biff8 : {false, true}) {
        SCOPED_TRACE(biff8 ? "BIFF8" : "BIFF5");
        const QString formati[] = {"dd/mm/yyyy hh:mm", "dd/mm/yyyy", "d/m/yy h:mm:ss"};
        QByteArray globali, celle;
        for (int i = 0; i < 3; ++i)
            globali += b::formato(biff8, static_cast<quint16>(164 + i), formati[i]);
        for (int i = 0; i < 3; ++i)
            globali += b::xf(biff8, static_cast<quint16>(164 + i));
        // 01/03/2026 14:30, the same, and 31/12/2025 at midnight and ten seconds
        const double valori[] = {46082.604166666664, 46082.604166666664, 46022 + 10.0 / 86400};
        for (int i = 0; i < 3; ++i)
            celle += b::numero(0, static_cast<quint16>(i), valori[i], static_cast<quint16>(20 + i));
        const QString percorso = scrivi(
            QStringLiteral("date.xls"),
            b::sheetjs(b::libro(biff8, "F", globali, celle, 1, 3), biff8 ? "Workbook" : "Book"));
        const QStringList attesi = {"01/03/2026 14:30:00", "01/03/2026", "31/12/2025 00:00:10"};
        Celle letti;
        const LetturaXls l = leggi(percorso, letti);
        ASSERT_EQ(l.esito, LetturaXls::Letto) << l.rifiuto(percorso).toStdString();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(letti[std::pair(1, i + 1)].toString(), attesi[i]) << formati[i].toStdString();
        EXPECT_EQ(aprisorgente(true, percorso)->leggi(QStringLiteral("F")).intestazioni, attesi);
    }
}

// What a sound workbook holds that the reader cannot read is said for what it is, never that
// the file is unreadable: a password, a size past the reader's bound.
TEST_F(AltriScrittori, WhatCannotBeReadIsSaidForWhatItIs) {
    const QString protetto =
        scrivi(QStringLiteral("protetto.xls"),
               b::sheetjs(b::libro(true, "F", b::record(0x002F, b::le16(1) + QByteArray(52, '\0')),
                                   b::numero(0, 0, 1), 1, 1),
                          "Workbook"));
    const QString grande =
        scrivi(QStringLiteral("grande.xls"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    ASSERT_TRUE(QFile(grande).resize(129LL * 1024 * 1024)); // sparse: nothing written
    const struct {
        QString percorso, motivo;
    } casi[] = {
        {protetto, "Il file protetto.xls non può essere aperto: è protetto da una password"},
        {grande, "Il file grande.xls non può essere aperto: è più grande dei 128 MB che "
                 "si possono leggere"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.percorso.toStdString());
        Celle celle;
        EXPECT_EQ(leggi(c.percorso, celle).rifiuto(c.percorso), c.motivo);
        EXPECT_TRUE(celle.empty());
    }
}

// A number in short form (RK) that is a whole one, and a run of them (MULRK) from colonna.
QByteArray rk(quint16 riga, quint16 colonna, qint32 n, quint16 formato) {
    return b::record(0x027E, b::le16(riga) + b::le16(colonna) + b::le16(formato) +
                                 b::le32(static_cast<quint32>(n) << 2 | 2));
}
QByteArray mulrk(quint16 riga, quint16 colonna, const std::vector<qint32>& numeri,
                 quint16 formato) {
    QByteArray d = b::le16(riga) + b::le16(colonna);
    for (const qint32 n : numeri)
        d += b::le16(formato) + b::le32(static_cast<quint32>(n) << 2 | 2);
    return b::record(0x00BD, d + b::le16(static_cast<quint16>(colonna + numeri.size() - 1)));
}

// A formula's cell whose last value is valore (its tokens those of "=42").
QByteArray formula(quint16 riga, quint16 colonna, double valore, quint16 formato) {
    return b::record(0x0006, b::le16(riga) + b::le16(colonna) + b::le16(formato) +
                                 QByteArray(reinterpret_cast<const char*>(&valore), 8) +
                                 b::le16(0) + b::le32(0) + b::le16(3) +
                                 QByteArray("\x1E\x2A\x00", 3));
}

// A cell whose text has a bold, italic or coloured word is read with its text as written, the
// formats dropped: gnumeric's rich text cells (RSTRING) of both versions, one of 9,000
// characters run on into the records after it, as gnumeric itself writes them; xlwt's and
// LibreOffice's, shared texts with runs of formats.
TEST_F(AltriScrittori, RichTextsAreReadAsWritten) {
    const QString lungo = QStringLiteral("abcdefghij").repeated(900);
    const Celle gnumeric = {
        {{1, 1}, "Nome"},
        {{1, 2}, "Note"},
        {{1, 3}, "Importo"},
        {{2, 1}, "Studio Bianchi & C."},
        {{2, 2}, "pagamento urgente"},
        {{2, 3}, 1200.5},
        {{3, 1}, "Rossi Mario"},
        {{3, 2}, "Città di Forlì"},
        {{3, 3}, 30.0},
        {{4, 1}, "Caffè Nero srl"},
        {{4, 2}, "tutto in grassetto € 5"},
        {{4, 3}, 0.0},
        {{5, 1}, lungo},
    };
    for (const char* nome : {"ricco5.xls", "ricco8.xls"}) {
        SCOPED_TRACE(nome);
        const QString percorso =
            QString::fromStdString((testsupport::oraclesDir() / "excel" / nome).string());
        Celle celle;
        const LetturaXls l = leggi(percorso, celle);
        ASSERT_EQ(l.esito, LetturaXls::Letto) << l.rifiuto(percorso).toStdString();
        EXPECT_EQ(celle, gnumeric);
        const TabellaSorgente t = aprisorgente(true, percorso)->leggi(QStringLiteral("Clienti"));
        ASSERT_EQ(t.righe.size(), 4);
        EXPECT_EQ(t.righe[0], (QStringList{"Studio Bianchi & C.", "pagamento urgente", "1200,5"}));
    }
    // xlwt's, a shared text with a run of formats.
    const QString xlwt = QString::fromStdString(folder()) + QStringLiteral("xlwt.xls");
    ASSERT_TRUE(testsupport::scrivixlwt(
        QStringLiteral("import sys, xlwt\n"
                       "w = xlwt.Workbook(encoding='utf-8'); s = w.add_sheet('F')\n"
                       "g = xlwt.Font(); g.bold = True\n"
                       "s.write_rich_text(0, 0, ['Studio ', ('Bianchi', g), ' & C.'])\n"
                       "s.write_rich_text(0, 1, [('Città', g), ' di Forlì'])\n"
                       "w.save(sys.argv[1])\n"),
        {xlwt}));
    // LibreOffice's: each text says it has runs (0x08) and how many after its length, and the
    // runs (4 bytes each) follow its characters.
    const auto ricco = [](const QString& t, const std::vector<quint16>& inizi) {
        QByteArray d = b::le16(static_cast<quint16>(t.size())) + QByteArray(1, 0x08) +
                       b::le16(static_cast<quint16>(inizi.size())) + t.toLatin1();
        for (const quint16 i : inizi)
            d += b::le16(i) + b::le16(1);
        return d;
    };
    const QByteArray sst = b::record(
        0x00FC, b::le32(2) + b::le32(2) + ricco(QStringLiteral("Studio Bianchi & C."), {7, 14}) +
                    ricco(QStringLiteral("Città di Forlì"), {0, 5}));
    const QString libreoffice = scrivi(
        QStringLiteral("libreoffice.xls"),
        b::sheetjs(b::libro(true, "F", sst, b::condiviso(0, 0, 0) + b::condiviso(0, 1, 1), 1, 2),
                   "Workbook"));
    for (const QString& percorso : {xlwt, libreoffice}) {
        SCOPED_TRACE(percorso.toStdString());
        Celle celle;
        const LetturaXls l = leggi(percorso, celle);
        ASSERT_EQ(l.esito, LetturaXls::Letto) << l.rifiuto(percorso).toStdString();
        EXPECT_EQ(celle, (Celle{{{1, 1}, "Studio Bianchi & C."}, {{1, 2}, "Città di Forlì"}}));
    }
}

// A date is the day its number says in the book's date system, 1900 or 1904, whichever record
// holds the number (a formula's last value included): 2100, 2200, 2300 and 2500 are no leap years,
// 2400 is; the 1900 system's day 60 is the 29 February 1900 it counts. A number past 31/12/9999 is
// no date, and stays a number.
TEST_F(AltriScrittori, DatesAreTheDaysTheirNumbersSay) {
    const struct {
        qint32 dal1900, dal1904;
        const char* data;
    } date[] = {
        {73109, 71647, "28/02/2100"},     {73110, 71648, "01/03/2100"},
        {73415, 71953, "31/12/2100"},     {73416, 71954, "01/01/2101"},
        {109633, 108171, "28/02/2200"},   {109634, 108172, "01/03/2200"},
        {146158, 144696, "01/03/2300"},   {182682, 181220, "29/02/2400"},
        {182683, 181221, "01/03/2400"},   {219207, 217745, "01/03/2500"},
        {1132419, 1130957, "15/06/5000"}, {2958465, 2957003, "31/12/9999"},
    };
    for (const bool biff8 : {false, true})
        for (const bool dal1904 : {false, true}) {
            SCOPED_TRACE(std::string(biff8 ? "BIFF8" : "BIFF5") + (dal1904 ? ", 1904" : ", 1900"));
            // The book's format 20 a date of its own, 21 the date built in (14).
            const QByteArray globali = (dal1904 ? b::data1904(true) : QByteArray()) +
                                       b::formato(biff8, 164, QStringLiteral("dd/mm/yyyy")) +
                                       b::xf(biff8, 164) + b::xf(biff8, 14);
            std::vector<std::pair<qint32, QVariant>> attese;
            for (const auto& d : date)
                attese.emplace_back(dal1904 ? d.dal1904 : d.dal1900, d.data);
            if (dal1904) {
                attese.emplace_back(0, "01/01/1904");
                attese.emplace_back(1, "02/01/1904");
                attese.emplace_back(2957004, 2957004.0);
            } else {
                attese.emplace_back(1, "01/01/1900");
                attese.emplace_back(59, "28/02/1900");
                attese.emplace_back(60, "29/02/1900");
                attese.emplace_back(61, "01/03/1900");
                attese.emplace_back(2958466, 2958466.0);
            }
            // Each number as a number, in short form, and twice in a run.
            QByteArray celle;
            for (size_t r = 0; r < attese.size(); ++r) {
                const auto riga = static_cast<quint16>(r);
                celle += b::numero(riga, 0, attese[r].first, 20) +
                         rk(riga, 1, attese[r].first, 21) +
                         mulrk(riga, 2, {attese[r].first, attese[r].first}, 20) +
                         formula(riga, 4, attese[r].first, 21);
            }
            const QString percorso =
                scrivi(QStringLiteral("date.xls"),
                       b::sheetjs(b::libro(biff8, "F", globali, celle,
                                           static_cast<quint16>(attese.size()), 5),
                                  biff8 ? "Workbook" : "Book"));
            Celle letti;
            const LetturaXls l = leggi(percorso, letti);
            ASSERT_EQ(l.esito, LetturaXls::Letto) << l.rifiuto(percorso).toStdString();
            for (size_t r = 0; r < attese.size(); ++r)
                for (int c = 1; c <= 5; ++c)
                    EXPECT_EQ(letti[std::pair(static_cast<int>(r) + 1, c)], attese[r].second)
                        << attese[r].first << ", column " << c;
        }
}

// A time in the day's last half second is the next day's first second, a time before it the
// day's last; under an elapsed format ([h], [mm], [s], the format 46 built in) the hours,
// minutes or seconds in full, a day and a half 36 hours.
TEST_F(AltriScrittori, TimesAreToTheSecondAndElapsedTimesInFull) {
    for (const bool biff8 : {false, true}) {
        SCOPED_TRACE(biff8 ? "BIFF8" : "BIFF5");
        const QString formati[] = {"dd/mm/yyyy hh:mm:ss", "hh:mm:ss", "[h]:mm:ss", "[mm]:ss",
                                   "[s]"};
        QByteArray globali;
        for (int i = 0; i < 5; ++i)
            globali += b::formato(biff8, static_cast<quint16>(164 + i), formati[i]);
        for (int i = 0; i < 5; ++i)
            globali += b::xf(biff8, static_cast<quint16>(164 + i));
        globali += b::xf(biff8, 46) + b::xf(biff8, 22); // cell formats 25 and 26
        const double primo = 46082 + 86399.4 / 86400, ultimo = 46082 + 86399.6 / 86400;
        const struct {
            double numero;
            quint16 formato;
            const char* mostra;
        } casi[] = {
            {primo, 20, "01/03/2026 23:59:59"},
            {ultimo, 20, "02/03/2026 00:00:00"},
            {ultimo, 26, "02/03/2026 00:00:00"},
            {primo, 21, "23:59:59"},
            {ultimo, 21, "00:00:00"},
            {1.5, 21, "12:00:00"},
            {1.5, 22, "36:00:00"},
            {1.5 + 61.0 / 86400, 25, "36:01:01"},
            {1.5, 23, "2160:00"},
            {1.5, 24, "129600"},
        };
        QByteArray celle;
        for (size_t i = 0; i < std::size(casi); ++i)
            celle += b::numero(static_cast<quint16>(i), 0, casi[i].numero, casi[i].formato);
        const QString percorso =
            scrivi(QStringLiteral("ore.xls"),
                   b::sheetjs(b::libro(biff8, "F", globali, celle,
                                       static_cast<quint16>(std::size(casi)), 1),
                              biff8 ? "Workbook" : "Book"));
        Celle letti;
        const LetturaXls l = leggi(percorso, letti);
        ASSERT_EQ(l.esito, LetturaXls::Letto) << l.rifiuto(percorso).toStdString();
        for (size_t i = 0; i < std::size(casi); ++i)
            EXPECT_EQ(letti[std::pair(static_cast<int>(i) + 1, 1)].toString(), casi[i].mostra) << i;
    }
}

} // namespace
