// The certification window driven through its controls: the rows typed and taken back, the
// file, the saved entries and their chooser, the recipients from the register.
#include "cartellaritenute.h"
#include "common/chiusura.h"
#include "esempiocertificazione.h"
#include "printing/ANTEP.h"
#include "printing/superficie.h"
#include "support/areafigli.h"
#include "support/clic.h"
#include "support/modale.h"
#include "support/tastiera.h"
#include "withholding/CU2016.h"
#include "withholding/ELAPRIK.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Drives the certification window as a user would, by setting boxes and clicking buttons, and
// checks the result in the list, the messages, the saved files and the final file. frontespizio
// and righe type in the worked data, so that the window's output can be compared with what
// scrivicertificazione makes of the same data in memory. The modal chooser and preview are
// answered by callbacks set up before the click that opens them. Message answers are queued in
// advance too, and a test empties the collected messages before it looks for new ones.
class FinestraCU : public CartellaRitenute {
protected:
    void SetUp() override {
        CartellaRitenute::SetUp();
        // The window is meant for 2015 and shows a message when it opens under another year;
        // without this line that message would be mixed with those the tests look for.
        annolavoro = QStringLiteral("2015");
        messaggiotest::attiva();
    }
    static void attiva(QWidget& finestra) {
        finestra.show();
        finestra.activateWindow();
        // Key presses and focus depend on the window being active, so the tests wait for it and do
        // not count on show alone.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    }
    static int voce(QComboBox* c, const char* inizio) {
        // The first entry that starts with the text wins, so the blank matters: "L " finds L and
        // not L1. With no match the result is -1, which clears a combo's selection. Inside this
        // class the name hides the chart helper of the base fixture.
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).startsWith(QString::fromUtf8(inizio))) return i;
        return -1;
    }
    // The frontispiece of the worked file.
    static void frontespizio(CU2016& f) {
        f.text1->setText(QStringLiteral("01404480202"));
        f.text3->setText(QStringLiteral("Studio Rossi & Associati"));
        f.Text4->setText(QStringLiteral("Roma"));
        f.Text5->setText(QStringLiteral("RM"));
        f.Text6->setText(QStringLiteral("00100"));
        f.Text8->setText(QStringLiteral("Via Nazionale 10"));
        f.Text9a->setText(QStringLiteral("0612345678"));
        f.Text9b->setText(QStringLiteral("info@rossi.it"));
        f.Text8A->setText(QStringLiteral("691000"));
        f.Text601->setText(QStringLiteral("MRTNTN23M02D969P"));
        f.Text605->setText(QStringLiteral("Martini"));
        f.Text606->setText(QStringLiteral("Antonio"));
        // Only the digits are given; the date box supplies the separators, as with the birth date,
        // which reaches the list as 12/03/1945.
        f.Text9x->setText(QStringLiteral("28022016"));
    }
    static void righe(CU2016& f) {
        f.Text701->setText(QStringLiteral("RSSMRA45C12F205C"));
        f.Text702->setText(QStringLiteral("Rossi"));
        f.Text703->setText(QStringLiteral("Mario"));
        f.Combo700->setCurrentIndex(1);
        f.Text704->setText(QStringLiteral("12031945"));
        f.Text705->setText(QStringLiteral("Milano"));
        f.Text706->setText(QStringLiteral("MI"));
        f.Combo801->setCurrentIndex(voce(f.Combo801, "A "));
        f.Text804->setText(QStringLiteral("1000,00"));
        f.Text808->setText(QStringLiteral("1000,00"));
        f.Text809->setText(QStringLiteral("200,00"));
        f.command3->click();
        // The second recipient leaves first name and birth data alone, so it relies on command3
        // having emptied those boxes after adding the first row.
        f.Text701->setText(QStringLiteral("00618280499"));
        f.Text702->setText(QStringLiteral("Bianchi Srl"));
        f.Combo700->setCurrentIndex(0);
        f.Combo801->setCurrentIndex(voce(f.Combo801, "L1"));
        f.Text804->setText(QStringLiteral("500,00"));
        f.Text808->setText(QStringLiteral("500,00"));
        f.Text809->setText(QStringLiteral("100,00"));
        f.command3->click();
    }
};

