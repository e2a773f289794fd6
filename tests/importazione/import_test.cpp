// The import window end to end: a source file, its columns mapped, each row registered.
#include "importarchivi/contatore.h"
#include "importarchivi/messaggi.h"
#include "importarchivi/prx1.h"
#include "importarchivi/scelte.h"
#include "importazione/Form1.h"
#include "importazione/RCLIENTE.h"
#include "importazione/archivitest.h"
#include "importazione/campione.h"
#include "importazione/griglia.h"
#include "importazione/sorgente.h"
#include "importazione/statoimport.h"
#include "support/accessibile.h"
#include "support/datafolder.h"
#include "support/librixls.h"
#include "support/libroformule.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QTextEdit>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

using archivitest::conto;
using archivitest::piano;
using importa::messaggitest::testi;

// Taken once for the whole run: the year added to the archives and the one the tests look under
// stay the same even if the date changes meanwhile.
const QString anno = QString::number(QDate::currentDate().year());

// Every test starts from the same archives: company "AB", two forms of payment and one year whose
// counter stands at 57, so the first code given is 00058. The windows are real; only the end of
// the program and the handling of each registration window are replaced, through hooks that
// outlive a window and so have to be set and cleared here.
class Importazione : public testsupport::DataFolderTest {
protected:
    // The base's set-up comes first, since folder() is asked straight after it and all the
    // archives go there.
    void SetUp() override {
        DataFolderTest::SetUp();
        cartella = QString::fromStdString(folder());
        archivitest::aggiungiazienda(cartella, QStringLiteral("AB"), QStringLiteral("Studio AB"));
        archivitest::aggiungipagamenti(cartella, {QStringLiteral("Bonifico 30 gg"),
                                                  QStringLiteral("Rimessa diretta a vista")});
        archivitest::aggiungianno(cartella, anno, QStringLiteral("AB"), 57);
        // In place of ending the process, termina() adds one to a counter. The function holds this
        // fixture's address, so TearDown has to take it away.
        importa::impostaterminazione([this] { ++terminazioni; });
        importa::impostaattesaconto(1, 50);
        FormImportazione::sceltafile = nullptr;
        importa::chiedipassword = nullptr;
        FormImportazione::primadimostrare = nullptr;
    }
    // The hooks hold the address of a fixture about to be destroyed: they are cleared before the
    // base's part, and the wait is set to 100 and 10000 for whatever runs next in this process.
    void TearDown() override {
        FormImportazione::primadimostrare = nullptr;
        importa::chiedipassword = nullptr;
        importa::impostaterminazione(nullptr);
        importa::impostaattesaconto(100, 10000);
        DataFolderTest::TearDown();
    }

    // The workbook has two sheets, "Clienti" with two rows of data and "Vuoto" with none. The name
    // is joined to cartella with no separator added. EXPECT is used because an ASSERT cannot stand
    // in a function that returns a value.
    QString scrivifoglio() {
        const QString file = cartella + QStringLiteral("clienti.xls");
        EXPECT_TRUE(testsupport::libroclienti(file));
        return file;
    }

    // The window connected to the file, the table chosen, the company "AB" and its year.
    void prepara(FormImportazione& f, bool excel, const QString& file, const QString& tabella) {
        (excel ? f.option11 : f.Option10)->click();
        f.text99->setText(file);
        f.connetti();
        // findText gives -1 for a name that is not in the list, and the list is then left with
        // nothing chosen: a wrong table name shows up later as a refusal, not here.
        f.combo1->setCurrentIndex(f.combo1->findText(tabella));
        // The index alone is not relied on to read the table: the window's own step is called
        // after it, here and in the tests below.
        f.sceglitabella();
        f.combo5->setCurrentIndex(f.combo5->findText(QStringLiteral("Studio AB")));
        f.sceglizienda();
        // Connecting leaves a message of its own. It is dropped here, so that a test's testi()
        // holds only what comes after prepara.
        importa::messaggitest::pulisci();
    }

