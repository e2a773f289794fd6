/*
 * Checks the wildcard matcher, the fixed-column result line, the search through customers and
 * suppliers, and the window that joins them. The matcher and the line are tested on plain values;
 * the other tests run on a fixture that fills a test company with six customers and one supplier.
 * In the window a pattern is searched when focus leaves text1, the lines land in List1, and a
 * double click passes the name through nomeanagrafica to the opening hook. These globals and hooks
 * are cleared after each fixture test.
 */
#include "common/archivi.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "common/stato.h"
#include "engine/vmx.h"
#include "parties/TROVA.h"
#include "parties/VISCLI.h"
#include "support/azienda.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

// gtest finds PrintTo by argument-dependent lookup, so the overloads stand in the global namespace
// beside QString; inside the unnamed namespace it would not see them.
inline void PrintTo(const QString& testo, std::ostream* os) {
    *os << '"' << testo.toStdString() << '"';
}
inline void PrintTo(const QStringList& testi, std::ostream* os) {
    for (const QString& t : testi)
        *os << '"' << t.toStdString() << "\" ";
}

namespace {

// The pattern must account for the whole text. A star may stand for nothing and must be able to
// grow: in ABXB against A*B the first B leaves XB over, so the star has to take BX. A list takes
// one character, except [], which takes none; a last hyphen is literal, and an unclosed list fails
// even against the same text.
TEST(Modello, WholeTextAgainstWholePattern) {
    const struct {
        const char* testo;
        const char* modello;
        bool esito;
    } casi[] = {
        {"", "", true},
        {"A", "", false},
        {"", "*", true},
        {"", "?", false},
        {"ROSSI MARIO", "*", true},
        {"ROSSI", "ROSSI", true},
        {"ROSSI MARIO", "ROSSI", false},
        {"Rossi", "ROSSI", false}, // capitals are the caller's
        {"ROSSI", "R?SSI", true},
        {"RSSI", "R?SSI", false},
        {"VIA ROSSINI 3", "*ROSSI*", true},
        {"AB", "A*B", true},
        {"ABXB", "A*B", true},
        {"ABX", "A*B", false},
        {"MISSISSIPPI", "M*SS*PI", true},
        {"A7", "A#", true},
        {"AB", "A#", false},
        {"A", "A#", false},
        {"B", "[A-C]", true},
        {"D", "[A-C]", false},
        {"D", "[!A-C]", true},
        {"B", "[!A-C]", false},
        {"", "[!A-C]", false},
        {"X", "[AXZ]", true},
        {"-", "[A-]", true},
        {"*", "[*]", true},
        {"Q", "[*]", false},
        {"AB", "A[]B", true},
        {"[A", "[A", false}, // a list never closed
        {"B", "[C-A]", false},
        {"ROSSI]", "ROSSI]", true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.testo) + " ~ " + c.modello);
        EXPECT_EQ(corrispondemodello(QString::fromUtf8(c.testo), QString::fromUtf8(c.modello)),
                  c.esito);
    }
}

// The columns are 31, 31, 26, 12 and 17 wide, 117 in all. The ampersand is doubled after padding:
// Rossi & Figli has 13 characters, filled with 18 blanks to 31, and doubling makes that line one
// longer.
TEST(Modello, ResultLineInFixedColumns) {
    RecPc r;
    r.descrizione = "Rossi & Figli";
    r.indirizzo = "Piazza Duomo 2";
    r.citta = "Torino";
    r.partita_iva = "01234567890";
    r.codice_fiscale = "RSSMRA80A01L219X";
    r.descrizione2 = "non mostrata";
    EXPECT_EQ(rigatrova(r), QString("Rossi && Figli") + QString(18, ' ') + "Piazza Duomo 2" +
                                QString(17, ' ') + "Torino" + QString(20, ' ') + "01234567890 " +
                                "RSSMRA80A01L219X ");
    // A field longer than its column is cut: the columns after it stay in place.
    r.descrizione = "Bianchi";
    r.indirizzo = "Via Lunghissima dei Tigli e dei Castagni 1";
    // The 31 characters from position 31 are address, with no blank kept before the next column,
    // so the T of Torino follows directly at position 62.
    EXPECT_EQ(rigatrova(r).mid(31, 32), "Via Lunghissima dei Tigli e deiT");
    EXPECT_EQ(rigatrova(r).size(), 117);
}

struct Voce {
    const char* nome;
    const char* nome2;
    const char* indirizzo;
    const char* citta;
    const char* partitaiva;
    const char* codicefiscale;
};

