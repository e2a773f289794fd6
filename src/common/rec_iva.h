// Records of the VAT archives: sales register "iv", purchase register "ia", typed rows "tt",
// receipts register "ic" and VAT balances "si". Numbers in the comments are the field numbers.
// Dates "dd/mm/yyyy" unless marked yyyymmdd; credit notes store their amounts negated.
#pragma once

#include "engine/value.h"

#include <QString>
#include <cstdint>
#include <tuple>

// Sales VAT register row "iv". Key: the row's number from counter "iv" after a blank.
struct RecIv {
    static constexpr const char* descrittore =
        "$,x5$,$,x5$,#,$,$,#,$,#,x5$,$,x13$,x8$,#,#,$,$,#,#,#,#,#,#,#,#,$,$,$";
    static constexpr int lunghezzachiave = 8;

    QString mese;                     // 1: "01".."12" of the registration date
    QString numero_documento;         // 2, key 2 (5): "00000", or "2" + four digits
    QString data_documento;           // 3
    QString cliente;                  // 4, key 4 (5): the client's RecPc key
    double imponibile = 0.0;          // 5
    QString codice_iva;               // 6: RecCiva::codice
    QString aliquota;                 // 7: the rate as text
    double iva = 0.0;                 // 8
    QString data_registrazione;       // 9
    double importo_aggiuntivo = 0.0;  // 10: always 0; account totals add it to 5
    QString conto;                    // 11, key 11 (5): revenue account
    QString annotazione;              // 12: always ""
    QString data_numero;              // 13, key 13 (13): registration yyyymmdd + field 2
    QString numero_registrazione;     // 14, key 14 (8): eight digits
    double origine = 0.0;             // 15: 0 sales window, 1 self-invoice, 2 issued document
    double nonusato16 = 0.0;          // 16
    QString split_payment;            // 17: "1" on a split-payment row with VAT
    QString chiave_pp;                // 18: RecPp key of a collection registered with it
    double imponibile_compensi = 0.0; // 19: document totals, repeated in every row
    double imponibile_spese = 0.0;    // 20
    double cassa_previdenza = 0.0;    // 21
    double ritenuta = 0.0;            // 22
    double totale_documento = 0.0;    // 23
    double nonusato24 = 0.0;
    double nonusato25 = 0.0;
    double nonusato26 = 0.0;
    QString registrazione_collegata; // 27: of a self-invoice, its purchase's registration
    QString nonusato28;
    QString nonusato29;

    static auto campi(auto& r) {
        return std::tie(r.mese, r.numero_documento, r.data_documento, r.cliente, r.imponibile,
                        r.codice_iva, r.aliquota, r.iva, r.data_registrazione, r.importo_aggiuntivo,
                        r.conto, r.annotazione, r.data_numero, r.numero_registrazione, r.origine,
                        r.nonusato16, r.split_payment, r.chiave_pp, r.imponibile_compensi,
                        r.imponibile_spese, r.cassa_previdenza, r.ritenuta, r.totale_documento,
                        r.nonusato24, r.nonusato25, r.nonusato26, r.registrazione_collegata,
                        r.nonusato28, r.nonusato29);
    }
    vmx::Record toRecord() const;
    static RecIv fromRecord(const vmx::Record& record);
    bool operator==(const RecIv&) const = default;
};

// Purchase VAT register row "ia". Key: as "iv" (one counter numbers both).
struct RecIa {
    static constexpr const char* descrittore =
        "$,x5$,$,$,x5$,#,$,$,#,$,#,x5$,$,x13$,x8$,#,#,$,$,#,#,#,#,#";
    static constexpr int lunghezzachiave = 8;

    QString mese;                       // 1
    QString protocollo;                 // 2, key 2 (5): five digits
    QString numero_documento;           // 3: the supplier's number as typed
    QString data_documento;             // 4
    QString fornitore;                  // 5, key 5 (5)
    double imponibile = 0.0;            // 6
    QString codice_iva;                 // 7
    QString aliquota;                   // 8
    double iva = 0.0;                   // 9
    QString data_registrazione;         // 10
    double importo_indetraibile = 0.0;  // 11: a non-deductible VAT posting; 0 in VAT rows
    QString conto;                      // 12, key 12 (5): cost account
    QString causale;                    // 13: of a non-deductible VAT posting
    QString data_protocollo;            // 14, key 14 (13): registration yyyymmdd + field 2
    QString numero_registrazione;       // 15, key 15 (8)
    double senza_conto = 0.0;           // 16: 1 = registered by VAT code only
    double pagamento_contestuale = 0.0; // 17: 1 = paid together with the invoice
    QString chiave_pp;                  // 18: RecPp key when 17 is 1
    QString registrazione_collegata;    // 19: of a non-deductible VAT posting, its invoice's
                                        // registration; of a reverse-charge purchase row, its
                                        // self-invoice's
    double totale_documento = 0.0;      // 20
    double totale_imponibile = 0.0;     // 21
    double totale_iva = 0.0;            // 22
    double nonusato23 = 0.0;
    double nonusato24 = 0.0;

