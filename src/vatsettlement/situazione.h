// The VAT situation of a month or a quarter: the balance brought in, the deductible purchase
// VAT, the sales VAT outside split payment and the VAT of the receipts register, with the
// credit or debit they leave. It reads and writes nothing else.
#pragma once

#include "common/money.h"
#include "vatsettlement/liquidazione.h"

struct SituazioneIva {
    bool fallita = false; // a read failed, told: every figure 0, none to show
    Importo precedente;
    Importo acquisti;
    Importo vendite;
    Importo corrispettivi; // not shown on its own
    Importo risultato;     // a credit when >= 0
};

// scelta.periodo is monthly or quarterly. The balances read is reported at position 447; an
// open or a read that fails is told once and answers fallita.
SituazioneIva calcolasituazioneiva(const SceltaLiquidazione& scelta);
