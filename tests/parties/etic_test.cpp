/*
 * Drives the ETIC label window, and the functions that build, collect and print its labels,
 * without a real printer or user. The fixture replaces the printer services and answers the
 * dialogs; a test then fills the widgets, clicks, and inspects the Documento copies gathered in
 * stampati or the window's own Superficie. Accounts are registered before a source is chosen,
 * since that choice fills the names list. The replaced services and the shown messages are shared
 * state, so the fixture resets the services after a test and the message helper empties its list
 * on reading.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "parties/ETIC.h"
#include "printing/ANTEP.h"
#include "printing/uscita.h"
#include "support/azienda.h"
#include "support/dialoghitest.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& testo, std::ostream* os) {
    *os << '"' << testo.toStdString() << '"';
}
// Quotes the items one by one, so blanks at the end of a label text stay visible in a failure.
inline void PrintTo(const QStringList& testi, std::ostream* os) {
    for (const QString& t : testi)
        *os << '"' << t.toStdString() << "\" ";
}

namespace {

class Etichette : public testsupport::AziendaTest {
protected:
    // The base class goes first, and the replacements are made on top of what it prepares. The
    // lambdas capture this fixture, so they must not stay installed once it is gone.
    void SetUp() override {
        AziendaTest::SetUp();
        uscita::servizi().stampanti = [] { return QStringList{QStringLiteral("Ufficio")}; };
        // The answer is read when the dialog is asked for, so a test can change confermastampante
        // after opening its window.
        scelte.rispostastampante = [this](const testsupport::DialogoChiesto&) {
            ++dialoghi;
            return confermastampante;
        };
        // Stores a copy of the document, which lets a test inspect it after the window that
        // produced it has been destroyed.
        uscita::servizi().invia = [this](QPrinter& stampante, const Documento& d) {
            stampati.push_back(d);
            nomistampa << stampante.docName();
            return uscita::Invio::Accettato;
        };
        messaggiotest::pulisci();
    }
    void TearDown() override {
        // Removes the lambdas that point to this fixture before the base class takes down the
        // rest.
        uscita::ripristina();
        AziendaTest::TearDown();
    }

    // Returns the code given at registration. The check is EXPECT_EQ because a function returning
    // a value cannot use the ASSERT forms. The street is derived from the name, so expected labels
    // can be written out by hand: "Verdi" lives in "Via Verdi".
    static QString registra(const QString& nome, Parte parte = Parte::Cliente) {
        DatiAnagrafica d;
        d.nome = nome;
        d.indirizzo = QStringLiteral("Via ") + nome;
        d.cap = QStringLiteral("20100");
        d.citta = QStringLiteral("Milano");
        d.provincia = QStringLiteral("MI");
        d.pagamento = QStringLiteral("Rimessa diretta a vista");
        const RisultatoRegistrazione r = registraanagrafica(d, parte);
        EXPECT_EQ(r.esito, EsitoAnagrafica::Registrata);
        return r.codice;
    }
    // Reading also clears the list, so a second call reports just what was shown in between. On
    // the way it checks that the messages share one style and carry no title.
    static QStringList messaggi() {
        QStringList testi;
        for (const auto& m : messaggiotest::mostrati()) {
            EXPECT_EQ(m.stile, 48);
            EXPECT_TRUE(m.titolo.isEmpty());
            testi.append(m.testo);
        }
        messaggiotest::pulisci();
        return testi;
    }
    // The text runs of a page, in the order they were placed.
    static QStringList testi(const Documento& d, int pagina) {
        QStringList t;
        // Pages are numbered from 0 here, while Superficie::testipagina counts from 1; at() throws
        // on a page that does not exist.
        for (const auto& e : d.pagine.at(pagina).elementi)
            if (const auto* testo = std::get_if<TestoPagina>(&e)) t.append(testo->testo);
        return t;
    }
    // Counts the line elements of a page: a printed sheet should have none, while a preview draws
    // the grid.
    static int linee(const Documento& d, int pagina) {
        int n = 0;
        for (const auto& e : d.pagine.at(pagina).elementi)
            n += std::holds_alternative<LineaPagina>(e);
        return n;
    }
    // Labels of 60 × 30 mm on margins of 10 mm.
    static void foglio(ETIC& f, int colonne, int righe) {
        f.text1->setText(QString::number(colonne));
        f.text2->setText(QString::number(righe));
        f.text3->setText(QStringLiteral("60"));
        f.text4->setText(QStringLiteral("30"));
        f.text5->setText(QStringLiteral("10"));
        f.text6->setText(QStringLiteral("10"));
    }
    // Only the names of the labels, in the order they stand.
    static QStringList nomi(const Documento& d, int pagina, const QStringList& tra) {
        QStringList trovati;
        for (const QString& t : testi(d, pagina))
            if (tra.contains(t)) trovati.append(t);
        return trovati;
    }

    testsupport::DialoghiTest scelte;
    std::vector<Documento> stampati;
    QStringList nomistampa; // the jobs' names in the printer's queue
    bool confermastampante = true;
    int dialoghi = 0;
};

TEST_F(Etichette, OpensWithItsLayoutAndFollowsTheChoices) {
    ETIC f;
    EXPECT_EQ(f.windowTitle(), "Etichette");
    ASSERT_EQ(f.TabPro1->count(), 3);
    EXPECT_EQ(f.TabPro1->tabText(0), "Etichette");
    EXPECT_EQ(f.TabPro1->tabText(1), "Nominativi");
    EXPECT_EQ(f.TabPro1->tabText(2), "Anteprima");
    // The names page opens only once accounts are the source; at the start the labels are typed by
    // hand.
    EXPECT_FALSE(f.TabPro1->isTabEnabled(1));
    ASSERT_EQ(f.Combo1->count(), 9);
    EXPECT_EQ(f.Combo1->currentIndex(), 6);
    EXPECT_EQ(f.Combo1->currentText(), "centrato a sinistra");
    EXPECT_EQ(f.Combo1->itemText(0), "in alto a sinistra");
    EXPECT_EQ(f.Combo1->itemText(8), "centrato a destra");
    EXPECT_EQ(f.Label2->text(), "Courier New  10");
    EXPECT_EQ(f.Label2->font().family(), "Courier New");
    EXPECT_TRUE(f.Option8->isChecked());
    EXPECT_FALSE(f.text25->isEnabled());
    EXPECT_TRUE(f.text25->text().isEmpty());
    EXPECT_TRUE(f.Option1->isChecked());
    EXPECT_TRUE(f.Option6->isChecked());
    EXPECT_TRUE(f.Option6->isEnabled());
    EXPECT_FALSE(f.Option7->isEnabled());
    EXPECT_EQ(f.Label13->text(), "Numero totale:");
    EXPECT_EQ(f.Label13->buddy(), f.text7);
    EXPECT_EQ(f.testo1->maxLength(), 30);
    EXPECT_EQ(f.Command4->text(), "&Stampa");
    EXPECT_EQ(f.Command5->text(), "&Annulla");
    EXPECT_EQ(f.Label39->text(), "ATTENZIONE: DEVE ESSERE IN PRIMO PIANO LA SCHEDA ANTEPRIMA");
    EXPECT_EQ(f.List1->selectionMode(), QAbstractItemView::MultiSelection);
    EXPECT_EQ(f.List1->font().family(), "Courier New");
    EXPECT_TRUE(f.text1->text().isEmpty());
    EXPECT_TRUE(f.text7->text().isEmpty());

    // Paper kinds: the custom height box opens only for its own kind and keeps its value.
    f.Option11->click();
    EXPECT_TRUE(f.text25->isEnabled());
    f.text25->setText(QStringLiteral("250"));
    f.Option9->click();
    // Choosing another paper kind resets the custom height to 0 as well as locking the box.
    EXPECT_EQ(f.text25->text(), "0");
    EXPECT_FALSE(f.text25->isEnabled());
    EXPECT_EQ(f.tipocarta(), 2);
    // Setting the text from code works on the disabled box too. The value must survive the next
    // click, which shows that choosing the custom kind does not reset it.
    f.text25->setText(QStringLiteral("120"));
    f.Option11->click();
    EXPECT_TRUE(f.text25->isEnabled());
    EXPECT_EQ(f.text25->text(), "120");
    EXPECT_EQ(f.tipocarta(), 4);

    // Sources.
    const QColor base = f.testo1->palette().color(QPalette::Base);
    // The background was read just before this click, because the boxes turn grey while disabled
    // and have to get that same colour back later.
    f.Option2->click();
    for (QLineEdit* t : {f.testo1, f.testo2, f.testo3, f.testo4, f.testo5}) {
        EXPECT_FALSE(t->isEnabled());
        EXPECT_EQ(t->palette().color(QPalette::Base), QColor(224, 224, 224));
    }
    EXPECT_TRUE(f.Option7->isChecked());
    EXPECT_TRUE(f.Option7->isEnabled());
    EXPECT_FALSE(f.Option6->isEnabled());
    // Choosing accounts changes the meaning of the number from a total to copies per name, so it
    // starts again from 1.
    EXPECT_EQ(f.text7->text(), "1");
    EXPECT_EQ(f.Label13->text(), "Numero per nominativo:");
    EXPECT_TRUE(f.TabPro1->isTabEnabled(1));
    EXPECT_EQ(f.TabPro1->tabText(1), "Clienti");
    f.text7->setText(QStringLiteral("3"));
    // Option7 is already checked, so this click changes no state; the number must go back to 1 all
    // the same.
    f.Option7->click();
    EXPECT_EQ(f.text7->text(), "1");

    f.Option1->click();
    for (QLineEdit* t : {f.testo1, f.testo2, f.testo3, f.testo4, f.testo5}) {
        EXPECT_TRUE(t->isEnabled());
        EXPECT_EQ(t->palette().color(QPalette::Base), base);
    }
    EXPECT_TRUE(f.Option6->isChecked());
    EXPECT_FALSE(f.Option7->isEnabled());
    EXPECT_EQ(f.Label13->text(), "Numero totale:");
    EXPECT_FALSE(f.TabPro1->isTabEnabled(1));

    // The keypad's decimal key types a comma.
    f.text3->setText(QStringLiteral("63"));
    f.text3->setCursorPosition(2);
    // Only the keypad modifier tells this key from the ordinary full stop. A comma is needed
    // because sizes are written with a decimal comma.
    QTest::keyClick(f.text3, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(f.text3, Qt::Key_5);
    EXPECT_EQ(f.text3->text(), "63,5");
}

TEST_F(Etichette, TypedLabelsFillSheetAfterSheet) {
    // The list fogli gives the expected labels sheet by sheet. Seven labels on a grid of 2 by 2
    // fill 4 cells and then 3; the cases with 4 and 8 check that an exact fit adds no empty sheet.
    struct Caso {
        int etichette, colonne, righe;
        std::vector<int> fogli;
    };
    const Caso casi[] = {
        {7, 2, 2, {4, 3}},          {4, 2, 2, {4}}, {8, 2, 2, {4, 4}}, {1, 3, 5, {1}},
        {5, 1, 1, {1, 1, 1, 1, 1}},
    };
    for (const Caso& c : casi) {
        ETIC f;
        foglio(f, c.colonne, c.righe);
        f.testo1->setText(QStringLiteral("Mario Rossi"));
        f.testo3->setText(QStringLiteral("Milano"));
        f.text7->setText(QString::number(c.etichette));
        // The fixture outlives the single case, so documents from the previous one must go before
        // the size is checked.
        stampati.clear();
        f.Command4->click();
        ASSERT_EQ(stampati.size(), 1u) << c.etichette;
        const Documento& d = stampati.front();
        ASSERT_EQ(d.pagine.size(), c.fogli.size()) << c.etichette;
        for (size_t p = 0; p < c.fogli.size(); ++p) {
            const QStringList t = testi(d, static_cast<int>(p));
            EXPECT_EQ(t.count("Mario Rossi"), c.fogli[p]);
            EXPECT_EQ(t.count("Milano"), c.fogli[p]);
            // Two of the five rows are filled and empty rows place no text. Seven labels therefore
            // give 8 runs on the first sheet and 6 on the second.
            EXPECT_EQ(t.size(), 2 * c.fogli[p]);
            EXPECT_EQ(linee(d, static_cast<int>(p)), 0); // printed without borders
        }
        EXPECT_EQ(f.superficie().numeropagine(), static_cast<int>(c.fogli.size()));
        EXPECT_FALSE(f.superficie().anteprima());
    }
    // One printer dialog for each of the five cases, however many sheets a case takes.
    EXPECT_EQ(dialoghi, 5);
    EXPECT_TRUE(messaggi().isEmpty());
}

TEST_F(Etichette, ClientsInNameOrderWithTheirCopiesInARow) {
    registra(QStringLiteral("Verdi"));
    registra(QStringLiteral("Bianchi"));
    registra(QStringLiteral("Rossi"));
    // A supplier among the clients, to show that the list keeps the two kinds apart.
    registra(QStringLiteral("Gialli"), Parte::Fornitore);
    ETIC f;
    f.Option2->click();
    ASSERT_EQ(f.List1->count(), 3);
    EXPECT_EQ(f.List1->selectedItems().size(), 3);
    EXPECT_TRUE(f.List1->item(0)->text().startsWith("Bianchi"));
    foglio(f, 2, 2);
    f.text7->setText(QStringLiteral("2"));
    f.Command4->click();
    ASSERT_EQ(stampati.size(), 1u);
    EXPECT_EQ(nomistampa, QStringList{"Etichette"});
    const QStringList tutti{"Bianchi", "Rossi", "Verdi"};
    const Documento& d = stampati.front();
    ASSERT_EQ(d.pagine.size(), 2u);
    // Three clients with two copies make six labels on sheets of four. Copies stand together, so
    // the first sheet ends exactly after Rossi and the second holds Verdi alone.
    EXPECT_EQ(nomi(d, 0, tutti), (QStringList{"Bianchi", "Bianchi", "Rossi", "Rossi"}));
    EXPECT_EQ(nomi(d, 1, tutti), (QStringList{"Verdi", "Verdi"}));
    EXPECT_EQ(testi(d, 1), (QStringList{"Verdi", "Via Verdi", "20100 Milano MI", "Verdi",
                                        "Via Verdi", "20100 Milano MI"}));
}

TEST_F(Etichette, OnlySelectedAccountsGiveLabels) {
    for (const char* nome : {"Anna", "Bruno", "Carla", "Dario", "Elena"})
        registra(QString::fromLatin1(nome));
    const QStringList tutti{"Anna", "Bruno", "Carla", "Dario", "Elena"};
    ETIC f;
    f.Option2->click();
    ASSERT_EQ(f.List1->count(), 5);
    // Names come in alphabetical order, so rows 1 and 3 are Bruno and Dario. The number of copies
    // stays at the 1 set by choosing the source.
    f.List1->item(1)->setSelected(false);
    f.List1->item(3)->setSelected(false);
    foglio(f, 3, 3);
    f.Command4->click();
    ASSERT_EQ(stampati.size(), 1u);
    EXPECT_EQ(nomi(stampati.back(), 0, tutti), (QStringList{"Anna", "Carla", "Elena"}));

    // With a partial selection the first click clears it rather than completing it. The caption
    // then names what the next click will do.
    f.Command6->click();
    EXPECT_EQ(f.Command6->text(), "Seleziona tutto");
    EXPECT_TRUE(f.List1->selectedItems().isEmpty());
    f.Command4->click();
    ASSERT_EQ(stampati.size(), 2u);
    ASSERT_EQ(stampati.back().pagine.size(), 1u);
    // An empty selection is not refused: the job still goes out, with one page that has nothing on
    // it.
    EXPECT_TRUE(stampati.back().pagine.front().elementi.empty());

    f.Command6->click();
    EXPECT_EQ(f.Command6->text(), "Deseleziona tutto");
    EXPECT_EQ(f.List1->selectedItems().size(), 5);
}

TEST_F(Etichette, LabelTextsAndNamesListItems) {
    // Typed rows keep their place: the three empty ones still give their separators, so "e" stays
    // on the fifth row.
    EXPECT_EQ(testoetichetta(std::array<QString, 5>{"a", "", "", "", "e"}), "a\r\r\r\re");
    struct Caso {
        const char* nome2;
        const char* provincia;
        const char* atteso;
    };
    // Unlike typed rows, an empty second name takes no row at all. An empty province leaves the
    // blank after the city, which is why the last text ends in one.
    const Caso casi[] = {
        {"", "MI", "Rossi\rVia Po 3\r20100 Milano MI"},
        {"Studio", "MI", "Rossi\rStudio\rVia Po 3\r20100 Milano MI"},
        {"", "", "Rossi\rVia Po 3\r20100 Milano "},
    };
    for (const Caso& c : casi) {
        RecPc conto;
        conto.descrizione = QStringLiteral("Rossi");
        conto.descrizione2 = QString::fromUtf8(c.nome2);
        conto.indirizzo = QStringLiteral("Via Po 3");
        conto.cap = QStringLiteral("20100");
        conto.citta = QStringLiteral("Milano");
        conto.provincia = QString::fromUtf8(c.provincia);
        EXPECT_EQ(testoetichetta(conto), QString::fromUtf8(c.atteso));
    }

    RecPc breve;
    breve.descrizione = QStringLiteral("R&D Srl");
    breve.indirizzo = QStringLiteral("Via Po 3");
    breve.citta = QStringLiteral("Milano");
    const QString voce = vocenominativo(breve, QStringLiteral("00051"));
    // Padding is worked out on the real name, before the ampersand is doubled: "R&D Srl" has 7
    // characters and 24 blanks fill the column of 31. The doubled text is one character longer,
    // and the code must still be found at its end.
    EXPECT_EQ(voce, "R&&D Srl" + QString(24, ' ') + QStringLiteral("Via Po 3").leftJustified(31) +
                        "Milano" + QString(50, ' ') + "00051");
    EXPECT_EQ(codicedavoce(voce), "00051");

    RecPc lungo;
    lungo.descrizione = QString(40, 'N');
    lungo.indirizzo = QString(35, 'I');
    lungo.citta = QStringLiteral("Roma");
    const QString voce2 = vocenominativo(lungo, QStringLiteral("00777"));
    // Long names and streets are cut to 30 characters, so a blank always separates the columns and
    // the city starts at position 62.
    EXPECT_EQ(voce2.left(31), QString(30, 'N') + ' ');
    EXPECT_EQ(voce2.mid(31, 31), QString(30, 'I') + ' ');
    EXPECT_EQ(voce2.mid(62, 4), "Roma");
    EXPECT_EQ(codicedavoce(voce2), "00777");
}

TEST_F(Etichette, ChecksBeforePrintingInTheirOrder) {
    struct Caso {
        bool personalizzata;
        const char *altezza, *colonne, *righe, *numero;
        const char* messaggio; // nullptr: nothing said, nothing asked
    };
    // The cases fix the order of the checks. A number of 0 or empty ends the matter silently, even
    // with the custom height missing; then come height, columns and rows, and the first one
    // missing is the only one reported. An empty box counts as 0.
    const Caso casi[] = {
        {true, "0", "0", "0", "3", "Non è stato inserita l'altezza del foglio personalizzato"},
        {true, "", "2", "2", "3", "Non è stato inserita l'altezza del foglio personalizzato"},
        {false, "", "0", "0", "3", "Non è stato inserito il numero di colonne"},
        {true, "200", "", "0", "3", "Non è stato inserito il numero di colonne"},
        {false, "", "2", "0", "3", "Non è stato inserito il numero di righe"},
        {true, "0", "0", "0", "0", nullptr},
        {false, "", "0", "0", "", nullptr},
    };
    for (const Caso& c : casi) {
        ETIC f;
        if (c.personalizzata) f.Option11->click();
        f.text25->setText(QString::fromUtf8(c.altezza));
        f.text1->setText(QString::fromUtf8(c.colonne));
        f.text2->setText(QString::fromUtf8(c.righe));
        f.text7->setText(QString::fromUtf8(c.numero));
        f.Command4->click();
        EXPECT_EQ(messaggi(),
                  c.messaggio ? QStringList{QString::fromUtf8(c.messaggio)} : QStringList{})
            << c.colonne << c.righe << c.numero;
    }
    // The checks come before the printer dialog, so none of the cases above may have opened it.
    EXPECT_EQ(dialoghi, 0);
    EXPECT_TRUE(stampati.empty());

    // A cancelled printer dialog prints nothing.
    ETIC f;
    foglio(f, 2, 2);
    f.text7->setText(QStringLiteral("2"));
    confermastampante = false;
    f.Command4->click();
    EXPECT_EQ(dialoghi, 1);
    EXPECT_TRUE(stampati.empty());
    // Cancelling must leave the surface without a document, and the check that follows it makes
    // sure no wait cursor is left on the application.
    EXPECT_EQ(f.superficie().stato(), StatoDocumento::Nessuno);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Etichette, SuppliersReplaceClientsInTheList) {
    registra(QStringLiteral("Cliente Uno"));
    registra(QStringLiteral("Cliente Due"));
    const QString fornitore = registra(QStringLiteral("Fornitore Tre"), Parte::Fornitore);
    ETIC f;
    f.Option2->click();
    ASSERT_EQ(f.List1->count(), 2);
    // Sets up a partial selection, to see that changing the source rebuilds the list instead of
    // remembering it: on the way back both clients are selected again.
    f.List1->item(0)->setSelected(false);
    f.Option12->click();
    EXPECT_EQ(f.TabPro1->tabText(1), "Fornitori");
    ASSERT_EQ(f.List1->count(), 1);
    EXPECT_TRUE(f.List1->item(0)->text().startsWith("Fornitore Tre"));
    EXPECT_TRUE(f.List1->item(0)->isSelected());
    // The code is recovered from the text of the item, so this also ties the list layout to
    // codicedavoce.
    EXPECT_EQ(codicedavoce(f.List1->item(0)->text()), fornitore);
    f.Option2->click();
    EXPECT_EQ(f.TabPro1->tabText(1), "Clienti");
    EXPECT_EQ(f.List1->count(), 2);
    EXPECT_EQ(f.List1->selectedItems().size(), 2);
}

TEST_F(Etichette, PreviewShowsOneSheetOfTheTypedLabel) {
    registra(QStringLiteral("Rossi"));
    ETIC f;
    foglio(f, 3, 2);
    f.Option10->click();
    f.testo1->setText(QStringLiteral("Riga uno"));
    f.testo3->setText(QStringLiteral("Riga tre"));
    f.Combo1->setCurrentIndex(0);
    f.Option2->click(); // the preview shows the typed label whatever the source
    // Nine copies would need two sheets of six; the preview ignores the number and fills a single
    // sheet.
    f.text7->setText(QStringLiteral("9"));
    // Bringing the preview page to the front is what composes the sheet; no print command is given
    // and nothing reaches the printer.
    f.TabPro1->setCurrentIndex(2);
    EXPECT_TRUE(stampati.empty());
    const Superficie& s = f.superficie();
    EXPECT_TRUE(s.anteprima());
    EXPECT_EQ(s.stato(), StatoDocumento::Composto);
    ASSERT_EQ(s.numeropagine(), 1);
    const Documento& d = s.documento();
    EXPECT_DOUBLE_EQ(d.altezzacarta, 17280);
    EXPECT_DOUBLE_EQ(d.larghezzacarta, larghezzaa4());
    const auto t = s.testipagina(1);
    // Six cells with two filled rows each give twelve runs, so the runs of cell i are found at 2 *
    // i and 2 * i + 1.
    ASSERT_EQ(t.size(), 12u);
    // Top left in each cell: the margin, whole cells of 60 mm, one millimetre inside.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(t[2 * i].testo, "Riga uno");
        EXPECT_EQ(t[2 * i + 1].testo, "Riga tre");
        // Lengths are 56.7 units to the millimetre: the 10 mm margin is 567, a width of 60 mm is
        // 3402 and a height of 30 mm is 1701. Cell 4 is in column 1 of row 1, so its text starts
        // at x = 567 + 3402 + 57 = 4026 and y lies from 2268 up to 2568. The upper bound on y
        // shows that the text hangs from the top of the cell.
        EXPECT_NEAR(t[2 * i].x, 567 + (i % 3) * 3402 + 57, 0.01);
        EXPECT_GE(t[2 * i].y, 567 + (i / 3) * 1701);
        EXPECT_LT(t[2 * i].y, 567 + (i / 3) * 1701 + 300);
    }
    // Four sides for the frame, one line between the two rows and two between the three columns.
    EXPECT_EQ(linee(d, 0), 7); // frame, the row line and two column lines
}

TEST_F(Etichette, PaperHeightsAndMargins) {
    struct Caso {
        int tipo;
        double altezza;
    };
    // The custom height of 250 is set for the four kinds alike but counts for kind 4 alone, where
    // 250 * 56.7 gives 14175.
    for (const Caso& c : {Caso{1, 16839.9}, Caso{2, 15840}, Caso{3, 17280}, Caso{4, 250 * 56.7}}) {
        LayoutEtichette l;
        l.tipocarta = c.tipo;
        l.altezzapersonalizzata = 250;
        l.colonne = QStringLiteral("1");
        l.righe = QStringLiteral("1");
        l.larghezza = 63.5;
        l.altezza = 20;
        l.marginesinistro = 5;
        l.marginealto = 7.5;
        l.carattere = {QStringLiteral("Arial"), 12, true, true, true, true};
        l.testi[0] = QStringLiteral("x");
        // Prints straight from a layout and a list of texts, with no window involved.
        Superficie s;
        stampaetichette(s, QString(), l, {QStringLiteral("x")});
        ASSERT_EQ(stampati.size(), 1u);
        const Documento& d = stampati.back();
        EXPECT_DOUBLE_EQ(d.altezzacarta, c.altezza) << c.tipo;
        EXPECT_DOUBLE_EQ(d.larghezzacarta, larghezzaa4());
        // Margins pass from millimetres to page units: 5 mm becomes 283.5 and 7.5 mm becomes
        // 425.25. The right and bottom margins have no field in the layout and stay at 0.
        EXPECT_DOUBLE_EQ(s.margine(Margine::Sinistro), 5 * 56.7);
        EXPECT_DOUBLE_EQ(s.margine(Margine::Alto), 7.5 * 56.7);
        EXPECT_EQ(s.margine(Margine::Destro), 0);
        EXPECT_EQ(s.margine(Margine::Basso), 0);
        EXPECT_EQ(s.carattere(), l.carattere);
        const auto t = s.testipagina(1);
        ASSERT_EQ(t.size(), 1u);
        // A text run holds an index into the document's table of fonts, not the font itself.
        EXPECT_EQ(d.caratteri.at(t[0].carattere), l.carattere);
        stampati.clear();
    }
}

TEST_F(Etichette, TooManyLabelsAreRefused) {
    const QString codice = registra(QStringLiteral("Rossi"));
    // Forty accounts with 500 copies make exactly 20000, the highest number allowed; the same code
    // may appear more than once.
    EXPECT_EQ(raccoltaetichette(QStringList(40, codice), 500)->size(), massimoetichette);
    // 59 times 339 is 20001, one label too many: the result is an empty optional, not a shortened
    // list.
    EXPECT_FALSE(raccoltaetichette(QStringList(59, codice), 339));
    // A code with no account behind it is skipped, and the labels of the others are still made.
    const auto una = raccoltaetichette({QStringLiteral("99999"), codice}, 1);
    ASSERT_TRUE(una);
    EXPECT_EQ(*una, QStringList{"Rossi\rVia Rossi\r20100 Milano MI"});

    ETIC f;
    f.Option2->click();
    ASSERT_EQ(f.List1->count(), 1);
    // Rows are repeated to reach 59 without registering as many accounts. The added rows start
    // unselected, hence selectAll below; with 339 copies the window meets the same total of 20001.
    for (int i = 1; i < 59; ++i)
        f.List1->addItem(f.List1->item(0)->text());
    f.List1->selectAll();
    foglio(f, 3, 8);
    f.text7->setText(QStringLiteral("339"));
    f.Command4->click();
    EXPECT_EQ(messaggi(), QStringList{"Le etichette da stampare sono più di 20000: ridurre i "
                                      "nominativi selezionati o il numero per nominativo"});
    EXPECT_TRUE(stampati.empty());
    // The refusal must also leave the normal cursor in place.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Etichette, FontDialogSetsTheFourPartsItOffers) {
    ETIC f;
    QFont proposto;
    scelte.rispostacarattere = [&](const testsupport::DialogoChiesto& d) -> std::optional<QFont> {
        // Records the font the dialog was opened with, to check that it proposes the one in use.
        proposto = d.carattere;
        QFont scelto(QStringLiteral("Arial"), 12);
        scelto.setBold(true);
        scelto.setItalic(true);
        scelto.setUnderline(true);
        return scelto;
    };
    f.command1->click();
    EXPECT_EQ(proposto.family(), "Courier New");
    EXPECT_EQ(proposto.pointSizeF(), 10);
    EXPECT_EQ(f.Label2->text(), "Arial  12");
    EXPECT_EQ(f.Label2->font().family(), "Arial");
    // Three styles were set on the chosen QFont, yet just two of the four flags may be on: the
    // window has to copy the parts it offers and not take over the whole font.
    EXPECT_EQ(f.carattere(), (Carattere{QStringLiteral("Arial"), 12, true, true, false, false}));

    // An empty optional stands for a dialog closed without a choice; caption and font must stay as
    // they were.
    scelte.caratteri.push_back(std::nullopt);
    f.command1->click();
    EXPECT_EQ(f.Label2->text(), "Arial  12");
    EXPECT_EQ(f.carattere().nome, "Arial");
}

TEST_F(Etichette, LayoutSavedFromOneWindowOpensInAnother) {
    QTemporaryDir cartella;
    const QString file = cartella.filePath("fogli.eti");
    ETIC a;
    // The custom kind comes first because it opens the height box; choosing another kind would put
    // the height back to 0.
    a.Option11->click();
    a.text25->setText(QStringLiteral("280"));
    foglio(a, 3, 8);
    a.text3->setText(QStringLiteral("63,5"));
    a.Combo1->setCurrentIndex(4);
    a.testo1->setText(QStringLiteral("Città — €"));
    a.testo5->setText(QStringLiteral("ultima"));
    scelte.caratteri.push_back(QFont(QStringLiteral("Arial"), 11, QFont::Bold));
    a.command1->click();
    // An empty path is what a cancelled file dialog returns, so no file may appear. The same click
    // with a real path then saves.
    scelte.file.push_back(QString());
    a.Command2->click();
    EXPECT_FALSE(QFile::exists(file));
    scelte.file.push_back(file);
    a.Command2->click();
    ASSERT_TRUE(QFile::exists(file));

    ETIC b;
    b.Option2->click(); // the source and the count are not in the file
    b.text7->setText(QStringLiteral("4"));
    scelte.file.push_back(file);
    b.Command3->click();
    EXPECT_TRUE(b.Option11->isChecked());
    EXPECT_TRUE(b.text25->isEnabled());
    // Compares the widgets themselves, so the conversion to tenths and back is covered too: "63,5"
    // must return as the same text.
    const std::pair<QLineEdit*, QLineEdit*> coppie[] = {
        {a.text25, b.text25}, {a.text1, b.text1},  {a.text2, b.text2}, {a.text3, b.text3},
        {a.text4, b.text4},   {a.text5, b.text5},  {a.text6, b.text6}, {a.testo1, b.testo1},
        {a.testo2, b.testo2}, {a.testo5, b.testo5}};
    for (const auto& [x, y] : coppie)
        EXPECT_EQ(y->text(), x->text()) << x->objectName().toStdString();
    EXPECT_EQ(b.Combo1->currentIndex(), 4);
    EXPECT_EQ(b.carattere(), a.carattere());
    EXPECT_EQ(b.Label2->text(), "Arial  11");
    // Loading must not disturb the source or the number, although choosing a source by hand resets
    // the number to 1.
    EXPECT_TRUE(b.Option2->isChecked());
    EXPECT_EQ(b.text7->text(), "4");

    // A file of A4 locks the custom height again.
    QFile corto(cartella.filePath("a4.eti"));
    ASSERT_TRUE(corto.open(QIODevice::WriteOnly));
    corto.write("1\r\n");
    corto.close();
    scelte.file.push_back(corto.fileName());
    b.Command3->click();
    EXPECT_TRUE(b.Option8->isChecked());
    EXPECT_FALSE(b.text25->isEnabled());
    EXPECT_EQ(b.text25->text(), "0");
    EXPECT_EQ(b.text3->text(), "63,5");
}

} // namespace
