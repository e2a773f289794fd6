// The baseline of the reports' benchmarks: a plain SQLite connection of its own to a database of
// the data folder, and over the company-year's the RE summary of a period computed by plain
// prepared statements, with its comparison to the program's.
#pragma once

#include "../support/cartella.h"
#include "common/money.h"
#include "common/quadrore.h"
#include "common/shared.h"
#include "reports/riepilogore.h"

#include <QHash>
#include <QString>
#include <array>
#include <map>
#include <sqlite3.h>
#include <string>

namespace {

// A database of the data folder through a plain read-only connection of its own.
struct Grezzo {
    sqlite3* db = nullptr;
    explicit Grezzo(const QString& file = QStringLiteral("2026AB.db")) {
        const std::string nome = (cartelladati + file).toStdString();
        check(sqlite3_open_v2(nome.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK,
              "open");
    }
    ~Grezzo() { sqlite3_close(db); }
    sqlite3_stmt* prepara(const char* sql) const {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK, sql);
        return s;
    }
};

QString testo(sqlite3_stmt* s, int colonna) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, colonna));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(s, colonna)) : QString();
}

// A statement stepped through, each row handed over, then finalized.
template <typename F> void perogniriga(sqlite3_stmt* s, F&& riga) {
    while (sqlite3_step(s) == SQLITE_ROW)
        riga(s);
    sqlite3_finalize(s);
}

// ---- the RE summary -------------------------------------------------------------------------

// The page cache that the engine's read snapshot (vmx::Snapshot) gives a report while it runs.
constexpr const char* kCacheLettura = "PRAGMA cache_size=-32768";

// Per account, the sum; the accounts with a line from the chart.
struct SommeRE {
    std::map<QString, Importo> conti;
    std::array<Importo, 20> totali{};
};

SommeRE riepilogogrezzo(const Grezzo& g, const QString& dal, const QString& al) {
    SommeRE s;
    sqlite3* db = g.db;
    const auto prepara = [&g](const char* sql) { return g.prepara(sql); };
    QHash<QString, int> righe; // account -> slot of its line
    perogniriga(prepara("SELECT k, f32 FROM pc WHERE i11 = 'cc' AND f32 <> ''"),
                [&](sqlite3_stmt* r) {
                    const QString riga = testo(r, 1);
                    for (int k = 1; k < 20; ++k)
                        if (codiciquadrore[k] == riga) righe.insert(testo(r, 0), k);
                });
    const auto somma = [&](const QString& conto, Importo valore) {
        const auto trovato = righe.constFind(conto);
        if (trovato == righe.constEnd()) return;
        s.conti[conto] += valore;
        s.totali[*trovato] += valore;
    };
    const std::string d = dal.toStdString(), a = al.toStdString();
    // A whole year is every entry of the year's file: read as stored, as the program's scan
    // reads it, rather than through the date index, whose order nothing here needs. A part of
    // the year goes through the index.
    const bool anno = dal.endsWith(QLatin1String("0101")) && al.endsWith(QLatin1String("1231"));
    const std::string pp = anno ? "pp NOT INDEXED" : "pp";
    const auto intervallo = [&](const std::string& sql) {
        sqlite3_stmt* st = prepara(sql.c_str());
        sqlite3_bind_text(st, 1, d.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, a.c_str(), -1, SQLITE_TRANSIENT);
        return st;
    };
    // The program's read snapshot's page cache for the run, SQLite's default after it.
    check(sqlite3_exec(db, kCacheLettura, nullptr, nullptr, nullptr) == SQLITE_OK, "cache");
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
    perogniriga(intervallo("SELECT f20, f11 FROM " + pp +
                           " WHERE i1 BETWEEN ?1 AND ?2 AND f18 IN (1, 2) "
                           "AND f20 <> ''"),
                [&](sqlite3_stmt* r) {
                    somma(testo(r, 0), Importo::dadoublepari(sqlite3_column_double(r, 1)));
                });
    perogniriga(intervallo("SELECT v.f11, v.f5 FROM " + pp +
                           " JOIN iv v ON v.i14 = pp.f19 WHERE pp.i1 "
                           "BETWEEN ?1 AND ?2 AND pp.f18 = 0 AND pp.f6 = 'c' AND v.f11 <> ''"),
                [&](sqlite3_stmt* r) {
                    somma(testo(r, 0), Importo::dadoublepari(sqlite3_column_double(r, 1)));
                });
    // A paid purchase's rows, and the non-deductible VAT postings filed under its last row's
    // registration date and protocol that name it, in one pass of the payments.
    perogniriga(intervallo("SELECT x.f12, x.f6, x.f11 FROM " + pp +
                           " JOIN ia a ON a.i15 = pp.f19 "
                           "JOIN ia x ON x.i14 = a.i14 AND (x.id = a.id OR (x.f15 <> pp.f19 "
                           "AND x.f19 = pp.f19 AND NOT EXISTS (SELECT 1 FROM ia b WHERE "
                           "b.i15 = pp.f19 AND b.id > a.id))) WHERE pp.i1 BETWEEN ?1 AND ?2 "
                           "AND pp.f18 = 0 AND pp.f6 = 'f' AND x.f12 <> ''"),
                [&](sqlite3_stmt* r) {
                    somma(testo(r, 0), Importo::dadoublepari(sqlite3_column_double(r, 1)) +
                                           Importo::dadoublepari(sqlite3_column_double(r, 2)));
                });
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA cache_size=-2000", nullptr, nullptr, nullptr);
    return s;
}

void confronta(const DatiQuadroRE& dati, const SommeRE& s) {
    for (size_t k = 0; k < dati.totali.size(); ++k)
        check(dati.totali[k] == s.totali[k], "RE line total");
    size_t contati = 0;
    for (const ContoQuadroRE& c : dati.conti) {
        const auto trovato = s.conti.find(c.codice);
        const Importo atteso = trovato == s.conti.end() ? Importo() : trovato->second;
        check(c.somma == atteso, "RE account total");
        if (c.somma != Importo()) ++contati;
    }
    check(contati == s.conti.size() && contati > 0, "RE accounts");
}

} // namespace
