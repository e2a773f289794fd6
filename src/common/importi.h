// The amount rules of a document's five rows: revenue (row 0), refund of expenses (row 1), two
// welfare-fund rows (2 and 3: base, percentage, contribution) and the withholding (row 4: base,
// percentage, amount). The sales registration windows and the document window compute their
// boxes through these functions alone, the purchase windows their VAT, so that one document
// gives the same cents wherever it is typed.
//
// Every amount is an Importo holding cents (the boxes show two decimals); a percentage is a
// double as typed (22 means 22 %).
#pragma once

#include "common/money.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// c(x): x to cents, the whole part toward minus infinity of 100 x (x + 0,005). A half cent goes
// up for negative amounts too: 0,055 gives 0,06 and -0,055 gives -0,05.
Importo centesimi(Importo x);

// P(b, r): the base b at the percentage r. b (a box's value, a double) is taken to
// ten-thousandths with halves to even, multiplied by r and divided by 100 in floating point,
// taken to ten-thousandths again and rounded by c(). 10,05 at 22 gives 2,21; 0,01 at 4 gives 0.
Importo importopercentuale(Importo base, double percentuale);
Importo importopercentuale(double base, double percentuale);

enum RigaDocumento : int {
    RigaRicavi = 0,   // "Conto ricavi"
    RigaSpese = 1,    // "Conto rimborso spese"
    RigaCassa1 = 2,   // "Conto cassa previdenziale"
    RigaCassa2 = 3,   // the second welfare-fund row
    RigaRitenuta = 4, // "Ritenuta acconto"
};
constexpr int righeimporti = 5;

// The amounts of the five rows as the boxes hold them.
struct ImportiDocumento {
    std::array<Importo, righeimporti> imponibile{}; // taxable (rows 0, 1) or base (rows 2-4)
    std::array<Importo, righeimporti> iva{};        // rows 0-3
    std::array<double, righeimporti> percentuale{}; // rows 2-4
    std::array<Importo, righeimporti> importo{};    // contribution (2, 3) or withholding (4)
};

struct TotaliDocumento {
    Importo totale; // "Totale fattura"
    Importo iva;    // the VAT of rows 0 to 3
    bool operator==(const TotaliDocumento&) const = default;
};

// The document total: taxable and VAT of rows 0 and 1, contribution and VAT of rows 2 and 3,
// less the withholding. The bases of rows 2 to 4 count in neither total.
TotaliDocumento calcolatotali(const ImportiDocumento& importi);

// What the client pays of a document: its total (the withholding already out of it) less,
// under split payment, its VAT, which the public body pays to the treasury itself. The due
// dates, the collection's movement and the printed net to pay all take it from here; the
// document total stays whole in the records.
Importo importodapagare(const TotaliDocumento& totali, bool splitpayment);

// The contribution of row 2 or 3, or the withholding of row 4: P(base, percentage).
Importo importoriga(const ImportiDocumento& importi, int riga);

// What a row's VAT is computed on: the taxable of rows 0 and 1, the contribution of rows 2
// and 3.
Importo baseiva(const ImportiDocumento& importi, int riga);

// The base offered when the base box of row 2, 3 or 4 is entered: the revenue taxable; for the
// withholding with the parameter "Calcola ritenuta acconto anche su importo cassa
// previdenziale", the revenue taxable plus the two welfare-fund contributions.
Importo baseproposta(const ImportiDocumento& importi, int riga, bool ritenutasucassa);

// A row's VAT from its code in "civa" (read through hciva into letturaciva, not reported).
enum class EsitoIva {
    Vuoto,        // no code: the VAT is 0
    Rifiutato,    // a code "civa" does not hold, or one with non-deductible VAT
    AliquotaZero, // the VAT box is emptied
    Calcolata,
};
struct IvaRiga {
    EsitoIva esito = EsitoIva::Vuoto;
    Importo iva; // 0 unless Calcolata
    double aliquota = 0.0;
    int indetraibile = 0; // the code's non-deductible percentage
    int16_t stato = 0;    // of the code's lookup: Rifiutato after a failed read too
};
// The sales rows refuse a non-deductible code; the purchase rows take it, with its full VAT
// (the non-deductible share is posted apart).
enum class RegoleIva { Vendita, Acquisto };
// Whether the sales rows refuse a code of this non-deductible share.
constexpr bool rifiutatonellevendite(int16_t indetraibile) {
    return indetraibile > 0;
}
IvaRiga ivadacodice(const QString& codice, Importo base, RegoleIva regole = RegoleIva::Vendita);

// The totals of a purchase document's rows: taxable, VAT and their sum.
struct TotaliRighe {
    Importo imponibile;
    Importo iva;
    Importo totale;
    bool operator==(const TotaliRighe&) const = default;
};
TotaliRighe totalirighe(const std::vector<Importo>& imponibili, const std::vector<Importo>& iva);

// The bases of rows 2 to 4 that follow the base the window offers (baseproposta) rather than
// hold one the user typed, and the parameter that offer reads.
struct BasiProposte {
    std::array<bool, righeimporti> segue{};
    bool ritenutasucassa = false;
};

// The whole grid brought up to date after a change: the bases that follow their offer, row by
// row, so that a withholding on the contributions takes them as just computed; contributions
// and withholding from their percentages, then the VAT of each row whose code is known (a row
// whose VAT was typed by hand keeps it), then the totals. Refused codes leave their row's VAT
// as it was.
TotaliDocumento ricalcolaimporti(ImportiDocumento& importi,
                                 const std::array<QString, righeimporti>& codiciiva,
                                 const std::array<bool, righeimporti>& ivamanuale,
                                 const BasiProposte& proposte = {});

// The taxable of rows 0 and 1 from a document's lines: the fees ("Compenso") and the
// expenses ("Spesa"), each line's amount taken as its box holds it.
enum class GenereLinea { Compenso, Spesa, Altro };
struct LineaDocumento {
    GenereLinea genere = GenereLinea::Compenso;
    double importo = 0.0;
};
struct SommeLinee {
    Importo compensi;
    Importo spese;
    bool operator==(const SommeLinee&) const = default;
};
SommeLinee sommarighe(const std::vector<LineaDocumento>& linee);
