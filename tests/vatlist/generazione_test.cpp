// Page 10 of the communication window: the telematic file written from what the window holds,
// its printout in the preview or on the printer, and the file chosen to print.
#include "common/messaggio.h"
#include "elenco.h"
#include "printing/ANTEP.h"
#include "printing/superficie.h"
#include "printing/uscita.h"
#include "support/dialoghitest.h"
#include "support/filecomunicazione.h"
#include "support/modale.h"
#include "support/stampa.h"
#include "vatfile/esempio.h"
#include "vatlist/ELENCO.h"
#include "vatlist/dichiarante.h"
#include "vatlist/listaoperazioni.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using esempio::blanchi;
using esempio::colonne;

// Blanks that pad a right-aligned number on the printed page: b(8) before "1.200" makes a field of
// 13 characters.
QString b(int n) {
    return QString(n, QLatin1Char(' '));
}

// Drives the real window as a user would and then looks at what comes out of it: the file on disk,
// the preview's pages or the document sent to the printer. SetUp replaces the print services, so
// nothing reaches a real printer and the documents gather in stampati. A test normally calls
// personafisica, then righe if it needs operations, and then presses Command50, whose file the
// print button reads back through the path in Label999. Messages pile up between steps, so they
// are emptied before the next count.
class GenerazioneElenco : public Spesometro {
protected:
    void SetUp() override {
        Spesometro::SetUp();
        if (HasFatalFailure()) return;
        // What the menu item "e12x" sets before it opens the window.
        edizioneelenco = 2016;
        // Gives the window one printer by name, whatever the machine running the tests has
        // installed.
        uscita::servizi().stampanti = [] { return QStringList{QStringLiteral("Ufficio")}; };
        // The function keeps a pointer to this fixture, so it must not outlive it; TearDown puts
        // the usual services back.
        uscita::servizi().invia = [this](QPrinter&, const Documento& d) {
            stampati.push_back(d);
            return uscita::Invio::Accettato;
        };
        f = std::make_unique<ELENCO>();
        f->show();
        f->activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The window goes first, while the replaced services and the company it was opened on are
        // still there.
        f.reset();
        uscita::ripristina();
        Spesometro::TearDown();
    }

    // Types key by key so that the box's own input handling takes part, which setText would
    // bypass. The selection makes the first key replace the old content, so a box can be filled
    // again.
    static void digita(QLineEdit* c, const QString& testo) {
        c->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // The second pass picks up work that handlers queued during the first, before the text is
        // selected.
        QApplication::processEvents();
        c->selectAll();
        QTest::keyClicks(c, testo);
    }
    static void scegli(QComboBox* c, const char* codice) {
        c->setCurrentIndex(c->findText(QString::fromLatin1(codice)));
        // findText gives -1 for a code that is not in the list, which leaves the box with no
        // choice. The comparison turns that into a failure here instead of a puzzling result
        // later.
        ASSERT_EQ(c->currentText(), QString::fromLatin1(codice));
    }
    static void premi(QPushButton* pulsante) {
        // A call to click does not move the focus. Moving it first lets the box just typed in see
        // that it has been left, as with a real mouse.
        pulsante->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        pulsante->click();
        QApplication::processEvents();
    }

