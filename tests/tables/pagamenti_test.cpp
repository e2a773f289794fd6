/*
 * Covers the payment terms kept in "cpag", from the record built out of a set of choices, through
 * insertion under a free code, to the window that registers, shows and deletes them. The base
 * fixture does not keep "cpag" open, so the helpers open and close it around each access. The
 * window tests click the controls and then read the stored record back by its description.
 */
#include "cartellatabelle.h"
#include "tables/REGPAG.h"
#include "tables/pagamenti.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class Pagamenti : public CartellaTabelle {
protected:
    void SetUp() override {
        CartellaTabelle::SetUp();
        termine("0001", {pagamentopredefinito, "rd", 0, 0, 0, 0, 0});
        termine("0002", {"Bonifico 30 gg.", "rd", 1, 1, 0, 0, 0});
        // Code 0003 is left free between 0002 and 0004 for the insertion tests.
        termine("0004", {"Solo nota", "", 0, 0, 0, 0, 0});
    }
    static void termine(const QString& codice, const RecCpag& r) {
        apricpag();
        ASSERT_EQ(scrivirecord(hcpag, codice, r, vmx::PutInsert), 0);
        chiudicpag();
    }
    // Reads through index 1, by description, and returns the code along with the record. The
    // archive is closed before the status is examined, so a term not found leaves nothing open
    // either.
    static std::optional<std::pair<QString, RecCpag>> leggi(const QString& descrizione) {
        apricpag();
        RecCpag r;
        QString codice;
        const int16_t stato =
            leggirecord(hcpag, 1, vmx::ModeEqual, descrizione, r, nullptr, &codice);
        chiudicpag();
        if (stato != 0) return std::nullopt;
        return std::make_pair(codice, r);
    }
    static void clicca(QAbstractButton* b) { b->click(); }
    static void scegli(QListWidget* lista, const QString& testo) {
        const auto righe = lista->findItems(testo, Qt::MatchExactly);
        ASSERT_EQ(righe.size(), 1);
        lista->setCurrentItem(righe[0]);
        const QRect r = lista->visualItemRect(righe[0]);
        // Making the item current sends no click, so a real one is sent to its place in the
        // viewport. The window must already be shown for that.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
    }
};

TEST_F(Pagamenti, RecordFromTheChoices) {
    SceltePagamento s;
    s.rate = 0;
    s.salto = 3;
    s.giorno = 30;
    // With no instalments the step of 3 is dropped to 0, while the day, 30, is kept.
    EXPECT_EQ(recordpagamento("A vista", s), (RecCpag{"A vista", "rd", 0, 0, 30, 0, 0}));
    s = SceltePagamento{};
    s.ricevutabancaria = true;
    s.rate = 2;
    s.salto = 5;
    s.agostodicembre15 = true;
    EXPECT_EQ(recordpagamento("R", s), (RecCpag{"R", "rb", 2, 5, 0, 2, 0}));
    s.solodescrizione = true;
    // Description only overrides the other choices: two instalments and a step of 5 are still set
    // here, yet the type is empty and the numbers are zero.
    EXPECT_EQ(recordpagamento("R", s), (RecCpag{"R", "", 0, 0, 0, 0, 0}));
}

TEST_F(Pagamenti, InsertTakesTheFirstFreeCode) {
    apricpag();
    // Finding the free code needs "cpag" already open, whereas inseriscipagamento() below is
    // called with it closed and leaves it closed. Codes 0001, 0002 and 0004 are taken, so the gap
    // is filled before going past 0004.
    EXPECT_EQ(codicepagamentolibero(), "0003");
    chiudicpag();

    // Neither refusal uses up a code: the insertion that follows still gets 0003.
    EXPECT_EQ(inseriscipagamento("", {}), EsitoPagamento::Rifiutato);
    EXPECT_EQ(inseriscipagamento("Bonifico 30 gg.", {}), EsitoPagamento::Rifiutato);
    EXPECT_EQ(messaggi(),
              QStringList({"Non è stata inserita la descrizione", "Descrizione già registrata"}));
    EXPECT_EQ(inseriscipagamento(" ", {}), EsitoPagamento::Fatto); // blanks are a description
    EXPECT_EQ(leggi(" ")->first, "0003");
    EXPECT_EQ(apertearchivio("cpag"), 0);
    // The order is that of the descriptions, not of the codes: the blank one, stored as 0003,
    // comes first.
    EXPECT_EQ(elencopagamenti(),
              QStringList({" ", "Bonifico 30 gg.", pagamentopredefinito, "Solo nota"}));
}

