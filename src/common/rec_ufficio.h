// Records of the office tools' installation archives: notebook pages and agenda days.
#pragma once

#include "engine/value.h"

#include <QString>
#include <cstdint>
#include <tuple>

// Notebook and note-card pages "nn", key "1" + section digit + page "01".."10", or "2" + card
// digit + "00" for the note cards.
struct RecNn {
    static constexpr const char* descrittore = "$,$,$,$,$,&";
    static constexpr int lunghezzachiave = 4;

    QString nn_rtf;           // 1: the page as rich text
    QString nn_nonusato2;     // 2
    QString nn_nonusato3;     // 3
    QString nn_nonusato4;     // 4
    QString nn_nonusato5;     // 5
    int32_t nn_nonusato6 = 0; // 6

    static auto campi(auto& r) {
        return std::tie(r.nn_rtf, r.nn_nonusato2, r.nn_nonusato3, r.nn_nonusato4, r.nn_nonusato5,
                        r.nn_nonusato6);
    }
    vmx::Record toRecord() const;
    static RecNn fromRecord(const vmx::Record& record);
    bool operator==(const RecNn&) const = default;
};

// Agenda days "gg", key the day serial "00000000" followed by the user name.
struct RecGg {
    static constexpr const char* descrittore = "$,$";
    static constexpr int lunghezzachiave = 30;

    QString gg_testo; // 1: the page as plain text
    QString gg_rtf;   // 2: the page as rich text, what is shown and printed

    static auto campi(auto& r) { return std::tie(r.gg_testo, r.gg_rtf); }
    vmx::Record toRecord() const;
    static RecGg fromRecord(const vmx::Record& record);
    bool operator==(const RecGg&) const = default;
};
