// Records of the issued documents "xx", depreciable assets "ba", withholding entries "ra",
// withholding tax payments "kra", forecast amounts "bp" and remembered document defaults "nx".
// Numbers in the comments are the field numbers.
#pragma once

#include "engine/value.h"

#include <QString>
#include <array>
#include <cstdint>
#include <tuple>

// Issued document "xx". Key: counter "xx" plus one, eight digits. The kind is told by the number
// field that is filled. Lines 1..50 live in elements 1..50 of the line arrays. Summary rows:
// 0 fees, 1 expense reimbursements, 2 and 3 pension-fund contributions, 4 withholding.
struct RecXx {
    static constexpr const char* descrittore =
        "x6$,x6$,x6$,x6$,x6$,x6$,x6$,$,$,$,$,$,$,$,x5$,%,%,A101$,A101#,A101#,A101#,A101$,A101$,"
        "$,$,$,$,$,#,#,#,#,#,$,$,$,$,$,#,#,#,#,#,#,#,#,#,#,#,#,"
        "$,$,$,$,$,$,$,$,$,$,$,$,$,$,#,#,#,#,#,#,#,#,#,#";
    static constexpr int lunghezzachiave = 8;

    QString numero_fattura;      // 1, key 1 (6): invoice or fee note
    QString numero_nota_credito; // 2, key 2 (6)
    QString numero_proforma;     // 3, key 3 (6)
    QString numero_bv;           // 4, key 4 (6): always empty
    QString nonusato5;           // 5..7, keys 5..7 (6)
    QString nonusato6;
    QString nonusato7;
    QString data_fattura;      // 8: yyyymmdd
    QString data_nota_credito; // 9
    QString data_proforma;     // 10
    QString data_bv;           // 11
    QString nonusato12;
    QString nonusato13;
    QString nonusato14;
    QString cliente;                            // 15, key 15 (5): RecPc key
    int16_t split_payment = 0;                  // 16
    int16_t sezionale = 0;                      // 17: 1 = separate register section
    std::array<QString, 101> righe_descrizione; // 18
    std::array<double, 101> nonusato19{};
    std::array<double, 101> nonusato20{};
    std::array<double, 101> righe_importo{}; // 21
    std::array<QString, 101> nonusato22;
    std::array<QString, 101> righe_tipo; // 23: "0" fee, "1" expense
    QString conto0;                      // 24..28: RecPc::descrizione of rows 0..4
    QString conto1;
    QString conto2;
    QString conto3;
    QString conto4;
    double imponibile0 = 0.0; // 29..33
    double imponibile1 = 0.0;
    double imponibile2 = 0.0;
    double imponibile3 = 0.0;
    double imponibile4 = 0.0;
    QString codice_iva0; // 34..38
    QString codice_iva1;
    QString codice_iva2;
    QString codice_iva3;
    QString codice_iva4;
    double iva0 = 0.0; // 39..43
    double iva1 = 0.0;
    double iva2 = 0.0;
    double iva3 = 0.0;
    double iva4 = 0.0;
    double percentuale_cassa2 = 0.0;   // 44
    double percentuale_cassa3 = 0.0;   // 45
    double percentuale_ritenuta = 0.0; // 46
    double importo_cassa2 = 0.0;       // 47
    double importo_cassa3 = 0.0;       // 48
    double importo_ritenuta = 0.0;     // 49
    double totale_documento = 0.0;     // 50
    QString numero_registrazione;      // 51: of its sales VAT registration
    QString chiave_pp;                 // 52: RecPp key of a collection registered with it
    QString modulo;                    // 53: print layout name
    QString pagamento;                 // 54: the client's payment term
    QString nonusato55;
    QString nonusato56;
    QString nonusato57;
    QString nonusato58;
    QString nonusato59;
    QString nonusato60;
    QString nonusato61;
    QString nonusato62;
    QString nonusato63;
    QString nonusato64;
    double nonusato65 = 0.0;
    double nonusato66 = 0.0;
    double nonusato67 = 0.0;
    double nonusato68 = 0.0;
    double nonusato69 = 0.0;
    double nonusato70 = 0.0;
    double nonusato71 = 0.0;
    double nonusato72 = 0.0;
    double nonusato73 = 0.0;
    double nonusato74 = 0.0;

