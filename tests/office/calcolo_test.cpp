#include "office/Foglio.h"
#include "office/cella.h"
#include "office/formato.h"
#include "office/formula.h"
#include "office/operazioni.h"

#include <QApplication>
#include <QClipboard>
#include <QTableWidget>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace {

class Calcolo : public ::testing::Test {
protected:
    void TearDown() override { scaricafoglio(); }
    Foglio* f = caricafoglio();
    QTableWidget& t = *f->F1Book1;
    QString mostra(int r, int c) { return testomostrato(t, r, c); }
    QString formula(int r, int c) {
        const QTableWidgetItem* i = t.item(r - 1, c - 1);
        return i ? i->data(Qt::EditRole).toString() : QString();
    }
    void seleziona(int r1, int c1, int r2, int c2) { selezionaintervallo(t, {r1, c1, r2, c2}); }
};

TEST_F(Calcolo, TheAutomaticSumWritesAFormulaThatFollowsItsCells) {
    t.setRowCount(20);
    t.setColumnCount(10);
    for (int r = 1; r <= 5; ++r)
        f->numerocella(r, 1, r);
    seleziona(1, 1, 5, 1);
    EXPECT_EQ(inseriscisomma(t), EsitoSomma::Scritta);
    EXPECT_EQ(formula(6, 1), "Sum(A1:A5)");
    EXPECT_EQ(mostra(6, 1), "15");
    EXPECT_EQ(t.item(5, 0)->text(), "15"); // what the cell draws
    f->numerocella(3, 1, 10);
    EXPECT_EQ(mostra(6, 1), "22");

    // A row inserted above row 3 moves the formula down and widens its range.
    seleziona(3, 1, 3, 1);
    inseriscicelle(t, 3);
    EXPECT_EQ(formula(7, 1), "Sum(A1:A6)");
    EXPECT_EQ(mostra(7, 1), "22");
    // Deleting it again narrows the range back.
    eliminacelle(t, 3);
    EXPECT_EQ(formula(6, 1), "Sum(A1:A5)");

    f->numerocella(2, 2, 1);
    f->numerocella(2, 3, 2);
    f->numerocella(2, 4, 3);
    seleziona(2, 2, 2, 4);
    EXPECT_EQ(inseriscisomma(t), EsitoSomma::Scritta);
    EXPECT_EQ(formula(2, 5), "Sum(B2:D2)");
    EXPECT_EQ(mostra(2, 5), "6");

    seleziona(8, 3, 8, 3);
    EXPECT_EQ(inseriscisomma(t), EsitoSomma::UnaCella);
    seleziona(8, 3, 9, 4);
    EXPECT_EQ(inseriscisomma(t), EsitoSomma::Blocco);
    for (int r = 8; r <= 10; ++r)
        for (int c = 3; c <= 5; ++c)
            EXPECT_EQ(t.item(r - 1, c - 1), nullptr) << r << "," << c;
}

TEST_F(Calcolo, FormulasGiveTheirValueOrTheErrorOfWhatWentWrong) {
    f->numerocella(1, 1, 1);
    f->testocella(1, 3, "testo");
    struct Caso {
        const char* formula;
        const char* mostra;
    };
    const Caso casi[] = {
        {"=A1*2+B1", "2"},                                 // B1 empty counts 0
        {"=(A1+3)*2-1/4", "7,75"},                         // precedence and parentheses
        {"=-A1+$A$1", "0"},                                // fixed references
        {"=sum(A1:C1)+1", "2"},                            // texts inside SUM pass
        {"SUM(A1;5)", "6"},                                // "Sum(" without "=" is a formula too
        {"=Pippo(1)", "#NOME?"},   {"=A1+C1", "#VALORE!"}, // a text in arithmetic
        {"=A1/0", "#DIV/0!"},      {"=D1", "#RIF!"},       // reads itself
        {"=A1+", "#NOME?"},        {"=E1", "#RIF!"}, // E1 reads D1 which reads itself... through E1
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.formula);
        f->formulacella(1, 4, QString::fromLatin1(c.formula));
        f->formulacella(1, 5, "=D1");
        EXPECT_EQ(mostra(1, 4), QString::fromUtf8(c.mostra));
    }
    // A cycle through two cells.
    f->formulacella(2, 1, "=B2+1");
    f->formulacella(2, 2, "=A2");
    EXPECT_EQ(mostra(2, 1), "#RIF!");
}

