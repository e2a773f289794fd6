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

// ASCII, most of what records hold, is the same in UTF-8: copied without converting.
inline std::string memorizza(const QString& v) {
    std::string s(static_cast<std::size_t>(v.size()), '\0');
    // constData(), not utf16(): that one copies a text it does not own (a literal, an empty
    // one) to end it with a null.
    const char16_t* c = reinterpret_cast<const char16_t*>(v.constData());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (c[i] >= 0x80) return v.toStdString();
        s[i] = static_cast<char>(c[i]);
    }
    return s;
}
inline int16_t memorizza(int16_t v) {
    return v;
}
inline int32_t memorizza(int32_t v) {
    return v;
}
inline double memorizza(double v) {
    return v;
}

inline void ripristina(const std::string& stored, QString& v) {
    v = QString::fromStdString(stored);
}
template <typename T> void ripristina(const T& stored, T& v) {
    v = stored;
}

template <typename T> vmx::Field campo(const T& v) {
    return memorizza(v);
}

template <typename T, std::size_t N> vmx::Field campo(const std::array<T, N>& a) {
    std::vector<Memorizzato<T>> v;
    v.reserve(N);
    for (const auto& e : a)
        v.push_back(memorizza(e));
    return v;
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
    std::apply([&](const auto&... m) { (record.push_back(campo(m)), ...); }, membri);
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
