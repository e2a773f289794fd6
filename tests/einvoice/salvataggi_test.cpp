/*
 * Saves the sample invoice as its set of twelve files, loads it back and turns it into the XML
 * file, both through the invoice window and by calling the functions beneath it. The tests compare
 * bytes on disk, the invoice's fields and the exact messages shown, above all when a save or load
 * is refused. Answers to questions go into a shared queue before the call that asks them, and
 * messages left from an earlier step are cleared first. Faults, locks and waits are set through
 * process-wide hooks, which have to be put back before the locals they refer to are gone.
 */
#include "common/filesicuro.h"
#include "common/guida.h"
#include "common/insiemefile.h"
#include "common/shared.h"
#include "company/ripristino.h"
#include "einvoice/FATTELETTR.h"
#include "einvoice/daticedente.h"
#include "einvoice/fatturaesempio.h"
#include "einvoice/filexml.h"
#include "einvoice/salvataggi.h"
#include "parties/eti.h"
#include "support/azienda.h"
#include "support/modale.h"
#include "support/regolescambio.h"
#include "support/sistemafile.h"
#include "support/tenuto.h"
#include "vatlist/copialavoro.h"
#include "withholding/certificazione.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

using esempio::leggi;

// Each test starts from a fresh sample invoice in s and an empty message queue. The window exists
// only after apri(), so tests that need none work straight on s and the files.
class Salvataggi : public testsupport::AziendaTest {
protected:
    void SetUp() override {
        AziendaTest::SetUp();
        esempio::preparacartelle();
        s = esempio::fattura();
        messaggiotest::pulisci();
    }
    void TearDown() override {
        // A test may have installed an opener that refers to its own local variables. Clearing it
        // here covers the test that ends early on a failed ASSERT too.
        impostaapritoredocumento(nullptr);
        // The window goes before the base class takes down the company data it was opened on.
        w.reset();
        AziendaTest::TearDown();
    }
    void apri() {
        w = std::make_unique<FATTELETTR>();
        w->show();
        // An ASSERT in a helper returns from the helper alone, so a test goes on after a failure
        // here, with w already set.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    static QString dati(const QString& nome) {
        return cartellasalvataggi() + QLatin1Char('/') + nome;
    }
    // Contents in the order of nomisalvataggio, so that two calls for one key can be compared
    // whole or position by position.
    static std::vector<QByteArray> tutti(const QString& chiave) {
        std::vector<QByteArray> b;
        for (const QString& n : nomisalvataggio(chiave))
            b.push_back(leggi(dati(n)));
        return b;
    }
    // Apri with the chooser's first entry and the answer Si.
    void carica() {
        // The handler must be in place before the click: the chooser is modal, and the click does
        // not come back until something has closed it. Keeping the returned object in attesa holds
        // it until the end of the function.
        const auto attesa = testsupport::quandomodale<ELAPRIFE>([](ELAPRIFE* e) {
            ASSERT_GT(e->List1->count(), 0);
            e->List1->setCurrentRow(0);
            e->Command1->click();
        });
        // The confirmation is asked inside the same click, so its answer has to be queued
        // beforehand as well.
        messaggiotest::accoda(RispostaSi);
        w->command51->click();
    }

    StatoFattura s;
    std::unique_ptr<FATTELETTR> w;
};

TEST_F(Salvataggi, ARefusedFileLeavesTheWindowAsItWas) {
    apri();
    // Taken before the refused click, so that the comparison below covers every field of the
    // state, not just the missing progressive.
    const StatoFattura prima = w->stato();
    w->TabPro1->setCurrentIndex(8);
    w->Command50->click();
    const auto m = messaggiotest::mostrati();
    ASSERT_EQ(m.size(), 1U);
    EXPECT_EQ(m[0].testo, QStringLiteral("Non è stato inserito il numero progressivo invio"));
    EXPECT_EQ(m[0].stile, 48);
    EXPECT_TRUE(m[0].titolo.isEmpty());
    EXPECT_EQ(w->stato(), prima);
    EXPECT_EQ(w->TabPro1->currentIndex(), 8);
    // A refusal must come before anything is written: not even a partial XML file may be left in
    // the year's folder.
    EXPECT_TRUE(QDir(cartelladati + QStringLiteral("FatturePA/AB2024"))
                    .entryList({QStringLiteral("*.xml")}, QDir::Files)
                    .isEmpty());
}