    // Each registration window: what it showed on load, then the action on it.
    struct Mostrata {
        // Copies of the texts, since the window is gone by the time the test checks them.
        QString nome, indirizzo, citta, piva, email, pagamento;
    };
    // To be called before ok(), which opens the windows one after the other and returns when they
    // are done. A later call replaces the action but keeps the windows already collected in
    // finestre. The action is held by value, so it may be a temporary of the caller.
    void azione(std::function<void(RegistrazioneImportata*)> fai) {
        FormImportazione::primadimostrare = [this, fai](RegistrazioneImportata* w) {
            // The texts are taken here, before fai can change them, so they are what the import
            // itself put in the boxes.
            finestre.push_back({w->text1->text(), w->text3->text(), w->text5->text(),
                                w->TEXT7->text(), w->text30->text(), w->combo1->currentText()});
            // The window is not shown yet: a timer of zero puts the action off until events are
            // handled, when the window is waiting for its user. With w as the timer's context, the
            // action is dropped if the window is destroyed first.
            QTimer::singleShot(0, w, [w, fai] {
                fai(w);
                if (w->isVisible()) w->done(QDialog::Rejected); // never leave the test waiting
            });
        };
    }

    QString cartella;
    // How many times the end of the program was asked for in this test.
    int terminazioni = 0;
    // In the order the windows came up, which is that of the rows, including those that were then
    // not registered.
    std::vector<Mostrata> finestre;
};