    static auto campi(auto& r) {
        return std::tie(r.numero_fattura, r.numero_nota_credito, r.numero_proforma, r.numero_bv,
                        r.nonusato5, r.nonusato6, r.nonusato7, r.data_fattura, r.data_nota_credito,
                        r.data_proforma, r.data_bv, r.nonusato12, r.nonusato13, r.nonusato14,
                        r.cliente, r.split_payment, r.sezionale, r.righe_descrizione, r.nonusato19,
                        r.nonusato20, r.righe_importo, r.nonusato22, r.righe_tipo, r.conto0,
                        r.conto1, r.conto2, r.conto3, r.conto4, r.imponibile0, r.imponibile1,
                        r.imponibile2, r.imponibile3, r.imponibile4, r.codice_iva0, r.codice_iva1,
                        r.codice_iva2, r.codice_iva3, r.codice_iva4, r.iva0, r.iva1, r.iva2, r.iva3,
                        r.iva4, r.percentuale_cassa2, r.percentuale_cassa3, r.percentuale_ritenuta,
                        r.importo_cassa2, r.importo_cassa3, r.importo_ritenuta, r.totale_documento,
                        r.numero_registrazione, r.chiave_pp, r.modulo, r.pagamento, r.nonusato55,
                        r.nonusato56, r.nonusato57, r.nonusato58, r.nonusato59, r.nonusato60,
                        r.nonusato61, r.nonusato62, r.nonusato63, r.nonusato64, r.nonusato65,
                        r.nonusato66, r.nonusato67, r.nonusato68, r.nonusato69, r.nonusato70,
                        r.nonusato71, r.nonusato72, r.nonusato73, r.nonusato74);
    }
    vmx::Record toRecord() const;
    static RecXx fromRecord(const vmx::Record& record);
    bool operator==(const RecXx&) const = default;
};

// Depreciable asset "ba", shared by every year of a company. Key: counter "ba" plus one, five
// digits. The plan has rows 0..60, one element of each piano_ array per row; rows 0 to
// ultima_riga are in use.
struct RecBa {
    static constexpr const char* descrittore =
        "X30$,$,$,#,$,$,#,#,#,%,$,%,%,%,$,$,A61%,A61#,A61#,A61#,A61#,A61#,A61#,A61#,A61#,A61$,A61%,"
        "$,$,$,#,#,#";
    static constexpr int lunghezzachiave = 5;

    QString descrizione;                                    // 1, key 1 (30): unique, trimmed
    QString categoria;                                      // 2
    QString classe;                                         // 3
    double percentuale = 0.0;                               // 4
    QString documento;                                      // 5: purchase document
    QString data_acquisto;                                  // 6: dd/mm/yyyy
    double importo = 0.0;                                   // 7
    double importo_ammortizzato = 0.0;                      // 8: already depreciated
    double importo_da_ammortizzare = 0.0;                   // 9
    int16_t ultima_riga = 0;                                // 10: last plan row in use
    QString note;                                           // 11
    int16_t riduzione_primo_anno = 0;                       // 12: 1 = halved first year
    int16_t dismesso = 0;                                   // 13
    int16_t piano_manuale = 0;                              // 14: 1 = plan entered by hand
    QString data_dismissione;                               // 15: dd/mm/yyyy
    QString note_dismissione;                               // 16
    std::array<int16_t, 61> piano_anno{};                   // 17
    std::array<double, 61> piano_costo{};                   // 18
    std::array<double, 61> piano_percentuale_ordinaria{};   // 19
    std::array<double, 61> piano_riduzione_accelerazione{}; // 20: "-Ri +Ac"
    std::array<double, 61> piano_percentuale_totale{};      // 21
    std::array<double, 61> piano_quota_ordinaria{};         // 22
    std::array<double, 61> piano_percentuale_anticipata{};  // 23
    std::array<double, 61> piano_quota_anticipata{};        // 24
    std::array<double, 61> piano_totale{};                  // 25: total quota of the year
    std::array<QString, 61> piano_note;                     // 26
    std::array<int16_t, 61> piano_contabilizzato{};         // 27: 1 once booked
    QString nonusato28;
    QString nonusato29;
    QString nonusato30;
    double nonusato31 = 0.0;
    double nonusato32 = 0.0;
    double nonusato33 = 0.0;