TEST_F(Salvataggi, TheTwelveFilesAndTheSummaryFile) {
    ASSERT_TRUE(salvadatifattura(s));
    EXPECT_EQ(messaggiotest::prendi(), QStringList{QStringLiteral("Operazione effettuata")});
    const QStringList nomi = nomisalvataggio(chiavefattura(s));
    // The key is the invoice number padded to six digits and follows the prefix directly.
    // SP1000007.dat is therefore SP1 with 000007, and SP10000007.dat is SP10 with the same key.
    // This order also fixes the positions used elsewhere: SP5 is at index 6.
    QStringList attesi{QStringLiteral("SPG1000007.spg"), QStringLiteral("SPG2000007.dat")};
    for (int i = 1; i <= 10; ++i)
        attesi.append(QStringLiteral("SP") + QString::number(i) + QStringLiteral("000007.dat"));
    EXPECT_EQ(nomi, attesi);
    for (const QString& n : nomi)
        EXPECT_TRUE(QFile::exists(dati(n))) << n.toStdString();
    // A list is saved one cell to a line, row after row, with empty cells kept as empty lines.
    // Each summary row here takes seven lines, so the second 22,00 is the eighth line; dropping an
    // empty one would shift all that follow.
    EXPECT_EQ(leggi(dati(QStringLiteral("SP6000007.dat"))),
              QByteArray("22,00\r\n\r\n\r\n938,00\r\n206,36\r\n\r\n\r\n"
                         "22,00\r\n\r\n50,00\r\n50,00\r\n11,00\r\n\r\n\r\n"));
    EXPECT_EQ(leggi(dati(QStringLiteral("SPG2000007.dat"))).count("\r\n"), 17);
    EXPECT_EQ(leggi(dati(QStringLiteral("SP9000007.dat"))).count("\r\n"), 17);
    EXPECT_EQ(leggi(dati(QStringLiteral("SP10000007.dat"))).count("\r\n"), 7);
    // The lines list has 16 columns, so 32 line ends are two rows.
    EXPECT_EQ(leggi(dati(QStringLiteral("SP1000007.dat"))).count("\r\n"), 32);
    // The accented letter in the code page.
    EXPECT_TRUE(leggi(dati(QStringLiteral("SPG2000007.dat"))).contains("Forl\xEC\r\n"));

    // The second save asks; No leaves every file as it was.
    const std::vector<QByteArray> prima = tutti(chiavefattura(s));
    s.Text201 = QStringLiteral("Altro");
    messaggiotest::accoda(RispostaNo);
    EXPECT_FALSE(salvadatifattura(s));
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{QStringLiteral("Esistono già dei dati salvati, sovrascrivere ?")});
    EXPECT_EQ(tutti(chiavefattura(s)), prima);

    // A number of 0 counts as none. The refusal comes before the overwrite question, as the single
    // message shows, and so no answer is queued.
    s.Text1n = QStringLiteral("0");
    EXPECT_FALSE(salvadatifattura(s));
    EXPECT_EQ(
        messaggiotest::prendi(),
        QStringList{QStringLiteral(
            "Non è stato inserito il numero fattura. Deve essere inserito prima di salvare.")});
}

TEST_F(Salvataggi, AFailedSaveLeavesTheOldSavedInvoiceWhole) {
    ASSERT_TRUE(salvadatifattura(s));
    messaggiotest::pulisci();
    const std::vector<QByteArray> prima = tutti(chiavefattura(s));
    // A file that cannot be replaced halfway through the twelve.
    ASSERT_TRUE(QFile::remove(dati(QStringLiteral("SP5000007.dat"))));
    // A folder under that name cannot be replaced by a file, so the save fails at that member of
    // the set, with others on either side of it in the list.
    ASSERT_TRUE(QDir(cartellasalvataggi()).mkdir(QStringLiteral("SP5000007.dat")));
    // Changing a text and dropping a line makes the new contents differ in more than one file, so
    // a save left half done would show in the comparison.
    s.Text201 = QStringLiteral("Altro");
    s.XPLV4.pop_back();
    messaggiotest::accoda(RispostaSi);
    EXPECT_FALSE(salvadatifattura(s));
    const auto m = messaggiotest::mostrati();
    ASSERT_EQ(m.size(), 2U);
    // The first message is the overwrite question, answered with Si; the error is the second.
    EXPECT_EQ(m[1].titolo, QStringLiteral("Errore"));
    const std::vector<QByteArray> dopo = tutti(chiavefattura(s));
    // Index 6 is SP5, whose old contents the test itself removed. The other eleven must be byte
    // for byte what they were.
    for (size_t i = 0; i < dopo.size(); ++i)
        if (i != 6) {
            EXPECT_EQ(dopo[i], prima[i]) << i;
        }
    messaggiotest::pulisci();

    // No folder at all.
    ASSERT_TRUE(QDir(cartellasalvataggi()).removeRecursively());
    // With the folder gone there is nothing to overwrite, so no question is asked and the error is
    // the only message.
    EXPECT_FALSE(salvadatifattura(s));
    const auto n = messaggiotest::mostrati();
    ASSERT_EQ(n.size(), 1U);
    EXPECT_EQ(n[0].titolo, QStringLiteral("Errore"));
}

// Another's save of the twelve going on: "No" to waiting ends the save at once with its
// refusal; no overwrite question, no second wait.
TEST_F(Salvataggi, ANoToWaitingForAnothersSaveEndsTheSaveAtOnce) {
    ASSERT_TRUE(salvadatifattura(s));
    const std::vector<QByteArray> prima = tutti(chiavefattura(s));
    // The set is locked through one lock file, derived from the first of its names. Holding it
    // here stands for the other workstation, and lasts until the end of the test.
    const testsupport::Tenuto altro(
        testsupport::bloccoinsieme(dati(nomisalvataggio(chiavefattura(s))[0])));
    ASSERT_TRUE(altro.tenuto());
    // Short waits bring up the question about waiting almost at once.
    impostaattesainsieme(1, 5);
    // A shared_ptr built on a null pointer with a deleter still runs the deleter when it is
    // destroyed. The usual waits therefore come back even if an ASSERT ends the test early;
    // otherwise later tests would run with the short ones.
    const std::shared_ptr<void> ripristina(nullptr, [](void*) { impostaattesainsieme(50, 10000); });
    s.Text201 = QStringLiteral("Altro");
    messaggiotest::pulisci();
    messaggiotest::accoda(RispostaNo);
    EXPECT_FALSE(salvadatifattura(s));
    const QString inuso = testsupport::inuso(cartellasalvataggi());
    // The same sentence appears twice, first on its own and then after a colon. mid(1) drops its
    // capital, and the small i before it takes its place.
    EXPECT_EQ(messaggiotest::testi(),
              (QStringList{inuso + QStringLiteral(".\rContinuare ad attendere?"),
                           QStringLiteral("Operazione annullata: i") + inuso.mid(1) +
                               QStringLiteral(". I dati non sono stati salvati.")}));
    EXPECT_EQ(tutti(chiavefattura(s)), prima);
}

