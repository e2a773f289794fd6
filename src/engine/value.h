// Values that cross the archive engine: one record is a vector of fields in stored order.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vmx {

// Kinds of a stored field. Texts are UTF-8.
enum class Kind { Text, Int16, Int32, Double };

using Field = std::variant<std::string, int16_t, int32_t, double, std::vector<std::string>,
                           std::vector<int16_t>, std::vector<int32_t>, std::vector<double>>;
using Record = std::vector<Field>;

// One field of a creation descriptor.
struct FieldLayout {
    Kind kind = Kind::Text;
    int arrayLength = 0; // 0: a single value; N: a fixed array of N elements
    int indexWidth = 0;  // texts only: indexed on this many leading characters, 0 = not indexed

    bool operator==(const FieldLayout&) const = default;
};

// An empty field of the given layout: "" / 0 / arrays of N of them.
Field emptyField(const FieldLayout& layout);

// True when the value has the field's kind (and length, for arrays).
bool fieldMatches(const Field& value, const FieldLayout& layout);

} // namespace vmx
