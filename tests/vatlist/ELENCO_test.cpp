// The communication window driven through its controls.
#include "common/messaggio.h"
#include "common/rec_param.h"
#include "elenco.h"
#include "engine/faultvfs.h"
#include "support/archivio.h"
#include "vatlist/ELENCO.h"
#include "vatlist/copialavoro.h"
#include "vatlist/dichiarante.h"
#include "vatlist/listaoperazioni.h"
#include "vatlist/raccolta.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

using Celle = std::vector<QStringList>;

// Fixture that drives the window as a user would: open it, choose VAT codes, click a collecting
// button, then compare list rows, dati() and the recorded messages. The window takes its starting
// values from globals such as annolavoro, edizioneelenco, letturadataz and letturaparam, so a test
// that changes one does so before creating the window. Messages pile up until pulisci(), which is
// why tests clear them between steps.
class FinestraElenco : public Spesometro {
protected:
    // The company's year is 2015, which the window accepts when the edition is 2016. With another
    // edition the pages would be disabled and a warning recorded at opening.
    void SetUp() override {
        Spesometro::SetUp();
        edizioneelenco = 2016;
    }
    // The window is shown and activated, and the events are run, because several tests depend on
    // focus moving between boxes, which needs an active window.
    std::unique_ptr<ELENCO> apri() {
        auto f = std::make_unique<ELENCO>();
        f->show();
        f->activateWindow();
        QApplication::processEvents();
        return f;
    }
    // A code that is not in the box gives index -1 and an empty text, so the assertion catches it
    // instead of leaving the box silently unset. It ends this helper, not the calling test.
    static void scegli(QComboBox* c, const char* codice) {
        c->setCurrentIndex(c->findText(QString::fromLatin1(codice)));
        ASSERT_EQ(c->currentText(), QString::fromLatin1(codice));
    }
    // One code for each of three groups of choices; the other boxes stay empty. The conflict test
    // builds on 17 being taken by ComboY1.
    static void codiciprova(ELENCO& f) {
        scegli(f.Combo1A[0], "08");
        scegli(f.ComboX1, "15");
        scegli(f.ComboY1, "17");
    }
    // Leaves a box the way a user does, since the checks run on loss of focus and not on setText.
    // The events are run twice so that work queued by the focus change is done before the caller
    // looks.
    static void lascia(QLineEdit* casella, QWidget* prossimo) {
        casella->setFocus();
        QApplication::processEvents();
        prossimo->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Turns the rows into plain strings, so that a whole list can be compared at once.
    static std::vector<QStringList> righe(const ListaOperazioni* l) { return celle(l->righe()); }
};

TEST_F(FinestraElenco, OpensOnTheGuideWithTheCompanyAsDeclarant) {
    auto f = apri();
    EXPECT_EQ(f->windowTitle(), "Comunicazione Operazioni IVA Spesometro");
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_TRUE(f->TabPro1->isEnabled());
    // The guide is the last of the eleven tabs, yet it is the one shown at opening.
    EXPECT_EQ(f->TabPro1->currentWidget(), f->Text1ww);
    const QStringList pagine = {"1) Dati contribuente",
                                "2) Parametri Iva",
                                "3) Fatture emesse (vendite)",
                                "4) Fatture ricevute (acquisti)",
                                "5) Note variazione emesse",
                                "6) Note variazione ricevute",
                                "7) Operazioni senza fattura a residenti",
                                "8) Operazioni con soggetti non residenti",
                                "9) Acquisti da non residenti",
                                "10) Generazione file/Stampa",
                                "11) Guida"};
    ASSERT_EQ(f->TabPro1->count(), pagine.size());
    for (int i = 0; i < pagine.size(); ++i)
        EXPECT_EQ(f->TabPro1->tabText(i), pagine[i]);
    EXPECT_TRUE(f->Text1ww->toPlainText().startsWith(
        "La procedura genera il file per la trasmissione telematica secondo le specifiche "
        "tecniche"));
    for (const char* frase : {"Gli importi inseriti sono troncati all'unità.",
                              "- Parametri Iva:", "- Acquisti da soggetti non residenti:",
                              "Il salvataggio dei dati NON corrisponde alla generazione del file "
                              "da trasmettere.",
                              "NOTE PER SEGNALAZIONE ERRORI DEL SOFTWARE DI CONTROLLO"})
        EXPECT_TRUE(f->Text1ww->toPlainText().contains(QString::fromUtf8(frase))) << frase;

    const PannelloDichiarante& p = *f->Picture1;
    // The company's VAT number fills both the tax code and the VAT number box.
    EXPECT_EQ(p.text1->text(), "00595000217");
    EXPECT_EQ(p.text2->text(), "00595000217");
    EXPECT_EQ(p.text3->text(), "Studio AB");
    EXPECT_EQ(p.text10->text(), "2015");
    // The year is hidden but not unused: it is part of the file name and comes back in dati().
    EXPECT_TRUE(p.text10->isHidden());
    EXPECT_EQ(f->Label5->text(), "Il file sarà salvato nella cartella: " + cartelladati +
                                     "Spesometro/00595000217-2015.spe");
    EXPECT_FALSE(f->Label5->isHidden());
    EXPECT_TRUE(f->Check999->isChecked());
    EXPECT_EQ(f->Label999->text(), "");
    EXPECT_TRUE(p.Option1->isChecked());
    EXPECT_TRUE(p.Option10->isChecked());
    EXPECT_FALSE(p.Check1->isChecked());
    EXPECT_EQ(p.Combo500->currentText(), "M");
    EXPECT_EQ(p.Combo602->currentText(), "M");
    // Nothing is chosen at opening; DeclarantSwitches shows that dati() then reports position 0.
    EXPECT_EQ(p.combo2->currentIndex(), -1);
    EXPECT_EQ(p.combo2->itemText(1), "Comunicazione predisposta da chi effettua l'invio");
    EXPECT_EQ(p.text502->displayText(), "__/__/____");
    // Unlike text502 this date box starts without its mask, which appears once the box has been
    // entered and left.
    EXPECT_EQ(p.text9->displayText(), "");
    EXPECT_EQ(p.text3->maxLength(), 60);
    EXPECT_EQ(p.Text650->maxLength(), 17);
    // These belong to the alternatives not selected at opening: the natural person, the second
    // choice of the Option10 and Option11 pair, and the signatory behind Check1. Grey follows the
    // disabled state, and text3 is the white counterexample.
    for (QWidget* w : {static_cast<QWidget*>(p.text500), static_cast<QWidget*>(p.Combo500),
                       static_cast<QWidget*>(p.Text650), static_cast<QWidget*>(p.Text601),
                       static_cast<QWidget*>(p.Combo601), static_cast<QWidget*>(p.Combo602)}) {
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_EQ(w->palette().color(QPalette::Base), QColor(224, 224, 224));
    }
    EXPECT_EQ(p.text3->palette().color(QPalette::Base), QColor(255, 255, 255));

    // The roles: a blank, then the twelve, typographic apostrophes, 08 without its parenthesis.
    ASSERT_EQ(p.Combo601->count(), 13);
    EXPECT_EQ(p.Combo601->currentIndex(), -1);
    // The first role is one blank, not an empty text, and clearing the signatory goes back to it.
    EXPECT_EQ(p.Combo601->itemText(0), " ");
    EXPECT_TRUE(p.Combo601->itemText(2).endsWith(u"dell’eredità giacente"));
    EXPECT_EQ(p.Combo601->itemText(8), "08 Liquidatore (liquidazione volontaria");
    EXPECT_TRUE(p.Combo601->itemText(10).contains(u"all’art. 44"));
    EXPECT_TRUE(p.Combo601->itemText(12).startsWith("12 Liquidatore"));
    EXPECT_EQ(f->Combo800->count(), 6);
    EXPECT_EQ(f->Combo800->currentText(), "");
    EXPECT_EQ(f->Combo800x->itemText(5), "E - Aereomobili");

    // The sixteen VAT code choices: the 25 codes, "0" first, nothing chosen.
    std::vector<QComboBox*> scelte(f->Combo1A.begin(), f->Combo1A.end());
    // Twelve boxes in the array and four single ones make the sixteen.
    scelte.insert(scelte.end(), {f->ComboX1, f->ComboX2, f->ComboY1, f->ComboY2});
    for (QComboBox* c : scelte) {
        // With no code missing, the position in the box equals the code, from 0 to 24. Deleting
        // the description of one code breaks this, so boxes are set by text and not by index.
        EXPECT_EQ(c->count(), 25) << c->objectName().toStdString();
        EXPECT_EQ(c->itemText(0), "0");
        EXPECT_EQ(c->itemText(24), "24");
        EXPECT_EQ(c->currentText(), "");
    }
    // The array counts from 0 and the object names from 1.
    EXPECT_EQ(f->Combo1A[6]->objectName(), "Combo1A(7)");
}

// The year is accepted when it is exactly one less than the edition: 2015 with 2016, 2014 with
// 2015. The same year or an older one is refused. A refused window still opens, on the guide, with
// its pages disabled.
TEST_F(FinestraElenco, YearGate) {
    struct Caso {
        const char* anno;
        int16_t edizione;
        bool ammessa;
    };
    const Caso casi[] = {{"2015", 2016, true}, {"2016", 2016, false}, {"2014", 2016, false},
                         {"2014", 2015, true}, {"2015", 2015, false}, {"2013", 2015, false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.anno + std::to_string(c.edizione));
        annolavoro = QString::fromLatin1(c.anno);
        edizioneelenco = c.edizione;
        messaggiotest::pulisci();
        // The guarded pointer turns null if the window deletes itself when closed. The delete at
        // the end of the loop then does nothing, and otherwise it frees the window.
        QPointer<ELENCO> f = new ELENCO;
        f->show();
        EXPECT_EQ(f->TabPro1->isEnabled(), c.ammessa);
        EXPECT_EQ(f->TabPro1->currentWidget(), f->Text1ww);
        if (c.ammessa) {
            EXPECT_TRUE(messaggiotest::mostrati().empty());
        } else {
            ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
            EXPECT_EQ(messaggiotest::mostrati()[0].testo,
                      "Questa funzione non è per l'anno contabile selezionato");
            EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
            EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "Attenzione");
            // The collecting button is switched off too, while command51 and command52 stay usable
            // for a refused year.
            EXPECT_FALSE(f->command2->isEnabled());
        }
        EXPECT_TRUE(f->command51->isEnabled());
        EXPECT_TRUE(f->command52->isEnabled());
        // "Salva" works whatever the year: the working copy of that year.
        messaggiotest::pulisci();
        f->command52->click();
        EXPECT_EQ(messaggiotest::testi(), QStringList{"Operazione effettuata"});
        // Removing succeeds only if the file is there, so this proves that the copy was written
        // and also clears it before the next case.
        EXPECT_TRUE(QFile::remove(nomecopia("SPG")));
        f->command1->click();
        QApplication::processEvents();
        delete f.data();
    }
}

