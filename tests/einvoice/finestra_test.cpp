/*
 * Drives the electronic invoice window FATTELETTR through its real controls, and checks what the
 * user would see, what is stored and which questions are asked. The tests first prepare records,
 * files or globals, then open the window, act on it by key, click or a whole StatoFattura, and
 * read the result back from the controls or from stato(). Messages and file dialogs are answered
 * by test doubles, whose answers have to be queued before the action that brings up the question.
 * Controls are found by their object names, so those names are part of what is tested, along with
 * the tab order and the texts.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "einvoice/FATTELETTR.h"
#include "einvoice/daticedente.h"
#include "support/azienda.h"
#include "support/dialoghitest.h"
#include "support/modale.h"
#include "support/record.h"
#include "support/tastiera.h"
#include "tables/ricerca.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace {

// The window is not opened by a SetUp: the tests call apri() themselves, because much of what they
// check depends on records, globals or files that must exist before the window is built.
class Finestra : public testsupport::AziendaTest, protected Tastiera {
protected:
    // The window is destroyed first, while what the base class set up is still there; only then
    // does the base class clear up.
    void TearDown() override {
        w.reset();
        AziendaTest::TearDown();
    }
    // Focus and typed keys reach the active window only, so the wait is needed before a test can
    // rely on focus. To open a second time, reset w first: the assignment builds the new window
    // before it destroys the old one.
    void apri() {
        w = std::make_unique<FATTELETTR>();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    QLineEdit* box(const char* nome) const { return w->casella(QString::fromLatin1(nome)); }
    // Looks up by type and object name, with case taken into account; findChild gives null when
    // nothing matches.
    QCheckBox* spunta(const char* nome) const {
        return w->findChild<QCheckBox*>(QString::fromLatin1(nome));
    }
    QComboBox* combo(const char* nome) const {
        return w->findChild<QComboBox*>(QString::fromLatin1(nome));
    }
    // Into a box and out of it with Tab, as the user does.
    void scrivinella(const char* nome, const QString& testo) {
        // Focus is given first and the events processed, so that whatever the window does on
        // entering is over before typing starts. The second pass lets work queued by leaving the
        // box finish before the caller checks anything.
        box(nome)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        casella(nome, testo);
        QApplication::processEvents();
    }
    // Goes by columnCount, so hidden columns are included in the list.
    static QStringList cellediriga(const QTreeWidget* l, int riga) {
        QStringList c;
        for (int i = 0; i < l->columnCount(); ++i)
            c.append(l->topLevelItem(riga)->text(i));
        return c;
    }
    // Puts a customer into the chart of accounts with a fixed address and tax codes, so tests vary
    // only the code and the two parts of the name. Call it before the lookup that should find it.
    static void cliente(const char* codice, const char* nome, const char* seconda) {
        RecPc c = testsupport::vocepiano(QString::fromLatin1(codice), QString::fromLatin1(nome),
                                         QStringLiteral("c"), QStringLiteral("00001"));
        c.descrizione2 = QString::fromLatin1(seconda);
        c.codice_fiscale = QStringLiteral("01234560157");
        c.partita_iva = QStringLiteral("01234560157");
        c.indirizzo = QStringLiteral("Via Po 2");
        c.cap = QStringLiteral("20100");
        c.citta = QStringLiteral("Milano");
        c.provincia = QStringLiteral("MI");
        ASSERT_EQ(scrivirecord(hpc, QString::fromLatin1(codice), c, vmx::PutInsert), 0);
    }

    // Null until apri() is called, and again after a reset.
    std::unique_ptr<FATTELETTR> w;
};

// Checks the state right after opening: company data on the first page, default choices, locked
// controls, and the folder made ready for the invoices.
TEST_F(Finestra, OpensWithTheCompanyAndTheDefaults) {
    // Set before opening, because the window takes them up as it is built: the year ends the
    // folder name AB2024, the number appears in text2 and Text900.
    annolavoro = QStringLiteral("2024");
    letturadataz.partita_iva = QStringLiteral("01404480202");
    // The style sheet must be in the data folder, and closed so that its bytes are on disk, before
    // the window opens: opening copies it beside the invoices, where it is read back below.
    QFile foglio(cartelladati + fogliostile);
    ASSERT_TRUE(foglio.open(QIODevice::WriteOnly));
    foglio.write("<xsl/>");
    foglio.close();
    apri();
    EXPECT_EQ(box("text2")->text(), "01404480202");
    EXPECT_EQ(box("Text900")->text(), "01404480202");
    EXPECT_EQ(box("text3")->text(), ragionesociale);
    EXPECT_EQ(box("Text4a")->text(), "Via Roma 1");
    EXPECT_EQ(box("text5")->text(), "Milano");
    EXPECT_EQ(box("text1")->text(), "");
    EXPECT_EQ(combo("Combo1")->currentText(), "RF01 Ordinario");
    EXPECT_TRUE(combo("Combo4")->currentText().endsWith("TD01"));
    EXPECT_EQ(combo("Combo11")->currentText(), "TP02 pagamento completo");
    EXPECT_EQ(combo("Combo12")->currentText(), "MP01 contanti");
    EXPECT_EQ(combo("Combo13")->currentIndex(), 0);
    // Index -1 means that no entry is chosen, unlike index 0 just above, which is the first entry.
    EXPECT_EQ(combo("Combo2")->currentIndex(), -1);
    EXPECT_EQ(combo("Combo8")->count(), 25);
    EXPECT_TRUE(spunta("Check10x")->isChecked());
    EXPECT_TRUE(spunta("Check10")->isEnabled());
    EXPECT_EQ(box("Text2n")->text(), "1");
    EXPECT_TRUE(box("Text2n")->isHidden());
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_TRUE(w->Option5->isChecked());
    // These controls wait for a choice elsewhere: text500 for Option2, Text300 for Check3,
    // Command12 for Check750. Other tests make those choices and see them unlock.
    EXPECT_FALSE(box("text500")->isEnabled());
    EXPECT_FALSE(box("Text300")->isEnabled());
    EXPECT_FALSE(combo("Combo6w")->isEnabled());
    EXPECT_FALSE(w->Command12->isEnabled());
    EXPECT_EQ(box("Text300")->palette().color(QPalette::Base), QColor(224, 224, 224));
    const QString cartella = cartelladati + "FatturePA/AB2024";
    EXPECT_EQ(w->LabelXXX->text(), "il file sarà salvato nella cartella: " + cartella);
    EXPECT_TRUE(QDir(cartella + "/Dati").exists());
    QFile copia(cartella + "/" + fogliostile);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), "<xsl/>");
    ASSERT_EQ(w->TabPro1->count(), 10);
    EXPECT_EQ(w->TabPro1->tabText(0), "Dati del cedente/prestatore");
    EXPECT_EQ(w->TabPro1->tabText(9), "Guida");
    EXPECT_EQ(w->TabPro1->currentIndex(), 0);
    // Rows of this list carry 16 cells although column 14 is not shown, so code that fills or
    // reads a row has to count the hidden one.
    ASSERT_EQ(w->XPLV4->columnCount(), 16);
    EXPECT_EQ(w->XPLV4->headerItem()->text(8), "Data inizio periodo");
    EXPECT_TRUE(w->XPLV4->isColumnHidden(14));
    EXPECT_FALSE(w->XPLV4->isColumnHidden(13));
    EXPECT_EQ(w->XPLV7->columnCount(), 18);
    EXPECT_EQ(w->XPLV8->columnCount(), 3);
    EXPECT_EQ(w->XPLV1->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(messaggiotest::mostrati().empty());

    // A seller data file wins, also where its value is empty.
    w.reset();
    // Only text3 is given a value, so the file holds an empty text2. That empty value has to win
    // over the number still in letturadataz; treating empty as absent would bring 01404480202
    // back.
    StatoFattura s;
    s.text3 = "Studio";
    salvadaticedente(s);
    apri();
    EXPECT_EQ(box("text2")->text(), "");
    EXPECT_EQ(box("text3")->text(), "Studio");
}

// Takes the first page through a full round trip: controls to state, state to file, file to a new
// window. The bytes in between are checked too, because values are found again by their line.
TEST_F(Finestra, TheSellerDataFileKeepsPageOne) {
    apri();
    // A click rather than setChecked, so that the window's reaction to the user's choice runs: the
    // surname and name boxes open and text3 closes. A closed box can still be filled by setText,
    // as happens below.
    w->Option2->click();
    EXPECT_FALSE(w->Option1->isChecked());
    EXPECT_TRUE(box("text500")->isEnabled());
    EXPECT_FALSE(box("text3")->isEnabled());
    const std::pair<const char*, const char*> valori[] = {
        {"text2", "01404480202"},
        {"text3", "Studio Tecnico Rossi"},
        {"Text4a", "Via Dante 3"},
        {"text4", "47121"},
        {"text5", "Forlì"},
        {"text6", "FC"},
        {"Text9a", "0543123456"},
        {"Text9b", "mario.rossi@example.it"},
        {"text1", "rssmra80a01h501u"},
        {"text500", "Rossi"},
        {"text501", "Mario"},
        {"Text900", "01404480202"},
        {"Text401", "Ordine degli Ingegneri di Forlì-Cesena"},
        {"Text402", "1234"},
        {"Text403", "FC"},
        {"Text405", "05/03/2001"},
    };
    for (const char* n : {"text2", "text3", "Text4a", "text5", "Text900"})
        box(n)->clear();
    for (const auto& [nome, valore] : valori)
        box(nome)->setText(QString::fromUtf8(valore));
    salvadaticedente(w->stato());
    QFile file(filedaticedente());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray byte = file.readAll();
    // The values, flags and indexes make 191 bytes and the 27 line ends two bytes each: 191 + 54 =
    // 245. This counts one byte for each "ì"; in UTF-8 the two of them would bring it to 247.
    EXPECT_EQ(byte.size(), 245);
    QList<QByteArray> linee = byte.split('\n');
    // The file ends with a line break, so splitting gives 27 lines and one empty piece, which is
    // taken off before the line ends are checked.
    ASSERT_EQ(linee.size(), 28);
    EXPECT_EQ(linee.takeLast(), "");
    for (const QByteArray& l : linee)
        EXPECT_TRUE(l.endsWith('\r'));
    EXPECT_EQ(linee[0], "False\r");
    EXPECT_EQ(linee[1], "True\r");
    EXPECT_EQ(linee[6], QByteArray("\x46\x6F\x72\x6C\xEC\r"));
    EXPECT_EQ(linee[11], "rssmra80a01h501u\r");
    EXPECT_EQ(linee[14], "0\r");
    EXPECT_EQ(linee[21], "05/03/2001\r");
    EXPECT_EQ(linee[25], "-1\r");
    EXPECT_EQ(linee[26], "-1\r");

    // The whole state is compared as well as the boxes in the table, so a field left out of the
    // table is still covered. Closing the window first makes the file the only way back for the
    // typed values.
    const StatoFattura prima = w->stato();
    w.reset();
    apri();
    const StatoFattura dopo = w->stato();
    for (const auto& [nome, valore] : valori)
        EXPECT_EQ(box(nome)->text(), QString::fromUtf8(valore)) << nome;
    EXPECT_EQ(dopo, prima);
    EXPECT_TRUE(w->Option2->isChecked());
    EXPECT_TRUE(box("text500")->isEnabled());
    EXPECT_TRUE(box("text501")->isEnabled());
    // The missing choice survives the file as -1 and does not turn into the first entry.
    EXPECT_EQ(combo("Combo2")->currentIndex(), -1);

    // A pasted line break cannot shift the later lines.
    box("Text9c")->setText("riga uno\nriga due");
    salvadaticedente(w->stato());
    w.reset();
    apri();
    // The break has become a space, so the value still takes one line, and text1, at index 11 of
    // the file, comes back into its own box.
    EXPECT_EQ(box("Text9c")->text(), "riga uno riga due");
    EXPECT_EQ(box("text1")->text(), "rssmra80a01h501u");
}

// Ticking either box unticks or locks the other, and unticking unlocks it without ticking it
// again. The state at opening, with Check10x ticked and Check10 still enabled, is an exception
// that these clicks do not lead back to.
TEST_F(Finestra, DeferredVatAndSplitPaymentByTheirClicks) {
    apri();
    // Split payment ticked as the window opens: deferred VAT can be chosen at once.
    spunta("Check10")->setFocus();
    QTest::keyClick(spunta("Check10"), Qt::Key_Space);
    EXPECT_TRUE(spunta("Check10")->isChecked());
    EXPECT_FALSE(spunta("Check10x")->isChecked());
    EXPECT_FALSE(spunta("Check10x")->isEnabled());
    // Unticking only gives the other box back to the user; the tick it had when the window opened
    // is not restored.
    spunta("Check10")->click();
    EXPECT_TRUE(spunta("Check10x")->isEnabled());
    EXPECT_FALSE(spunta("Check10x")->isChecked());
    spunta("Check10x")->click();
    EXPECT_TRUE(spunta("Check10x")->isChecked());
    EXPECT_FALSE(spunta("Check10")->isEnabled());
    spunta("Check10x")->click();
    EXPECT_TRUE(spunta("Check10")->isEnabled());
    EXPECT_FALSE(spunta("Check10")->isChecked());
    EXPECT_FALSE(spunta("Check10x")->isChecked());
}

// A state set by the program must leave the dependent controls as the matching clicks would, and
// later clicks must carry on correctly from there.
TEST_F(Finestra, ProgramSetChecksFollowTheirRules) {
    apri();
    StatoFattura s = w->stato();
    s.Check3 = true;
    s.Check10 = true;
    // With both options false neither button may stay chosen. Qt ignores an attempt to uncheck the
    // chosen button of an exclusive group, so setting this state takes more than plain setChecked
    // calls.
    s.Option1 = false;
    s.Option2 = false;
    w->impostastato(s);
    EXPECT_TRUE(box("Text300")->isEnabled());
    // The state read at opening still has Check10x ticked, so it now conflicts with Check10.
    // Check10 wins: the other box is cleared and locked.
    EXPECT_FALSE(spunta("Check10x")->isChecked());
    EXPECT_FALSE(spunta("Check10x")->isEnabled());
    EXPECT_FALSE(w->Option1->isChecked());
    EXPECT_FALSE(w->Option2->isChecked());
    spunta("Check10")->click();
    EXPECT_TRUE(spunta("Check10x")->isEnabled());
    EXPECT_FALSE(spunta("Check10x")->isChecked());
    spunta("Check750")->click();
    EXPECT_TRUE(w->Command12->isEnabled());
    testsupport::DialoghiTest dialoghi;
    // The path is queued before the click, since the click itself opens the dialog and takes the
    // answer. The request is recorded in chiesti, where its title can be checked.
    dialoghi.file.push_back("/tmp/relazione.pdf");
    w->Command12->click();
    EXPECT_EQ(box("Text750")->text(), "/tmp/relazione.pdf");
    ASSERT_EQ(dialoghi.chiesti.size(), 1u);
    EXPECT_EQ(dialoghi.chiesti[0].file.titolo, "");
    box("Text751")->setText("relazione");
    // Unticking does more than lock the boxes: the path and the name are emptied, so no attachment
    // stays behind unseen.
    spunta("Check750")->click();
    EXPECT_EQ(box("Text750")->text(), "");
    EXPECT_EQ(box("Text751")->text(), "");
    EXPECT_FALSE(box("Text751")->isEnabled());
}

// Follows the document number through proposal, duplicate check and range check. A refused number
// brings the focus back and stays in the box to be corrected.
TEST_F(Finestra, NumberProposalDuplicateAndRange) {
    // The counter holds the last number used: 14 here makes the window propose 15.
    ASSERT_EQ(scrivirecord(hpr, QStringLiteral("fv2"), RecPr{14, {}}, vmx::PutInsertOrReplace), 0);
    aprixx();
    RecXx fattura;
    // The archive holds number 15 as 20015 and number 16 as 20016; the numbers typed below are
    // matched against that form.
    fattura.numero_fattura = "20015";
    ASSERT_EQ(scrivirecord(hxx, QStringLiteral("00000001"), fattura, vmx::PutInsert), 0);
    RecXx nota;
    nota.numero_nota_credito = "20016";
    ASSERT_EQ(scrivirecord(hxx, QStringLiteral("00000002"), nota, vmx::PutInsert), 0);
    chiudixx();
    apri();
    // The page has to be the current one first, since a box on a page that is not shown cannot
    // take the focus.
    w->TabPro1->setCurrentIndex(1);
    QLineEdit* numero = box("Text1n");
    numero->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(numero->text(), "15");
    tasto(Qt::Key_Tab);
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Numero già registrato"});
    EXPECT_EQ(fuoco(), numero);
    EXPECT_EQ(numero->text(), "15");

    // A credit note is looked up among the credit notes.
    combo("Combo4")->setCurrentIndex(3);
    // The same 15 now passes: it is registered as an invoice, and the only credit note on record
    // is 16.
    tasto(Qt::Key_Tab);
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    EXPECT_EQ(nomefuoco(), "Text210");
    numero->setFocus(Qt::BacktabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(box("Text210")->text(), dataodierna); // the date left empty is today
    casella("Text1n", "16");
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Numero già registrato"});
    EXPECT_EQ(fuoco(), numero);

    // A typed number stays when the box is entered again.
    combo("Combo4")->setCurrentIndex(0);
    casella("Text1n", "42");
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    // Entering the box would propose 15 if it were empty; with 42 already there the proposal must
    // not overwrite it.
    numero->setFocus(Qt::BacktabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(numero->text(), "42");
    // The first value above the allowed range of 1 to 9999.
    casella("Text1n", "10000");
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{"Il numero fattura deve essere compreso tra 1 e 9999"});
    EXPECT_EQ(fuoco(), numero);
    EXPECT_EQ(numero->text(), "10000");
}

TEST_F(Finestra, TheBuyerComesFromTheChartOfAccounts) {
    // Two names with the same first letters: the full name has to find exactly the first customer,
    // while the "Bian" typed later fits both.
    cliente("09002", "Bianchi Srl", "Ufficio acquisti");
    cliente("09003", "Bianco Spa", "");
    apri();
    w->TabPro1->setCurrentIndex(1);
    scrivinella("Text201", "Bianchi Srl");
    // The name is made of the two descriptions joined by a space.
    EXPECT_EQ(box("Text201")->text(), "Bianchi Srl Ufficio acquisti");
    EXPECT_EQ(box("Text200")->text(), "01234560157");
    EXPECT_EQ(box("Text200a")->text(), "01234560157");
    EXPECT_EQ(box("Text202")->text(), "Via Po 2");
    EXPECT_EQ(box("Text203")->text(), "20100");
    EXPECT_EQ(box("Text204")->text(), "Milano");
    EXPECT_EQ(box("Text205")->text(), "MI");
    EXPECT_EQ(box("Text250")->text(), "");

    // F5 then Esc: the name emptied, nothing filled.
    for (const char* n : {"Text200", "Text200a", "Text202"})
        box(n)->clear();
    // On focus by Tab a QLineEdit selects its whole text, so the letters typed next replace the
    // old name instead of being added to it.
    box("Text201")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    scrivi("Bian");
    {
        // The reaction is set up before F5 is pressed, because a modal dialog holds that call
        // until it is closed. Esc goes to the list, which has the focus role in the dialog.
        const auto attesa = testsupport::quandomodale<ricerca2>(
            [](ricerca2* r) { QTest::keyClick(r->List1, Qt::Key_Escape); });
        tasto(Qt::Key_F5);
    }
    QApplication::processEvents();
    EXPECT_EQ(box("Text201")->text(), "");
    EXPECT_EQ(box("Text200")->text(), "");
    EXPECT_EQ(box("Text202")->text(), "");
    // The dialog took the activation away; the window needs it back before more keys are typed.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));

    // Letters in a digit box beep and are dropped; "°" and "^" in the name likewise.
    box("Text200")->setFocus(Qt::TabFocusReason);
    scrivi("12ab3");
    EXPECT_EQ(box("Text200")->text(), "123");
    box("Text202")->setFocus(Qt::TabFocusReason);
    scrivi("Via 1° ^Maggio");
    EXPECT_EQ(box("Text202")->text(), "Via 1 Maggio");
}

TEST_F(Finestra, AnInvoiceTypedWithTheKeyboard) {
    apri();
    w->TabPro1->setCurrentIndex(2);
    // Fills one line starting from the description and ends with the focus back there, so calls
    // can follow one another. It also fixes the tab order: a control inserted among these makes it
    // fail.
    const auto riga = [this](const char* descrizione, const char* quantita, const char* prezzo,
                             const char* importo) {
        box("Text700")->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        scrivi(QString::fromUtf8(descrizione));
        tasto(Qt::Key_Tab);
        scrivi("ore");
        tasto(Qt::Key_Tab);
        scrivi(QString::fromLatin1(quantita));
        tasto(Qt::Key_Tab);
        scrivi(QString::fromLatin1(prezzo));
        tasto(Qt::Key_Tab);
        EXPECT_EQ(nomefuoco(), "Text704");
        tasto(Qt::Key_Tab); // the percentage left: on to the rate
        EXPECT_EQ(nomefuoco(), "Text706");
        // The amount is quantity times price, written with two decimals: 2 x 450 gives 900,00 and
        // 1 x 50,5 gives 50,50.
        EXPECT_EQ(box("Text705")->text(), QString::fromLatin1(importo));
        scrivi("22");
        for (const char* dopo :
             {"Combo8", "Text707", "Text708", "Check7", "Combo9", "Text709", "XPButton208"}) {
            tasto(Qt::Key_Tab);
            EXPECT_EQ(nomefuoco(), dopo);
        }
        tasto(Qt::Key_Return);
        EXPECT_EQ(nomefuoco(), "Text700");
    };
    riga("Progettazione", "2", "450", "900,00");
    riga("Rilievi", "1", "50,5", "50,50");
    ASSERT_EQ(w->XPLV4->topLevelItemCount(), 2);
    EXPECT_EQ(cellediriga(w->XPLV4, 0)[5], "900,00");
    EXPECT_EQ(cellediriga(w->XPLV4, 1)[6], "22,00");
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());

    // Withholding and a welfare fund.
    w->TabPro1->setCurrentIndex(4);
    spunta("Check3")->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_Space);
    EXPECT_TRUE(box("Text300")->isEnabled());
    tasto(Qt::Key_Tab);
    tasto(Qt::Key_Tab);
    EXPECT_EQ(nomefuoco(), "Text300");
    scrivi("190,1");
    tasto(Qt::Key_Tab);
    EXPECT_EQ(box("Text300")->text(), "190,10");
    spunta("Check5")->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_Space);
    // Text322 comes before Text321 in the tab order, so the 38 typed after the loop goes into
    // Text321.
    for (const char* dopo : {"Combo6", "Text320", "Text322", "Text321"}) {
        tasto(Qt::Key_Tab);
        EXPECT_EQ(nomefuoco(), dopo);
    }
    scrivi("38");
    tasto(Qt::Key_Tab);
    scrivi("22");
    tasto(Qt::Key_Tab);
    EXPECT_EQ(box("Text963")->text(), "38,00");
    // The tax on the fund: 22% of 38,00 is 8,36.
    EXPECT_EQ(box("Text964")->text(), "8,36");

    // The summary from the lines and the fund.
    w->TabPro1->setCurrentIndex(5);
    w->XPButton2013->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_Return);
    EXPECT_EQ(messaggiotest::prendi().size(), 1);
    ASSERT_EQ(w->XPLV6->topLevelItemCount(), 1);
    // One row, because both lines and the fund share the 22% rate: 900,00 + 50,50 + 38,00 =
    // 988,50, and 22% of that is 217,47.
    EXPECT_EQ(cellediriga(w->XPLV6, 0), QStringList({"22,00", "", "", "988,50", "217,47", "", ""}));
    EXPECT_EQ(box("Text960")->text(), "988,50");
    EXPECT_EQ(box("Text961")->text(), "217,47");
    EXPECT_EQ(box("Text965")->text(), "190,10");
    // The withholding is taken off the total: 988,50 + 217,47 - 190,10 = 1015,87.
    EXPECT_EQ(box("Text966")->text(), "1015,87");

    // An order reference and a payment.
    w->TabPro1->setCurrentIndex(3);
    box("Text601")->setFocus(Qt::TabFocusReason);
    scrivi("ORD-7");
    for (int i = 0; i < 6; ++i)
        tasto(Qt::Key_Tab);
    EXPECT_EQ(nomefuoco(), "command10");
    tasto(Qt::Key_Return);
    EXPECT_EQ(nomefuoco(), "Text600");
    ASSERT_EQ(w->XPLV1->topLevelItemCount(), 1);
    // Only the order number was typed, yet the first cell is a single space and not an empty text.
    EXPECT_EQ(cellediriga(w->XPLV1, 0), QStringList({" ", "ORD-7", "", "", "", "", "", ""}));

    w->TabPro1->setCurrentIndex(6);
    w->Combo12->setFocus(Qt::TabFocusReason);
    // Combo12 opens on MP01, so four steps down reach MP05.
    for (int i = 0; i < 4; ++i)
        tasto(Qt::Key_Down);
    EXPECT_EQ(w->Combo12->currentText(), "MP05 bonifico");
    for (int i = 0; i < 5; ++i)
        tasto(Qt::Key_Tab);
    EXPECT_EQ(nomefuoco(), "Text854");
    scrivi("1015,87");
    tasto(Qt::Key_Tab);
    w->XPButton2016->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_Return);
    ASSERT_EQ(w->XPLV7->topLevelItemCount(), 1);
    EXPECT_EQ(cellediriga(w->XPLV7, 0)[0], "MP05 bonifico");
    EXPECT_EQ(cellediriga(w->XPLV7, 0)[5], "1015,87");
    // After adding, the method stays and the amount is emptied, with the focus on the method,
    // ready for a further payment.
    EXPECT_EQ(w->Combo12->currentText(), "MP05 bonifico");
    EXPECT_EQ(fuoco(), w->Combo12);
    EXPECT_EQ(box("Text854")->text(), "");
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
}

// Lists allow several rows to be selected, but delete and change touch only the uppermost. The
// test also checks the way back from a row into the entry fields.
TEST_F(Finestra, RowsActOnTheFirstSelectedAndComeBackIntoTheFields) {
    apri();
    StatoFattura s = w->stato();
    s.XPLV1 = {{"1"}, {"2"}, {"3"}, {"4"}};
    s.XPLV6 = {{"22,00", "", "", "100,00", "22,00", "", ""},
               {"10,00", "", "", "50,00", "5,00", "", ""},
               {"4,00", "", "", "10,00", "0,40", "", ""}};
    // Quantity 2,00 at 10,00 with a 10,00 percentage gives the 18,00 in column 5. The "SI" comes
    // back as the tick of Check7.
    s.XPLV4 = {{"Progetto", "", "2,00", "10,00", "10,00", "18,00", "22,00", "", "", "", "SI", "",
                "", "", "1", "2,00"}};
    w->impostastato(s);
    w->XPLV1->topLevelItem(1)->setSelected(true);
    w->XPLV1->topLevelItem(3)->setSelected(true);
    messaggiotest::accoda(RispostaSi);
    // The second and fourth rows are selected; only the second goes, so "3" moves up to index 1
    // and "4" stays.
    w->command11->click();
    ASSERT_EQ(w->XPLV1->topLevelItemCount(), 3);
    EXPECT_EQ(w->XPLV1->topLevelItem(1)->text(0), "3");
    w->XPLV1->clearSelection();
    messaggiotest::accoda(RispostaSi);
    // With nothing selected the question is still asked, and a yes removes nothing.
    w->command11->click();
    EXPECT_EQ(w->XPLV1->topLevelItemCount(), 3);
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList({"Eliminare dall'elenco la riga selezionata? ",
                           "Eliminare dall'elenco la riga selezionata? "}));

    // Choosing a summary row puts it into the fields; "Varia riga" changes the upper one.
    w->TabPro1->setCurrentIndex(5);
    QTreeWidgetItem* seconda = w->XPLV6->topLevelItem(1);
    // A real click on the viewport, where item views receive the mouse, so that the row is chosen
    // the way a user does it.
    QTest::mouseClick(w->XPLV6->viewport(), Qt::LeftButton, {},
                      w->XPLV6->visualItemRect(seconda).center());
    EXPECT_EQ(box("Text800")->text(), "10,00");
    EXPECT_EQ(box("Text802")->text(), "50,00");
    // A second, lower row is selected too, to show that the change reaches only the upper one.
    w->XPLV6->topLevelItem(2)->setSelected(true);
    box("Text803")->setText("5,50");
    messaggiotest::accoda(RispostaSi);
    w->XPButton2012->click();
    EXPECT_EQ(w->XPLV6->topLevelItem(1)->text(4), "5,50");
    EXPECT_EQ(w->XPLV6->topLevelItem(2)->text(4), "0,40");
    // The total is added up again from the changed rows: 22,00 + 5,50 + 0,40 = 27,90.
    EXPECT_EQ(box("Text961")->text(), "27,90");
    EXPECT_EQ(box("Text800")->text(), "");

    // A line back into its fields, its discount option chosen and the amount recomputed.
    w->TabPro1->setCurrentIndex(2);
    // The opposite option is chosen first, so that Option5 can be on afterwards only because the
    // row brought it back.
    w->Option6->click();
    QTest::mouseClick(w->XPLV4->viewport(), Qt::LeftButton, {},
                      w->XPLV4->visualItemRect(w->XPLV4->topLevelItem(0)).center());
    EXPECT_EQ(box("Text700")->text(), "Progetto");
    EXPECT_TRUE(w->Option5->isChecked());
    EXPECT_FALSE(w->Option6->isChecked());
    EXPECT_TRUE(spunta("Check7")->isChecked());
    EXPECT_EQ(box("Text705")->text(), "18,00");
    w->Option6->click();
    // The same 10% is now added instead of taken off: 20,00 + 2,00 = 22,00.
    EXPECT_EQ(box("Text705")->text(), "22,00");
    EXPECT_FALSE(w->Option5->isChecked());
}

// Answering no must leave the state and the page untouched. Answering yes clears lines,
// attachments list, number and totals, but keeps choices such as the document type, the fund and
// the attachment name.
TEST_F(Finestra, NewInvoiceAsksAndKeepsTheSettings) {
    apri();
    StatoFattura s = w->stato();
    s.XPLV4 = {{"a"}};
    s.XPLV8 = {{"1", "", ""}};
    s.Text1n = "15";
    s.Combo4 = 5;
    s.Check5w = true;
    s.Text321w = "4,00";
    s.Check750 = true;
    s.Text751 = "relazione";
    s.Text966 = "10,00";
    w->impostastato(s);
    w->TabPro1->setCurrentIndex(3);
    messaggiotest::accoda(RispostaNo);
    w->command1->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Azzerare i dati per un nuovo documento?"});
    EXPECT_EQ(w->stato(), s);
    EXPECT_EQ(w->TabPro1->currentIndex(), 3);
    messaggiotest::accoda(RispostaSi);
    w->command1->click();
    // The messages of the accepted reset are dropped, as only its effect is checked here.
    messaggiotest::pulisci();
    const StatoFattura dopo = w->stato();
    EXPECT_TRUE(dopo.XPLV4.empty());
    EXPECT_TRUE(dopo.XPLV8.empty());
    // Totals go back to a written zero, while the number becomes empty so that it can be proposed
    // anew.
    EXPECT_EQ(dopo.Text966, "0,00");
    EXPECT_EQ(dopo.Text1n, "");
    EXPECT_EQ(dopo.Combo4, 5);
    EXPECT_TRUE(dopo.Check5w);
    EXPECT_EQ(dopo.Text321w, "4,00");
    EXPECT_EQ(dopo.Text751, "relazione");
    EXPECT_EQ(w->TabPro1->currentIndex(), 0);
    // Check5w was kept, so the box that depends on it must not be locked by the reset.
    EXPECT_TRUE(box("Text321w")->isEnabled());
}

TEST_F(Finestra, DatesTheKeypadCommaAndTheLookupsOtherPaths) {
    // Removes the counter before opening, so that entering the number box finds none.
    ASSERT_EQ(cancellarecord(hpr, QStringLiteral("fv2")), 0);
    cliente("09002", "Bianchi Srl", "");
    apri();
    // No counter: reported, nothing proposed.
    w->TabPro1->setCurrentIndex(1);
    box("Text1n")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(messaggiotest::prendi().isEmpty());
    EXPECT_EQ(box("Text1n")->text(), "");

    // The document date must be of the working year, the registration date any valid date.
    casella("Text1n", "3");
    EXPECT_EQ(nomefuoco(), "Text210");
    // Only digits are typed; the box's mask supplies the slashes. This date exists but lies
    // outside the working year, so it is refused here, while the same digits pass in Text405
    // below.
    scrivi("01012025");
    tasto(Qt::Key_Tab);
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data inserita non è valida"});
    EXPECT_EQ(nomefuoco(), "Text210");
    casella("Text210", "01012026");
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    EXPECT_EQ(box("Text210")->text(), "01/01/2026");
    w->TabPro1->setCurrentIndex(0);
    box("Text405")->setFocus(Qt::TabFocusReason);
    scrivi("01012025");
    tasto(Qt::Key_Tab);
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    box("Text405")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // 31 February does not exist, so even the box that takes any year refuses it.
    casella("Text405", "31022015");
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"La data inserita non è valida"});
    EXPECT_EQ(nomefuoco(), "Text405");
    casella("Text405", ""); // the empty mask passes
    EXPECT_TRUE(messaggiotest::prendi().isEmpty());

    // The keypad's decimal key types the comma.
    w->TabPro1->setCurrentIndex(2);
    box("Text703")->setFocus(Qt::TabFocusReason);
    scrivi("12");
    tasto(Qt::Key_Period, Qt::KeypadModifier);
    scrivi("5");
    EXPECT_EQ(box("Text703")->text(), "12,5");
    tasto(Qt::Key_Tab);
    EXPECT_EQ(box("Text703")->text(), "12,50");

    // F5 and Enter choose the client and fill the buyer at once.
    w->TabPro1->setCurrentIndex(1);
    box("Text201")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    scrivi("Bia");
    {
        // Return picks the current customer, and the buyer's boxes are filled without leaving the
        // name by Tab.
        const auto attesa = testsupport::quandomodale<ricerca2>([](ricerca2* r) {
            ASSERT_GT(r->List1->count(), 0);
            QTest::keyClick(r->List1, Qt::Key_Return);
        });
        tasto(Qt::Key_F5);
    }
    QApplication::processEvents();
    // The second description is empty, but the joining space stays at the end of the name.
    EXPECT_EQ(box("Text201")->text(), "Bianchi Srl ");
    EXPECT_EQ(box("Text204")->text(), "Milano");
}

// Sends a full state through impostastato() and back through stato(). The field tables pair a
// control's name with its member, so a field added to them is tested without a change here.
TEST_F(Finestra, EveryValueOfTheStateGoesIntoItsControlAndBack) {
    apri();
    StatoFattura s;
    for (const Campo<QString>& c : campitesto()) {
        const QLineEdit* e = box(c.nome);
        ASSERT_NE(e, nullptr) << c.nome;
        // The value has to suit the box, or it would not come back unchanged: a date for a mask, a
        // number for a validator, and otherwise the box's own name, which shows up two fields that
        // were swapped.
        if (!e->inputMask().isEmpty())
            s.*c.membro = "02/03/2026";
        else if (qobject_cast<const QRegularExpressionValidator*>(e->validator()))
            // Whole numbers in the number, days and progressive boxes.
            s.*c.membro =
                QString::fromLatin1(c.nome).contains(QRegularExpression("^Text(1n|852|990)$"))
                    ? "12"
                    : "12,34";
        else
            s.*c.membro = QString::fromLatin1(c.nome).right(e->maxLength());
    }
    for (const Campo<bool>& c : campispunta())
        s.*c.membro = true;
    s.Check10 = false; // deferred VAT and split payment exclude each other
    // Option1 and Option5 stay true; the other button of each pair must be off, since only one of
    // them can be chosen.
    s.Option2 = false;
    s.Option6 = false;
    for (const Campo<int>& c : campielenco()) {
        ASSERT_NE(combo(c.nome), nullptr) << c.nome;
        s.*c.membro = 1;
    }
    for (const Campo<Righe>& c : campiliste()) {
        const auto* l = w->findChild<QTreeWidget*>(QString::fromLatin1(c.nome));
        ASSERT_NE(l, nullptr) << c.nome;
        QStringList riga;
        // Cells are named after list and column, as in "XPLV7.17", so a value in the wrong column
        // can be recognised.
        for (int i = 0; i < l->columnCount(); ++i)
            riga.append(QStringLiteral("%1.%2").arg(QString::fromLatin1(c.nome)).arg(i));
        s.*c.membro = {riga, riga};
    }
    // A label, not a line edit, so the loop over the text boxes does not reach it.
    s.LabelXXX = "il file";
    w->impostastato(s);
    EXPECT_EQ(w->stato(), s);
    EXPECT_EQ(box("Text4a")->text(), "Text4a");
    // The box takes two characters, so the end of its name is used: "Text302" becomes "02".
    EXPECT_EQ(box("Text302")->text(), "02");
    EXPECT_EQ(w->XPLV7->topLevelItem(1)->text(17), "XPLV7.17");
    EXPECT_EQ(w->XPLV4->topLevelItem(0)->textAlignment(5) & Qt::AlignRight, Qt::AlignRight);
}

} // namespace
