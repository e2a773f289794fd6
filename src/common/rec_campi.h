// How the members of a record type cross the engine's field vector. Each record type lists its
// members in stored order once (its campi()); both conversions walk that list with these helpers.
#pragma once

#include "engine/value.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

namespace campirecord {

// The engine's form of a member's value: texts travel as UTF-8, numbers as they are.
template <typename T>
using Memorizzato = std::conditional_t<std::is_same_v<T, QString>, std::string, T>;

// ASCII, most of what records hold, is the same in UTF-8: copied without converting. The text
// is written into out, which is empty.
inline void converti(const QString& v, std::string& out) {
    const auto n = static_cast<std::size_t>(v.size());
    // constData(), not utf16(): that one copies a text it does not own (a literal, an empty
    // one) to end it with a null.
    const char16_t* c = reinterpret_cast<const char16_t*>(v.constData());
    char16_t bits = 0;
    for (std::size_t i = 0; i < n; ++i)
        bits |= c[i];
    if (bits >= 0x80) {
        out = v.toStdString();
        return;
    }
    out.resize(n);
    char* d = out.data();
    for (std::size_t i = 0; i < n; ++i)
        d[i] = static_cast<char>(c[i]);
}
// Most texts of a record are empty, and stay the empty text out is.
inline void memorizza(const QString& v, std::string& out) {
    if (!v.isEmpty()) converti(v, out);
}

inline void ripristina(const std::string& stored, QString& v) {
    v = QString::fromStdString(stored);
}
template <typename T> void ripristina(const T& stored, T& v) {
    v = stored;
}

// Each member is added to the record made in its place, so that no text is moved on its way
// there.
template <typename T> void campo(const T& v, vmx::Record& record) {
    record.emplace_back(std::in_place_type<T>, v);
}
inline void campo(const QString& v, vmx::Record& record) {
    memorizza(v, std::get<std::string>(record.emplace_back(std::in_place_type<std::string>)));
}

// Numbers are copied as they are; of the texts only those that hold something are converted,
// the others staying the empty texts the array is made of.
template <typename T, std::size_t N> void campo(const std::array<T, N>& a, vmx::Record& record) {
    if constexpr (std::is_same_v<T, QString>) {
        auto& v = std::get<std::vector<std::string>>(
            record.emplace_back(std::in_place_type<std::vector<std::string>>, N));
        for (std::size_t i = 0; i < N; ++i)
            memorizza(a[i], v[i]);
    } else {
        record.emplace_back(std::in_place_type<std::vector<T>>, a.begin(), a.end());
    }
}

// A field of another kind leaves the member as it is; an array of another length fills only
// the elements both have.
template <typename T> void leggi(const vmx::Field& f, T& v) {
    if (const auto* p = std::get_if<Memorizzato<T>>(&f)) ripristina(*p, v);
}

template <typename T, std::size_t N> void leggi(const vmx::Field& f, std::array<T, N>& a) {
    const auto* p = std::get_if<std::vector<Memorizzato<T>>>(&f);
    if (!p) return;
    const std::size_t n = std::min(N, p->size());
    for (std::size_t i = 0; i < n; ++i)
        ripristina((*p)[i], a[i]);
}

template <typename... M> vmx::Record componi(const std::tuple<M&...>& membri) {
    vmx::Record record;
    record.reserve(sizeof...(M));
    std::apply([&](const auto&... m) { (campo(m, record), ...); }, membri);
    return record;
}

// Fields missing at the end of a short record leave their members as they are.
template <typename... M> void estrai(const vmx::Record& record, const std::tuple<M&...>& membri) {
    std::size_t i = 0;
    auto uno = [&](auto& m) {
        if (i < record.size()) leggi(record[i], m);
        ++i;
    };
    std::apply([&](auto&... m) { (uno(m), ...); }, membri);
}

// The two conversions of a record type R, both driven by R::campi.
template <typename R> vmx::Record inrecord(const R& r) {
    return componi(R::campi(r));
}

template <typename R> R darecord(const vmx::Record& record) {
    R r;
    estrai(record, R::campi(r));
    return r;
}

} // namespace campirecord