// The shown path follows the tax code when the box is left, with the code in capitals. An empty
// code hides the label, because there is no file name to show.
TEST_F(FinestraElenco, FilePlaceFollowsTheTaxCode) {
    auto f = apri();
    QLineEdit* text1 = f->Picture1->text1;
    // The box takes 16 characters: the blanks around a code are trimmed by the path itself.
    text1->setText("rssmra80a01h501u");
    lascia(text1, f->Picture1->text3);
    EXPECT_EQ(f->Label5->text(), "Il file sarà salvato nella cartella: " + cartelladati +
                                     "Spesometro/RSSMRA80A01H501U-2015.spe");
    EXPECT_FALSE(f->Label5->isHidden());
    DatiDichiarante dichiarante;
    // With its two blanks the code has 18 characters, which the box could not hold, so the
    // function is called directly.
    dichiarante.text1 = " rssmra80a01h501u ";
    dichiarante.text10 = "2015";
    EXPECT_EQ(testopercorsofile(dichiarante), f->Label5->text());
    text1->clear();
    lascia(text1, f->Picture1->text3);
    EXPECT_TRUE(f->Label5->isHidden());
    // Blanks alone count as no code and give an empty text.
    dichiarante.text1 = "   ";
    EXPECT_EQ(testopercorsofile(dichiarante), "");
    // The old window goes first, then the company loses its VAT number, since the boxes are filled
    // from it at opening.
    f.reset();

    letturadataz.partita_iva.clear();
    f = apri();
    EXPECT_EQ(f->Picture1->text1->text(), "");
    EXPECT_EQ(f->Picture1->text2->text(), "");
    EXPECT_TRUE(f->Label5->isHidden());
}