TEST_F(Salvataggi, SaveNewInvoiceLoadGivesBackTheInvoiceAndItsFile) {
    apri();
    w->impostastato(s);
    w->Command50->click();
    EXPECT_TRUE(messaggiotest::mostrati().empty())
        << messaggiotest::testi().join(" | ").toStdString();
    // The file written from the window must equal the expected one byte for byte; it is kept for
    // the comparison with the one made after loading.
    const QByteArray file = leggi(esempio::percorsoatteso());
    EXPECT_EQ(file, esempio::fileatteso());
    EXPECT_EQ(w->LabelXXX->text(), QStringLiteral("il file è stato salvato nella cartella: ") +
                                       esempio::percorsoatteso());
    // Taken after the XML file was written, this is what the window held when the invoice was
    // saved, and the loaded lists and texts are measured against it.
    const StatoFattura prima = w->stato();
    w->command52->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList{QStringLiteral("Operazione effettuata")});

    messaggiotest::accoda(RispostaSi);
    w->command1->click();
    // Another invoice's attachment and second fund, which the files do not keep.
    StatoFattura altra = w->stato();
    altra.Check750 = true;
    altra.Text750 = QStringLiteral("/altro.pdf");
    altra.Text751 = QStringLiteral("altro.pdf");
    altra.Check5w = true;
    altra.Text321w = QStringLiteral("5,00");
    altra.Combo11 = 0;
    w->impostastato(altra);
    messaggiotest::pulisci();
    carica();
    EXPECT_EQ(
        messaggiotest::prendi(),
        QStringList{QStringLiteral("I dati salvati saranno caricati al posto di quelli "
                                   "eventualmente già visualizzati. Confermare l'operazione ?")});
    EXPECT_EQ(w->TabPro1->currentIndex(), 0);
    StatoFattura letto = w->stato();
    EXPECT_FALSE(letto.Check750);
    EXPECT_TRUE(letto.Text751.isEmpty());
    EXPECT_FALSE(letto.Check5w);
    EXPECT_TRUE(letto.Text321w.isEmpty());
    EXPECT_EQ(letto.Combo11, 1);
    EXPECT_TRUE(letto.Check10x);
    EXPECT_TRUE(letto.LabelXXX.isEmpty());
    // campiliste pairs each list's name with a pointer to the member, so a list added there is
    // compared here without touching the test.
    for (const Campo<Righe>& c : campiliste())
        EXPECT_EQ(letto.*c.membro, prima.*c.membro) << c.nome;
    // Here the boxes are read, not the state, to see that the load reached the screen. A name
    // added to this list must exist in campitesto, because the result of the search is used at
    // once.
    for (const char* n : {"Text201", "Text210", "Text966", "Text321", "Text401", "Text1n"})
        EXPECT_EQ(w->casella(QString::fromLatin1(n))->displayText(),
                  QString(prima.*std::find_if(campitesto().begin(), campitesto().end(),
                                              [n](const Campo<QString>& c) {
                                                  return std::string(c.nome) == n;
                                              })
                                     ->membro))
            << n;
    // The alignment belongs to the items, which a load creates anew: column 5 must be to the right
    // and column 0 must not. The mask leaves out the vertical flags.
    EXPECT_EQ(w->XPLV4->topLevelItem(0)->textAlignment(5) & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(w->XPLV4->topLevelItem(0)->textAlignment(0) & Qt::AlignRight, 0);

    // The progressive and the attachment entered again: the same file.
    letto.Text990 = QStringLiteral("7");
    letto.Check750 = true;
    letto.Text750 = prima.Text750;
    letto.Text751 = prima.Text751;
    letto.Text752 = prima.Text752;
    letto.Text753 = prima.Text753;
    w->impostastato(letto);
    // With the first file removed, the one read below can only come from this click.
    QFile::remove(esempio::percorsoatteso());
    w->Command50->click();
    EXPECT_EQ(leggi(esempio::percorsoatteso()), file);
}