class Trova : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        // Rossi is found by name in the first two, by address in the third and by second name in
        // the fourth. The order counts, as the expected lists and row numbers follow registration.
        const Voce clienti[] = {
            {"ROSSI MARIO", "", "Via Verdi 1", "Milano", "01234567890", "RSSMRA80A01F205X"},
            {"Rossi & Figli", "", "Piazza Duomo 2", "Torino", "", ""},
            {"Bianchi Luca", "", "VIA ROSSINI 3", "Roma", "", ""},
            {"Verdi Spa", "Rossi", "Viale Po 4", "Napoli", "", ""},
            {"3M Italia", "", "Via Monza 5", "Pavia", "99887766554", ""},
            {"Carli Studio", "", "Via Dante 6", "Genova", "", ""},
        };
        for (const Voce& v : clienti)
            registra(Parte::Cliente, v);
        registra(Parte::Fornitore, {"Rossi Forniture", "", "Via Roma 7", "Milano", "", ""});
    }
    // The hooks may hold references to locals of a test that has ended, so they are emptied here.
    void TearDown() override {
        impostariapertura({});
        impostalineastato({});
        nomeanagrafica.clear();
        modotrova = 0;
        AziendaTest::TearDown();
    }
    static void registra(Parte parte, const Voce& v) {
        DatiAnagrafica d;
        d.nome = v.nome;
        d.nome2 = v.nome2;
        d.indirizzo = v.indirizzo;
        d.citta = v.citta;
        d.partitaiva = v.partitaiva;
        d.codicefiscale = v.codicefiscale;
        d.pagamento = "Rimessa diretta a vista";
        ASSERT_EQ(registraanagrafica(d, parte).esito, EsitoAnagrafica::Registrata);
    }
    // The names of the lines, as the card would get them.
    static QStringList nomi(const QStringList& righe) {
        QStringList n;
        // A copy, because replace works in place. The ampersands go back to one before the cut,
        // otherwise a name that fills all 30 places would lose its last character.
        for (QString r : righe)
            n.append(r.replace("&&", "&").left(30).trimmed());
        return n;
    }
    static QStringList righe(const QListWidget* lista) {
        QStringList testi;
        for (int i = 0; i < lista->count(); ++i)
            testi.append(lista->item(i)->text());
        return testi;
    }
    // Focus events reach widgets only in the active window; without this wait, leaving the box
    // would not start a search.
    static void attiva(QWidget& finestra) {
        finestra.show();
        finestra.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    }
    // Needs a window made active by attiva. Focus enters the box first, which empties the list,
    // and moving it on to List1 is what starts the search.
    static void cerca(TROVA& finestra, const QString& modello) {
        finestra.text1->setFocus(Qt::TabFocusReason);
        finestra.text1->setText(modello);
        finestra.List1->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
};