TEST_F(FinestraElenco, CodeChoicesSkipEmptyCodesAndDeleteClearsOne) {
    // Overwrites code 07 with an empty record. The code still exists in the archive but has
    // nothing to offer, so the boxes drop from 25 entries to 24.
    ASSERT_EQ(scrivirecord(hciva, QStringLiteral("07"), RecCiva{}, vmx::PutReplace), 0);
    auto f = apri();
    EXPECT_EQ(f->Combo1A[0]->count(), 24);
    EXPECT_EQ(f->Combo1A[0]->findText("07"), -1);
    EXPECT_EQ(f->ComboY2->count(), 24);
    // The same code is put in all the boxes so that a Delete reaching a neighbour would show.
    for (QComboBox* c : f->Combo1A)
        scegli(c, "22");
    scegli(f->ComboX1, "22");
    QTest::keyClick(f->Combo1A[6], Qt::Key_Delete);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(f->Combo1A[i]->currentText(), i == 6 ? "" : "22") << i;
    EXPECT_EQ(f->ComboX1->currentText(), "22");
    // The cleared box also has to come out empty in the collected choices, at the same index as in
    // the window.
    EXPECT_EQ(f->codiciiva().esclusi[6], "");
    EXPECT_EQ(f->codiciiva().esclusi[5], "22");
}

