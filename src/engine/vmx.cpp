// Opening, closing, reading and writing archives through handles.
#include "engine/vmx.h"

#include "engine/archive.h"
#include "engine/codec.h"
#include "engine/descriptor.h"
#include "engine/handles.h"
#include "engine/names.h"
#include "engine/scope.h"

#include <cassert>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>
#include <unordered_map>

using namespace vmx;
using namespace vmx::detail;

namespace {

std::unordered_map<int32_t, std::unique_ptr<Handle>>& handles() {
    static std::unordered_map<int32_t, std::unique_ptr<Handle>> table;
    return table;
}

// Handle numbers are never given twice, so a closed handle stays invalid.
int32_t nextHandle = 1;

int16_t archiveCount(Scope& scope, int& count) {
    sqlite3_stmt* select = nullptr;
    int rc =
        sqlite3_prepare_v2(scope.db, "SELECT count(*) FROM vmx_catalogue", -1, &select, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) count = sqlite3_column_int(select, 0);
    sqlite3_finalize(select);
    return rc == SQLITE_ROW ? Ok : scope.status(rc);
}

// Removes the scope file when it holds no archive, under an exclusive lock so that no other
// workstation is writing to it meanwhile.
void removeIfEmpty(Scope& scope) {
    if (scope.users > 1 || scope.inTransaction || scope.spanned() ||
        scope.exec("BEGIN EXCLUSIVE") != Ok)
        return;
    int count = -1;
    if (archiveCount(scope, count) == Ok && count == 0) {
        unlink(scope.path.c_str());
        unlink((scope.path + ".lck").c_str());
    }
    scope.exec("ROLLBACK");
}

// A scan steps one of its archive's statements until the last record is handed out: a read of
// that archive meanwhile may reset the statement or load the archive afresh under it.
void notScanning([[maybe_unused]] const Handle& h) {
    assert(!h.archive->scanning && "an archive read while a VmxScan of it hands out its records");
}

// The names opened before, parsed once: a save opens the same few archives at every turn. A
// process that has opened many names starts the list again.
constexpr size_t kParsedNames = 512;

const ArchiveName* parsedName(const std::string& name) {
    static std::unordered_map<std::string, ArchiveName> parsed;
    if (const auto found = parsed.find(name); found != parsed.end()) return &found->second;
    auto fresh = parseArchiveName(name);
    if (!fresh) return nullptr;
    if (parsed.size() >= kParsedNames) parsed.clear();
    return &parsed.emplace(name, std::move(*fresh)).first->second;
}

} // namespace

namespace vmx::detail {

Handle* findHandle(int32_t handle) {
    auto found = handles().find(handle);
    return found == handles().end() ? nullptr : found->second.get();
}

} // namespace vmx::detail

int16_t VmxOpen(const std::string& name, int16_t, int16_t, int32_t& handle, const std::string&) {
    handle = 0;
    const ArchiveName* parsed = parsedName(name);
    if (!parsed) return BadArgument;
    Scope* scope = nullptr;
    if (int16_t s = acquireScope(*parsed, false, scope); s != Ok) return s;
    auto found = scope->archives.find(parsed->code);
    // An archive kept loaded while no handle held it may have been replaced meanwhile by
    // another connection: inside a transaction that is checked now, under its lock; outside
    // one at the next read or write (verify), so that the check takes no lock of its own. One
    // loaded inside a transaction, without the keys its table lacks, gets them at an open
    // outside one.
    if (found != scope->archives.end() && found->second->handles == 0) {
        Archive& kept = *found->second;
        uint32_t version = 0;
        const bool upgrade = kept.lacksKeys && !scope->inTransaction && !scope->spanned();
        const bool now = scope->inTransaction || kept.checkAtOpen;
        if (upgrade || kept.gone ||
            (now && (scope->readSchemaVersion(version) != Ok || version != kept.schemaVersion))) {
            scope->archives.erase(found);
            found = scope->archives.end();
        } else if (now) {
            kept.checkAtOpen = false;
            kept.unverified = false;
        } else {
            kept.unverified = true;
        }
    }
    if (found == scope->archives.end()) {
        std::unique_ptr<Archive> loaded;
        if (int16_t s = loadArchive(*scope, parsed->code, loaded, true); s != Ok) {
            releaseScope(scope);
            return s;
        }
        found = scope->archives.emplace(parsed->code, std::move(loaded)).first;
    }
    auto opened = std::make_unique<Handle>();
    opened->scope = scope;
    opened->archive = found->second.get();
    ++opened->archive->handles;
    handle = nextHandle++;
    handles().emplace(handle, std::move(opened));
    return Ok;
}

