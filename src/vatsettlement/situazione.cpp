#include "vatsettlement/situazione.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/letturacampi.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/shared.h"

#include <QHash>

namespace {

// Whether purchase VAT under the code is deductible: a code with no row in "civa" (or none at
// all) adds nothing, as in the settlement, rather than whatever the last code read said.
bool detraibile(const QString& codice, QHash<QString, bool>& gialetti) {
    const auto trovato = gialetti.constFind(codice);
    if (trovato != gialetti.constEnd()) return *trovato;
    bool esito = false;
    if (!codice.isEmpty() && leggirecord(hciva, 1, vmx::ModeEqual, codice, letturaciva) == 0)
        esito = letturaciva.indetraibile == 0;
    gialetti.insert(codice, esito);
    return esito;
}

} // namespace

SituazioneIva calcolasituazioneiva(const SceltaLiquidazione& scelta) {
    SituazioneIva s;
    const RecSi saldi = leggisaldiiva(447);
    s.precedente = Importo::dadouble(elementosi(saldi, elementoprecedente(scelta)));
    const auto mesi = mesiperiodo(scelta);

    QHash<QString, bool> codici;
    // Each register of one state, under one lock; of each row only the month and what adds up.
    apriia();
    {
        const vmx::Snapshot lettura(hia);
        RecIa r;
        VmxBOF(hia, 0);
        while ((statoarchivio = leggicampi(hia, 0, vmx::ModeNext, QString(), {1, 7, 9}, r)) == 0)
            if (meseinperiodo(mesi, r.mese) && detraibile(r.codice_iva, codici))
                s.acquisti += Importo::dadouble(r.iva);
    }
    chiudiia();

    apriiv();
    {
        const vmx::Snapshot lettura(hiv);
        RecIv r;
        VmxBOF(hiv, 0);
        while ((statoarchivio = leggicampi(hiv, 0, vmx::ModeNext, QString(), {1, 8, 17}, r)) == 0)
            if (r.split_payment.isEmpty() && meseinperiodo(mesi, r.mese))
                s.vendite += Importo::dadouble(r.iva);
    }
    chiudiiv();

    apriic();
    {
        const vmx::Snapshot lettura(hic);
        RecIc r;
        VmxBOF(hic, 0);
        while ((statoarchivio = leggicampi(hic, 0, vmx::ModeNext, QString(), {1, 7}, r)) == 0)
            if (meseinperiodo(mesi, r.mese)) s.corrispettivi += Importo::dadouble(r.iva);
    }
    chiudiic();

    s.risultato = s.precedente + s.acquisti - s.vendite - s.corrispettivi;
    return s;
}
