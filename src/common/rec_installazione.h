// Records of the installation archives, shared by every company and year: the company register,
// VAT codes, payment terms, notes parameters, print layouts and document line schemes.
// Numbers in the comments are the field numbers (1 = first stored field).
#pragma once

#include "engine/value.h"

#include <QString>
#include <array>
#include <cstdint>
#include <tuple>

// Company register "dataz": one record per company slot, key the company code ("AB").
struct RecDataz {
    static constexpr const char* descrittore = "x40$,$,$,$,%,%,$";
    static constexpr int lunghezzachiave = 2;

    QString ragione_sociale; // 1, key 1 (40): "" in a free slot
    QString indirizzo;       // 2
    QString citta;           // 3
    QString partita_iva;     // 4
    int16_t usato = 0;       // 5: 1 once a company has been in the slot, kept after its deletion
    int16_t occupato = 0;    // 6: 1 while a company is in the slot
    QString password;        // 7: 15 characters scrambled, "" for none

    static auto campi(auto& r) {
        return std::tie(r.ragione_sociale, r.indirizzo, r.citta, r.partita_iva, r.usato, r.occupato,
                        r.password);
    }
    vmx::Record toRecord() const;
    static RecDataz fromRecord(const vmx::Record& record);
    bool operator==(const RecDataz&) const = default;
};

// VAT codes "civa": 25 rows, keys "0" and "01" to "24".
struct RecCiva {
    // Codes are at most two characters; the index takes five to leave room.
    static constexpr const char* descrittore = "x5$,#,%,$";
    static constexpr int lunghezzachiave = 2;

    QString codice;           // 1, key 1 (5): as typed in documents
    double aliquota = 0.0;    // 2: percent (22 = 22 %)
    int16_t indetraibile = 0; // 3: 100 when the whole VAT is not deductible, else 0
    QString descrizione;      // 4

    static auto campi(auto& r) {
        return std::tie(r.codice, r.aliquota, r.indetraibile, r.descrizione);
    }
    vmx::Record toRecord() const;
    static RecCiva fromRecord(const vmx::Record& record);
    bool operator==(const RecCiva&) const = default;
};

// Payment terms "cpag", keys "0001" to "2000". A client or supplier names its term by
// pag_descrizione (RecPc::pagamento).
struct RecCpag {
    // Descriptions are the names accounts refer to; 40 characters tell them apart.
    static constexpr const char* descrittore = "x40$,$,%,%,%,%,%";
    static constexpr int lunghezzachiave = 4;

    QString pag_descrizione;      // 1, key 1 (40): unique
    QString pag_tipo;             // 2: "rd", "rb", "" for a description-only term (no due dates)
    int16_t pag_rate = 0;         // 3: 0 at sight (one due date), 1 to 4 instalments
    int16_t pag_salto = 0;        // 4: first instalment after 1..5 × 30 days
    int16_t pag_scadenza = 0;     // 5: 0 invoice date, 10/15/20 that day, 30 end of month
    int16_t pag_agosto_fm = 0;    // 6: 1 August at month end, 2 August/December on the 15th after
    int16_t pag_agosto_salta = 0; // 7: 1 = skip August

    static auto campi(auto& r) {
        return std::tie(r.pag_descrizione, r.pag_tipo, r.pag_rate, r.pag_salto, r.pag_scadenza,
                        r.pag_agosto_fm, r.pag_agosto_salta);
    }
    vmx::Record toRecord() const;
    static RecCpag fromRecord(const vmx::Record& record);
    bool operator==(const RecCpag&) const = default;
};

// Notes parameters "parnot": one record, key "1". Arrays run 0 to 10; element i is tab i - 1.
struct RecParnot {
    // Field 8 is 12 reserved bytes, kept as three 32-bit numbers.
    static constexpr const char* descrittore = "A11&,A11$,A11%,A11&,A11$,A11%,&,A3&,$,$,$,$,$,$";
    static constexpr int lunghezzachiave = 1;

    std::array<int32_t, 11> pn_colore_notebook{};           // 1: RGB, elements 1..5
    std::array<QString, 11> pn_etichetta_notebook;          // 2: elements 1..5
    std::array<int16_t, 11> pn_coloreetichetta_notebook{};  // 3: 1 white, 2 black
    std::array<int32_t, 11> pn_colore_notecards{};          // 4: RGB, elements 1..8
    std::array<QString, 11> pn_etichetta_notecards;         // 5: elements 1..8
    std::array<int16_t, 11> pn_coloreetichetta_notecards{}; // 6: 1 white, 2 black
    int32_t pn_colore_copertina = 0;                        // 7: RGB
    std::array<int32_t, 3> pn_nonusato8{};                  // 8
    QString pn_nonusato9;
    QString pn_nonusato10;
    QString pn_nonusato11;
    QString pn_nonusato12;
    QString pn_nonusato13;
    QString pn_nonusato14;

    static auto campi(auto& r) {
        return std::tie(r.pn_colore_notebook, r.pn_etichetta_notebook,
                        r.pn_coloreetichetta_notebook, r.pn_colore_notecards,
                        r.pn_etichetta_notecards, r.pn_coloreetichetta_notecards,
                        r.pn_colore_copertina, r.pn_nonusato8, r.pn_nonusato9, r.pn_nonusato10,
                        r.pn_nonusato11, r.pn_nonusato12, r.pn_nonusato13, r.pn_nonusato14);
    }
    vmx::Record toRecord() const;
    static RecParnot fromRecord(const vmx::Record& record);
    bool operator==(const RecParnot&) const = default;
};