int16_t VmxClose(int32_t handle) {
    Handle* h = findHandle(handle);
    if (!h) return BadHandle;
    Scope* scope = h->scope;
    Archive* archive = h->archive;
    handles().erase(handle); // closing its lock file drops its record locks
    --archive->handles;      // its layout and statements stay for the next open
    releaseScope(scope);
    return Ok;
}

namespace {

// Before an archive opened unverified is read or written: the layout it was loaded with is the
// database's of now, or is read again from it (the handles keep their archive).
int16_t verify(Handle& h) {
    Archive& archive = *h.archive;
    if (!archive.unverified) return Ok;
    Scope& scope = *h.scope;
    uint32_t version = 0;
    if (int16_t s = scope.readSchemaVersion(version); s != Ok) return s;
    if (version != archive.schemaVersion) {
        std::unique_ptr<Archive> fresh;
        if (int16_t s = loadArchive(scope, archive.code, fresh, true); s != Ok) {
            archive.gone = true;
            return s;
        }
        archive.adopt(*fresh);
    }
    archive.unverified = false;
    return Ok;
}

// Enough for a save's counters, lookups and remembered rows; a larger set is let go whole.
constexpr size_t kKnownRecords = 256;

// The archive's known records, emptied when its scope's knowledge moved on since they were
// kept; nullptr when the scope may know nothing now.
std::unordered_map<std::string, Archive::Known>* knownRecords(Archive& archive, Scope& scope) {
    if (!scope.knows()) return nullptr;
    if (archive.knownAt != scope.knowledge) {
        archive.known.clear();
        archive.lookups.clear();
        archive.knownAt = scope.knowledge;
    }
    return &archive.known;
}

// What the file holds under the key, as this connection last wrote it; nullptr when unknown.
Archive::Known* knownUnder(Archive& archive, Scope& scope, const std::string& primaryKey) {
    auto* known = knownRecords(archive, scope);
    if (!known) return nullptr;
    const auto it = known->find(primaryKey);
    return it != known->end() ? &it->second : nullptr;
}

// The record the file holds under the key now that it is written, when it reads back as
// given, and its insertion order when known (0 otherwise).
void keepKnown(Archive& archive, Scope& scope, const std::string& primaryKey,
               const vmx::Record& record, int64_t id) {
    auto* known = knownRecords(archive, scope);
    if (!known) {
        archive.known.erase(primaryKey);
        return;
    }
    if (!readsBackAsGiven(record)) {
        known->erase(primaryKey);
        return;
    }
    if (known->size() >= kKnownRecords && !known->count(primaryKey)) known->clear();
    (*known)[primaryKey] = {record, id};
}

// An equal lookup made before in the knowledge that stands, the archive unwritten since:
// answered with its record, the handle placed where that lookup left it.
bool answerLookup(Handle& h, const KeyLayout& layout, const Selection& selection,
                  const std::string& value, Row& row) {
    if (!knownRecords(*h.archive, *h.scope)) return false;
    const auto it = h.archive->lookups.find({&selection, layout.number, value});
    if (it == h.archive->lookups.end() || it->second.generation != h.archive->generation)
        return false;
    row = it->second.row;
    if (h.cursor.aheadKey != layout.number) h.cursor.aheadKey = -1;
    standOn(h.cursor, layout.number, row.keyValue, row.id);
    return true;
}

void keepLookup(Handle& h, const KeyLayout& layout, const Selection& selection,
                const std::string& value, const Row& row) {
    if (!knownRecords(*h.archive, *h.scope)) return;
    auto& lookups = h.archive->lookups;
    if (lookups.size() >= kKnownRecords) lookups.clear();
    lookups[{&selection, layout.number, value}] = {row, h.archive->generation};
}

int16_t get(Handle& h, const KeyLayout& layout, Selection& selection, int16_t mode,
            const std::string& value, std::string& foundKey, std::string& foundPrimary,
            vmx::Record& record) {
    Row row;
    int16_t status;
    switch (mode) {
    case ModeEqualAlias:
    case ModeEqual:
        if (answerLookup(h, layout, selection, value, row)) {
            status = Ok;
            break;
        }
        status = readEqual(*h.archive, layout, selection, value, h.cursor, row);
        if (status == Ok) keepLookup(h, layout, selection, value, row);
        break;
    case ModeNext:
        status = readStep(*h.archive, layout, selection, 1, h.cursor, row);
        break;
    case ModePrevious:
        status = readStep(*h.archive, layout, selection, -1, h.cursor, row);
        break;
    default:
        return BadArgument;
    }
    if (status != Ok) return status;
    record = std::move(row.record);
    foundKey = std::move(row.keyValue);
    foundPrimary = std::move(row.primaryKey);
    return Ok;
}

bool current(const KnownRecord& known, const Handle& h) {
    return known.id > 0 && known.archiveGeneration == h.archive->generation &&
           known.scopeGeneration == h.scope->generation && h.scope->writing();
}

void noteLookup(Handle& h) {
    h.lookedUp = {h.cursor.value, h.cursor.id, h.archive->generation, h.scope->generation, {}};
}

// A lookup of the primary key of the record this handle rewrote, nothing having changed since.
bool rereadRewritten(Handle& h, const KeyLayout& layout, int16_t mode, const std::string& value,
                     std::string& foundKey, std::string& foundPrimary, vmx::Record& record) {
    const KnownRecord& known = h.rewritten;
    if (layout.number != 0 || (mode != ModeEqual && mode != ModeEqualAlias) || !current(known, h) ||
        utf8Prefix(value, layout.width) != known.primaryKey)
        return false;
    record = known.record;
    foundKey = known.primaryKey;
    foundPrimary = known.primaryKey;
    standOn(h.cursor, 0, known.primaryKey, known.id);
    noteLookup(h);
    return true;
}

bool equalLookup(const KeyLayout& layout, int16_t mode) {
    return layout.number == 0 && (mode == ModeEqual || mode == ModeEqualAlias);
}

// A lookup of the primary key of a record this connection wrote last, nothing having changed
// it since: answered as the file would.
bool rereadKnown(Handle& h, const KeyLayout& layout, int16_t mode, const std::string& value,
                 std::string& foundKey, std::string& foundPrimary, vmx::Record& record) {
    if (!equalLookup(layout, mode)) return false;
    const std::string primaryKey(utf8Prefix(value, layout.width));
    const Archive::Known* known = knownUnder(*h.archive, *h.scope, primaryKey);
    if (!known || known->id <= 0) return false;
    record = known->record;
    foundKey = primaryKey;
    foundPrimary = primaryKey;
    standOn(h.cursor, 0, primaryKey, known->id);
    noteLookup(h);
    return true;
}

} // namespace

