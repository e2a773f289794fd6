// Row removal and the rental type of the invoices issued.
#include "common/messaggio.h"
#include "elenco.h"
#include "support/modale.h"
#include "vatlist/ELENCO.h"
#include "vatlist/ELENCO2X.h"
#include "vatlist/listaoperazioni.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Works on rows already in the lists of the ELENCO window: removing them, setting their rental
// type and opening the dialogs for manual entry. SetUp puts five named rows in XPLV1, and the
// tests select some with seleziona, press a button and read the result back through nomi and
// noleggi. Answers to questions have to be queued in messaggiotest before the click, while the
// rental dialog is answered by a function that runs once it is open. That dialog reports its
// outcome through the globals valorepassato and chiavetrovata.
class RigheElenco : public Spesometro {
protected:
    void SetUp() override {
        Spesometro::SetUp();
        edizioneelenco = 2016;
        f = std::make_unique<ELENCO>();
        f->show();
        for (const char* nome : {"Uno", "Due", "Tre", "Quattro", "Cinque"}) {
            RigaOperazione r;
            r.celle = QStringList(12, QString());
            r.celle[0] = QString::fromLatin1(nome);
            f->XPLV1->aggiungi(r);
        }
    }
    void seleziona(std::initializer_list<int> righe) {
        f->XPLV1->clearSelection();
        // Positions count from one, as a user would count the rows, hence the subtraction.
        for (int r : righe)
            f->XPLV1->topLevelItem(r - 1)->setSelected(true);
    }
    QStringList nomi() const {
        QStringList n;
        for (int i = 0; i < f->XPLV1->topLevelItemCount(); ++i)
            n << f->XPLV1->topLevelItem(i)->text(0);
        return n;
    }
    QStringList noleggi() const {
        QStringList n;
        // Column 9 holds the rental type in the list of invoices issued.
        for (int i = 0; i < f->XPLV1->topLevelItemCount(); ++i)
            n << f->XPLV1->topLevelItem(i)->text(9);
        return n;
    }
    std::unique_ptr<ELENCO> f;
};

TEST_F(RigheElenco, RemovalTakesTheTopmostSelectedRowAfterTheQuestion) {
    // Two rows are selected but one click removes only the upper one: "Due" goes and "Quattro"
    // stays.
    seleziona({2, 4});
    messaggiotest::accoda(RispostaSi);
    f->command4->click();
    EXPECT_EQ(nomi(), (QStringList{"Uno", "Tre", "Quattro", "Cinque"}));
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo, "Eliminare dall'elenco la riga selezionata? ");
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 292);
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "Attenzione");

    messaggiotest::pulisci();
    messaggiotest::accoda(RispostaNo);
    seleziona({1});
    f->command4->click();
    EXPECT_EQ(nomi().size(), 4);
    // With nothing selected, even a queued yes removes no row. A box is still shown, which makes
    // two since the last clearing.
    f->XPLV1->clearSelection();
    messaggiotest::accoda(RispostaSi);
    f->command4->click();
    EXPECT_EQ(nomi().size(), 4);
    EXPECT_EQ(messaggiotest::mostrati().size(), 2u);

    // Every list has its own button.
    RigaOperazione r;
    r.celle = QStringList(6, QString());
    f->XPLV7->aggiungi(r);
    // Only the list belonging to the pressed button may change, so the four rows left in XPLV1 are
    // counted again afterwards.
    f->XPLV7->topLevelItem(0)->setSelected(true);
    messaggiotest::accoda(RispostaSi);
    f->XPButton2014->click();
    EXPECT_EQ(f->XPLV7->topLevelItemCount(), 0);
    EXPECT_EQ(nomi().size(), 4);
}

TEST_F(RigheElenco, RentalTypeGoesIntoExactlyTheSelectedRows) {
    // Rows that are not next to each other show that the type goes to the selected rows and not to
    // the range they span.
    seleziona({1, 3, 5});
    testsupport::rispondimodale<ELENCO2X>([this] { f->Command110->click(); },
                                          [](ELENCO2X* d) {
                                              EXPECT_EQ(d->windowTitle(),
                                                        "Selezione tipo noleggio");
                                              EXPECT_EQ(d->Combo1->count(), 6);
                                              // The dialog starts on a blank entry, so the six
                                              // choices are that blank and five rental types.
                                              EXPECT_EQ(d->Combo1->currentText(), "");
                                              d->Combo1->setCurrentIndex(2);
                                              d->command1->click();
                                          });
    EXPECT_EQ(noleggi(), (QStringList{"B - Caravan", "", "B - Caravan", "", "B - Caravan"}));
    EXPECT_EQ(valorepassato, "B - Caravan");
    EXPECT_EQ(chiavetrovata, "si");

    // Confirming without choosing writes the blank, which is how a type already set is removed:
    // row 3 loses "B - Caravan" while rows 1 and 5 keep it.
    seleziona({3});
    testsupport::rispondimodale<ELENCO2X>([this] { f->Command110->click(); },
                                          [](ELENCO2X* d) { d->command1->click(); });
    EXPECT_EQ(noleggi(), (QStringList{"B - Caravan", "", "", "", "B - Caravan"}));

    seleziona({1, 2});
    testsupport::rispondimodale<ELENCO2X>([this] { f->Command110->click(); },
                                          [](ELENCO2X* d) {
                                              // A type is chosen before cancelling, so a value
                                              // that leaked through would show up in rows 1 and 2.
                                              d->Combo1->setCurrentIndex(1);
                                              d->command2->click();
                                          });
    EXPECT_EQ(chiavetrovata, "no");
    testsupport::rispondimodale<ELENCO2X>([this] { f->Command110->click(); },
                                          [](ELENCO2X* d) {
                                              d->Combo1->setCurrentIndex(1);
                                              d->close();
                                          });
    // Closing the window leaves an empty answer, not the "no" of the previous round, so an old
    // answer is not carried over. The rows stay as they were here too.
    EXPECT_EQ(chiavetrovata, "");
    EXPECT_EQ(noleggi(), (QStringList{"B - Caravan", "", "", "", "B - Caravan"}));
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

} // namespace

namespace {

TEST_F(RigheElenco, ManualInsertButtonsOpenTheirDialogs) {
    const std::pair<QPushButton*, const char*> pulsanti[] = {{f->command3, "ELENCO2"},
                                                             {f->command11, "ELENCO3"},
                                                             {f->XPButton206, "ELENCO2CC"},
                                                             {f->XPButton203, "ELENCO3CA"}};
    // The button is copied into the lambda under a new name because C++17 does not allow a
    // structured binding to be captured directly.
    for (const auto& [pulsante, nome] : pulsanti)
        EXPECT_EQ(testsupport::nomemodale([p = pulsante] { p->click(); }), nome);
    // The dialogs must open straight away, with no message shown first.
    EXPECT_EQ(messaggiotest::testi(), QStringList{});
}

} // namespace