TEST_F(Trova, PatternsOverTheSixFields) {
    // One matching field is enough and case does not count. With [!A-C]* Bianchi Luca is found by
    // its address, VIA ROSSINI 3, though the name starts with B; with #* ROSSI MARIO is found by
    // the VAT number 01234567890. A record that matches in several fields is listed once.
    const struct {
        const char* modello;
        QStringList nomi;
    } casi[] = {
        {"*rossi*", {"ROSSI MARIO", "Rossi & Figli", "Bianchi Luca", "Verdi Spa"}},
        {"R?SSI*", {"ROSSI MARIO", "Rossi & Figli", "Verdi Spa"}},
        {"[A-C]*", {"Bianchi Luca", "Carli Studio"}},
        {"[!A-C]*",
         {"ROSSI MARIO", "Rossi & Figli", "Bianchi Luca", "Verdi Spa", "3M Italia",
          "Carli Studio"}},
        {"#*", {"ROSSI MARIO", "3M Italia"}},
        {"rossi", {"Verdi Spa"}}, // only the second name line is exactly ROSSI
        {"01234567890", {"ROSSI MARIO"}},
        {"rssmra80a01f205x", {"ROSSI MARIO"}},
        {"*xyz*", {}},
        {"[rossi", {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.modello);
        EXPECT_EQ(nomi(trovaanagrafiche(c.modello, Parte::Cliente)), c.nomi);
    }
    EXPECT_EQ(nomi(trovaanagrafiche("*rossi*", Parte::Fornitore)), QStringList{"Rossi Forniture"});
}

// A loop that stops only at the end of the index would never return here. The search has to give
// up with an empty list and leave the error in statoarchivio.
TEST_F(Trova, ALastingEngineFailureEndsTheSearch) {
    // Every read fails with the same status other than the end of the index.
    const int32_t aperto = hpc;
    hpc = 0;
    const QStringList trovate = trovaanagrafiche("*", Parte::Cliente);
    const int16_t stato = statoarchivio;
    // Put back before the checks, so the teardown finds the handle that was open.
    hpc = aperto;
    EXPECT_TRUE(trovate.isEmpty());
    EXPECT_EQ(stato, vmx::BadHandle);
}

TEST_F(Trova, SearchOnLeavingThePatternAndOptionsEmptyTheList) {
    // Read while the window is being built: 2 starts on suppliers, 1 on customers.
    modotrova = 2;
    TROVA finestra;
    EXPECT_EQ(finestra.windowTitle(), "Ricerca cliente/fornitore");
    EXPECT_TRUE(finestra.Option2->isChecked());
    EXPECT_EQ(finestra.Label2->text(), "Ragione sociale                Indirizzo              "
                                       "        Città                     P.Iva       C.F.");
    EXPECT_EQ(finestra.Label2->text().indexOf("Indirizzo"), 31);
    EXPECT_EQ(finestra.Label2->text().indexOf("C.F."), 100);
    attiva(finestra);

    cerca(finestra, "*rossi*");
    EXPECT_EQ(nomi(righe(finestra.List1)), QStringList{"Rossi Forniture"});
    QTest::mouseClick(finestra.Option1, Qt::LeftButton);
    EXPECT_TRUE(finestra.Option1->isChecked());
    EXPECT_EQ(finestra.List1->count(), 0); // no search until the box is left again

    cerca(finestra, "*rossi*");
    EXPECT_EQ(finestra.List1->count(), 4);
    EXPECT_EQ(finestra.List1->item(1)->text().left(14), "Rossi && Figli");
    finestra.text1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(finestra.List1->count(), 0); // entering the box empties the list

    // An empty pattern searches nothing.
    cerca(finestra, "");
    EXPECT_EQ(finestra.List1->count(), 0);

    // The keypad's decimal key types a comma.
    finestra.text1->setFocus(Qt::TabFocusReason);
    finestra.text1->clear();
    QTest::keyClick(finestra.text1, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(finestra.text1->text(), ",");

    modotrova = 1;
    TROVA clienti;
    EXPECT_TRUE(clienti.Option1->isChecked());
}

TEST_F(Trova, DoubleClickHandsTheNameToTheCard) {
    // Exactly 30 characters, so it fills the name column and no blanks follow; registered last, it
    // becomes row 4.
    registra(Parte::Cliente, {"Studio Associato Rossi Bianchi", "", "", "", "", ""});
    // The hook stands for the main window: it opens the card, which loads the name.
    std::vector<QString> aperte, consegnati;
    QString caricato;
    impostariapertura([&](const QString& nome) {
        aperte.push_back(nome);
        // Copied before the card is built, since loading the card empties nomeanagrafica.
        consegnati.push_back(nomeanagrafica);
        if (nome != "VISCLI") return;
        VISCLI scheda;
        caricato = scheda.Label1->text();
    });
    modotrova = 1;
    TROVA finestra;
    attiva(finestra);
    cerca(finestra, "*rossi*");
    ASSERT_EQ(finestra.List1->count(), 5);

    // No line chosen: nothing.
    finestra.List1->clearSelection();
    nomeanagrafica = "resta";
    finestra.aprischeda();
    EXPECT_TRUE(aperte.empty());
    EXPECT_EQ(nomeanagrafica, "resta");

    const auto doppioclic = [&](int riga) {
        QListWidgetItem* voce = finestra.List1->item(riga);
        finestra.List1->setCurrentItem(voce);
        // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to
        // the list itself.
        const QPoint punto = finestra.List1->visualItemRect(voce).center();
        QTest::mouseDClick(finestra.List1->viewport(), Qt::LeftButton, {}, punto);
    };
    // "Rossi & Figli": one "&" again, with the blanks after the name up to 30.
    doppioclic(1);
    ASSERT_EQ(consegnati.size(), 1u);
    // 13 characters and 17 blanks make 30; the card finds the record in spite of the blanks.
    EXPECT_EQ(consegnati[0], "Rossi & Figli" + QString(17, ' '));
    EXPECT_EQ(caricato, "Rossi & Figli");
    EXPECT_EQ(nomeanagrafica, "");
    doppioclic(4);
    ASSERT_EQ(consegnati.size(), 2u);
    EXPECT_EQ(consegnati[1], "Studio Associato Rossi Bianchi");
    EXPECT_EQ(caricato, "Studio Associato Rossi Bianchi");
    EXPECT_EQ(aperte, (std::vector<QString>{"VISCLI", "VISCLI"}));

    // Suppliers open the supplier card.
    QTest::mouseClick(finestra.Option2, Qt::LeftButton);
    cerca(finestra, "*rossi*");
    ASSERT_EQ(finestra.List1->count(), 1);
    doppioclic(0);
    EXPECT_EQ(aperte.back(), "visforn");
    EXPECT_EQ(consegnati.back(), "Rossi Forniture" + QString(15, ' '));
}

TEST_F(Trova, EscClosesAndClearsTheStatusLine) {
    // Starts as something other than empty, so only a call of the hook can produce the expected
    // value.
    QString stato = "?";
    impostalineastato([&](const QString& testo) { stato = testo; });
    TROVA finestra;
    attiva(finestra);
    finestra.text1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(finestra.text1, Qt::Key_Escape);
    EXPECT_FALSE(finestra.isVisible());
    EXPECT_EQ(stato, "");
}

} // namespace
