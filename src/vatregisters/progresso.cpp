/*
 * Loads, words and stores the counters from which a register's numbering resumes. The print
 * windows read them for their proposal, and a definitive print stores the last number used. Reads
 * and writes go through the shared statoarchivio and record buffers, so each of them overwrites
 * what the previous one left there.
 */
#include "vatregisters/progresso.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "common/valore.h"

ProgressoRegistro leggiprogresso(const QString& chiave, int16_t posizione) {
    ProgressoRegistro esito;
    statoarchivio = leggirecord(hpr, 0, vmx::ModeEqual, chiave, letturapr);
    if (posizione != 0) erroriarchivio(OpLettura, 4, posizione);
    if (statoarchivio != 0) return esito;
    esito.letto = true;
    esito.valore = letturapr.valore;
    esito.testo = letturapr.testo;
    return esito;
}

QString testoprogresso(const QString& testo) {
    if (testo.size() == 10) return QStringLiteral("fino al ") + testo;
    if (testo.size() > 2) return {};
    // The range tests come before the cast, so nomimesi is indexed with 1 to 12 only: "03" gives
    // nomimesi[3].
    const double mese = valoretesto(testo);
    if (mese < 1 || mese > 12 || mese != static_cast<int>(mese)) return {};
    return nomimesi[static_cast<int>(mese)];
}

bool scriviprogresso(const QString& chiave, int32_t valore, const QString& testo,
                     int16_t posizione) {
    scritturapr = RecPr{};
    scritturapr.valore = valore;
    scritturapr.testo = testo;
    {
        vmx::Transaction transazione(hpr);
        statoarchivio = transazione.status();
        if (statoarchivio == 0)
            statoarchivio = scrivirecord(hpr, chiave, scritturapr, vmx::PutInsertOrReplace);
        if (statoarchivio == 0) statoarchivio = transazione.commit();
    }
    erroriarchivio(OpRegistrazione, 4, posizione);
    // Taken before the flush overwrites statoarchivio, so the result tells of the commit alone.
    const bool scritto = statoarchivio == 0;
    statoarchivio = VmxFlush(hpr);
    return scritto;
}
