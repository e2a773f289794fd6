/*
 * Drives the windows that register and change clients and suppliers with keys, focus moves and
 * clicks, then reads the account archive back to see what was stored. Many checks run when a box
 * loses the focus, so the tests type with scrivi, move on with lascia and only then look at boxes
 * and messages. Messages gather in a shared store until they are taken, so one left unread would
 * turn up in the next expectation. The change windows first need an account loaded through the
 * name box text17; codicecaricato then holds the code that the save writes to.
 */
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "common/stato.h"
#include "parties/RCLIENTE.h"
#include "parties/VARCLI.h"
#include "support/azienda.h"
#include "support/dialoghitest.h"
#include "support/modale.h"
#include "tables/casellanome.h"
#include "tables/finestre.h"
#include "tables/ricerca.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextCharFormat>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <ostream>

// googletest finds this overload through the argument's namespace, so it has to stand in the
// global one, beside QString, and not in the unnamed namespace below. A failed comparison then
// prints readable text.
inline void PrintTo(const QString& testo, std::ostream* os) {
    *os << '"' << testo.toStdString() << '"';
}
// Each text is quoted on its own, so an empty string in the list still shows as "", while an empty
// list prints nothing.
inline void PrintTo(const QStringList& testi, std::ostream* os) {
    for (const QString& t : testi)
        *os << '"' << t.toStdString() << "\" ";
}

