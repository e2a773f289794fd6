// A typed read of some fields of a record: a walk that adds up a few fields of a wide record
// decodes nothing else.
#pragma once

#include "common/money.h"
#include "common/rec_campi.h"
#include "engine/vmx.h"

#include <QString>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace campirecord {

// One reader per member of R, at the member's number less one: a read of a few fields of a wide
// record reaches each listed member directly.
template <typename R, std::size_t K> void leggimembro(const vmx::Field& campo, R& r) {
    leggi(campo, std::get<K>(R::campi(r)));
}
template <typename R, std::size_t... K>
constexpr auto lettorimembri(std::index_sequence<K...> /*membri*/) {
    return std::array<void (*)(const vmx::Field&, R&), sizeof...(K)>{&leggimembro<R, K>...};
}
template <typename R>
inline constexpr auto lettori = lettorimembri<R>(
    std::make_index_sequence<std::tuple_size_v<decltype(R::campi(std::declval<R&>()))>>());

} // namespace campirecord

// The buffer made of a read's values of the listed fields (numbered from 1), the others empty.
template <typename R>
void assegnacampi(const vmx::Record& record, const std::vector<int16_t>& campi, R& buffer) {
    buffer = R{};
    const auto& lettori = campirecord::lettori<R>;
    for (size_t i = 0; i < campi.size() && i < record.size(); ++i) {
        const auto numero = static_cast<size_t>(campi[i]);
        if (numero >= 1 && numero <= lettori.size()) lettori[numero - 1](record[i], buffer);
    }
}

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
    assegnacampi(record, campi, buffer);
    return stato;
}

// For the walks over many records that compare and add a few values and make texts only of
// what they show: the listed fields as the engine gives them, in the order listed, texts in
// UTF-8 (see testocampo and numerocampo). Answers the engine status; on any other than 0 the
// record and the found key stay as they were.
inline int16_t leggivalori(int32_t handle, int16_t chiave, int16_t modo, const std::string& valore,
                           const std::vector<int16_t>& campi, vmx::Record& record,
                           std::string* chiavetrovata = nullptr) {
    std::string trovata, primaria;
    return VmxGetFields(handle, chiave, modo, valore, campi,
                        chiavetrovata ? *chiavetrovata : trovata, primaria, record);
}

// The i-th value of such a record: a text ("" when the field is of another kind) or a number
// of type T (0 when it is of another kind).
inline const std::string& testocampo(const vmx::Record& record, size_t i) {
    static const std::string vuoto;
    const auto* testo = std::get_if<std::string>(&record[i]);
    return testo ? *testo : vuoto;
}
template <typename T> T numerocampo(const vmx::Record& record, size_t i) {
    const auto* numero = std::get_if<T>(&record[i]);
    return numero ? *numero : T{};
}

// The i-th value of such a record as an amount (0 when it is of another kind). A stored amount
// is a cent value, which both rules of the money helper read alike; the halves go to even.
inline Importo importocampo(const vmx::Record& record, size_t i) {
    return Importo::dadoublepari(numerocampo<double>(record, i));
}

// The first n characters of a text, as the engine cuts a value to its key's width (a pair of
// surrogates is one character): the value an index holds for the text.
inline QString primilettere(const QString& testo, int n) {
    qsizetype fine = 0;
    for (int lettere = 0; fine < testo.size() && lettere < n; ++lettere)
        fine += testo.at(fine).isHighSurrogate() && fine + 1 < testo.size() ? 2 : 1;
    return testo.left(fine);
}

// The same of a UTF-8 text: its first n characters (code points).
inline std::string_view primilettereutf8(std::string_view testo, int n) {
    int lettere = 0;
    for (size_t i = 0; i < testo.size(); ++i)
        if ((static_cast<unsigned char>(testo[i]) & 0xC0) != 0x80 && lettere++ == n)
            return testo.substr(0, i);
    return testo;
}
