/*
 * Exercises the asset windows through their own widgets: boxes are filled, buttons clicked and
 * keys sent, then the outcome is read from the archive, the widgets or the recorded messages.
 * FinestreBeni builds on CartellaBeni, which supplies the records and the counter. Questions are
 * answered in advance through messaggiotest::accoda(), in the order in which they will be asked,
 * and messaggi() takes away what it returns, so a check covers what was said since the previous
 * one. Edits in the plan grid take effect through the event loop, which therefore has to run
 * before their result is checked.
 */
#include "assets/beni.h"
#include "assets/caselle.h"
#include "assets/finestrabene.h"
#include "assets/finestrebeni.h"
#include "assets/grigliapiano.h"
#include "assets/ricercab.h"
#include "cartellabeni.h"
#include "support/modale.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace {

// Adds the steps that the window tests share: editing a plan cell, filling in the sample asset and
// loading the plan of a stored one.
class FinestreBeni : public CartellaBeni {
protected:
    // Writes through the model, without opening an editor. The flags are asserted first, because a
    // direct setData() call does not by itself show that a user could have edited the cell. A
    // failed assertion leaves this helper, not the calling test.
    static void modifica(GrigliaPiano* griglia, int riga, int colonna, const QString& testo) {
        ModelloPiano* m = griglia->modello();
        ASSERT_TRUE(m->flags(m->index(riga, colonna)) & Qt::ItemIsEditable);
        ASSERT_TRUE(m->setData(m->index(riga, colonna), testo, Qt::EditRole));
        QApplication::processEvents(); // the redistribution follows the commit
    }
    // The computer bought on 10/03/2025, in its window shown.
    static void computer(REGBENE& f) {
        // From 7 the next registration takes key 00008, which is where the callers look for the
        // record.
        contatore(7);
        f.show();
        f.text1->setText("Computer");
        f.text2->setText("Ufficio");
        f.text4->setText("10/03/2025");
    }
    // The plan of the asset so named, in its window shown.
    static ModelloPiano* piano(PIANOBENE& f, const QString& nome) {
        // caricapiano() is called directly, with the name already in the box. The model returned
        // belongs to the grid of f and lasts no longer than the window.
        f.show();
        f.text17->setText(nome);
        f.caricapiano();
        return f.TDBGrid1->modello();
    }
    static std::vector<double> quote(const TabellaPiano& p) {
        std::vector<double> v;
        for (const RigaPiano& r : p)
            v.push_back(r.totale);
        return v;
    }
};

TEST_F(FinestreBeni, RegistrationAsAUserDoesIt) {
    REGBENE f;
    computer(f);
    f.text6->setText("1000");
    f.Text8->setText("1000");
    f.text9->setText("20");

    // Saved before planning: nothing planned.
    f.Command2->click();
    EXPECT_EQ(messaggi(), QStringList{"Nessuna rata pianificata"});

    // 1000 at 20 % is planned as five rows of 200, for 2025 to 2029.
    f.command1->click();
    ASSERT_EQ(f.TDBGrid1->modello()->rowCount(), 5);
    EXPECT_EQ(f.TDBGrid1->modello()->index(0, ColAnno).data().toString(), "2025");
    EXPECT_EQ(f.TDBGrid1->modello()->index(4, ColTotale).data().toString(), "200,00");
    // Only the adjustment, the anticipated percentage and the note take input.
    EXPECT_FALSE(f.TDBGrid1->modello()->flags(f.TDBGrid1->modello()->index(0, ColCosto)) &
                 Qt::ItemIsEditable);
    // Row 1 drops from 20 % to 10 %, so its share falls from 200 to 100. The missing 100 goes to a
    // sixth row, for 2030, and the total stays 1000.
    modifica(f.TDBGrid1, 1, ColRiduzione, "-10");
    EXPECT_EQ(quote(f.TDBGrid1->modello()->piano()),
              (std::vector<double>{200, 100, 200, 200, 200, 100}));
    modifica(f.TDBGrid1, 0, ColNota, "primo anno");

    // A plan for another amount is refused.
    f.Text8->setText("900");
    f.Command2->click();
    EXPECT_EQ(
        messaggi(),
        QStringList{"Il totale delle quote annuali non è uguale all'importo da ammortizzare"});
    // With 1000 back in the box the sum of the rows, 200 + 100 + 200 + 200 + 200 + 100, matches
    // again and the same plan is accepted.
    f.Text8->setText("1000");
    f.Command2->click();
    EXPECT_TRUE(messaggi().isEmpty());
    const auto b = leggi("00008");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->descrizione, "Computer");
    EXPECT_EQ(b->categoria, "Ufficio");
    EXPECT_EQ(b->data_acquisto, "10/03/2025");
    // Counted from zero: 5 stands for the six rows, and index 5 is the row added for 2030.
    EXPECT_EQ(b->ultima_riga, 5);
    EXPECT_EQ(b->piano_anno[5], 2030);
    EXPECT_EQ(b->piano_percentuale_totale[1], 10);
    EXPECT_EQ(b->piano_note[0], "primo anno");
    EXPECT_EQ(b->piano_contabilizzato[0], 0);
    // Emptied for the next asset.
    EXPECT_TRUE(f.text1->text().isEmpty());
    // An emptied grid shows one row, not zero.
    EXPECT_EQ(f.TDBGrid1->modello()->rowCount(), 1);
}