namespace {

// The tests share this fixture's static helpers and the archive handles such as hpc. Two globals
// also carry state into the windows: nomeanagrafica, read when a change window is built, and
// letturaparam, which switches the type-ahead.
class FinestreAnagrafiche : public testsupport::AziendaTest {
protected:
    // The status line callback goes first: NameBoxOfTheChangeWindow installs one that refers to a
    // local variable, which no longer exists once the test body has ended.
    void TearDown() override {
        impostalineastato({});
        AziendaTest::TearDown();
    }
    // Taking the messages also empties the store, so a bare call serves to drop those that a step
    // is expected to leave behind.
    static QStringList messaggi() { return messaggiotest::prendi(); }
    // Looks the account up by its five-digit code. Any status other than 0 becomes nullopt, so a
    // missing record and a failed read look the same to the caller.
    static std::optional<RecPc> conto(const QString& codice) {
        RecPc r;
        if (leggirecord(hpc, 0, vmx::ModeEqual, codice, r) != 0) return std::nullopt;
        return r;
    }
    // Keyboard focus exists only in an active window, so this comes before any scrivi or lascia.
    // The ASSERT leaves just this helper: after a failure the calling test carries on.
    static void attiva(QWidget& finestra) {
        finestra.show();
        finestra.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    }
    // Types into a box that gets the focus from the keyboard, then leaves it by Tab.
    static void scrivi(QLineEdit* casella, const QString& testo) {
        // The focus stays in the box afterwards. Its check on leaving runs only when the next
        // scrivi or lascia moves the focus away, so the last box of a series needs a closing
        // lascia.
        casella->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(casella, testo);
    }
    // The box that had the focus runs its check on leaving. Pending events are then handled, so a
    // focus change queued by that check has happened before the test looks.
    static void lascia(QWidget* verso) {
        verso->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Goes straight to the archive, without a window. The first account a test registers gets the
    // code 00051 and the next 00052, clients and suppliers alike; the tests count on this.
    static void registracliente(const QString& nome) {
        DatiAnagrafica d;
        d.nome = nome;
        d.pagamento = QStringLiteral("Rimessa diretta a vista");
        ASSERT_EQ(registraanagrafica(d, Parte::Cliente).esito, EsitoAnagrafica::Registrata);
    }
    static void registrafornitore(const QString& nome) {
        DatiAnagrafica d;
        d.nome = nome;
        d.pagamento = QStringLiteral("Rimessa diretta a vista");
        ASSERT_EQ(registraanagrafica(d, Parte::Fornitore).esito, EsitoAnagrafica::Registrata);
    }
};

// The digit-only boxes refuse letters, not the keys that leave them.
// Opened as the main window opens them, in a frame of its working area, the client and the
// supplier registration start in "Ragione sociale", not on the tab strip.
TEST_F(FinestreAnagrafiche, TheRegistrationsOpenInTheName) {
    for (const bool cliente : {true, false}) {
        SCOPED_TRACE(cliente);
        QMdiArea area;
        area.resize(1000, 700);
        // The two window classes are different pointer types, so one branch is cast to their
        // common base for the conditional to compile. Once added, the window belongs to its frame
        // and the frame to the area, so nothing is deleted here.
        RegistrazioneAnagrafica* finestra =
            cliente ? static_cast<RegistrazioneAnagrafica*>(new RCLIENTE) : new regforn;
        QMdiSubWindow* cornice = area.addSubWindow(finestra);
        attiva(area);
        cornice->show();
        area.setActiveSubWindow(cornice);
        EXPECT_EQ(QApplication::focusWidget(), finestra->scheda->text1);
    }
}

// Tab goes from text4 to TEXT7 to text9 and Shift+Tab goes back. A digit filter that swallowed
// every key but digits would hold the focus in the box.
TEST_F(FinestreAnagrafiche, TheDigitBoxesLetTheKeyboardMoveOn) {
    RCLIENTE finestra;
    attiva(finestra);
    SchedaAnagrafica* s = finestra.scheda;
    const struct {
        QLineEdit* casella;
        // Qt reports Shift+Tab as the separate key Backtab, so the last case needs that key as
        // well as the modifier.
        Qt::Key tasto;
        Qt::KeyboardModifiers modificatori;
        QWidget* atteso;
    } casi[] = {
        {s->text4, Qt::Key_Tab, Qt::NoModifier, s->TEXT7},
        {s->TEXT7, Qt::Key_Tab, Qt::NoModifier, s->text9},
        {s->TEXT7, Qt::Key_Backtab, Qt::ShiftModifier, s->text4},
    };
    for (const auto& c : casi) {
        c.casella->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c.casella, c.tasto, c.modificatori);
        EXPECT_EQ(QApplication::focusWidget(), c.atteso) << c.casella->objectName().toStdString();
    }
    // The "a" is refused and "12" remains, from which Backspace takes the 2. Had the letter been
    // let in, "1a" would be left.
    scrivi(s->text4, "1a2");
    QTest::keyClick(s->text4, Qt::Key_Backspace);
    EXPECT_EQ(s->text4->text(), "1");
}

// "Font e colore" asks the font, then the colour, and applies both to the selected notes;
// cancelling either dialog ends there with the notes as they were.
TEST_F(FinestreAnagrafiche, FontAndColourOfTheNotesStopAtACancel) {
    RCLIENTE finestra;
    attiva(finestra);
    SchedaAnagrafica* s = finestra.scheda;
    // The notes are on the second page, and a widget on a hidden page cannot take the focus.
    s->TabPro1->setCurrentIndex(1);
    s->RichTextBox1->setFocus();
    QTest::keyClicks(s->RichTextBox1, "Paga puntuale");
    s->RichTextBox1->selectAll();
    // Taken once, before the cases, as the measure for "unchanged". The case that does change the
    // format therefore has to come last in the table.
    const QTextCharFormat prima = s->RichTextBox1->currentCharFormat();
    QFont scelto(QStringLiteral("DejaVu Serif"), 15);
    scelto.setBold(true);
    // The first case has red ready although the font is cancelled: colorichiesti 0 proves that the
    // colour is not even asked for.
    const struct {
        const char* caso;
        std::optional<QFont> carattere;
        std::optional<QColor> colore;
        size_t colorichiesti;
        bool cambiato;
    } casi[] = {
        {"font cancelled", std::nullopt, QColor(Qt::red), 0, false},
        {"colour cancelled", scelto, std::nullopt, 1, false},
        {"both chosen", scelto, QColor(Qt::red), 1, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // Made anew for each case, so the requests counted below are those of one click.
        testsupport::DialoghiTest dialoghi;
        dialoghi.caratteri.push_back(c.carattere);
        dialoghi.colori.push_back(c.colore);
        s->XPButton203->click();
        EXPECT_EQ(dialoghi.chiestidi(testsupport::TipoDialogo::Carattere).size(), 1u);
        EXPECT_EQ(dialoghi.chiestidi(testsupport::TipoDialogo::Colore).size(), c.colorichiesti);
        const QTextCharFormat dopo = s->RichTextBox1->currentCharFormat();
        if (c.cambiato) {
            EXPECT_EQ(dopo.font().pointSize(), 15);
            EXPECT_TRUE(dopo.font().bold());
            EXPECT_EQ(dopo.foreground().color(), QColor(Qt::red));
        } else {
            EXPECT_EQ(dopo.font().pointSize(), prima.font().pointSize());
            EXPECT_EQ(dopo.font().bold(), prima.font().bold());
            EXPECT_EQ(dopo.foreground(), prima.foreground());
        }
    }
}

TEST_F(FinestreAnagrafiche, RegistersAClientThroughTheWindow) {
    RCLIENTE finestra;
    attiva(finestra);
    SchedaAnagrafica* s = finestra.scheda;
    EXPECT_EQ(finestra.windowTitle(), "Registrazione cliente");
    EXPECT_EQ(s->TabPro1->count(), 2);
    EXPECT_EQ(s->combo1->currentText(), "Rimessa diretta a vista");
    EXPECT_EQ(s->text1->maxLength(), 30);
    EXPECT_EQ(s->text30->maxLength(), 40);

    // The two leading spaces are dropped by the save: the record is expected to read "Rossi
    // Mario".
    scrivi(s->text1, "  Rossi Mario");
    scrivi(s->text2, "Studio");
    scrivi(s->text3, "Via Po 3");
    scrivi(s->text5, "Milano");
    scrivi(s->text6, "mi");
    scrivi(s->text4, "2a0 1-0b09"); // letters and signs are refused; five digits at most
    scrivi(s->TEXT7, "0123x4567890");
    scrivi(s->text9, "rssmra80a01h501u");
    scrivi(s->text13, "02 123");
    scrivi(s->text14, "02 456");
    scrivi(s->text30, "rossi@example.it");
    // Takes the focus out of text30, the last box typed into, so that every box has been left
    // before the texts are compared.
    lascia(s->text1);
    EXPECT_EQ(s->text6->text(), "MI");
    EXPECT_EQ(s->text9->text(), "RSSMRA80A01H501U");
    // The digits typed are 2, 0, 1, 0, 0 and 9; the box is full after five, so the 9 is lost.
    EXPECT_EQ(s->text4->text(), "20100");
    EXPECT_EQ(s->TEXT7->text(), "01234567890");
    s->sceglipagamento("Rimessa diretta 30 gg fine mese");
    s->TabPro1->setCurrentIndex(1);
    s->RichTextBox1->setFocus();
    QTest::keyClicks(s->RichTextBox1, "Paga puntuale");
    // Centres the note, which shows up further down as "center" in the stored HTML.
    s->XPButton202->click();
    EXPECT_TRUE(messaggi().isEmpty());

    QTest::mouseClick(finestra.command1, Qt::LeftButton);
    EXPECT_TRUE(messaggi().isEmpty());
    const auto r = conto("00051");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->descrizione, "Rossi Mario");
    EXPECT_EQ(r->descrizione2, "Studio");
    EXPECT_EQ(r->indirizzo, "Via Po 3");
    EXPECT_EQ(r->citta, "Milano");
    EXPECT_EQ(r->provincia, "MI");
    EXPECT_EQ(r->cap, "20100");
    EXPECT_EQ(r->partita_iva, "01234567890");
    EXPECT_EQ(r->codice_fiscale, "RSSMRA80A01H501U");
    EXPECT_TRUE(r->note.contains("Paga puntuale"));
    EXPECT_TRUE(r->note.contains("<!DOCTYPE HTML")); // Qt HTML, not RTF
    EXPECT_TRUE(r->note.contains("center"));
    EXPECT_EQ(r->mastro, "00001");
    EXPECT_EQ(r->tipo, "c");
    EXPECT_EQ(r->costi_ricavi, "");
    // The full code is mastro followed by the account code: "00001" and "00051".
    EXPECT_EQ(r->codice_completo, "0000100051");
    EXPECT_EQ(r->pagamento, "Rimessa diretta 30 gg fine mese");
    EXPECT_EQ(r->telefono, "02 123");
    EXPECT_EQ(r->fax, "02 456");
    EXPECT_EQ(r->email, "rossi@example.it");
    EXPECT_EQ(r->percipiente_estero, "");
    EXPECT_EQ(r->persona_fisica, 0);

    // Cleared for the next, the term kept; the same name again is only warned about.
    EXPECT_EQ(s->text1->text(), "");
    EXPECT_EQ(s->RichTextBox1->toPlainText(), "");
    EXPECT_EQ(s->TabPro1->currentIndex(), 0);
    EXPECT_EQ(s->combo1->currentText(), "Rimessa diretta 30 gg fine mese");
    // The warning gives the focus back to text1, yet it doesn't bar the name: the click that
    // follows stores a second "Rossi Mario" as 00052.
    scrivi(s->text1, "Rossi Mario");
    lascia(s->text2);
    EXPECT_EQ(messaggi(), QStringList{"Già registrato"});
    EXPECT_TRUE(s->text1->hasFocus());
    QTest::mouseClick(finestra.command1, Qt::LeftButton);
    messaggi(); // the name is warned about again as the click leaves it; the save goes on
    EXPECT_TRUE(conto("00052"));
    EXPECT_EQ(conto("00052")->pagamento, "Rimessa diretta 30 gg fine mese");

    // The refused save keeps what was typed.
    s->text1->setText("   ");
    // A name of spaces alone counts as missing. The form is not cleared, in contrast to a save
    // that succeeds.
    QTest::mouseClick(finestra.command1, Qt::LeftButton);
    EXPECT_EQ(messaggi(), QStringList{"Non è stata inserita la ragione sociale"});
    EXPECT_EQ(s->text1->text(), "   ");
}

TEST_F(FinestreAnagrafiche, RegistersASupplierWithItsThirdPage) {
    regforn finestra;
    attiva(finestra);
    SchedaAnagrafica* s = finestra.scheda;
    ASSERT_EQ(s->TabPro1->count(), 3);
    EXPECT_EQ(s->TabPro1->tabText(2), "Dati per rit. d'acconto");
    // With no term chosen, the record is expected to hold "Rimessa diretta a vista".
    s->combo1->setCurrentIndex(-1); // no term: the default is taken at the save
    scrivi(s->text1, "Bianchi Luca");
    s->TabPro1->setCurrentIndex(2);
    s->Check1->click();
    scrivi(s->Text204, "Bianchi");
    scrivi(s->Text205, "Luca");
    // Only the digits are typed, since the box's mask supplies the slashes: 02031970 is stored as
    // 02/03/1970.
    scrivi(s->Text201, "02031970");
    scrivi(s->Text202, "Como");
    scrivi(s->Text203, "CO");
    s->Option2->click();
    scrivi(s->Text716, "ABC");
    scrivi(s->Text719, "US");
    lascia(s->Text204);
    QTest::mouseClick(finestra.command1, Qt::LeftButton);
    EXPECT_TRUE(messaggi().isEmpty());
    const auto r = conto("00051");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mastro, "00002");
    EXPECT_EQ(r->tipo, "f");
    EXPECT_EQ(r->codice_completo, "0000200051");
    EXPECT_EQ(r->pagamento, "Rimessa diretta a vista");
    EXPECT_EQ(r->data_nascita, "02/03/1970");
    EXPECT_EQ(r->comune_nascita, "Como");
    EXPECT_EQ(r->provincia_nascita, "CO");
    EXPECT_EQ(r->cognome, "Bianchi");
    EXPECT_EQ(r->nome, "Luca");
    EXPECT_EQ(r->sesso, "F");
    EXPECT_EQ(r->persona_fisica, 1);
    // The foreign payee's data share one text of 79 characters with fixed places. "ABC" starts at
    // place 0 and the country at place 76, where "US" is padded to three: 3 + 73 + 3 = 79.
    EXPECT_EQ(r->percipiente_estero, "ABC" + QString(73, ' ') + "US ");
    EXPECT_FALSE(s->Check1->isChecked());
    // Both options must be off after the save. An exclusive group of radio buttons normally keeps
    // one checked, so clearing the page takes more than unchecking the one that is on.
    EXPECT_FALSE(s->Option1->isChecked() || s->Option2->isChecked());

