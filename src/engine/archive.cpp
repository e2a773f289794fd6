/*
 * Keeps an archive as one SQLite table per code, described by a row of vmx_catalogue with the key
 * length and the field descriptor. Creating writes table and row within one atomic write; loading
 * reads the row back, works out the keys from it, and may first add key columns that an earlier
 * table lacks. An Archive then prepares its SQL on first use and keeps the statements for the next
 * call. Column positions and parameter numbers follow from the order of its fields and keys, so
 * both lists must stay unchanged while statements made from them exist. A new layout therefore
 * comes in through adopt, which finalizes the statements first.
 */
#include "engine/archive.h"

#include "engine/codec.h"
#include "engine/descriptor.h"
#include "engine/scope.h"
#include "engine/vmx.h"

#include <algorithm>
#include <sqlite3.h>

namespace vmx::detail {

namespace {

// createArchive runs this before each catalogue lookup, hence IF NOT EXISTS, and inserts by
// position, so the column order here is also the order of its four bound values.
constexpr const char* kCatalogue = "CREATE TABLE IF NOT EXISTS main.vmx_catalogue ("
                                   "code TEXT PRIMARY KEY, key_length INTEGER NOT NULL, "
                                   "option INTEGER NOT NULL, descriptor TEXT NOT NULL)";
// Applies where the name field has no index width of its own.
constexpr size_t kNameWidth = 30; // of the name in the kind-then-name order
constexpr size_t kExactKind = 2;  // characters of the kind in the exact kind-then-name order
constexpr size_t kMonthWidth = 8; // wider than any month, so that a month finds only itself

// Table and index names come only from validated codes (letters and digits).
std::string table(const std::string& code) {
    // The quotes let a code be an SQL keyword or begin with a digit. A quote inside the code is
    // not escaped, which is why unvalidated codes must not get here.
    return "\"" + code + "\"";
}
// The table as the scope's connection of now names it.
std::string table(const Scope& scope, const std::string& code) {
    // The schema name is put into the text at the time of the call, so a statement prepared from
    // it keeps naming that schema even if the scope's changes later.
    return "\"" + scope.schema + "\"." + table(code);
}
std::string column(char prefix, size_t number) {
    std::string name(1, prefix); // built up: GCC 12 warns falsely on "f" + std::to_string()
    return name += std::to_string(number);
}
// Fields count from 0 in the code and from 1 in the table: index 0 is column f1.
std::string fieldColumn(size_t i) {
    return column('f', i + 1);
}

// Key columns hold text, so a number or an array gets no key.
bool isPlainText(const FieldLayout& layout) {
    return layout.kind == Kind::Text && layout.arrayLength == 0;
}

// The primary key is put first, and the loops over keys elsewhere start at 1 to skip it. Insert
// parameters, update mask bits and the columns of keyColumns all follow the order made here, so it
// must come out the same for the same fields.
std::vector<KeyLayout> keysOf(const std::string& code, const std::vector<FieldLayout>& fields,
                              int16_t keyLength) {
    std::vector<KeyLayout> keys{{0, "k", static_cast<size_t>(keyLength), -1, -1}};
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].indexWidth > 0 && isPlainText(fields[i])) {
            // A field's key goes by the field's number counted from 1: the third field gives key 3
            // in column i3.
            auto n = static_cast<int16_t>(i + 1);
            keys.push_back({n, column('i', static_cast<size_t>(n)),
                            static_cast<size_t>(fields[i].indexWidth), static_cast<int>(i), -1});
        }
    // The name is the first field and the kind the eleventh. With an index width of 20 on the name
    // the two keys are 21 and 22 characters wide; with none, 31 and 32.
    if (code == "pc" && fields.size() >= 11 && isPlainText(fields[0]) && isPlainText(fields[10])) {
        size_t name = fields[0].indexWidth > 0 ? fields[0].indexWidth : kNameWidth;
        keys.push_back({KeyKindName, "i58", 1 + name, 0, 10, 1, true});
        keys.push_back({KeyExactKindName, "i59", kExactKind + name, 0, 10, kExactKind, true});
    }
    // The VAT registers' month, so that a period reads only its own rows.
    if ((code == "iv" || code == "ia" || code == "ic") && !fields.empty() &&
        isPlainText(fields[0]) && fields[0].indexWidth == 0)
        keys.push_back({KeyMonth, "i1", kMonthWidth, 0, -1, 0, true});
    return keys;
}

