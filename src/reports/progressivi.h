// The running numbers of the registers in "pr": the last purchase protocol ("prot1"), the last
// invoice of the main and of the separate series ("fv1", "fv2") and the last proforma ("fp"),
// beside how far the VAT registers have been printed for good ("regia1", "regiv1").
#pragma once

#include <QString>
#include <array>
#include <cstdint>

// In the order of the window's boxes: nprot, fv, fp, fv2.
inline constexpr std::array<const char*, 4> contatoriprogressivi = {"prot1", "fv1", "fp", "fv2"};

struct Progressivi {
    std::array<int32_t, 4> numeri{};
    QString acquisti; // the label of "regia1"
    QString vendite;  // the label of "regiv1"
};

Progressivi leggiprogressivi();

enum class EsitoProgressivi {
    Scritti,
    Cambiati, // another workstation took a number meanwhile: nothing written
    Rinuncia, // a counter lock was not granted
    Errore,   // an engine call failed (reported): nothing written
};

// Writes the numbers the user changed (those that differ from letti), each under its counter
// lock, in one transaction after a fresh read of each; each keeps its text.
EsitoProgressivi scriviprogressivi(const Progressivi& letti, const std::array<int32_t, 4>& nuovi);
