// A typed read of some fields of a record: a walk that adds up a few fields of a wide record
// decodes nothing else.
#pragma once

#include "common/rec_campi.h"
#include "engine/vmx.h"

#include <QString>
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

// As leggirecord, but the buffer gets only the listed fields (numbered from 1), the others
// empty; an empty list reads the found keys alone. Answers the engine status; on any other
// than 0 the buffer and the found keys stay as they were.
template <typename R>
int16_t leggicampi(int32_t handle, int16_t chiave, int16_t modo, const QString& valore,
                   const std::vector<int16_t>& campi, R& buffer, QString* chiavetrovata = nullptr,
                   QString* chiaveprimaria = nullptr) {
    std::string trovata, primaria;
    vmx::Record record;
    const int16_t stato =
        VmxGetFields(handle, chiave, modo, valore.toStdString(), campi, trovata, primaria, record);
    if (stato != 0) return stato;
    if (chiavetrovata) *chiavetrovata = QString::fromStdString(trovata);
    if (chiaveprimaria) *chiaveprimaria = QString::fromStdString(primaria);
    buffer = R{};
    int16_t numero = 0;
    const auto uno = [&](auto& membro) {
        ++numero;
        const auto trovato = std::find(campi.begin(), campi.end(), numero);
        if (trovato != campi.end())
            campirecord::leggi(record[static_cast<size_t>(trovato - campi.begin())], membro);
    };
    std::apply([&](auto&... membri) { (uno(membri), ...); }, R::campi(buffer));
    return stato;
}

// The first n characters of a text, as the engine cuts a value to its key's width (a pair of
// surrogates is one character): the value an index holds for the text.
inline QString primilettere(const QString& testo, int n) {
    qsizetype fine = 0;
    for (int lettere = 0; fine < testo.size() && lettere < n; ++lettere)
        fine += testo.at(fine).isHighSurrogate() && fine + 1 < testo.size() ? 2 : 1;
    return testo.left(fine);
}