TEST_F(Salvataggi, TheLoadOfIncompleteFiles) {
    // With neither option chosen the load has a second thing to warn about, seen at the end of the
    // test.
    s.Option1 = false;
    s.Option2 = false;
    ASSERT_TRUE(salvadatifattura(s));
    // An order list of 20 lines: one row of the lines list and 4 lines left over.
    QFile sp1(dati(QStringLiteral("SP1000007.dat")));
    // A code that is not on its list makes the load refuse the whole invoice, so a number in one
    // of those columns would end the test before the leftover lines mattered.
    ASSERT_TRUE(sp1.open(QIODevice::WriteOnly));
    // Numbers, the code columns left empty.
    for (int i = 0; i < 20; ++i)
        sp1.write((i == 7 || i == 10 || i == 11 || i == 14 ? QByteArray() : QByteArray::number(i)) +
                  "\r\n");
    sp1.close();
    ASSERT_TRUE(QFile::remove(dati(QStringLiteral("SP10000007.dat"))));
    StatoFattura t;
    // A missing file is no refusal: the load succeeds and returns its name. Had it refused,
    // value() would throw and fail the test.
    const QStringList mancanti = leggidatifattura(t, QStringLiteral("000007")).value();
    EXPECT_EQ(mancanti, QStringList{QStringLiteral("SP10000007.dat")});
    ASSERT_EQ(t.XPLV4.size(), 1U);
    EXPECT_EQ(t.XPLV4[0].size(), 16);
    EXPECT_EQ(t.XPLV4[0][15], QStringLiteral("15"));
    EXPECT_EQ(t.XPLV6, s.XPLV6);
    EXPECT_TRUE(t.Text966.isEmpty());
    messaggiotest::pulisci();
    // The load only returns the missing names; telling the user is this separate call, which also
    // looks at the loaded invoice for the choice of person.
    avvisocaricamento(t, mancanti);
    EXPECT_EQ(
        messaggiotest::prendi(),
        (QStringList{QStringLiteral("Alcuni dati salvati non sono stati trovati: SP10000007.dat"),
                     QStringLiteral("Selezionare persona giuridica/fisica")}));
}

TEST_F(Salvataggi, AmountsAsTheBoxesShowThemAndCodesOffTheirLists) {
    // Edited by hand: a line of 1.234,56 and its summary.
    s.XPLV4.resize(1);
    // One piece at 1.234,56 gives a total of 1.234,56. The summary below has to agree with it: 22%
    // is 271,6032, rounded to 271,60.
    s.XPLV4[0][2] = QStringLiteral("1,00");
    s.XPLV4[0][3] = QStringLiteral("1.234,56");
    s.XPLV4[0][5] = QStringLiteral("1.234,56");
    for (int c : {4, 14, 15})
        s.XPLV4[0][c].clear();
    s.XPLV6 = {{QStringLiteral("22,00"), QString(), QString(), QStringLiteral("1.234,56"),
                QStringLiteral("271,60"), QString(), QString()}};
    s.Check5 = false;
    s.Check3 = false;
    s.XPLV4[0][10].clear();
    ASSERT_TRUE(salvadatifattura(s));
    StatoFattura t;
    ASSERT_TRUE(leggidatifattura(t, chiavefattura(s)).has_value())
        << messaggiotest::testi().join(" | ").toStdString();
    // The progressive is not in the saved files, and the XML file is refused without it.
    t.Text990 = QStringLiteral("7");
    t.Check750 = false;
    messaggiotest::pulisci();
    ASSERT_EQ(generafilexml(t), EsitoXml::Scritto)
        << messaggiotest::testi().join(" | ").toStdString();
    const QByteArray file = leggi(percorsofilexml(t));
    // The dot of the thousands goes and the decimal comma becomes a point. A plain exchange of the
    // comma alone would give 1.234.56, which is no number.
    EXPECT_TRUE(file.contains("<PrezzoUnitario>1234.56</PrezzoUnitario>"));
    EXPECT_TRUE(file.contains("<PrezzoTotale>1234.56</PrezzoTotale>"));
    EXPECT_TRUE(file.contains("<ImponibileImporto>1234.56</ImponibileImporto>"));
    EXPECT_EQ(testsupport::validaschema(percorsofilexml(t)), QString());

    // Each case spoils one cell. The message counts rows from 1 and names the list. An amount is
    // refused for a second comma, as in 1,234,56, or for a group that has not three digits, as in
    // 12.34,00, where 1.234,56 is read.
    const struct {
        int lista; // 0 lines, 1 summary, 2 payments
        int colonna;
        const char* valore;
        const char* messaggio;
    } casi[] = {
        {0, 7, "N9 inventata",
         "Riga fattura 1: il codice \"N9 inventata\" non è tra quelli "
         "previsti"},
        {0, 11, "ZZ", "Riga fattura 1: il codice \"ZZ\" non è tra quelli previsti"},
        {0, 5, "1,234,56", "Riga fattura 1: l'importo \"1,234,56\" non è leggibile"},
        {1, 3, "12.34,00", "Riga riepilogo 1: l'importo \"12.34,00\" non è leggibile"},
        {2, 0, "MP99 altro", "Pagamento 1: il codice \"MP99 altro\" non è tra quelli previsti"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.messaggio);
        StatoFattura u = s;
        // The payments list is replaced by one blank row of 18 columns, so that row 0 exists for
        // the cell set below.
        if (c.lista == 2) u.XPLV7 = {QStringList(18, QString())};
        Righe& righe = c.lista == 0 ? u.XPLV4 : c.lista == 1 ? u.XPLV6 : u.XPLV7;
        righe[0][c.colonna] = QString::fromUtf8(c.valore);
        // The invoice was already saved under this number, so every save in the loop asks before
        // overwriting. The save itself accepts the bad cell; only the load checks it.
        messaggiotest::accoda(RispostaSi);
        ASSERT_TRUE(salvadatifattura(u));
        messaggiotest::pulisci();
        // The target starts full, not empty, so a load that changed fields before finding the bad
        // cell would be noticed.
        StatoFattura letto = esempio::fattura();
        const StatoFattura prima = letto;
        EXPECT_FALSE(leggidatifattura(letto, chiavefattura(u)).has_value());
        EXPECT_EQ(messaggiotest::prendi(),
                  QStringList(QStringLiteral("I dati salvati non possono essere caricati. ") +
                              QString::fromUtf8(c.messaggio)));
        EXPECT_EQ(letto.XPLV4, prima.XPLV4);
        EXPECT_EQ(letto.Text201, prima.Text201);
    }
}

