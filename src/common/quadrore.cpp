/*
 * Fills the shared tables of codes and descriptions for section RE from one fixed list of pairs,
 * whose row number is the RE line number.
 */
#include "common/quadrore.h"

#include "common/shared.h"

void riempiquadrore() {
    // Row 10 holds "RE10", so a row inserted or dropped shifts every line after it. The blank rows
    // 0, 1 and 6 only keep that match.
    static const char* const righe[20][2] = {
        {"", ""},
        {"", ""},
        {"RE2", "Compensi derivanti dall’attività professionale o artistica"},
        {"RE3", "Altri proventi lordi"},
        {"RE4", "Plusvalenze patrimoniali"},
        {"RE5", "Compensi non annotati nelle scritture contabili"},
        {"", ""},
        {"RE7", "Quote di ammortamento acquisto di beni di costo unitario <= 516,46"},
        {"RE8", "Canoni di locazione finanziaria relativi ai beni mobili"},
        {"RE9", "Canoni di locazione non finanziaria e/o di noleggio"},
        {"RE10", "Spese relative agli immobili"},
        {"RE11", "Spese per prestazioni di lavoro dipendente e assimilato"},
        {"RE12", "Compensi corrisposti a terzi per prestazioni l’attività profess."},
        {"RE13", "Interessi passivi"},
        {"RE14", "Consumi"},
        {"RE15", "Spese per prestazioni alberghiere e somministraz. alimenti bevande"},
        {"RE16", "Spese di rappresentanza"},
        {"RE17", "50% delle spese di partecipazione a convegni, congressi e simili"},
        {"RE18", "Minusvalenze patrimoniali"},
        {"RE19", "Altre spese documentate"},
    };
    // Starts at 2, so entries 0 and 1 are left untouched, while entry 6 is overwritten with empty
    // texts.
    for (int i = 2; i < 20; ++i) {
        codiciquadrore[i] = QString::fromUtf8(righe[i][0]);
        descrizioniquadrore[i] = QString::fromUtf8(righe[i][1]);
    }
}
