// The depreciation plan of an asset as the plan grids show and edit it: one row per year,
// computed from the rate, redistributed after an edit so that the percentages add up to 100
// again, and moved to and from the asset record.
#pragma once

#include "common/money.h"

#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

struct RecBa;

// The rows of the record's plan arrays.
constexpr int righemassimepiano = 61;

// One row of the plan, the grid's columns 0 to 10.
struct RigaPiano {
    QString numero;                // 0: the row number, from "1"
    QString anno;                  // 1
    double costo = 0.0;            // 2: the cost the row is computed on
    double ordinaria = 0.0;        // 3: ordinary percentage
    double riduzione = 0.0;        // 4: reduction (negative) or increase ("-Ri +Ac")
    double totale_perc = 0.0;      // 5: total percentage
    double quota_ordinaria = 0.0;  // 6
    double anticipata = 0.0;       // 7: anticipated percentage
    double quota_anticipata = 0.0; // 8
    double totale = 0.0;           // 9: total quota of the year
    QString nota;                  // 10
};

// tabellapiano: the rows 0 to ultimariga (its size less one).
using TabellaPiano = std::vector<RigaPiano>;
using FlagPiano = std::array<int16_t, righemassimepiano>;

enum ColonnaPiano {
    ColNumero = 0,
    ColAnno,
    ColCosto,
    ColOrdinaria,
    ColRiduzione,
    ColTotalePerc,
    ColQuotaOrdinaria,
    ColAnticipata,
    ColQuotaAnticipata,
    ColTotale,
    ColNota,
    ColonnePiano
};

// The plan of an amount D at the rate p from the purchase year on: p in every row, the last
// row's total quota taking what the cents leave; with the first-year reduction the first row
// at p / 2 and a last row for what is left to 100. nullopt when the plan would need more rows
// than the record holds (a rate below 2).
std::optional<TabellaPiano> calcolapiano(double importo, double percentuale, bool riduzione,
                                         int annoacquisto);

// After an edit of column 4 or 7 of row riga: the last row returns to the full rate, the plan
// is cut where the percentages reach 100 or lengthened with rows at the rate, and every quota
// is computed again (not rounded). No row is added past the record's last. True when the
// total quotas exceed the amount to depreciate.
bool ricalcolapiano(TabellaPiano& piano, int colonna, int riga, double percentuale, double importo);

// The manual plan's row after an edit: total percentage, ordinary, anticipated and total
// quota from what the row holds. Nothing is rounded.
void ricalcolariga(RigaPiano& riga);

// The row appended by hand: the next number and year, the same cost, nothing else.
RigaPiano rigasuccessiva(const RigaPiano& precedente);

// The key filter of the plan cells: whether the character typed after the cell's text is
// taken. colonneperc are the columns whose value must stay below 100.
bool filtrotastipiano(int colonna, const QString& testocella, QChar carattere,
                      const std::vector<int>& colonneperc);

// A typed or pasted cell as a number: a sign, the decimal comma and, in an amount (importo),
// the points of a well-formed thousands grouping; "" gives 0. Any other text is no number.
std::optional<double> numerocella(const QString& testo, bool importo);

// The total quotas summed in four-decimal fixed point.
Importo sommaquote(const TabellaPiano& piano);

// The record's plan rows 0 to its last row, with their posted flags.
TabellaPiano pianodabene(const RecBa& bene, FlagPiano* contabilizzati = nullptr);
// Rows 0 to the table's last into the record's plan arrays (fields 10, 17 to 26); the posted
// flags are left as the record holds them.
void pianoinbene(const TabellaPiano& piano, RecBa& bene);