// The refusal of a saved invoice that cannot be loaded is shown with the twelve files free:
// another workstation's save of them does not wait for the user's OK.
// A saved file the disk cannot read, each of the twelve in turn: the load is refused with the
// file and the reason, never told as data not found nor loaded as an empty list.
TEST_F(Salvataggi, AFileTheDiskCannotReadRefusesTheLoad) {
    ASSERT_TRUE(salvadatifattura(s));
    for (const QString& nome : nomisalvataggio(chiavefattura(s))) {
        SCOPED_TRACE(nome.toStdString());
        const std::string guasto = dati(nome).toStdString();
        // The hook is asked at each read: an errno value makes that read fail, and 0 lets it
        // through. Only the file of this turn fails; the other eleven are read as usual.
        sistemafile::guastolettura(
            [&](const std::string& percorso, long long) { return percorso == guasto ? EIO : 0; });
        messaggiotest::pulisci();
        StatoFattura letto;
        // The outcome is kept and the hook lifted before anything is checked. The hook refers to
        // guasto, which ends with this turn of the loop.
        const bool caricato = leggidatifattura(letto, chiavefattura(s)).has_value();
        sistemafile::guastolettura({});
        EXPECT_FALSE(caricato);
        EXPECT_EQ(messaggiotest::prendi(),
                  QStringList{QStringLiteral("I dati salvati non possono essere caricati. "
                                             "Impossibile leggere il file ") +
                              QDir::toNativeSeparators(dati(nome)) +
                              QStringLiteral(": errore di lettura o scrittura sul disco")});
        EXPECT_TRUE(letto.XPLV6.empty());
    }
}

