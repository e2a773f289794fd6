/*
 * Checks the birth date test, the breaking of message lines and the archive error report by the
 * boxes and beeps they raise, read back through importa::messaggitest. Each test opens an Ambito,
 * calls the function, then looks at mostrati() for text, style or title. Loops over cases call
 * pulisci() before each one, so that the counts belong to that case alone. The archive report
 * takes its status from the global statoarchivio, which has to be set before the call, while
 * operation, archive and position are arguments.
 */
#include "common/accesso.h"
#include "importarchivi/messaggi.h"
#include "importarchivi/prx1.h"

#include <gtest/gtest.h>

namespace {

using importa::messaggitest::mostrati;

TEST(VerificaDataNascita, AcceptsTheGregorianCalendarFrom1850To2100) {
    const importa::messaggitest::Ambito ambito;
    struct Caso {
        const char* data;
        bool valida;
    };
    // The year bounds are inclusive: 01/01/1850 and 31/12/2100 pass, the days just outside them
    // fail. 1900 divides by 100 but not by 400 and so has no 29 February, while 2000 has one.
    // Dashes pass as separators, but 1/5/1980 fails without its leading zeros. An unfilled mask
    // and an empty text are refused too.
    const Caso casi[] = {
        {"29/02/2016", true},  {"29/02/2000", true},  {"29/02/1996", true},  {"29/02/2020", true},
        {"30/04/1980", true},  {"01/01/1850", true},  {"31/12/2100", true},  {"12-05-1980", true},
        {"29/02/2015", false}, {"29/02/1900", false}, {"30/02/2016", false}, {"31/04/1980", false},
        {"15/13/1980", false}, {"00/05/1980", false}, {"31/12/1849", false}, {"01/01/2101", false},
        {"__/__/____", false}, {"1/5/1980", false},   {"", false},           {"31/06/1980", false},
        {"aa/05/1980", false},
    };
    for (const Caso& c : casi) {
        importa::messaggitest::pulisci();
        QString data = QString::fromUtf8(c.data);
        EXPECT_EQ(importa::verificadatanascita(data), c.valida) << c.data;
        if (c.valida) {
            EXPECT_TRUE(mostrati().empty()) << c.data;
            EXPECT_EQ(importa::messaggitest::beep(), 0) << c.data;
        } else {
            // ASSERT rather than EXPECT: with no box shown, reading mostrati()[0] below would go
            // out of bounds.
            ASSERT_EQ(mostrati().size(), 1u) << c.data;
            EXPECT_EQ(mostrati()[0].testo, QStringLiteral("La data inserita non è valida"));
            EXPECT_EQ(mostrati()[0].stile, 48);
            EXPECT_EQ(mostrati()[0].titolo, QStringLiteral("Errore"));
            EXPECT_EQ(importa::messaggitest::beep(), 1) << c.data;
        }
    }
}

// A text broken by carriage returns, as readers and older reports break it, is shown with its
// lines broken.
TEST(MessaggioSistema, ACarriageReturnBreaksTheLine) {
    const importa::messaggitest::Ambito ambito;
    // A \r\n pair counts as one break, while \n\r gives two: the \n stands and the \r after it
    // becomes another, hence the empty line before "quattro". Turning each \r into \n without
    // folding the pairs would double the break after "due" as well.
    importa::messaggiosistema(QStringLiteral("uno\rdue\r\ntre\n\rquattro"), 64);
    ASSERT_EQ(mostrati().size(), 1u);
    EXPECT_EQ(mostrati()[0].testo, QStringLiteral("uno\ndue\ntre\n\nquattro"));
}

TEST(MostraErroreArchivio, StatusBoxThenTheFourLines) {
    const importa::messaggitest::Ambito ambito;
    importa::statoarchivio = 13;
    importa::mostraerrorearchivio(2, 1, 23);
    ASSERT_EQ(mostrati().size(), 2u);
    EXPECT_EQ(mostrati()[0].testo, QStringLiteral("ERRORE DOS"));
    EXPECT_EQ(mostrati()[0].stile, 16);
    EXPECT_EQ(mostrati()[0].titolo, QStringLiteral("Errore"));
    EXPECT_EQ(mostrati()[1].testo, QStringLiteral("Errore:  13\nOperazione: apertura file\n"
                                                  "Archivio: piano conti\nPosizione:  23"));
    EXPECT_EQ(mostrati()[1].stile, 48);
    EXPECT_EQ(mostrati()[1].titolo, QStringLiteral("Errore durante operazione sugli archivi"));
    EXPECT_EQ(importa::messaggitest::beep(), 1);
    // Reporting leaves the status in place, so code that runs after the boxes can still read it.
    EXPECT_EQ(importa::statoarchivio, 13);
}

TEST(MostraErroreArchivio, BoxesByStatus) {
    const importa::messaggitest::Ambito ambito;
    struct Caso {
        int16_t stato;
        int16_t operazione, archivio;
        QStringList testi;
        QString titolo;
        int beep;
    };
    const QString generale = QStringLiteral("Errore durante operazione sugli archivi");
    // Status 0 shows nothing and 4 only beeps. 12, 11 and 18 have a box of their own before the
    // four lines, and 12 gives it another title. 9 and 2 go straight to the four lines. Operation
    // 9 and archive 37 have no name: the label stays and its value is blank.
    const Caso casi[] = {
        {0, 2, 1, {}, {}, 0},
        {4, 5, 4, {}, {}, 1},
        {12,
         5,
         20,
         {"OUT OF MEMORY", "Errore:  12\nOperazione: lettura dati\n"
                           "Archivio: codici pag.\nPosizione:  7"},
         QStringLiteral("Importazione dati"),
         1},
        {11,
         4,
         3,
         {"DISCO PIENO", "Errore:  11\nOperazione: registrazione dati\n"
                         "Archivio: azienda\nPosizione:  7"},
         QStringLiteral("Errore"),
         1},
        {18,
         1,
         49,
         {"TROPPI FILE APERTI", "Errore:  18\nOperazione: creazione archivi\n"
                                "Archivio: iva sospesa\nPosizione:  7"},
         QStringLiteral("Errore"),
         1},
        {9, 3, 37, {"Errore:  9\nOperazione: chiusura file\nArchivio: \nPosizione:  7"}, {}, 1},
        {2, 9, 48, {"Errore:  2\nOperazione: \nArchivio: notes\nPosizione:  7"}, {}, 1},
    };
    for (const Caso& c : casi) {
        importa::messaggitest::pulisci();
        importa::statoarchivio = c.stato;
        importa::mostraerrorearchivio(c.operazione, c.archivio, 7);
        EXPECT_EQ(importa::messaggitest::testi(), c.testi) << c.stato;
        EXPECT_EQ(importa::messaggitest::beep(), c.beep) << c.stato;
        if (c.testi.size() == 2) {
            EXPECT_EQ(mostrati()[0].titolo, c.titolo);
            EXPECT_EQ(mostrati()[0].stile, 16);
        }
        // The four lines come last, so back() finds them with or without a status box before them.
        if (!c.testi.isEmpty()) {
            EXPECT_EQ(mostrati().back().titolo, generale);
        }
    }
}

// The statuses of a data folder on a share (no file locks, locks not shared between
// workstations, a write that may have damaged the archive) are explained in the words the main
// program gives, then the four lines; a save refused so is not told as a bare number.
TEST(MostraErroreArchivio, TheSharesStatusesAreExplainedAsTheMainProgramDoes) {
    const importa::messaggitest::Ambito ambito;
    for (const int16_t stato : {vmx::NoLocks, vmx::LocksNotShared, vmx::MayBeDamaged}) {
        importa::messaggitest::pulisci();
        importa::statoarchivio = stato;
        importa::mostraerrorearchivio(4, 4, 7);
        ASSERT_EQ(mostrati().size(), 2u) << stato;
        // testocondivisione breaks its lines with \r and the box shows \n, so the expected text is
        // converted before comparing.
        EXPECT_EQ(mostrati()[0].testo,
                  testocondivisione(stato).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        EXPECT_TRUE(mostrati()[0].testo.startsWith(QStringLiteral("ERRORE DISCO\n"))) << stato;
        EXPECT_EQ(mostrati()[0].stile, 16);
        EXPECT_EQ(mostrati()[0].titolo, QStringLiteral("Errore"));
        EXPECT_EQ(mostrati()[1].testo, QStringLiteral("Errore: ") +
                                           QString::number(stato).prepend(' ') +
                                           QStringLiteral("\nOperazione: registrazione dati\n"
                                                          "Archivio: progressivi\nPosizione:  7"));
        EXPECT_EQ(importa::messaggitest::beep(), 1);
    }
}

} // namespace