    static auto campi(auto& r) {
        return std::tie(r.mese, r.protocollo, r.numero_documento, r.data_documento, r.fornitore,
                        r.imponibile, r.codice_iva, r.aliquota, r.iva, r.data_registrazione,
                        r.importo_indetraibile, r.conto, r.causale, r.data_protocollo,
                        r.numero_registrazione, r.senza_conto, r.pagamento_contestuale, r.chiave_pp,
                        r.registrazione_collegata, r.totale_documento, r.totale_imponibile,
                        r.totale_iva, r.nonusato23, r.nonusato24);
    }
    vmx::Record toRecord() const;
    static RecIa fromRecord(const vmx::Record& record);
    bool operator==(const RecIa&) const = default;
};

// Typed rows "tt": each entry line of a VAT registration as typed. Key: counter "dati" after a
// blank.
struct RecTt {
    static constexpr const char* descrittore = "x8$,$,$,$,$,$,$,$,$";
    static constexpr int lunghezzachiave = 8;

    QString numero_registrazione; // 1, key 1 (8)
    QString conto;                // 2: account name as typed
    QString imponibile;           // 3: as typed
    QString codice_iva;           // 4
    QString iva;                  // 5: as typed
    QString percentuale;          // 6: pension-fund or withholding percentage, else ""
    QString importo;              // 7: the amount that goes with 6, else ""
    QString nonusato8;
    QString nonusato9;

    static auto campi(auto& r) {
        return std::tie(r.numero_registrazione, r.conto, r.imponibile, r.codice_iva, r.iva,
                        r.percentuale, r.importo, r.nonusato8, r.nonusato9);
    }
    vmx::Record toRecord() const;
    static RecTt fromRecord(const vmx::Record& record);
    bool operator==(const RecTt&) const = default;
};

// Receipts register row "ic"; the program only reads it.
struct RecIc {
    static constexpr const char* descrittore = "$,x8$,$,#,$,$,#,#,x5$,x8$,#,#,$,$";
    static constexpr int lunghezzachiave = 8;

    QString mese;            // 1
    QString data;            // 2, key 2 (8): yyyymmdd
    QString descrizione;     // 3
    double imponibile = 0.0; // 4: net of VAT
    QString nonusato5;
    QString nonusato6;
    double iva = 0.0;                // 7
    double importo_aggiuntivo = 0.0; // 8: account totals add it to 4
    QString conto;                   // 9, key 9 (5)
    QString nonusato10;              // 10, key 10 (8)
    double nonusato11 = 0.0;
    double nonusato12 = 0.0;
    QString nonusato13;
    QString nonusato14;

    static auto campi(auto& r) {
        return std::tie(r.mese, r.data, r.descrizione, r.imponibile, r.nonusato5, r.nonusato6,
                        r.iva, r.importo_aggiuntivo, r.conto, r.nonusato10, r.nonusato11,
                        r.nonusato12, r.nonusato13, r.nonusato14);
    }
    vmx::Record toRecord() const;
    static RecIc fromRecord(const vmx::Record& record);
    bool operator==(const RecIc&) const = default;
};

// VAT balances "si": one record under key "1", thirteen floats and no text.
struct RecSi {
    static constexpr const char* descrittore = "#############";
    static constexpr int lunghezzachiave = 1;

    double saldo1 = 0.0; // 1..12: balance of month 1..12, or of quarter 1..4 in 1..4
    double saldo2 = 0.0;
    double saldo3 = 0.0;
    double saldo4 = 0.0;
    double saldo5 = 0.0;
    double saldo6 = 0.0;
    double saldo7 = 0.0;
    double saldo8 = 0.0;
    double saldo9 = 0.0;
    double saldo10 = 0.0;
    double saldo11 = 0.0;
    double saldo12 = 0.0;
    double credito_anno_precedente = 0.0; // 13: VAT credit carried from the previous year

    static auto campi(auto& r) {
        return std::tie(r.saldo1, r.saldo2, r.saldo3, r.saldo4, r.saldo5, r.saldo6, r.saldo7,
                        r.saldo8, r.saldo9, r.saldo10, r.saldo11, r.saldo12,
                        r.credito_anno_precedente);
    }
    vmx::Record toRecord() const;
    static RecSi fromRecord(const vmx::Record& record);
    bool operator==(const RecSi&) const = default;
};
