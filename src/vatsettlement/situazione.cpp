#include "vatsettlement/situazione.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/letturacampi.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/shared.h"

#include <QHash>
#include <optional>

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
    // The balances and the three registers of one state of the year, under one lock.
    aprisi();
    apriia();
    apriiv();
    apriic();
    std::optional<vmx::Snapshot> anno(std::in_place, hiv);
    const RecSi saldi = leggisaldiiva(447);
    s.precedente = Importo::dadouble(elementosi(saldi, elementoprecedente(scelta)));
    const auto mesi = mesiperiodo(scelta);

    QHash<QString, bool> codici;
    // Of each row only the month and what adds up.
    righeperiodo<RecIa>(hia, mesi, {1, 7, 9}, [&](const RecIa& r) {
        if (detraibile(r.codice_iva, codici)) s.acquisti += Importo::dadouble(r.iva);
    });
    righeperiodo<RecIv>(hiv, mesi, {1, 8, 17}, [&](const RecIv& r) {
        if (r.split_payment.isEmpty()) s.vendite += Importo::dadouble(r.iva);
    });
    righeperiodo<RecIc>(hic, mesi, {1, 7},
                        [&](const RecIc& r) { s.corrispettivi += Importo::dadouble(r.iva); });
    anno.reset();
    chiudiic();
    chiudiiv();
    chiudiia();
    chiudisi();
    s.risultato = s.precedente + s.acquisti - s.vendite - s.corrispettivi;
    return s;
}
