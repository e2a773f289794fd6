#include "engine/archive.h"

#include "engine/descriptor.h"
#include "engine/scope.h"
#include "engine/vmx.h"

#include <sqlite3.h>

namespace vmx::detail {

namespace {

constexpr const char* kCatalogue = "CREATE TABLE IF NOT EXISTS main.vmx_catalogue ("
                                   "code TEXT PRIMARY KEY, key_length INTEGER NOT NULL, "
                                   "option INTEGER NOT NULL, descriptor TEXT NOT NULL)";
constexpr size_t kNameWidth = 30; // of the name in the kind-then-name order

// Table and index names come only from validated codes (letters and digits).
std::string table(const std::string& code) {
    return "\"" + code + "\"";
}
// The table as the scope's connection of now names it.
std::string table(const Scope& scope, const std::string& code) {
    return "\"" + scope.schema + "\"." + table(code);
}
std::string column(char prefix, size_t number) {
    std::string name(1, prefix); // built up: GCC 12 warns falsely on "f" + std::to_string()
    return name += std::to_string(number);
}
std::string fieldColumn(size_t i) {
    return column('f', i + 1);
}

bool isPlainText(const FieldLayout& spec) {
    return spec.kind == Kind::Text && spec.arrayLength == 0;
}

std::vector<KeyLayout> keysOf(const std::string& code, const std::vector<FieldLayout>& fields,
                              int16_t keyLength) {
    std::vector<KeyLayout> keys{{0, "k", static_cast<size_t>(keyLength), -1, -1}};
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].indexWidth > 0 && isPlainText(fields[i])) {
            auto n = static_cast<int16_t>(i + 1);
            keys.push_back({n, column('i', static_cast<size_t>(n)),
                            static_cast<size_t>(fields[i].indexWidth), static_cast<int>(i), -1});
        }
    if (code == "pc" && fields.size() >= 11 && isPlainText(fields[0]) && isPlainText(fields[10])) {
        size_t name = fields[0].indexWidth > 0 ? fields[0].indexWidth : kNameWidth;
        keys.push_back({KeyKindName, "i58", 1 + name, 0, 10});
    }
    return keys;
}

