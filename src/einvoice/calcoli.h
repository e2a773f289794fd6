// The invoice window's arithmetic: the values of its number boxes, the line amount, the VAT
// proposals, the VAT summary built from the lines and the totals. Every sum is the money
// helper's fixed point; cents are rounded half up.
#pragma once

#include "common/money.h"
#include "einvoice/statofattura.h"

#include <QString>
#include <optional>
#include <vector>

// The value of a number box's text: rounded to cents, 0 for an empty or unreadable text.
Importo valorecasella(const QString& testo);
// What a number box shows for a value: "900,00", "-0,50".
QString testoimporto(Importo valore);
// The text a number box shows once it takes its text as its value ("" stays "").
QString testopreso(const QString& testo);
// A list cell read as a number: as the boxes show amounts ("1.234,56" is 1234,56); otherwise
// blanks trimmed, "," as the decimal point, an optional sign, digits and at most one point,
// the reading ending at the first character that cannot go on; nothing readable is 0. Kept to
// four decimals.
Importo leggicella(const QString& cella);

// The line amount of quantity x price with the percentage as a discount or a surcharge. The
// discount or surcharge is kept to four decimals, halves to even; without either option the
// amount is left to the caller (nullopt).
struct ImportoRiga {
    Importo maggiorazione; // the discount or surcharge amount
    std::optional<Importo> importo;
};
ImportoRiga importoriga(Importo quantita, Importo prezzo, Importo percentuale, bool sconto,
                        bool maggiorazione);

// base x aliquota / 100, taken to four decimals and rounded to cents half up.
Importo imposta(Importo base, Importo aliquota);

// A ticked welfare fund as the summary folds it in.
struct CassaRiepilogo {
    Importo contributo;
    Importo aliquota;
    QString natura; // the whole entry text, "" for none
};
// The rows of the VAT summary from the invoice lines: one per rate and natura code, the
// accessory-expense lines in rows of their own; then each fund's contribution joins the first
// row of its rate (and, at rate 0, of its natura) that is not an accessory row, or a new row
// of its own. Each row's VAT is computed on its whole taxable amount.
Righe costruisciriepilogo(const Righe& righe, const std::vector<CassaRiepilogo>& casse);

struct TotaliRiepilogo {
    Importo imponibile;
    Importo iva;
};
// The taxable amounts (column 3) and the taxes (column 4) of the summary rows.
TotaliRiepilogo totaliriepilogo(const Righe& riepilogo);
// The document total: the summary's taxable and VAT less the withholding.
Importo totaledocumento(Importo imponibile, Importo iva, Importo ritenuta);
