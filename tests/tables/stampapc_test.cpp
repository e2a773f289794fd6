#include "cartellatabelle.h"
#include "tables/stampapc.h"

namespace {

class StampaPc : public CartellaTabelle {
protected:
    DatiStampaPc dati(bool alfabetico, int righe = 65) {
        DatiStampaPc d;
        d.alfabetico = alfabetico;
        d.data = "16/12/2026";
        d.azienda = "Studio Rossi";
        d.righepagina = righe;
        return d;
    }
    static void registrazioneiv(const QString& chiave, const QString& conto, double imponibile) {
        RecIv r;
        r.conto = conto;
        r.imponibile = imponibile;
        apriiv();
        ASSERT_EQ(scrivirecord(hiv, chiave, r, vmx::PutInsert), 0);
        chiudiiv();
    }
    static QStringList corpo(const QStringList& pagina) { return pagina.mid(5, pagina.size() - 6); }
};

TEST_F(StampaPc, HeadingStrings) {
    EXPECT_EQ(lineastampa(), QString(95, QChar(0x00AF)));
    const QString titolo = titolostampapc("16/12/2026", 1);
    EXPECT_EQ(titolo.size(), 95);
    EXPECT_EQ(titolo.indexOf("PIANO DEI CONTI"), 42);
    EXPECT_EQ(titolo.indexOf("Pag. "), 88);
    EXPECT_TRUE(titolo.endsWith("Pag.  1"));
    EXPECT_TRUE(titolo.startsWith("Data: 16/12/2026 "));
    EXPECT_EQ(titolostampapc("16/12/2026", 10).size(), 96);
    const QString testata = testatastampapc();
    EXPECT_EQ(testata.size(), 87);
    EXPECT_EQ(testata.indexOf("Totale importi registrati (iva)"), 36);
    EXPECT_EQ(testata.indexOf("Rif. quadro RE"), 73);
}

TEST_F(StampaPc, SeventyEntriesBreakAfterSixtyOneLines) {
    for (int i = 0; i < 70; ++i) {
        const QString codice = QStringLiteral("%1").arg(100 + i, 5, 10, QChar('0'));
        voce(codice, QStringLiteral("Mastro %1").arg(i, 2, 10, QChar('0')), "m", codice, "c");
    }
    voce("00300", "Cliente", "c", "00001"); // never printed
    const auto pagine = paginestampapc(dati(true));
    ASSERT_EQ(pagine.size(), 2u);
    EXPECT_EQ(pagine[0].size(), 5 + 61 + 1);
    EXPECT_EQ(pagine[1].size(), 5 + 9 + 1);
    EXPECT_EQ(pagine[0][0], lineastampa());
    EXPECT_EQ(pagine[0][1], titolostampapc("16/12/2026", 1));
    EXPECT_EQ(pagine[0][2], "Studio Rossi");
    EXPECT_EQ(pagine[0][3], lineastampa());
    EXPECT_EQ(pagine[0][4], testatastampapc());
    EXPECT_EQ(pagine[0].last(), lineastampa());
    EXPECT_EQ(pagine[1][1], titolostampapc("16/12/2026", 2));
    EXPECT_EQ(pagine[1][5].left(10), "*Mastro 61");
    EXPECT_EQ(pagine[1][13].left(10), "*Mastro 69");
    EXPECT_EQ(pagine[1].last(), lineastampa());
}

TEST_F(StampaPc, AlphabeticLines) {
    voce("00050", "Spese", "m", "00050", "c", "RE19");
    voce("00051", "Telefono", "cc", "00050", "c", "RE19");
    voce("00052", "Affitto", "cc", "00050", "c");
    voce("00053", "Rossi", "c", "00001");
    registrazioneiv(" 1", "00051", 1000.0);
    registrazioneiv(" 2", "00051", 234.555);
    const QStringList righe = corpo(paginestampapc(dati(true))[0]);
    ASSERT_EQ(righe.size(), 3);
    EXPECT_EQ(righe[0], " " + QString("Affitto").leftJustified(30) +
                            QString("0,00").rightJustified(20) + QString(28, ' '));
    EXPECT_EQ(righe[1], "*" + QString("Spese").leftJustified(32) + QString(46, ' ') + "RE19");
    EXPECT_EQ(righe[2].indexOf("RE19"), 79);
    EXPECT_EQ(righe[2].mid(31, 20), QString("1.234,56").rightJustified(20));
}

TEST_F(StampaPc, ByMastroRevenuesThenCosts) {
    voce("00050", "Spese", "m", "00050", "c", "RE19");
    voce("00051", "Telefono", "cc", "00050", "c", "RE19");
    voce("00052", "Ricavi", "m", "00052", "r", "RE2");
    voce("00053", "Onorari", "cc", "00052", "r", "RE2");
    voce("00054", "Vuoto", "m", "00054", "c");
    voce("00055", "Rossi", "c", "00001");
    const QStringList righe = corpo(paginestampapc(dati(false))[0]);
    const QStringList attese = {
        "",
        QString("Ricavi").leftJustified(32) + QString(48, ' ') + "RE2",
        QString(" Onorari ").leftJustified(32) + QString("0,00").rightJustified(20) +
            QString(28, ' ') + "RE2",
        "",
        "",
        QString("Spese").leftJustified(32) + QString(48, ' ') + "RE19",
        QString(" Telefono ").leftJustified(32) + QString("0,00").rightJustified(20) +
            QString(28, ' ') + "RE19",
        "",
        QString("Vuoto").leftJustified(32) + QString(48, ' '),
    };
    EXPECT_EQ(righe, attese);
    EXPECT_EQ(righe[2].indexOf("RE2"), 80);
}

TEST_F(StampaPc, EmptyChart) {
    const auto alfabetica = paginestampapc(dati(true));
    ASSERT_EQ(alfabetica.size(), 1u);
    EXPECT_EQ(alfabetica[0].size(), 6);
    const auto permastro = paginestampapc(dati(false));
    ASSERT_EQ(permastro.size(), 1u);
    EXPECT_EQ(corpo(permastro[0]), QStringList({""}));
}

} // namespace