const char* columnType(const FieldLayout& layout) {
    // Tested before the kind, because an array is stored as one blob whatever its elements are.
    if (layout.arrayLength > 0) return "BLOB";
    switch (layout.kind) {
    case Kind::Text:
        return "TEXT";
    case Kind::Int16:
    case Kind::Int32:
        return "INTEGER";
    case Kind::Double:
        return "REAL";
    }
    return "BLOB";
}

// Insertion order is the row id; AUTOINCREMENT never gives a deleted record's id again, so
// a cursor resting on it cannot skip a newcomer.
std::vector<std::string> tableDefinition(const std::string& code,
                                         const std::vector<FieldLayout>& fields,
                                         const std::vector<KeyLayout>& keys) {
    // The table is named without a schema and so lands in the connection's main database.
    std::string create = "CREATE TABLE " + table(code) +
                         " (id INTEGER PRIMARY KEY AUTOINCREMENT, k TEXT NOT NULL UNIQUE";
    for (size_t i = 0; i < fields.size(); ++i)
        create += ", " + fieldColumn(i) + " " + columnType(fields[i]);
    // The first key is skipped: it is column k, and UNIQUE already gives that an index.
    for (size_t i = 1; i < keys.size(); ++i)
        create += ", " + keys[i].column + " TEXT";
    create += ")";
    // The table comes first, as the indexes refer to it; the caller runs the statements in this
    // order.
    std::vector<std::string> statements{create};
    for (size_t i = 1; i < keys.size(); ++i)
        statements.push_back(indexDefinition(code, keys[i]));
    return statements;
}

// The catalogue's row of the code: key length and fields. Missing when there is none.
int16_t catalogued(Scope& scope, const std::string& code, int16_t& keyLength,
                   std::vector<FieldLayout>& fields) {
    // Ok with both outputs filled, Missing, or an error. A descriptor that cannot be parsed is
    // IoError, by which time keyLength has been set but the fields have not.
    sqlite3_stmt* select = nullptr;
    const std::string sql =
        "SELECT key_length, descriptor FROM " + table(scope, "vmx_catalogue") + " WHERE code = ?1";
    int rc = sqlite3_prepare_v2(scope.connection(), sql.c_str(), -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(select);
        // A scope file without a catalogue holds no archive.
        return rc == SQLITE_ERROR ? Missing : scope.status(rc);
    }
    sqlite3_bind_text(select, 1, code.data(), static_cast<int>(code.size()), SQLITE_STATIC);
    rc = sqlite3_step(select);
    int16_t status = rc == SQLITE_ROW ? Ok : rc == SQLITE_DONE ? Missing : scope.status(rc);
    if (status == Ok) {
        keyLength = static_cast<int16_t>(sqlite3_column_int(select, 0));
        // SQLite owns this text and frees it with the statement, so it is parsed before the
        // finalize below.
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        auto parsed = parseDescriptor(text ? text : "");
        if (parsed)
            fields = std::move(*parsed);
        else
            status = IoError;
    }
    sqlite3_finalize(select);
    return status;
}

} // namespace

// Rows without a value for the key stay out of the index. SQLite uses such a partial index only
// where the query implies IS NOT NULL: a comparison on the column does, and the First and Last
// reads say it outright. Key column i3 of code ab gives the index ab_i3.
std::string indexDefinition(const std::string& code, const KeyLayout& key) {
    return "CREATE INDEX " + table(code + "_" + key.column) + " ON " + table(code) + " (" +
           key.column + ") WHERE " + key.column + " IS NOT NULL";
}

