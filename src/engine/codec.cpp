/*
 * Moves records between their fields in memory and the parameters and columns of SQLite
 * statements. On the way in, fitsArchive checks that a record has the archive's shape; bindRecord
 * relies on that shape and binds the primary key, the fields and the key columns that keyValue
 * derives from them. On the way out, readFields decodes a row by the archive's layout, and an
 * array blob that does not match it exactly becomes IoError. Most bound texts and blobs are not
 * copied, so the record, the key and the shared blob store must stay as they are until the
 * statement has been stepped.
 */
#include "engine/codec.h"

#include "engine/archive.h"
#include "engine/vmx.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <sqlite3.h>

namespace vmx::detail {

namespace {

// Arrays are stored as one blob: numbers as their little-endian bytes, texts each as a
// 4-byte length followed by its bytes.
template <typename T> char* putBytes(char* out, T value) {
    using U = std::make_unsigned_t<std::conditional_t<sizeof(T) == 8, int64_t, T>>;
    // The bits go through an unsigned integer of the same size because a double cannot be shifted.
    // An int16_t of 258 (0x0102) comes out as the bytes 02 01.
    U bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (size_t i = 0; i < sizeof bits; ++i)
        out[i] = static_cast<char>(bits >> (8 * i));
    return out + sizeof bits;
}

// Takes one number off the front of in, the reverse of putBytes. With too few bytes left it
// returns false and leaves both in and value untouched.
template <typename T> bool getBytes(std::string_view& in, T& value) {
    using U = std::make_unsigned_t<std::conditional_t<sizeof(T) == 8, int64_t, T>>;
    if (in.size() < sizeof(U)) return false;
    U bits = 0;
    // The step through unsigned char matters: where char is signed, a byte of 0x80 or more would
    // be sign-extended and set all the bits above it.
    for (size_t i = 0; i < sizeof bits; ++i)
        bits |= static_cast<U>(static_cast<unsigned char>(in[i])) << (8 * i);
    std::memcpy(&value, &bits, sizeof bits);
    in.remove_prefix(sizeof bits);
    return true;
}

// On a little-endian machine the stored bytes are the values' own, copied in one piece.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// The blob of an array field, written over out. Each piece goes straight to its place: the
// size is known before the first byte.
void encodeArray(const Field& field, std::string& out) {
    // A single value matches neither branch below, so its blob stays empty.
    out.clear();
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::vector<std::string>>) {
                // The texts "ab" and "" need 4 + 2 + 4 + 0 = 10 bytes.
                size_t size = 0;
                for (const auto& text : v)
                    size += sizeof(uint32_t) + text.size();
                out.resize(size);
                char* at = out.data();
                for (const auto& text : v) {
                    const auto length = static_cast<uint32_t>(text.size());
                    if constexpr (kLittleEndian) {
                        std::memcpy(at, &length, sizeof length);
                        at += sizeof length;
                    } else {
                        at = putBytes(at, length);
                    }
                    if (length == 0) continue;
                    std::memcpy(at, text.data(), length);
                    at += length;
                }
            } else if constexpr (!std::is_same_v<V, std::string> && !std::is_arithmetic_v<V>) {
                // No element count is stored: three int32_t make 12 bytes, and the reader takes
                // the count from the layout.
                const size_t size = v.size() * sizeof(typename V::value_type);
                if constexpr (kLittleEndian) {
                    out.assign(reinterpret_cast<const char*>(v.data()), size);
                } else {
                    out.resize(size);
                    char* at = out.data();
                    for (auto element : v)
                        at = putBytes(at, element);
                }
            }
        },
        field);
}

// The blobs of the arrays bound last, kept until the next binding: the statements take them
// without a copy of their own (SQLITE_STATIC), and are stepped right after they are bound. A
// deque, so that a blob bound stays where it is while the next ones are added.
std::deque<std::string>& blobs() {
    // One store serves every statement, so binding a second record with arrays overwrites blobs
    // that an earlier statement may still point to.
    static std::deque<std::string> kept;
    return kept;
}

// The blob must hold exactly n numbers. Too few bytes fail before out is touched, but leftover
// bytes fail after it was set, so out counts only when the result is true.
template <typename T> bool decodeNumbers(std::string_view in, size_t n, Field& out) {
    std::vector<T> values(n);
    if constexpr (kLittleEndian) {
        const size_t size = n * sizeof(T);
        if (in.size() < size) return false;
        std::memcpy(values.data(), in.data(), size);
        out = std::move(values);
        return in.size() == size;
    }
    for (auto& v : values)
        if (!getBytes(in, v)) return false;
    out = std::move(values);
    return in.empty();
}

