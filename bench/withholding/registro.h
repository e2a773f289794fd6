// The withholding benchmarks' data: payees (every fifth an agent) and their registrations in
// "kra", written in one transaction each; "kra" is left closed.
#pragma once

#include "../support/azienda.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"

#include <QString>
#include <functional>

namespace {

// Fills two archives in turn, payees and then registrations, each in a transaction committed
// before the next step. hpc is not opened here, so the company's archives must be open already.
// Keys come from the loop counters, so a second call on the same company would insert the same
// keys again. percipienti must be above zero when there are registrations, because it is a
// divisor.
void popolaregistro(int percipienti, int registrazioni,
                    const std::function<QString(int)>& datadellaregistrazione) {
    {
        vmx::Transaction transazione(hpc);
        for (int p = 0; p < percipienti; ++p) {
            RecPc voce;
            voce.descrizione = QString::asprintf("Fornitore %05d", p);
            voce.tipo = p % 5 == 0 ? QStringLiteral("ag") : QStringLiteral("f");
            voce.mastro = QStringLiteral("00002");
            voce.codice_fiscale = QString::asprintf("%011d", p);
            verifica(
                scrivirecord(hpc, QString::asprintf("%05d", 70000 + p), voce, vmx::PutInsert) == 0,
                "percipiente");
        }
        verifica(transazione.commit() == 0, "commit pc");
    }
    aprikra();
    {
        vmx::Transaction transazione(hkra);
        for (int i = 0; i < registrazioni; ++i) {
            RecKra r;
            r.data = datadellaregistrazione(i);
            // Steps of 7 reach every payee when their number is not a multiple of 7: with 500, i =
            // 1 gives 70007 and i = 72 gives 70004.
            r.fornitore = QString::asprintf("%05d", 70000 + (i * 7) % percipienti);
            r.data_fornitore = r.fornitore + r.data;
            r.causale = i % 3 == 0 ? QStringLiteral("L1") : QStringLiteral("A");
            r.importo_lordo = 1000;
            r.imponibile = 1000;
            r.ritenuta = 200;
            verifica(scrivirecord(hkra, QString::asprintf("%08d", i + 1), r, vmx::PutInsert) == 0,
                     "registrazione");
        }
        verifica(transazione.commit() == 0, "commit kra");
    }
    chiudikra();
}

} // namespace
