/*
 * Checks the backup reminder and the way out of the program. The reminder compares the date in the
 * backup file with today and with pg_giorni_backup, and a Yes opens the backup window. The exit
 * first asks for confirmation if other windows are open, then runs the reminder, and at the end
 * closes the archives and writes the company name to "www". Questions are answered from a queue
 * that each test fills before the call, and the end of the program is counted, not carried out.
 */
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/fineprogramma.h"
#include "mainwindow/finestre.h"
#include "mainwindow/principale.h"
#include "mainwindow/pulsanti.h"
#include "mainwindow/uscita.h"
#include "support/azienda.h"
#include "support/modale.h"
#include "support/salvataggioguasto.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QPushButton>

namespace {

class Uscita : public testsupport::PrincipaleTest {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it. The file is closed
    // when f goes out of scope, so the content is on disk before the code under test reads it.
    static void backup(const QByteArray& contenuto) {
        QFile f(filebackup());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
    }
    // The "(none)" text tells a missing file from an empty one.
    static QByteArray www() {
        QFile f(cartelladati + "www");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
};

TEST_F(Uscita, TheReminderAsksOnceTheDaysHavePassed) {
    const QString mai =
        QStringLiteral("Il backup degli archivi non è stato mai effettuato. Effettuarlo ora?");
    auto ultimo = [](const char* data) {
        return QStringLiteral("L'ultimo backup degli archivi è stato effettuato il ") +
               QString::fromLatin1(data) + QStringLiteral(". Effettuarlo ora?");
    };
    // The question comes when the days passed reach giorni. From 06/12 to 16/12 is ten days, so 10
    // asks and 11 does not. A date of 20/12 counts as minus four: 0 stays silent, -5 asks. Without
    // a valid date on the first line the limit does not matter, and even 30000 asks.
    struct Caso {
        const char* contenuto; // nullptr: no file
        int16_t giorni;
        QString domanda; // empty: no question
    };
    // Today is 16/12/2026.
    const Caso casi[] = {
        {"06/12/2026\r\n", 10, ultimo("06/12/2026")},
        {"06/12/2026\r\n", 11, QString()},
        {"16/12/2026", 0, ultimo("16/12/2026")},
        {"16/12/2026", 1, QString()},
        {"20/12/2026\r\n", 0, QString()}, // a date in the future
        {"20/12/2026\r\n", -5, ultimo("20/12/2026")},
        {"15/12/2025\r\nsecond line\r\n", 366, ultimo("15/12/2025")},
        {"16/12/2025\r\n", 366, QString()},
        {nullptr, 30000, mai},
        {"", 0, mai},
        {"not a date\r\n", 0, mai},
        {"31/02/2026\r\n", 0, mai},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.contenuto ? c.contenuto : "(no file)");
        // Removes the previous row's file, so that the nullptr row really runs without one.
        QFile::remove(filebackup());
        if (c.contenuto) backup(c.contenuto);
        letturaparam.pg_giorni_backup = c.giorni;
        messaggiotest::pulisci();
        // A No keeps the backup window from opening, so the row checks the question alone.
        messaggiotest::accoda(RispostaNo);
        ricordabackup();
        if (c.domanda.isEmpty()) {
            EXPECT_TRUE(messaggiotest::mostrati().empty());
            continue;
        }
        // Must be fatal: the lines below read element 0.
        ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
        EXPECT_EQ(messaggiotest::mostrati()[0].testo, c.domanda);
        EXPECT_EQ(messaggiotest::mostrati()[0].stile, 36);
        EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "Attenzione");
    }
}

TEST_F(Uscita, AnUnreadableDateFileAsksAndYesOpensTheBackup) {
    ASSERT_TRUE(QDir().mkpath(filebackup())); // a folder where the file should be
    letturaparam.pg_giorni_backup = 30000;
    messaggiotest::accoda(RispostaSi);
    // The date cannot be read, so the question is the one for a backup never made, whatever the
    // limit.
    EXPECT_EQ(testsupport::nomemodale([] { ricordabackup(); }), "BACK1");
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_TRUE(messaggiotest::mostrati()[0].testo.startsWith("Il backup degli archivi non"));
    EXPECT_TRUE(principale->isMaximized());
}

