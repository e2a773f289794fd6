/*
 * Checks what a failed archive operation shows and logs. erroriarchivio reads the shared
 * statoarchivio, so each failing case sets it before passing the operation, the archive number and
 * the position. A failure can show a box for the status and a box of four lines, and it adds a
 * block to a log in the data folder. The boxes are read back through messaggiotest::mostrati and
 * the log through log().
 */
#include "cartella.h"
#include "common/errori.h"
#include "common/messaggio.h"
#include "common/shared.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using ErroriArchivio = CartellaAnno;

TEST_F(ErroriArchivio, SuccessDoesNothing) {
    // The status is not set here, so the loop counts on finding it at its success value; all seven
    // operations must then stay silent.
    for (int16_t op = 1; op <= 7; ++op)
        erroriarchivio(op, 22, 1310);
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    // A missing log file, not just an empty one, shows that nothing was written.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("2015AB--.isx"))));
}

TEST_F(ErroriArchivio, MissingArchiveOnOpen) {
    statoarchivio = 13;
    erroriarchivio(OpApertura, 22, 1310);
    const auto& shown = messaggiotest::mostrati();
    // Fatal, because the lines below index both boxes.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].testo, "ERRORE DOS");
    EXPECT_EQ(shown[0].stile, 16);
    EXPECT_EQ(shown[0].titolo, "Errore");
    EXPECT_EQ(shown[1].testo, "Errore:  13\rOperazione: apertura file\rArchivio: parametri\r"
                              "Posizione:  1310");
    EXPECT_EQ(shown[1].stile, 48);
    EXPECT_EQ(shown[1].titolo, "Errore durante operazione sugli archivi");

    // The box parts its lines with a bare CR, while the log joins the same four with blanks on one
    // CR LF line. The day is matched literally and so must be a fixed one; only the time may vary.
    QRegularExpression block("^---------------\r\n16/12/2026 \\d\\d:\\d\\d:\\d\\d\r\n"
                             "Errore:  13 Operazione: apertura file Archivio: parametri "
                             "Posizione:  1310\r\n---------------\r\n$");
    EXPECT_TRUE(block.match(log()).hasMatch()) << log().toStdString();
}

TEST_F(ErroriArchivio, StatusTextsAndOperations) {
    struct Case {
        int16_t stato, operazione;
        const char* testostato; // nullptr: no status text
        const char* titolo;
        // Whether the four-line box is expected. The closes below go without it: status 14 shows
        // only its status text, status 9 nothing at all.
        bool fourLines;
    };
    const Case cases[] = {
        {12, OpLettura, "OUT OF MEMORY", "Tarvo", true},
        {11, OpRegistrazione, "DISCO PIENO", "Errore", true},
        {14, OpLettura, "ERRORE DISCO", "Errore", true},
        {18, OpApertura, "TROPPI FILE APERTI", "Errore", true},
        {2, OpRegistrazione, nullptr, nullptr, true},
        {14, OpChiusura, "ERRORE DISCO", "Errore", false},
        {9, OpChiusura, nullptr, nullptr, false},
        {vmx::NoLocks, OpApertura,
         "ERRORE DISCO\rLa condivisione della cartella dei dati non tiene i blocchi dei file: gli "
         "archivi non vi possono essere aperti.",
         "Errore", true},
        {vmx::LocksNotShared, OpApertura,
         "ERRORE DISCO\rI blocchi dei file della cartella dei dati non sono condivisi tra le "
         "postazioni: un'altra postazione sta scrivendo gli stessi archivi e l'operazione non è "
         "stata effettuata. Riprovare tra qualche istante.",
         "Errore", true},
        {vmx::MayBeDamaged, OpRegistrazione,
         "ERRORE DISCO\rI blocchi dei file della cartella dei dati non sono condivisi tra le "
         "postazioni: questa postazione si è fermata mentre scriveva negli archivi e un'altra "
         "postazione ha continuato a lavorarvi. L'operazione non è andata a buon fine e una "
         "parte di essa potrebbe essere stata scritta: gli archivi potrebbero essere danneggiati "
         "e alcune registrazioni dell'altra postazione perse.\rEseguire subito la "
         "\"Ricostruzione indici\" e controllare le ultime registrazioni; se la ricostruzione "
         "segnala errori, ripristinare l'ultimo backup (\"Ripristino archivi\"). Perché non "
         "accada più, usare per la cartella dei dati una condivisione i cui blocchi dei file "
         "funzionino.",
         "Errore", true},
    };
    for (const auto& c : cases) {
        // Only the boxes are cleared between cases. The log keeps growing, so the final count
        // covers all ten cases: 20 rules, two for each block.
        messaggiotest::pulisci();
        statoarchivio = c.stato;
        erroriarchivio(c.operazione, 5, 25);
        const auto& shown = messaggiotest::mostrati();
        // Counts the boxes expected so far and is also the index of the next: status 12 ends at 2,
        // status 2 at 1, and status 9 on a close at 0.
        size_t i = 0;
        if (c.testostato) {
            ASSERT_GT(shown.size(), i) << c.stato;
            EXPECT_EQ(shown[i].testo, QString::fromUtf8(c.testostato));
            EXPECT_EQ(shown[i].titolo, c.titolo);
            ++i;
        }
        if (c.fourLines) {
            ASSERT_GT(shown.size(), i) << c.stato;
            EXPECT_TRUE(shown[i].testo.startsWith("Errore: " + numerotesto(c.stato) + "\r"));
            ++i;
        }
        EXPECT_EQ(shown.size(), i) << c.stato;
    }
    // Every failure, closes included, leaves one block of four lines.
    EXPECT_EQ(log().count("---------------\r\n"), 2 * int(std::size(cases)));
}

TEST_F(ErroriArchivio, LabelsAndLogBeforeAnyCompany) {
    EXPECT_EQ(etichettaarchivio(1), "piano conti");
    EXPECT_EQ(etichettaarchivio(40), "registro pag.");
    EXPECT_EQ(etichettaarchivio(archiviocatalogo("nx").numero), "conti proposti");
    // Numbers without a label, zero and negatives included, must give an empty text.
    for (int16_t n : {33, 39, 47, 52, 0, -1})
        EXPECT_EQ(etichettaarchivio(n), "") << n;
    EXPECT_EQ(testooperazione(8), "");

    // The log's name begins with the year and the company code, so with both empty "2015AB--.isx"
    // becomes "--.isx".
    annolavoro.clear();
    codiceazienda.clear();
    statoarchivio = 2;
    erroriarchivio(OpRegistrazione, 47, 7);
    // An archive without a label keeps its line, empty, and the position still follows.
    EXPECT_TRUE(messaggiotest::mostrati().back().testo.contains("Archivio: \rPosizione:  7"));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path("--.isx"))));
}

TEST_F(ErroriArchivio, UnwritableLogIsSilent) {
    // The folder is never created, so the log cannot be opened. The final slash is needed because
    // file names are appended directly.
    cartelladati = QString::fromStdString(path("missing/"));
    // scrivilog takes no argument; its text is handed over in this shared variable.
    rigalog = QStringLiteral("evento");
    scrivilog();
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_FALSE(QFile::exists(cartelladati + "2015AB--.isx"));
}

} // namespace
