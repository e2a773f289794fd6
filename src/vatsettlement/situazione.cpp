#include "vatsettlement/situazione.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/letturacampi.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/shared.h"

#include <QHash>

namespace {

// Where the situation's reads are told when they fail.
enum : int16_t {
    PosizioneAcquisti = 2581,
    PosizioneVendite,
    PosizioneCorrispettivi,
    PosizioneCodici
};

// Whether purchase VAT under the code is deductible: a code with no row in "civa" (or none at
// all) adds nothing, as in the settlement, rather than whatever the last code read said. A read
// that fails is kept in esito.
bool detraibile(const QString& codice, QHash<QString, bool>& gialetti, EsitoLettura& esito) {
    const auto trovato = gialetti.constFind(codice);
    if (trovato != gialetti.constEnd()) return *trovato;
    bool si = false;
    if (!codice.isEmpty() &&
        esito.letto(leggirecord(hciva, 1, vmx::ModeEqual, codice, letturaciva), 9, PosizioneCodici))
        si = letturaciva.indetraibile == 0;
    gialetti.insert(codice, si);
    return si;
}

} // namespace

SituazioneIva calcolasituazioneiva(const SceltaLiquidazione& scelta) {
    SituazioneIva s;
    EsitoLettura esito;
    // The balances and the three registers of one state of the year, under one lock; an archive
    // that does not open (told by its opener) leaves nothing to compute.
    const bool si = esito.apri(aprisi), ia = esito.apri(apriia), iv = esito.apri(apriiv),
               ic = esito.apri(apriic);
    if (!esito.fallita()) {
        const vmx::Snapshot anno(hiv);
        int16_t stato = 0;
        const RecSi saldi = leggisaldiiva(447, &stato);
        esito.riportata(stato);
        s.precedente = Importo::dadouble(elementosi(saldi, elementoprecedente(scelta)));
        const auto mesi = mesiperiodo(scelta);

        QHash<QString, bool> codici;
        // Of each row only the month and what adds up.
        if (!esito.fallita())
            esito.letto(righeperiodo<RecIa>(hia, mesi, {1, 7, 9},
                                            [&](const RecIa& r) {
                                                if (detraibile(r.codice_iva, codici, esito))
                                                    s.acquisti += Importo::dadouble(r.iva);
                                            }),
                        6, PosizioneAcquisti);
        if (!esito.fallita())
            esito.letto(righeperiodo<RecIv>(hiv, mesi, {1, 8, 17},
                                            [&](const RecIv& r) {
                                                if (r.split_payment.isEmpty())
                                                    s.vendite += Importo::dadouble(r.iva);
                                            }),
                        5, PosizioneVendite);
        if (!esito.fallita())
            esito.letto(righeperiodo<RecIc>(
                            hic, mesi, {1, 7},
                            [&](const RecIc& r) { s.corrispettivi += Importo::dadouble(r.iva); }),
                        7, PosizioneCorrispettivi);
    }
    if (ic) chiudiic();
    if (iv) chiudiiv();
    if (ia) chiudiia();
    if (si) chiudisi();
    if (esito.fallita()) return dalettura(SituazioneIva{}, esito);
    s.risultato = s.precedente + s.acquisti - s.vendite - s.corrispettivi;
    return s;
}