// The whole path once, step by step without prepara: connect, choose the table, the company and
// its year, map the columns, register both rows, then look in the archives.
TEST_F(Importazione, ExcelSheetBecomesClientsUnderTheNextCodes) {
    const importa::messaggitest::Ambito ambito;
    FormImportazione f(cartella);
    (f.option11)->click();
    f.text99->setText(scrivifoglio());
    f.connetti();
    EXPECT_EQ(testi(), QStringList{QStringLiteral("Connessione effettuata")});
    ASSERT_EQ(f.combo1->count(), 2);
    EXPECT_EQ(f.combo1->itemText(0), QStringLiteral("Clienti"));
    EXPECT_EQ(f.combo1->itemText(1), QStringLiteral("Vuoto"));
    f.combo1->setCurrentIndex(0);
    f.sceglitabella();
    QStringList intestazioni;
    // Each heading carries its column's number, counted from 1: the same number that is typed in
    // the FF boxes.
    for (int c = 0; c < f.Grid1->columnCount(); ++c)
        intestazioni << f.Grid1->intestazione(c);
    EXPECT_EQ(intestazioni,
              (QStringList{"(1) Nome", "(2) Indirizzo", "(3) Città", "(4) P.IVA", "(5) Email"}));
    // The row of headings is not counted among the rows to import.
    EXPECT_EQ(f.Grid1->rowCount(), 2);
    f.combo5->setCurrentIndex(f.combo5->findText(QStringLiteral("Studio AB")));
    f.sceglizienda();
    EXPECT_EQ(f.combo4->currentText(), anno);

    // The index of FF is the field, its value the column that fills it, from 1, with 0 for none.
    // So FF[7] at 4 puts column "(4) P.IVA" in the VAT number; the captions of the fields are
    // listed in the last test.
    f.FF[1]->setValue(1);
    f.FF[3]->setValue(2);
    f.FF[4]->setValue(3);
    f.FF[7]->setValue(4);
    f.FF[11]->setValue(5);
    importa::messaggitest::pulisci();
    azione([](RegistrazioneImportata* w) { w->registra(); });
    f.ok();
    // An ASSERT, because the lines below index the vector, and reading past its end is undefined.
    ASSERT_EQ(finestre.size(), 2u);
    EXPECT_EQ(finestre[0].nome, QStringLiteral("Studio Bianchi & C."));
    EXPECT_EQ(finestre[0].indirizzo, QStringLiteral("Via Roma 12"));
    EXPECT_EQ(finestre[0].citta, QStringLiteral("Forlì"));
    EXPECT_EQ(finestre[0].piva, QStringLiteral("01404480202"));
    EXPECT_EQ(finestre[0].email, QStringLiteral("info@bianchi.it"));
    // No column was mapped to the payment: the window proposes this one by itself, the second of
    // the two added in SetUp.
    EXPECT_EQ(finestre[0].pagamento, QStringLiteral("Rimessa diretta a vista"));
    EXPECT_EQ(testi(), QStringList{QStringLiteral("Importazione terminata")});

    const auto conti = piano(cartella, anno, QStringLiteral("AB"));
    ASSERT_EQ(conti.size(), 2u);
    // The counter stood at 57, so the first row takes 57 + 1, written with five digits.
    const RecPc& primo = conti.at(QStringLiteral("00058"));
    EXPECT_EQ(primo.descrizione, QStringLiteral("Studio Bianchi & C."));
    EXPECT_EQ(primo.citta, QStringLiteral("Forlì"));
    EXPECT_EQ(primo.partita_iva, QStringLiteral("01404480202"));
    EXPECT_EQ(primo.email, QStringLiteral("info@bianchi.it"));
    EXPECT_EQ(primo.mastro, QStringLiteral("00001"));
    EXPECT_EQ(primo.tipo, QStringLiteral("c"));
    // The full code is the mastro followed by the account's code: 00001 and 00058.
    EXPECT_EQ(primo.codice_completo, QStringLiteral("0000100058"));
    EXPECT_EQ(primo.pagamento, QStringLiteral("Rimessa diretta a vista"));
    // None of the twelve fields that can be mapped concerns a birth, so these have to be stored
    // empty.
    EXPECT_TRUE(primo.data_nascita.isEmpty());
    EXPECT_TRUE(primo.comune_nascita.isEmpty());
    EXPECT_TRUE(primo.provincia_nascita.isEmpty());
    EXPECT_EQ(conti.at(QStringLiteral("00059")).descrizione, QStringLiteral("Rossi Mario"));
    EXPECT_EQ(conti.at(QStringLiteral("00059")).codice_completo, QStringLiteral("0000100059"));
    // The counter keeps the last code given: 57 and two rows make 59.
    EXPECT_EQ(conto(cartella, anno, QStringLiteral("AB")), 59);
}

TEST_F(Importazione, ATakenCodeMovesToTheNext) {
    const importa::messaggitest::Ambito ambito;
    // 00058 is the code the first row would get after the counter's 57. With it taken, the rows go
    // to 00059 and 00060, and the account already there keeps its name.
    archivitest::aggiungiconto(cartella, anno, QStringLiteral("AB"), QStringLiteral("00058"),
                               archivitest::connome(QStringLiteral("Già qui")));
    FormImportazione f(cartella);
    prepara(f, true, scrivifoglio(), QStringLiteral("Clienti"));
    f.FF[1]->setValue(1);
    azione([](RegistrazioneImportata* w) { w->registra(); });
    f.ok();
    const auto conti = piano(cartella, anno, QStringLiteral("AB"));
    ASSERT_EQ(conti.size(), 3u);
    EXPECT_EQ(conti.at(QStringLiteral("00058")).descrizione, QStringLiteral("Già qui"));
    EXPECT_EQ(conti.at(QStringLiteral("00059")).descrizione, QStringLiteral("Studio Bianchi & C."));
    EXPECT_EQ(conti.at(QStringLiteral("00060")).descrizione, QStringLiteral("Rossi Mario"));
    // The counter ends on the last code really used, 60, not on 57 plus the two rows.
    EXPECT_EQ(conto(cartella, anno, QStringLiteral("AB")), 60);
}