int16_t VmxGet(int32_t handle, int16_t key, int16_t mode, const std::string& value,
               std::string& foundKey, std::string& foundPrimary, vmx::Record& record) {
    Handle* h = findHandle(handle);
    if (!h) return BadHandle;
    notScanning(*h);
    if (int16_t s = h->scope->writable(); s != Ok) return s;
    if (int16_t s = verify(*h); s != Ok) return s;
    const KeyLayout* layout = h->archive->key(key);
    if (!layout || !validUtf8(value)) return BadArgument;
    if (rereadRewritten(*h, *layout, mode, value, foundKey, foundPrimary, record) ||
        rereadKnown(*h, *layout, mode, value, foundKey, foundPrimary, record))
        return Ok;
    const int16_t status =
        get(*h, *layout, h->archive->whole(), mode, value, foundKey, foundPrimary, record);
    if (status == Ok && equalLookup(*layout, mode) && h->scope->writing()) noteLookup(*h);
    return status;
}

int16_t VmxGetFields(int32_t handle, int16_t key, int16_t mode, const std::string& value,
                     const std::vector<int16_t>& fields, std::string& foundKey,
                     std::string& foundPrimary, vmx::Record& record) {
    Handle* h = findHandle(handle);
    if (!h) return BadHandle;
    notScanning(*h);
    if (int16_t s = h->scope->writable(); s != Ok) return s;
    if (int16_t s = verify(*h); s != Ok) return s;
    const KeyLayout* layout = h->archive->key(key);
    Selection* selection = nullptr;
    if (!layout || !validUtf8(value) || h->archive->selection(fields, selection) != Ok)
        return BadArgument;
    return get(*h, *layout, *selection, mode, value, foundKey, foundPrimary, record);
}