// With Check1 ticked the plan takes two rows, and saving it together with Check20 is refused.
// Without Check1 the whole 300 falls on row 0, and Check20 has that row stored as already posted.
TEST_F(FinestreBeni, RegistrationWhollyDepreciated) {
    REGBENE f;
    f.text1->setText("Telefono");
    f.text4->setText("10/03/2025");
    f.text6->setText("300");
    f.Text8->setText("300");
    f.text9->setText("100");
    f.Check1->setChecked(true);
    f.Check20->setChecked(true);
    f.command1->click();
    EXPECT_EQ(f.TDBGrid1->modello()->rowCount(), 2);
    f.Command2->click();
    EXPECT_EQ(messaggi(), QStringList{"E' stato selezionato già ammortizzato al 100%, ma c'è una "
                                      "incongruenza nei dati"});
    f.Check1->setChecked(false);
    // The plan is worked out again, so that the grid holds the rows without Check1 before they are
    // saved.
    f.command1->click();
    f.Command2->click();
    EXPECT_TRUE(messaggi().isEmpty());
    const auto b = leggi("00001");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->piano_contabilizzato[0], 1);
    EXPECT_EQ(b->piano_totale[0], 300);
}

// The stored asset has row 0 posted and a manual plan, two marks that the window has no box for;
// saving a change of category must bring them through unaltered.
TEST_F(FinestreBeni, ChangeLocksPostedRowsAndKeepsTheirFlags) {
    RecBa b = bene("Computer");
    b.piano_contabilizzato[0] = 1;
    b.piano_manuale = 1;
    inserisci("00001", b);
    VARBENE f;
    f.show();
    f.text17->setText("Computer");
    f.carica();
    // Loading empties the search box and moves the name to text1, where it can be changed.
    EXPECT_TRUE(f.text17->text().isEmpty());
    EXPECT_EQ(f.text1->text(), "Computer");
    EXPECT_EQ(f.cornicepiano->title(), "Piano ammortamento (registrato manualmente)");
    EXPECT_FALSE(f.command1->isEnabled());
    ModelloPiano* m = f.TDBGrid1->modello();
    // In a posted row the figures are locked while the note stays open, so two cells of the same
    // row answer differently. The italic font marks the row as well.
    EXPECT_FALSE(m->flags(m->index(0, ColRiduzione)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->flags(m->index(0, ColNota)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->index(0, 1).data(Qt::FontRole).value<QFont>().italic());
    modifica(f.TDBGrid1, 0, ColNota, "registrato");
    f.text2->setText("Ufficio");
    f.Command2->click();
    EXPECT_TRUE(messaggi().isEmpty());
    const RecBa dopo = *leggi("00001");
    EXPECT_EQ(dopo.categoria, "Ufficio");
    EXPECT_EQ(dopo.piano_note[0], "registrato");
    EXPECT_EQ(dopo.piano_contabilizzato[0], 1);
    EXPECT_EQ(dopo.piano_manuale, 1);

    // A dismissed asset does not load.
    ASSERT_EQ(dismettibene("Computer", "01/06/2026", ""), EsitoBene::Fatto);
    // The asset was dismissed behind the window's back, so the refusal has to come from reading
    // the record again on loading.
    f.text17->setText("Computer");
    f.carica();
    EXPECT_EQ(messaggi(), QStringList{"Bene già dismesso"});
    EXPECT_TRUE(f.text1->text().isEmpty());
}

TEST_F(FinestreBeni, ManualPlanAsAUserDoesIt) {
    inserisci("00001", bene("Computer"));
    PIANOBENE f;
    ModelloPiano* m = piano(f, "Computer");
    ASSERT_EQ(m->rowCount(), 5);
    // The rates add up in two parts: 20 - 5 = 15 % ordinary, worth 150 on 1000, and 10 %
    // anticipated, worth 100, for a total of 250.
    modifica(f.TDBGrid1, 0, ColOrdinaria, "20");
    modifica(f.TDBGrid1, 0, ColRiduzione, "-5");
    modifica(f.TDBGrid1, 0, ColAnticipata, "10");
    EXPECT_EQ(m->index(0, ColTotalePerc).data().toString(), "15,00");
    EXPECT_EQ(m->index(0, ColQuotaAnticipata).data().toString(), "100,00");
    EXPECT_EQ(m->index(0, ColTotale).data().toString(), "250,00");
    // Five rows less two leave 2025 to 2027; the inserted row is the fourth, takes the following
    // year, 2028, and starts with no amount.
    f.eliminariga();
    f.eliminariga();
    f.inserisciriga();
    ASSERT_EQ(m->rowCount(), 4);
    EXPECT_EQ(m->index(3, ColAnno).data().toString(), "2028");
    EXPECT_EQ(m->index(3, ColTotale).data().toString(), "0,00");
    // 7 % of 1000,01 is 70,0007: the figure has more than two decimals on purpose, to show that
    // the stored share is not rounded to cents.
    modifica(f.TDBGrid1, 3, ColCosto, "1000,01");
    modifica(f.TDBGrid1, 3, ColOrdinaria, "7");
    f.command2->click();
    const RecBa dopo = *leggi("00001");
    EXPECT_EQ(dopo.piano_manuale, 1);
    // Four rows counted from zero. Row 4 of the earlier plan lies beyond them and keeps its 200 in
    // the record.
    EXPECT_EQ(dopo.ultima_riga, 3);
    EXPECT_EQ(dopo.piano_totale[0], 250);
    EXPECT_DOUBLE_EQ(dopo.piano_quota_ordinaria[3], 70.0007);
    EXPECT_EQ(dopo.piano_totale[4], 200); // outside the plan, as stored
    EXPECT_TRUE(f.text17->text().isEmpty());
    EXPECT_EQ(m->rowCount(), 1);
}

// The amounts show their thousands once left, the computed one too, and are saved as typed; a
// cell of the plan that shows "1.234,56" holds 1234,56, also when its text comes so.
TEST_F(FinestreBeni, AmountsShowingTheirThousandsAreSavedAsTyped) {
    REGBENE f;
    computer(f);
    // The helper types the amount and returns what the box then shows. The check after it finds
    // the same amount in Text8, which this test has not filled.
    EXPECT_EQ(Tastiera::importo(f.text6, "2469,12"), "2.469,12");
    EXPECT_EQ(f.Text8->text(), "2.469,12");
    f.text9->setText("20");
    f.command1->click();
    ModelloPiano* m = f.TDBGrid1->modello();
    ASSERT_GE(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, ColCosto).data().toString(), "2.469,12");
    f.Command2->click();
    EXPECT_TRUE(messaggi().isEmpty());
    const auto b = leggi("00008");
    ASSERT_TRUE(b);
    // The comparison is exact: reading "2.469,12" back must give the very double of the literal,
    // so a value cut at the thousands point or altered in formatting would fail here.
    EXPECT_EQ(b->importo, 2469.12);
    EXPECT_EQ(b->importo_da_ammortizzare, 2469.12);

    inserisci("00001", bene("Stampante"));
    PIANOBENE pb;
    ModelloPiano* p = piano(pb, "Stampante");
    // The text comes with its thousands point, as the cell displays it; it must be read as 1234,56
    // and shown again unchanged.
    modifica(pb.TDBGrid1, 0, ColCosto, "1.234,56");
    EXPECT_EQ(p->piano()[0].costo, 1234.56);
    EXPECT_EQ(p->index(0, ColCosto).data().toString(), "1.234,56");
}

// A text pasted or typed into a cell of the plan that is no number of its column is refused
// aloud, naming the column, and the cell keeps its value.
TEST_F(FinestreBeni, APlanCellRefusesWhatIsNoNumberOfItsColumn) {
    inserisci("00001", bene("Stampante"));
    PIANOBENE f;
    ModelloPiano* m = piano(f, "Stampante");
    modifica(f.TDBGrid1, 0, ColCosto, "1000");
    modifica(f.TDBGrid1, 0, ColOrdinaria, "20");
    // The cases run in order on the same cells, so a refused text is paired with the value left by
    // the last accepted one: 1500 survives two refusals until 1.234,56 replaces it, and 20 is the
    // rate set just above.
    const struct {
        int colonna;
        const char* incollato;
        double valore;
        const char* detto;
    } casi[] = {
        {ColCosto, "1.500", 1500, nullptr},
        {ColCosto, "1.50", 1500, "Nel campo \"Costo\" il punto separa solo le migliaia"},
        {ColCosto, "1234.567", 1500, "Nel campo \"Costo\" il punto separa solo le migliaia"},
        {ColCosto, "1.234,56", 1234.56, nullptr},
        {ColOrdinaria, "0.125", 20, "Nel campo \"% Ord.\" il punto non è ammesso"},
        {ColOrdinaria, "33.333", 20, "Nel campo \"% Ord.\" il punto non è ammesso"},
        {ColOrdinaria, "12,5", 12.5, nullptr},
    };
    // Reads the number held by the model rather than the text on show, as the two differ while an
    // editor is still open on a refused text.
    const auto valore = [m](int colonna) {
        const RigaPiano& r = m->piano()[0];
        return colonna == ColCosto ? r.costo : r.ordinaria;
    };
    const auto editore = [&f](int colonna) {
        const QModelIndex i = f.TDBGrid1->modello()->index(0, colonna);
        f.TDBGrid1->setCurrentIndex(i);
        // The call goes through the base class, whose edit() taking just an index is public. When
        // no editor comes into sight the function returns nullptr, which the callers assert
        // against.
        static_cast<QAbstractItemView*>(f.TDBGrid1)->edit(i);
        // The editor in sight: a closed one may wait for its deletion.
        for (QLineEdit* e : f.TDBGrid1->findChildren<QLineEdit*>("editorecella"))
            if (e->isVisible()) return e;
        return static_cast<QLineEdit*>(nullptr);
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.incollato);
        QLineEdit* cella = editore(c.colonna);
        ASSERT_TRUE(cella);
        cella->selectAll();
        QApplication::clipboard()->setText(QString::fromUtf8(c.incollato));
        // A paste brings the whole text in at once, so a point that would be stopped when typed
        // into a rate does get into the box here and is judged at the commit.
        cella->paste();
        QTest::keyClick(cella, Qt::Key_Return);
        // The grid commits the cell once the key is over, and the refusal is said after that.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(valore(c.colonna), c.valore);
        const QStringList detti = messaggi();
        if (!c.detto) {
            EXPECT_TRUE(detti.isEmpty());
        } else {
            ASSERT_EQ(detti.size(), 1);
            EXPECT_TRUE(detti.front().startsWith(QString::fromUtf8(c.detto)))
                << detti.front().toStdString();
            // Still open on the text, for its correction.
            EXPECT_TRUE(cella->isVisible());
            // The box cuts a paste to its maximum length, so the expected text is cut in the same
            // way.
            EXPECT_EQ(cella->text(), QString::fromUtf8(c.incollato).left(cella->maxLength()));
        }
    }
    // The point typed in a rate is refused at the key, said so.
    QLineEdit* cella = editore(ColAnticipata);
    ASSERT_TRUE(cella);
    // The point is dropped while the digits around it are kept, which leaves "15" and a single
    // message.
    QTest::keyClicks(cella, QStringLiteral("1.5"));
    QApplication::processEvents();
    EXPECT_EQ(cella->text(), "15");
    ASSERT_EQ(messaggi().size(), 1);
    // Escape gives the edit up, so the 15 does not enter the plan.
    QTest::keyClick(cella, Qt::Key_Escape);
    // In the cost the point typed is the thousands point: taken as typed, read at the end.
    cella = editore(ColCosto);
    ASSERT_TRUE(cella);
    cella->selectAll();
    QTest::keyClicks(cella, QStringLiteral("2.345,5"));
    EXPECT_EQ(cella->text(), "2.345,5");
    EXPECT_TRUE(messaggi().isEmpty());
    QTest::keyClick(cella, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(messaggi().isEmpty());
    EXPECT_DOUBLE_EQ(valore(ColCosto), 2345.5);
    // A point that groups nothing is told when Tab leaves the cell, which stays open on it.
    cella = editore(ColCosto);
    ASSERT_TRUE(cella);
    cella->selectAll();
    QTest::keyClicks(cella, QStringLiteral("1.5"));
    EXPECT_TRUE(messaggi().isEmpty());
    QTest::keyClick(cella, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(messaggi().size(), 1);
    EXPECT_TRUE(cella->isVisible());
    EXPECT_EQ(cella->text(), "1.5");
    EXPECT_DOUBLE_EQ(valore(ColCosto), 2345.5);
}

TEST_F(FinestreBeni, DismissalAsAUserDoesIt) {
    // The sample asset was bought on 10/03/2025, so the first date tried is one day too early and
    // the second is the earliest accepted.
    inserisci("00001", bene("Computer"));
    DIMISBENE f;
    f.show();
    f.text17->setText("Computer");
    f.text4->setText("09/03/2025");
    f.command1->click();
    EXPECT_EQ(messaggi(), QStringList{"La data inserita è precedente alla data di acquisto."});
    f.text4->setText("10/03/2025");
    f.text10->setText("venduto");
    // The answer is queued before the click, because the question is put and answered while the
    // click is being handled. A No leaves the record as it was and the typed note in its box.
    messaggiotest::accoda(RispostaNo);
    f.command1->click();
    EXPECT_EQ(leggi("00001")->dismesso, 0);
    EXPECT_EQ(f.text10->text(), "venduto");
    // Discards the question asked in the round answered No, so the next comparison sees one
    // message and not two.
    messaggi();
    messaggiotest::accoda(RispostaSi);
    f.command1->click();
    EXPECT_EQ(messaggi(), QStringList{"Il bene ammortizzabile sarà dismesso definitivamente e non "
                                      "potrà essere annullata l'operazione. Confermare?"});
    const RecBa b = *leggi("00001");
    EXPECT_EQ(b.dismesso, 1);
    EXPECT_EQ(b.data_dismissione, "10/03/2025");
    EXPECT_EQ(b.note_dismissione, "venduto");
    EXPECT_TRUE(f.text17->text().isEmpty());
    f.text17->setText("Computer");
    // The date is later than the purchase, so the refusal can come only from the asset being
    // dismissed already.
    f.text4->setText("11/03/2025");
    f.command1->click();
    EXPECT_EQ(messaggi(), QStringList{"   Il bene ammortizzabile risulta già dismesso"});
}

TEST_F(FinestreBeni, PostingWindowListsThenPostsAndCloses) {
    inserisci("00001", bene("R&D"));
    AMMBENE f;
    f.show();
    // The year proposed on opening is that of the fixture's company, 2026. The sample asset has a
    // share in every year from 2025 to 2029, so either year would list it.
    EXPECT_EQ(f.text1->text(), "2026");
    f.text1->setText("2025");
    f.command3->click();
    ASSERT_EQ(f.List1->count(), 1);
    EXPECT_EQ(f.List1->item(0)->text(), "R&&D" + QString(28, ' ') + "        200,00");
    // Asking for 1939 must also remove the line listed for 2025, so that no result of an earlier
    // year stays on show.
    f.text1->setText("1939");
    f.command3->click();
    EXPECT_EQ(f.List1->count(), 0);
    // Posting goes by the year in the box, so 2025 is put back first; one Yes is enough to post.
    f.text1->setText("2025");
    messaggiotest::accoda(RispostaSi);
    f.command2->click();
    EXPECT_EQ(leggi("00001")->piano_contabilizzato[0], 1);

    ANNAMM a;
    a.text1->setText("2025");
    a.command3->click();
    // The cancelling window lists the row because it has just been posted.
    EXPECT_EQ(a.List1->count(), 1);
    // Cancelling asks twice. Yes followed by No leaves the row posted; two Yes answers clear it.
    messaggiotest::accoda(RispostaSi);
    messaggiotest::accoda(RispostaNo);
    a.command2->click();
    EXPECT_EQ(leggi("00001")->piano_contabilizzato[0], 1);
    messaggiotest::accoda(RispostaSi);
    messaggiotest::accoda(RispostaSi);
    a.command2->click();
    EXPECT_EQ(leggi("00001")->piano_contabilizzato[0], 0);
}

TEST_F(FinestreBeni, LookupListsFromTheTypedText) {
    // With no asset yet F5 says so and where they are registered, instead of an empty list.
    DIMISBENE vuota;
    vuota.show();
    vuota.text17->setFocus();
    messaggiotest::pulisci();
    QTest::keyClick(vuota.text17, Qt::Key_F5);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo,
              "Non c'è ancora nessun bene ammortizzabile: i beni si registrano da Contabilità > "
              "Beni ammortizzabili > Registrazione.");
    messaggiotest::pulisci();

    int numero = 0;
    // The names go in out of alphabetical order under rising keys, so the sorted list below cannot
    // come from the order of the keys.
    for (const char* d : {"Tavolo", "Auto", "Sedia", "Computer", "Scrivania"})
        inserisci(QString::number(++numero).rightJustified(5, '0'), bene(QString::fromUtf8(d)));
    // The list starts at the first description not below the typed text and runs to the end, so it
    // is no filter: "Sc" brings Scrivania, and Sedia and Tavolo after it.
    EXPECT_EQ(righericercab(""), (QStringList{"Auto", "Computer", "Scrivania", "Sedia", "Tavolo"}));
    EXPECT_EQ(righericercab("Sedia"), (QStringList{"Sedia", "Tavolo"}));
    EXPECT_EQ(righericercab("Sc"), (QStringList{"Scrivania", "Sedia", "Tavolo"}));

    DIMISBENE f;
    f.show();
    f.text17->setFocus();
    f.text17->setText("Sc");
    // The handler is set up before F5 is pressed, because the lookup is modal and the key press
    // does not return until it has been closed. Row 1 of the list from "Sc" is Sedia, and Return
    // carries it into the box.
    auto attesa = testsupport::quandomodale<ricercab>([](ricercab* r) {
        EXPECT_EQ(r->windowTitle(), "Ricerca beni ammortizzabili");
        ASSERT_EQ(r->List1->count(), 3);
        r->List1->setCurrentRow(1);
        QTest::keyClick(r->List1, Qt::Key_Return);
    });
    QTest::keyClick(f.text17, Qt::Key_F5);
    attesa.reset();
    EXPECT_EQ(f.text17->text(), "Sedia");
}

// A No leaves both the record and the typed name, so the user can try again; a Yes removes the
// record and empties the box.
TEST_F(FinestreBeni, DeletionAsksAndLogs) {
    inserisci("00001", bene("Computer"));
    ANNBENE f;
    f.text17->setText("Computer");
    messaggiotest::accoda(RispostaNo);
    f.command1->click();
    EXPECT_TRUE(leggi("00001"));
    EXPECT_EQ(f.text17->text(), "Computer");
    messaggiotest::accoda(RispostaSi);
    f.command1->click();
    EXPECT_FALSE(leggi("00001"));
    EXPECT_TRUE(f.text17->text().isEmpty());
}

TEST_F(FinestreBeni, ViewShowsTheAsset) {
    // Both marks are set on the record alone while its plan was worked out without a reduction.
    // The labels therefore follow the marks, and the grid shows the five stored rows without
    // working them out again.
    RecBa b = bene("Computer");
    b.dismesso = 1;
    b.riduzione_primo_anno = 1;
    inserisci("00001", b);
    VISBENE f;
    f.text17->setText("Computer");
    f.mostrabene();
    EXPECT_EQ(f.Label1->text(), "Computer");
    EXPECT_EQ(f.Label6->text(), "1.000,00");
    EXPECT_EQ(f.Label9->text(), "20,00");
    EXPECT_EQ(f.Label11->text(), "Riduzione 50% primo anno");
    EXPECT_EQ(f.Label12->text(), "Bene dismesso");
    EXPECT_EQ(f.TDBGrid1->modello()->rowCount(), 5);
    EXPECT_FALSE(f.TDBGrid1->modello()->flags(f.TDBGrid1->modello()->index(0, ColNota)) &
                 Qt::ItemIsEditable);
    EXPECT_TRUE(f.text17->text().isEmpty());
}

TEST_F(FinestreBeni, SummaryWindowBuildsAndChecksTheYear) {
    inserisci("00001", bene("Computer", "Ufficio"));
    RIEPBENE f;
    f.text1->setText("2025");
    f.Option2->setChecked(true);
    f.command3->click();
    ASSERT_EQ(f.List1->count(), 3);
    // The line has the same layout as those of the posting list: 31 characters of name and 14 of
    // amount.
    EXPECT_EQ(f.List1->item(0)->text(), QString("Ufficio").leftJustified(31) + "        200,00");
    // For 2101 the list must come out empty, and the three lines of 2025 must not remain.
    f.text1->setText("2101");
    f.command3->click();
    EXPECT_EQ(f.List1->count(), 0);
}

} // namespace