TEST_F(Calcolo, ARunningBalanceAsLongAsTheSheetFollowsEveryChange) {
    // B(r) = B(r-1) + A(r) over 100,000 rows: far deeper than any stack would recurse.
    constexpr int righe = 100000;
    t.setRowCount(righe);
    t.setColumnCount(3);
    for (int r = 1; r <= righe; ++r) {
        f->numerocella(r, 1, 1);
        f->formulacella(
            r, 2, r == 1 ? QStringLiteral("=A1") : QStringLiteral("=B%1+A%2").arg(r - 1).arg(r));
    }
    t.scrollToBottom();
    t.viewport()->repaint();
    EXPECT_EQ(t.item(righe - 1, 1)->text(), "100000");
    f->numerocella(1, 1, 2); // every cell below reads it
    EXPECT_EQ(mostra(righe, 2), "100001");
    f->numerocella(righe / 2, 1, 5);
    EXPECT_EQ(mostra(righe / 2 - 1, 2), "50000");
    EXPECT_EQ(mostra(righe, 2), "100005");
    // A cycle half-way shows in the cells it reaches, and mending it brings the values back.
    f->formulacella(1, 2, QStringLiteral("=B%1").arg(righe));
    EXPECT_EQ(mostra(1, 2), "#RIF!");
    EXPECT_EQ(mostra(righe, 2), "#RIF!");
    f->formulacella(1, 2, "=A1");
    EXPECT_EQ(mostra(righe, 2), "100005");
}

TEST_F(Calcolo, CellsReadByTwoFormulasAreNoCycle) {
    // C1 reads B1 to B3, and B3 reads B2 and B1 too: each is worked out once, none twice.
    f->numerocella(1, 1, 1);
    f->formulacella(1, 2, "=A1");
    f->formulacella(2, 2, "=B1*2");
    f->formulacella(3, 2, "=B2+B1");
    f->formulacella(1, 3, "=Sum(B1:B3)+B3");
    EXPECT_EQ(mostra(1, 3), "9");
    f->numerocella(1, 1, 2);
    EXPECT_EQ(mostra(1, 3), "18");
    EXPECT_EQ(mostra(2, 2), "4");
}

TEST(Riferimenti, MoveWithInsertedAndDeletedRowsAndColumns) {
    struct Caso {
        const char* formula;
        bool righe;
        int da, quante;
        const char* atteso;
    };
    const Caso casi[] = {
        {"=A1+B5", true, 3, 2, "=A1+B7"},
        {"Sum(A1:A5)", true, 3, 1, "Sum(A1:A6)"},
        {"Sum(A1:A5)", true, 2, -2, "Sum(A1:A3)"},
        {"=A3+1", true, 3, -1, "=#RIF!+1"},
        {"Sum(A3:A4)", true, 3, -2, "Sum(#RIF!)"},
        {"=$C$2*B2", false, 2, 1, "=$D$2*C2"},
        {"=AA1+Z1", false, 26, -1, "=Z1+#RIF!"},
        {"=LOG10(A1)", true, 1, 1, "=LOG10(A2)"}, // a function's name is no reference
    };
    for (const Caso& c : casi)
        EXPECT_EQ(spostariferimenti(c.formula, c.righe, c.da, c.quante), c.atteso) << c.formula;
    EXPECT_EQ(numerocolonna("AA"), 27);
    EXPECT_EQ(letterecolonna(703), "AAA");
}