    // The natural person of the worked communication as the user types it on page 1.
    void personafisica() {
        PannelloDichiarante& p = *f->Picture1;
        f->TabPro1->setCurrentIndex(0);
        p.Option2->click();
        // Typed in small letters on purpose: the file and its name are expected in capitals.
        digita(p.text1, QStringLiteral("mrtntn23m02d969p"));
        digita(p.text1xx, QStringLiteral("691000"));
        digita(p.Text9a, QStringLiteral("0612345678"));
        digita(p.text500, QStringLiteral("Martini"));
        digita(p.text501, QStringLiteral("Antonio"));
        digita(p.text502, QStringLiteral("02081923"));
        digita(p.text503, QStringLiteral("Genova"));
        digita(p.text504, QStringLiteral("ge"));
        // Leaves the last box typed in, so that its handling on exit runs before the test goes on.
        p.text1->setFocus();
        QApplication::processEvents();
    }
    // The invoices issued collected from the sales register, one operation typed on page 7.
    void righe() {
        // The rows must be in the register before command2 collects them.
        venditeprova();
        scegli(f->Combo1A[0], "08");
        scegli(f->ComboX1, "15");
        scegli(f->ComboY1, "17");
        f->TabPro1->setCurrentIndex(2);
        premi(f->command2);
        // Four sales rows were written but three entries are expected. The file test finds 1000
        // and not 800 for the first, so the negative row is not netted against it.
        ASSERT_EQ(f->XPLV1->topLevelItemCount(), 3);
        f->TabPro1->setCurrentIndex(6);
        digita(f->modulo7.Text700, QStringLiteral("Bar & Caffe"));
        digita(f->modulo7.Text702, QStringLiteral("CNTCHR83T41D969D"));
        digita(f->modulo7.Text705, QStringLiteral("1200"));
        digita(f->modulo7.Text703, QStringLiteral("20062015"));
        premi(f->XPButton2013);
        ASSERT_EQ(f->XPLV7->topLevelItemCount(), 1);
        // Makes sure that no message is left over, since the tests count the messages from here
        // on.
        ASSERT_EQ(messaggiotest::testi(), QStringList());
        f->TabPro1->setCurrentIndex(9);
    }