int16_t VmxGetRange(int32_t handle, int16_t key, const std::string& from, const std::string& to,
                    int16_t field, const std::string& equals, std::vector<vmx::Entry>& entries) {
    entries.clear();
    Handle* h = findHandle(handle);
    if (!h) return BadHandle;
    notScanning(*h);
    if (int16_t s = h->scope->writable(); s != Ok) return s;
    if (int16_t s = verify(*h); s != Ok) return s;
    const Archive& archive = *h->archive;
    const KeyLayout* layout = archive.key(key);
    const auto plainText = [&](int16_t n) {
        if (n < 1 || static_cast<size_t>(n) > archive.fields.size()) return false;
        const FieldLayout& f = archive.fields[static_cast<size_t>(n - 1)];
        return f.kind == Kind::Text && f.arrayLength == 0;
    };
    if (!layout || !validUtf8(from) || !validUtf8(to) || !validUtf8(equals) ||
        (field != 0 && !plainText(field)))
        return BadArgument;
    std::vector<Row> rows;
    if (int16_t s = readRange(*h->archive, *layout, from, to, field - 1, equals, rows); s != Ok)
        return s;
    entries.reserve(rows.size());
    for (Row& row : rows)
        entries.push_back(
            {std::move(row.keyValue), std::move(row.primaryKey), std::move(row.record)});
    return Ok;
}

int16_t VmxScan(int32_t handle, const std::vector<int16_t>& fields,
                const std::function<void(const vmx::Record&)>& row) {
    Handle* h = findHandle(handle);
    if (!h) return BadHandle;
    notScanning(*h);
    if (int16_t s = h->scope->writable(); s != Ok) return s;
    if (int16_t s = verify(*h); s != Ok) return s;
    Selection* selection = nullptr;
    if (h->archive->selection(fields, selection) != Ok) return BadArgument;
    return readAll(*h->archive, *selection, row);
}

int16_t VmxWalkUpTo(int32_t handle, int16_t key, const std::string& prefix) {
    Handle* h = findHandle(handle);
    if (!h) return BadHandle;
    const KeyLayout* layout = h->archive->key(key);
    if (!layout || !validUtf8(prefix)) return BadArgument;
    endWalkAt(h->cursor, *layout, prefix);
    return Ok;
}

int16_t VmxBOF(int32_t handle, int16_t key) {
    Handle* h = findHandle(handle);
    if (!h) return BadHandle;
    if (!h->archive->key(key)) return BadArgument;
    rewind(h->cursor, key);
    return Ok;
}

