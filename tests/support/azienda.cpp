/*
 * Gives each test a newly created company with its archives open. SetUp creates it through the
 * program's own call, then sets the shared globals and opens the archives itself. A change of year
 * and TearDown both close the company's archives before touching those globals.
 */
#include "support/azienda.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "company/installazione.h"
#include "company/nuovaazienda.h"
#include "support/cartellaazienda.h"

namespace testsupport {

namespace {

// Closes until the open count is zero, as a test may have opened an archive more than once; does
// nothing when none is open.
void chiuditutto(const char* codice, void (*chiudi)(int16_t)) {
    while (apertearchivio(codice) > 0)
        chiudi(0);
}

} // namespace

void AziendaTest::chiudiaziendacorrente() {
    chiuditutto("ct", chiudict);
    chiuditutto("pc", chiudipc);
    chiuditutto("pr", chiudipr);
}

// A failed assertion returns from here only: the calling test goes on unless it checks for the
// failure.
void AziendaTest::lavoranel(const char* anno) {
    chiudiaziendacorrente();
    annolavoro = QString::fromLatin1(anno);
    mascheradata = QStringLiteral("__/__/") + annolavoro;
    primogiornoanno = QStringLiteral("01/01/") + annolavoro;
    apripr(0);
    aprict(0);
    apripc(0);
    ASSERT_EQ(statoarchivio, 0);
}

void AziendaTest::SetUp() {
    DataFolderTest::SetUp();
    messaggiotest::attiva();
    cartelladati = QString::fromStdString(folder());
    dataodierna = oggiprova;

    preparainstallazione();
    apridataz(0);
    apriciva(0);
    QString creato;
    const DatiNuovaAzienda dati{prova.ragionesociale, QStringLiteral("Via Roma 1"),
                                QStringLiteral("Milano"), prova.partitaiva, prova.anno};
    ASSERT_EQ(creanuovaazienda(dati, &creato), EsitoNuovaAzienda::Creata);
    // Whatever a fixture puts in prova, the new company must still get the code "AB".
    ASSERT_EQ(creato, codice);

    codiceazienda = codice;
    annolavoro = prova.anno;
    mascheradata = QStringLiteral("__/__/") + prova.anno;
    primogiornoanno = QStringLiteral("01/01/") + prova.anno;
    ASSERT_EQ(leggirecord(hdataz, 0, vmx::ModeEqual, codice, letturadataz), 0);
    apripr(0);
    aprict(0);
    apripc(0);
    ASSERT_EQ(statoarchivio, 0);
    ASSERT_TRUE(messaggiotest::mostrati().empty())
        << messaggiotest::mostrati()[0].testo.toStdString();
}

// GoogleTest runs this even when an assertion stopped SetUp halfway, so some archives may never
// have been opened.
void AziendaTest::TearDown() {
    chiudiaziendacorrente();
    chiuditutto("dataz", chiudidataz);
    chiuditutto("civa", chiudiciva);
    codiceazienda.clear();
    annolavoro.clear();
    letturadataz = RecDataz{};
    messaggiotest::disattiva();
    DataFolderTest::TearDown();
}

} // namespace testsupport
