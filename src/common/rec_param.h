// The installation's parameter record: archive "param", one record under key "1".
// Flags held as floats are tested for exactly 1.0, flags held as 16-bit numbers for 1.
#pragma once

#include "engine/value.h"

#include <QString>
#include <array>
#include <cstdint>
#include <tuple>

// Holds the installation's settings as 77 members that mirror, in order, the 77 entries of
// descrittore: $ pairs with QString, % with int16_t, & with int32_t, # with double, and A51$ with
// an array of 51 QStrings. campi ties the members in that same order, while toRecord and
// fromRecord convert the whole struct to and from an engine record. Changing a field's type or
// place therefore means changing the descriptor, the member and campi together. The descriptor's
// literals are joined by the compiler into one string, so each piece but the last has to end in a
// comma.
struct RecParam {
    // Field 62 is 32 reserved bytes, kept as four floats.
    static constexpr const char* descrittore = "A51$,A51$,A51$,&,$,$,$,$,$,"      // 1-9
                                               "#,#,#,#,#,#,#,#,#,#,#,#,#,"       // 10-22
                                               "%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%," // 23-38
                                               "%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%," // 39-54
                                               "&,&,#,#,#,#,#,A4#,$,A21$,"        // 55-64
                                               "$,$,$,$,$,$,$,$,$,$,$,$,$";       // 65-77
    // One character, enough for the single key "1".
    static constexpr int lunghezzachiave = 1;

    // The 51 entries run from index 0 to 50; with entry 0 saved empty, the usable ones are 1 to
    // 50.
    std::array<QString, 51> pg_aspetto_esteriore; // 1: carried, entry 0 saved empty
    std::array<QString, 51> pg_nome_vettore;      // 2: as 1
    std::array<QString, 51> pg_indirizzo_vettore; // 3: as 1
    int32_t pg_colore_sfondo = 0;                 // 4: RGB of the main window
    QString pg_carattere_stampa;                  // 5: fixed-pitch print font
    QString pg_codice_iva_spese_trasporto;        // 6
    QString pg_codice_iva_spese_imballo;          // 7
    QString pg_codice_iva_spese_varie;            // 8
    QString pg_codice_iva_spese_bollo;            // 9
    // The two groups of six run in parallel: pg_importo_rbN is field 9 + N and pg_bollo_rbN is
    // field 15 + N, so for N = 3 they are fields 12 and 18.
    double pg_importo_rb1 = 0.0;                  // 10
    double pg_importo_rb2 = 0.0;
    double pg_importo_rb3 = 0.0;
    double pg_importo_rb4 = 0.0;
    double pg_importo_rb5 = 0.0;
    double pg_importo_rb6 = 0.0; // 15
    double pg_bollo_rb1 = 0.0;   // 16
    double pg_bollo_rb2 = 0.0;
    double pg_bollo_rb3 = 0.0;
    double pg_bollo_rb4 = 0.0;
    double pg_bollo_rb5 = 0.0;
    double pg_bollo_rb6 = 0.0;                // 21
    double pg_importo_liquidazione_iva = 0.0; // 22: smallest VAT debt paid
    // From here to field 54 the members are 16-bit, matching the 32 % entries, so a value above
    // 32767 does not fit.
    int16_t pg_programma_posta = 0;           // 23: 1 Outlook, 2 Thunderbird, 0 other
    int16_t pg_mostra_toolbar = 0;            // 24
    int16_t pg_mostra_barra_stato = 0;        // 25
    // Unused fields still hold their places. Dropping this one would move the later members up a
    // slot, pairing field 37 with the descriptor's entry 36, and because the neighbours share a
    // type the compiler would not object.
    int16_t pg_nonusato26 = 0;                // 26..32: zeroed by every save
    int16_t pg_nonusato27 = 0;
    int16_t pg_nonusato28 = 0;
    int16_t pg_nonusato29 = 0;
    int16_t pg_nonusato30 = 0;
    int16_t pg_nonusato31 = 0;
    int16_t pg_nonusato32 = 0;
    int16_t pg_nonusato33 = 0; // 33..36: carried
    int16_t pg_nonusato34 = 0;
    int16_t pg_nonusato35 = 0;
    int16_t pg_nonusato36 = 0;
    int16_t pg_registra_nota_credito_scad = 0; // 37
    int16_t pg_dimensioni_carattere = 0;       // 38: points
    int16_t pg_lunghezza_modulo = 0;           // 39: lines per page
    int16_t pg_mostra_agenda = 0;              // 40
    int16_t pg_nonusato41 = 0;                 // 41, 42: carried
    int16_t pg_nonusato42 = 0;
    int16_t pg_salto_righe_soll = 0;         // 43: blank lines before the reminder letter
    int16_t pg_nonusato44 = 0;               // 44: set to 1 by every save
    int16_t pg_giorni_backup = 0;            // 45
    int16_t pg_nonusato46 = 0;               // 46: carried
    int16_t pg_test_immagine_sfondo = 0;     // 47
    int16_t pg_completamento_automatico = 0; // 48
    int16_t pg_margine_sinistro = 0;         // 49: millimetres
    int16_t pg_margine_alto = 0;             // 50: millimetres
    int16_t pg_orientamento = 0;             // 51: 0 portrait, 1 landscape
    int16_t pg_test_indetraibile = 0;        // 52
    int16_t pg_stile_sfondo = 0;             // 53: 0 none, 1..3 style picture
    int16_t pg_nonusato54 = 0;               // 54: carried
    int32_t pg_nonusato55 = 0;               // 55, 56: carried
    int32_t pg_nonusato56 = 0;
    // Codes held in a double: whole numbers this small are exact, so comparing with 11 or 13 by
    // equality works.
    double pg_test_immagine = 0.0;            // 57: 0, 1, 2, 3; 11, 12, 13 with a question
    double pg_formato_immagine = 0.0;         // 58: 1 JPEG, 2 BMP, 3 TIF
    // Since the test is for exactly 1.0, a value such as 2.0 counts as not set.
    double pg_liquidazione_alternativa = 0.0; // 59: flag 1.0
    double pg_ritenuta_su_cassa = 0.0;        // 60: flag 1.0
    double pg_test_excel = 0.0;               // 61: flag 1.0
    // Four doubles of 8 bytes make up the 32 reserved bytes. The braces zero them; without an
    // initialiser a new record's elements would be indeterminate.
    std::array<double, 4> pg_nonusato62{};    // 62: saved as zeros
    // Empty in a new record, and QString::toInt gives 0 for empty text, which is no usable
    // percentage.
    QString pg_zoom;                          // 63: preview zoom percent, as digits
    // Indices 0 to 20, of which the letter uses 1 to 12; an index here is the line's number, not
    // the number less one.
    std::array<QString, 21> pg_testo_soll;    // 64: 1..12 the reminder letter's lines
    QString pg_nonusato65;                    // 65: emptied by every save
    // Any text other than "2", including the empty default, means the notebook.
    QString pg_notes;                         // 66: "2" note cards, else the notebook
    QString pg_percorso_immagine;             // 67
    QString pg_percorso_posta;                // 68
    QString pg_percorso_excel;                // 69
    QString pg_percorso_acrobat;              // 70
    QString pg_nonusato71;                    // 71..77: saved empty
    QString pg_nonusato72;
    QString pg_nonusato73;
    QString pg_nonusato74;
    QString pg_nonusato75;
    QString pg_nonusato76;
    QString pg_nonusato77;

