/*
 * Writes one cash or bank movement, then adds its effect to the stored balance of the same
 * account, passing both records through the shared buffers and leaving the commit to the caller.
 */
#include "salesreg/movimentoincasso.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/copiarecord.h"
#include "common/errori.h"
#include "common/rec_cassa.h"
#include "common/shared.h"

bool scrivimovimentoincasso(const MovimentoIncasso& m) {
    RecCx& w = scritturacx;
    w = RecCx{};
    w.conto = m.conto;
    w.data = m.data;
    w.conto_data = m.conto + m.data;
    w.descrizione = m.descrizione;
    const Importo zero;
    // The sign picks the column: 100.00 gives dare 100 and avere 0, -100.00 gives dare 0 and avere
    // 100.
    w.dare = (m.entrata > zero ? m.entrata : zero).adouble();
    w.avere = (m.entrata < zero ? -m.entrata : zero).adouble();
    // The key was taken under the lock of "mcc": a taken one is a fault, not a race.
    statoarchivio = scrivirecord(hcx, m.chiave, w, vmx::PutInsert);
    erroriarchivio(OpRegistrazione, 36, 1148);
    if (statoarchivio != 0) return false;

    QString chiave;
    statoarchivio = leggirecord(hcc, 0, vmx::ModeEqual, m.conto, letturacc, nullptr, &chiave);
    erroriarchivio(OpLettura, 35, 1147);
    if (statoarchivio != 0) return false;
    copiarecordcc();
    // The balance is summed as Importo, not as double, so rounding errors do not build up over
    // many movements.
    scritturacc.saldo = (Importo::dadouble(letturacc.saldo) + Importo::dadouble(w.dare) -
                         Importo::dadouble(w.avere))
                            .adouble();
    statoarchivio = scrivirecord(hcc, chiave, scritturacc, vmx::PutReplace);
    erroriarchivio(OpRegistrazione, 35, 1152);
    return statoarchivio == 0;
}