    // Next: neither sex option, no birth date.
    scrivi(s->text1, "Verdi");
    // Passing through the empty date box must raise no warning and must store no stray slashes.
    s->Text201->setFocus(Qt::TabFocusReason);
    lascia(s->Text202);
    QTest::mouseClick(finestra.command1, Qt::LeftButton);
    EXPECT_TRUE(messaggi().isEmpty());
    ASSERT_TRUE(conto("00052"));
    EXPECT_EQ(conto("00052")->sesso, "");
    EXPECT_EQ(conto("00052")->data_nascita, "");
    // A supplier's record keeps the full 79 characters even when all the payee boxes are empty,
    // whereas a client's holds an empty text.
    EXPECT_EQ(conto("00052")->percipiente_estero, QString(79, ' '));
}

// The answer depends on the length. A wrong code of eleven characters, digits or letters, gets
// stile 64 and one of sixteen gets 48, both with "non è corretto"; the eight characters of
// "rssmra80" are called "errato". The last case differs only in its final letter from the code
// ending in u, which the client registration test enters without a warning.
TEST_F(FinestreAnagrafiche, TaxCodeWarningsDoNotStopTheSave) {
    RCLIENTE finestra;
    attiva(finestra);
    SchedaAnagrafica* s = finestra.scheda;
    const struct {
        const char* testo;
        const char* messaggio;
        int stile;
    } casi[] = {
        {"00000000000", "Il codice fiscale non è corretto", 64},
        {"rssmra80", "Il codice fiscale è errato", 48},
        // Letters where digits go, and a day 32: their check characters fit.
        {"ABCDEFGHIJ0", "Il codice fiscale non è corretto", 64},
        {"rssmra8aa01h501u", "Il codice fiscale non è corretto", 48},
        {"cntchr83t32d969h", "Il codice fiscale non è corretto", 48},
        {"rssmra80a01h501x", "Il codice fiscale non è corretto", 48},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.testo);
        // The refused code of the case before is still in the box and would run into the new one.
        s->text9->clear();
        scrivi(s->text9, QString::fromUtf8(caso.testo));
        lascia(s->text13);
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
        EXPECT_EQ(messaggiotest::mostrati()[0].testo, QString::fromUtf8(caso.messaggio));
        EXPECT_EQ(messaggiotest::mostrati()[0].stile, caso.stile);
        messaggiotest::pulisci();
        EXPECT_EQ(s->text9->text(), QString::fromUtf8(caso.testo).toUpper());
        // The focus moves on despite the warning, unlike with the name and the birth date, which
        // take it back.
        EXPECT_TRUE(s->text13->hasFocus());
    }
    s->text1->setText("Con codice errato");
    // click() presses the button without moving the focus, so no box is left and no check on
    // leaving runs. An empty message list thus shows that the save itself doesn't warn about the
    // code.
    finestra.command1->click();
    EXPECT_TRUE(messaggi().isEmpty());
    ASSERT_TRUE(conto("00051"));
    EXPECT_EQ(conto("00051")->codice_fiscale, "RSSMRA80A01H501X");
}