Archive::~Archive() {
    dropStatements();
}

// The statements belong to the scope's connection, so this must run before that closes. The
// archive stays usable: a slot emptied here is prepared again when next asked for.
void Archive::dropStatements() {
    for (auto*& s : writes_) {
        sqlite3_finalize(s);
        s = nullptr;
    }
    for (auto& [changed, s] : updates_)
        sqlite3_finalize(s);
    updates_.clear();
    sqlite3_finalize(keyColumns_);
    keyColumns_ = nullptr;
    for (auto& [which, s] : ranges_)
        sqlite3_finalize(s);
    ranges_.clear();
    // The selections themselves stay in the map, as whole_ and lastSelection_ point into it; only
    // their statements go.
    for (auto& [fields, selection] : selections_) {
        for (auto& [number, statements] : selection.reads)
            for (auto* s : statements)
                sqlite3_finalize(s);
        selection.reads.clear();
    }
}

// Takes over the layout of a freshly loaded archive but keeps its own scope and code. The
// statements go first: clearing the selections would lose the pointers still to be finalized.
void Archive::adopt(Archive& fresh) {
    dropStatements();
    selections_.clear();
    // Both pointers lead into the map just emptied.
    whole_ = nullptr;
    lastSelection_ = nullptr;
    lastAsked_.clear();
    fields = std::move(fresh.fields);
    keyLength = fresh.keyLength;
    keys = std::move(fresh.keys);
    schemaVersion = fresh.schemaVersion;
    lacksKeys = fresh.lacksKeys;
    known.clear();
    lookups.clear();
    // A Selection pointer obtained before this call is dead after it; the raised number marks the
    // change.
    ++generation;
}