// A tax code that fails its check is told when its box is left, never on the way out: the frame's
// close button held as a hand holds it, or Ctrl+F4, closes the window at once.
TEST_F(FinestraCU, AWrongTaxCodeDoesNotKeepTheWindowOpen) {
    for (const bool cornice : {true, false}) {
        SCOPED_TRACE(cornice ? "close button" : "Ctrl+F4");
        testsupport::AreaFigli figli;
        ASSERT_TRUE(figli.attiva());
        auto* f = new CU2016;
        QMdiSubWindow* telaio = incornicia(figli.area(), f);
        telaio->show();
        figli.area()->setActiveSubWindow(telaio);
        QApplication::processEvents();
        // The pointer turns null when the window is destroyed, so the closing can be checked
        // without touching a deleted object.
        const QPointer<QWidget> guardia(f);
        f->text1->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(f->text1->hasFocus());
        f->text1->selectAll();
        // The last letter is wrong, as the valid code ends in C. The box still has the focus when
        // the window closes, which is the moment when a check made on leaving could step in.
        QTest::keyClicks(f->text1, QStringLiteral("RSSMRA45C12F205X"));
        // Emptied here so that a message found at the end can only come from the closing.
        messaggiotest::pulisci();
        if (cornice)
            testsupport::chiudicornice(telaio);
        else
            QTest::keyClick(f->text1, Qt::Key_F4, Qt::ControlModifier);
        EXPECT_TRUE(figli.chiusa(guardia));
        EXPECT_TRUE(messaggiotest::prendi().isEmpty());
    }
}

TEST_F(FinestraCU, OpeningTheWorkedFileAndItsPrintout) {
    annolavoro = QStringLiteral("2016");
    CU2016 f;
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList("Questa procedura è solo per la CU2016 relativa ai dati dell'anno 2015. "
                          "Non può essere utilizzata per altri anni."));
    // The message comes while the window is being built and does not stop it, so the same window
    // goes on once the year is right.
    annolavoro = QStringLiteral("2015");
    attiva(f);
    EXPECT_EQ(f.XPLV1->columnCount(), 44);
    EXPECT_EQ(f.XPLV1->headerItem()->text(23), QStringLiteral("Ammontare lordo corrisposto"));
    EXPECT_TRUE(f.XPLV1->isColumnHidden(7));
    EXPECT_FALSE(f.XPLV1->isColumnHidden(43));
    EXPECT_EQ(f.Combo601->currentText().left(2), QStringLiteral("01"));
    // The roles read whole in the open list, and each in its tip.
    f.Combo601->showPopup();
    QAbstractItemView* ruoli = f.Combo601->view();
    const QFontMetrics misure = ruoli->fontMetrics();
    for (int i = 1; i < f.Combo601->count(); ++i) {
        const QString voce = f.Combo601->itemText(i);
        EXPECT_EQ(f.Combo601->itemData(i, Qt::ToolTipRole).toString(), voce);
        // Its lines at the width of the open list hold it whole.
        const QRect riga = ruoli->visualRect(f.Combo601->model()->index(i, 0));
        // Measures the text wrapped at the width of its row, with height to spare. Width is
        // compared as well as height because a single word longer than the row is not broken and
        // would stick out sideways.
        const QRect serve =
            misure.boundingRect(QRect(0, 0, riga.width(), 10000), Qt::TextWordWrap, voce);
        EXPECT_LE(serve.width(), riga.width()) << voce.toStdString();
        EXPECT_LE(serve.height(), riga.height()) << voce.toStdString();
    }
    f.Combo601->hidePopup();
    EXPECT_EQ(f.Combo801->currentText().left(3), QStringLiteral("A  "));
    EXPECT_EQ(f.Combo801->toolTip(), f.Combo801->currentText());
    EXPECT_EQ(f.combo2->currentIndex(), -1);
    EXPECT_FALSE(f.Text650->isEnabled());
    EXPECT_TRUE(f.Label555->isHidden());
    EXPECT_TRUE(f.Check999->isChecked());
    EXPECT_TRUE(f.Option3->isChecked());
    EXPECT_EQ(f.Combo1->count(), 2);
    EXPECT_TRUE(QDir(cartellasalvataggicu()).exists());

    // The kind of file locks and unlocks the protocol.
    f.Option11->click();
    EXPECT_TRUE(f.Text650->isEnabled());
    f.Text650->setText(QStringLiteral("123"));
    f.Option12->click();
    EXPECT_EQ(f.Text650->text(), QStringLiteral("123"));
    f.Option10->click();
    EXPECT_EQ(f.Text650->text(), QString());
    EXPECT_FALSE(f.Text651->isEnabled());

    frontespizio(f);
    righe(f);
    ASSERT_EQ(f.XPLV1->topLevelItemCount(), 2);
    const QStringList prima = cellecertificazione(f.XPLV1->topLevelItem(0));
    const QStringList seconda = cellecertificazione(f.XPLV1->topLevelItem(1));
    // The list holds the two-character code of the causal, blank included, and not the whole entry
    // of the combo. The blank sex cell of the second row comes from the combo's first entry,
    // chosen for a company.
    EXPECT_EQ(prima[20], QStringLiteral("A "));
    EXPECT_EQ(prima[4], QStringLiteral("12/03/1945"));
    EXPECT_EQ(prima[1], QStringLiteral("ROSSI"));
    EXPECT_EQ(seconda[20], QStringLiteral("L1"));
    EXPECT_EQ(seconda[3], QStringLiteral(" "));
    EXPECT_EQ(seconda[4], QString());
    EXPECT_EQ(seconda[24], QString()); // never typed: empty, written as no element
    EXPECT_EQ(messaggiotest::mostrati().size(), 0u);

    f.Command50->click();
    const QString percorso = cartellacertificazione() + QStringLiteral("/01404480202.cur");
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList("Operazione effettuata. Il file è stato salvato nel percorso indicato."));
    EXPECT_EQ(f.Label999->text(), percorso);
    EXPECT_EQ(f.Label555->text(), percorso);
    QFile file(percorso);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes must equal those made from the worked data in memory, so capitals, dates and cells
    // on their way from the boxes to the file are all covered by one comparison.
    EXPECT_EQ(file.readAll(), scrivicertificazione(esempiocu::dati()));

    // Printed from the preview.
    int pagine = 0;
    {
        // The click does not return until the preview is closed, so the callback has to be in
        // place first and attesa must stay alive during the click; the braces end it before the
        // next one is set up.
        const auto attesa = testsupport::quandomodale<ANTEP>([&](ANTEP* antep) {
            pagine = antep->superficie().numeropagine();
            antep->reject();
        });
        f.XXButton->click();
    }
    EXPECT_EQ(pagine, 5);
    f.Option4->setChecked(true);
    {
        const auto attesa = testsupport::quandomodale<ANTEP>([&](ANTEP* antep) {
            pagine = antep->superficie().numeropagine();
            antep->reject();
        });
        f.XXButton->click();
    }
    EXPECT_EQ(pagine, 4);
}