// The checks of ok() are met in their order: table, company, year, column of the name, range of
// the columns. Each step supplies what the refusal before it asked for, so that the next one is
// reached.
TEST_F(Importazione, RefusalsWriteNothing) {
    const importa::messaggitest::Ambito ambito;
    const QString file = scrivifoglio();
    {
        FormImportazione f(cartella);
        f.ok();
        EXPECT_EQ(testi(), QStringList{QStringLiteral("Non è stata selezionata la tabella")});
        f.option11->click();
        f.text99->setText(file);
        f.connetti();
        f.combo1->setCurrentIndex(0);
        f.sceglitabella();
        importa::messaggitest::pulisci();
        f.ok();
        EXPECT_EQ(testi(), QStringList{QStringLiteral("Non è stata selezionata l'azienda")});
        // Added only now, for the window built below to find in its list: a company with no year,
        // needed to get past the company's check and stop at the year's.
        archivitest::aggiungiazienda(cartella, QStringLiteral("CD"), QStringLiteral("Senza anni"));
    }
    FormImportazione f(cartella);
    f.option11->click();
    f.text99->setText(file);
    f.connetti();
    f.combo1->setCurrentIndex(0);
    f.sceglitabella();
    f.combo5->setCurrentIndex(f.combo5->findText(QStringLiteral("Senza anni")));
    f.sceglizienda();
    // With no year to offer the list stays empty, and that is what ok() refuses next.
    EXPECT_EQ(f.combo4->count(), 0);
    importa::messaggitest::pulisci();
    f.ok();
    EXPECT_EQ(testi(), QStringList{QStringLiteral("Non è stato selezionato l'anno")});

    // Company and year are good from here on, so the refusals that follow can only be about the
    // columns.
    f.combo5->setCurrentIndex(f.combo5->findText(QStringLiteral("Studio AB")));
    f.sceglizienda();
    // No window is expected. Should one open, it is recorded in finestre and closed, and the test
    // fails instead of waiting for ever.
    azione([](RegistrazioneImportata* w) { w->registra(); });
    struct Caso {
        int colonna1, colonna12;
        QString messaggio;
    };
    // The first case has no column for the name. The second has one, but asks for column 6 of a
    // sheet that has five, the first number out of range.
    const Caso casi[] = {
        {0, 0,
         QStringLiteral("Non è stata inserita la colonna per la Ragione sociale. Senza questo "
                        "dato non è possibile effettuare l'importazione.")},
        {1, 6, QStringLiteral("E' stato inserito un valore di colonna errato")},
    };
    for (const Caso& c : casi) {
        importa::messaggitest::pulisci();
        f.FF[1]->setValue(c.colonna1);
        f.FF[12]->setValue(c.colonna12);
        f.ok();
        EXPECT_EQ(testi(), QStringList{c.messaggio});
    }
    EXPECT_TRUE(finestre.empty());

    // A sheet without data rows shows nothing.
    f.combo1->setCurrentIndex(1);
    // The sheet "Vuoto" follows "Clienti" in the list, hence index 1.
    f.sceglitabella();
    EXPECT_EQ(f.Grid1->rowCount(), 0);
    importa::messaggitest::pulisci();
    // The last case left 6 here: back to none, so that a refused column cannot be what stops the
    // import. FF[1] still holds 1.
    f.FF[12]->setValue(0);
    f.ok();
    // With no rows there is not even the closing message.
    EXPECT_TRUE(testi().isEmpty());
    EXPECT_TRUE(finestre.empty());
    EXPECT_TRUE(piano(cartella, anno, QStringLiteral("AB")).empty());
    // None of the attempts above used up a code.
    EXPECT_EQ(conto(cartella, anno, QStringLiteral("AB")), 57);
}