    static auto campi(auto& r) {
        return std::tie(
            r.descrizione, r.categoria, r.classe, r.percentuale, r.documento, r.data_acquisto,
            r.importo, r.importo_ammortizzato, r.importo_da_ammortizzare, r.ultima_riga, r.note,
            r.riduzione_primo_anno, r.dismesso, r.piano_manuale, r.data_dismissione,
            r.note_dismissione, r.piano_anno, r.piano_costo, r.piano_percentuale_ordinaria,
            r.piano_riduzione_accelerazione, r.piano_percentuale_totale, r.piano_quota_ordinaria,
            r.piano_percentuale_anticipata, r.piano_quota_anticipata, r.piano_totale, r.piano_note,
            r.piano_contabilizzato, r.nonusato28, r.nonusato29, r.nonusato30, r.nonusato31,
            r.nonusato32, r.nonusato33);
    }
    vmx::Record toRecord() const;
    static RecBa fromRecord(const vmx::Record& record);
    bool operator==(const RecBa&) const = default;
};

// Withholding entry "ra": created with every company-year, never filled.
struct RecRa {
    static constexpr const char* descrittore = "x8$,x5$,x13$,#,#,#,#,#,$,#,$,$,$,#,#,#,#";
    static constexpr int lunghezzachiave = 8;

    QString nonusato1; // key 1 (8)
    QString nonusato2; // key 2 (5)
    QString nonusato3; // key 3 (13)
    double nonusato4 = 0.0;
    double nonusato5 = 0.0;
    double nonusato6 = 0.0;
    double nonusato7 = 0.0;
    double nonusato8 = 0.0;
    QString nonusato9;
    double nonusato10 = 0.0;
    QString nonusato11;
    QString nonusato12;
    QString nonusato13;
    double nonusato14 = 0.0;
    double nonusato15 = 0.0;
    double nonusato16 = 0.0;
    double nonusato17 = 0.0;

    static auto campi(auto& r) {
        return std::tie(r.nonusato1, r.nonusato2, r.nonusato3, r.nonusato4, r.nonusato5,
                        r.nonusato6, r.nonusato7, r.nonusato8, r.nonusato9, r.nonusato10,
                        r.nonusato11, r.nonusato12, r.nonusato13, r.nonusato14, r.nonusato15,
                        r.nonusato16, r.nonusato17);
    }
    vmx::Record toRecord() const;
    static RecRa fromRecord(const vmx::Record& record);
    bool operator==(const RecRa&) const = default;
};

// Withholding tax payment "kra". Key: counter "mra" plus one, eight digits.
struct RecKra {
    static constexpr const char* descrittore =
        "x8$,x5$,x13$,$,#,#,#,$,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,$,$,$,$,$,$";
    static constexpr int lunghezzachiave = 8;

