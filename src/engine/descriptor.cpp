/*
 * Turns a text descriptor into a list of field layouts, then builds and checks record values
 * against those layouts. Parsing makes one left-to-right pass with a shared position that each
 * step advances, and the first malformed item rejects the whole text. The layout's kind and array
 * length together select which variant alternative a field holds, and the code that creates empty
 * values and the code that tests values must agree on that mapping.
 */
#include "engine/descriptor.h"

#include <cctype>

namespace vmx {

namespace {

std::optional<Kind> kindOf(char c) {
    switch (c) {
    case '$':
        return Kind::Text;
    case '#':
        return Kind::Double;
    case '%':
        return Kind::Int16;
    case '&':
        return Kind::Int32;
    default:
        return std::nullopt;
    }
}

// Reads a positive number at pos; answers 0 when none is there.
int readNumber(const std::string& text, size_t& pos) {
    // The cap is tested after every digit, so value cannot overflow however long the digit run is:
    // 100000 is accepted, 100001 gives 0. A written 0 also gives 0, which callers treat as an
    // error.
    long value = 0;
    size_t start = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        value = value * 10 + (text[pos] - '0');
        if (value > 100000) return 0;
        ++pos;
    }
    return pos == start ? 0 : static_cast<int>(value);
}

} // namespace

// Separators are skipped rather than required, so "###" and "#,#,#" both give three fields. An
// empty descriptor gives an empty list, which differs from the nullopt of a malformed one.
std::optional<std::vector<FieldLayout>> parseDescriptor(const std::string& descriptor) {
    std::vector<FieldLayout> fields;
    size_t pos = 0;
    while (pos < descriptor.size()) {
        char c = descriptor[pos];
        if (c == ',' || c == ' ') {
            ++pos;
            continue;
        }
        FieldLayout layout;
        if (c == 'x' || c == 'X') {
            ++pos;
            layout.indexWidth = readNumber(descriptor, pos);
            // A width must be followed directly by '$': "x30$" is a text field with indexWidth 30,
            // while "x30#" and "x30A5$" are rejected.
            if (layout.indexWidth == 0 || pos >= descriptor.size() || descriptor[pos] != '$')
                return std::nullopt;
        } else if (c == 'A' || c == 'a') {
            ++pos;
            layout.arrayLength = readNumber(descriptor, pos);
            if (layout.arrayLength == 0 || pos >= descriptor.size()) return std::nullopt;
        }
        // pos is in range here: the loop condition covers a bare kind character, and both prefix
        // branches reject a text that ends after the number.
        auto kind = kindOf(descriptor[pos]);
        if (!kind) return std::nullopt;
        layout.kind = *kind;
        ++pos;
        fields.push_back(layout);
    }
    return fields;
}

Field emptyField(const FieldLayout& layout) {
    // Any positive length makes a vector, so "A1#" holds a one-element vector of doubles, not a
    // plain double.
    if (layout.arrayLength > 0) {
        auto n = static_cast<size_t>(layout.arrayLength);
        switch (layout.kind) {
        case Kind::Text:
            return std::vector<std::string>(n);
        case Kind::Int16:
            return std::vector<int16_t>(n, 0);
        case Kind::Int32:
            return std::vector<int32_t>(n, 0);
        case Kind::Double:
            return std::vector<double>(n, 0.0);
        }
    }
    switch (layout.kind) {
    case Kind::Text:
        return std::string();
    case Kind::Int16:
        return int16_t{0};
    case Kind::Int32:
        return int32_t{0};
    case Kind::Double:
        return 0.0;
    }
    return std::string();
}

bool fieldMatches(const Field& value, const FieldLayout& layout) {
    // Array lengths must match exactly; a shorter or longer vector of the right type fails.
    auto sized = [&](const auto& v) { return v.size() == static_cast<size_t>(layout.arrayLength); };
    if (layout.arrayLength > 0) {
        switch (layout.kind) {
        case Kind::Text:
            return std::holds_alternative<std::vector<std::string>>(value) &&
                   sized(std::get<std::vector<std::string>>(value));
        case Kind::Int16:
            return std::holds_alternative<std::vector<int16_t>>(value) &&
                   sized(std::get<std::vector<int16_t>>(value));
        case Kind::Int32:
            return std::holds_alternative<std::vector<int32_t>>(value) &&
                   sized(std::get<std::vector<int32_t>>(value));
        case Kind::Double:
            return std::holds_alternative<std::vector<double>>(value) &&
                   sized(std::get<std::vector<double>>(value));
        }
        return false;
    }
    switch (layout.kind) {
    case Kind::Text:
        return std::holds_alternative<std::string>(value);
    case Kind::Int16:
        return std::holds_alternative<int16_t>(value);
    case Kind::Int32:
        return std::holds_alternative<int32_t>(value);
    case Kind::Double:
        return std::holds_alternative<double>(value);
    }
    return false;
}

Record emptyRecord(const std::vector<FieldLayout>& fields) {
    Record record;
    record.reserve(fields.size());
    for (const auto& layout : fields)
        record.push_back(emptyField(layout));
    return record;
}

} // namespace vmx