bool decodeTexts(std::string_view in, size_t n, Field& out) {
    std::vector<std::string> values(n);
    for (auto& v : values) {
        uint32_t length = 0;
        // getBytes has already taken the length off, so in.size() is what remains for the text. A
        // length of 5 with 3 bytes left fails here; remove_prefix must not go past the end.
        if (!getBytes(in, length) || in.size() < length) return false;
        v.assign(in.substr(0, length));
        in.remove_prefix(length);
    }
    out = std::move(values);
    return in.empty();
}

// The element count comes from the layout, so a blob written for a longer or shorter array is
// refused: it runs out of bytes or has some left over.
bool decodeArray(std::string_view in, const FieldLayout& layout, Field& out) {
    auto n = static_cast<size_t>(layout.arrayLength);
    switch (layout.kind) {
    case Kind::Text:
        return decodeTexts(in, n, out);
    case Kind::Int16:
        return decodeNumbers<int16_t>(in, n, out);
    case Kind::Int32:
        return decodeNumbers<int32_t>(in, n, out);
    case Kind::Double:
        return decodeNumbers<double>(in, n, out);
    }
    return false;
}

// SQLite keeps the pointer, not a copy, so the text must outlive the step. A null pointer would
// bind NULL; the views passed here point into std::strings, so an empty one stays an empty text.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Whether every byte is ASCII, read eight (or four) at a time: the last ones in one read
// that takes some already seen again.
bool allAscii(std::string_view text) {
    const char* p = text.data();
    const size_t n = text.size();
    if (n >= sizeof(uint64_t)) {
        uint64_t bits = 0, word;
        for (size_t i = 0; i + sizeof word <= n; i += sizeof word) {
            std::memcpy(&word, p + i, sizeof word);
            bits |= word;
        }
        // With 11 bytes the loop reads bytes 0 to 7 and this read takes 3 to 10.
        std::memcpy(&word, p + n - sizeof word, sizeof word);
        return ((bits | word) & 0x8080808080808080u) == 0;
    }
    // Two reads cover 4 to 7 bytes: with 5, bytes 0 to 3 and 1 to 4.
    if (n >= sizeof(uint32_t)) {
        uint32_t first, last;
        std::memcpy(&first, p, sizeof first);
        std::memcpy(&last, p + n - sizeof last, sizeof last);
        return ((first | last) & 0x80808080u) == 0;
    }
    unsigned bits = 0;
    for (size_t i = 0; i < n; ++i)
        bits |= static_cast<unsigned char>(p[i]);
    return bits < 0x80;
}

bool validMultibyte(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char c = *p++;
        if (c < 0x80) continue;
        int more;
        uint32_t code;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            code = c & 0x07;
        } else {
            return false; // a continuation byte, an overlong two-byte lead, or beyond U+10FFFF
        }
        // A sequence cut off by the end of the text is invalid, and the loop below must not read
        // past it.
        if (end - p < more) return false;
        for (int i = 0; i < more; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) return false;
            code = (code << 6) | (*p & 0x3F);
        }
        // The lead byte alone cannot rule these out: E0 80 80 gives 0, which needs no three bytes,
        // F4 90 80 80 gives 0x110000, and ED A0 80 gives the surrogate 0xD800.
        if ((more == 2 && code < 0x800) || (more == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
    }
    return true;
}

// A field's alternative in Field: the kind's own for a single value, the kind's array after
// the four single ones.
template <Kind K, typename T>
constexpr bool holds =
    std::is_same_v<std::variant_alternative_t<static_cast<size_t>(K), Field>, T>&& std::is_same_v<
        std::variant_alternative_t<4 + static_cast<size_t>(K), Field>, std::vector<T>>;
static_assert(holds<Kind::Text, std::string> && holds<Kind::Int16, int16_t> &&
              holds<Kind::Int32, int32_t> && holds<Kind::Double, double>);

