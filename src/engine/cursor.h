// A handle's position in one key's order and the keyed reads that move it.
#pragma once

#include "engine/value.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vmx::detail {

struct Archive;
struct KeyLayout;
struct Selection;

struct Row {
    int64_t id = 0; // insertion order
    std::string primaryKey;
    std::string keyValue;
    Record record; // the selection's fields
};

// The records that follow the position in one direction, read at once: valid while no write
// or transaction step of this process touched the scope and, outside a transaction, for a few
// milliseconds.
struct ReadAhead {
    std::vector<Row> rows; // in reverse: the next one at the back
    bool last = false;     // nothing lies beyond them
    int direction = 0;
    uint64_t archiveGeneration = 0;
    uint64_t scopeGeneration = 0;
    std::chrono::steady_clock::time_point taken;
    size_t batch = 0;                     // grows while the reads go on in one direction
    const Selection* selection = nullptr; // the fields its rows hold
};

struct Cursor {
    enum class Place { Start, Value, End };
    int16_t key = -1;
    Place place = Place::Start;
    std::string value; // Place::Value: the key value of the position
    int64_t id = 0;    // and the record's insertion order; 0 where no record stands (a miss)
    size_t run = 0;    // records of that value read one after the other up to the position
    ReadAhead ahead;
    // Where a walk forward on key aheadKey will end: the first value not below aheadBelow.
    // Reads ahead stop there; the records beyond come one read later.
    int16_t aheadKey = -1;
    std::string aheadBelow;
};

// The walk forward on the key ends at the first record whose key value's leading characters,
// as many as prefix has, are greater than prefix; "" for no end. Kept until a walk reads past
// it, a rewind, or a read on another key.
void endWalkAt(Cursor& cursor, const KeyLayout& key, const std::string& prefix);

// Before the first record of the key.
void rewind(Cursor& cursor, int16_t key);
// On the record of that value and insertion order, as a lookup that found it leaves it.
void standOn(Cursor& cursor, int16_t key, const std::string& value, int64_t id);

// Mode 1: the first record whose key equals value; a miss positions where value would stand.
// The row's record holds the selection's fields.
int16_t readEqual(Archive& archive, const KeyLayout& key, Selection& selection,
                  const std::string& value, Cursor& cursor, Row& row);

// Modes 2 (direction 1) and 4 (direction -1).
int16_t readStep(Archive& archive, const KeyLayout& key, Selection& selection, int direction,
                 Cursor& cursor, Row& row);

// The whole records of the key from one value to another, in key order; with a field (from 0,
// -1 for none) only those whose field holds equals. The values are cut to the key's width.
int16_t readRange(Archive& archive, const KeyLayout& key, const std::string& from,
                  const std::string& to, int field, const std::string& equals,
                  std::vector<Row>& rows);

// The selection's fields of every record, in the order the table stores them, each handed to row.
int16_t readAll(Archive& archive, Selection& selection,
                const std::function<void(const Record&)>& row);

} // namespace vmx::detail