TEST_F(Pagamenti, WindowStoresTheChosenTerm) {
    REGPAG finestra;
    finestra.show();
    EXPECT_EQ(finestra.List1->count(), 3);
    EXPECT_TRUE(finestra.tipord->isChecked());
    EXPECT_TRUE(finestra.rate[1]->isChecked());
    EXPECT_TRUE(finestra.salto[0]->isChecked());
    EXPECT_TRUE(finestra.giorno[0]->isChecked());

    finestra.text1->setText("Ri.Ba. 3 rate");
    clicca(finestra.tiporb);
    clicca(finestra.rate[3]);
    clicca(finestra.salto[1]);
    clicca(finestra.giorno[4]);
    clicca(finestra.Check2);
    clicca(finestra.command1);
    // The positions of the buttons are not always the stored values: rate[3] stores 3, but
    // salto[1] stores 2 and giorno[4] stores 30. Check2 is the final 1.
    EXPECT_EQ(leggi("Ri.Ba. 3 rate")->second, (RecCpag{"Ri.Ba. 3 rate", "rb", 3, 2, 30, 0, 1}));
    EXPECT_EQ(leggi("Ri.Ba. 3 rate")->first, "0003");
    // The new term goes to the end of the list, after "Solo nota", though both its code and its
    // name would sort before that one.
    EXPECT_EQ(finestra.List1->item(3)->text(), "Ri.Ba. 3 rate");
    EXPECT_EQ(finestra.text1->text(), "");
    EXPECT_TRUE(finestra.Check2->isChecked()); // the settings stay for the next term

    // "a vista" disables the steps and picks "data fattura"; the stored step is 0.
    clicca(finestra.rate[0]);
    EXPECT_FALSE(finestra.salto[1]->isEnabled());
    // The window moves the day back to the first choice. recordpagamento() would keep a day of 30
    // even without instalments, so the stored 0 depends on this step.
    EXPECT_TRUE(finestra.giorno[0]->isChecked());
    EXPECT_FALSE(finestra.giorno[4]->isEnabled());
    clicca(finestra.tipord);
    // Check2 was still on from the term before, and is switched off so that the last number is
    // stored as 0.
    clicca(finestra.Check2);
    finestra.text1->setText("Contanti");
    clicca(finestra.command1);
    EXPECT_EQ(leggi("Contanti")->second, (RecCpag{"Contanti", "rd", 0, 0, 0, 0, 0}));
    clicca(finestra.rate[2]);
    EXPECT_TRUE(finestra.salto[1]->isEnabled());
    EXPECT_TRUE(finestra.giorno[4]->isEnabled());

    // The August choices exclude each other.
    clicca(finestra.Check1);
    clicca(finestra.Check4);
    EXPECT_FALSE(finestra.Check1->isChecked());
    finestra.text1->setText("Agosto");
    clicca(finestra.command1);
    // Check4 stores 2 in the same field where Check1 stores 1, so the two cannot both be on.
    EXPECT_EQ(leggi("Agosto")->second.pag_agosto_fm, 2);

    // Description only: every other choice off and stored as zeros.
    clicca(finestra.Check3);
    EXPECT_FALSE(finestra.tiporb->isEnabled());
    EXPECT_FALSE(finestra.Check4->isEnabled());
    finestra.text1->setText("Da concordare");
    clicca(finestra.command1);
    EXPECT_EQ(leggi("Da concordare")->second, (RecCpag{"Da concordare", "", 0, 0, 0, 0, 0}));
    // Switching the description-only choice off must give the other controls back.
    clicca(finestra.Check3);
    EXPECT_TRUE(finestra.rate[0]->isEnabled());
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

TEST_F(Pagamenti, ClickShowsTheTerm) {
    // The opposite path, from record to controls: 2 instalments select rate[2], a step of 2
    // selects salto[1], day 15 selects giorno[2], and the August value 1 ticks Check1.
    termine("0005", {"Ri.Ba. 60", "rb", 2, 2, 15, 1, 0});
    REGPAG finestra;
    finestra.show();
    scegli(finestra.List1, "Ri.Ba. 60");
    EXPECT_EQ(finestra.text1->text(), "Ri.Ba. 60");
    EXPECT_TRUE(finestra.tiporb->isChecked());
    EXPECT_TRUE(finestra.rate[2]->isChecked());
    EXPECT_TRUE(finestra.salto[1]->isChecked());
    EXPECT_TRUE(finestra.giorno[2]->isChecked());
    EXPECT_TRUE(finestra.Check1->isChecked());
    EXPECT_FALSE(finestra.Check3->isChecked());

    scegli(finestra.List1, "Solo nota");
    // An empty type in the record is shown as description only, which disables the rest.
    EXPECT_TRUE(finestra.Check3->isChecked());
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             finestra.Check1, finestra.Check2, finestra.Check4, finestra.tipord, finestra.rate[1],
             finestra.salto[0], finestra.giorno[0], finestra.giorno[4]})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    // Chosen right after a description-only term, this one must enable the controls again, except
    // the steps, which stay off because it has no instalments.
    scegli(finestra.List1, pagamentopredefinito);
    EXPECT_FALSE(finestra.Check3->isChecked());
    EXPECT_TRUE(finestra.rate[0]->isChecked());
    EXPECT_FALSE(finestra.salto[0]->isEnabled());
    EXPECT_TRUE(finestra.tipord->isEnabled());
}