// Print layout header "modulo2", key the layout name (at most 40 characters, trimmed).
// Positions and sizes are centimetres; colours are RGB values held as floats.
struct RecModulo2 {
    static constexpr const char* descrittore = "%,%,#,#,$,#";
    static constexpr int lunghezzachiave = 40;

    int16_t righe = 0;         // 1: body rows per page
    int16_t colonne = 0;       // 2: body columns, one RecModulo2r each
    double posizione_x = 0.0;  // 3
    double posizione_y = 0.0;  // 4
    QString bordi;             // 5: "Nessuno", "Tutti", "Righe", "Colonne"
    double colore_bordi = 0.0; // 6

    static auto campi(auto& r) {
        return std::tie(r.righe, r.colonne, r.posizione_x, r.posizione_y, r.bordi, r.colore_bordi);
    }
    vmx::Record toRecord() const;
    static RecModulo2 fromRecord(const vmx::Record& record);
    bool operator==(const RecModulo2&) const = default;
};

// Placed item of a print layout "modulo2c", key the layout name and the item number "001".
struct RecModulo2c {
    static constexpr const char* descrittore =
        "%,%,%,#,#,#,#,$,$,%,%,%,#,$,$,#,#,%,%,$,$,$,#,#,#,#,#,#";
    static constexpr int lunghezzachiave = 43;

    int16_t numero = 0;            // 1: equal to the key's three digits
    int16_t tipo = 0;              // 2: 1 placed field, 2 line
    int16_t sezione = 0;           // 3: 1 head, 2 tail
    double posizione_x = 0.0;      // 4
    double posizione_y = 0.0;      // 5
    double larghezza = 0.0;        // 6
    double altezza = 0.0;          // 7
    QString carattere;             // 8: font name
    QString dimensione;            // 9: font size as text
    int16_t grassetto = 0;         // 10
    int16_t sottolineato = 0;      // 11
    int16_t corsivo = 0;           // 12
    double colore_carattere = 0.0; // 13
    QString bordi;                 // 14: "Nessuno", "Tutti", "In basso", "In alto", ...
    QString allineamento;          // 15: "Sinistra", "Destra", "Centro", "Giustif."
    double colore_bordo = 0.0;     // 16
    double colore_sfondo = 0.0;    // 17
    int16_t contenuto = 0;         // 18: 1 data code, 2 fixed text
    int16_t immagine = 0;          // 19: 1 = shows the picture file_immagine
    QString file_immagine;         // 20
    QString codice;                // 21: data code, when contenuto is 1
    QString testo;                 // 22: fixed text, when contenuto is 2
    double linea_x1 = 0.0;         // 23: line items only
    double linea_x2 = 0.0;         // 24
    double linea_y1 = 0.0;         // 25
    double linea_y2 = 0.0;         // 26
    double linea_spessore = 0.0;   // 27: millimetres
    double linea_colore = 0.0;     // 28

    static auto campi(auto& r) {
        return std::tie(r.numero, r.tipo, r.sezione, r.posizione_x, r.posizione_y, r.larghezza,
                        r.altezza, r.carattere, r.dimensione, r.grassetto, r.sottolineato,
                        r.corsivo, r.colore_carattere, r.bordi, r.allineamento, r.colore_bordo,
                        r.colore_sfondo, r.contenuto, r.immagine, r.file_immagine, r.codice,
                        r.testo, r.linea_x1, r.linea_x2, r.linea_y1, r.linea_y2, r.linea_spessore,
                        r.linea_colore);
    }
    vmx::Record toRecord() const;
    static RecModulo2c fromRecord(const vmx::Record& record);
    bool operator==(const RecModulo2c&) const = default;
};

// Body column of a print layout "modulo2r", key the layout name and the column number "01".
struct RecModulo2r {
    static constexpr const char* descrittore = "&,#,$,$,%,%,%,#,$,#,%,$,$";
    static constexpr int lunghezzachiave = 42;

    int32_t nonusato1 = 0;         // 1
    double larghezza = 0.0;        // 2: centimetres
    QString carattere;             // 3
    QString dimensione;            // 4
    int16_t grassetto = 0;         // 5
    int16_t sottolineato = 0;      // 6
    int16_t corsivo = 0;           // 7
    double colore_carattere = 0.0; // 8
    QString allineamento;          // 9
    double colore_sfondo = 0.0;    // 10
    int16_t contenuto = 0;         // 11: 1 data code, 2 fixed text
    QString codice;                // 12
    QString testo;                 // 13

    static auto campi(auto& r) {
        return std::tie(r.nonusato1, r.larghezza, r.carattere, r.dimensione, r.grassetto,
                        r.sottolineato, r.corsivo, r.colore_carattere, r.allineamento,
                        r.colore_sfondo, r.contenuto, r.codice, r.testo);
    }
    vmx::Record toRecord() const;
    static RecModulo2r fromRecord(const vmx::Record& record);
    bool operator==(const RecModulo2r&) const = default;
};

// Document line scheme "shh", key the scheme name.
struct RecShh {
    static constexpr const char* descrittore = "A101$,$";
    static constexpr int lunghezzachiave = 50;

    std::array<QString, 101> righe; // 1: lines from element 0, "" after the last
    QString nonusato2;              // 2

    static auto campi(auto& r) { return std::tie(r.righe, r.nonusato2); }
    vmx::Record toRecord() const;
    static RecShh fromRecord(const vmx::Record& record);
    bool operator==(const RecShh&) const = default;
};