// What stands in the folder in the place of a saved file, not written by the program: refused
// by its kind or its size before it is read, named with the reason, and nothing loaded. A pipe
// would hold the load until a writer came; a file of gigabytes would be all the memory has.
TEST_F(Salvataggi, AFileTheProgramDidNotWriteIsRefusedBeforeItIsRead) {
    ASSERT_TRUE(salvadatifattura(s));
    const QString nonordinario = QStringLiteral(": non è un file ordinario");
    const QString grande = QStringLiteral(": supera i 64 MB, non è un file salvato dal programma");
    const struct {
        const char* caso;
        QString nome;
        // Puts the foreign object under the saved file's name. That name has just been freed:
        // mkfifo and mkdir both fail on one that exists.
        std::function<void(const QString&)> metti;
        QString motivo;
    } casi[] = {
        {"a pipe", QStringLiteral("SP1000007.dat"),
         [](const QString& p) { ASSERT_EQ(mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         nonordinario},
        {"a folder", QStringLiteral("SPG1000007.spg"),
         [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }, nonordinario},
        // sparse: a byte past the bound, and no disk taken
        {"a file past the bound", QStringLiteral("SP10000007.dat"),
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(f.resize(massimofiledati + 1));
         },
         grande},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const QString percorso = dati(c.nome);
        // Kept so that the file can be written back at the end of the turn. The next case then
        // meets a set with only its own file out of place.
        const QByteArray salvato = leggi(percorso);
        ASSERT_TRUE(QFile::remove(percorso));
        c.metti(percorso);
        messaggiotest::pulisci();
        StatoFattura letto;
        EXPECT_FALSE(leggidatifattura(letto, chiavefattura(s)).has_value());
        EXPECT_EQ(messaggiotest::prendi(),
                  QStringList{QStringLiteral("I dati salvati non possono essere caricati. "
                                             "Impossibile leggere il file ") +
                              QDir::toNativeSeparators(percorso) + c.motivo});
        EXPECT_TRUE(letto.XPLV6.empty());
        // QFile::remove deals with the pipe and the large file, while the folder needs rmdir,
        // tried only when the first call fails.
        ASSERT_TRUE(QFile::remove(percorso) || QDir().rmdir(percorso));
        QFile rimesso(percorso);
        ASSERT_TRUE(rimesso.open(QIODevice::WriteOnly));
        rimesso.write(salvato);
    }
    // One that grows past the bound while it is read (another's write) is not read half.
    const QString cresce = dati(QStringLiteral("SP5000007.dat"));
    const std::string daaccrescere = cresce.toStdString();
    const QByteArray primadicrescere = leggi(cresce);
    // The file is still small when it is opened and grows just before its first byte is read, so a
    // bound checked only on the size at opening would miss it. Returning 0 lets the read itself go
    // on.
    sistemafile::guastolettura([&](const std::string& percorso, long long posizione) {
        if (percorso == daaccrescere && posizione == 0) QFile(cresce).resize(massimofiledati + 1);
        return 0;
    });
    messaggiotest::pulisci();
    StatoFattura cresciuto;
    EXPECT_FALSE(leggidatifattura(cresciuto, chiavefattura(s)).has_value());
    sistemafile::guastolettura({});
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{QStringLiteral("I dati salvati non possono essere caricati. "
                                         "Impossibile leggere il file ") +
                          QDir::toNativeSeparators(cresce) + grande});
    QFile rimesso(cresce);
    ASSERT_TRUE(rimesso.open(QIODevice::WriteOnly | QIODevice::Truncate));
    rimesso.write(primadicrescere);
    // Unlike the one in the loop, this object lives to the end of the test. Without the close, the
    // bytes could still be in its buffer when the invoice is loaded again at the end.
    rimesso.close();
    // The seller data file, read as the window opens, the same way.
    ASSERT_EQ(mkfifo(QFile::encodeName(filedaticedente()).constData(), 0600), 0);
    messaggiotest::pulisci();
    // The window's opening state still comes back, with the seller's fields blank. The message has
    // no words about saved data, since no invoice was being loaded.
    EXPECT_TRUE(aperturafattura().Text401.isEmpty());
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{QStringLiteral("Impossibile leggere il file ") +
                          QDir::toNativeSeparators(filedaticedente()) + nonordinario});
    // The program's other own files, each read by what its window calls: the working copy of
    // the VAT communication, a certification's two files, the labels' layout and the journal of
    // a restore's moves (which refuses without a word: its staging folder stays). Each as the
    // program writes it reads as before; a pipe in its place is refused at once, and a file past
    // the bound before any of it is read.
    const QString giornale = cartelladati + QStringLiteral("ripristino.tmp/giornale");
    const QString vecchio = cartelladati + QStringLiteral("ripristino.tmp/precedenti/ZZ.db");
    DatiElenco elenco;
    elenco.righe(Lista::FattureEmesse)
        .push_back({{QStringLiteral("Bar && Caffe"), QStringLiteral("01404480202"), QString(),
                     QStringLiteral("15/03/2024"), QStringLiteral("12"), QStringLiteral("1234")},
                    QStringLiteral("00030")});
    const QStringList testata(righetestata, QStringLiteral("1"));
    CertificazioneSalvata cu;
    cu.opzioni[0] = true;
    cu.opzioni[1] = cu.opzioni[2] = false;
    // Only box 2 is filled, with the same code the certification is later looked up by; its two
    // file names are derived from that code.
    for (int i = 0; i < numerocasellesalvate; ++i)
        cu.caselle << (i == 2 ? QStringLiteral("RSSMRA80A01H501U") : QString());
    cu.Combo601 = cu.combo2 = 0;
    cu.righe = {QStringList(colonnecertificazione, QStringLiteral("X"))};
    const QStringList filecu = filecertificazione(QStringLiteral("RSSMRA80A01H501U"));
    LayoutEtichette eti;
    // A very long text must still read back: the bound on this file has to leave room for what the
    // program itself can write.
    eti.testi[0] = QString(32767, QLatin1Char('a'));
    const QString fileeti = cartelladati + QStringLiteral("etichette.eti");
    // Each entry knows how to write its file properly and how to read it back. leggi returns
    // nullopt after a good read, having compared the contents itself, and otherwise the text of
    // the refusal. One loop can thus put all five through the same three stages: as written, a
    // pipe, too large.
    const struct {
        const char* file;
        QString percorso;
        qint64 massimo;
        std::function<void()> scrivi;
        // The refusal as the user is told it; nullopt when read as the program wrote it.
        std::function<std::optional<QString>()> leggi;
    } propri[] = {
        {"a list of the working copy", nomecopia(prefissolista(Lista::FattureEmesse)),
         massimofilecopia, [&] { ASSERT_EQ(scrivicopia(testata, elenco), QString()); },
         [&]() -> std::optional<QString> {
             const QString p = nomecopia(prefissolista(Lista::FattureEmesse));
             QString errore;
             const auto righe = leggifilecopia(p, p, errore);
             if (!righe) return errore;
             EXPECT_EQ(*righe,
                       righelista(Lista::FattureEmesse, elenco.righe(Lista::FattureEmesse)));
             return std::nullopt;
         }},
        {"a certification's .cug", filecu[0], massimofrontespiziocu,
         [&] { ASSERT_TRUE(salvacertificazione(cu)); },
         [&]() -> std::optional<QString> {
             QString motivo;
             const auto letta = leggicertificazione(QStringLiteral("RSSMRA80A01H501U"), &motivo);
             if (!letta) return motivo;
             EXPECT_EQ(letta->caselle, cu.caselle);
             return std::nullopt;
         }},
        {"a certification's .cu1", filecu[1], massimorighecu,
         [&] { ASSERT_TRUE(salvacertificazione(cu)); },
         [&]() -> std::optional<QString> {
             QString motivo;
             const auto letta = leggicertificazione(QStringLiteral("RSSMRA80A01H501U"), &motivo);
             if (!letta) return motivo;
             EXPECT_EQ(letta->righe, cu.righe);
             return std::nullopt;
         }},
        {"the labels' layout", fileeti, massimofileeti,
         [&] { ASSERT_TRUE(scrivieti(fileeti, eti)); },
         [&]() -> std::optional<QString> {
             LayoutEtichette l;
             // This reader shows its message itself instead of returning the reason, so the
             // refusal is taken from the message queue.
             if (leggieti(fileeti, l).none()) return messaggiotest::prendi().join(QLatin1Char('|'));
             EXPECT_EQ(l.testi, eti.testi);
             return std::nullopt;
         }},
        // A restore cut short after it moved ZZ.db aside and the new one into place.
        {"a restore's journal", giornale, massimogiornaleripristino,
         [&] {
             // The old database is set aside, the new one is in place and the journal names it.
             // Undoing the restore must bring back "vecchio" under the name ZZ.db.
             ASSERT_TRUE(QDir().mkpath(QFileInfo(vecchio).path()));
             ASSERT_TRUE(salvacontenuto(vecchio, "vecchio"));
             ASSERT_TRUE(salvacontenuto(cartelladati + QStringLiteral("ZZ.db"), "nuovo"));
             ASSERT_TRUE(salvacontenuto(giornale, "ripristino\nZZ.db\nfine\n"));
         },
         [&]() -> std::optional<QString> {
             // The undo gives no reason when it declines, so the refusal is an empty string, which
             // is not the same as nullopt.
             if (!annullaripristinointerrotto()) return QString();
             EXPECT_EQ(leggi(cartelladati + QStringLiteral("ZZ.db")), "vecchio");
             return std::nullopt;
         }},
    };
    for (const auto& c : propri) {
        SCOPED_TRACE(c.file);
        // The journal is the one file whose refusal has no text; for it rifiuto gives an empty
        // string to match.
        const bool detto = c.percorso != giornale;
        const auto rifiuto = [&](const QString& motivo) {
            return detto ? QStringLiteral("Impossibile leggere il file ") +
                               QDir::toNativeSeparators(c.percorso) + QStringLiteral(": ") + motivo
                         : QString();
        };
        c.scrivi();
        messaggiotest::pulisci();
        EXPECT_EQ(c.leggi(), std::nullopt);
        // A good read must be silent as well: a warning shown along with correct contents would
        // fail here.
        EXPECT_EQ(messaggiotest::prendi(), QStringList());
        // mkpath also succeeds on a folder that is there, so this holds whether or not the read
        // before it cleared the folder away.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.percorso).path()));
        // The result is not checked, because the file may already be gone; what matters is that
        // the name is free for mkfifo.
        QFile::remove(c.percorso);
        ASSERT_EQ(mkfifo(QFile::encodeName(c.percorso).constData(), 0600), 0);
        EXPECT_EQ(c.leggi(), rifiuto(QStringLiteral("non è un file ordinario")));
        ASSERT_TRUE(QFile::remove(c.percorso));
        {
            QFile f(c.percorso);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.resize(c.massimo + 1)); // sparse: no disk taken
        }
        const std::string oltre = c.percorso.toStdString();
        bool letto = false;
        // This hook injects no fault. It only notes whether a byte of the file was asked for,
        // which shows that the size was judged before reading and not after.
        sistemafile::guastolettura([&](const std::string& percorso, long long) {
            letto = letto || percorso == oltre;
            return 0;
        });
        // Shifting by 20 turns the bound from bytes into the whole megabytes the message speaks
        // of: 67108864 gives 64.
        EXPECT_EQ(c.leggi(), rifiuto(QStringLiteral("supera i %1 MB, non è un file salvato dal "
                                                    "programma")
                                         .arg(c.massimo >> 20)));
        sistemafile::guastolettura({});
        EXPECT_FALSE(letto);
        ASSERT_TRUE(QFile::remove(c.percorso));
    }
    // What the journal's case left behind is cleared, so that the last load finds only the saved
    // invoice's own folder in use.
    QDir(cartelladati + QStringLiteral("ripristino.tmp")).removeRecursively();
    QFile::remove(cartelladati + QStringLiteral("ZZ.db"));
    // The files as the program wrote them load again.
    StatoFattura letto;
    // All the swapped files were put back, and the full set must load as at the start; a file
    // restored badly would show here.
    EXPECT_TRUE(leggidatifattura(letto, chiavefattura(s)).has_value());
    EXPECT_EQ(letto.XPLV4, s.XPLV4);
}