// A code stored before the check knew its layout is shown as it is and kept by a change of
// another box: only typing it again warns.
TEST_F(FinestreAnagrafiche, AStoredCodeTheCheckRefusesIsShownAndKept) {
    DatiAnagrafica d;
    d.nome = QStringLiteral("Bianchi");
    d.pagamento = QStringLiteral("Rimessa diretta a vista");
    d.codicefiscale = QStringLiteral("RSSMRA8AA01H501U");
    // Stored through the function, because typing the code into the box would bring up the
    // warning.
    ASSERT_EQ(registraanagrafica(d, Parte::Cliente).esito, EsitoAnagrafica::Registrata);
    // Has to be set before the window is built: the constructor puts it into text17 and empties
    // the global.
    nomeanagrafica = "Bianchi";
    VARCLI finestra;
    attiva(finestra);
    SchedaAnagrafica* s = finestra.scheda;
    // A name placed in text17 loads nothing by itself. The account is read when the box is left,
    // hence the focus in and out again.
    finestra.text17->setFocus(Qt::TabFocusReason);
    lascia(s->text13);
    ASSERT_EQ(finestra.codicecaricato, "00051");
    EXPECT_EQ(s->text9->text(), "RSSMRA8AA01H501U");
    QTest::keyClicks(s->text13, "0444");
    finestra.command1->click();
    EXPECT_TRUE(messaggi().isEmpty());
    EXPECT_EQ(conto("00051")->codice_fiscale, "RSSMRA8AA01H501U");
    EXPECT_EQ(conto("00051")->telefono, "0444");
}