TEST_F(Importazione, AFileOfAnotherKindIsRefusedWithItsText) {
    const importa::messaggitest::Ambito ambito;
    const QString falso = cartella + QStringLiteral("falso.mdb");
    QFile file(falso);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("questo non è un database");
    // Closed before it is read, so that no byte is still waiting in the buffer.
    file.close();
    for (bool excel : {false, true}) {
        // The same file is tried as an Access database and as a workbook, each time in a new
        // window.
        FormImportazione f(cartella);
        (excel ? f.option11 : f.Option10)->click();
        f.text99->setText(falso);
        importa::messaggitest::pulisci();
        f.connetti();
        // An ASSERT, since the first message is indexed below.
        ASSERT_EQ(importa::messaggitest::mostrati().size(), 1u);
        EXPECT_EQ(importa::messaggitest::mostrati()[0].titolo, QStringLiteral("Errore"));
        EXPECT_EQ(importa::messaggitest::mostrati()[0].stile, 48);
        EXPECT_TRUE(testi()[0].contains(QStringLiteral("falso.mdb")));
        EXPECT_EQ(f.combo1->count(), 0);
    }
    // No path at all: told what is missing.
    for (const QString& vuoto : {QString(), QStringLiteral("  ")}) {
        // A path of blanks alone is treated as no path. The window is new each time, so the one
        // message can only come from this attempt.
        FormImportazione f(cartella);
        f.text99->setText(vuoto);
        importa::messaggitest::pulisci();
        f.connetti();
        EXPECT_EQ(testi(),
                  QStringList{"Non è stato indicato il file da cui importare: scriverne il "
                              "percorso o sceglierlo con Sfoglia"});
        EXPECT_EQ(f.combo1->count(), 0);
    }
}

TEST_F(Importazione, AccessCustomersOfTheSampleDatabase) {
    const importa::messaggitest::Ambito ambito;
    const QString nwind = campioneaccess::percorso();
    FormImportazione f(cartella);
    // Neither option is clicked: a new window reads Access databases.
    f.text99->setText(nwind);
    f.connetti();
    QStringList tabelle;
    for (int i = 0; i < f.combo1->count(); ++i)
        tabelle << f.combo1->itemText(i);
    // Sorted, because the order in which the tables are listed is not what is being checked.
    tabelle.sort();
    EXPECT_EQ(tabelle, (QStringList{"Categories", "Customers", "Employees", "Order Details",
                                    "Orders", "Products", "Shippers", "Suppliers"}));
    f.combo1->setCurrentIndex(f.combo1->findText(QStringLiteral("Customers")));
    f.sceglitabella();
    ASSERT_EQ(f.Grid1->columnCount(), 11);
    EXPECT_EQ(f.Grid1->intestazione(0), QStringLiteral("(1) CustomerID"));
    EXPECT_EQ(f.Grid1->intestazione(10), QStringLiteral("(11) Fax"));
    EXPECT_EQ(f.Grid1->rowCount(), 91);
    f.combo5->setCurrentIndex(f.combo5->findText(QStringLiteral("Studio AB")));
    f.sceglizienda();
    f.FF[1]->setValue(2); // CompanyName
    f.FF[3]->setValue(5); // Address
    f.FF[4]->setValue(6); // City
    f.FF[6]->setValue(8); // PostalCode
    // The first three rows registered, then the program ended from the fourth window.
    int n = 0;
    azione([&n](RegistrazioneImportata* w) {
        if (++n <= 3) return w->registra();
        // The answer is queued before termina(), which asks for confirmation and takes it from
        // there.
        importa::messaggitest::accoda(importa::RispostaSi);
        w->termina();
    });
    importa::messaggitest::pulisci();
    f.ok();
    // Three registered and the fourth, which was shown but ended the program.
    EXPECT_EQ(finestre.size(), 4u);
    EXPECT_EQ(terminazioni, 1);
    EXPECT_FALSE(testi().contains(QStringLiteral("Importazione terminata")));
    const auto conti = piano(cartella, anno, QStringLiteral("AB"));
    ASSERT_EQ(conti.size(), 3u);
    // The second row, with code 57 + 2. Its name is stored as the 30 characters that the window
    // let through.
    const RecPc& secondo = conti.at(QStringLiteral("00059"));
    // Cut to the width of the name box.
    EXPECT_EQ(secondo.descrizione, QStringLiteral("Ana Trujillo Emparedados y hel"));
    EXPECT_EQ(secondo.indirizzo, QStringLiteral("Avda. de la Constitución 2222"));
    EXPECT_EQ(secondo.citta, QStringLiteral("México D.F."));
    // The postal code is handled as text, so its leading zero is kept.
    EXPECT_EQ(secondo.cap, QStringLiteral("05021"));
    EXPECT_EQ(conti.at(QStringLiteral("00058")).citta, QStringLiteral("Berlin"));
    // Three codes used, 57 + 3: the window that was closed by the end of the program took none.
    EXPECT_EQ(conto(cartella, anno, QStringLiteral("AB")), 60);
    // A flag outside the window, which neither SetUp nor TearDown touches: it is cleared here so
    // that the end asked for in this test is not seen by the next ones.
    importa::programmaterminato = false;
}