// The attachment is looked at once opened, never by its name before: a pipe put in its place
// as it is opened is refused at once, as one there before is, and the file is not written.
TEST_F(Salvataggi, TheAttachmentIsCheckedOnWhatWasOpened) {
    const QString allegato = cartelladati + QStringLiteral("allegato.pdf");
    ASSERT_TRUE(salvacontenuto(allegato, "%PDF-1.4"));
    s.Check750 = true;
    s.Text750 = allegato;
    apri();
    w->impostastato(s);
    w->TabPro1->setCurrentIndex(8);
    messaggiotest::pulisci();
    // First a run with a good attachment: its bytes must be in the XML file as Base64. This shows
    // that the later refusal is due to the pipe alone.
    w->Command50->click();
    EXPECT_EQ(messaggiotest::prendi(), QStringList());
    EXPECT_TRUE(leggi(percorsofilexml(s)).contains(QByteArray("%PDF-1.4").toBase64()));
    // Removed so that its absence at the end proves the second click wrote nothing.
    ASSERT_TRUE(QFile::remove(percorsofilexml(s)));

    const QByteArray tubo = QFile::encodeName(cartelladati + QStringLiteral("tubo"));
    ASSERT_EQ(mkfifo(tubo.constData(), 0600), 0);
    const std::string nome = allegato.toStdString();
    // Runs just before the attachment is opened for reading; openings that may create a file are
    // left alone. The rename puts the pipe under the attachment's name in one step, so a check
    // made by name earlier would have seen the ordinary file. On a further opening the rename
    // finds no source and changes nothing.
    sistemafile::guastoapertura([&](const std::string& percorso, int opzioni) {
        if (percorso == nome && !(opzioni & O_CREAT)) ::rename(tubo.constData(), nome.c_str());
        return 0;
    });
    w->Command50->click();
    sistemafile::guastoapertura({});
    EXPECT_EQ(messaggiotest::prendi(),
              QStringList{QStringLiteral("Il file da allegare non è leggibile: ") + allegato});
    EXPECT_FALSE(QFile::exists(percorsofilexml(s)));
}