TEST_F(FinestraCU, RowsTypedChangedDeletedAndTakenBack) {
    CU2016 f;
    attiva(f);
    // The digit boxes drop anything else; the keypad's decimal key types the comma.
    QTest::keyClicks(f.Text6, QStringLiteral("0a1-"));
    EXPECT_EQ(f.Text6->text(), QStringLiteral("01"));
    f.Text8->clear();
    QTest::keyClick(f.Text8, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(f.Text8->text(), QStringLiteral(","));
    QTest::keyClick(f.Text805, Qt::Key_1);
    QTest::keyClick(f.Text805, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(f.Text805, Qt::Key_5);
    EXPECT_EQ(f.Text805->text(), QStringLiteral("1,5"));
    // Emptied so that this amount does not end up in the row added further down.
    f.Text805->clear();
    // A row without surname is not added.
    f.Text701->setText(QStringLiteral("X"));
    f.command3->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList("Non è stato inserito il cognome"));
    EXPECT_EQ(f.XPLV1->topLevelItemCount(), 0);
    f.Text701->clear();
    f.command3->click();
    f.Text701->setText(QStringLiteral("X"));
    f.Text702->setText(QStringLiteral("Y"));
    f.Combo801->setCurrentIndex(0);
    f.command3->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList({"Non è stata inserito il codice fiscale",
                                                    "Non è stata inserita la causale"}));
    EXPECT_EQ(f.XPLV1->topLevelItemCount(), 0);

    // Kept personal data and the focus on the causal.
    f.Check1xx->setChecked(true);
    f.Combo801->setCurrentIndex(voce(f.Combo801, "L "));
    f.Text804->setText(QStringLiteral("10,00"));
    f.Check803->setChecked(true);
    f.command3->click();
    EXPECT_EQ(f.Text701->text(), QStringLiteral("X"));
    EXPECT_EQ(f.Text804->text(), QString());
    EXPECT_FALSE(f.Check803->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), f.Combo801);
    ASSERT_EQ(f.XPLV1->topLevelItemCount(), 1);
    EXPECT_EQ(f.XPLV1->topLevelItem(0)->text(22), QStringLiteral("X"));

    // "Varia dati" with no row selected changes nothing and says nothing.
    f.Text702->setText(QStringLiteral("Altro"));
    // The question is asked before the selection is looked at, so an answer is needed even though
    // nothing will change.
    messaggiotest::accoda(RispostaSi);
    f.Command4->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList("Variare i dati della riga selezionata? "));
    EXPECT_EQ(f.XPLV1->topLevelItem(0)->text(1), QStringLiteral("Y"));
    EXPECT_EQ(f.Text702->text(), QStringLiteral("Altro"));

    // Row to fields: L not L1, " X" leaves the advance unticked, an empty code the empty entry.
    QTreeWidgetItem* riga = f.XPLV1->topLevelItem(0);
    // The leading blank tests an exact comparison: only X itself ticks the advance. Combo806 is
    // moved to another entry first, because otherwise finding it on the empty one would prove
    // nothing.
    riga->setText(22, QStringLiteral(" X"));
    f.Combo806->setCurrentIndex(2);
    // Making the row current also selects it, and the change below works on the selected row.
    f.XPLV1->setCurrentItem(riga);
    f.rigaincampi(riga);
    EXPECT_TRUE(f.Combo801->currentText().startsWith(QStringLiteral("L  ")));
    EXPECT_FALSE(f.Check803->isChecked());
    EXPECT_EQ(f.Combo806->currentIndex(), 0);
    EXPECT_EQ(f.Text804->text(), QStringLiteral("10,00"));
    EXPECT_EQ(f.Text702->text(), QStringLiteral("Y"));

    // A change overwrites the selected row.
    f.Text702->setText(QStringLiteral("Nuovo"));
    messaggiotest::accoda(RispostaSi);
    f.Command4->click();
    messaggiotest::pulisci();
    EXPECT_EQ(f.XPLV1->topLevelItem(0)->text(1), QStringLiteral("NUOVO"));
    // The whole row is rewritten from the fields: the advance box is unticked by now, so the odd "
    // X" is gone as well.
    EXPECT_EQ(f.XPLV1->topLevelItem(0)->text(22), QString());

    // "Elimina riga" with none selected still clears the fields; with one, removes it.
    f.XPLV1->clearSelection();
    f.Text701->setText(QStringLiteral("Z"));
    messaggiotest::accoda(RispostaSi);
    f.Command5->click();
    messaggiotest::pulisci();
    EXPECT_EQ(f.XPLV1->topLevelItemCount(), 1);
    EXPECT_EQ(f.Text701->text(), QString());
    f.XPLV1->topLevelItem(0)->setSelected(true);
    messaggiotest::accoda(RispostaNo);
    f.Command5->click();
    EXPECT_EQ(f.XPLV1->topLevelItemCount(), 1);
    messaggiotest::accoda(RispostaSi);
    f.Command5->click();
    messaggiotest::pulisci();
    EXPECT_EQ(f.XPLV1->topLevelItemCount(), 0);
}