// Whether the value has the field's kind and, for an array, its length; its texts are then
// checked to be UTF-8.
bool fits(const Field& value, const FieldLayout& layout) {
    const size_t kind = static_cast<size_t>(layout.kind);
    if (layout.arrayLength == 0) {
        // Nothing is converted: an int32_t given for an Int16 field is refused even if its number
        // would fit.
        if (value.index() != kind) return false;
        const auto* text = std::get_if<std::string>(&value);
        return !text || text->empty() || validUtf8(*text);
    }
    if (value.index() != 4 + kind) return false;
    const auto length = static_cast<size_t>(layout.arrayLength);
    if (const auto* texts = std::get_if<std::vector<std::string>>(&value)) {
        if (texts->size() != length) return false;
        for (const auto& t : *texts)
            if (!t.empty() && !validUtf8(t)) return false;
        return true;
    }
    return std::visit(
        [&](const auto& v) {
            // The visitor is compiled for the single numbers too, which have no size(); the index
            // test above keeps them from getting here.
            if constexpr (requires { v.size(); }) return v.size() == length;
            return false;
        },
        value);
}

} // namespace

// The byte-by-byte check runs only when some byte has its top bit set. An empty text is valid.
bool validUtf8(std::string_view text) {
    return allAscii(text) || validMultibyte(text);
}

// Fields are matched by position. bindRecord takes the key fields as std::string without a test of
// its own, so a record refused here must not reach it.
bool fitsArchive(const Archive& archive, const Record& record) {
    if (record.size() != archive.fields.size()) return false;
    for (size_t i = 0; i < record.size(); ++i)
        if (!fits(record[i], archive.fields[i])) return false;
    return true;
}

// Counts the bytes that are not continuation bytes (10xxxxxx), so a two-byte "é" counts once.
// These are code points: a letter followed by a combining accent counts as two.
size_t utf8Length(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

// The result is a view into text and lives no longer than it does. The cut falls where the first
// character too many begins, never inside one: for "aéb" and 2, characters begin at bytes 0, 1 and
// 3, the third finds seen at 2, and bytes 0 to 2 are returned.
std::string_view utf8Prefix(std::string_view text, size_t characters) {
    if (text.size() <= characters) return text; // no character is shorter than a byte
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == characters)
            return text.substr(0, i);
    return text;
}

// SQLite turns a bound NaN into NULL, which reads back as 0.0, and does not keep the sign of -0.0.
// Arrays of doubles need no look, as their blob keeps the bits.
bool readsBackAsGiven(const Record& record) {
    for (const Field& field : record)
        if (const auto* v = std::get_if<double>(&field);
            v && (std::isnan(*v) || (*v == 0 && std::signbit(*v))))
            return false;
    return true;
}

// Parameter 1 is the primary key, the fields follow from 2, then the other keys in the archive's
// order. With two fields and one further key, the key's column is parameter 4.
void bindRecord(sqlite3_stmt* statement, const Archive& archive, const std::string& primaryKey,
                const Record& record) {
    // This is the highest parameter number, not how many are used. A statement that skips a number
    // still gets the later values at their own numbers, and one that ends early is bound only that
    // far.
    const int last = sqlite3_bind_parameter_count(statement);
    bindText(statement, 1, primaryKey);
    std::deque<std::string>& kept = blobs();
    size_t arrays = 0;
    int index = 2;
    for (const auto& field : record) {
        if (index > last) return;
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>) {
                    bindText(statement, index, v);
                } else if constexpr (std::is_same_v<V, double>) {
                    sqlite3_bind_double(statement, index, v);
                } else if constexpr (std::is_arithmetic_v<V>) {
                    sqlite3_bind_int(statement, index, v);
                } else {
                    // Strings left from earlier bindings are filled again first; the store grows
                    // only when this record has more arrays than it holds.
                    if (arrays == kept.size()) kept.emplace_back();
                    std::string& blob = kept[arrays++];
                    encodeArray(field, blob);
                    sqlite3_bind_blob(statement, index, blob.data(), static_cast<int>(blob.size()),
                                      SQLITE_STATIC);
                }
            },
            field);
        ++index;
    }
    // Starts at 1 because the primary key is already bound. The index advances with k even on
    // continue, so each key keeps its number.
    for (size_t k = 1; k < archive.keys.size() && index <= last; ++k, ++index) {
        const KeyLayout& key = archive.keys[k];
        const auto& text = std::get<std::string>(record[key.field]);
        // A key on one field is a prefix of the record's own text and can be bound without a copy.
        // An empty one is bound as NULL, which keyColumnHolds counts on.
        if (key.kindField < 0) {
            if (text.empty())
                sqlite3_bind_null(statement, index);
            else
                bindText(statement, index, utf8Prefix(text, key.width));
            continue;
        }
        // This value is gone at the end of the loop pass, hence SQLITE_TRANSIENT, which makes
        // SQLite copy it.
        std::string value = keyValue(key, std::get<std::string>(record[key.kindField]), text);
        if (value.empty())
            sqlite3_bind_null(statement, index);
        else
            sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT);
    }
}