    // The auto& parameter lets one list serve both directions: a const record yields const
    // references for reading, a mutable one yields references that can be assigned through.
    // Nothing is copied, so the tuple must not outlive r. Positions count from zero, one less than
    // the field number: std::get<3> is field 4, pg_colore_sfondo.
    static auto campi(auto& r) {
        return std::tie(
            r.pg_aspetto_esteriore, r.pg_nome_vettore, r.pg_indirizzo_vettore, r.pg_colore_sfondo,
            r.pg_carattere_stampa, r.pg_codice_iva_spese_trasporto, r.pg_codice_iva_spese_imballo,
            r.pg_codice_iva_spese_varie, r.pg_codice_iva_spese_bollo, r.pg_importo_rb1,
            r.pg_importo_rb2, r.pg_importo_rb3, r.pg_importo_rb4, r.pg_importo_rb5,
            r.pg_importo_rb6, r.pg_bollo_rb1, r.pg_bollo_rb2, r.pg_bollo_rb3, r.pg_bollo_rb4,
            r.pg_bollo_rb5, r.pg_bollo_rb6, r.pg_importo_liquidazione_iva, r.pg_programma_posta,
            r.pg_mostra_toolbar, r.pg_mostra_barra_stato, r.pg_nonusato26, r.pg_nonusato27,
            r.pg_nonusato28, r.pg_nonusato29, r.pg_nonusato30, r.pg_nonusato31, r.pg_nonusato32,
            r.pg_nonusato33, r.pg_nonusato34, r.pg_nonusato35, r.pg_nonusato36,
            r.pg_registra_nota_credito_scad, r.pg_dimensioni_carattere, r.pg_lunghezza_modulo,
            r.pg_mostra_agenda, r.pg_nonusato41, r.pg_nonusato42, r.pg_salto_righe_soll,
            r.pg_nonusato44, r.pg_giorni_backup, r.pg_nonusato46, r.pg_test_immagine_sfondo,
            r.pg_completamento_automatico, r.pg_margine_sinistro, r.pg_margine_alto,
            r.pg_orientamento, r.pg_test_indetraibile, r.pg_stile_sfondo, r.pg_nonusato54,
            r.pg_nonusato55, r.pg_nonusato56, r.pg_test_immagine, r.pg_formato_immagine,
            r.pg_liquidazione_alternativa, r.pg_ritenuta_su_cassa, r.pg_test_excel, r.pg_nonusato62,
            r.pg_zoom, r.pg_testo_soll, r.pg_nonusato65, r.pg_notes, r.pg_percorso_immagine,
            r.pg_percorso_posta, r.pg_percorso_excel, r.pg_percorso_acrobat, r.pg_nonusato71,
            r.pg_nonusato72, r.pg_nonusato73, r.pg_nonusato74, r.pg_nonusato75, r.pg_nonusato76,
            r.pg_nonusato77);
    }
    vmx::Record toRecord() const;
    static RecParam fromRecord(const vmx::Record& record);
    // Compares the unused fields too, so two records with the same settings differ if only a
    // carried field differs. Doubles are compared exactly, and a null QString equals an empty one.
    bool operator==(const RecParam&) const = default;
};