namespace {

// Outside a transaction a write commits in one of its own rather than as a statement on its
// own: a failed folder sync at its start (the rollback of a journal another workstation left)
// then is the begin's, and one at its end the commit's, which is stored (StoredDiskError).
int16_t ownTransaction(Scope& scope, std::optional<AtomicWrite>& own) {
    if (scope.inTransaction) return Ok;
    own.emplace(scope);
    return own->status();
}

// The write of a record that may be there already (PutReplace, PutInsertOrReplace), under the
// write lock of the caller's transaction or of its own: the fields and, of the key columns,
// only those whose value changes, so that an index whose value stays is not rewritten; a
// record that is not there is inserted (or NotFound).
int16_t replaceRecord(Archive& archive, Scope& scope, const std::string& primaryKey,
                      const vmx::Record& record, int16_t mode, bool& updated) {
    updated = false;
    ChangedKeys changed = 0;
    bool there = true; // an archive without keys learns it from the update
    if (archive.keys.size() > 1) {
        sqlite3_stmt* query = nullptr;
        if (int16_t s = archive.keyColumns(query); s != Ok) return s;
        sqlite3_bind_text(query, 1, primaryKey.data(), static_cast<int>(primaryKey.size()),
                          SQLITE_STATIC);
        StatementUse use(query);
        const int rc = sqlite3_step(query);
        if (rc == SQLITE_ROW) {
            for (size_t k = 1; k < archive.keys.size(); ++k)
                if (!keyColumnHolds(query, static_cast<int>(k - 1), archive.keys[k], record))
                    changed |= k <= 64 ? ChangedKeys{1} << (k - 1) : AllKeys;
        } else if (rc == SQLITE_DONE) {
            there = false;
        } else {
            return scope.status(rc);
        }
    }
    if (there) {
        sqlite3_stmt* update = nullptr;
        if (int16_t s = archive.update(changed, update); s != Ok) return s;
        bindRecord(update, archive, primaryKey, record);
        StatementUse use(update);
        const int rc = sqlite3_step(update);
        if (rc != SQLITE_DONE) return scope.status(rc);
        if (sqlite3_changes(scope.connection()) > 0) {
            updated = true;
            return Ok;
        }
    }
    if (mode == PutReplace) return NotFound;
    sqlite3_stmt* insert = nullptr;
    if (int16_t s = archive.statement(Write::Insert, insert); s != Ok) return s;
    bindRecord(insert, archive, primaryKey, record);
    StatementUse use(insert);
    const int rc = sqlite3_step(insert);
    return rc == SQLITE_DONE ? Ok : scope.status(rc);
}

// A rewrite in the write transaction open now: run unless the file holds the record already.
// lookedUp is the record's insertion order when the handle found it just before, else 0.
int16_t rewrite(Archive& archive, Scope& scope, const std::string& primaryKey,
                const vmx::Record& record, int16_t mode, int64_t lookedUp, bool& updated) {
    Archive::Known* known = knownUnder(archive, scope, primaryKey);
    if (known && known->record == record) {
        if (lookedUp) known->id = lookedUp;
        updated = true;
        return Ok;
    }
    const int64_t knownId = known ? known->id : 0;
    const int16_t status = replaceRecord(archive, scope, primaryKey, record, mode, updated);
    if (status == Ok)
        // An update keeps the record's insertion order; an insert gives one not known here.
        keepKnown(archive, scope, primaryKey, record, lookedUp ? lookedUp : updated ? knownId : 0);
    else
        archive.known.erase(primaryKey);
    return status;
}

} // namespace