namespace {

TEST_F(FinestreBeni, DateBoxProposesTheYearThenToday) {
    DIMISBENE f;
    // On entry the box shows the bare mask, which still counts as no date. Leaving it untouched
    // fills in today's date, the second proposal.
    entradata(f.text4);
    EXPECT_EQ(f.text4->displayText(), mascheradata);
    EXPECT_TRUE(testodatabene(f.text4).isEmpty());
    EXPECT_TRUE(escidata(f.text4));
    EXPECT_EQ(testodatabene(f.text4), dataodierna);
    // April has 30 days, so the text has the form of a date but names no day; leaving the box is
    // refused with a message.
    f.text4->setText("31/04/2025");
    EXPECT_FALSE(escidata(f.text4));
    EXPECT_EQ(messaggi(), QStringList{"La data inserita non è valida"});
}

} // namespace

namespace {

// The editor commits Enter through the event loop, and the plan follows the commit: both run.
void lasciafinire() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Keys to the control that has the focus, as a user types them.
void digita(QWidget* finestra, const QString& testo) {
    for (const QChar c : testo) {
        // The focus is looked up again for every character: the first key opens an editor in the
        // grid cell, and the following ones must go to that editor. The window given is the target
        // only when nothing has the focus.
        QWidget* bersaglio = QApplication::focusWidget() ? QApplication::focusWidget() : finestra;
        QTest::keyClick(bersaglio, c.toLatin1());
    }
}

TEST_F(FinestreBeni, PlanGridByKeyboard) {
    REGBENE f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.text4->setText("10/03/2025");
    f.text6->setText("1000");
    f.Text8->setText("1000");
    f.text9->setText("20");
    f.command1->click();
    ModelloPiano* m = f.TDBGrid1->modello();
    f.TDBGrid1->setFocus();
    // The cell is made current without opening it, so the first digit typed has to open the editor
    // and be kept as part of the value.
    f.TDBGrid1->setCurrentIndex(m->index(1, ColRiduzione));
    digita(f.TDBGrid1, "100"); // the third digit is refused
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    lasciafinire();
    // "100" was cut to 10, which raises row 1 to 30 %. The first four rows then make 90 %, so the
    // last is reduced to 10 % and no sixth row is needed.
    EXPECT_EQ(m->piano()[1].riduzione, 10);
    EXPECT_EQ(m->rowCount(), 5); // 20 + 30 + 20 + 20 + 10
    EXPECT_EQ(m->piano()[4].totale_perc, 10);
    // After the edit the grid is on the same cell.
    EXPECT_EQ(f.TDBGrid1->currentIndex().row(), 1);
    EXPECT_EQ(f.TDBGrid1->currentIndex().column(), static_cast<int>(ColRiduzione));

    // A minus only as the first character, and never in the anticipated percentage.
    f.TDBGrid1->setCurrentIndex(m->index(2, ColAnticipata));
    digita(f.TDBGrid1, "-5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    lasciafinire();
    // The minus was dropped and the digit kept, so "-5" counts as 5.
    EXPECT_EQ(m->piano()[2].anticipata, 5);
}

// Row number and year stay in their own left pane while the grid scrolls sideways; the pane
// follows the grid down and shows its current cell. The window goes to the top left corner of
// the working area.
TEST_F(FinestreBeni, PlanGridKeepsNumberAndYearInTheirPane) {
    QMdiArea area;
    area.resize(1000, 700);
    // Allocated and not deleted here: addSubWindow() makes the window part of the area, which
    // destroys it at the end of the test.
    auto* f = new REGBENE;
    QMdiSubWindow* cornice = area.addSubWindow(f);
    // Placed away from the corner before it is shown, so that finding it at (0, 0) afterwards
    // proves the window moved there by itself.
    cornice->move(200, 150);
    area.show();
    cornice->show();
    lasciafinire();
    EXPECT_EQ(cornice->pos(), QPoint(0, 0));

    f->text4->setText("10/03/2025");
    f->text6->setText("1000");
    f->Text8->setText("1000");
    f->text9->setText("2"); // fifty rows, more than the grid shows
    f->command1->click();
    GrigliaPiano* g = f->TDBGrid1;
    QTableView* fisse = g->colonnefisse();
    ASSERT_NE(fisse, nullptr);
    for (int c = 0; c < ColonnePiano; ++c)
        EXPECT_EQ(fisse->isColumnHidden(c), c >= GrigliaPiano::ColonneFisse) << c;
    // The pane takes no focus, so the keys stay with the grid even after a click on the number or
    // the year.
    EXPECT_EQ(fisse->focusPolicy(), Qt::NoFocus);

    // Row 40 and the note column lie beyond what is in sight both down and across, so one move
    // makes both scroll bars leave zero.
    g->setCurrentIndex(g->modello()->index(40, ColNota));
    lasciafinire();
    EXPECT_GT(g->horizontalScrollBar()->value(), 0);
    EXPECT_GT(g->verticalScrollBar()->value(), 0);
    EXPECT_EQ(fisse->verticalScrollBar()->value(), g->verticalScrollBar()->value());
    // Two indexes are equal only when they belong to the same model, so this also shows that the
    // pane and the grid share one.
    EXPECT_EQ(fisse->currentIndex(), g->currentIndex());
    EXPECT_TRUE(
        fisse->visualRect(g->modello()->index(40, 1)).intersects(fisse->viewport()->rect()));
    // A scrolling column is never left under the pane.
    g->setCurrentIndex(g->modello()->index(40, ColCosto));
    lasciafinire();
    // The pane covers the width of columns 0 and 1, so a column scrolled back into view must start
    // at or after that width to be seen whole.
    EXPECT_GE(g->columnViewportPosition(ColCosto), g->columnWidth(0) + g->columnWidth(1));
}

} // namespace

namespace {

// Counter 0 with 00001 and 00201 occupied leaves the registration no key to use. The window must
// then behave as if nothing had been saved: the counter is back at 0 and the typed data is still
// there to be tried again.
TEST_F(FinestreBeni, AFailedRegistrationKeepsWhatWasTyped) {
    contatore(0);
    inserisci("00001", bene("A"));
    inserisci("00201", bene("B"));
    REGBENE f;
    f.text1->setText("Computer");
    f.text4->setText("10/03/2025");
    f.text6->setText("1000");
    f.Text8->setText("1000");
    // 25 % gives four rows, so the count checked at the end tells the kept plan from an emptied
    // grid, which would show a single row.
    f.text9->setText("25");
    f.command1->click();
    f.Command2->click();
    EXPECT_FALSE(messaggi().isEmpty()); // the failed insert, reported
    EXPECT_EQ(contatore(), 0);
    EXPECT_EQ(f.text1->text(), "Computer");
    EXPECT_EQ(f.TDBGrid1->modello()->rowCount(), 4);
}

} // namespace
