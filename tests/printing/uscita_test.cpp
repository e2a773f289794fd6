// Where a document goes and what the user is told when it goes nowhere: a printer that does not
// take the job, no printer at all, a printer set to a file that cannot be written.
#include "common/messaggio.h"
#include "common/shared.h"
#include "printing/ANTEP.h"
#include "printing/rapporto.h"
#include "printing/superficie.h"
#include "printing/uscita.h"
#include "support/dialoghitest.h"
#include "support/parolepdf.h"
#include "support/uscitafallita.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <map>

namespace {

using uscita::Invio;

class UscitaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(cartella.isValid());
        marginesinistro = QStringLiteral("15mm");
        marginealto = QStringLiteral("20mm");
        caratterestampa = QStringLiteral("Courier New");
        dimensionecarattere = 10;
        uscita::servizi().stampanti = [] { return QStringList{QStringLiteral("Ufficio")}; };
        uscita::servizi().invia = [this](QPrinter&, const Documento& d) {
            inviati << d.titolo;
            return risposta;
        };
    }
    void TearDown() override { uscita::ripristina(); }
    QString percorso(const char* nome) const { return cartella.filePath(QLatin1String(nome)); }

    messaggiotest::Ambito gancio;
    QTemporaryDir cartella;
    Superficie superficie;
    Invio risposta = Invio::Accettato;
    QStringList inviati; // the titles of the documents handed to the printer
};

TEST_F(UscitaTest, TheMessageNamesThePrinterWhyAndTheDocument) {
    const struct {
        Invio invio;
        const char* stampante;
        const char* titolo;
        const char* atteso;
        const char* carta = "";
    } casi[] = {
        {Invio::NonInstallata, "Ufficio", "Stampa registro iva vendite",
         "La stampante \"Ufficio\" non è installata: il documento \"Stampa registro iva "
         "vendite\" non è stato stampato."},
        {Invio::NonInstallata, "", "Stampa Piano dei Conti",
         "Nessuna stampante predefinita: il documento \"Stampa Piano dei Conti\" non è stato "
         "stampato."},
        {Invio::Ferma, "Ufficio", "Etichette",
         "La stampante \"Ufficio\" è ferma o in errore: il documento \"Etichette\" non è stato "
         "stampato."},
        {Invio::NonAccetta, "PDF", "",
         "La stampante \"PDF\" non accetta stampe: il documento non è stato stampato."},
        {Invio::NonIntera, "Ufficio", "Stampa registro incassi/pagamenti",
         "La stampante \"Ufficio\" non può stampare le pagine intere: il documento \"Stampa "
         "registro incassi/pagamenti\" non è stato stampato."},
        {Invio::SenzaCarta, "Ufficio", "Liquidazione IVA",
         "La stampante \"Ufficio\" non ha la carta A4: il documento \"Liquidazione IVA\" non è "
         "stato stampato.",
         "A4"},
        {Invio::Rifiutato, "Ufficio", "Liquidazione IVA",
         "La stampante \"Ufficio\" non ha accettato la stampa: il documento \"Liquidazione IVA\" "
         "non è stato stampato."},
    };
    for (const auto& c : casi)
        EXPECT_EQ(uscita::avvisoinvio(c.invio, QString::fromUtf8(c.stampante),
                                      QString::fromUtf8(c.titolo), QString::fromUtf8(c.carta)),
                  QString::fromUtf8(c.atteso));
}

// Straight to the printer, the answer comes back through the document's end, the page list and
// the preview window's surface; only the preview answers without sending.
TEST_F(UscitaTest, AJobNotTakenIsToldOnceAndAnsweredToTheCaller) {
    const QString titolo = QStringLiteral("Stampa Piano dei Conti");
    for (const Invio invio : {Invio::Accettato, Invio::NonInstallata, Invio::Ferma,
                              Invio::NonAccetta, Invio::Rifiutato}) {
        SCOPED_TRACE(static_cast<int>(invio));
        risposta = invio;
        const bool presa = invio == Invio::Accettato;
        const QStringList avviso =
            presa ? QStringList()
                  : QStringList{uscita::avvisoinvio(
                        invio, uscita::stampantecorrente().printerName(), titolo)};
        inviati.clear();
        EXPECT_EQ(componipagine(superficie, titolo, {{"riga"}}, false), presa);
        EXPECT_EQ(stampapagine(titolo, {{"riga"}}, false), presa);
        superficie.iniziadocumento(titolo);
        superficie.scrivitesto(QStringLiteral("Rossi"));
        EXPECT_EQ(superficie.chiudidocumento(), presa);
        EXPECT_EQ(inviati, QStringList(3, titolo));
        ASSERT_EQ(messaggiotest::mostrati().size(), avviso.size() * 3);
        for (const auto& m : messaggiotest::mostrati()) {
            EXPECT_EQ(m.testo, avviso.value(0));
            EXPECT_EQ(m.stile, 48);
        }
        messaggiotest::pulisci();
    }
    risposta = Invio::Rifiutato;
    inviati.clear();
    EXPECT_TRUE(componipagine(superficie, titolo, {{"riga"}}, true));
    EXPECT_TRUE(inviati.isEmpty());
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // Nothing in composition: nothing to send, nothing claimed.
    EXPECT_FALSE(superficie.chiudidocumento());
}