TEST_F(Salvataggi, ARefusedLoadShowsItsMessageWithoutHoldingTheFiles) {
    StatoFattura u = s;
    // A code off its list is accepted by the save and refused by the load, which gives a refusal
    // without damaging a file.
    u.XPLV4[0][11] = QStringLiteral("ZZ");
    ASSERT_TRUE(salvadatifattura(u));
    messaggiotest::pulisci();
    // The test's own message capture is switched off so that the presenter installed below
    // receives the messages.
    messaggiotest::disattiva();
    const QString blocco = testsupport::bloccoinsieme(dati(nomisalvataggio(chiavefattura(u))[0]));
    QStringList mostrati;
    bool libero = false;
    impostapresentatoremessaggio([&] {
        mostrati.append(messaggiotesto);
        // Tries to take the set's lock at the very moment the message is up. The temporary object
        // gives it back at the end of the statement, so the attempt holds up nothing after it.
        libero = testsupport::Tenuto(blocco).tenuto();
    });
    StatoFattura letto = esempio::fattura();
    EXPECT_FALSE(leggidatifattura(letto, chiavefattura(u)).has_value());
    // The presenter refers to locals of this test, and the capture is needed by the tests that
    // follow. Both are put back before the ASSERT, which could end the test here.
    impostapresentatoremessaggio(nullptr);
    messaggiotest::attiva();
    ASSERT_FALSE(mostrati.isEmpty());
    EXPECT_TRUE(
        mostrati.last().startsWith(QStringLiteral("I dati salvati non possono essere caricati")))
        << mostrati.join("|").toStdString();
    EXPECT_TRUE(libero) << "the message was shown holding the saved files' lock";
}

TEST_F(Salvataggi, TheChooserListsTheSavedInvoicesByNumber) {
    // Saved out of order on purpose: as plain text 100 and 12 would come before 7, while the
    // padded keys sort as the numbers do.
    for (const char* n : {"12", "7", "100"}) {
        s.Text1n = QString::fromLatin1(n);
        ASSERT_TRUE(salvadatifattura(s));
    }
    // A name that only begins like a saved invoice must not be listed, or the chooser would offer
    // invoice 8, which does not exist.
    QFile altro(dati(QStringLiteral("SPG1000008.spg.bak")));
    ASSERT_TRUE(altro.open(QIODevice::WriteOnly));
    altro.close();
    messaggiotest::pulisci();
    EXPECT_EQ(fatturesalvate(), (QStringList{QStringLiteral("000007"), QStringLiteral("000012"),
                                             QStringLiteral("000100")}));
    ELAPRIFE e;
    ASSERT_EQ(e.List1->count(), 3);
    // The list shows the number without its zeros, but choosing it passes on the full key, 000012,
    // which is what the load takes.
    EXPECT_EQ(e.List1->item(1)->text(), QStringLiteral("12"));
    e.List1->setCurrentRow(1);
    e.Command1->click();
    EXPECT_EQ(valorepassato, QStringLiteral("000012"));
    // Emptied first, so that an empty value after Command2 shows that closing the chooser passes
    // nothing on.
    valorepassato.clear();
    ELAPRIFE chiuso;
    chiuso.Command2->click();
    EXPECT_TRUE(valorepassato.isEmpty());
}

TEST_F(Salvataggi, TheViewerHandsTheFileToTheDesktop) {
    QList<QUrl> aperti;
    // The opener only records the address and answers false. No message follows from that answer,
    // as the last check shows.
    impostaapritoredocumento([&](const QUrl& u) {
        aperti.append(u);
        return false;
    });
    apri();
    w->casella(QStringLiteral("Text900"))->setText(QStringLiteral("abc"));
    w->casella(QStringLiteral("Text990"))->setText(QStringLiteral("7"));
    w->XPButton2019->click();
    ASSERT_EQ(aperti.size(), 1);
    // The name is built from the two boxes: abc becomes ITABC and 7 is padded to 00007.
    EXPECT_TRUE(
        aperti[0].toLocalFile().endsWith(QStringLiteral("FatturePA/AB2024/ITABC_00007.xml")));
    // The file was never written, so the address is handed over without its existence being
    // required.
    EXPECT_FALSE(QFile::exists(aperti[0].toLocalFile()));
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

} // namespace