TEST_F(FinestraCU, SavedEntriesOpenedThroughTheirChooser) {
    CU2016 f;
    attiva(f);
    frontespizio(f);
    righe(f);
    // The kind of file is set before the protocol because the box is locked for an ordinary
    // certification.
    f.Option11->click();
    f.Text650->setText(QStringLiteral("999"));
    f.XPButton202->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList("Salvataggio effettuato"));
    const DatiCertificazione salvati = f.dati();

    // Everything changed, then opened again.
    f.Option10->click();
    // Boxes, a combo, the kind of file and the rows are all altered, so that equal files
    // afterwards can only come from the loading.
    f.text3->setText(QStringLiteral("Altro"));
    f.Combo601->setCurrentIndex(5);
    f.XPLV1->clear();
    // The confirmation comes before the chooser, so its answer has to be queued before the button
    // is clicked.
    messaggiotest::accoda(RispostaSi);
    testsupport::rispondimodale<ELAPRIK>([&] { f.XPButton201->click(); },
                                         [](ELAPRIK* e) {
                                             ASSERT_EQ(e->List1->count(), 1);
                                             EXPECT_EQ(e->List1->currentItem()->text(),
                                                       QStringLiteral("01404480202"));
                                             e->command51->click();
                                         });
    messaggiotest::pulisci();
    const DatiCertificazione letti = f.dati();
    // The two sets of data are compared through the file they produce, which covers the boxes and
    // rows that reach it without listing them one by one.
    EXPECT_EQ(scrivicertificazione(letti), scrivicertificazione(salvati));
    EXPECT_TRUE(f.Option11->isChecked());
    EXPECT_EQ(f.Text650->text(), QStringLiteral("999"));
    EXPECT_FALSE(f.Label555->isHidden());

    // A missing rows file: the message, nothing changed.
    ASSERT_TRUE(QFile::remove(cartellasalvataggicu() + QStringLiteral("/01404480202.cu1")));
    f.text3->setText(QStringLiteral("Tenuto"));
    messaggiotest::accoda(RispostaSi);
    testsupport::rispondimodale<ELAPRIK>([&] { f.XPButton201->click(); },
                                         [](ELAPRIK* e) { e->command51->click(); });
    EXPECT_EQ(messaggiotest::prendi(), QStringList({"I dati salvati saranno caricati al posto di "
                                                    "quelli già inseriti. Confermare "
                                                    "l'operazione ?",
                                                    "I dati salvati non possono essere letti"}));
    EXPECT_EQ(f.text3->text(), QStringLiteral("Tenuto"));
    EXPECT_EQ(f.XPLV1->topLevelItemCount(), 2);
    // Saved as an ordinary certification: the protocol boxes emptied and locked even when the
    // file holds text for them.
    f.XPButton202->click();
    messaggiotest::pulisci();
    QFile cug(cartellasalvataggicu() + QStringLiteral("/01404480202.cug"));
    ASSERT_TRUE(cug.open(QIODevice::ReadOnly));
    QByteArray righecug = cug.readAll();
    cug.close();
    // The first three lines are the kinds of file, ordinary, replacement and cancellation, and
    // then comes the protocol. This has to be certain before bytes are replaced by position.
    ASSERT_TRUE(righecug.startsWith("False\r\nTrue\r\nFalse\r\n999\r\n"));
    // "False" and "True" with their line ends are 7 and 6 bytes, 13 in all, and the new text is
    // just as long. The flags become True, False, False while 999 stays, a combination the window
    // does not let a user type.
    righecug.replace(0, 13, "True\r\nFalse\r\n");
    ASSERT_TRUE(cug.open(QIODevice::WriteOnly));
    cug.write(righecug);
    cug.close();
    messaggiotest::accoda(RispostaSi);
    testsupport::rispondimodale<ELAPRIK>([&] { f.XPButton201->click(); },
                                         [](ELAPRIK* e) { e->command51->click(); });
    messaggiotest::pulisci();
    EXPECT_TRUE(f.Option10->isChecked());
    EXPECT_EQ(f.Text650->text(), QString());
    EXPECT_FALSE(f.Text650->isEnabled());
    // Still two rows: opening a saved entry replaces the list, unlike the loading from the
    // register, which adds to it.
    EXPECT_EQ(f.XPLV1->topLevelItemCount(), 2);
}