// The switches treat what was typed differently. Going back from Option2 to Option1 disables the
// personal boxes but keeps their text, while going back to Option10 or unticking Check1 empties
// the boxes being disabled.
TEST_F(FinestraElenco, DeclarantSwitches) {
    auto f = apri();
    PannelloDichiarante& p = *f->Picture1;
    p.Option2->click();
    EXPECT_TRUE(p.text500->isEnabled());
    EXPECT_TRUE(p.Combo500->isEnabled());
    EXPECT_FALSE(p.text3->isEnabled());
    EXPECT_EQ(p.text3->palette().color(QPalette::Base), QColor(224, 224, 224));
    p.text500->setText("Rossi");
    p.Option1->click();
    EXPECT_FALSE(p.text500->isEnabled());
    // The surname outlives the switch and, further down, is also found in dati(), although Option1
    // is selected. Code that reads it has to look at Option1 first.
    EXPECT_EQ(p.text500->text(), "Rossi");
    EXPECT_EQ(p.text3->text(), "Studio AB");

    p.Option11->click();
    EXPECT_TRUE(p.Text650->isEnabled());
    p.Text650->setText("12345678901234567");
    p.Text651->setText("000001");
    p.Option10->click();
    EXPECT_EQ(p.Text650->text(), "");
    EXPECT_EQ(p.Text651->text(), "");
    EXPECT_FALSE(p.Text651->isEnabled());

    p.Check1->click();
    std::vector<QLineEdit*> firmatario = {p.Text601, p.Text602, p.Text603, p.Text604, p.Text605,
                                          p.Text606, p.Text607, p.Text608, p.Text609};
    for (QLineEdit* c : firmatario) {
        EXPECT_TRUE(c->isEnabled());
        // A date box with an input mask would refuse the X, so it gets eight digits, which the
        // mask shows as 01/01/2015.
        c->setText(c->inputMask().isEmpty() ? "X" : "01012015");
    }
    p.Combo601->setCurrentIndex(4);
    // The tooltip repeats the chosen role in full.
    EXPECT_EQ(p.Combo601->toolTip(), p.Combo601->itemText(4));
    p.Combo602->setCurrentIndex(1);
    p.Check1->click();
    for (QLineEdit* c : firmatario) {
        EXPECT_FALSE(c->isEnabled());
        // A masked box that is empty still returns its separators, "//", so these are removed
        // before comparing.
        EXPECT_EQ(c->text().remove('/'), "") << c->objectName().toStdString();
    }
    // The role goes back to its blank entry, but Combo602 keeps the F chosen before: it is
    // disabled and not reset.
    EXPECT_EQ(p.Combo601->currentText(), " ");
    EXPECT_FALSE(p.Combo601->isEnabled());
    EXPECT_EQ(p.Combo602->currentText(), "F");

    const DatiElenco d = f->dati();
    EXPECT_TRUE(d.dichiarante.Option1);
    EXPECT_TRUE(d.dichiarante.Option10);
    EXPECT_FALSE(d.dichiarante.Check1);
    EXPECT_EQ(d.dichiarante.text500, "Rossi");
    // An empty date reaches dati() as the visible mask and not as an empty string, so whoever
    // reads it must treat this text as no date.
    EXPECT_EQ(d.dichiarante.Text602, "__/__/____");
    EXPECT_EQ(d.dichiarante.Combo602, "F");
    EXPECT_EQ(d.dichiarante.text10, "2015");
    EXPECT_EQ(d.dichiarante.combo2posizione, 0);
    EXPECT_EQ(messaggiotest::mostrati().size(), 0u);
}