    // The name is made of the tax code in capitals and the year, so it holds only after
    // personafisica has filled page 1.
    QString percorso() const {
        return cartelladati + QStringLiteral("Spesometro/MRTNTN23M02D969P-2015.spe");
    }
    static QStringList filescritti() {
        return QDir(cartelladati + QStringLiteral("Spesometro")).entryList(QDir::Files);
    }
    static QByteArray leggi(const QString& nome) {
        QFile file(nome);
        // A file that cannot be opened reads as empty, so a missing file shows up as a wrong size
        // or content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The texts placed at x, y millimetres on a page (from 1).
    static QStringList a(const Superficie& s, int pagina, int x, int y) {
        QStringList testi;
        for (const TestoPagina& t : s.testipagina(pagina))
            if (std::abs(t.x - x * 56.7) < 0.01 && std::abs(t.y - y * 56.7) < 0.01)
                testi << t.testo;
        return testi;
    }

    std::unique_ptr<ELENCO> f;
    std::vector<Documento> stampati;
};

TEST_F(GenerazioneElenco, TheFileHoldsTheDeclarantAndTheRowsOfTheWindow) {
    personafisica();
    righe();
    EXPECT_EQ(f->Label999->text(), QString());
    premi(f->Command50);
    // Exactly one message, or the next line could be reading the wrong one. Its style is 64 on
    // success, against 48 for the refusals tested further down.
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo,
              "Operazione effettuata. Il file è stato salvato nel percorso indicato.");
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 64);
    messaggiotest::pulisci();
    EXPECT_EQ(f->Label999->text(), percorso());
    EXPECT_EQ(f->Label5->text(), "Il file sarà salvato nella cartella: " + percorso());
    EXPECT_EQ(filescritti(), QStringList{"MRTNTN23M02D969P-2015.spe"});

    const QByteArray file = leggi(percorso());
    EXPECT_EQ(testsupport::difettifilecomunicazione(file), QStringList());
    // A, B, FE, DF, E, Z.
    ASSERT_EQ(file.size(), 6 * 1900);
    EXPECT_EQ(colonne(file, 1, 16, 22), "NSP0001");
    EXPECT_EQ(colonne(file, 1, 23, 38), "MRTNTN23M02D969P");

    EXPECT_EQ(colonne(file, 2, 1, 25), "BMRTNTN23M02D969P00000001");
    EXPECT_EQ(colonne(file, 2, 90, 92), "100");
    EXPECT_EQ(colonne(file, 2, 121, 127), "1000100");
    // Two fields side by side: eleven digits of VAT number and six of activity code fill the 17
    // columns.
    EXPECT_EQ(colonne(file, 2, 130, 146), "00595000217691000");
    EXPECT_EQ(colonne(file, 2, 147, 158), "0612345678  ");
    EXPECT_EQ(colonne(file, 2, 221, 244), "MARTINI" + blanchi(17));
    // Seven letters and 13 blanks fill the 20 columns of the name; the letter after them is not
    // typed by personafisica.
    EXPECT_EQ(colonne(file, 2, 245, 265), "ANTONIO" + blanchi(13) + "M");
    EXPECT_EQ(colonne(file, 2, 266, 273), "02081923");
    EXPECT_EQ(colonne(file, 2, 274, 315), "GENOVA" + blanchi(34) + "GE");
    // The company's name stays in its box but a natural person has none in the file.
    EXPECT_EQ(colonne(file, 2, 316, 375), blanchi(60));
    EXPECT_EQ(colonne(file, 2, 376, 379), "2015");
    EXPECT_EQ(colonne(file, 2, 587, 601), "000000 00000000");

    // FE: the three documents collected, in the list's order.
    EXPECT_EQ(colonne(file, 3, 18, 25), "00000001");
    // From column 90 the record is made of 24-column pairs, an 8-character field code and a
    // 16-character value. Text starts at the left, so eleven digits are followed by five blanks.
    EXPECT_EQ(colonne(file, 3, 90, 113), "FE001001"
                                         "00520800319" +
                                             blanchi(5));
    EXPECT_EQ(colonne(file, 3, 114, 137), "FE001008" + blanchi(8) + "05022015");
    // Amounts stand at the right of their 16 columns: 12 blanks before 1000, 13 before 220.
    EXPECT_EQ(colonne(file, 3, 162, 209),
              "FE001010" + blanchi(12) + "1000" + "FE001011" + blanchi(13) + "220");
    EXPECT_EQ(colonne(file, 3, 234, 257), "FE002004" + blanchi(15) + "1");
    // The third document's client has no VAT number, so the 16-character tax code fills the value
    // with no blanks.
    EXPECT_EQ(colonne(file, 3, 354, 377), "FE003002RSSMRA80A01H501U");
    // DF: the row typed on page 7.
    EXPECT_EQ(colonne(file, 4, 18, 25), "00000002");
    // Three pairs are filled and the fourth is blank, which shows that nothing follows the amount.
    EXPECT_EQ(colonne(file, 4, 90, 185), "DF001001CNTCHR83T41D969D"
                                         "DF001002" +
                                             blanchi(8) + "20062015" + "DF001003" + blanchi(12) +
                                             "1200" + blanchi(24));
    // The totals repeat the lengths of the two lists: three invoices and one typed operation.
    EXPECT_EQ(colonne(file, 5, 90, 137),
              "TA004001" + blanchi(15) + "3" + "TA008001" + blanchi(15) + "1");
    // Four counters of nine digits, reading 1, 0, 2 and 1. The file has one B record, two records
    // of operations and one E record.
    EXPECT_EQ(colonne(file, 6, 16, 51), "000000001000000000000000002000000001");
}