TEST_F(FinestraCU, CaricaDatiAppendsTheRegisterTotalsEachTime) {
    // Verdi has two payments with the same causal, to be summed in one row: 100 and 0.5 give
    // 100,50, and 20 and 0.1 give 20,10. Bianchi is recorded between them but comes out first.
    scrivi(QStringLiteral("00000001"), registrazione("20150110", codiceverdi, "A", 100, 20));
    scrivi(QStringLiteral("00000002"), registrazione("20150111", codicebianchi, "Q", 50, 10));
    scrivi(QStringLiteral("00000003"), registrazione("20150112", codiceverdi, "A", 0.5, 0.1));
    CU2016 f;
    attiva(f);
    f.command6->click();
    // The second click shows that the rows are appended, so two recipients give four rows in the
    // same order twice, and row i is compared with entry i modulo 2.
    f.command6->click();
    ASSERT_EQ(f.XPLV1->topLevelItemCount(), 4);
    const QStringList attese[] = {
        esempiocu::riga({{0, " "},
                         {1, "BIANCHI STUDIO"},
                         {20, "Q"},
                         {23, "50,00"},
                         {27, "50,00"},
                         {28, "10,00"}}),
        esempiocu::riga({{0, " "},
                         {1, "VERDI GIORGIO"},
                         {20, "A"},
                         {23, "100,50"},
                         {27, "100,50"},
                         {28, "20,10"}}),
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cellecertificazione(f.XPLV1->topLevelItem(i)), attese[i % 2]) << i;
    // A loaded row taken back into the fields selects its causal.
    f.rigaincampi(f.XPLV1->topLevelItem(0));
    // A row from the register has "Q" alone, without the blank that typed rows carry after a
    // one-letter causal, and it still has to find its entry.
    EXPECT_TRUE(f.Combo801->currentText().startsWith(QStringLiteral("Q  ")));
    EXPECT_EQ(f.Text808->text(), QStringLiteral("50,00"));
}