const char* columnType(const FieldLayout& spec) {
    if (spec.arrayLength > 0) return "BLOB";
    switch (spec.kind) {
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
    std::string create = "CREATE TABLE " + table(code) +
                         " (id INTEGER PRIMARY KEY AUTOINCREMENT, k TEXT NOT NULL UNIQUE";
    for (size_t i = 0; i < fields.size(); ++i)
        create += ", " + fieldColumn(i) + " " + columnType(fields[i]);
    for (size_t i = 1; i < keys.size(); ++i)
        create += ", " + keys[i].column + " TEXT";
    create += ")";
    std::vector<std::string> statements{create};
    for (size_t i = 1; i < keys.size(); ++i)
        statements.push_back("CREATE INDEX " + table(code + "_" + keys[i].column) + " ON " +
                             table(code) + " (" + keys[i].column + ") WHERE " + keys[i].column +
                             " IS NOT NULL");
    return statements;
}

// The catalogue's row of the code: key length and fields. Missing when there is none.
int16_t catalogued(Scope& scope, const std::string& code, int16_t& keyLength,
                   std::vector<FieldLayout>& fields) {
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

Archive::~Archive() {
    dropStatements();
}

void Archive::dropStatements() {
    for (auto*& s : writes_) {
        sqlite3_finalize(s);
        s = nullptr;
    }
    for (auto& [number, statements] : reads_)
        for (auto* s : statements)
            sqlite3_finalize(s);
    reads_.clear();
}

const KeyLayout* Archive::key(int16_t number) const {
    for (const auto& k : keys)
        if (k.number == number) return &k;
    return nullptr;
}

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
    auto& cached = writes_[static_cast<size_t>(kind)];
    if (cached) {
        out = cached;
        return Ok;
    }
    std::vector<std::string> columns{"k"};
    for (size_t i = 0; i < fields.size(); ++i)
        columns.push_back(fieldColumn(i));
    for (size_t i = 1; i < keys.size(); ++i)
        columns.push_back(keys[i].column);
    std::string sql;
    if (kind == Write::Delete) {
        sql = "DELETE FROM " + table(*scope, code) + " WHERE k = ?1";
    } else if (kind == Write::Update) {
        sql = "UPDATE " + table(*scope, code) + " SET ";
        for (size_t i = 1; i < columns.size(); ++i)
            sql += (i > 1 ? ", " : "") + columns[i] + " = ?" + std::to_string(i + 1);
        sql += " WHERE k = ?1";
    } else {
        std::string names, values;
        for (size_t i = 0; i < columns.size(); ++i) {
            names += (i ? ", " : "") + columns[i];
            values += (i ? ", ?" : "?") + std::to_string(i + 1);
        }
        sql = "INSERT INTO " + table(*scope, code) + " (" + names + ") VALUES (" + values + ")";
        if (kind == Write::Upsert) {
            sql += " ON CONFLICT (k) DO UPDATE SET ";
            for (size_t i = 1; i < columns.size(); ++i)
                sql += (i > 1 ? ", " : "") + columns[i] + " = excluded." + columns[i];
        }
    }
    int16_t status = prepare(sql, cached);
    out = cached;
    return status;
}

int16_t Archive::statement(Read kind, const KeyLayout& key, sqlite3_stmt*& out) {
    auto& cached = reads_[key.number][static_cast<size_t>(kind)];
    if (cached) {
        out = cached;
        return Ok;
    }
    const std::string& c = key.column;
    std::string sql;
    if (kind == Read::Locate) {
        sql = "SELECT " + c + " FROM " + table(*scope, code) + " WHERE id = ?2";
    } else {
        sql = "SELECT id, k, " + c;
        for (size_t i = 0; i < fields.size(); ++i)
            sql += ", " + fieldColumn(i);
        sql += " FROM " + table(*scope, code);
        const std::string up = " ORDER BY " + c + ", id LIMIT ?3";
        const std::string down = " ORDER BY " + c + " DESC, id DESC LIMIT ?3";
        switch (kind) {
        case Read::First:
            sql += " WHERE " + c + " IS NOT NULL" + up;
            break;
        case Read::Last:
            sql += " WHERE " + c + " IS NOT NULL" + down;
            break;
        case Read::Equal:
            sql += " WHERE " + c + " = ?1 ORDER BY id LIMIT 1";
            break;
        case Read::SameAfter:
            sql += " WHERE " + c + " = ?1 AND id > ?2 ORDER BY id LIMIT ?3";
            break;
        case Read::Greater:
            sql += " WHERE " + c + " > ?1" + up;
            break;
        case Read::SameBefore:
            sql += " WHERE " + c + " = ?1 AND id < ?2 ORDER BY id DESC LIMIT ?3";
            break;
        case Read::Less:
            sql += " WHERE " + c + " < ?1" + down;
            break;
        default:
            break;
        }
    }
    int16_t status = prepare(sql, cached);
    out = cached;
    return status;
}

int16_t loadArchive(Scope& scope, const std::string& code, std::unique_ptr<Archive>& out) {
    auto archive = std::make_unique<Archive>();
    if (int16_t s = catalogued(scope, code, archive->keyLength, archive->fields); s != Ok) return s;
    if (int16_t s = scope.readSchemaVersion(archive->schemaVersion); s != Ok) return s;
    archive->scope = &scope;
    archive->code = code;
    archive->keys = keysOf(code, archive->fields, archive->keyLength);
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
    if (found == Ok) return existingLength == keyLength && existing == *fields ? Ok : BadArgument;
    if (found != Missing) return found;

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
    if (rc != SQLITE_DONE) return scope.status(rc);
    return write.commit();
}

int16_t dropArchive(Scope& scope, const std::string& code) {
    if (scope.host) return InTransaction;
    AtomicWrite write(scope);
    if (write.status() != Ok) return write.status();
    int16_t keyLength = 0;
    std::vector<FieldLayout> fields;
    if (int16_t s = catalogued(scope, code, keyLength, fields); s != Ok) return s;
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