TEST_F(GenerazioneElenco, PrintsTheFileWrittenInThePreviewOrOnThePrinter) {
    personafisica();
    righe();
    premi(f->Command50);
    ASSERT_EQ(f->Label999->text(), percorso());
    messaggiotest::pulisci();

    // Preview: the pages composed, saved as PDF from the preview window.
    ASSERT_TRUE(f->Check999->isChecked());
    testsupport::DialoghiTest scelte;
    const QString pdf = cartelladati + QStringLiteral("spesometro.pdf");
    // Answers the file dialog that the preview's save button opens.
    scelte.file = {pdf};
    int pagine = 0;
    QStringList frontespizio, fe, df, totali;
    {
        // Registered before the press, because the modal window holds up premi until it closes.
        // The pages belong to that window, so what the checks need is copied out here.
        const auto attesa = testsupport::quandomodale<ANTEP>([&](ANTEP* finestra) {
            const Superficie& s = finestra->superficie();
            pagine = s.numeropagine();
            frontespizio = a(s, 2, 113, 20) + a(s, 2, 40, 150) + a(s, 2, 40, 159);
            fe = a(s, 3, 105, 40);
            df = a(s, 4, 155, 25);
            totali = a(s, 5, 50, 78) + a(s, 5, 50, 142);
            finestra->Commad5->click();
            // Closes the preview; without it the press on XXButton would not return.
            finestra->reject();
        });
        premi(f->XXButton);
    }
    // Cover, frontispiece, FE, DF and the totals.
    EXPECT_EQ(pagine, 5);
    EXPECT_EQ(frontespizio, (QStringList{"M  R  T N  T  N 2  3  M 0  2 D 9  6  9 P", "MARTINI",
                                         "02    08    1923"}));
    // Amounts are printed with a dot for the thousands, while the file has plain digits.
    EXPECT_EQ(fe, QStringList(b(13) + "1.000"));
    EXPECT_EQ(df, QStringList(b(8) + "1.200"));
    EXPECT_EQ(totali, (QStringList{b(15) + "3", b(15) + "1"}));
    // The first bytes of a PDF file are enough to show that the save produced one.
    EXPECT_TRUE(leggi(pdf).startsWith("%PDF"));
    EXPECT_TRUE(stampati.empty());

    // Without the preview the pages go to the printer and no window opens.
    f->Check999->click();
    // An empty name means that no modal window appeared during the press.
    EXPECT_EQ(testsupport::nomemodale([&] { premi(f->XXButton); }), QString());
    ASSERT_EQ(stampati.size(), 1u);
    // The same five pages as in the preview, so both ways print the whole file.
    EXPECT_EQ(stampati[0].pagine.size(), 5u);
    const QStringList testi = testsupport::testidocumento(stampati[0]);
    EXPECT_TRUE(testi.contains("MARTINI"));
    EXPECT_TRUE(testi.contains(b(8) + "1.200"));
    EXPECT_EQ(messaggiotest::mostrati().size(), 0u);
}

TEST_F(GenerazioneElenco, BrowseChoosesTheFileToPrint) {
    // Nothing has been generated in this test, and QFile does not create missing folders.
    QDir().mkpath(cartelladati + QStringLiteral("Spesometro"));
    const QString altro = cartelladati + QStringLiteral("Spesometro/altro.spe");
    QFile file(altro);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // As long as one record but with no valid content, so that length alone cannot make it pass.
    file.write(QByteArray(1900, 'X'));
    file.close();

    testsupport::DialoghiTest scelte;
    // One answer for each opening; the empty one stands for a cancelled dialog.
    scelte.file = {altro, QString()};
    premi(f->XPButton2028);
    EXPECT_EQ(f->Label999->text(), altro);
    // Cancelled: the file chosen before stays.
    premi(f->XPButton2028);
    EXPECT_EQ(f->Label999->text(), altro);
    const auto chiesti = scelte.chiestidi(testsupport::TipoDialogo::Apri);
    ASSERT_EQ(chiesti.size(), 2u);
    EXPECT_EQ(chiesti[0].file.cartella, cartelladati + QStringLiteral("Spesometro"));

    // Not a communication: its message and nothing printed or shown.
    EXPECT_EQ(testsupport::nomemodale([&] { premi(f->XXButton); }), QString());
    EXPECT_EQ(messaggiotest::prendi(), QStringList{"Il file non è valido"});
    EXPECT_TRUE(stampati.empty());
}