// Unwanted keys are dropped as they are typed, whereas a date is checked when its box is left.
TEST_F(FinestraElenco, DigitBoxesDropOtherKeysAndDatesAreChecked) {
    auto f = apri();
    PannelloDichiarante& p = *f->Picture1;
    f->TabPro1->setCurrentIndex(0);
    for (QLineEdit* c : {p.text2, p.Text8, p.Text9a}) {
        c->clear();
        // Of "1a2-" the digits 12 remain. Backspace then leaves 1, which shows that editing keys
        // pass the filter.
        QTest::keyClicks(c, "1a2-");
        QTest::keyClick(c, Qt::Key_Backspace);
        EXPECT_EQ(c->text(), "1") << c->objectName().toStdString();
    }
    // Text651 takes keys only while Option11 is selected.
    p.Option11->click();
    QTest::keyClicks(p.Text651, "x9");
    EXPECT_EQ(p.Text651->text(), "9");

    p.Option2->click();
    p.text502->setFocus();
    QApplication::processEvents();
    // The mask accepts 31 February because it looks at digits and not at the calendar; the test on
    // leaving the box has to reject it.
    QTest::keyClicks(p.text502, "31022015");
    EXPECT_EQ(p.text502->displayText(), "31/02/2015");
    p.text503->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(messaggiotest::testi(), QStringList{"La data inserita non è valida"});
    // The focus returns to the wrong date, and the typed text is left there to be corrected.
    EXPECT_EQ(QApplication::focusWidget(), p.text502);
    EXPECT_EQ(p.text502->displayText(), "31/02/2015");

    messaggiotest::pulisci();
    // An empty date is allowed and leaves without a message.
    p.text502->clear();
    lascia(p.text502, p.text503);
    lascia(p.text9, p.text7);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_EQ(p.text9->displayText(), "__/__/____");
}