    QString data;                            // 1, key 1 (8): yyyymmdd
    QString fornitore;                       // 2, key 2 (5): the payee's RecPc key
    QString data_fornitore;                  // 3, key 3 (13): fields 1 and 2
    QString causale;                         // 4: "A", "B", ... "L1", ... "Z"
    double importo_lordo = 0.0;              // 5
    double somme_regime_convenzionale = 0.0; // 6: not subject under a conventional regime
    double altre_somme_non_soggette = 0.0;   // 7
    QString codice_altre_somme;              // 8: "", "1", "2", "3"
    double imponibile = 0.0;                 // 9
    double ritenuta = 0.0;                   // 10
    double nonusato11 = 0.0;
    double nonusato12 = 0.0;
    double nonusato13 = 0.0;
    double nonusato14 = 0.0;
    double nonusato15 = 0.0;
    double nonusato16 = 0.0;
    double nonusato17 = 0.0;
    double nonusato18 = 0.0;
    double nonusato19 = 0.0;
    double nonusato20 = 0.0;
    double nonusato21 = 0.0;
    double nonusato22 = 0.0;
    double nonusato23 = 0.0;
    double nonusato24 = 0.0;
    double nonusato25 = 0.0;
    double nonusato26 = 0.0;
    double nonusato27 = 0.0;
    double nonusato28 = 0.0;
    double nonusato29 = 0.0;
    double nonusato30 = 0.0;
    double nonusato31 = 0.0;
    double nonusato32 = 0.0;
    double nonusato33 = 0.0;
    QString nonusato34;
    QString nonusato35;
    QString nonusato36;
    QString nonusato37;
    QString nonusato38;
    QString nonusato39;

    static auto campi(auto& r) {
        return std::tie(r.data, r.fornitore, r.data_fornitore, r.causale, r.importo_lordo,
                        r.somme_regime_convenzionale, r.altre_somme_non_soggette,
                        r.codice_altre_somme, r.imponibile, r.ritenuta, r.nonusato11, r.nonusato12,
                        r.nonusato13, r.nonusato14, r.nonusato15, r.nonusato16, r.nonusato17,
                        r.nonusato18, r.nonusato19, r.nonusato20, r.nonusato21, r.nonusato22,
                        r.nonusato23, r.nonusato24, r.nonusato25, r.nonusato26, r.nonusato27,
                        r.nonusato28, r.nonusato29, r.nonusato30, r.nonusato31, r.nonusato32,
                        r.nonusato33, r.nonusato34, r.nonusato35, r.nonusato36, r.nonusato37,
                        r.nonusato38, r.nonusato39);
    }
    vmx::Record toRecord() const;
    static RecKra fromRecord(const vmx::Record& record);
    bool operator==(const RecKra&) const = default;
};

// Forecast amounts "bp". Key: the RecPc key of an account or summary account.
struct RecBp {
    static constexpr const char* descrittore = "$,A13#";
    static constexpr int lunghezzachiave = 5;

    QString nonusato1;
    std::array<double, 13> importi{}; // 2: element M = month M (1..12)

    static auto campi(auto& r) { return std::tie(r.nonusato1, r.importi); }
    vmx::Record toRecord() const;
    static RecBp fromRecord(const vmx::Record& record);
    bool operator==(const RecBp&) const = default;
};

// Remembered document defaults "nx", shared by every year of a company. Keys: "00" or a party's
// code followed by "FV".."FV4" or "FA", and "mod1".."mod3".
struct RecNx {
    static constexpr const char* descrittore = "$,$,$,$,#,#";
    static constexpr int lunghezzachiave = 10;

    QString conto;      // 1: RecPc key of the row's account; the layout name for "mod" keys
    QString codice_iva; // 2
    QString nonusato3;
    QString percentuale; // 4: as typed, for rows "FV2", "FV3" and "FV4"
    double nonusato5 = 0.0;
    double nonusato6 = 0.0;

    static auto campi(auto& r) {
        return std::tie(r.conto, r.codice_iva, r.nonusato3, r.percentuale, r.nonusato5,
                        r.nonusato6);
    }
    vmx::Record toRecord() const;
    static RecNx fromRecord(const vmx::Record& record);
    bool operator==(const RecNx&) const = default;
};
