// The company "AB" of 2026 in a data folder, as the company choice leaves it ("dataz", "civa",
// "pr", "ct" and "pc" open, messages answered by the test hook), and the main of the
// benchmarks that need a QApplication (principale.h).
#pragma once

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "company/installazione.h"
#include "company/nuovaazienda.h"
#include "principale.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

// A step of a benchmark's setup that must succeed.
void verifica(bool riuscito, const char* cosa) {
    if (!riuscito) throw std::runtime_error(cosa);
}

void aziendaprova(const QString& cartella,
                  const QString& nome = QStringLiteral("Azienda di prova")) {
    cartelladati = cartella;
    dataodierna = QStringLiteral("16/12/2026");
    impostacostanti();
    messaggiotest::attiva();
    preparainstallazione();
    apridataz(0);
    apriciva(0);
    QString codice;
    verifica(creanuovaazienda({nome, QStringLiteral("Via Roma 1"), QStringLiteral("Milano"),
                               QStringLiteral("01234567890"), QStringLiteral("2026")},
                              &codice) == EsitoNuovaAzienda::Creata,
             "azienda");
    codiceazienda = codice;
    annolavoro = QStringLiteral("2026");
    primogiornoanno = QStringLiteral("01/01/2026");
    mascheradata = QStringLiteral("__/__/2026");
    verifica(leggirecord(hdataz, 0, vmx::ModeEqual, codice, letturadataz) == 0, "dataz");
    apripr(0);
    aprict(0);
    apripc(0);
}

} // namespace