Selection& Archive::whole() {
    if (whole_) return *whole_;
    std::vector<int> all(fields.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    // The list is copied as the map's key before it is moved into the entry. A selection that asks
    // for all fields in their own order shares this entry.
    whole_ = &selections_[all];
    whole_->fields = std::move(all);
    return *whole_;
}

// Field numbers count from 1. Order and repeats matter, since the list itself is the map's key: 3,
// 1 and 1, 3 are two selections with their own statements. A number out of range gives BadArgument
// and leaves out and the remembered request as they were.
int16_t Archive::selection(const std::vector<int16_t>& numbers, Selection*& out) {
    // The same request again needs no new list and no map lookup. The pointer is tested as well
    // because an empty request equals the empty lastAsked_ before anything has been selected.
    if (lastSelection_ && numbers == lastAsked_) {
        out = lastSelection_;
        return Ok;
    }
    std::vector<int> chosen;
    for (int16_t n : numbers) {
        if (n < 1 || static_cast<size_t>(n) > fields.size()) return BadArgument;
        chosen.push_back(n - 1);
    }
    auto& found = selections_[chosen];
    found.fields = std::move(chosen);
    out = lastSelection_ = &found;
    lastAsked_ = numbers;
    return Ok;
}

// Null where the archive has no such key, which includes an engine key that loadArchive dropped
// because the table lacks its column.
const KeyLayout* Archive::key(int16_t number) const {
    for (const auto& k : keys)
        if (k.number == number) return &k;
    return nullptr;
}

// The flag tells SQLite that the statement will be kept for long. On failure out is null, so a
// cache slot passed in stays empty and the next call tries again.
int16_t Archive::prepare(const std::string& sql, sqlite3_stmt*& out) {
    int rc = sqlite3_prepare_v3(scope->connection(), sql.c_str(), static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &out, nullptr);
    if (rc == SQLITE_OK) return Ok;
    sqlite3_finalize(out);
    out = nullptr;
    return scope->status(rc);
}

// Write parameters: ?1 the primary key, then the fields, then the index values in key order.
int16_t Archive::statement(Write kind, sqlite3_stmt*& out) {
    // A reference to the slot, so that prepare fills the cache directly.
    auto& cached = writes_[static_cast<size_t>(kind)];
    if (cached) {
        out = cached;
        return Ok;
    }
    std::string sql;
    if (kind == Write::Delete) {
        sql = "DELETE FROM " + table(*scope, code) + " WHERE k = ?1";
    } else {
        // The place in this list is the parameter number: with two fields and one further key, k
        // is ?1, f1 is ?2, f2 is ?3 and the key is ?4.
        std::vector<std::string> columns{"k"};
        for (size_t i = 0; i < fields.size(); ++i)
            columns.push_back(fieldColumn(i));
        for (size_t i = 1; i < keys.size(); ++i)
            columns.push_back(keys[i].column);
        std::string names, values;
        for (size_t i = 0; i < columns.size(); ++i) {
            names += (i ? ", " : "") + columns[i];
            values += (i ? ", ?" : "?") + std::to_string(i + 1);
        }
        sql = "INSERT INTO " + table(*scope, code) + " (" + names + ") VALUES (" + values + ")";
    }
    int16_t status = prepare(sql, cached);
    out = cached;
    return status;
}

// Sets all fields but only the key columns marked in the mask, so that the indexes of unchanged
// keys are not touched. One statement is kept for each mask met. Bit 0 stands for keys[1], as the
// primary key finds the row and does not change.
int16_t Archive::update(ChangedKeys changed, sqlite3_stmt*& out) {
    auto& cached = updates_[changed];
    if (cached) {
        out = cached;
        return Ok;
    }
    std::string set;
    const auto assign = [&set](const std::string& column, size_t parameter) {
        set += (set.empty() ? "" : ", ") + column + " = ?" + std::to_string(parameter);
    };
    for (size_t i = 0; i < fields.size(); ++i)
        assign(fieldColumn(i), i + 2);
    // Parameter numbers do not depend on the mask: with two fields and two further keys, mask 2
    // sets just keys[2], as ?5, and ?4 does not appear. The mask has bits for 64 keys, so a change
    // to a later one must come as AllKeys.
    for (size_t i = 1; i < keys.size(); ++i)
        if (changed == AllKeys || (i <= 64 && (changed >> (i - 1) & 1)))
            assign(keys[i].column, fields.size() + i + 1);
    // UPDATE needs an assignment. Setting k to itself keeps the statement valid and still matches
    // the row.
    if (set.empty()) set = "k = ?1";
    const std::string sql = "UPDATE " + table(*scope, code) + " SET " + set + " WHERE k = ?1";
    int16_t status = prepare(sql, cached);
    out = cached;
    return status;
}

// Result column i - 1 holds keys[i]. The archive must have a key besides the primary one, or there
// is nothing to select.
int16_t Archive::keyColumns(sqlite3_stmt*& out) {
    if (!keyColumns_) {
        std::string sql = "SELECT ";
        for (size_t i = 1; i < keys.size(); ++i)
            sql += (i > 1 ? ", " : "") + keys[i].column;
        sql += " FROM " + table(*scope, code) + " WHERE k = ?1";
        if (int16_t s = prepare(sql, keyColumns_); s != Ok) return s;
    }
    out = keyColumns_;
    return Ok;
}

// The reads share their parameter numbers: ?1 the key value, ?2 the row id stood on, ?3 the row
// limit, ?4 the upper bound of GreaterBelow. Statements are kept per selection, key and kind,
// since the field list is part of the SQL.
int16_t Archive::statement(Read kind, const KeyLayout& key, Selection& selection,
                           sqlite3_stmt*& out) {
    auto& cached = selection.reads[key.number][static_cast<size_t>(kind)];
    if (cached) {
        out = cached;
        return Ok;
    }
    const std::string& c = key.column;
    std::string sql;
    if (kind == Read::Locate) {
        sql = "SELECT " + c + " FROM " + table(*scope, code) + " WHERE id = ?2";
    } else {
        // NULL stands in for key values that need not be read, so the selected fields start at
        // result column 3 either way.
        const bool given = keyNotReadBack(kind, key) || kind == Read::All;
        sql = given ? "SELECT id, NULL, NULL" : "SELECT id, k, " + c;
        for (int i : selection.fields)
            sql += ", " + fieldColumn(static_cast<size_t>(i));
        sql += " FROM " + table(*scope, code);
        // Equal key values are ordered by id, that is by insertion, which gives a cursor one
        // definite place among duplicates.
        const std::string up = " ORDER BY " + c + ", id LIMIT ?3";
        const std::string down = " ORDER BY " + c + " DESC, id DESC LIMIT ?3";
        switch (kind) {
        case Read::First:
            sql += " WHERE " + c + " IS NOT NULL" + up;
            break;
        case Read::Last:
            sql += " WHERE " + c + " IS NOT NULL" + down;
            break;
        // Among duplicates this finds the earliest inserted record.
        case Read::Equal:
            sql += " WHERE " + c + " = ?1 ORDER BY id LIMIT 1";
            break;
        case Read::AtLeast:
            sql += " WHERE " + c + " >= ?1" + up;
            break;
        // A step forward takes two reads: the rest of the same key value, then the next greater
        // one. With A in rows 1 and 2 and B in row 3, a cursor on row 1 gets row 2 from SameAfter,
        // and from row 2 it needs Greater to reach row 3. SameBefore and Less do the same
        // backwards.
        case Read::SameAfter:
            sql += " WHERE " + c + " = ?1 AND id > ?2 ORDER BY id LIMIT ?3";
            break;
        case Read::Greater:
            sql += " WHERE " + c + " > ?1" + up;
            break;
        // The bound ?4 is itself left out.
        case Read::GreaterBelow:
            sql += " WHERE " + c + " > ?1 AND " + c + " < ?4" + up;
            break;
        case Read::SameBefore:
            sql += " WHERE " + c + " = ?1 AND id < ?2 ORDER BY id DESC LIMIT ?3";
            break;
        case Read::Less:
            sql += " WHERE " + c + " < ?1" + down;
            break;
        // Read::All comes here and keeps the plain SELECT: the whole table, in no requested order.
        default:
            break;
        }
    }
    int16_t status = prepare(sql, cached);
    out = cached;
    return status;
}

// Reads the whole record for key values from ?1 to ?2, both included. A field of 0 or more,
// counted from 0, adds the condition that this field equals ?4; a negative one adds none and is
// cached apart.
int16_t Archive::range(const KeyLayout& key, int field, sqlite3_stmt*& out) {
    auto& cached = ranges_[{key.number, field}];
    if (!cached) {
        const std::string& c = key.column;
        std::string sql = "SELECT id, k, " + c;
        for (size_t i = 0; i < fields.size(); ++i)
            sql += ", " + fieldColumn(i);
        sql += " FROM " + table(*scope, code) + " WHERE " + c + " >= ?1 AND " + c + " <= ?2";
        // Numbered 4 so that the limit stays ?3 with or without this condition.
        if (field >= 0) sql += " AND " + fieldColumn(static_cast<size_t>(field)) + " = ?4";
        sql += " ORDER BY " + c + ", id LIMIT ?3";
        if (int16_t s = prepare(sql, cached); s != Ok) return s;
    }
    out = cached;
    return Ok;
}

namespace {

// The key columns the archive's table has, as the scope's connection of now names it.
int16_t tableColumns(Scope& scope, const std::string& code, std::vector<std::string>& columns) {
    columns.clear();
    sqlite3_stmt* select = nullptr;
    // Lists all the table's columns, not just keys. A table that does not exist gives no rows,
    // hence Ok with an empty list.
    const std::string sql = "SELECT name FROM pragma_table_info(?1, ?2)";
    int rc = sqlite3_prepare_v2(scope.connection(), sql.c_str(), -1, &select, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(select, 1, code.data(), static_cast<int>(code.size()), SQLITE_STATIC);
        sqlite3_bind_text(select, 2, scope.schema.data(), static_cast<int>(scope.schema.size()),
                          SQLITE_STATIC);
        while ((rc = sqlite3_step(select)) == SQLITE_ROW)
            columns.push_back(columnText(select, 0));
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? Ok : scope.status(rc);
}

// Adds the missing key columns and their indexes and fills them from the records, in one
// transaction that checks again, under its lock, what another workstation may have added.
int16_t addKeys(Scope& scope, const std::string& code, const std::vector<KeyLayout>& keys) {
    // The columns are read after the write has begun, so one that another workstation added in the
    // meantime is seen and skipped.
    AtomicWrite write(scope);
    if (write.status() != Ok) return write.status();
    std::vector<std::string> columns;
    if (int16_t s = tableColumns(scope, code, columns); s != Ok) return s;
    for (const KeyLayout& key : keys) {
        if (!key.added || std::find(columns.begin(), columns.end(), key.column) != columns.end())
            continue;
        // Table and index are named without a schema and the fill uses scope.db, so this works on
        // the scope's own connection; loadArchive does not call it on a spanned scope.
        const std::string alter =
            "ALTER TABLE " + table(code) + " ADD COLUMN " + key.column + " TEXT";
        if (int16_t s = scope.exec(alter.c_str()); s != Ok) return s;
        sqlite3_stmt* select = nullptr;
        sqlite3_stmt* update = nullptr;
        // A key without a kind reads its own field twice, so that the value is always in result
        // column 2 and one loop serves both sorts of key.
        const int kind = key.kindField < 0 ? key.field : key.kindField;
        const std::string read = "SELECT id, " + fieldColumn(static_cast<size_t>(kind)) + ", " +
                                 fieldColumn(static_cast<size_t>(key.field)) + " FROM " +
                                 table(code);
        const std::string fill =
            "UPDATE " + table(code) + " SET " + key.column + " = ?1 WHERE id = ?2";
        int rc = sqlite3_prepare_v2(scope.db, read.c_str(), -1, &select, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(scope.db, fill.c_str(), -1, &update, nullptr);
        // rc is SQLITE_OK between rows and turns to SQLITE_DONE when they run out; any other code
        // ends the loop as an error.
        while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
            std::string value = keyValue(key, columnText(select, 1), columnText(select, 2));
            // The column stays NULL for such a record, which keeps it out of the partial index.
            if (value.empty()) {
                rc = SQLITE_OK;
                continue;
            }
            // Bound without a copy: the update is stepped and reset before value goes out of
            // scope.
            sqlite3_bind_text(update, 1, value.data(), static_cast<int>(value.size()),
                              SQLITE_STATIC);
            sqlite3_bind_int64(update, 2, sqlite3_column_int64(select, 0));
            rc = sqlite3_step(update);
            sqlite3_reset(update);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        sqlite3_finalize(select);
        sqlite3_finalize(update);
        if (rc != SQLITE_DONE) return scope.status(rc);
        // Made after the fill, so the index is built once from the finished column.
        if (int16_t s = scope.exec(indexDefinition(code, key).c_str()); s != Ok) return s;
    }
    return write.commit();
}

} // namespace

// out is set only on success. With upgrade the table may be altered first; without it, or if the
// upgrade fails, the archive still loads but lacks those keys.
int16_t loadArchive(Scope& scope, const std::string& code, std::unique_ptr<Archive>& out,
                    bool upgrade) {
    auto archive = std::make_unique<Archive>();
    if (int16_t s = catalogued(scope, code, archive->keyLength, archive->fields); s != Ok) return s;
    archive->scope = &scope;
    archive->code = code;
    archive->keys = keysOf(code, archive->fields, archive->keyLength);
    std::vector<std::string> columns;
    if (int16_t s = tableColumns(scope, code, columns); s != Ok) return s;
    // The engine's own keys came after some tables were made; a missing field index is damage,
    // which the reads report.
    const auto missing = [&](const KeyLayout& key) {
        return key.added && std::find(columns.begin(), columns.end(), key.column) == columns.end();
    };
    if (std::any_of(archive->keys.begin(), archive->keys.end(), missing)) {
        // Not tried inside a transaction, as addKeys begins its own. The columns are read again
        // afterwards because missing looks at this same list.
        if (upgrade && !scope.inTransaction && !scope.spanned() &&
            stored(addKeys(scope, code, archive->keys)))
            if (int16_t s = tableColumns(scope, code, columns); s != Ok) return s;
        // Noted before the erase, which removes the evidence. The keys must go because the inserts
        // and updates name every key column left in the list.
        archive->lacksKeys = std::any_of(archive->keys.begin(), archive->keys.end(), missing);
        std::erase_if(archive->keys, missing);
    }
    // Read after a possible upgrade, so that the columns and indexes it added are already counted.
    if (int16_t s = scope.readSchemaVersion(archive->schemaVersion); s != Ok) return s;
    out = std::move(archive);
    return Ok;
}

// Never on a scope that another's spanning transaction holds: its tables are made by its own
// connection.
int16_t createArchive(Scope& scope, const std::string& code, int16_t keyLength, int16_t option,
                      const std::string& descriptor) {
    if (scope.host) return InTransaction;
    auto fields = parseDescriptor(descriptor);
    if (!fields || keyLength < 1) return BadArgument;
    AtomicWrite write(scope);
    if (write.status() != Ok) return write.status();
    if (int16_t s = scope.exec(kCatalogue); s != Ok) return s;

    int16_t existingLength = 0;
    std::vector<FieldLayout> existing;
    int16_t found = catalogued(scope, code, existingLength, existing);
    // Creating an archive that exists with the same key length and fields succeeds and makes
    // nothing; a different layout is refused. The option is not compared.
    if (found == Ok) return existingLength == keyLength && existing == *fields ? Ok : BadArgument;
    if (found != Missing) return found;

    // The engine's added keys are included, so a new table needs no upgrade when loaded.
    for (const auto& sql : tableDefinition(code, *fields, keysOf(code, *fields, keyLength)))
        if (int16_t s = scope.exec(sql.c_str()); s != Ok) return s;
    sqlite3_stmt* insert = nullptr;
    int rc = sqlite3_prepare_v2(scope.connection(),
                                "INSERT INTO main.vmx_catalogue VALUES (?1, ?2, ?3, ?4)", -1,
                                &insert, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(insert, 1, code.data(), static_cast<int>(code.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 2, keyLength);
        sqlite3_bind_int(insert, 3, option);
        sqlite3_bind_text(insert, 4, descriptor.data(), static_cast<int>(descriptor.size()),
                          SQLITE_STATIC);
        rc = sqlite3_step(insert);
    }
    sqlite3_finalize(insert);
    // rc comes from the prepare or the step, whichever ran last, so this one test covers both.
    if (rc != SQLITE_DONE) return scope.status(rc);
    return write.commit();
}

// Table and catalogue row go in one atomic write, so that a code is not left catalogued without
// its table. An unknown code gives Missing before anything is dropped.
int16_t dropArchive(Scope& scope, const std::string& code) {
    if (scope.host) return InTransaction;
    AtomicWrite write(scope);
    if (write.status() != Ok) return write.status();
    int16_t keyLength = 0;
    std::vector<FieldLayout> fields;
    if (int16_t s = catalogued(scope, code, keyLength, fields); s != Ok) return s;
    // SQLite drops the table's indexes along with it.
    if (int16_t s = scope.exec(("DROP TABLE " + table(scope, code)).c_str()); s != Ok) return s;
    sqlite3_stmt* remove = nullptr;
    const std::string sql = "DELETE FROM " + table(scope, "vmx_catalogue") + " WHERE code = ?1";
    int rc = sqlite3_prepare_v2(scope.connection(), sql.c_str(), -1, &remove, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(remove, 1, code.data(), static_cast<int>(code.size()), SQLITE_STATIC);
        rc = sqlite3_step(remove);
    }
    sqlite3_finalize(remove);
    if (rc != SQLITE_DONE) return scope.status(rc);
    return write.commit();
}

} // namespace vmx::detail
