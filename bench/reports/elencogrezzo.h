// The baseline of the cash book's period list: the entries of one side of a period through
// plain SQLite, as the program's list holds them.
#pragma once

#include "cashbook/elenchi.h"
#include "common/rec_cassa.h"
#include "riepilogogrezzo.h"

#include <tuple>
#include <type_traits>
#include <vector>

namespace {

// The entries of one side of the period through the date index, each record whole with its key.
std::vector<VocePp> vocigrezze(const Grezzo& g, const char* dal, const char* al, bool incassi) {
    std::vector<VocePp> voci;
    std::string sql = "SELECT k";
    for (int i = 1; i <= 27; ++i)
        sql += ", f" + std::to_string(i);
    sql += " FROM pp WHERE i1 BETWEEN ?1 AND ?2 AND f6 = ?3 ORDER BY i1, id";
    sqlite3_stmt* st = g.prepara(sql.c_str());
    sqlite3_bind_text(st, 1, dal, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, al, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, incassi ? "c" : "f", -1, SQLITE_STATIC);
    check(sqlite3_exec(g.db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
    perogniriga(st, [&](sqlite3_stmt* r) {
        VocePp v{testo(r, 0), {}};
        int colonna = 1;
        std::apply(
            [&](auto&... campo) {
                const auto leggi = [&](auto& c) {
                    using T = std::decay_t<decltype(c)>;
                    if constexpr (std::is_same_v<T, QString>)
                        c = testo(r, colonna);
                    else if constexpr (std::is_same_v<T, double>)
                        c = sqlite3_column_double(r, colonna);
                    else
                        c = static_cast<T>(sqlite3_column_int(r, colonna));
                    ++colonna;
                };
                (leggi(campo), ...);
            },
            RecPp::campi(v.voce));
        voci.push_back(std::move(v));
    });
    sqlite3_exec(g.db, "COMMIT", nullptr, nullptr, nullptr);
    return voci;
}

// The program's entries are the baseline's, keys and records.
bool stessevoci(const std::vector<VocePp>& voci, const std::vector<VocePp>& attese) {
    if (voci.size() != attese.size() || voci.empty()) return false;
    for (size_t i = 0; i < voci.size(); ++i)
        if (!(voci[i].chiave == attese[i].chiave && voci[i].voce == attese[i].voce)) return false;
    return true;
}

} // namespace
