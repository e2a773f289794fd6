// Records of the cash-basis books: income and payment register "pp", client and supplier due
// dates "sd" and "sf", bank accounts with the cash account "cc" and their movements "cx".
// Numbers in the comments are the field numbers.
#pragma once

#include "engine/value.h"

#include <QString>
#include <cstdint>
#include <tuple>

// Income and payment register "pp": one record per collection or payment. Key: counter "pp",
// eight digits.
struct RecPp {
    // The empty item after the second float adds no field: 27 fields.
    static constexpr const char* descrittore =
        "x8$,x8$,x40$,$,$,$,$,$,$,#,#,,#,#,#,#,#,#,%,$,$,$,$,$,#,#,#,#";
    static constexpr int lunghezzachiave = 8;

    QString data_registrazione;    // 1, key 1 (8): yyyymmdd
    QString data_pagamento;        // 2, key 2 (8): yyyymmdd
    QString ordinamento;           // 3, key 3 (40): number padded to 16 + date + party code
    QString numero_documento;      // 4
    QString data_documento;        // 5: dd/mm/yyyy
    QString tipo;                  // 6: "c" collection, "f" payment
    QString anagrafica;            // 7: client's or supplier's code, "" for other amounts
    QString descrizione;           // 8: of an other entry
    QString protocollo;            // 9: purchase protocol, five digits
    double totale_documento = 0.0; // 10
    double importo_netto = 0.0;    // 11
    double iva = 0.0;              // 12
    double spese = 0.0;            // 13
    double cassa_previdenza = 0.0; // 14
    double ritenuta = 0.0;         // 15
    double importo_pagato = 0.0;   // 16: collected or paid
    double nonusato17 = 0.0;       // 17
    int16_t origine = 0;           // 18: 0 registration/document/due date, 1 by hand, 2 other
    QString numero_registrazione;  // 19: of the VAT registration it belongs to
    QString conto;                 // 20: cost or revenue account of a manual or other entry
    QString movimento;             // 21: RecCx key of the movement written with it
    QString nonusato22;
    QString nonusato23;
    double nonusato24 = 0.0;
    double nonusato25 = 0.0;
    double nonusato26 = 0.0;
    double nonusato27 = 0.0;

    static auto campi(auto& r) {
        return std::tie(r.data_registrazione, r.data_pagamento, r.ordinamento, r.numero_documento,
                        r.data_documento, r.tipo, r.anagrafica, r.descrizione, r.protocollo,
                        r.totale_documento, r.importo_netto, r.iva, r.spese, r.cassa_previdenza,
                        r.ritenuta, r.importo_pagato, r.nonusato17, r.origine,
                        r.numero_registrazione, r.conto, r.movimento, r.nonusato22, r.nonusato23,
                        r.nonusato24, r.nonusato25, r.nonusato26, r.nonusato27);
    }
    vmx::Record toRecord() const;
    static RecPp fromRecord(const vmx::Record& record);
    bool operator==(const RecPp&) const = default;
};

// Client due date "sd": one record per instalment. Key: counter "scaclird", eight digits.
struct RecSd {
    static constexpr const char* descrittore = "$,$,x5$,#,x8$,$,x13$,$,$,$,$,#,#";
    static constexpr int lunghezzachiave = 8;

    QString scd_num_fatt;         // 1
    QString scd_data_fatt;        // 2: yyyymmdd
    QString scd_cliente;          // 3, key 3 (5)
    double scd_importo = 0.0;     // 4
    QString scd_scadenza;         // 5, key 5 (8): yyyymmdd
    QString scd_data_pag;         // 6: yyyymmdd, "" while open
    QString scd_cliente_scadenza; // 7, key 7 (13): fields 3 and 5
    QString scd_tipo;             // 8: "rd", "rb"
    QString scd_movimento;        // 9: RecCx key of the movement that paid it
    QString scd_registrazione;    // 10: sales registration number, "" when entered by hand
    QString scd_riportatada;      // 11: of a copy carried from the year before, that year
    double scd_nonusato12 = 0.0;
    double scd_nonusato13 = 0.0;

    static auto campi(auto& r) {
        return std::tie(r.scd_num_fatt, r.scd_data_fatt, r.scd_cliente, r.scd_importo,
                        r.scd_scadenza, r.scd_data_pag, r.scd_cliente_scadenza, r.scd_tipo,
                        r.scd_movimento, r.scd_registrazione, r.scd_riportatada, r.scd_nonusato12,
                        r.scd_nonusato13);
    }
    vmx::Record toRecord() const;
    static RecSd fromRecord(const vmx::Record& record);
    bool operator==(const RecSd&) const = default;
};