TEST(FormatiNumero, TheItalianPatternsShowTheNumber) {
    struct Caso {
        double numero;
        const char* formato;
        const char* mostra;
    };
    const Caso casi[] = {
        {1234.5, "#.##0,00", "1.234,50"},
        {-1234567.891, "#.##0,00", "-1.234.567,89"},
        {0, "#.##0,00", "0,00"},
        {0, "#", ""},
        {12.6, "#", "13"},
        {1234.5, "#.###", "1.235"},
        {0.25, "0,0", "0,3"},
        {2, "0,000", "2,000"},
        {1234.5, "general", "1234,5"},
        {1234.5, "", "1234,5"},
        {0.125, "0,00%", "12,50%"},
        {5, "\"€ \"#.##0,00", "€ 5,00"},
        // Halves round up from the decimal value, not from the double beneath it.
        {1.005, "#.##0,00", "1,01"},
        {2.675, "#.##0,00", "2,68"},
        {-2.675, "#.##0,00", "-2,68"},
        {12.25 * 0.22, "#.##0,00", "2,70"},
        {0.12345, "0,000", "0,123"},
        {999.995, "#.##0,00", "1.000,00"},
        {0.0049, "0,00", "0,00"},
        {0.005, "0,00", "0,01"},
        {1e20, "#.##0", "100.000.000.000.000.000.000"},
        {1.5e-7, "0,0000000", "0,0000002"},
        {-0.004, "0,00", "0,00"},
        // A serial day number under a date pattern is a date.
        {45366, "dd/mm/yyyy", "15/03/2024"},
        {45366.75, "dd/mm/yyyy hh:mm", "15/03/2024 18:00"},
        {45366, "d mmmm yyyy", "15 marzo 2024"},
        {45366, "dd.mm.yy", "15.03.24"},
        {45366.5, "h:mm AM/PM", "12:00 PM"},
        {61, "dd/mm/yyyy", "01/03/1900"},
        {1, "dd/mm/yyyy", "01/01/1900"},
        {0.0625, "hh:mm:ss", "01:30:00"},
        {45366, "[$-410]dddd d mmm yyyy", "venerdì 15 mar 2024"},
        // The 29 February 1900 the workbooks count, a Wednesday for them; no 29 February 2100.
        {60, "dddd dd/mm/yyyy", "mercoledì 29/02/1900"},
        {61, "dddd d mmmm yyyy", "giovedì 1 marzo 1900"},
        {73110, "dd/mm/yyyy", "01/03/2100"},
        // To the second: the day's last half second is the next day's first.
        {46082 + 86399.4 / 86400, "dd/mm/yyyy hh:mm:ss", "01/03/2026 23:59:59"},
        {46082 + 86399.6 / 86400, "dd/mm/yyyy hh:mm:ss", "02/03/2026 00:00:00"},
        // Elapsed times in full.
        {1.5, "[h]:mm:ss", "36:00:00"},
        {1.5 + 61.0 / 86400, "[h]:mm:ss", "36:01:01"},
        {1.5, "[mm]:ss", "2160:00"},
        {0.5, "[s]", "43200"},
        {1.5, "hh:mm:ss", "12:00:00"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(applicaformato(c.numero, c.formato), QString::fromUtf8(c.mostra))
            << c.numero << " " << c.formato;
    EXPECT_EQ(formatoxlsx("#.##0,00"), "#,##0.00");
    EXPECT_EQ(formatoxlsx("general"), "General");
    EXPECT_EQ(formatodaxlsx("#,##0.00"), "#.##0,00");
    EXPECT_EQ(formatodaxlsx("General"), "");
    EXPECT_EQ(formatodaxlsx("dd.mm.yyyy"), "dd.mm.yyyy");
    EXPECT_EQ(formatoxlsx("dd/mm/yyyy"), "dd/mm/yyyy");
}

TEST_F(Calcolo, TypedNumbersAreNumbersAndShowTheirFormat) {
    f->show();
    f->F1Book1->setItem(0, 0, new CellaFoglio);
    f->F1Book1->item(0, 0)->setData(Qt::EditRole, QStringLiteral("1234,5")); // as typed
    EXPECT_EQ(t.item(0, 0)->data(Qt::EditRole).typeId(), QMetaType::Double);
    EXPECT_TRUE(f->modificato);
    seleziona(1, 1, 1, 1);
    formatoselezione(t, "#.##0,00");
    EXPECT_EQ(t.item(0, 0)->text(), "1.234,50");
    EXPECT_EQ(formatodellaselezione(t), "#.##0,00");
    // Codes typed as text keep their zeros only as texts written by the program.
    f->testocella(2, 1, "00123");
    EXPECT_EQ(t.item(1, 0)->data(Qt::EditRole).typeId(), QMetaType::QString);
    f->hide();
}

TEST_F(Calcolo, SortsByAKeyInsideTheRangeOnly) {
    const double valori[][3] = {{3, 30, 1}, {1, 10, 3}, {2, 20, 2}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            f->numerocella(r + 2, c + 3, valori[r][c]); // C2:E4
    f->testocella(5, 3, "dopo");                        // outside the range
    const Intervallo i{2, 3, 4, 5};
    EXPECT_TRUE(ordina(t, i, true, -5)); // by column E descending
    EXPECT_EQ(mostra(2, 3), "1");
    EXPECT_EQ(mostra(4, 3), "3");
    EXPECT_EQ(mostra(2, 4), "10"); // rows move whole
    EXPECT_TRUE(ordina(t, i, true, 3));
    EXPECT_EQ(mostra(2, 3), "1");
    EXPECT_EQ(mostra(3, 3), "2");
    EXPECT_EQ(mostra(5, 3), "dopo");
    // By columns: the columns of the range ordered by row 2 descending.
    EXPECT_TRUE(ordina(t, i, false, -2));
    EXPECT_EQ(mostra(2, 3), "10");
    EXPECT_EQ(mostra(2, 5), "1");
    // A key outside the range is refused and nothing moves.
    EXPECT_FALSE(ordina(t, i, true, 2));
    EXPECT_FALSE(ordina(t, i, true, 0));
    EXPECT_EQ(mostra(2, 3), "10");
}

TEST_F(Calcolo, SortingTakesAFormulasReferencesToItsOwnRowWithIt) {
    // A = 3, 1, 2 and B = A*2 on the same row, C the running total of B, D a total outside.
    const double a[] = {3, 1, 2};
    for (int r = 1; r <= 3; ++r) {
        f->numerocella(r, 1, a[r - 1]);
        f->formulacella(r, 2, QStringLiteral("=A%1*2+$A$%1-A%1").arg(r));
        f->formulacella(r, 3, QStringLiteral("=Sum(B%1:B%1)").arg(r));
    }
    f->formulacella(1, 4, "=B1+B3"); // outside the range: it reads where it read
    seleziona(1, 1, 3, 3);
    f->comando("p8");
    QStringList b, c;
    for (int r = 1; r <= 3; ++r) {
        b << mostra(r, 2);
        c << mostra(r, 3);
    }
    EXPECT_EQ(b, (QStringList{"2", "4", "6"}));
    EXPECT_EQ(c, (QStringList{"2", "4", "6"}));
    EXPECT_EQ(formula(1, 2), "=A1*2+$A$1-A1");
    EXPECT_EQ(formula(3, 2), "=A3*2+$A$3-A3");
    EXPECT_EQ(mostra(1, 4), "8");

    // By columns the same holds for a formula's own column; a range over other columns stays.
    f->numerocella(6, 1, 2);
    f->numerocella(6, 2, 1);
    f->formulacella(7, 1, "=A6*10");
    f->formulacella(7, 2, "=B6*10+Sum(A6:B6)");
    EXPECT_TRUE(ordina(t, {6, 1, 7, 2}, false, 6));
    EXPECT_EQ(formula(7, 1), "=A6*10+Sum(A6:B6)");
    EXPECT_EQ(formula(7, 2), "=B6*10");
    EXPECT_EQ(mostra(7, 1), "13");
    EXPECT_EQ(mostra(7, 2), "20");
}

TEST_F(Calcolo, ClipboardCarriesTabSeparatedCells) {
    f->numerocella(1, 1, 1.5);
    f->testocella(1, 2, "a");
    f->formulacella(2, 1, "=A1*2");
    seleziona(1, 1, 2, 2);
    copia(t);
    EXPECT_EQ(QApplication::clipboard()->text(), "1,5\ta\n=A1*2\t");
    taglia(t);
    EXPECT_EQ(t.item(0, 0), nullptr);
    EXPECT_EQ(t.item(1, 0), nullptr);
    QApplication::clipboard()->setText("2,5\tb\r\n=C3+1\t\r\n");
    seleziona(3, 3, 3, 3);
    incolla(t);
    EXPECT_EQ(t.item(2, 2)->data(Qt::EditRole).toDouble(), 2.5);
    EXPECT_EQ(mostra(3, 4), "b");
    EXPECT_EQ(mostra(4, 3), "3,5");
    EXPECT_EQ(ultimarigausata(t), 4);
    EXPECT_EQ(ultimacolonnausata(t), 4);
    pulisciintervallo(t, -1, -1, -1, -1);
    EXPECT_EQ(ultimarigausata(t), 0);
}

TEST_F(Calcolo, BordersAlignmentAndSizesApplyToTheSelection) {
    t.setRowCount(6);
    t.setColumnCount(4);
    seleziona(2, 2, 3, 3);
    const int basso[4] = {-1, -1, -1, 6};
    bordi(t, basso, QColor(4, 0, 0));
    const int sinistro[4] = {1, -1, -1, -1};
    bordi(t, sinistro, QColor(4, 0, 0));
    Bordi b = Bordi::dacella(*t.item(2, 2));
    EXPECT_EQ(b.stile[0], 1);
    EXPECT_EQ(b.stile[3], 6);
    EXPECT_EQ(b.colore[3], 0x040000u);
    const int nessuno[4] = {0, 0, 0, 0};
    bordi(t, nessuno, QColor());
    EXPECT_TRUE(Bordi::dacella(*t.item(2, 2)).vuoti());

    allinea(t, 4);
    EXPECT_EQ(t.item(1, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    allinea(t, 9); // no such code: nothing changes
    EXPECT_EQ(t.item(1, 1)->data(ruoloallineamento).toInt(), 4);

    impostaaltezza(t, 3, 5, 30);
    EXPECT_EQ(altezzariga(t, 3), altezzariga(t, 5));
    EXPECT_NEAR(altezzariga(t, 4), 30, 0.5);
    impostalarghezza(t, 2, 2, 20);
    EXPECT_NEAR(larghezzacolonna(t, 2), 20, 0.1);
}

} // namespace

namespace {

TEST_F(Calcolo, DeepFormulasGiveAnErrorOrTheirValueWithoutExhaustingTheStack) {
    f->numerocella(1, 1, 5);
    const auto ripeti = [](const char* pezzo, int volte) {
        return QString::fromLatin1(pezzo).repeated(volte);
    };
    struct Caso {
        QString formula;
        const char* mostra;
    };
    const Caso casi[] = {
        {"=" + ripeti("(", 6000) + "1" + ripeti(")", 6000), "#VALORE!"},
        {"=" + ripeti("SOMMA(", 6000) + "A1" + ripeti(")", 6000), "#VALORE!"},
        {"=" + ripeti("-(", 6000) + "1" + ripeti(")", 6000), "#VALORE!"},
        {"=" + ripeti("(", 150) + "A1*2" + ripeti(")", 150), "10"}, // as deep as a sheet goes
        {"=" + ripeti("-", 100000) + "A1", "5"},                    // signs are no nesting
        {"=" + ripeti("-", 100001) + "A1", "-5"},
        {"=1" + ripeti("+-1", 100000), "-99999"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.formula.left(20).toStdString());
        f->formulacella(1, 2, c.formula);
        EXPECT_EQ(mostra(1, 2), c.mostra);
    }
}

TEST(Intervalli, ARangeReadsOnlyItsOccupiedCells) {
    // Three cells in a whole sheet, one of them out of the range.
    const std::map<std::pair<int, int>, double> celle{{{2, 1}, 5}, {{3, 3}, 7}, {{1, 16384}, 100}};
    long long lette = 0;
    const LettoreCella leggi = [&](int r, int c) -> ValoreCella {
        // Far more reads than cells means the range was walked cell by cell: stop it there.
        if (++lette > 100) return ValoreCella::errore("#LETTE!");
        const auto i = celle.find({r, c});
        if (i == celle.end()) return {};
        return {ValoreCella::Numero, i->second, {}};
    };
    std::vector<std::array<int, 4>> chiesti;
    const CelleOccupate occupate = [&](int r1, int c1, int r2, int c2,
                                       const std::function<bool(int, int)>& visita) {
        chiesti.push_back({r1, c1, r2, c2});
        for (const auto& [cella, valore] : celle)
            if (cella.first >= r1 && cella.first <= r2 && cella.second >= c1 &&
                cella.second <= c2 && !visita(cella.first, cella.second))
                return;
    };
    struct Caso {
        const char* formula;
        double somma;
        std::array<int, 4> intervallo;
    };
    const Caso casi[] = {
        {"=SUM(A2:XFD1048576)", 12, {2, 1, 1048576, 16384}},
        {"=SOMMA(XFD1048576:A1)+1", 113, {1, 1, 1048576, 16384}}, // corners in either order
        {"=SUM(C3:A1)", 12, {1, 1, 3, 3}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.formula);
        lette = 0;
        chiesti.clear();
        const ValoreCella v = calcolaformula(c.formula, leggi, occupate);
        EXPECT_EQ(v.tipo, ValoreCella::Numero) << v.testo.toStdString();
        EXPECT_EQ(v.numero, c.somma);
        EXPECT_LE(lette, 3);
        EXPECT_EQ(chiesti, (std::vector<std::array<int, 4>>{c.intervallo}));
    }
}

} // namespace