int16_t VmxPut(int32_t handle, const std::string& primaryKey, const vmx::Record& record,
               int16_t mode) {
    Handle* h = findHandle(handle);
    if (!h) return BadHandle;
    if (int16_t s = verify(*h); s != Ok) return s;
    Archive& archive = *h->archive;
    if (mode != PutInsertOrReplace && mode != PutInsert && mode != PutReplace) return BadArgument;
    if (!fitsArchive(archive, record) || !validUtf8(primaryKey) ||
        utf8Length(primaryKey) > static_cast<size_t>(archive.keyLength))
        return BadArgument;
    Scope& scope = *h->scope;
    if (int16_t s = scope.writable(); s != Ok) return s;
    // The record this handle found under that key in this transaction, untouched since.
    const bool found = h->lookedUp.primaryKey == primaryKey && current(h->lookedUp, *h);
    ++archive.generation;
    if (mode == PutInsert) {
        std::optional<AtomicWrite> own;
        if (int16_t s = ownTransaction(scope, own); s != Ok) return s;
        sqlite3_stmt* statement = nullptr;
        if (int16_t s = archive.statement(Write::Insert, statement); s != Ok) return s;
        bindRecord(statement, archive, primaryKey, record);
        StatementUse use(statement);
        const int rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE) return scope.status(rc);
        return own ? own->commit() : int16_t{Ok};
    }
    bool updated = false;
    // Outside a transaction the lookup and the write are one commit under one lock.
    if (scope.inTransaction) {
        const int16_t status =
            rewrite(archive, scope, primaryKey, record, mode, found ? h->lookedUp.id : 0, updated);
        if (status == Ok && updated && found && readsBackAsGiven(record))
            h->rewritten = {primaryKey, h->lookedUp.id, archive.generation, scope.generation,
                            record};
        return status;
    }
    AtomicWrite write(scope);
    if (write.status() != Ok) return write.status();
    const int16_t status =
        rewrite(archive, scope, primaryKey, record, mode, found ? h->lookedUp.id : 0, updated);
    return status == Ok ? write.commit() : status;
}

int16_t VmxDelete(int32_t handle, const std::string& primaryKey) {
    Handle* h = findHandle(handle);
    if (!h) return BadHandle;
    if (int16_t s = verify(*h); s != Ok) return s;
    if (!validUtf8(primaryKey)) return BadArgument;
    if (int16_t s = h->scope->writable(); s != Ok) return s;
    std::optional<AtomicWrite> own;
    if (int16_t s = ownTransaction(*h->scope, own); s != Ok) return s;
    sqlite3_stmt* statement = nullptr;
    if (int16_t s = h->archive->statement(Write::Delete, statement); s != Ok) return s;
    ++h->archive->generation;
    h->archive->known.erase(primaryKey);
    sqlite3_bind_text(statement, 1, primaryKey.data(), static_cast<int>(primaryKey.size()),
                      SQLITE_STATIC);
    StatementUse use(statement);
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) return h->scope->status(rc);
    if (sqlite3_changes(h->scope->connection()) == 0) return NotFound;
    return own ? own->commit() : int16_t{Ok};
}

// Each write commits with a synced journal before it answers; nothing waits in memory.
int16_t VmxFlush(int32_t handle) {
    return findHandle(handle) ? Ok : BadHandle;
}

int16_t VmxLock(int32_t handle, const std::string& primaryKey) {
    Handle* h = findHandle(handle);
    if (!h) return BadHandle;
    int16_t status = h->locks.lock(h->scope->path + ".lck", h->archive->code, primaryKey);
    if (status == Ok) ++h->scope->generation; // the holder may have written: read afresh
    return status;
}

int16_t VmxUnlock(int32_t handle, const std::string& primaryKey) {
    Handle* h = findHandle(handle);
    if (!h) return BadHandle;
    return h->locks.unlock(h->archive->code, primaryKey);
}

int16_t VmxCreate(const std::string& name, int16_t keyLength, int16_t option, int16_t, int16_t,
                  const std::string& descriptor) {
    auto parsed = parseArchiveName(name);
    if (!parsed || keyLength < 1 || !parseDescriptor(descriptor)) return BadArgument;
    Scope* scope = nullptr;
    if (int16_t s = acquireScope(*parsed, true, scope); s != Ok) return s;
    int16_t status = createArchive(*scope, parsed->code, keyLength, option, descriptor);
    releaseScope(scope);
    return status;
}

int16_t VmxKill(const std::string& name) {
    auto parsed = parseArchiveName(name);
    if (!parsed) return BadArgument;
    Scope* scope = nullptr;
    if (int16_t s = acquireScope(*parsed, false, scope); s != Ok) return s;
    int16_t status = InUse;
    auto found = scope->archives.find(parsed->code);
    if (found == scope->archives.end() || found->second->handles == 0) {
        if (found != scope->archives.end()) scope->archives.erase(found);
        status = dropArchive(*scope, parsed->code);
        if (stored(status)) removeIfEmpty(*scope);
    }
    releaseScope(scope);
    return status;
}