// Supplier due date "sf": one record per instalment, for suppliers and agents. Key: counter
// "scafornrd", eight digits.
struct RecSf {
    static constexpr const char* descrittore = "$,$,x5$,#,x8$,$,x13$,$,$,$";
    static constexpr int lunghezzachiave = 8;

    QString sfd_num_fatt;      // 1
    QString sfd_data_fatt;     // 2: yyyymmdd
    QString sfd_forn;          // 3, key 3 (5)
    double sfd_importo = 0.0;  // 4: negative for a credit note
    QString sfd_scadenza;      // 5, key 5 (8): yyyymmdd
    QString sfd_data_pag;      // 6: yyyymmdd, "" while open
    QString sfd_forn_scadenza; // 7, key 7 (13): fields 3 and 5, then the year a copy was
                               // carried from (riportatada)
    QString sfd_tipo;          // 8: "rd", "rb"
    QString sfd_movimento;     // 9: RecCx key of the movement that paid it
    QString sfd_registrazione; // 10: purchase registration number, "" when entered by hand

    static auto campi(auto& r) {
        return std::tie(r.sfd_num_fatt, r.sfd_data_fatt, r.sfd_forn, r.sfd_importo, r.sfd_scadenza,
                        r.sfd_data_pag, r.sfd_forn_scadenza, r.sfd_tipo, r.sfd_movimento,
                        r.sfd_registrazione);
    }
    vmx::Record toRecord() const;
    static RecSf fromRecord(const vmx::Record& record);
    bool operator==(const RecSf&) const = default;
};

// Bank account or the cash account "cc". Key: five digits from counter "conto"; "99999" is the
// cash account "Cassa contante".
struct RecCc {
    static constexpr const char* descrittore = "x30$,$,$,$,$,$,$,$,$,$,#,#,#,#,#,$,$";
    static constexpr int lunghezzachiave = 5;

    QString descrizione;          // 1, key 1 (30)
    QString indirizzo;            // 2
    QString citta;                // 3
    QString numero_conto;         // 4
    QString abi;                  // 5
    QString cab;                  // 6
    QString telefono;             // 7
    QString testo_libero;         // 8: the box without a caption
    QString fax;                  // 9
    QString note;                 // 10: rich text
    double saldo = 0.0;           // 11: debits less credits of the year
    double rettifica_saldo = 0.0; // 12: always 0; shown added to 11
    double nonusato13 = 0.0;
    double nonusato14 = 0.0;
    double nonusato15 = 0.0;
    QString nonusato16;
    QString nonusato17;

    static auto campi(auto& r) {
        return std::tie(r.descrizione, r.indirizzo, r.citta, r.numero_conto, r.abi, r.cab,
                        r.telefono, r.testo_libero, r.fax, r.note, r.saldo, r.rettifica_saldo,
                        r.nonusato13, r.nonusato14, r.nonusato15, r.nonusato16, r.nonusato17);
    }
    vmx::Record toRecord() const;
    static RecCc fromRecord(const vmx::Record& record);
    bool operator==(const RecCc&) const = default;
};

// Bank or cash movement "cx". Key: counter "mcc", eight digits.
struct RecCx {
    static constexpr const char* descrittore = "x5$,x8$,x13$,$,#,#,$,#,#,$,$";
    static constexpr int lunghezzachiave = 8;

    QString conto;                // 1, key 1 (5): RecCc key
    QString data;                 // 2, key 2 (8): yyyymmdd
    QString conto_data;           // 3, key 3 (13): fields 1 and 2
    QString descrizione;          // 4
    double dare = 0.0;            // 5: money in
    double avere = 0.0;           // 6: money out
    QString nonusato7;            // 7: always ""
    double scadenza_pagata = 0.0; // 8: 1 = pays a due date; written 0 by every writer
    double nonusato9 = 0.0;
    QString nonusato10;
    QString nonusato11;

    static auto campi(auto& r) {
        return std::tie(r.conto, r.data, r.conto_data, r.descrizione, r.dare, r.avere, r.nonusato7,
                        r.scadenza_pagata, r.nonusato9, r.nonusato10, r.nonusato11);
    }
    vmx::Record toRecord() const;
    static RecCx fromRecord(const vmx::Record& record);
    bool operator==(const RecCx&) const = default;
};
