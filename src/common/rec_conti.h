// Records of the chart of accounts "pc", the counters "pr" and the year marker "ct".
// Numbers in the comments are the field numbers; an indexed field is read through the key
// number equal to its field number.
#pragma once

#include "engine/value.h"

#include <QString>
#include <cstdint>
#include <tuple>

// Chart of accounts "pc": summary accounts, accounts, clients and suppliers. Key: the entry's
// five-digit code.
struct RecPc {
    static constexpr const char* descrittore = "x30$,$,$,$,$,$,x16$,$,$,$,x2$,$,x10$,$,$,$,$,$,$,#,"
                                               "#,#,#,#,#,$,$,$,$,$,%,$,$,$,$,$,$,$,$,$,$";
    static constexpr int lunghezzachiave = 5;

    QString descrizione;     // 1, key 1 (30): account description or company name
    QString descrizione2;    // 2: second line of the name
    QString indirizzo;       // 3
    QString citta;           // 4
    QString provincia;       // 5
    QString cap;             // 6
    QString partita_iva;     // 7, key 7 (16)
    QString codice_fiscale;  // 8
    QString note;            // 9: rich text
    QString mastro;          // 10: code of the summary account ("00001" clients, "00002" suppliers)
    QString tipo;            // 11, key 11 (2): "m", "cc", "c", "f", "ag"
    QString costi_ricavi;    // 12: "c" costs, "r" revenues, "" for clients and suppliers
    QString codice_completo; // 13, key 13 (10): summary account code + own code
    QString pagamento;       // 14: RecCpag::pag_descrizione of the term, "" for none
    QString telefono;        // 15
    QString fax;             // 16
    QString data_nascita;    // 17
    QString comune_nascita;  // 18
    QString provincia_nascita; // 19
    double nonusato20 = 0.0;
    double nonusato21 = 0.0;
    double nonusato22 = 0.0;
    double nonusato23 = 0.0;
    double nonusato24 = 0.0;
    double nonusato25 = 0.0;
    QString email;              // 26
    QString cognome;            // 27
    QString nome;               // 28
    QString percipiente_estero; // 29: 79 fixed columns (16, 30, 30, 3)
    QString sesso;              // 30: "M", "F"
    int16_t persona_fisica = 0; // 31: 1 = natural person
    QString quadro_re;          // 32: "RE2".."RE19" or ""
    QString nonusato33;
    QString nonusato34;
    QString nonusato35;
    QString nonusato36;
    QString nonusato37;
    QString nonusato38;
    QString nonusato39;
    QString nonusato40;
    QString nonusato41;

    static auto campi(auto& r) {
        return std::tie(r.descrizione, r.descrizione2, r.indirizzo, r.citta, r.provincia, r.cap,
                        r.partita_iva, r.codice_fiscale, r.note, r.mastro, r.tipo, r.costi_ricavi,
                        r.codice_completo, r.pagamento, r.telefono, r.fax, r.data_nascita,
                        r.comune_nascita, r.provincia_nascita, r.nonusato20, r.nonusato21,
                        r.nonusato22, r.nonusato23, r.nonusato24, r.nonusato25, r.email, r.cognome,
                        r.nome, r.percipiente_estero, r.sesso, r.persona_fisica, r.quadro_re,
                        r.nonusato33, r.nonusato34, r.nonusato35, r.nonusato36, r.nonusato37,
                        r.nonusato38, r.nonusato39, r.nonusato40, r.nonusato41);
    }
    vmx::Record toRecord() const;
    static RecPc fromRecord(const vmx::Record& record);
    bool operator==(const RecPc&) const = default;
};

// Counters and print markers "pr", key the counter's name (up to 10 characters).
struct RecPr {
    static constexpr const char* descrittore = "&,$";
    static constexpr int lunghezzachiave = 10;

    int32_t valore = 0; // 1: last number given, or last page printed
    QString testo;      // 2: the date or period that goes with it, "" for most counters

    static auto campi(auto& r) { return std::tie(r.valore, r.testo); }
    vmx::Record toRecord() const;
    static RecPr fromRecord(const vmx::Record& record);
    bool operator==(const RecPr&) const = default;
};

// Year marker "ct": one record under key "1"; its presence marks that the company-year exists.
struct RecCt {
    static constexpr const char* descrittore = "$,$,$,$,$,$";
    static constexpr int lunghezzachiave = 1;

    QString copie_riportate; // 1: copiesegnate when the opening marked the due dates it carried
    QString nonusato2;
    QString nonusato3;
    QString nonusato4;
    QString nonusato5;
    QString nonusato6;

    static auto campi(auto& r) {
        return std::tie(r.copie_riportate, r.nonusato2, r.nonusato3, r.nonusato4, r.nonusato5,
                        r.nonusato6);
    }
    vmx::Record toRecord() const;
    static RecCt fromRecord(const vmx::Record& record);
    bool operator==(const RecCt&) const = default;
};