// A table refused after another was shown: nothing of that one is left to be imported for it.
TEST_F(Importazione, ARefusedTableLeavesNothingToImport) {
    const importa::messaggitest::Ambito ambito;
    FormImportazione f(cartella);
    // In this copy "Customers" can still be read in full while "Order Details" cannot, which gives
    // a good table and a refused one in the same connection.
    prepara(f, false,
            campioneaccess::cambiato(cartella, QStringLiteral("danneggiato.mdb"),
                                     campioneaccess::perdeduerighe),
            QStringLiteral("Customers"));
    ASSERT_EQ(f.Grid1->rowCount(), 91);
    // A valid name column, left as it is for the whole test: the refusal below is then for the
    // missing table, not for the column.
    f.FF[1]->setValue(2);
    f.combo1->setCurrentIndex(f.combo1->findText(QStringLiteral("Order Details")));
    f.sceglitabella();
    ASSERT_EQ(testi().size(), 1u);
    EXPECT_TRUE(testi()[0].startsWith(QStringLiteral("Impossibile leggere la tabella Order "
                                                     "Details")));
    EXPECT_EQ(f.Grid1->columnCount(), 0);
    // A cell outside the emptied grid reads as an empty text.
    EXPECT_EQ(f.Grid1->testo(0, 1), QString());
    importa::messaggitest::pulisci();
    azione([](RegistrazioneImportata* w) { w->registra(); });
    f.ok();
    EXPECT_EQ(testi(), QStringList{QStringLiteral("Non è stata selezionata la tabella")});
    EXPECT_TRUE(finestre.empty());
    EXPECT_TRUE(piano(cartella, anno, QStringLiteral("AB")).empty());

    // Company, year and FF[1] are not set again: the refused table cleared the data but not the
    // other choices, and the connection still serves the good one.
    f.combo1->setCurrentIndex(f.combo1->findText(QStringLiteral("Customers")));
    f.sceglitabella();
    importa::messaggitest::pulisci();
    // Read again, its first row is shown; the program ended there.
    azione([](RegistrazioneImportata* w) {
        importa::messaggitest::accoda(importa::RispostaSi);
        w->termina();
    });
    f.ok();
    ASSERT_EQ(finestre.size(), 1u);
    EXPECT_EQ(finestre[0].nome, QStringLiteral("Alfreds Futterkiste"));
    importa::programmaterminato = false;
}

