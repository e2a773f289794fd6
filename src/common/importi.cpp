/*
 * Computes a document's amounts row by row and adds them into totals. ricalcolaimporti drives the
 * work: it fills bases, contributions and withholding, then the VAT, then the totals, each step
 * reading what the one before wrote. ivadacodice is the one function here that reads an archive,
 * and it leaves the record in the shared letturaciva. The others work on their arguments alone.
 */
#include "common/importi.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/rec_installazione.h"

namespace {

// Floor division: the cents of c() go toward minus infinity.
int64_t dividiinbasso(int64_t valore, int64_t divisore) {
    // C++ division drops the fraction toward zero, so a negative value with a remainder needs one
    // less: for -0,056 the caller passes -510, which gives -5 and then -6 cents. The divisor must
    // be positive.
    int64_t quoziente = valore / divisore;
    if (valore % divisore != 0 && valore < 0) --quoziente;
    return quoziente;
}

} // namespace

Importo centesimi(Importo x) {
    // 100 (x + 0,005) in ten-thousandths is (x + 50) x 100; its whole part in units, divided by
    // 100, is the cents.
    return Importo::dacentesimi(dividiinbasso(x.diecimillesimi() + 50, 100));
}

Importo importopercentuale(Importo base, double percentuale) {
    return centesimi(Importo::dadoublepari(base.adouble() * percentuale / 100.0));
}

Importo importopercentuale(double base, double percentuale) {
    return importopercentuale(Importo::dadoublepari(base), percentuale);
}

TotaliDocumento calcolatotali(const ImportiDocumento& i) {
    TotaliDocumento t;
    // Fees 1000 with VAT 220, a contribution of 40 with VAT 8,80 and a withholding of 200 give
    // 1068,80, of which VAT 228,80.
    t.totale = i.imponibile[RigaRicavi] + i.iva[RigaRicavi] + i.imponibile[RigaSpese] +
               i.iva[RigaSpese] + i.importo[RigaCassa1] + i.importo[RigaCassa2] +
               i.iva[RigaCassa1] + i.iva[RigaCassa2] - i.importo[RigaRitenuta];
    t.iva = i.iva[RigaRicavi] + i.iva[RigaSpese] + i.iva[RigaCassa1] + i.iva[RigaCassa2];
    return t;
}

Importo importodapagare(const TotaliDocumento& totali, bool splitpayment) {
    return splitpayment ? totali.totale - totali.iva : totali.totale;
}

Importo importoriga(const ImportiDocumento& i, int riga) {
    // Rows 0 and 1 have no percentage and give 0; the test also keeps the index within the arrays.
    if (riga < RigaCassa1 || riga > RigaRitenuta) return Importo();
    return importopercentuale(i.imponibile[static_cast<size_t>(riga)],
                              i.percentuale[static_cast<size_t>(riga)]);
}

Importo baseiva(const ImportiDocumento& i, int riga) {
    if (riga == RigaRicavi || riga == RigaSpese) return i.imponibile[static_cast<size_t>(riga)];
    if (riga == RigaCassa1 || riga == RigaCassa2) return i.importo[static_cast<size_t>(riga)];
    // The withholding bears no VAT.
    return Importo();
}

Importo baseproposta(const ImportiDocumento& i, int riga, bool ritenutasucassa) {
    if (riga == RigaCassa1 || riga == RigaCassa2) return i.imponibile[RigaRicavi];
    if (riga != RigaRitenuta) return i.imponibile[static_cast<size_t>(riga)];
    // The parameter speaks of the welfare-fund amount: the fees plus the contributions, not
    // the bases of rows 2 and 3, which repeat the fees.
    if (!ritenutasucassa) return i.imponibile[RigaRicavi];
    // The two contributions must already be computed when this is called.
    return i.imponibile[RigaRicavi] + i.importo[RigaCassa1] + i.importo[RigaCassa2];
}

IvaRiga ivadacodice(const QString& codice, Importo base, RegoleIva regole) {
    // Without a code nothing is read and letturaciva keeps its earlier record.
    if (codice.isEmpty()) return {};
    RecCiva letta;
    if (const int16_t stato = leggirecord(hciva, 1, vmx::ModeEqual, codice, letta); stato != 0)
        return {EsitoIva::Rifiutato, Importo(), 0.0, 0, stato};
    // Set before the checks below, so letturaciva holds the code's record even when the sales rows
    // then refuse it; a failed read leaves it untouched.
    letturaciva = letta;
    if (regole == RegoleIva::Vendita && rifiutatonellevendite(letta.indetraibile))
        return {EsitoIva::Rifiutato, Importo(), letta.aliquota, letta.indetraibile};
    if (letta.aliquota == 0.0) return {EsitoIva::AliquotaZero, Importo(), 0.0, letta.indetraibile};
    return {EsitoIva::Calcolata, importopercentuale(base, letta.aliquota), letta.aliquota,
            letta.indetraibile};
}

// The two lists are summed apart and may differ in length; an empty one counts as 0.
TotaliRighe totalirighe(const std::vector<Importo>& imponibili, const std::vector<Importo>& iva) {
    TotaliRighe t;
    for (const Importo& i : imponibili)
        t.imponibile += i;
    for (const Importo& i : iva)
        t.iva += i;
    t.totale = t.imponibile + t.iva;
    return t;
}

TotaliDocumento ricalcolaimporti(ImportiDocumento& importi,
                                 const std::array<QString, righeimporti>& codiciiva,
                                 const std::array<bool, righeimporti>& ivamanuale,
                                 const BasiProposte& proposte) {
    // The withholding comes last because its base may include both contributions: on fees of 1000
    // at 4 % the first is 40, so with no second one the base is 1040 and 20 % of it 208.
    for (int riga : {RigaCassa1, RigaCassa2, RigaRitenuta}) {
        const auto r = static_cast<size_t>(riga);
        if (proposte.segue[r])
            importi.imponibile[r] = baseproposta(importi, riga, proposte.ritenutasucassa);
        importi.importo[r] = importoriga(importi, riga);
    }
    // Runs after the loop above because the VAT of rows 2 and 3 is computed on their
    // contributions.
    for (int riga = RigaRicavi; riga <= RigaCassa2; ++riga) {
        const auto r = static_cast<size_t>(riga);
        if (ivamanuale[r]) continue;
        const IvaRiga iva = ivadacodice(codiciiva[r], baseiva(importi, riga));
        // A missing code or a zero rate does write here, setting the VAT to 0.
        if (iva.esito != EsitoIva::Rifiutato) importi.iva[r] = iva.iva;
    }
    return calcolatotali(importi);
}

// Lines of kind Altro enter neither sum. Each amount is taken to ten-thousandths before it is
// added, so the errors of the doubles do not pile up.
SommeLinee sommarighe(const std::vector<LineaDocumento>& linee) {
    SommeLinee somme;
    for (const LineaDocumento& linea : linee) {
        if (linea.genere == GenereLinea::Compenso)
            somme.compensi += Importo::dadoublepari(linea.importo);
        else if (linea.genere == GenereLinea::Spesa)
            somme.spese += Importo::dadoublepari(linea.importo);
    }
    return somme;
}
