/*
 * Tests the table of 25 VAT codes, stored as one record per row under the key made by
 * chiaveslotiva(). registratabellaiva() refuses repeated codes before it writes and otherwise
 * rewrites the whole table, blank rows included, while leggitabellaiva() gives back a row without
 * a code as no row. The rtiva window edits through this path and vistiva only shows the rows.
 * Tests seed and inspect records directly with riga() and leggiriga(), so what a window shows can
 * be compared with what is stored.
 */
#include "cartellatabelle.h"
#include "company/installazione.h"
#include "engine/faultvfs.h"
#include "tables/rtiva.h"
#include "tables/tabellaiva.h"
#include "tables/vistiva.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <sqlite3.h>

namespace {

class TabellaIva : public CartellaTabelle {
protected:
    static void riga(int numero, const QString& codice, double aliquota, int16_t indetraibile,
                     const QString& descrizione) {
        RecCiva r{codice, aliquota, indetraibile, descrizione};
        // Insert-or-replace lets a test seed a row whether or not it exists already.
        ASSERT_EQ(scrivirecord(hciva, chiaveslotiva(numero), r, vmx::PutInsertOrReplace), 0);
    }
    // Gives nullopt for every nonzero status, so a missing row and a failed read look alike here.
    static std::optional<RecCiva> leggiriga(int numero) {
        RecCiva r;
        if (leggirecord(hciva, 0, vmx::ModeEqual, chiaveslotiva(numero), r) != 0)
            return std::nullopt;
        return r;
    }
    // Fills the first rows with the given codes, at most righetabellaiva of them, and leaves the
    // others empty.
    static std::array<QString, righetabellaiva> codici(std::initializer_list<const char*> primi) {
        std::array<QString, righetabellaiva> c;
        int i = 0;
        for (const char* codice : primi)
            c[i++] = QString::fromUtf8(codice);
        return c;
    }
};

TEST_F(TabellaIva, RowKeys) {
    // Row 0 has a one-character key and the others have two digits. "0" still sorts before "01",
    // so key order is row order.
    EXPECT_EQ(chiaveslotiva(0), "0");
    EXPECT_EQ(chiaveslotiva(1), "01");
    EXPECT_EQ(chiaveslotiva(24), "24");
}

TEST_F(TabellaIva, RepeatedCodes) {
    // Codes compare without regard to case, and the message quotes the first spelling met. In the
    // third case "b" is reported although the two "c" stand closer together, because its first row
    // comes earlier. Empty codes do not count as repeats, and " 1" differs from "1".
    const struct {
        std::array<QString, righetabellaiva> codici;
        const char* messaggio;
    } casi[] = {
        {codici({"22", "a1", "10", "A1"}), "Il codice a1 è stato inserito  2 volte"},
        {codici({"4", "x", "4", "", "4"}), "Il codice 4 è stato inserito  3 volte"},
        {codici({"", "b", "c", "c", "B"}), "Il codice b è stato inserito  2 volte"},
        {codici({" 1", "1", "", "", "22"}), ""},
        {codici({}), ""},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(codiceivaripetuto(caso.codici), QString::fromUtf8(caso.messaggio));
}

TEST_F(TabellaIva, SaveRefusesRepeatsAndRewritesAll25Rows) {
    riga(3, "22", 22.0, 0, "Ordinaria");
    std::array<RecCiva, righetabellaiva> righe;
    righe[0] = {"a1", 4.0, 0, "Minima"};
    righe[5] = {"A1", 10.0, 100, "Ridotta"};
    EXPECT_FALSE(registratabellaiva(righe));
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo, "Il codice a1 è stato inserito  2 volte");
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
    // The check comes before the first write: row 0 is still missing and row 3 keeps its old code.
    EXPECT_FALSE(leggiriga(0));
    EXPECT_EQ(leggiriga(3)->codice, "22");
    messaggiotest::pulisci();

    righe[5].codice = "10";
    // A row with values but no code is stored as it stands; only loading treats it as blank.
    righe[7] = {"", 5.0, 0, "senza codice"};
    EXPECT_TRUE(registratabellaiva(righe));
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // Row 3 is among those compared: its earlier "22" must have been overwritten by the empty
    // record.
    for (int n = 0; n < righetabellaiva; ++n) {
        const auto letta = leggiriga(n);
        ASSERT_TRUE(letta) << n;
        EXPECT_EQ(*letta, righe[n]) << n;
    }
    // Stored rows with an empty code load as blank rows.
    const auto caricate = leggitabellaiva(164);
    // A loaded row is optional and is present only if it has a code, so rows 3 and 7 come back
    // empty although their records exist.
    EXPECT_TRUE(caricate[0]);
    EXPECT_EQ(caricate[5]->indetraibile, 100);
    EXPECT_FALSE(caricate[3]);
    EXPECT_FALSE(caricate[7]);
}

TEST_F(TabellaIva, RegistrationWindow) {
    riga(0, "22", 22.0, 0, "Ordinaria");
    riga(1, "4", 4.0, 50, "");
    // Has no code, so the window must show the row blank and not the stored 10 percent.
    riga(2, "", 10.0, 100, "vecchia");
    {
        rtiva finestra;
        EXPECT_EQ(finestra.Text1[0]->text(), "22");
        EXPECT_EQ(finestra.text2[0]->text(), "22,0");
        EXPECT_EQ(finestra.Text4[0]->text(), "Ordinaria");
        EXPECT_FALSE(finestra.Check1[1]->isChecked());
        EXPECT_EQ(finestra.Text1[2]->text(), "");
        EXPECT_EQ(finestra.text2[2]->text(), "0,0");
        EXPECT_EQ(finestra.Text4[2]->text(), "");
        finestra.show();
        // This edit is thrown away: Command2 closes the window without saving, and row 3 must
        // still be missing afterwards.
        finestra.Text1[3]->setText("N1");
        QTest::mouseClick(finestra.Command2, Qt::LeftButton);
        EXPECT_FALSE(finestra.isVisible());
    }
    EXPECT_FALSE(leggiriga(3));

    rtiva finestra;
    finestra.show();
    finestra.Text1[3]->setText("n1");
    finestra.Check1[3]->setChecked(true);
    finestra.Text1[4]->setText("N1");
    QTest::mouseClick(finestra.command1, Qt::LeftButton);
    // A refused save keeps the window open, so the user can correct the code and try again.
    EXPECT_TRUE(finestra.isVisible());
    EXPECT_EQ(messaggiotest::mostrati().back().testo, "Il codice n1 è stato inserito  2 volte");
    finestra.Text1[4]->clear();
    QTest::mouseClick(finestra.command1, Qt::LeftButton);
    EXPECT_FALSE(finestra.isVisible());
    // The ticked box is stored as 100 and the untouched rate as 0.
    EXPECT_EQ(*leggiriga(3), (RecCiva{"n1", 0.0, 100, ""}));
    EXPECT_EQ(leggiriga(1)->indetraibile, 0);            // 50 is shown unticked and saved back as 0
    EXPECT_EQ(*leggiriga(2), (RecCiva{"", 0.0, 0, ""})); // the blank row overwrites its values
    EXPECT_EQ(*leggiriga(24), (RecCiva{"", 0.0, 0, ""}));
}

// A table whose read fails is told once, not once a row, and the window it leaves blank cannot
// save its blanks over the codes; the view shows it blank too.
TEST_F(TabellaIva, ATableThatCannotBeReadIsToldOnceAndCannotBeSavedBlank) {
    riga(0, "22", 22.0, 0, "Ordinaria");
    messaggiotest::pulisci();
    const auto rileggi = [] {
        // As another workstation's save does: the read goes to the file, not the cache.
        sqlite3* db = nullptr;
        // A second connection changes the database header, so the table's own connection finds its
        // cached pages out of date and has to read the file again.
        ASSERT_EQ(sqlite3_open((cartelladati + "installazione.db").toUtf8().constData(), &db),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        // Armed after the other connection is closed, so that the fault strikes the window's read
        // and not this change.
        faultvfs::arm(faultvfs::Call::Read, 1, SQLITE_IOERR_READ);
    };
    rileggi();
    rtiva finestra;
    // Disarmed as soon as the window is built, because the checks below read the table again.
    faultvfs::disarm();
    // Without this the test could pass on a read served from the cache, with no failure at all.
    ASSERT_TRUE(faultvfs::fired());
    EXPECT_EQ(messaggiotest::testi().filter("Errore: ").size(), 1)
        << messaggiotest::testi().join("|").toStdString();
    EXPECT_EQ(finestra.Text1[0]->text(), "");
    EXPECT_FALSE(finestra.command1->isEnabled());
    EXPECT_EQ(leggiriga(0)->codice, "22");
    messaggiotest::pulisci();
    // With the disk sound again, a new window loads the codes and allows saving; the block
    // belonged to the failed load.
    rtiva letta;
    EXPECT_TRUE(letta.command1->isEnabled());
    EXPECT_EQ(letta.Text1[0]->text(), "22");
}

// The table a new installation ships goes through the window untouched: shown whole, saved
// back as it was; and the window with its buttons fits a 1024x768 screen.
TEST_F(TabellaIva, TheShippedTableSavesBackUnchanged) {
    const auto spedita = codiciivainstallazione();
    for (int n = 0; n < righetabellaiva; ++n)
        ASSERT_EQ(scrivirecord(hciva, spedita[n].first, spedita[n].second, vmx::PutInsertOrReplace),
                  0);
    rtiva finestra;
    finestra.show();
    // Lets pending events run, so that layout and frame size are settled before they are measured.
    QTest::qWait(0);
    EXPECT_LE(finestra.frameGeometry().width(), 1024);
    EXPECT_LE(finestra.frameGeometry().height(), 768 - 40); // a task bar below
    // Every row in sight: a scroll bar over nearly all of them read as scrolled to the bottom.
    const auto* righe = finestra.findChild<QScrollArea*>(QStringLiteral("righe"));
    ASSERT_NE(righe, nullptr);
    EXPECT_EQ(righe->verticalScrollBar()->maximum(), 0);
    for (QPushButton* b : {finestra.command1, finestra.Command2}) {
        EXPECT_TRUE(b->isVisible());
        // A button's position is relative to its parent, so it is mapped to the window before
        // testing that it lies inside.
        const QRect dove(b->mapTo(&finestra, QPoint(0, 0)), b->size());
        EXPECT_TRUE(finestra.rect().contains(dove)) << b->text().toStdString();
    }
    for (int n = 0; n < righetabellaiva; ++n) {
        EXPECT_EQ(finestra.Text1[n]->text(), spedita[n].second.codice) << n;
        EXPECT_EQ(finestra.Text4[n]->text(), spedita[n].second.descrizione) << n;
    }
    QTest::mouseClick(finestra.command1, Qt::LeftButton);
    // No message means the shipped table has no repeated code and no row that fails to load.
    EXPECT_EQ(messaggiotest::testi(), QStringList{});
    EXPECT_FALSE(finestra.isVisible());
    for (int n = 0; n < righetabellaiva; ++n)
        EXPECT_EQ(*leggiriga(n), spedita[n].second) << n;
}

TEST_F(TabellaIva, ViewWindow) {
    riga(0, "22", 22.0, 0, "Ordinaria");
    riga(1, "N", 20.5, 100, "Indetraibile");
    riga(2, "E", 0.0, 50, "Esente");
    riga(3, "", 10.0, 100, "vecchia");
    vistiva finestra;
    EXPECT_EQ(finestra.Label1[0]->text(), "22");
    // The view drops a zero decimal: "22" here, where the registration window shows "22,0".
    EXPECT_EQ(finestra.Label2[0]->text(), "22");
    EXPECT_EQ(finestra.Label2[1]->text(), "20,5");
    EXPECT_EQ(finestra.Label2[2]->text(), "0");
    // The window is not shown yet, so isVisible() would be false for each label; isVisibleTo()
    // tells whether the label would appear with it.
    EXPECT_FALSE(finestra.Label3[0]->isVisibleTo(&finestra));
    EXPECT_TRUE(finestra.Label3[1]->isVisibleTo(&finestra));
    EXPECT_EQ(finestra.Label3[1]->text(), "X");
    // Only 100 gets the X; a partial 50 is shown without a mark.
    EXPECT_FALSE(finestra.Label3[2]->isVisibleTo(&finestra));
    EXPECT_EQ(finestra.Label4[2]->text(), "Esente");
    EXPECT_EQ(finestra.Label1[3]->text(), "");
    EXPECT_FALSE(finestra.Label3[3]->isVisibleTo(&finestra));
    EXPECT_EQ(finestra.Label4[3]->text(), "");
    // The missing rows 4 to 24 are reported and stay blank.
    EXPECT_EQ(messaggiotest::mostrati().size(), 21u);
    EXPECT_TRUE(messaggiotest::mostrati()[0].testo.contains("Posizione:  118"));
    finestra.show();
    QTest::keyClick(&finestra, Qt::Key_Escape);
    EXPECT_FALSE(finestra.isVisible());
}

} // namespace
