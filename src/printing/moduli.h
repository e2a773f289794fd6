// Print layouts as the document printing loads them from the installation archives
// "modulo2" (header), "modulo2c" (fields) and "modulo2r" (body columns).
#pragma once

#include "common/rec_installazione.h"
#include "printing/superficie.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

inline constexpr int campimassimi = 999;
inline constexpr int colonnemassime = 30;

// Keys: the layout name cut to 40 characters and trimmed; a field adds its number in three
// digits ("001"), a column its number in two ("01").
QString chiavemodulo(const QString& nome);
QString chiavecampomodulo(const QString& chiave, int numero);
QString chiavecolonnamodulo(const QString& chiave, int numero);

struct ModuloCaricato {
    RecModulo2 corpo;
    std::vector<RecModulo2c> campi; // from 001 up to the first missing number
    // Entries 1 to 30; one without a record stays empty.
    std::array<RecModulo2r, colonnemassime + 1> colonne;
};

// Reads the layout through the open layout archives (aprimodulo2); false when its header is
// not there. Colours come back as whole numbers.
bool leggimodulo(const QString& nome, ModuloCaricato& modulo);

// Writes a new layout through the open layout archives: the header, the fields numbered from
// 001 and columns 01 to the header's column count. A layout of that name must not exist (its
// records are inserted, not replaced). Answers the first failing status, 0 when all were
// written.
int16_t scrivimodulo(const QString& nome, const ModuloCaricato& modulo);

// Values as the layout records store them: a colour as a float (the low 24 bits of its whole
// number), the border of a field and the grid of the body block as their captions.
uint32_t coloremodulo(double valore);
std::optional<BordoTabella> bordocampomodulo(const QString& testo);
std::optional<BordoTabella> grigliacorpomodulo(const QString& testo);