// The term is written straight to the archive while the window is open, so only a fresh reading of
// the list can show it. It comes first because the list is in alphabetical order, and the current
// choice must be kept by its text, since every position moves down by one.
TEST_F(FinestreAnagrafiche, PaymentTermsListedAgainOnEachDropDown) {
    regforn finestra;
    attiva(finestra);
    ListaPagamenti* lista = finestra.scheda->combo1;
    const int prima = lista->count();
    EXPECT_EQ(lista->findText("AAA nuovo termine"), -1);
    apricpag();
    RecCpag termine;
    termine.pag_descrizione = "AAA nuovo termine";
    ASSERT_EQ(scrivirecord(hcpag, QStringLiteral("9999"), termine, vmx::PutInsert), 0);
    chiudicpag();
    // Opening the list is what makes it read the terms again; it is closed at once because only
    // its contents matter.
    lista->showPopup();
    lista->hidePopup();
    EXPECT_EQ(lista->count(), prima + 1);
    EXPECT_EQ(lista->itemText(0), "AAA nuovo termine");
    EXPECT_EQ(lista->currentText(), "Rimessa diretta a vista"); // the choice stays
}

TEST_F(FinestreAnagrafiche, BirthDateMustBeWholeAndValid) {
    regforn finestra;
    attiva(finestra);
    SchedaAnagrafica* s = finestra.scheda;
    s->TabPro1->setCurrentIndex(2);
    // The first date is complete but April has only 30 days; the second stops after the day.
    for (const char* data : {"31041990", "12"}) {
        SCOPED_TRACE(data);
        // The refused text stays in the box together with the focus, so the second round has to
        // empty it first.
        s->Text201->clear();
        scrivi(s->Text201, data);
        lascia(s->Text202);
        EXPECT_EQ(messaggi(), QStringList{"La data inserita non è valida"});
        EXPECT_TRUE(s->Text201->hasFocus());
    }
    s->Text201->clear();
    lascia(s->Text202);
    EXPECT_TRUE(messaggi().isEmpty());
    EXPECT_EQ(s->Text201->text(), "");
    // An empty box must yield an empty text, not the slashes of its mask.
    EXPECT_EQ(s->dati().datanascita, "");
}

