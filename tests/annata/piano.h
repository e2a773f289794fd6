// The plan of the year: every document, collection, payment and movement the fixture types, and
// what each must come to, in whole cents computed here with integer arithmetic only, so that the
// checks never read back a figure from the code that wrote it.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace annata {

using Centesimi = int64_t;

// Rate percent of an amount, halves up (amounts of the plan are never negative when taxed).
Centesimi percento(Centesimi importo, int aliquota);
// "1234,56" as a box takes it.
QString testo(Centesimi importo);
// "dd/mm/yyyy" and "yyyymmdd".
QString data(int giorno, int mese, int anno = 2026);
QString dataiso(int giorno, int mese, int anno = 2026);

enum class Cliente { Alfa, Verdi, Comune, Beta };
enum class Incasso {
    Regpf,     // its single due date collected through the cash book, into the bank
    Contanti,  // collected at once in cash by the registration itself
    Rate,      // three instalments collected by hand, into the bank
    Aperta,    // still open at the year's end
    Annullata, // registered, then deleted
};

struct Vendita {
    Cliente cliente;
    int giorno, mese, anno = 2026;
    Centesimi compensi = 0;
    Centesimi spese = 0;   // exempt expenses row
    bool cassa = false;    // 4 % welfare contribution at 22 %
    bool ritenuta = false; // 20 % withholding on the fees
    bool split = false;    // split payment, separate register
    bool nota = false;     // a credit note
    Incasso incasso = Incasso::Regpf;
    int giornoincasso = 0, meseincasso = 0; // of the collection (Regpf)
    Centesimi revisionea = 0;               // fees after a revision (0: never revised)
    int numero = 0;                         // document number in its series
    bool emesso = false;                    // issued from the document window, not typed

    Centesimi fees() const { return revisionea ? revisionea : compensi; }
    Centesimi contributo() const { return cassa ? percento(fees(), 4) : 0; }
    Centesimi iva() const { return percento(fees(), 22) + percento(contributo(), 22); }
    Centesimi imponibile() const { return fees() + spese + contributo(); }
    Centesimi trattenuta() const { return ritenuta ? percento(fees(), 20) : 0; }
    // As the register stores it (field 23): net of withholding, negative for a credit note.
    Centesimi totale() const {
        const Centesimi t = imponibile() + iva() - trattenuta();
        return nota ? -t : t;
    }
    // What its due dates add up to.
    Centesimi scadenze() const {
        const Centesimi t = imponibile() + (split ? 0 : iva()) - trattenuta();
        return nota ? -t : t;
    }
    Centesimi ivasegnata() const { return nota ? -iva() : iva(); }
    Centesimi imponibilesegnato() const { return nota ? -imponibile() : imponibile(); }
};

enum class Fornitore { Carta, Telefonia, Informatica, Edile };

struct Acquisto {
    Fornitore fornitore;
    int giorno, mese;
    Centesimi normale = 0;      // at 22 %, deductible
    Centesimi indetraibile = 0; // at 22 %, code "2I", its VAT posted in a second step
    bool subito = false;        // paid at once from the bank
    bool bene = false;          // the asset: on an account outside section RE
    int giornopagamento = 0, mesepagamento = 0; // through the cash book (0: open)
    int protocollo = 0;

    Centesimi ivanormale() const { return percento(normale, 22); }
    Centesimi rivisto = 0; // the non-deductible taxable after a revision (0: never revised)
    bool nota = false;     // the supplier's credit note: typed positive, stored negated
    // Reverse charge: the VAT integrated by a self-invoice of this number in the sales register,
    // the supplier owed the taxable alone.
    bool reverse = false;
    int autofattura = 0;

    int segno() const { return nota ? -1 : 1; }

    Centesimi ind() const { return rivisto ? rivisto : indetraibile; }
    Centesimi ivaindetraibile() const { return percento(ind(), 22); }
    Centesimi totale() const { return normale + ind() + ivanormale() + ivaindetraibile(); }
    Centesimi dovuto() const { return reverse ? totale() - ivanormale() : totale(); }
};

// The instalments of the one invoice collected by hand: taxable and VAT of each.
struct Rata {
    int giorno, mese;
    Centesimi imponibile, iva;
};

struct Piano {
    Vendita precedente; // December before, open at the new year, collected in January
    std::vector<Vendita> vendite;
    std::vector<Acquisto> acquisti;
    std::vector<Rata> rate;            // of the Beta invoice
    Centesimi apertura = 500000;       // opening deposit into the bank, 2 January
    Centesimi giroconto = 100000;      // bank to cash, 30 June
    Centesimi pagamentomanuale = 8000; // to Carta Srl, cash, 14 July, on stationery
    Centesimi altroincasso = 25000;    // other income, cash, 16 September
    Centesimi costobene = 150000;      // the asset bought in March
    int aliquotaammortamento = 20;     // percent a year, half in the year of purchase
    // The year's depreciation, posted 31 December as an other amount without movement.
    Centesimi ammortamento() const { return percento(costobene, aliquotaammortamento) / 2; }
};

const Piano& piano();

// What the plan makes of the year, derived from it alone.
struct Attesi {
    Centesimi banca = 0, cassa = 0;
    std::vector<Centesimi> ivavendite;  // 1..12: the settlement's sales VAT
    std::vector<Centesimi> ivaacquisti; // 1..12: deductible purchase VAT
    std::vector<Centesimi> elemento;    // 1..12: the balance element after the final run
    std::vector<Centesimi> saldo;       // 1..12: the settlement's balance
    Centesimi compensi = 0, spese = 0;  // RE6, RE20
};
Attesi attesi(Centesimi minimoliquidazione);

} // namespace annata