// Tells whether the column already holds what bindRecord would write for this record and key. Both
// derive the value alike, so a change to keyValue or to the NULL rule must keep them in step.
bool keyColumnHolds(sqlite3_stmt* statement, int column, const KeyLayout& key,
                    const Record& record) {
    const auto& text = std::get<std::string>(record[static_cast<size_t>(key.field)]);
    const std::string_view kind =
        key.kindField < 0 ? std::string_view()
                          : std::get<std::string>(record[static_cast<size_t>(key.kindField)]);
    const std::string value = keyValue(key, kind, text);
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) return value.empty();
    if (value.empty()) return false;
    auto stored = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const auto bytes = static_cast<size_t>(sqlite3_column_bytes(statement, column));
    return stored && std::string_view(stored, bytes) == value;
}

// With kindWidth 4 and width 10, kind "ab" and text "Smith" give "ab", two blanks, then "Smith",
// of which up to 6 characters would count. Only when both are empty is the value empty; a kind
// without text still makes a key.
std::string keyValue(const KeyLayout& key, std::string_view kind, std::string_view text) {
    if (key.kindField < 0) return std::string(utf8Prefix(text, key.width));
    if (kind.empty() && text.empty()) return {};
    std::string value(utf8Prefix(kind, key.kindWidth));
    // The padding counts characters, not bytes, and cannot go below zero because the prefix has at
    // most kindWidth of them. With a kindWidth of 1 an empty kind gets no blank, and the value
    // begins with the text.
    if (key.kindWidth > 1) value.append(key.kindWidth - utf8Length(value), ' ');
    // width must be at least kindWidth, or the unsigned difference wraps and the text is not cut.
    value += utf8Prefix(text, key.width - key.kindWidth);
    return value;
}

// The text is asked for before its size, since that call may convert the value and the size must
// be the converted one's. Using the size keeps zero bytes inside the text; NULL gives an empty
// string.
std::string columnText(sqlite3_stmt* statement, int column) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

namespace {

int16_t readField(sqlite3_stmt* statement, int column, const FieldLayout& layout, Field& out) {
    if (layout.arrayLength > 0) {
        // SQLite returns a null pointer for NULL and for an empty blob. Either becomes an empty
        // view, which no array of one or more elements accepts, so the result is IoError.
        auto data = static_cast<const char*>(sqlite3_column_blob(statement, column));
        std::string_view blob(data ? data : "",
                              static_cast<size_t>(sqlite3_column_bytes(statement, column)));
        return decodeArray(blob, layout, out) ? Ok : IoError;
    }
    // NULL is no error for a single value: SQLite's conversions make it an empty text or zero.
    switch (layout.kind) {
    case Kind::Text:
        out = columnText(statement, column);
        break;
    case Kind::Int16:
        out = static_cast<int16_t>(sqlite3_column_int(statement, column));
        break;
    case Kind::Int32:
        out = static_cast<int32_t>(sqlite3_column_int(statement, column));
        break;
    case Kind::Double:
        out = sqlite3_column_double(statement, column);
        break;
    }
    return Ok;
}

} // namespace

// The fields must be in consecutive columns from first, in stored order. The first failure ends
// the read and leaves the record partly filled, so its contents count only on Ok.
int16_t readFields(sqlite3_stmt* statement, int first, const Archive& archive, Record& record) {
    record.resize(archive.fields.size());
    for (size_t i = 0; i < archive.fields.size(); ++i)
        if (int16_t s =
                readField(statement, first + static_cast<int>(i), archive.fields[i], record[i]);
            s != Ok)
            return s;
    return Ok;
}

// The columns follow the order of the list, not the stored order. With first 3 and fields {4, 1},
// column 3 is decoded by layout 4 into record[0] and column 4 by layout 1 into record[1]. The
// numbers are not checked against the archive here.
int16_t readFields(sqlite3_stmt* statement, int first, const Archive& archive,
                   const std::vector<int>& fields, Record& record) {
    record.resize(fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
        if (int16_t s = readField(statement, first + static_cast<int>(i),
                                  archive.fields[static_cast<size_t>(fields[i])], record[i]);
            s != Ok)
            return s;
    return Ok;
}

} // namespace vmx::detail