// The certification's amounts keep the text its list and its file take as shown: two
// decimals once left, no thousands point.
TEST_F(FinestraCU, AnAmountLeftShowsTwoDecimalsAndNoThousandsPoint) {
    CU2016 f;
    attiva(f);
    // The text is typed and the box left, and it is the leaving that completes the decimals:
    // 1234,5 becomes 1234,50, not 1.234,50.
    EXPECT_EQ(Tastiera::importo(f.Text804, "1234,5"), "1234,50");
    EXPECT_EQ(Tastiera::importo(f.Text809, "246,9"), "246,90");
}

// A recipient's code left in its row's box is checked as the party card checks it: letters
// where digits go are refused though their check character fits.
TEST_F(FinestraCU, TheRowsTaxCodeIsCheckedAsItIsLeft) {
    CU2016 f;
    attiva(f);
    const struct {
        const char* codice;
        const char* messaggio; // "" for none
        int stile;
    } casi[] = {
        {"RSSMRA45C12F205C", "", 0},
        {"RSSMRA45C12F2LRI", "", 0}, // omocodia
        {"00618280499", "", 0},
        {"RSSMRA8AA01H501U", "Il codice fiscale non è corretto", 48},
        {"ABCDEFGHIJ0", "Il codice fiscale non è corretto", 64},
        {"01234561502", "Il codice fiscale non è corretto", 64}, // no office 150
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.codice);
        messaggiotest::pulisci();
        Tastiera::importo(f.Text701, QString::fromLatin1(c.codice));
        const auto& mostrati = messaggiotest::mostrati();
        // An empty text marks a code that is accepted, for which no message at all may appear.
        if (*c.messaggio == 0) {
            EXPECT_TRUE(mostrati.empty());
            continue;
        }
        ASSERT_EQ(mostrati.size(), 1u);
        EXPECT_EQ(mostrati[0].testo, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(mostrati[0].stile, c.stile);
    }
}

TEST_F(FinestraCU, TheChooserListsTheSavedNames) {
    annolavoro = QStringLiteral("2016");
    // No certification window is opened in this test, so the folder has to be made by hand.
    QDir().mkpath(cartellasalvataggicu());
    // Created out of order and with a foreign file among them, to show that the list is sorted,
    // keeps just the .cug files and drops the extension. Empty files are enough for the chooser.
    for (const char* nome : {"BBB.cug", "AAA.cug", "note.txt"}) {
        QFile file(cartellasalvataggicu() + QLatin1Char('/') + QString::fromLatin1(nome));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    {
        ELAPRIK e;
        ASSERT_EQ(e.List1->count(), 2);
        EXPECT_EQ(e.List1->item(0)->text(), QStringLiteral("AAA"));
        EXPECT_EQ(e.List1->item(1)->text(), QStringLiteral("BBB"));
        EXPECT_EQ(e.List1->currentRow(), 0);
        // A leftover value stands in valorepassato, and cancelling has to empty it, or the caller
        // would take the old text for a choice.
        valorepassato = QStringLiteral("x");
        e.command52->click();
        EXPECT_EQ(valorepassato, QString());
    }
    ELAPRIK e;
    e.List1->setCurrentRow(1);
    // Confirming passes on the name of the selected row, here the second, without extension;
    // whoever opens the chooser reads it from valorepassato.
    e.command51->click();
    EXPECT_EQ(valorepassato, QStringLiteral("BBB"));
}

} // namespace