TEST_F(Pagamenti, DeletionAsksAndKeepsTheBuiltInTerm) {
    REGPAG finestra;
    finestra.show();
    clicca(finestra.Command2);
    EXPECT_EQ(messaggi(), QStringList({"Non è stato selezionato nessun pagamento"}));

    scegli(finestra.List1, pagamentopredefinito);
    clicca(finestra.Command2);
    EXPECT_TRUE(messaggiotest::mostrati().empty()); // a beep only
    EXPECT_TRUE(leggi(pagamentopredefinito));

    scegli(finestra.List1, "Bonifico 30 gg.");
    // The answer has to be queued before the click, since the question is asked and answered
    // within it.
    messaggiotest::accoda(RispostaNo);
    clicca(finestra.Command2);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 292);
    EXPECT_TRUE(messaggiotest::mostrati()[0].testo.contains("Bonifico 30 gg."));
    EXPECT_TRUE(leggi("Bonifico 30 gg."));
    // Empties the list so that the count at the end covers the second question alone, which shows
    // that a successful deletion adds no further message.
    messaggiotest::pulisci();

    messaggiotest::accoda(RispostaSi);
    clicca(finestra.Command2);
    EXPECT_FALSE(leggi("Bonifico 30 gg."));
    EXPECT_EQ(finestra.List1->count(), 2);
    EXPECT_EQ(finestra.text1->text(), "");
    EXPECT_EQ(messaggiotest::mostrati().size(), 1u);
}

} // namespace

namespace {

// "Solo descrizione senza registrazione nello scadenzario" reads as one caption: the label that
// ends it stands right after the check box's text, on its line.
TEST_F(Pagamenti, TheDescriptionOnlyCaptionReadsAsOneLine) {
    REGPAG finestra;
    finestra.show();
    // Lets the layout settle before positions are measured.
    QApplication::processEvents();
    QLabel* seguito = nullptr;
    for (QLabel* l : finestra.findChildren<QLabel*>())
        if (l->text() == QLatin1String(" nello scadenzario")) seguito = l;
    ASSERT_NE(seguito, nullptr);
    // Both rectangles are brought to the window's coordinates, so they can be compared even if the
    // two controls have different parents.
    const QRect casella(finestra.Check3->mapTo(&finestra, QPoint()), finestra.Check3->size());
    const QRect etichetta(seguito->mapTo(&finestra, QPoint()), seguito->size());
    // Where the check box's text ends, taken from the size hint because the layout may stretch the
    // box beyond its text. With the box at 20 and a hint of 200 this is 220, and the label may
    // start anywhere from 218 to 228.
    const int testo =
        finestra.Check3->mapTo(&finestra, QPoint()).x() + finestra.Check3->sizeHint().width();
    EXPECT_GE(etichetta.left(), testo - 2);
    EXPECT_LE(etichetta.left(), testo + 8);
    EXPECT_NEAR(etichetta.center().y(), casella.center().y(), 2);
}

} // namespace