// What reaches this process's error output while fai runs.
QByteArray erroriduranti(const std::function<void()>& fai) {
    // The descriptor itself is redirected, not the stream: what a C library prints is caught too,
    // and so is what a child process started meanwhile writes to the descriptor it inherits.
    QTemporaryFile raccolta;
    EXPECT_TRUE(raccolta.open());
    // What was already waiting in the stream goes to the real error output, or it would be counted
    // as written by fai.
    fflush(stderr);
    const int salvato = dup(STDERR_FILENO);
    dup2(raccolta.handle(), STDERR_FILENO);
    fai();
    // Flushed again before the descriptor is put back, so that what fai left in the buffer still
    // lands in the file.
    fflush(stderr);
    dup2(salvato, STDERR_FILENO);
    // Without this, each call would leave one more descriptor open.
    close(salvato);
    // The duplicated descriptor shares the file's position, which the writes moved to the end:
    // back to the start before reading.
    raccolta.seek(0);
    return raccolta.readAll();
}

TEST_F(Importazione, ATruncatedAccessDatabaseIsRefusedAtOnce) {
    const importa::messaggitest::Ambito ambito;
    QFile campione(campioneaccess::percorso());
    ASSERT_TRUE(campione.open(QIODevice::ReadOnly));
    const QByteArray intero = campione.readAll();
    // The cuts below are chosen on this exact sample, 756 pages of 2048 bytes. With another size
    // they would fall elsewhere and test something else.
    ASSERT_EQ(intero.size(), 756 * 2048);
    // Cut inside a page; cut by 8 KB; four tables of eight left; and three cuts at a page's
    // end where the library reads the catalogue for ever, with warnings or without.
    const struct {
        const char* caso;
        // The bytes kept, not those removed. 1,400,000 is 683 whole pages and 1,216 bytes of the
        // next; 8 KB less leaves 752 pages, 256 KB less 628.
        qsizetype byte;
    } casi[] = {{"1,400,000 bytes", 1400000},
                {"8 KB less", intero.size() - 8192},
                {"256 KB less", intero.size() - 262144},
                {"736 pages", 736 * 2048},
                {"744 pages", 744 * 2048},
                {"747 pages", 747 * 2048}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const QString tagliato = cartella + QStringLiteral("tagliato.mdb");
        QFile file(tagliato);
        // The name is the same for all the cases, so the file is emptied first: the 628 pages come
        // after 752, and the tail of the longer copy would otherwise remain.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(intero.left(c.byte));
        file.close();
        FormImportazione f(cartella);
        f.text99->setText(tagliato);
        importa::messaggitest::pulisci();
        // The refusal has to come through the window alone, with nothing written to the error
        // output.
        EXPECT_EQ(erroriduranti([&f] { f.connetti(); }), QByteArray());
        ASSERT_EQ(importa::messaggitest::mostrati().size(), 1u) << testi().join('|').toStdString();
        EXPECT_EQ(importa::messaggitest::mostrati()[0].titolo, QStringLiteral("Errore"));
        EXPECT_EQ(importa::messaggitest::mostrati()[0].stile, 48);
        // The message gives the file's name without its folder.
        EXPECT_EQ(testi()[0], QStringLiteral("Il file tagliato.mdb non è un database Access "
                                             "leggibile."));
        EXPECT_EQ(f.combo1->count(), 0);
    }
}

TEST_F(Importazione, SharedExcelSampleReadsNumbersAsDigits) {
    // The source is read directly, with no window: true asks for a workbook, as false does for an
    // Access database.
    const auto sorgente = aprisorgente(
        true,
        QString::fromStdString((testsupport::oraclesDir() / "excel" / "clienti.xls").string()));
    EXPECT_EQ(sorgente->tabelle(), (QStringList{"Clienti", "Fornitori"}));
    const TabellaSorgente t = sorgente->leggi(QStringLiteral("Clienti"));
    EXPECT_EQ(t.intestazioni.value(3), QStringLiteral("Città"));
    // An ASSERT, since rows up to the fifth are indexed below.
    ASSERT_EQ(t.righe.size(), 5);
    EXPECT_EQ(t.righe[3][0], QStringLiteral("Società Agricola L'Olmo s.s."));
    EXPECT_EQ(t.righe[0][5], QStringLiteral("01404480202"));
    EXPECT_EQ(t.righe[4][2], QStringLiteral("47121")); // stored as a number
    // A table that does not exist is an error, not an empty table.
    EXPECT_THROW(sorgente->leggi(QStringLiteral("Manca")), ErroreSorgente);
}