// A click anywhere into the empty birth-date box starts the typing at its first free place.
TEST_F(FinestreAnagrafiche, ClickIntoTheEmptyDateBoxTypesFromItsStart) {
    regforn finestra;
    attiva(finestra);
    SchedaAnagrafica* s = finestra.scheda;
    s->TabPro1->setCurrentIndex(2);
    // One click lands 4 pixels from the right edge and the other in the middle, both past the
    // first place of the mask.
    for (const QPoint dove : {QPoint(s->Text201->width() - 4, s->Text201->height() / 2),
                              QPoint(s->Text201->width() / 2, s->Text201->height() / 2)}) {
        SCOPED_TRACE(dove.x());
        s->Text201->clear();
        // The focus is taken elsewhere first, so that the click itself is what brings it into the
        // box.
        lascia(s->Text202);
        QTest::mouseClick(s->Text201, Qt::LeftButton, {}, dove);
        QApplication::processEvents();
        EXPECT_EQ(s->Text201->displayText(), "__/__/____");
        EXPECT_EQ(s->Text201->cursorPosition(), 0);
        QTest::keyClicks(s->Text201, "31011975");
        EXPECT_EQ(s->Text201->displayText(), "31/01/1975");
    }
    // A box holding a date keeps the place clicked.
    QTest::mouseClick(s->Text201, Qt::LeftButton, {}, QPoint(2, s->Text201->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(s->Text201->displayText(), "31/01/1975");
}

// A birth date that failed its check is never stored: the save checks it again, in the
// registration and in the change window alike.
TEST_F(FinestreAnagrafiche, AnInvalidBirthDateIsNeverSaved) {
    // Neri takes 00051, the account the change window works on, so the registration window would
    // store its supplier as 00052.
    registrafornitore("Neri");
    regforn registrazione;
    varforn variazione;
    struct Caso {
        const char* finestra;
        QWidget* w;
        SchedaAnagrafica* s;
        const char* conto;
    };
    for (const Caso& caso : {Caso{"regforn", &registrazione, registrazione.scheda, "00052"},
                             Caso{"varforn", &variazione, variazione.scheda, "00051"}}) {
        SCOPED_TRACE(caso.finestra);
        attiva(*caso.w);
        SchedaAnagrafica* s = caso.s;
        // The change window needs its account loaded before the date is typed, while the
        // registration only needs a name.
        if (caso.w == &variazione) {
            scrivi(variazione.text17, "Neri");
            lascia(s->text2);
            ASSERT_EQ(variazione.codicecaricato, "00051");
        } else {
            scrivi(s->text1, "Bianchi");
        }
        s->TabPro1->setCurrentIndex(2);
        s->Text201->clear();
        // 31 February: all eight places are filled, so the date fails on its value and not on its
        // length.
        scrivi(s->Text201, "31021975");
        QTest::keyClick(s->Text201, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(messaggi(), QStringList{"La data inserita non è valida"});
        // The message box's return may hand the focus to the next box, as a window change
        // that the box's own check lets pass; the save checks again.
        s->Text202->setFocus(Qt::ActiveWindowFocusReason);
        // Leaving Text202 raises nothing, although the wrong date is still in Text201. From here
        // on only the save can catch it.
        QTest::keyClick(s->Text202, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_TRUE(messaggi().isEmpty());
        // The case knows its window only as a QWidget, so the button is looked up by its object
        // name.
        QTest::mouseClick(caso.w->findChild<QPushButton*>(QStringLiteral("command1")),
                          Qt::LeftButton);
        EXPECT_EQ(messaggi(), QStringList{"La data inserita non è valida"});
        EXPECT_EQ(s->TabPro1->currentIndex(), 2);
        EXPECT_EQ(s->Text201->displayText(), "31/02/1975"); // kept for mending
        // The two cases differ here: 00051 exists and must have kept its empty birth date, while
        // 00052 must not exist at all, which is checked after the loop.
        const auto r = conto(QString::fromLatin1(caso.conto));
        if (r) {
            EXPECT_EQ(r->data_nascita, "");
        }
        // Hidden so that the other window can become the active one in the next round.
        caso.w->hide();
    }
    EXPECT_FALSE(conto("00052"));
}

TEST_F(FinestreAnagrafiche, ChangeLoadsAndWritesBack) {
    registracliente("Gialli");
    registrafornitore("Neri");
    // The client window has no boxes for these two fields. They are set to recognisable values to
    // prove that a change rewrites the stored record and doesn't build a new one from the form.
    RecPc stored = *conto("00051");
    stored.nonusato21 = 3.0;
    stored.cognome = "resta";
    ASSERT_EQ(scrivirecord(hpc, QStringLiteral("00051"), stored, vmx::PutReplace), 0);

    nomeanagrafica = "Gialli";
    VARCLI finestra;
    EXPECT_EQ(nomeanagrafica, "");
    EXPECT_EQ(finestra.text17->text(), "Gialli");
    EXPECT_EQ(finestra.Label27->text(), "Cliente");
    attiva(finestra);
    SchedaAnagrafica* s = finestra.scheda;
    finestra.text17->setFocus(Qt::TabFocusReason);
    lascia(s->text13);
    EXPECT_EQ(finestra.codicecaricato, "00051");
    EXPECT_EQ(s->text1->text(), "Gialli");
    EXPECT_EQ(s->combo1->currentText(), "Rimessa diretta a vista");

    // A supplier's name: beep, the client stays loaded.
    finestra.text17->setText("Neri");
    // Names of the other kind are not loaded. codicecaricato and the form must both stay as they
    // were, or a save could mix two accounts.
    finestra.text17->setFocus(Qt::TabFocusReason);
    lascia(s->text13);
    EXPECT_EQ(finestra.codicecaricato, "00051");
    EXPECT_EQ(s->text1->text(), "Gialli");

    s->text13->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(s->text13, "0444");
    // text17 still reads "Neri" at this point. The save goes by codicecaricato, so the telephone
    // number lands in 00051.
    QTest::mouseClick(finestra.command1, Qt::LeftButton);
    EXPECT_TRUE(messaggi().isEmpty());
    const auto r = conto("00051");
    EXPECT_EQ(r->telefono, "0444");
    EXPECT_EQ(r->nonusato21, 3.0);
    EXPECT_EQ(r->cognome, "resta");
    EXPECT_EQ(r->codice_completo, "0000100051");
    // The loaded code is cleared along with the boxes, so the next change has to load its account
    // again.
    EXPECT_EQ(finestra.codicecaricato, "");
    EXPECT_EQ(finestra.text17->text(), "");
    EXPECT_EQ(s->text1->text(), "");

    // Renaming to the supplier's name is refused.
    finestra.text17->setText("Gialli");
    finestra.text17->setFocus(Qt::TabFocusReason);
    lascia(s->text1);
    EXPECT_EQ(finestra.codicecaricato, "00051");
    EXPECT_TRUE(finestra.isVisible());
    s->text1->setText("Neri");
    // A taken name stops the change and leaves the record alone, whereas a new registration under
    // a client's existing name goes through after a warning.
    finestra.command1->click();
    EXPECT_EQ(messaggi(), QStringList{"Descrizione già registrata"});
    EXPECT_EQ(conto("00051")->descrizione, "Gialli");
}

TEST_F(FinestreAnagrafiche, SupplierChangeKeepsTheThirdPage) {
    DatiAnagrafica d;
    d.nome = "Neri";
    d.pagamento = "Rimessa diretta a vista";
    d.sesso = "M";
    d.personafisica = true;
    // The four parts, code, town, street and country, are joined into the one text
    // percipiente_estero and taken apart again when the account is loaded.
    d.percipiente = {"ID1", "Paris", "Rue 1", "FR"};
    ASSERT_EQ(registraanagrafica(d, Parte::Fornitore).codice, "00051");

    varforn finestra;
    attiva(finestra);
    SchedaAnagrafica* s = finestra.scheda;
    scrivi(finestra.text17, "Neri");
    lascia(s->text2);
    EXPECT_EQ(finestra.codicecaricato, "00051");
    EXPECT_TRUE(s->Option1->isChecked());
    EXPECT_TRUE(s->Check1->isChecked());
    EXPECT_EQ(s->Text717->text(), "Paris");
    EXPECT_EQ(s->Text719->text(), "FR");
    // Only the street changes. The save joins all four parts again, so the length must still be 79
    // and the sex and kind must come through untouched.
    s->Text718->setText("Rue 2");
    QTest::mouseClick(finestra.command1, Qt::LeftButton);
    EXPECT_TRUE(messaggi().isEmpty());
    const auto r = conto("00051");
    EXPECT_EQ(scomponipercipiente(r->percipiente_estero).via, "Rue 2");
    EXPECT_EQ(r->percipiente_estero.size(), 79);
    EXPECT_EQ(r->sesso, "M");
    EXPECT_EQ(r->tipo, "f");
}

// Presses F5 in the box and answers the lookup list that must come up with a key on it, after
// checking where it starts.
void rispondiricerca(QWidget* casella, Qt::Key tasto, QString* prima = nullptr) {
    // Two functions are handed over: the first presses F5 to bring the list up, and the second
    // receives the open list and presses the answering key on it.
    testsupport::rispondimodale<Ricerca>([casella] { QTest::keyClick(casella, Qt::Key_F5); },
                                         [tasto, prima](Ricerca* lista) {
                                             // prima is optional, and an empty list leaves it as
                                             // the caller set it.
                                             if (prima && lista->List1->count() > 0)
                                                 *prima = lista->List1->item(0)->text();
                                             QTest::keyClick(lista->List1, tasto);
                                         });
}

TEST_F(FinestreAnagrafiche, NameBoxOfTheChangeWindow) {
    // The order fixes the codes: Alfa is 00051 and "Rossi A&B" 00052. The supplier shares the
    // "Rossi" start so that the type-ahead has a name to pass over.
    registracliente("Alfa");
    registracliente("Rossi A&B");
    registracliente("Rossi Mario");
    registrafornitore("Rossi Srl");
    QString stato = "?";
    // "?" is neither the hint nor the empty text expected later, so both comparisons prove that
    // the callback was really called.
    impostalineastato([&](const QString& testo) { stato = testo; });

    VARCLI finestra;
    attiva(finestra);
    finestra.text17->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(stato, "F5 ricerca facilitata");

    // F5 lists from the typed text; Enter chooses and the account loads at once.
    finestra.text17->setText("Rossi");
    QString prima;
    rispondiricerca(finestra.text17, Qt::Key_Return, &prima);
    // The list shows the ampersand doubled. The choice has to undo this, or text17 would hold a
    // name that no account has.
    EXPECT_EQ(prima, "Rossi A&&B");
    EXPECT_EQ(finestra.text17->text(), "Rossi A&B");
    EXPECT_EQ(finestra.codicecaricato, "00052");
    EXPECT_EQ(finestra.scheda->text1->text(), "Rossi A&B");

    // Esc leaves the box empty and the account loaded.
    rispondiricerca(finestra.text17, Qt::Key_Escape);
    EXPECT_EQ(finestra.text17->text(), "");
    // Emptying the name box doesn't unload the account: the code changes only when another one is
    // loaded or a save clears it.
    EXPECT_EQ(finestra.codicecaricato, "00052");

    // Type-ahead off: the box types as any other.
    letturaparam.pg_completamento_automatico = 0;
    // The box is empty after the Esc above, so the three keys are all it can hold.
    QTest::keyClicks(finestra.text17, "Ros");
    EXPECT_EQ(finestra.text17->text(), "Ros");
    EXPECT_FALSE(finestra.text17->hasSelectedText());
    finestra.text17->clear();
    // On: the client is completed past nothing of another kind, the rest selected.
    letturaparam.pg_completamento_automatico = 1;
    // Each key replaces the selected rest of the previous completion, which is why typing on
    // works: after "M" the box completes to "Rossi Mario" with "ario" selected.
    QTest::keyClicks(finestra.text17, "Rossi M");
    EXPECT_EQ(finestra.text17->text(), "Rossi Mario");
    EXPECT_EQ(finestra.text17->selectedText(), "ario");
    // Backspace drops the selected rest, and never completes.
    QTest::keyClick(finestra.text17, Qt::Key_Backspace);
    EXPECT_EQ(finestra.text17->text(), "Rossi M");
    // The first Backspace removed only the selection and left "Rossi M"; with nothing selected,
    // this one takes the M.
    QTest::keyClick(finestra.text17, Qt::Key_Backspace);
    EXPECT_EQ(finestra.text17->text(), "Rossi ");
    finestra.text17->clear();
    // The only name starting this way is "Rossi Srl", a supplier, so the text typed stays without
    // a completion.
    QTest::keyClicks(finestra.text17, "Rossi S");
    EXPECT_EQ(finestra.text17->text(), "Rossi S"); // the supplier is passed over

    // The keypad's decimal key types a comma, with the type-ahead on and off.
    for (int parametro : {1, 0}) {
        letturaparam.pg_completamento_automatico = static_cast<int16_t>(parametro);
        finestra.text17->setText("12");
        // The keypad modifier is what sets this key apart from the full stop of the main keyboard;
        // the comma is added after the "12" already there.
        QTest::keyClick(finestra.text17, Qt::Key_Period, Qt::KeypadModifier);
        EXPECT_EQ(finestra.text17->text(), "12,") << parametro;
    }

    // Leaving the name box must also remove the F5 hint from the status line.
    lascia(finestra.scheda->text2);
    EXPECT_EQ(stato, "");

    // Esc in the name box closes the window.
    finestra.text17->setFocus(Qt::TabFocusReason);
    finestra.text17->clear();
    // Here Esc goes to the box itself. While the lookup list is open the same key closes only the
    // list, as the earlier Esc showed.
    QTest::keyClick(finestra.text17, Qt::Key_Escape);
    EXPECT_FALSE(finestra.isVisible());
}

} // namespace
