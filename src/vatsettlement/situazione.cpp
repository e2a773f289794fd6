#include "vatsettlement/situazione.h"

#include "common/accesso.h"
#include "common/archivi.h"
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
    apriia();
    VmxBOF(hia, 0);
    statoarchivio = 0;
    while ((statoarchivio = leggirecord(hia, 0, vmx::ModeNext, QString(), letturaia)) == 0)
        if (meseinperiodo(mesi, letturaia.mese) && detraibile(letturaia.codice_iva, codici))
            s.acquisti += Importo::dadouble(letturaia.iva);
    chiudiia();

    apriiv();
    VmxBOF(hiv, 0);
    statoarchivio = 0;
    while ((statoarchivio = leggirecord(hiv, 0, vmx::ModeNext, QString(), letturaiv)) == 0)
        if (letturaiv.split_payment.isEmpty() && meseinperiodo(mesi, letturaiv.mese))
            s.vendite += Importo::dadouble(letturaiv.iva);
    chiudiiv();

    apriic();
    VmxBOF(hic, 0);
    statoarchivio = 0;
    while ((statoarchivio = leggirecord(hic, 0, vmx::ModeNext, QString(), letturaic)) == 0)
        if (meseinperiodo(mesi, letturaic.mese))
            s.corrispettivi += Importo::dadouble(letturaic.iva);
    chiudiic();

    s.risultato = s.precedente + s.acquisti - s.vendite - s.corrispettivi;
    return s;
}