TEST_F(Importazione, AnExcelSheetsFormulasBringTheirLastValues) {
    const importa::messaggitest::Ambito ambito;
    const QString file = cartella + QStringLiteral("formule.xls");
    ASSERT_TRUE(testsupport::libroformule(file, true));
    const auto sorgente = aprisorgente(true, file);
    EXPECT_EQ(sorgente->tabelle(), (QStringList{"Vuoto", "Formule"}));
    const TabellaSorgente t = sorgente->leggi(QStringLiteral("Formule"));
    // The first row gives the headings even when it holds numbers, which become their digits.
    EXPECT_EQ(t.intestazioni, (QStringList{"2", "6"}));
    QStringList b;
    // The second column of each row; value() gives an empty text where a row is shorter, instead
    // of reading out of range.
    for (const QStringList& riga : t.righe)
        b << riga.value(1);
    // A text, a number and an error, which comes as the text of its code. The last one is empty
    // because its value could not be read, and it is the cell that the message below counts.
    EXPECT_EQ(b, (QStringList{"Città", "1", "#DIV/0!", ""}));
    EXPECT_TRUE(sorgente->leggi(QStringLiteral("Vuoto")).righe.isEmpty());
    // The one value the file does not hold is told when the sheet is chosen.
    FormImportazione finestra(cartella);
    finestra.option11->click();
    finestra.text99->setText(file);
    finestra.connetti();
    // The message of the connection is dropped, so that only the one about the formula is left to
    // compare.
    importa::messaggitest::pulisci();
    finestra.combo1->setCurrentIndex(finestra.combo1->findText(QStringLiteral("Formule")));
    finestra.sceglitabella();
    EXPECT_EQ(testi(), (QStringList{"Una cella con formula è rimasta vuota: il suo valore non si "
                                    "è potuto leggere dal file."}));
}

} // namespace

namespace {

// The bus reads each box by its own caption: the file box and the three lists (empty until a
// database is connected) by the caption above them, each column box by the field it takes,
// not by the frame's title.
TEST_F(Importazione, EveryBoxIsReadByItsOwnCaption) {
    // Nothing is connected, so the lists are empty and a name cannot come from what they contain.
    FormImportazione f(cartella);
    f.show();
    std::vector<std::pair<QWidget*, QString>> caselle = {
        {f.text99, QStringLiteral("Connessione al Database dal quale importare i dati")},
        {f.combo1, QStringLiteral("Tabella dati da importare")},
        {f.combo5, QStringLiteral("Azienda di Tarvo  Contabilità professionisti")},
        {f.combo4, QStringLiteral("Anno lavoro")}};
    // The captions in the order of the boxes from FF[1], exactly as the window has them, the space
    // at the end of the second included.
    const char* const campi[] = {
        "Ragione sociale", "2° riga ragione soc. ", "Indirizzo", "Città", "Provincia", "CAP",
        "Partita iva",     "Codice fiscale",        "Telefono",  "Fax",   "Email",     "Note"};
    // The boxes count from 1 and the array from 0: FF[1] goes with campi[0], "Ragione sociale",
    // and FF[12] with campi[11], "Note".
    for (int i = 1; i <= 12; ++i)
        caselle.emplace_back(f.FF[static_cast<size_t>(i)], QString::fromUtf8(campi[i - 1]));
    for (const auto& [casella, didascalia] : caselle) {
        SCOPED_TRACE(casella->objectName().toStdString());
        EXPECT_EQ(testsupport::nomeaccessibile(casella), didascalia);
        // The caption must also be among those tied to the box, which may be more than one,
        // besides being its name.
        EXPECT_TRUE(testsupport::didascalieaccessibili(casella).contains(didascalia));
    }
}

} // namespace
