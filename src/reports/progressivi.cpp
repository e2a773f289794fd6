/*
 * Reads the running numbers into a snapshot and later writes back those the user changed. The
 * snapshot is also the writer's proof that nobody moved a number meanwhile: each changed counter
 * is locked, read again and compared with it before it is replaced. All changes go into one
 * transaction, so they are kept together or not at all. The shared statoarchivio carries each
 * engine result to the error report and to the test after it.
 */
#include "reports/progressivi.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/errori.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "vatregisters/progresso.h"

#include <vector>

Progressivi leggiprogressivi() {
    Progressivi p;
    // A counter that is missing or can't be read shows as 0; the shared letturapr may still hold
    // the record read before, so its value is taken only on status 0.
    const auto numero = [](const char* chiave) {
        statoarchivio = leggirecord(hpr, 0, vmx::ModeEqual, QString::fromLatin1(chiave), letturapr);
        erroriarchivio(OpLettura, 4, 1377);
        return statoarchivio == 0 ? letturapr.valore : 0;
    };
    p.numeri[0] = numero("prot1");
    p.acquisti = testoprogresso(leggiprogresso(QStringLiteral("regia1"), 1386).testo);
    p.vendite = testoprogresso(leggiprogresso(QStringLiteral("regiv1"), 1395).testo);
    p.numeri[1] = numero("fv1");
    // The slots follow contatoriprogressivi, where "fp" comes before "fv2"; the writer finds a
    // counter's name by the same index.
    p.numeri[3] = numero("fv2");
    p.numeri[2] = numero("fp");
    return p;
}

EsitoProgressivi scriviprogressivi(const Progressivi& letti, const std::array<int32_t, 4>& nuovi) {
    std::vector<size_t> cambiati;
    for (size_t i = 0; i < nuovi.size(); ++i)
        if (nuovi[i] != letti.numeri[i]) cambiati.push_back(i);
    if (cambiati.empty()) return EsitoProgressivi::Scritti;

    // The locks granted so far, released on both ways out once locking has begun; a refusal at the
    // third counter must free the first two.
    std::vector<QString> bloccati;
    const auto sblocca = [&bloccati] {
        for (const QString& nome : bloccati)
            sbloccacontatore(nome);
    };
    for (size_t i : cambiati) {
        const QString nome = QString::fromLatin1(contatoriprogressivi[i]);
        if (!bloccacontatore(nome)) {
            // Given up by the user while another workstation held it, or not lockable at all.
            if (statoarchivio != vmx::Locked) erroriarchivio(OpRegistrazione, 4, 1336);
            sblocca();
            return EsitoProgressivi::Rinuncia;
        }
        bloccati.push_back(nome);
    }
    EsitoProgressivi esito = EsitoProgressivi::Scritti;
    {
        // The block ends the transaction before the flush and the unlocking; left without a
        // commit, it writes nothing.
        vmx::Transaction transazione(hpr);
        statoarchivio = transazione.status();
        erroriarchivio(OpRegistrazione, 4, 1336);
        if (statoarchivio != 0) esito = EsitoProgressivi::Errore;
        for (size_t k = 0; k < cambiati.size() && esito == EsitoProgressivi::Scritti; ++k) {
            const size_t i = cambiati[k];
            const QString nome = QString::fromLatin1(contatoriprogressivi[i]);
            RecPr attuale;
            statoarchivio = leggirecord(hpr, 0, vmx::ModeEqual, nome, attuale);
            if (statoarchivio == 1) {
                // A counter that is missing is created with the typed number.
                attuale = RecPr{};
                // Taking the number first shown lets the new record pass the comparison below, and
                // the cleared status keeps its absence from being reported as an error.
                attuale.valore = letti.numeri[i];
                statoarchivio = 0;
            }
            erroriarchivio(OpLettura, 4, 1335);
            if (statoarchivio != 0) {
                esito = EsitoProgressivi::Errore;
                break;
            }
            // If 120 was shown, the user typed 125 and another workstation has since reached 121,
            // then 121 differs from 120 and the whole write is given up, counters already put in
            // this loop included.
            if (attuale.valore != letti.numeri[i]) {
                esito = EsitoProgressivi::Cambiati;
                break;
            }
            // Starting from the record just read keeps its other fields; only the number changes.
            scritturapr = attuale;
            scritturapr.valore = nuovi[i];
            statoarchivio = scrivirecord(hpr, nome, scritturapr, vmx::PutInsertOrReplace);
            erroriarchivio(OpRegistrazione, 4, 1336);
            if (statoarchivio != 0) esito = EsitoProgressivi::Errore;
        }
        if (esito == EsitoProgressivi::Scritti) {
            statoarchivio = transazione.commit();
            erroriarchivio(OpRegistrazione, 4, 1336);
            if (statoarchivio != 0) esito = EsitoProgressivi::Errore;
        }
    }
    // Flushed after the commit and while the counter locks are still held.
    if (esito == EsitoProgressivi::Scritti) VmxFlush(hpr);
    sblocca();
    return esito;
}