TEST_F(GenerazioneElenco, AFailingCheckShowsItsMessageAndWritesNothing) {
    // Written once, so that a refused generation can be seen to leave it alone.
    personafisica();
    premi(f->Command50);
    ASSERT_EQ(f->Label999->text(), percorso());
    messaggiotest::pulisci();
    const QByteArray prima = leggi(percorso());
    // With no operations the file has four records, two fewer than with the FE and DF rows.
    ASSERT_EQ(prima.size(), 4 * 1900);

    PannelloDichiarante& p = *f->Picture1;
    // Each case spoils one box of a complete page, so the message can come from that box alone.
    const struct {
        std::function<void()> modifica;
        const char* messaggio;
    } casi[] = {
        {[&] { p.text1xx->clear(); }, "Non è stata inserito il codice attività"},
        // An untouched date box shows its mask, which the check takes for empty.
        {[&] { p.text502->clear(); }, "Non è stata inserita la data di nascita"},
        {[&] { p.text1->setText("../x"); },
         "Il codice fiscale contiene caratteri non validi. Il file non viene generato."},
    };
    for (const auto& c : casi) {
        // Fills the page again, which undoes the change of the previous case; the new change must
        // come after it.
        personafisica();
        c.modifica();
        SCOPED_TRACE(c.messaggio);
        premi(f->Command50);
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
        EXPECT_EQ(messaggiotest::mostrati()[0].testo, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(messaggiotest::mostrati()[0].stile, 48);
        messaggiotest::pulisci();
        EXPECT_EQ(f->Label999->text(), percorso());
        EXPECT_EQ(filescritti(), QStringList{"MRTNTN23M02D969P-2015.spe"});
        // Same bytes as before: a refused generation has neither rewritten nor cut short the
        // earlier file.
        EXPECT_EQ(leggi(percorso()), prima);
    }
    // The tax code is part of the file name, so "../x" would lead out of "Spesometro" into the
    // folder above it. That folder must hold no .spe file.
    EXPECT_EQ(QDir(cartelladati).entryList(QDir::Files).filter(".spe"), QStringList());
}

// Needs neither company nor window, since the conversion works on plain data.
TEST(DatiComunicazioneElenco, EachListGoesToItsRecordAndTheDeclarantWhole) {
    DatiElenco d;
    d.dichiarante.Option1 = false;
    d.dichiarante.text1 = QStringLiteral("mrtntn23m02d969p");
    d.dichiarante.Text8 = QStringLiteral("12");
    d.dichiarante.combo2posizione = 2;
    for (Lista l : tutteleliste) {
        RigaOperazione r;
        // The list's own name is the first cell, so a row that lands in the wrong record is
        // recognised by its content.
        r.celle = QStringList{nomelista(l), QStringLiteral("00618280499")};
        r.conto = QStringLiteral("00010");
        d.righe(l).push_back(r);
    }
    // A second row in one list shows that lists are carried over whole and not just by their first
    // row; it is the 2 expected for XPLV2 below.
    d.righe(Lista::NoteEmesse).push_back(d.righe(Lista::NoteEmesse)[0]);
    const DatiComunicazione c = daticomunicazione(d);
    const std::pair<const RigheElenco*, const char*> liste[] = {
        {&c.XPLV1, "XPLV1"}, {&c.FXPLV1, "FXPLV1"}, {&c.XPLV2, "XPLV2"}, {&c.XPLV6, "XPLV6"},
        {&c.XPLV7, "XPLV7"}, {&c.XPLV8, "XPLV8"},   {&c.XPLV9, "XPLV9"}};
    for (const auto& [righe, nome] : liste) {
        ASSERT_EQ(righe->size(), QLatin1String(nome) == QLatin1String("XPLV2") ? 2u : 1u) << nome;
        EXPECT_EQ(righe->front(), (QStringList{nome, "00618280499"}));
    }
    EXPECT_FALSE(c.Option1);
    EXPECT_EQ(c.text1, "mrtntn23m02d969p");
    EXPECT_EQ(c.Text8, "12");
    EXPECT_EQ(c.combo2posizione, 2);
}

} // namespace