// With several printers and none the default, the user is asked which before anything is sent;
// a default, or a printer chosen once, is printed to without asking.
TEST_F(UscitaTest, WithoutADefaultPrinterTheDialogAsksFirst) {
    testsupport::DialoghiTest scelte;
    const struct {
        const char* caso;
        const char* predefinita;
        std::deque<bool> risposte;
        std::vector<bool> stampate;
        size_t chieste;
    } casi[] = {
        {"annullata, poi confermata", "", {false, true}, {false, true, true}, 2},
        {"predefinita", "Segreteria", {}, {true, true, true}, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // A new run: no printer chosen yet.
        const uscita::Servizi servizi = uscita::servizi();
        uscita::ripristina();
        uscita::servizi() = servizi;
        uscita::servizi().stampanti = [] { return QStringList{"Amministrazione", "Segreteria"}; };
        uscita::servizi().predefinita = [&c] { return QString::fromUtf8(c.predefinita); };
        scelte.stampanti = c.risposte;
        scelte.chiesti.clear();
        inviati.clear();
        std::vector<bool> stampate;
        for (size_t i = 0; i < c.stampate.size(); ++i)
            stampate.push_back(componipagine(superficie, QStringLiteral("Nota spese n. 1"),
                                             {{"Onorario"}}, false));
        EXPECT_EQ(stampate, c.stampate);
        EXPECT_EQ(inviati.size(), std::count(c.stampate.begin(), c.stampate.end(), true));
        EXPECT_EQ(scelte.chiestidi(testsupport::TipoDialogo::Stampante).size(), c.chieste);
        EXPECT_TRUE(messaggiotest::mostrati().empty());
    }
}

// With no printer the user learns why a file dialog opens before it does; a cancelled one is the
// user's own choice and is not told, but answered as nothing printed.
TEST_F(UscitaTest, WithoutAPrinterTheUserIsToldBeforeTheFileDialog) {
    uscita::servizi().stampanti = [] { return QStringList(); };
    testsupport::DialoghiTest scelte;
    QString nome = percorso("senza-stampante.pdf");
    std::vector<size_t> messaggiprima;
    scelte.rispostafile = [&](const testsupport::DialogoChiesto&) {
        messaggiprima.push_back(messaggiotest::mostrati().size());
        return nome;
    };
    const QString avviso =
        QStringLiteral("Nessuna stampante installata: il documento sarà salvato come file PDF.");
    for (const bool annullato : {false, true}) {
        SCOPED_TRACE(annullato);
        if (annullato) nome.clear();
        messaggiprima.clear();
        EXPECT_EQ(componipagine(superficie, QStringLiteral("Prova"), {{"riga"}}, false),
                  !annullato);
        EXPECT_EQ(messaggiprima, std::vector<size_t>{1});
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
        EXPECT_EQ(messaggiotest::mostrati()[0].testo, avviso);
        EXPECT_EQ(messaggiotest::mostrati()[0].stile, 64);
        messaggiotest::pulisci();
    }
    EXPECT_TRUE(QFile::exists(percorso("senza-stampante.pdf")));
    EXPECT_TRUE(inviati.isEmpty());
}

// The printer dialog's "print to file": the real sending writes the file, or tells the path it
// could not write and claims nothing.
TEST_F(UscitaTest, APrinterSetToAFileAnswersWhetherTheFileIsThere) {
    uscita::ripristina();
    for (const char* nome : {"su-file.pdf", "manca/su-file.pdf"}) {
        SCOPED_TRACE(nome);
        const QString file = percorso(nome);
        QPrinter& stampante = uscita::stampantecorrente();
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(file);
        const bool scrivibile = !file.contains(QLatin1String("manca"));
        EXPECT_EQ(componipagine(superficie, QStringLiteral("Prova"), {{"riga"}}, false),
                  scrivibile);
        EXPECT_EQ(QFile::exists(file), scrivibile);
        EXPECT_EQ(messaggiotest::testi(),
                  scrivibile
                      ? QStringList()
                      : QStringList{QStringLiteral("Impossibile creare il file PDF ") + file});
        messaggiotest::pulisci();
    }
}

// The printer dialog opened for a document (a preview's "Stampante") names that document, as the
// job and, for a printer set to a file, as the file in the folder of the last one, never the
// document printed before; while it is up the job is named as a file, since the dialog proposes
// a file named after it, and the slashes of a title would name folders.
TEST_F(UscitaTest, ThePrinterDialogNamesTheDocumentAboutToPrint) {
    testsupport::DialoghiTest scelte;
    QStringList visti;
    scelte.rispostastampante = [&visti](const testsupport::DialogoChiesto&) {
        const QPrinter& stampante = uscita::stampantecorrente();
        visti << stampante.docName() << stampante.outputFileName();
        return false;
    };
    for (const bool sufile : {false, true}) {
        SCOPED_TRACE(sufile);
        uscita::ripristina();
        uscita::servizi().stampanti = [] { return QStringList{QStringLiteral("Ufficio")}; };
        uscita::servizi().invia = [](QPrinter&, const Documento&) { return Invio::Accettato; };
        if (sufile) {
            QPrinter& stampante = uscita::stampantecorrente();
            stampante.setOutputFormat(QPrinter::PdfFormat);
            stampante.setOutputFileName(percorso("Nota spese n. 1.pdf"));
        }
        ASSERT_TRUE(
            componipagine(superficie, QStringLiteral("Nota spese n. 1"), {{"Onorario"}}, false));
        ASSERT_TRUE(componipagine(superficie, QStringLiteral("Stampa registro incassi/pagamenti"),
                                  {{"riga"}}, true));
        visti.clear();
        EXPECT_FALSE(superficie.sceltastampante());
        EXPECT_EQ(visti, (QStringList{QStringLiteral("Stampa registro incassi-pagamenti"),
                                      sufile ? percorso("Stampa registro incassi-pagamenti.pdf")
                                             : QString()}));
        EXPECT_EQ(uscita::stampantecorrente().docName(), "Stampa registro incassi/pagamenti");
    }
}

// A printer set to a file prints each document into a file of its own, named after it in the
// folder of the last one: printed straight away, with no dialog, the next document never writes
// over a file printed before, of its own title (a month's register after the month before, the
// same report again) or of another. The file the user chose in the dialog for a document is the
// one it goes to. Each file is read back as it was printed.
TEST_F(UscitaTest, APrintToAFileNeverWritesOverThePreviousDocument) {
    uscita::ripristina();
    testsupport::DialoghiTest scelte;
    scelte.rispostastampante = [](const testsupport::DialogoChiesto&) { return true; };
    scelte.stampantescelta = [this](QPrinter& stampante) {
        stampante.setOutputFileName(percorso("scelto.pdf"));
    };
    QPrinter& stampante = uscita::stampantecorrente();
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(percorso("primo.pdf"));
    const auto letto = [this](const QString& nome) {
        QFile file(cartella.filePath(nome));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const struct {
        const char* titolo;
        bool dialogo; // chosen in the printer dialog first, as from a preview's "Stampante"
        const char* file;
    } stampe[] = {
        {"Nota spese n. 1", false, "primo.pdf"},
        {"Fattura/parcella n. 00002 del 25/12/2026", false,
         "Fattura-parcella n. 00002 del 25-12-2026.pdf"},
        {"Fattura/parcella n. 00002 del 25/12/2026", false,
         "Fattura-parcella n. 00002 del 25-12-2026 (2).pdf"},
        {"Stampa registro iva vendite", false, "Stampa registro iva vendite.pdf"},
        {"Stampa registro iva vendite", false, "Stampa registro iva vendite (2).pdf"},
        {"Fattura/parcella n. 00003 del 25/12/2026", true, "scelto.pdf"},
        {"Liquidazione IVA", false, "Liquidazione IVA.pdf"},
        {"Stampa registro iva vendite", false, "Stampa registro iva vendite (3).pdf"},
        {"Liquidazione IVA", false, "Liquidazione IVA (2).pdf"},
        {"Nota spese n. 1", false, "Nota spese n. 1.pdf"},
        {"Fattura/parcella n. 00004 del 26/12/2026", true, "scelto.pdf"},
        {"Fattura/parcella n. 00004 del 26/12/2026", false,
         "Fattura-parcella n. 00004 del 26-12-2026.pdf"},
    };
    std::map<QString, QByteArray> scritti;
    int numero = 0;
    for (const auto& p : stampe) {
        SCOPED_TRACE(p.titolo);
        const QString titolo = QString::fromUtf8(p.titolo);
        const QString file = QString::fromUtf8(p.file);
        if (p.dialogo) {
            ASSERT_TRUE(uscita::sceltastampante(titolo));
        }
        uscita::servizi().invia = uscita::inviaastampante;
        const QString riga = QStringLiteral("Stampa %1").arg(++numero);
        ASSERT_TRUE(componipagine(superficie, titolo, {{riga}}, false));
        EXPECT_EQ(stampante.outputFileName().toStdString(), cartella.filePath(file).toStdString());
        EXPECT_EQ(testsupport::esegui(QStringLiteral("pdftotext"), {cartella.filePath(file), "-"})
                      .trimmed()
                      .toStdString(),
                  riga.toStdString());
        scritti[file] = letto(file);
        // What was printed before into other files stays as it was written.
        for (const auto& [nome, contenuto] : scritti)
            EXPECT_TRUE(letto(nome) == contenuto) << nome.toStdString();
    }
    EXPECT_EQ(scritti.size(), std::size(stampe) - 1);
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files).size(), scritti.size());
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

// A print to a file that did not go (the printer layer refused it, or the dialog opened for it was
// cancelled) leaves the next print named after its own document, never after the one that did not
// go; a file the user chose in the dialog is printed into, also the very file printed last; a
// document without a title goes into a file named after the file before it.
TEST_F(UscitaTest, APrintThatDidNotGoLeavesTheNextNamedAfterItself) {
    uscita::ripristina();
    QPrinter& stampante = uscita::stampantecorrente();
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(percorso("Fattura n. 1.pdf"));
    enum class Dialogo { Nessuno, Confermato, Annullato };
    const struct {
        const char* titolo;
        Dialogo dialogo;
        const char* scelto; // the file chosen in a confirmed dialog
        bool rifiutata;
        const char* file; // the printer's file after the print; empty: no print
    } stampe[] = {
        {"Fattura n. 1", Dialogo::Nessuno, "", false, "Fattura n. 1.pdf"},
        {"Fattura n. 2", Dialogo::Nessuno, "", true, "Fattura n. 2.pdf"},
        {"Fattura n. 3", Dialogo::Nessuno, "", false, "Fattura n. 3.pdf"},
        {"Fattura n. 4", Dialogo::Confermato, "Fattura n. 3.pdf", false, "Fattura n. 3.pdf"},
        {"", Dialogo::Nessuno, "", false, "Fattura n. 3 (2).pdf"},
        {"Fattura n. 5", Dialogo::Confermato, "scelto.pdf", true, "scelto.pdf"},
        {"Fattura n. 6", Dialogo::Nessuno, "", false, "Fattura n. 6.pdf"},
        {"Fattura n. 7", Dialogo::Annullato, "", false, ""},
        {"Fattura n. 8", Dialogo::Nessuno, "", false, "Fattura n. 8.pdf"},
    };
    uscita::servizi().invia = uscita::inviaastampante;
    std::map<QString, QString> scritti; // file, the line of the print last written into it
    int numero = 0;
    for (const auto& p : stampe) {
        SCOPED_TRACE(p.titolo);
        const QString titolo = QString::fromUtf8(p.titolo);
        if (p.dialogo != Dialogo::Nessuno) {
            testsupport::DialoghiTest scelte;
            const bool conferma = p.dialogo == Dialogo::Confermato;
            scelte.stampanti = {conferma};
            scelte.stampantescelta = [this, &p](QPrinter& s) {
                s.setOutputFileName(percorso(p.scelto));
            };
            ASSERT_EQ(uscita::sceltastampante(titolo), conferma);
            if (!conferma) continue;
        }
        const QString riga = QStringLiteral("Stampa %1").arg(++numero);
        const QString file = percorso(p.file);
        if (p.rifiutata) {
            testsupport::UscitaNonRiuscita rifiuto(testsupport::UscitaFallita::Rifiutata);
            EXPECT_FALSE(componipagine(superficie, titolo, {{riga}}, false));
            EXPECT_EQ(rifiuto.inviati, 1);
            EXPECT_EQ(messaggiotest::testi(),
                      QStringList{QStringLiteral("Impossibile creare il file PDF ") +
                                  QDir::toNativeSeparators(file)});
            messaggiotest::pulisci();
        } else {
            EXPECT_TRUE(componipagine(superficie, titolo, {{riga}}, false));
            scritti[p.file] = riga;
        }
        EXPECT_EQ(stampante.outputFileName().toStdString(), file.toStdString());
    }
    // Each file holds the print last made into it, and nothing else was written.
    for (const auto& [nome, riga] : scritti)
        EXPECT_EQ(testsupport::esegui(QStringLiteral("pdftotext"), {cartella.filePath(nome), "-"})
                      .trimmed()
                      .toStdString(),
                  riga.toStdString())
            << nome.toStdString();
    QStringList attesi;
    for (const auto& voce : scritti)
        attesi << voce.first;
    QStringList presenti = QDir(cartella.path()).entryList(QDir::Files);
    presenti.sort();
    EXPECT_EQ(presenti.join(" | ").toStdString(), attesi.join(" | ").toStdString());
    EXPECT_TRUE(messaggiotest::mostrati().empty());
}

} // namespace
