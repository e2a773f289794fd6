// An archive: its layout as kept in the scope's catalogue, its table and cached statements.
#pragma once

#include "engine/cursor.h"
#include "engine/value.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

struct sqlite3_stmt;

namespace vmx::detail {

struct Scope;

// One order in which an archive can be read.
struct KeyLayout {
    int16_t number = 0;   // 0 the primary key, N field N, 58 and 59 kind then name
    std::string column;   // "k", "i2", "i58"
    size_t width = 0;     // characters of the value that count
    int field = -1;       // source field, from 0; -1 for the primary key
    int kindField = -1;   // keys 58 and 59: the field whose leading characters lead
    size_t kindWidth = 0; // and how many of them: key 59 pads the kind with blanks to them
    bool added = false;   // not in the descriptor: tables made before it get it at an open
};

enum class Write { Insert, Delete, Count };

// The key columns an update writes besides the fields: bit N-1 for the archive's key N (in key
// order, the primary key not counted). AllKeys writes every one.
using ChangedKeys = uint64_t;
constexpr ChangedKeys AllKeys = ~ChangedKeys{0};

// Reads select id, primary key, key value, then the fields. Parameters: ?1 key value,
// ?2 insertion order, ?3 how many rows, ?4 a value the rows stay below.
enum class Read {
    First,
    Last,
    Equal,
    AtLeast, // the first records from the value on, in key order
    SameAfter,
    Greater,
    GreaterBelow, // greater than ?1 and less than ?4
    SameBefore,
    Less,
    All, // every record, in the order the table stores them
    Locate,
    Count
};

// An equal lookup of the primary key: the key found is the value looked for, byte for byte, so
// the statement does not read it back and the reader puts it in.
inline bool keyNotReadBack(Read kind, const KeyLayout& key) {
    return kind == Read::Equal && key.number == 0;
}

// The fields a read decodes, in the order the record gets them (numbered from 0), and the read
// statements that select just those. The whole record's lists every field in stored order.
struct Selection {
    std::vector<int> fields;
    std::map<int16_t, std::array<sqlite3_stmt*, static_cast<size_t>(Read::Count)>> reads; // by key
};

struct Archive {
    Scope* scope = nullptr;
    std::string code;
    std::vector<FieldLayout> fields;
    int16_t keyLength = 0;
    std::vector<KeyLayout> keys; // the primary key first
    int handles = 0;             // open ones; the archive stays loaded without any
    uint64_t generation = 0;     // bumped at every write through this process
    uint32_t schemaVersion = 0;  // of the database when the archive was loaded
    bool lacksKeys = false;      // loaded without keys its table was made before
    // Kept loaded while no handle held it and opened again outside a transaction: whether
    // another connection replaced it meanwhile is checked at its next read or write, under the
    // lock that one takes anyway.
    bool unverified = false;
    bool gone = false; // the check found it removed or unreadable: loaded afresh at the next open
    // A transaction of its scope rolled back since it was loaded (it may have made or changed
    // the archive): the next open checks it at once.
    bool checkAtOpen = false;
    // A VmxScan of it is handing out its records (checked in debug builds).
    bool scanning = false;
    // The records this connection last wrote, by primary key, while knownAt is its scope's
    // knowledge (Scope::knows); a few hundred at most. With the record's insertion order when
    // it is known (it was looked up before it was written), a lookup of the key is answered
    // from here.
    struct Known {
        Record record;
        int64_t id = 0;
    };
    std::unordered_map<std::string, Known> known;
    // The records of this connection's equal lookups, by the fields read, the key and the value
    // looked for, while knownAt stands and the archive was not written since (generation).
    struct Lookup {
        Row row;
        uint64_t generation = 0;
    };
    std::map<std::tuple<const Selection*, int16_t, std::string>, Lookup> lookups;
    uint64_t knownAt = 0;

    Archive() = default;
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    ~Archive();

    const KeyLayout* key(int16_t number) const;
    int16_t statement(Write kind, sqlite3_stmt*& out);
    // UPDATE of the record of key ?1: every field and the key columns named; the parameters are
    // numbered as the other writes number them. A key column left out keeps its index as it is.
    int16_t update(ChangedKeys changed, sqlite3_stmt*& out);
    // SELECT of the key columns (the primary key's not among them) of the record of key ?1.
    int16_t keyColumns(sqlite3_stmt*& out);
    int16_t statement(Read kind, const KeyLayout& key, Selection& selection, sqlite3_stmt*& out);
    // SELECT of whole records of the key from value ?1 to value ?2 in key order, LIMIT ?3, and,
    // with a field (numbered from 0; -1 for none), only those whose field holds ?4.
    int16_t range(const KeyLayout& key, int field, sqlite3_stmt*& out);
    // Every field, in stored order.
    Selection& whole();
    // The fields numbered as the keys number them (from 1); BadArgument for a number the
    // archive has no field of. The selection stays with the archive.
    int16_t selection(const std::vector<int16_t>& numbers, Selection*& out);
    // Finalizes the prepared statements; the next use prepares them on the scope's connection
    // of then.
    void dropStatements();
    // Takes the layout of the same archive loaded again (another connection replaced it): the
    // statements and selections of the old one go, and read-aheads taken before are dropped.
    void adopt(Archive& fresh);

private:
    int16_t prepare(const std::string& sql, sqlite3_stmt*& out);

    std::array<sqlite3_stmt*, static_cast<size_t>(Write::Count)> writes_{};
    std::map<ChangedKeys, sqlite3_stmt*> updates_;
    sqlite3_stmt* keyColumns_ = nullptr;
    std::map<std::pair<int16_t, int>, sqlite3_stmt*> ranges_; // by key and field
    std::map<std::vector<int>, Selection> selections_;        // by their fields
    Selection* whole_ = nullptr;
    std::vector<int16_t> lastAsked_; // a walk asks for the same fields at every read
    Selection* lastSelection_ = nullptr;
};

// Loads a catalogued archive; Missing when the scope holds none of that code. A table made
// before one of its archive's keys existed is read without that key; with upgrade, outside
// any transaction, the key's column and index are added and filled first.
int16_t loadArchive(Scope& scope, const std::string& code, std::unique_ptr<Archive>& out,
                    bool upgrade = false);

// Makes the table and its indexes and catalogues it; an existing archive of the same layout
// is kept as it is.
int16_t createArchive(Scope& scope, const std::string& code, int16_t keyLength, int16_t option,
                      const std::string& descriptor);

int16_t dropArchive(Scope& scope, const std::string& code);

// The statement that makes the index of the archive's key, as the database keeps it.
std::string indexDefinition(const std::string& code, const KeyLayout& key);

} // namespace vmx::detail
