// The working copy: its eight files byte by byte, the round trip through the window, the
// questions and the refusals.
#include "common/insiemefile.h"
#include "common/messaggio.h"
#include "elenco.h"
#include "support/sistemafile.h"
#include "support/tenuto.h"
#include "vatlist/ELENCO.h"
#include "vatlist/copialavoro.h"
#include "vatlist/dichiarante.h"
#include "vatlist/listaoperazioni.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cerrno>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sys/stat.h>

namespace {

// Fixture for saving (command52) and reopening (command51) the window's data. Message boxes don't
// stop these tests: answers are queued with messaggiotest::accoda before the click that asks, and
// the texts shown are read back afterwards. A question must therefore have its answer queued
// first, and pulisci goes before accoda when a test wants only the messages of its next step.
class CopiaLavoro : public Spesometro {
protected:
    void SetUp() override {
        Spesometro::SetUp();
        // Set after the base SetUp, so nothing done there can overwrite it. The file names spelled
        // out in these tests carry 2015 with this value at 2016, so changing one means changing
        // the others.
        edizioneelenco = 2016;
    }
    // Showing the window and draining the event queue lets the work tied to show and layout events
    // finish before a test touches a widget. The caller owns the window, and dropping the pointer
    // destroys it.
    static std::unique_ptr<ELENCO> apri() {
        auto f = std::make_unique<ELENCO>();
        f->show();
        QApplication::processEvents();
        return f;
    }
    // The marker keeps a file that cannot be opened apart from an empty one, which matters because
    // an empty list is saved as a file of zero bytes. A folder in the file's place also gives the
    // marker, since QFile cannot open it.
    static QByteArray contenuto(const char* nome) {
        QFile f(cartelladati + QString::fromLatin1(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(manca)");
    }
    // Replaces the whole file, as WriteOnly truncates it. A failed ASSERT here leaves only this
    // helper, so the calling test records the failure but runs on.
    static void scrivi(const char* nome, const QByteArray& byte) {
        QFile f(cartelladati + QString::fromLatin1(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(byte);
    }
    // Keyed by name, so that one comparison of two snapshots covers the whole set and shows a file
    // that changed or vanished.
    static std::map<QString, QByteArray> tuttiifile() {
        std::map<QString, QByteArray> m;
        for (const char* n : {"SPG2015AB.dat", "SP12015AB.dat", "SP22015AB.dat", "SP32015AB.dat",
                              "SP42015AB.dat", "SP52015AB.dat", "SP62015AB.dat", "SP72015AB.dat"})
            m[QString::fromLatin1(n)] = contenuto(n);
        return m;
    }
    // Pads the cells with empty strings up to the list's column count, so a test writes only the
    // leading cells it cares about. The list is taken by value, which leaves the caller's copy
    // alone.
    static RigaOperazione riga(Lista l, const QString& conto, QStringList celle) {
        while (celle.size() < static_cast<qsizetype>(colonne(l).size()))
            celle << QString();
        return {celle, conto};
    }
    // Rows in every list: collected, typed, with "&", empty cells and leading blanks.
    static void righeprova(ELENCO& f) {
        f.XPLV1->aggiungi(riga(Lista::FattureEmesse, "00030",
                               {"Bar && Caffe", "01404480202", "", "15/03/2015", "12", "1234",
                                "271", "", "", "A - Autovetture", "1"}));
        // A typed row has no account code. The two leading blanks of the name must survive the
        // file, so a reader that trimmed its lines would fail the round trip.
        f.XPLV1->aggiungi(riga(Lista::FattureEmesse, "",
                               {"  Rossi", "", "RSSMRA80A01H501U", "16/03/2015", "13", "5", "1"}));
        f.FXPLV1->aggiungi(riga(Lista::FattureRicevute, "00010",
                                {"Alfa && Beta Srl", "00618280499", "10/01/2015", "100", "22", "",
                                 "X", "", "1", "F-12"}));
        f.XPLV2->aggiungi(
            riga(Lista::NoteEmesse, "00021",
                 {"Bianchi Srl", "00520800319", "", "20/02/2015", "5", "-200", "-44", "1"}));
        // This row has an account code on purpose: it is the one value that does not come back
        // from the files, and the round trip test checks for exactly that.
        f.XPLV6->aggiungi(
            riga(Lista::NoteRicevute, "00010",
                 {"Alfa && Beta Srl", "00618280499", "12/01/2015", "-100", "-22", "2", "NC-3"}));
        f.XPLV7->aggiungi(
            riga(Lista::Residenti, "", {" ", "RSSMRA80A01H501U", "20/06/2015", "4500", ""}));
        f.XPLV8->aggiungi(riga(Lista::NonResidenti, "",
                               {"Müller && Co", "Hauptstr. 1 ", "Berlin", "094", "", "", "", "", "",
                                "", "15/09/2015", "inv-7", "800", "0", "C - Altri veicoli"}));
        f.XPLV9->aggiungi(riga(Lista::AcquistiNonResidenti, "",
                               {" ", "", "", "", "Smith", "John", "01/01/1970", "London", "EE",
                                "031", "GB123", "01/10/2015", "9", "50", "0"}));
    }
};

TEST_F(CopiaLavoro, TheWindowAsItOpensWritesItsHeaderAndSevenEmptyFiles) {
    auto f = apri();
    // No answer is queued, because with no saved files yet the save asks nothing.
    f->command52->click();
    EXPECT_EQ(messaggiotest::testi(), QStringList{"Operazione effettuata"});
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 64);
    QByteArray attesa = "True\r\nFalse\r\n00595000217\r\n00595000217\r\nStudio AB\r\n"
                        "\r\n\r\n\r\n\r\n\r\n__/__/____\r\n\r\n\r\n0\r\n\r\n\r\n\r\n";
    // One line for each number from 18 to 34, so 17 lines of "-1", the index Qt gives a combo box
    // with nothing chosen. With the 17 lines above, the header has 34 lines: 85 bytes plus 17
    // times 4 makes the 153 checked below.
    for (int i = 18; i <= 34; ++i)
        attesa += "-1\r\n";
    EXPECT_EQ(contenuto("SPG2015AB.dat"), attesa);
    EXPECT_EQ(attesa.size(), 153);
    for (const char* n : {"SP12015AB.dat", "SP22015AB.dat", "SP32015AB.dat", "SP42015AB.dat",
                          "SP52015AB.dat", "SP62015AB.dat", "SP72015AB.dat"})
        EXPECT_EQ(contenuto(n), QByteArray()) << n;
    // No temporary file may stay beside the header once the save has succeeded.
    EXPECT_FALSE(QFile::exists(cartelladati + "SPG2015AB.dat.tmp"));
}

TEST_F(CopiaLavoro, ListFilesHoldOneBlockPerRow) {
    auto f = apri();
    f->XPLV1->aggiungi(riga(Lista::FattureEmesse, "00030",
                            {"Bar && Caffe", "01404480202", "", "15/03/2015", "12", "1234", "271",
                             "", "", "A - Autovetture", "1"}));
    f->XPLV7->aggiungi(
        riga(Lista::Residenti, "", {" ", "RSSMRA80A01H501U", "20/06/2015", "4500", ""}));
    f->command52->click();
    const QByteArray sp1 = contenuto("SP12015AB.dat");
    // The account code comes first, then the cells in column order, one per line and each ended by
    // CR LF. Empty cells still take a line, since a row is found again only by counting lines. The
    // doubled "&" is written as it was given.
    EXPECT_EQ(sp1, "00030\r\nBar && Caffe\r\n01404480202\r\n\r\n15/03/2015\r\n12\r\n1234\r\n271\r\n"
                   "\r\n\r\nA - Autovetture\r\n1\r\n\r\n\r\n");
    EXPECT_EQ(sp1.size(), 91);
    const QByteArray sp5 = contenuto("SP52015AB.dat");
    // This list's block opens with the name, here a single blank, and not with an account code.
    // Its 7 lines include the empty ones at the end.
    EXPECT_EQ(sp5, " \r\nRSSMRA80A01H501U\r\n20/06/2015\r\n4500\r\n\r\n\r\n\r\n");
    EXPECT_EQ(sp5.size(), 45);
    // Block heights are part of the file format: a reader with another height would shift every
    // row after the first. A list absent from this map would get 0 from operator[] and fail too.
    for (Lista l : tutteleliste)
        EXPECT_EQ(righeblocco(l), (std::map<Lista, int>{{Lista::FattureEmesse, 14},
                                                        {Lista::FattureRicevute, 14},
                                                        {Lista::NoteEmesse, 11},
                                                        {Lista::NoteRicevute, 10},
                                                        {Lista::Residenti, 7},
                                                        {Lista::NonResidenti, 17},
                                                        {Lista::AcquistiNonResidenti, 17}}[l]));
}

TEST_F(CopiaLavoro, SavedAndOpenedAgainTheWindowComesBackWhole) {
    auto f = apri();
    righeprova(*f);
    PannelloDichiarante& p = *f->Picture1;
    // Choosing the second option switches which boxes are enabled. The checks after reopening
    // expect text500 enabled and text3 disabled, so loading has to restore that state along with
    // the texts.
    p.Option2->click();
    p.text500->setText("Rossi");
    p.text501->setText(" Mario ");
    p.text502->setText("01021980");
    p.text1xx->setText("691000");
    p.Combo500->setCurrentIndex(1);
    p.combo2->setCurrentIndex(1);
    f->Combo1A[0]->setCurrentIndex(f->Combo1A[0]->findText("08"));
    f->ComboY2->setCurrentIndex(f->ComboY2->findText("17"));
    // Focus is given and the events are handled before the digits are set, so whatever the box
    // does on receiving focus is over by then. The header must then hold "05052015" as 05/05/2015,
    // at index 16, its seventeenth line.
    p.text9->setFocus();
    QApplication::processEvents();
    p.text9->setText("05052015");
    p.Text9b->setText("studio@esempio.it");
    p.Text8->setText("123");
    const DatiElenco prima = f->dati();
    const QStringList testata = f->testatacopia();
    EXPECT_EQ(testata[16], "05/05/2015");
    // Alignments are collected separately because they belong to the tree items and are not part
    // of what dati() is compared on. The order is list, row, column, and the second collection
    // below must follow the same one.
    std::vector<std::vector<int>> allineamenti;
    for (Lista l : tutteleliste)
        for (int r = 0; r < f->lista(l)->topLevelItemCount(); ++r) {
            std::vector<int> a;
            for (int c = 0; c < f->lista(l)->columnCount(); ++c)
                a.push_back(int(f->lista(l)->topLevelItem(r)->textAlignment(c)));
            allineamenti.push_back(a);
        }
    f->command52->click();
    // The first window is destroyed before the second is built, so what the second shows after
    // loading can come only from the files.
    f.reset();

    f = apri();
    messaggiotest::pulisci();
    messaggiotest::accoda(RispostaSi);
    f->command51->click();
    EXPECT_EQ(messaggiotest::testi(),
              QStringList{"I dati salvati saranno caricati al posto di quelli eventualmente già "
                          "visualizzati. Confermare l'operazione ?"});
    EXPECT_EQ(f->testatacopia(), testata);
    DatiElenco dopo = f->dati();
    // Rows of page 6 come back without their account code.
    ASSERT_EQ(dopo.righe(Lista::NoteRicevute).size(), 1u);
    EXPECT_EQ(dopo.righe(Lista::NoteRicevute)[0].conto, "");
    // The lost code is put back by hand so that the next line can compare all the lists at once
    // and any other difference still fails.
    dopo.righe(Lista::NoteRicevute)[0].conto = prima.righe(Lista::NoteRicevute)[0].conto;
    EXPECT_EQ(dopo.liste, prima.liste);
    // The row was added with "&&" and the cell shows a single "&", while the stored data keeps the
    // doubled form. Reading rows from the displayed text would lose that.
    EXPECT_EQ(f->XPLV8->topLevelItem(0)->text(0), "Müller & Co");
    EXPECT_EQ(dopo.dichiarante.text501, " Mario ");
    EXPECT_EQ(dopo.dichiarante.text502, "01/02/1980");
    EXPECT_EQ(dopo.dichiarante.Combo500, "F");
    // The stored position counts from one: index 1 was chosen in the box and 2 is expected here.
    EXPECT_EQ(dopo.dichiarante.combo2posizione, 2);
    EXPECT_FALSE(dopo.dichiarante.Option1);
    EXPECT_TRUE(f->Picture1->text500->isEnabled());
    EXPECT_FALSE(f->Picture1->text3->isEnabled());
    EXPECT_EQ(f->Combo1A[0]->currentText(), "08");
    EXPECT_EQ(f->ComboY2->currentText(), "17");
    EXPECT_EQ(f->ComboX1->currentText(), "");
    std::vector<std::vector<int>> dopoallineamenti;
    for (Lista l : tutteleliste)
        for (int r = 0; r < f->lista(l)->topLevelItemCount(); ++r) {
            std::vector<int> a;
            for (int c = 0; c < f->lista(l)->columnCount(); ++c)
                a.push_back(int(f->lista(l)->topLevelItem(r)->textAlignment(c)));
            dopoallineamenti.push_back(a);
        }
    EXPECT_EQ(dopoallineamenti, allineamenti);
}

// A file of the working copy the disk cannot read, or a pipe in its place, each in turn: "Apri"
// says so at once with the file and the reason and leaves the window as it was, never a list
// loaded empty.
TEST_F(CopiaLavoro, AFileTheDiskCannotReadLeavesTheWindowAsItWas) {
    auto f = apri();
    righeprova(*f);
    f->command52->click();
    const DatiElenco salvati = f->dati();
    // Two passes over the same files, first with a read error and then with a pipe. Each file
    // fails alone while the others stay readable, so a loader that filled the window file by file
    // would be caught with some lists already replaced.
    for (const bool tubo : {false, true}) {
        for (const QString& nome : filecopia()) {
            SCOPED_TRACE(nome.toStdString() + (tubo ? " (pipe)" : ""));
            f = apri();
            const DatiElenco prima = f->dati();
            // If the fresh window already held the saved rows, the check that nothing changed
            // would pass even after a wrong load.
            ASSERT_NE(prima.liste, salvati.liste);
            // Read before the fault is set up, since the pipe takes the file's place and these
            // bytes are needed to restore it.
            const QByteArray salvato = contenuto(QFileInfo(nome).fileName().toLatin1().constData());
            const std::string guasto = nome.toStdString();
            if (tubo) {
                ASSERT_TRUE(QFile::remove(nome));
                // Opening a pipe for reading normally blocks until a writer appears, and none ever
                // does here. The loader has to recognise it as no ordinary file instead of waiting
                // on it.
                ASSERT_EQ(mkfifo(QFile::encodeName(nome).constData(), 0600), 0);
            } else {
                // The hook returns the errno to simulate: EIO for the chosen path, 0 for the rest.
                // It holds guasto by reference, so it is removed right after the click, before
                // that string goes out of scope.
                sistemafile::guastolettura([&](const std::string& percorso, long long) {
                    return percorso == guasto ? EIO : 0;
                });
            }
            messaggiotest::pulisci();
            messaggiotest::accoda(RispostaSi);
            f->command51->click();
            sistemafile::guastolettura({});
            EXPECT_EQ(messaggiotest::testi(),
                      (QStringList{"I dati salvati saranno caricati al posto di quelli "
                                   "eventualmente già visualizzati. Confermare l'operazione ?",
                                   "I dati salvati non possono essere caricati. Impossibile "
                                   "leggere il file " +
                                       QDir::toNativeSeparators(nome) +
                                       (tubo ? ": non è un file ordinario"
                                             : ": errore di lettura o scrittura sul disco")}));
            EXPECT_EQ(f->dati().liste, prima.liste);
            // The ordinary file goes back with its old bytes, so the next turn again has a single
            // faulty file.
            if (tubo) {
                ASSERT_TRUE(QFile::remove(nome));
                QFile rimesso(nome);
                ASSERT_TRUE(rimesso.open(QIODevice::WriteOnly));
                rimesso.write(salvato);
            }
        }
    }
}

TEST_F(CopiaLavoro, AnEmptySavedTaxCodeHidesThePlaceAndIndexesMeanTodaysCodes) {
    auto f = apri();
    f->Picture1->text1->clear();
    f->ComboX1->setCurrentIndex(f->ComboX1->findText("15"));
    f->command52->click();
    f.reset();
    // The code at that place is now another.
    ASSERT_EQ(scrivirecord(hciva, QStringLiteral("15"), testsupport::aliquotaiva("N2", 0, "N2"),
                           vmx::PutReplace),
              0);
    f = apri();
    // Visible before loading and hidden after it, which ties the change to the empty tax code in
    // the file and not to how the window opens.
    EXPECT_FALSE(f->Label5->isHidden());
    messaggiotest::accoda(RispostaSi);
    f->command51->click();
    EXPECT_TRUE(f->Label5->isHidden());
    EXPECT_EQ(f->ComboX1->currentText(), "N2");
}

TEST_F(CopiaLavoro, QuestionsAndRefusalsChangeNothing) {
    auto f = apri();
    righeprova(*f);
    const DatiElenco prima = f->dati();
    // With no files there is nothing to confirm, so the refusal comes without a question and no
    // answer is queued.
    f->command51->click();
    EXPECT_EQ(messaggiotest::testi(), QStringList{"Non esistono dati salvati"});
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
    EXPECT_EQ(f->dati().liste, prima.liste);

    messaggiotest::pulisci();
    f->command52->click();
    const auto salvati = tuttiifile();
    // Emptying the list makes window and files differ. A save that ignored the "No" would empty
    // SP12015AB.dat, and an open that ignored it would bring the two rows back.
    f->XPLV1->sostituisci({});
    messaggiotest::pulisci();
    messaggiotest::accoda(RispostaNo);
    f->command52->click();
    EXPECT_EQ(messaggiotest::testi(),
              QStringList{"Esistono già dei dati salvati, sovrascrivere ?"});
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 292);
    EXPECT_EQ(tuttiifile(), salvati);
    messaggiotest::accoda(RispostaNo);
    f->command51->click();
    EXPECT_EQ(f->XPLV1->topLevelItemCount(), 0);

    // A folder in the place of one file: the save fails whole.
    ASSERT_TRUE(QFile::remove(cartelladati + "SP32015AB.dat"));
    ASSERT_TRUE(QDir(cartelladati).mkdir("SP32015AB.dat"));
    messaggiotest::pulisci();
    messaggiotest::accoda(RispostaSi);
    f->command52->click();
    ASSERT_EQ(messaggiotest::mostrati().size(), 2u);
    EXPECT_EQ(messaggiotest::mostrati()[1].titolo, "Errore");
    EXPECT_FALSE(messaggiotest::testi().contains("Operazione effettuata"));
    auto ora = tuttiifile();
    // The folder reads as "(manca)" now but had real contents in the earlier snapshot, so this
    // name is left out on both sides.
    ora.erase("SP32015AB.dat");
    auto attesi = salvati;
    attesi.erase("SP32015AB.dat");
    EXPECT_EQ(ora, attesi);
    EXPECT_TRUE(QDir(cartelladati).entryList({"*.tmp"}, QDir::Files).isEmpty());
}

// Another's save going on: "No" to waiting ends the save or the open at once, with its
// refusal, and nothing else is asked.
TEST_F(CopiaLavoro, ANoToWaitingForAnothersSaveEndsTheActionAtOnce) {
    auto f = apri();
    righeprova(*f);
    f->command52->click();
    ASSERT_EQ(messaggiotest::testi(), QStringList{"Operazione effettuata"});
    const auto salvati = tuttiifile();
    // The emptied list serves both actions: a save that went through would change the files, and
    // an open that went through would fill the list again.
    f->XPLV1->sostituisci({});
    // Holds the lock on the set of files through the header's path for the rest of the test, as
    // another program would.
    const testsupport::Tenuto altro(testsupport::bloccoinsieme(cartelladati + "SPG2015AB.dat"));
    ASSERT_TRUE(altro.tenuto());
    // Short waits bring up the question about waiting almost at once. With the values restored by
    // the next line the test would take far longer.
    impostaattesainsieme(1, 5);
    // A shared_ptr runs its deleter even on a null pointer, so this works as a scope guard: the
    // waits are restored also when an ASSERT leaves the test early.
    const std::shared_ptr<void> ripristina(nullptr, [](void*) { impostaattesainsieme(50, 10000); });
    const QString inuso = "I dati nella cartella " +
                          QDir::toNativeSeparators(QDir(cartelladati).absolutePath()) +
                          " sono in uso da un altro programma o da un'altra postazione";
    // mid(1) drops the capital "I" so that the sentence can go on in lower case after the colon:
    // "Operazione annullata: i dati nella cartella ...".
    const QString annullata = "Operazione annullata: i" + inuso.mid(1);
    const struct {
        QPushButton* ELENCO::*pulsante;
        QString rifiuto;
        const char* titolo;
    } azioni[] = {
        {&ELENCO::command52, annullata + ". I dati non sono stati salvati.", "Errore"},
        {&ELENCO::command51, "I dati salvati non possono essere caricati. " + annullata, ""},
    };
    for (const auto& a : azioni) {
        SCOPED_TRACE(a.rifiuto.toStdString());
        messaggiotest::pulisci();
        // Just one answer is queued and exactly two messages are expected, the question and the
        // refusal. The usual overwrite or load question would make a third.
        messaggiotest::accoda(RispostaNo);
        (f.get()->*a.pulsante)->click();
        EXPECT_EQ(messaggiotest::testi(),
                  (QStringList{inuso + ".\rContinuare ad attendere?", a.rifiuto}));
        ASSERT_EQ(messaggiotest::mostrati().size(), 2u);
        EXPECT_EQ(messaggiotest::mostrati()[1].titolo, a.titolo);
        EXPECT_EQ(tuttiifile(), salvati);
        EXPECT_EQ(f->XPLV1->topLevelItemCount(), 0);
    }
}

TEST_F(CopiaLavoro, LineBreaksBecomeBlanksAndForeignCharactersRefuseTheSave) {
    auto f = apri();
    f->XPLV1->aggiungi(riga(Lista::FattureEmesse, "", {"Riga\nspezzata", "", "X"}));
    f->command52->click();
    const QStringList righe = righecopia(contenuto("SP12015AB.dat"));
    // Still 14 lines, so the break inside the name did not add one and push the following cells
    // down. The name is at index 1 because the empty account code takes index 0.
    ASSERT_EQ(righe.size(), 14);
    EXPECT_EQ(righe[1], "Riga spezzata");

    messaggiotest::pulisci();
    const auto salvati = tuttiifile();
    f->XPLV1->aggiungi(riga(Lista::FattureEmesse, "", {"A"}));
    // The third row of the list, after "Riga spezzata" and "A". The message counts rows from one
    // and names the list and the column, so the user can find the cell.
    f->XPLV1->aggiungi(riga(Lista::FattureEmesse, "", {"Łukasz"}));
    messaggiotest::accoda(RispostaSi);
    f->command52->click();
    EXPECT_EQ(messaggiotest::testi(),
              (QStringList{"Esistono già dei dati salvati, sovrascrivere ?",
                           "Elenco fatture emesse, riga 3, Nominativo: il carattere \"Ł\" non "
                           "può essere salvato"}));
    EXPECT_EQ(tuttiifile(), salvati);

    // A box of the declarant is named by its caption.
    delete f->XPLV1->topLevelItem(2);
    // The box is checked even though the second option was not chosen in this test. Two letters
    // here cannot be saved, and the message names the first of them.
    f->Picture1->text500->setText("Wałęsa");
    messaggiotest::pulisci();
    messaggiotest::accoda(RispostaSi);
    f->command52->click();
    // Index 1 is the message after the overwrite question. value() gives an empty string when
    // there is none, so a missing message fails the check instead of stopping the program.
    EXPECT_EQ(messaggiotest::testi().value(1),
              "Dati contribuente, Cognome: il carattere \"ł\" non può essere salvato");
    EXPECT_EQ(tuttiifile(), salvati);

    // An accent typed as a combining mark is saved as the accented letter.
    f->Picture1->text500->setText("Nicole\u0300");
    f->XPLV1->aggiungi(riga(Lista::FattureEmesse, "", {"Societa\u0300"}));
    messaggiotest::pulisci();
    messaggiotest::accoda(RispostaSi);
    f->command52->click();
    EXPECT_EQ(messaggiotest::testi().value(1), "Operazione effettuata");
    // The letter and its combining mark are joined before encoding, so the file holds the single
    // byte E0 for "à". Encoded separately, the mark would be one more character to refuse.
    EXPECT_TRUE(contenuto("SP12015AB.dat").contains("Societ\xE0\r\n"));
    EXPECT_TRUE(contenuto("SPG2015AB.dat").contains("Nicol\xE8\r\n"));
}

TEST_F(CopiaLavoro, OnlyWholeBlocksAreRead) {
    auto f = apri();
    // Saving first creates the whole set; the two files under test are then overwritten by hand.
    f->command52->click();
    QByteArray sp1;
    for (int i = 0; i < 21; ++i)
        sp1 += QByteArray::number(i) + "\r\n";
    scrivi("SP12015AB.dat", sp1);
    QByteArray corta = "False\r\nTrue\r\n";
    scrivi("SPG2015AB.dat", corta);
    messaggiotest::pulisci();
    messaggiotest::accoda(RispostaSi);
    f->command51->click();
    // An ASSERT, because the next lines use the item at index 0, which would be null in an empty
    // list.
    ASSERT_EQ(f->XPLV1->topLevelItemCount(), 1);
    EXPECT_EQ(ListaOperazioni::contoriga(f->XPLV1->topLevelItem(0)), "0");
    EXPECT_EQ(f->XPLV1->topLevelItem(0)->text(1), "2");
    EXPECT_EQ(messaggiotest::testi().last(), "Il file SP12015AB.dat non è completo: le righe "
                                             "incomplete non sono state caricate");
    // Two header lines: the option changes, the boxes of the missing lines stay.
    EXPECT_TRUE(f->Picture1->Option2->isChecked());
    EXPECT_EQ(f->Picture1->text1->text(), "00595000217");
}

} // namespace