TEST_F(Uscita, TheExitClosesTheRunsArchivesAndRemembersTheCompany) {
    backup("16/12/2026\r\n");
    letturaparam.pg_giorni_backup = 5;
    // Counts the ends of the program while in scope; esci returns and the test can look at what it
    // left.
    finetest::Ambito fine;
    esci(); // only the main window: no question at all
    EXPECT_TRUE(messaggiotest::mostrati().empty());
    EXPECT_EQ(fine.volte(), 1);
    for (const char* codice : {"dataz", "civa", "ct", "pc", "pr"})
        EXPECT_EQ(apertearchivio(codice), 0) << codice;
    EXPECT_EQ(www(), ragionesociale.toUtf8() + "\r\n");

    // The name is written as the register holds it, and the file replaced.
    letturadataz.ragione_sociale = QStringLiteral("  Rossi, Bianchi & C. Società");
    // The leading spaces are kept and only the line end is added. Had the file been appended to,
    // the first company would still be in it.
    chiudisessione();
    EXPECT_EQ(QString::fromUtf8(www()), "  Rossi, Bianchi & C. Società\r\n");
}

// The company remembered for the next start, not saved, is told as every file save is.
TEST_F(Uscita, ACompanyNotRememberedIsTold) {
    chiudisessione();
    letturadataz.ragione_sociale = QStringLiteral("Altra");
    // The macro is needed because a fatal failure inside the helper would return from the helper
    // alone and let the test go on.
    ASSERT_NO_FATAL_FAILURE(testsupport::nonsalvatodetto(cartelladati + "www", chiudisessione));
}

TEST_F(Uscita, WithOtherWindowsOpenTheExitAsksFirst) {
    backup("16/12/2026\r\n");
    letturaparam.pg_giorni_backup = 5;
    finetest::Ambito fine;
    ASSERT_EQ(mostrafinestra(QStringLiteral("mcfv"), principale->area, principale.get()), 0);

    messaggiotest::accoda(RispostaNo);
    esci();
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(messaggiotest::mostrati()[0].testo,
              "Le finestre non risultano tutte chiuse. Terminare Tarvo");
    EXPECT_EQ(messaggiotest::mostrati()[0].stile, 292);
    EXPECT_EQ(messaggiotest::mostrati()[0].titolo, "Tarvo");
    EXPECT_EQ(fine.volte(), 0);
    // A No must leave the session whole: archives open, the other window still there and no
    // company written.
    EXPECT_EQ(apertearchivio("dataz"), 1);
    EXPECT_EQ(apertearchivio("pc"), 1);
    EXPECT_NE(finestraaperta("mcfv"), nullptr);
    EXPECT_EQ(www(), "(none)");

    // Closed without a button counts as "NO".
    messaggiotest::pulisci();
    esci();
    EXPECT_EQ(fine.volte(), 0);

    messaggiotest::pulisci();
    messaggiotest::accoda(RispostaSi);
    esci();
    EXPECT_EQ(messaggiotest::mostrati().size(), 1u); // the backup is recent: no reminder
    EXPECT_EQ(fine.volte(), 1);
    EXPECT_EQ(apertearchivio("dataz"), 0);
    EXPECT_EQ(www(), ragionesociale.toUtf8() + "\r\n");
}

TEST_F(Uscita, TheCloseBoxAndToolButtonZeroRunTheExit) {
    letturaparam.pg_giorni_backup = 5; // no date file: the reminder asks
    finetest::Ambito fine;
    messaggiotest::accoda(RispostaNo);
    principale->close();
    EXPECT_TRUE(principale->isVisible()); // the request itself is refused
    EXPECT_EQ(fine.volte(), 1);
    ASSERT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_TRUE(messaggiotest::mostrati()[0].testo.startsWith("Il backup degli archivi non"));

    // The first exit closed the archives. They are opened again so that the second exit has
    // something to close, which the last check relies on.
    apridataz(0);
    apripc(0);
    messaggiotest::pulisci();
    messaggiotest::accoda(RispostaNo);
    principale->Button[0]->click();
    EXPECT_EQ(fine.volte(), 2);
    EXPECT_EQ(messaggiotest::mostrati().size(), 1u);
    EXPECT_EQ(apertearchivio("dataz"), 0);
}

} // namespace
