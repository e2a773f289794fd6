#include "engine/cursor.h"

#include "engine/archive.h"
#include "engine/codec.h"
#include "engine/scope.h"
#include "engine/vmx.h"

#include <algorithm>
#include <cstdint>
#include <sqlite3.h>

namespace vmx::detail {

namespace {

constexpr size_t kFirstBatch = 1;       // a lookup then one next-read decodes only what it uses
constexpr size_t kBatchElements = 8192; // values decoded at most per read-ahead
constexpr size_t kMaxBatch = 256;
constexpr size_t kFewElements = 8; // a lookup of no more also reads the record after it
constexpr auto kFreshFor = std::chrono::milliseconds(20);
constexpr size_t kNoLimit = SIZE_MAX;

void bindValue(sqlite3_stmt* statement, const std::string& value) {
    sqlite3_bind_text(statement, 1, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
}

// Steps a read and appends its rows.
int16_t collect(Archive& archive, const Selection& selection, sqlite3_stmt* statement, size_t limit,
                std::vector<Row>& rows) {
    sqlite3_bind_int64(statement, 3, limit == kNoLimit ? -1 : static_cast<sqlite3_int64>(limit));
    StatementUse use(statement);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        Row row;
        row.id = sqlite3_column_int64(statement, 0);
        row.primaryKey = columnText(statement, 1);
        row.keyValue = columnText(statement, 2);
        if (int16_t s = readFields(statement, 3, archive, selection.fields, row.record); s != Ok)
            return s;
        rows.push_back(std::move(row));
    }
    return rc == SQLITE_DONE ? Ok : archive.scope->status(rc);
}

// Up to n records beyond the position, nearest first; end tells whether nothing lies beyond
// them. Equal values keep insertion order, so from a record the same value's later (earlier)
// records come before the greater (lesser) values.
int16_t fetch(Archive& archive, const KeyLayout& key, Selection& selection, int direction,
              const Cursor& cursor, size_t n, std::vector<Row>& rows, bool& end) {
    sqlite3_stmt* statement = nullptr;
    int16_t status = Ok;
    end = false;
    const auto read = [&](size_t limit) {
        const size_t before = rows.size();
        status = collect(archive, selection, statement, limit, rows);
        end = rows.size() - before < limit;
        return status;
    };
    if (cursor.place != Cursor::Place::Value) {
        status =
            archive.statement(direction > 0 ? Read::First : Read::Last, key, selection, statement);
        return status == Ok ? read(n) : status;
    }
    bool unique = key.number == 0 && cursor.id > 0;
    bool sameValue = direction > 0 ? !unique : cursor.id > 0 && !unique;
    if (sameValue) {
        status = archive.statement(direction > 0 ? Read::SameAfter : Read::SameBefore, key,
                                   selection, statement);
        if (status != Ok) return status;
        bindValue(statement, cursor.value);
        sqlite3_bind_int64(statement, 2, cursor.id);
        if (status = read(n); status != Ok) return status;
    }
    if (rows.size() >= n) return Ok;
    const bool bounded = direction > 0 && cursor.aheadKey == key.number;
    status =
        archive.statement(direction > 0 ? bounded ? Read::GreaterBelow : Read::Greater : Read::Less,
                          key, selection, statement);
    if (status != Ok) return status;
    bindValue(statement, cursor.value);
    if (bounded)
        sqlite3_bind_text(statement, 4, cursor.aheadBelow.data(),
                          static_cast<int>(cursor.aheadBelow.size()), SQLITE_STATIC);
    // After a run of one value longer than the rest of the batch, the walk may well stop at
    // its end (a month, a client's due dates): of what lies beyond, only the next record is read.
    const size_t rest = n - rows.size();
    if (status = read(cursor.run + rows.size() > rest ? 1 : rest); status != Ok || !bounded || !end)
        return status;
    // Everything up to the walk's end is read: beyond it only the record the walk stops on.
    // All of the last value read came with it, so what follows is greater.
    const std::string last = rows.empty() ? cursor.value : rows.back().keyValue;
    if (status = archive.statement(Read::Greater, key, selection, statement); status != Ok)
        return status;
    bindValue(statement, last);
    return read(1);
}

size_t elementsOf(const Archive& archive, const Selection& selection) {
    size_t elements = 0;
    for (int field : selection.fields)
        elements += static_cast<size_t>(
            std::max(1, archive.fields[static_cast<size_t>(field)].arrayLength));
    return elements;
}

size_t batchLimit(const Archive& archive, const Selection& selection) {
    return std::clamp(kBatchElements / std::max<size_t>(elementsOf(archive, selection), 1),
                      kFirstBatch, kMaxBatch);
}

bool stillFresh(const ReadAhead& ahead, const Archive& archive, const Selection& selection,
                int direction) {
    const Scope& scope = *archive.scope;
    return ahead.direction == direction && ahead.selection == &selection &&
           ahead.archiveGeneration == archive.generation &&
           ahead.scopeGeneration == scope.generation &&
           (scope.inTransaction || std::chrono::steady_clock::now() - ahead.taken < kFreshFor);
}

void place(Cursor& cursor, int16_t key, Cursor::Place where, std::string value = {},
           int64_t id = 0) {
    cursor.key = key;
    cursor.place = where;
    cursor.value = std::move(value);
    cursor.id = id;
    cursor.run = id > 0 ? 1 : 0;
    cursor.ahead = ReadAhead{};
}

// Carries the position over to another key: from the record it stands on, else from the
// start (end) of that key.
int16_t reanchor(Archive& archive, const KeyLayout& key, int direction, Cursor& cursor) {
    if (cursor.place == Cursor::Place::Value && cursor.id > 0) {
        sqlite3_stmt* locate = nullptr;
        if (int16_t s = archive.statement(Read::Locate, key, archive.whole(), locate); s != Ok)
            return s;
        sqlite3_bind_int64(locate, 2, cursor.id);
        StatementUse use(locate);
        int rc = sqlite3_step(locate);
        if (rc == SQLITE_ROW && sqlite3_column_type(locate, 0) != SQLITE_NULL) {
            place(cursor, key.number, Cursor::Place::Value, columnText(locate, 0), cursor.id);
            return Ok;
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return archive.scope->status(rc);
    }
    place(cursor, key.number, direction > 0 ? Cursor::Place::Start : Cursor::Place::End);
    return Ok;
}

} // namespace

void rewind(Cursor& cursor, int16_t key) {
    place(cursor, key, Cursor::Place::Start);
    cursor.aheadKey = -1;
}

void endWalkAt(Cursor& cursor, const KeyLayout& key, const std::string& prefix) {
    // The least text above every one that begins with the prefix: its last byte one higher.
    // UTF-8 has no byte 0xFF, so there is always one to raise.
    std::string below(utf8Prefix(prefix, key.width));
    while (!below.empty() && static_cast<unsigned char>(below.back()) == 0xFF)
        below.pop_back();
    cursor.aheadKey = below.empty() ? -1 : key.number;
    if (!below.empty())
        below.back() = static_cast<char>(static_cast<unsigned char>(below.back()) + 1);
    cursor.aheadBelow = std::move(below);
}

void standOn(Cursor& cursor, int16_t key, const std::string& value, int64_t id) {
    place(cursor, key, Cursor::Place::Value, value, id);
}

int16_t readEqual(Archive& archive, const KeyLayout& key, Selection& selection,
                  const std::string& value, Cursor& cursor, Row& row) {
    if (cursor.aheadKey != key.number) cursor.aheadKey = -1;
    std::string wanted(utf8Prefix(value, key.width));
    // A lookup of a few fields reads the record that follows with it, in the same statement,
    // for the next-read that a walk makes next; a whole record's lookup decodes only its own,
    // and so does any lookup of a write transaction: there the reads are a save's lookups,
    // each of one record, between writes that drop what was read ahead. So does a lookup of a
    // primary key, unique: a report's lookups of names and parties by code, one record each.
    const size_t limit = key.number != 0 && elementsOf(archive, selection) <= kFewElements &&
                                 !archive.scope->writing()
                             ? 2
                             : 1;
    const Read kind = limit > 1 ? Read::AtLeast : Read::Equal;
    sqlite3_stmt* equal = nullptr;
    if (int16_t s = archive.statement(kind, key, selection, equal); s != Ok) return s;
    bindValue(equal, wanted);
    std::vector<Row> rows;
    if (int16_t s = collect(archive, selection, equal, limit, rows); s != Ok) return s;
    if (keyNotReadBack(kind, key) && !rows.empty())
        rows.front().primaryKey = rows.front().keyValue = wanted;
    const bool found = !rows.empty() && rows.front().keyValue == wanted;
    if (found) {
        row = std::move(rows.front());
        place(cursor, key.number, Cursor::Place::Value, row.keyValue, row.id);
        rows.erase(rows.begin());
    } else {
        place(cursor, key.number, Cursor::Place::Value, std::move(wanted));
    }
    if (limit > 1) {
        // What follows the position, as a next-read would have fetched it.
        ReadAhead& ahead = cursor.ahead;
        ahead.last = rows.size() + (found ? 1 : 0) < limit;
        std::reverse(rows.begin(), rows.end());
        ahead.rows = std::move(rows);
        ahead.direction = 1;
        ahead.archiveGeneration = archive.generation;
        ahead.scopeGeneration = archive.scope->generation;
        ahead.taken = std::chrono::steady_clock::now();
        ahead.batch = kFirstBatch;
        ahead.selection = &selection;
    }
    return found ? Ok : NotFound;
}

int16_t readStep(Archive& archive, const KeyLayout& key, Selection& selection, int direction,
                 Cursor& cursor, Row& row) {
    if (cursor.aheadKey != key.number) cursor.aheadKey = -1;
    if (cursor.key != key.number)
        if (int16_t s = reanchor(archive, key, direction, cursor); s != Ok) return s;
    if (cursor.place == (direction > 0 ? Cursor::Place::End : Cursor::Place::Start))
        return NotFound;

    ReadAhead& ahead = cursor.ahead;
    bool fresh = stillFresh(ahead, archive, selection, direction);
    if (!fresh || (ahead.rows.empty() && !ahead.last)) {
        size_t batch =
            fresh ? std::min(ahead.batch * 2, batchLimit(archive, selection)) : kFirstBatch;
        std::vector<Row> rows;
        bool end = false;
        if (int16_t s = fetch(archive, key, selection, direction, cursor, batch, rows, end);
            s != Ok)
            return s;
        std::reverse(rows.begin(), rows.end());
        ahead.rows = std::move(rows);
        ahead.last = end;
        ahead.direction = direction;
        ahead.archiveGeneration = archive.generation;
        ahead.scopeGeneration = archive.scope->generation;
        ahead.taken = std::chrono::steady_clock::now();
        ahead.batch = batch;
        ahead.selection = &selection;
    }
    if (ahead.rows.empty()) {
        cursor.place = direction > 0 ? Cursor::Place::End : Cursor::Place::Start;
        return NotFound;
    }
    row = std::move(ahead.rows.back());
    ahead.rows.pop_back();
    if (cursor.aheadKey == key.number && row.keyValue >= cursor.aheadBelow) cursor.aheadKey = -1;
    cursor.run =
        cursor.place == Cursor::Place::Value && cursor.id > 0 && row.keyValue == cursor.value
            ? cursor.run + 1
            : 1;
    cursor.place = Cursor::Place::Value;
    cursor.value = row.keyValue;
    cursor.id = row.id;
    return Ok;
}

int16_t readRange(Archive& archive, const KeyLayout& key, const std::string& from,
                  const std::string& to, int field, const std::string& equals,
                  std::vector<Row>& rows) {
    sqlite3_stmt* statement = nullptr;
    if (int16_t s = archive.range(key, field, statement); s != Ok) return s;
    const std::string_view low = utf8Prefix(from, key.width), high = utf8Prefix(to, key.width);
    sqlite3_bind_text(statement, 1, low.data(), static_cast<int>(low.size()), SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, high.data(), static_cast<int>(high.size()), SQLITE_STATIC);
    if (field >= 0)
        sqlite3_bind_text(statement, 4, equals.data(), static_cast<int>(equals.size()),
                          SQLITE_STATIC);
    rows.clear();
    const int16_t status = collect(archive, archive.whole(), statement, kNoLimit, rows);
    if (status != Ok) rows.clear();
    return status;
}

int16_t readAll(Archive& archive, Selection& selection,
                const std::function<void(const Record&)>& row) {
    const KeyLayout* primary = archive.key(0);
    sqlite3_stmt* statement = nullptr;
    if (int16_t s = archive.statement(Read::All, *primary, selection, statement); s != Ok) return s;
    StatementUse use(statement);
    archive.scanning = true;
    struct Ended {
        bool& scanning;
        ~Ended() { scanning = false; }
    } ended{archive.scanning};
    // One record's values, their room kept from row to row.
    Record record;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (int16_t s = readFields(statement, 3, archive, selection.fields, record); s != Ok)
            return s;
        row(record);
    }
    return rc == SQLITE_DONE ? Ok : archive.scope->status(rc);
}

} // namespace vmx::detail
