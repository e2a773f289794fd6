/*
 * Makes one pass over hpc from its start, keeping the records of the wanted tipo; the shared
 * statoarchivio is left holding the status that ended it.
 */
#include "office/rubrica.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/rec_conti.h"
#include "common/shared.h"

std::vector<VoceRubrica> caricarubrica(bool fornitori) {
    std::vector<VoceRubrica> voci;
    const QString tipo = fornitori ? QStringLiteral("f") : QStringLiteral("c");
    VmxBOF(hpc, 1);
    for (;;) {
        statoarchivio = leggirecord(hpc, 1, vmx::ModeNext, QString(), letturapc);
        if (statoarchivio != 0) break;
        // Refers to the buffer the next read refills, hence the copies in voci.
        const RecPc& c = letturapc;
        if (c.tipo != tipo) continue;
        if (c.telefono.isEmpty() && c.email.isEmpty()) continue;
        voci.push_back({c.descrizione, c.telefono, c.email, c.citta, c.indirizzo, c.fax});
    }
    return voci;
}