// The lists are compared twice: with colonne(), from which other code can take the same layout,
// and with a table written out here, so that a mistaken change to colonne() itself is caught.
TEST_F(FinestraElenco, ListColumns) {
    auto f = apri();
    for (Lista l : tutteleliste) {
        const ListaOperazioni* lista = f->lista(l);
        SCOPED_TRACE(lista->objectName().toStdString());
        const std::vector<Colonna>& attese = colonne(l);
        ASSERT_EQ(lista->columnCount(), static_cast<int>(attese.size()));
        for (int i = 0; i < lista->columnCount(); ++i) {
            EXPECT_EQ(lista->headerItem()->text(i), QString::fromUtf8(attese[i].intestazione));
            // Width 0 in the table means a hidden column; the data is there but the user does not
            // see it.
            EXPECT_EQ(lista->isColumnHidden(i), attese[i].larghezza == 0) << i;
            if (attese[i].larghezza > 0) {
                EXPECT_EQ(lista->columnWidth(i), attese[i].larghezza);
            }
        }
        EXPECT_EQ(lista->topLevelItemCount(), 0);
    }
    // The tables, as the lists' pages show them.
    struct Attesa {
        Lista lista;
        const char* intestazioni;
        const char* larghezze;
        const char* destra; // header alignment: "D" right, "." left
    };
    // Headings are split by a bar, and the trailing bar stands for a last column with no heading,
    // 30 wide. The 0 before that 30, where it occurs, is the hidden Registro column.
    const Attesa tabelle[] = {
        {Lista::FattureEmesse,
         "Nominativo|P.IVA|C.F.|Data reg.|N. fattura|Imponibile|Imposta|IVA non "
         "esposta|Autofattura|Noleggio|Registro|",
         "220 90 70 80 80 80 70 110 90 90 0 30", ".....DD....."},
        {Lista::FattureRicevute,
         "Nominativo|P.IVA|Data reg.|Imponibile|Imposta|IVA non esposta|Reverse "
         "charge|Autofattura|Protocollo|N. fattura|Registro|",
         "220 100 80 80 70 110 110 90 120 120 0 30", "...DD......."},
        {Lista::NoteEmesse, "Nominativo|P.IVA|C.F.|Data reg.|N. nota|Imponibile|Imposta|Registro|",
         "220 90 70 80 80 80 70 0 30", ".....DD.."},
        {Lista::NoteRicevute,
         "Nominativo|P.IVA|Data reg.|Imponibile|Imposta|Protocollo|N. fattura|Registro|",
         "220 100 80 80 70 120 120 0 30", "...DD...."},
        {Lista::Residenti, "Nominativo|C.F.|Data|Importo|Noleggio/Leasing|",
         "220 150 80 100 130 30", "...DD."},
        {Lista::NonResidenti,
         "Ragione sociale|Indirizzo|Città sede|Codice stato|Cognome|Nome|Data nascita|Comune "
         "nascita|Prov. nascita|Codice stato domicilio|Data|Numero|Imponibile|Imposta|Noleggio/"
         "Leasing|",
         "120 100 90 90 90 90 90 90 90 90 90 90 90 90 120 30", "............DD.."},
        {Lista::AcquistiNonResidenti,
         "Ragione sociale|Indirizzo|Città sede|Codice stato|Cognome|Nome|Data nascita|Comune "
         "nascita|Prov. nascita|Codice stato domicilio|Codice identificativo "
         "iva|Data|Numero|Imponibile|Imposta|",
         "120 100 90 90 90 90 90 90 90 90 90 90 90 90 90 30", ".............DD."},
    };
    for (const Attesa& t : tabelle) {
        const ListaOperazioni* lista = f->lista(t.lista);
        SCOPED_TRACE(lista->objectName().toStdString());
        QStringList intestazioni, larghezze;
        QString destra;
        for (int i = 0; i < lista->columnCount(); ++i) {
            intestazioni << lista->headerItem()->text(i);
            // Hidden columns are written as 0, to match the notation of the table.
            larghezze << QString::number(lista->isColumnHidden(i) ? 0 : lista->columnWidth(i));
            // Amount columns give D. In the first list Imponibile and Imposta, columns 5 and 6,
            // produce ".....DD.....".
            destra += (lista->headerItem()->textAlignment(i) & Qt::AlignRight) ? 'D' : '.';
        }
        EXPECT_EQ(intestazioni.join('|'), QString::fromUtf8(t.intestazioni));
        EXPECT_EQ(larghezze.join(' '), QString::fromLatin1(t.larghezze));
        EXPECT_EQ(destra, QString::fromLatin1(t.destra));
    }
    EXPECT_EQ(f->XPLV1->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(f->FXPLV1->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(f->XPLV2->selectionMode(), QAbstractItemView::ExtendedSelection);
    // The last lists allow one selected row at a time, unlike the three above.
    for (const ListaOperazioni* l : {f->XPLV6, f->XPLV7, f->XPLV8, f->XPLV9})
        EXPECT_EQ(l->selectionMode(), QAbstractItemView::SingleSelection);
}

// One register feeds two pages: command10 takes the invoices, XPButton202 the credit notes, with
// the same code choices. The warnings about contradictory flags come with the invoices.
TEST_F(FinestraElenco, PurchasesLoadIntoPagesFourAndSix) {
    acquistiprova();
    auto f = apri();
    codiciprova(*f);
    f->command10->click();
    ASSERT_EQ(f->FXPLV1->topLevelItemCount(), 4);
    // The row data doubles the ampersand of the name, while the text shown in the list, checked
    // below, has a single one. Comparisons must not mix the two forms.
    EXPECT_EQ(righe(f->FXPLV1)[0], (QStringList{"Alfa && Beta Srl", "00618280499", "10/01/2015",
                                                "100", "22", "", "", "", "1", "F-12", "", ""}));
    const QTreeWidgetItem* prima = f->FXPLV1->topLevelItem(0);
    EXPECT_EQ(prima->text(0), "Alfa & Beta Srl");
    // The supplier's account is kept with the row outside the visible columns, and dati() hands it
    // on as conto.
    EXPECT_EQ(ListaOperazioni::contoriga(prima), "00010");
    EXPECT_TRUE(prima->textAlignment(3) & Qt::AlignRight);
    EXPECT_TRUE(prima->textAlignment(4) & Qt::AlignRight);
    EXPECT_TRUE(prima->textAlignment(6) & Qt::AlignHCenter);
    EXPECT_TRUE(prima->textAlignment(8) & Qt::AlignLeft);
    // The fourth row is flagged in the column for tax not shown, which together with its tax
    // amount leads to the first warning.
    EXPECT_EQ(righe(f->FXPLV1)[3][5], "X");
    const auto& mostrati = messaggiotest::mostrati();
    ASSERT_EQ(mostrati.size(), 2u);
    EXPECT_EQ(mostrati[0].testo,
              "Risulta una fatture marcata con iva non esposta, ma l'importo dell'iva non è zero.");
    EXPECT_EQ(mostrati[1].testo, "Risulta una fatture marcata sia come reverse charge, sia come "
                                 "autofattura. Non è ammesso.");
    for (const auto& m : mostrati) {
        EXPECT_EQ(m.stile, 48);
        EXPECT_EQ(m.titolo, "Attenziane");
    }

    messaggiotest::pulisci();
    f->XPButton202->click();
    // Credit notes carry negative amounts, here -100 and -22.
    EXPECT_EQ(righe(f->XPLV6), (Celle{{"Alfa && Beta Srl", "00618280499", "12/01/2015", "-100",
                                       "-22", "2", "NC-3", "", ""}}));
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_EQ(f->dati().righe(Lista::NoteRicevute)[0].conto, "00010");
}

// A customer with a VAT number leaves the tax code column empty, and a private one the reverse.
// The row flagged X has a tax of 0, so the warning seen with purchases does not arise.
TEST_F(FinestraElenco, SalesLoadIntoPagesThreeAndFiveWithoutWarnings) {
    venditeprova();
    auto f = apri();
    codiciprova(*f);
    f->command2->click();
    EXPECT_EQ(righe(f->XPLV1), (Celle{{"Bianchi Srl", "00520800319", "", "05/02/2015", "5", "1000",
                                       "220", "", "", "", "", ""},
                                      {"Bianchi Srl", "00520800319", "", "12/03/2015", "6", "500",
                                       "0", "X", "", "", "", ""},
                                      {"Rossi Mario", "", "RSSMRA80A01H501U", "10/03/2015", "20003",
                                       "150", "33", "", "", "", "", ""}}));
    f->XPButton204->click();
    EXPECT_EQ(righe(f->XPLV2), (Celle{{"Bianchi Srl", "00520800319", "", "20/02/2015", "5", "-200",
                                       "-44", "", ""}}));
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_EQ(f->dati().righe(Lista::FattureEmesse).size(), 3u);
}

// A document whose account is missing is left out and the walk goes on; one message follows at the
// end. No code is chosen here, and the first purchase still loads.
TEST_F(FinestraElenco, MissingSupplierIsNamedAfterTheWalk) {
    acquisto("00001", "00010", "F-12", "10/01/2015", 100.0, "22", 22.0);
    acquisto("00002", "00077", "Z-9", "11/01/2015", 50.0, "22", 11.0);
    auto f = apri();
    f->command10->click();
    EXPECT_EQ(f->FXPLV1->topLevelItemCount(), 1);
    EXPECT_EQ(f->FXPLV1->topLevelItem(0)->text(0), "Alfa & Beta Srl");
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    // The 2 is the number of the document, "00002" without its zeros, and not a count: one
    // document is missing.
    EXPECT_EQ(messaggiotest::mostrati()[0].testo,
              "Documenti non caricati perché il cliente/fornitore non risulta nel piano dei "
              "conti: 2");
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "");
}

// A collection whose register cannot be read tells the disk's error and keeps the list as it
// was, rows the user may have typed included.
TEST_F(FinestraElenco, ACollectionThatCannotReadKeepsTheList) {
    acquistiprova();
    auto f = apri();
    codiciprova(*f);
    f->command10->click();
    const DatiElenco prima = f->dati();
    ASSERT_EQ(prima.righe(Lista::FattureRicevute).size(), 4u);
    messaggiotest::pulisci();
    // The list already has rows, so the click first asks whether to replace them, and Yes is
    // needed to get as far as reading.
    messaggiotest::accoda(RispostaSi);
    // SQLite drops the pages it holds in memory when the database is changed through another
    // connection. The next collection must then go to the disk, where the armed failure waits.
    testsupport::sqlannoazienda("CREATE TABLE IF NOT EXISTS altrove(x)");
    faultvfs::arm(faultvfs::Call::Read, 1, SQLITE_IOERR_READ);
    f->command10->click();
    // Noted before disarming, and disarmed before the assertions, so that one that fails does not
    // leave the fault armed for later tests.
    const bool colpito = faultvfs::fired();
    faultvfs::disarm();
    // Without this the test could pass with no read having failed.
    ASSERT_TRUE(colpito);
    // Compares the whole set of lists, since a collection that cleared its rows before reading
    // would lose them here.
    EXPECT_EQ(f->dati().liste, prima.liste);
    EXPECT_TRUE(messaggiotest::testi().contains("ERRORE DISCO"))
        << messaggiotest::testi().join("|").toStdString();
}

// All four lists are filled first, so each button has rows at stake and has to ask before
// collecting again.
TEST_F(FinestraElenco, ConflictingChoicesAndTheQuestionKeepTheLists) {
    acquistiprova();
    venditeprova();
    auto f = apri();
    codiciprova(*f);
    f->command10->click();
    f->XPButton202->click();
    f->command2->click();
    f->XPButton204->click();
    const DatiElenco prima = f->dati();
    messaggiotest::pulisci();

    // ComboY1 already holds 17, so choosing it here as well makes the codes contradict each other.
    scegli(f->Combo1A[2], "17");
    for (QPushButton* b : {f->command2, f->command10, f->XPButton204, f->XPButton202}) {
        // Each question uses up one queued answer, so a Yes is added for every click.
        messaggiotest::accoda(RispostaSi);
        b->click();
    }
    EXPECT_EQ(f->dati().liste, prima.liste);
    const QString conflitto = messaggiocodiciincoerenti();
    // The question comes first and the conflict is found after the Yes. The old rows must still be
    // there at that point, so they may not be cleared on the answer alone.
    EXPECT_EQ(messaggiotest::testi(),
              (QStringList{domandasostituzione(), conflitto, domandasostituzione(), conflitto,
                           domandasostituzione(), conflitto, domandasostituzione(), conflitto}));
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 292);
    EXPECT_EQ(messaggiotest::mostrati()[1].stile, 48);

    // Answered No, the question keeps the rows; Yes collects again.
    QTest::keyClick(f->Combo1A[2], Qt::Key_Delete);
    messaggiotest::pulisci();
    messaggiotest::accoda(RispostaNo);
    f->command2->click();
    EXPECT_EQ(messaggiotest::testi(), QStringList{domandasostituzione()});
    EXPECT_EQ(f->dati().liste, prima.liste);
    messaggiotest::pulisci();
    messaggiotest::accoda(RispostaSi);
    // The register has not changed, so collecting again gives equal rows and no message beyond the
    // question.
    f->XPButton202->click();
    EXPECT_EQ(messaggiotest::testi(), QStringList{domandasostituzione()});
    EXPECT_EQ(f->dati().liste, prima.liste);
}

} // namespace

namespace {

// The style is read while the window is built, so it is set first and a new window made for each
// case. Style 0 leaves the tab control's background alone, with no fill of its own.
TEST_F(FinestraElenco, TabColourFollowsTheBackgroundStyle) {
    struct Caso {
        int16_t stile;
        QColor colore; // invalid: the tab control keeps its own
    };
    const Caso casi[] = {{0, QColor()},
                         {1, QColor(215, 240, 247)},
                         {2, QColor(189, 211, 255)},
                         {3, QColor(224, 224, 224)}};
    for (const Caso& c : casi) {
        letturaparam.pg_stile_sfondo = c.stile;
        ELENCO f;
        EXPECT_EQ(f.TabPro1->autoFillBackground(), c.colore.isValid()) << c.stile;
        if (c.colore.isValid()) {
            EXPECT_EQ(f.TabPro1->palette().color(QPalette::Window), c.colore) << c.stile;
        }
    }
    // The parameter is a global and would otherwise colour the windows of later tests.
    letturaparam.pg_stile_sfondo = 0;
}

} // namespace
