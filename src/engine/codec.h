// Records to statement parameters and result columns back to records.
#pragma once

#include "engine/value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace vmx::detail {

struct Archive;
struct KeyLayout;

// Whether the text is well-formed UTF-8: no stray continuation byte, no truncated or
// overlong sequence, no surrogate, nothing above U+10FFFF.
bool validUtf8(std::string_view text);

// Characters (code points) of a well-formed UTF-8 text, and its first n characters.
size_t utf8Length(std::string_view text);
std::string_view utf8Prefix(std::string_view text, size_t characters);

// True when the record has the archive's fields, in kind and array length, and every text of
// it, in arrays too, is well-formed UTF-8.
bool fitsArchive(const Archive& archive, const Record& record);

// Whether the record reads back from the database as it is: SQLite stores a NaN as NULL and a
// negative zero as 0.
bool readsBackAsGiven(const Record& record);

// Binds the primary key as ?1, then the fields, then the index values, as the write
// statements take them; a statement that ends before the last of them (an update that leaves
// some key columns out) gets those it has. The record must outlive the step, which comes
// before any other statement is bound: the arrays' blobs are kept only until the next binding.
void bindRecord(sqlite3_stmt* statement, const Archive& archive, const std::string& primaryKey,
                const Record& record);

// The value a key holds for a record's kind and indexed text (the kind counts only on the
// kind-then-name keys); "" (no entry) when the text is empty, and on those keys when both are.
std::string keyValue(const KeyLayout& key, std::string_view kind, std::string_view text);

// Whether the result column holds the value the record gives the key's column (NULL for none).
bool keyColumnHolds(sqlite3_stmt* statement, int column, const KeyLayout& key,
                    const Record& record);

// A text result column; "" for NULL.
std::string columnText(sqlite3_stmt* statement, int column);

// Reads the archive's fields from column first on; IoError when a stored array is damaged.
int16_t readFields(sqlite3_stmt* statement, int first, const Archive& archive, Record& record);
// The same for the listed fields (numbered from 0), in their order.
int16_t readFields(sqlite3_stmt* statement, int first, const Archive& archive,
                   const std::vector<int>& fields, Record& record);

} // namespace vmx::detail
