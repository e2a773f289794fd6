#include "engine/journal.h"

#include "engine/announce.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>

namespace vmx::detail {

namespace {

// Bytes handed to the file in one write at most: the default layer takes writes of less than
// 128 KiB (it cuts a longer one's length to its low 17 bits). Gathered bytes go once they fill
// one, so that a large transaction holds no more.
constexpr size_t kChunk = size_t{1} << 16;

// One layer over one file layer of SQLite's (the default of when it was made).
struct Layer {
    sqlite3_vfs vfs{};
    sqlite3_vfs* under = nullptr;
    std::string name;
};

sqlite3_vfs* under(sqlite3_vfs* vfs) {
    return static_cast<Layer*>(vfs->pAppData)->under;
}

// The last failed call's answer and its system error, and how many have failed.
struct Failure {
    int rc = SQLITE_OK;
    int error = 0;
};
thread_local Failure lastFailure;
thread_local unsigned failures = 0;

void failed(int rc, int error) {
    lastFailure = {rc, error};
    ++failures;
}

// A file call's answer, the system error of an I/O error kept: the one the layer below stored
// in the file. The other failures (a full disk told as such, a lock taken elsewhere) leave the
// file's an older one. A short read is no failure: SQLite reads past the end and fills with
// zeros.
int noted(const sqlite3_io_methods* methods, sqlite3_file* file, int rc) {
    if ((rc & 0xff) != SQLITE_IOERR || rc == SQLITE_IOERR_SHORT_READ) return rc;
    int error = 0;
    if (methods->xFileControl(file, SQLITE_FCNTL_LAST_ERRNO, &error) != SQLITE_OK) error = 0;
    failed(rc, error);
    return rc;
}

// The errno of the last open on this thread that was to create its file. When such an open
// fails SQLite tries the file again read-only, and the system's last error is then that one's
// (the file is not there): a journal a full disk could not create would read as one not found.
thread_local int creationError = 0;

using OpenCall = int (*)(const char*, int, int);
OpenCall systemOpen = nullptr;

int openNoted(const char* path, int flags, int mode) {
    const int fd = systemOpen(path, flags, mode);
    if (fd < 0 && (flags & O_CREAT)) creationError = errno;
    return fd;
}

// Whether a lock call of SQLite's on this thread failed with ENOLCK since lockCall last asked:
// SQLite takes ENOLCK for a lock held elsewhere and waits, where the share keeps no locks.
thread_local bool noLocks = false;

using FcntlCall = int (*)(int, int, ...);
FcntlCall systemFcntl = nullptr;

int fcntlNoted(int fd, int command, ...) {
    va_list arguments;
    va_start(arguments, command);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    const int rc = systemFcntl(fd, command, argument);
    if (rc != 0 && errno == ENOLCK &&
        (command == F_SETLK || command == F_SETLKW || command == F_GETLK))
        noLocks = true;
    return rc;
}

// SQLite's system layer opens and locks through openNoted and fcntlNoted from now on, for
// every connection.
void noteCreations() {
    sqlite3_vfs* system = sqlite3_vfs_find("unix");
    if (systemOpen || !system || system->iVersion < 3 || !system->xSetSystemCall) return;
    const auto current = reinterpret_cast<OpenCall>(system->xGetSystemCall(system, "open"));
    if (!current) return;
    systemOpen = current;
    if (system->xSetSystemCall(system, "open", reinterpret_cast<sqlite3_syscall_ptr>(openNoted)) !=
        SQLITE_OK)
        systemOpen = nullptr;
    const auto fcntlNow = reinterpret_cast<FcntlCall>(system->xGetSystemCall(system, "fcntl"));
    if (!fcntlNow) return;
    systemFcntl = fcntlNow;
    if (system->xSetSystemCall(system, "fcntl",
                               reinterpret_cast<sqlite3_syscall_ptr>(fcntlNoted)) != SQLITE_OK)
        systemFcntl = nullptr;
}

// A failed open's answer, its system error kept: the creation's when it was to create.
int openFailed(int rc) {
    failed(rc, creationError != 0 ? creationError : errno);
    return rc;
}

// The system's error of an fsync of the folder that holds the file at path; 0 when it went
// through. SQLite's own folder sync is an fdatasync, which a filesystem may answer before the
// folder's entries (a journal's name, its removal) are on disk: an fdatasync promises a file's
// data, and of its metadata only what reading the data needs.
int syncFolderOf(const char* path) {
    const std::string file(path);
    const size_t slash = file.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : file.substr(0, slash ? slash : 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno != 0 ? errno : EIO;
    const int error = ::fsync(fd) != 0 ? (errno != 0 ? errno : EIO) : 0;
    ::close(fd);
    return error;
}

// A rollback journal open through the layer: the writes not yet handed to the file are one
// contiguous stretch of it, from start on. The underlying file follows in the same memory.
struct Journal {
    sqlite3_file base; // the layer's methods
    sqlite3_file* real = nullptr;
    std::string pending;
    sqlite3_int64 start = 0;
    // The answer of the first handing over that failed. SQLite took the writes gathered as
    // done: a journal that lost them must fail every later call, or a rollback would find it
    // short and leave the connection's cache with the changes it was to undo.
    int failed = SQLITE_OK;
    // The journal made by this open: its name goes on disk with its folder's sync after its
    // first sync, before SQLite writes the database on its word. Empty once done.
    std::string created;
    std::string database; // whose journal it is, where this process announces its locks
};

constexpr size_t kRealOffset = (sizeof(Journal) + 7) / 8 * 8;

Journal& journal(sqlite3_file* file) {
    return *reinterpret_cast<Journal*>(file);
}

// The database a journal or super-journal named name belongs to ("2026AB.db-journal",
// "2026AB.db-mj0A1B2C3D").
std::string databaseOf(const std::string& name) {
    for (const char* suffix : {"-journal", "-mj"})
        if (const size_t at = name.rfind(suffix); at != std::string::npos)
            return name.substr(0, at);
    return name;
}

// Before a write of the database, of its journal or a journal's removal by this process: where
// its writer's announcement is no longer its own (another workstation took it for stale while
// this one was stopped), the file may be another's transaction's now, and the call is refused
// as rc, its error telling why (announce.h).
int fenced(const std::string& database, int rc) {
    const int error = writerFence(database);
    if (error == 0) return SQLITE_OK;
    failed(rc, error);
    return rc;
}

// Kept until the status of the call is asked: the rollback's refused writes that follow tell
// only that the lock was taken over.
thread_local bool writtenAfterTakeOver = false;

// After a write of a database (its sync, a journal's removal) that returned rc: refused as
// refused where the writer's announcement was taken over while it was in flight.
int afterFenced(const std::string& database, int rc, int refused) {
    if (writerFence(database) != kTakenOver) return rc;
    writtenAfterTakeOver = true;
    failed(refused, kWrittenAfterTakeOver);
    return refused;
}

int flush(Journal& j) {
    if (j.failed != SQLITE_OK) return j.failed;
    if (!j.pending.empty() && announcing())
        if (const int rc = fenced(j.database, SQLITE_IOERR_WRITE); rc != SQLITE_OK) {
            j.pending.clear();
            j.failed = rc;
            return rc;
        }
    int rc = SQLITE_OK;
    for (size_t done = 0; done < j.pending.size() && rc == SQLITE_OK; done += kChunk) {
        const size_t size = std::min(kChunk, j.pending.size() - done);
        rc = noted(j.real->pMethods, j.real,
                   j.real->pMethods->xWrite(j.real, j.pending.data() + done, static_cast<int>(size),
                                            j.start + static_cast<sqlite3_int64>(done)));
    }
    j.pending.clear();
    j.failed = rc;
    return rc;
}

// The gathering buffer of the journal closed last, kept for the next one (the engine is used
// from one thread; another thread gets one of its own).
thread_local std::string spare;

int journalClose(sqlite3_file* file) {
    Journal& j = journal(file);
    const int flushed = flush(j);
    const int closed = j.real->pMethods->xClose(j.real);
    if (j.pending.capacity() > spare.capacity()) spare.swap(j.pending);
    j.~Journal();
    return flushed != SQLITE_OK ? flushed : closed;
}

int journalRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    Journal& j = journal(file);
    if (int rc = flush(j); rc != SQLITE_OK) return rc;
    return noted(j.real->pMethods, j.real, j.real->pMethods->xRead(j.real, buffer, amount, offset));
}

int journalWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    Journal& j = journal(file);
    if (j.failed != SQLITE_OK) return j.failed;
    const auto* bytes = static_cast<const char*>(buffer);
    try {
        if (!j.pending.empty() &&
            offset == j.start + static_cast<sqlite3_int64>(j.pending.size())) {
            j.pending.append(bytes, static_cast<size_t>(amount));
        } else {
            if (int rc = flush(j); rc != SQLITE_OK) return rc;
            j.start = offset;
            j.pending.assign(bytes, static_cast<size_t>(amount));
        }
    } catch (const std::bad_alloc&) {
        // Nothing to gather into: what was gathered goes first, then this write as it is.
        if (int rc = flush(j); rc != SQLITE_OK) return rc;
        return noted(j.real->pMethods, j.real,
                     j.real->pMethods->xWrite(j.real, buffer, amount, offset));
    }
    return j.pending.size() >= kChunk ? flush(j) : SQLITE_OK;
}

int journalTruncate(sqlite3_file* file, sqlite3_int64 size) {
    Journal& j = journal(file);
    if (int rc = flush(j); rc != SQLITE_OK) return rc;
    if (announcing())
        if (const int rc = fenced(j.database, SQLITE_IOERR_TRUNCATE); rc != SQLITE_OK) return rc;
    return noted(j.real->pMethods, j.real, j.real->pMethods->xTruncate(j.real, size));
}

int journalSync(sqlite3_file* file, int flags) {
    Journal& j = journal(file);
    if (int rc = flush(j); rc != SQLITE_OK) return rc;
    if (announcing())
        if (const int rc = fenced(j.database, SQLITE_IOERR_FSYNC); rc != SQLITE_OK) return rc;
    const int rc = noted(j.real->pMethods, j.real, j.real->pMethods->xSync(j.real, flags));
    if (rc != SQLITE_OK || j.created.empty()) return rc;
    // A journal whose name a power cut can take undoes nothing: the database would be left
    // half written. Told as its own sync's failure, which rolls the transaction back, not as the
    // folder sync that ends a commit, which the engine takes as stored.
    if (const int error = syncFolderOf(j.created.c_str()); error != 0) {
        failed(SQLITE_IOERR_FSYNC, error);
        return SQLITE_IOERR_FSYNC;
    }
    j.created.clear();
    return SQLITE_OK;
}

int journalFileSize(sqlite3_file* file, sqlite3_int64* size) {
    Journal& j = journal(file);
    if (int rc = flush(j); rc != SQLITE_OK) return rc;
    return noted(j.real->pMethods, j.real, j.real->pMethods->xFileSize(j.real, size));
}

int journalLock(sqlite3_file* file, int level) {
    Journal& j = journal(file);
    return j.real->pMethods->xLock(j.real, level);
}

int journalUnlock(sqlite3_file* file, int level) {
    Journal& j = journal(file);
    return j.real->pMethods->xUnlock(j.real, level);
}

int journalReserved(sqlite3_file* file, int* out) {
    Journal& j = journal(file);
    return j.real->pMethods->xCheckReservedLock(j.real, out);
}

int journalControl(sqlite3_file* file, int op, void* argument) {
    Journal& j = journal(file);
    if (int rc = flush(j); rc != SQLITE_OK) return rc;
    return j.real->pMethods->xFileControl(j.real, op, argument);
}

int journalSector(sqlite3_file* file) {
    Journal& j = journal(file);
    return j.real->pMethods->xSectorSize(j.real);
}

int journalCharacteristics(sqlite3_file* file) {
    Journal& j = journal(file);
    return j.real->pMethods->xDeviceCharacteristics(j.real);
}

// Version 1: a journal is neither shared memory nor memory-mapped.
const sqlite3_io_methods journalMethods = [] {
    sqlite3_io_methods m{};
    m.iVersion = 1;
    m.xClose = journalClose;
    m.xRead = journalRead;
    m.xWrite = journalWrite;
    m.xTruncate = journalTruncate;
    m.xSync = journalSync;
    m.xFileSize = journalFileSize;
    m.xLock = journalLock;
    m.xUnlock = journalUnlock;
    m.xCheckReservedLock = journalReserved;
    m.xFileControl = journalControl;
    m.xSectorSize = journalSector;
    m.xDeviceCharacteristics = journalCharacteristics;
    return m;
}();

// Every other file is the underlying layer's own, in the same memory, with its methods but for
// the calls whose failures the layer keeps: a copy of the table, the original beside it.
struct Methods {
    sqlite3_io_methods methods; // first: the file's pMethods points here
    const sqlite3_io_methods* under = nullptr;
};

const sqlite3_io_methods* original(sqlite3_file* file) {
    return reinterpret_cast<const Methods*>(file->pMethods)->under;
}

// A call through the original table, its failure kept.
template <auto Method, typename... Arguments>
int watchedCall(sqlite3_file* file, Arguments... arguments) {
    const sqlite3_io_methods* m = original(file);
    return noted(m, file, (m->*Method)(file, arguments...));
}

// The database files open through the layer, by file: the path of each, whose writer's
// announcement tells whether a journal beside it is another workstation's at work.
std::map<const sqlite3_file*, std::string>& databases() {
    static auto* const files = new std::map<const sqlite3_file*, std::string>;
    return *files;
}

// A write of a database file, or its truncation or sync, through the original table: fenced
// as a journal's are.
template <auto Method, int Refused, typename... Arguments>
int fencedCall(sqlite3_file* file, Arguments... arguments) {
    if (!announcing()) return watchedCall<Method>(file, arguments...);
    const auto found = databases().find(file);
    if (found == databases().end()) return watchedCall<Method>(file, arguments...);
    if (const int rc = fenced(found->second, Refused); rc != SQLITE_OK) return rc;
    return afterFenced(found->second, watchedCall<Method>(file, arguments...), Refused);
}

// A lock the share refused for want of locks is no lock held elsewhere: told at once, as the
// disk's error ENOLCK, rather than waited for.
int lockCall(sqlite3_file* file, int level) {
    const sqlite3_io_methods* m = original(file);
    noLocks = false;
    const int rc = m->xLock(file, level);
    if (rc != SQLITE_BUSY || !noLocks) return noted(m, file, rc);
    failed(SQLITE_IOERR_LOCK, ENOLCK);
    return SQLITE_IOERR_LOCK;
}

// Whether the journal at path holds what SQLite writes before it changes the database (its
// header, on disk once the journal is synced): 0, or the disk's error. One that is not there
// (committed) holds nothing.
int journalWritten(const std::string& path, bool& written) {
    written = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? 0 : errno != 0 ? errno : EIO;
    char first = 0;
    const ssize_t n = ::pread(fd, &first, 1, 0);
    const int error = n < 0 ? (errno != 0 ? errno : EIO) : 0;
    ::close(fd);
    written = n == 1 && first != 0;
    return error;
}

// SQLite rolls a journal back when no connection holds the database's reserved lock. Where
// the share's locks are each workstation's own, that is also a journal another workstation is
// writing: a writer announced and alive holds it all the same.
int reservedCall(sqlite3_file* file, int* out) {
    const sqlite3_io_methods* m = original(file);
    const int rc = noted(m, file, m->xCheckReservedLock(file, out));
    if (rc != SQLITE_OK || *out) return rc;
    const auto found = databases().find(file);
    if (found == databases().end()) return rc;
    // A live writer whose journal is written may be writing the database now: a read would
    // find half its transaction there. Waited for as a lock held elsewhere is, within the
    // bound; then refused as another workstation's writing.
    const auto until = std::chrono::steady_clock::now() + staleBound();
    for (;;) {
        bool live = false;
        // An announcement the disk does not let be read is the disk's error, not a journal free
        // to roll back.
        int error = announcedWriter(writerAnnouncement(found->second), live);
        if (error == 0 && !live) return rc;
        bool written = false;
        if (error == 0) error = journalWritten(found->second + "-journal", written);
        if (error == 0 && !written) {
            *out = 1;
            return rc;
        }
        if (error == 0 && std::chrono::steady_clock::now() >= until) error = kTakenOver;
        if (error != 0) {
            failed(SQLITE_IOERR_CHECKRESERVEDLOCK, error);
            return SQLITE_IOERR_CHECKRESERVEDLOCK;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int closeCall(sqlite3_file* file) {
    const sqlite3_io_methods* m = original(file);
    databases().erase(file);
    return m->xClose(file);
}

// One copy for each table of the layer below, made once and never freed: files still open at
// the exit, closed by other static destructors, go on calling through it.
const sqlite3_io_methods* watched(const sqlite3_io_methods* methods) {
    static auto* const guard = new std::mutex;
    static auto* const copies = new std::map<const sqlite3_io_methods*, std::unique_ptr<Methods>>;
    const std::lock_guard<std::mutex> lock(*guard);
    auto& copy = (*copies)[methods];
    if (!copy) {
        copy = std::make_unique<Methods>();
        copy->methods = *methods;
        copy->under = methods;
        using M = sqlite3_io_methods;
        copy->methods.xRead = watchedCall<&M::xRead, void*, int, sqlite3_int64>;
        copy->methods.xWrite =
            fencedCall<&M::xWrite, SQLITE_IOERR_WRITE, const void*, int, sqlite3_int64>;
        copy->methods.xTruncate = fencedCall<&M::xTruncate, SQLITE_IOERR_TRUNCATE, sqlite3_int64>;
        copy->methods.xSync = fencedCall<&M::xSync, SQLITE_IOERR_FSYNC, int>;
        copy->methods.xFileSize = watchedCall<&M::xFileSize, sqlite3_int64*>;
        copy->methods.xLock = lockCall;
        copy->methods.xUnlock = watchedCall<&M::xUnlock, int>;
        copy->methods.xCheckReservedLock = reservedCall;
        copy->methods.xClose = closeCall;
    }
    return &copy->methods;
}

int layerOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
              int* outFlags) {
    sqlite3_vfs* below = under(vfs);
    creationError = 0;
    if (!(flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL))) {
        const int rc = below->xOpen(below, name, file, flags, outFlags);
        if (file->pMethods) file->pMethods = watched(file->pMethods);
        if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && name) databases()[file] = name;
        return rc == SQLITE_OK ? rc : openFailed(rc);
    }
    auto* real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
    real->pMethods = nullptr;
    const int rc = below->xOpen(below, name, real, flags, outFlags);
    if (rc != SQLITE_OK) {
        file->pMethods = nullptr;
        return openFailed(rc);
    }
    auto* j = new (file) Journal{};
    j->base.pMethods = &journalMethods;
    j->real = real;
    j->pending.swap(spare);
    if ((flags & SQLITE_OPEN_CREATE) && name) j->created = name;
    if (name && announcing()) j->database = databaseOf(name);
    return SQLITE_OK;
}

// A removal's error, or its folder's sync's, is the call's just made. The removal of a journal
// is what commits its transaction (or a spanning one's, for a super-journal): asked with the
// folder's sync, the answer waits for an fsync of the folder, and a folder that cannot be
// opened for it fails the sync rather than pass for synced, as SQLite's default takes it.
int layerDelete(sqlite3_vfs* vfs, const char* name, int syncDirectory) {
    // The journal by that name may be another workstation's now.
    if (announcing())
        if (const int refused = fenced(databaseOf(name), SQLITE_IOERR_DELETE); refused != SQLITE_OK)
            return refused;
    int rc = under(vfs)->xDelete(under(vfs), name, 0);
    if ((rc & 0xff) == SQLITE_IOERR && rc != SQLITE_IOERR_DELETE_NOENT) failed(rc, errno);
    if (announcing()) rc = afterFenced(databaseOf(name), rc, SQLITE_IOERR_DELETE);
    if (rc != SQLITE_OK || !(syncDirectory & 1)) return rc;
    if (const int error = syncFolderOf(name); error != 0) {
        rc = SQLITE_IOERR_DIR_FSYNC;
        failed(rc, error);
    }
    return rc;
}
int layerAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return under(vfs)->xAccess(under(vfs), name, flags, out);
}
// The default layer looks at the file's status (is it a link?): a refusal is the disk's.
int layerFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    const int rc = under(vfs)->xFullPathname(under(vfs), name, size, out);
    if (rc != SQLITE_OK && rc != SQLITE_OK_SYMLINK) failed(rc, errno);
    return rc;
}
void* layerDlOpen(sqlite3_vfs* vfs, const char* name) {
    return under(vfs)->xDlOpen(under(vfs), name);
}
void layerDlError(sqlite3_vfs* vfs, int size, char* out) {
    under(vfs)->xDlError(under(vfs), size, out);
}
void (*layerDlSym(sqlite3_vfs* vfs, void* library, const char* symbol))(void) {
    return under(vfs)->xDlSym(under(vfs), library, symbol);
}
void layerDlClose(sqlite3_vfs* vfs, void* library) {
    under(vfs)->xDlClose(under(vfs), library);
}
int layerRandomness(sqlite3_vfs* vfs, int size, char* out) {
    return under(vfs)->xRandomness(under(vfs), size, out);
}
int layerSleep(sqlite3_vfs* vfs, int microseconds) {
    return under(vfs)->xSleep(under(vfs), microseconds);
}
int layerCurrentTime(sqlite3_vfs* vfs, double* out) {
    return under(vfs)->xCurrentTime(under(vfs), out);
}
int layerLastError(sqlite3_vfs* vfs, int size, char* out) {
    return under(vfs)->xGetLastError(under(vfs), size, out);
}
int layerCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return under(vfs)->xCurrentTimeInt64(under(vfs), out);
}

} // namespace

void noteFailedCall(int error) {
    failed(SQLITE_IOERR, error);
}

int lastSystemError(int rc) {
    return lastFailure.rc == rc ? lastFailure.error : 0;
}

unsigned failedCalls() {
    return failures;
}

int lastFailedError() {
    return lastFailure.error;
}

bool takeWrittenAfterTakeOver() {
    return std::exchange(writtenAfterTakeOver, false);
}

const char* journalLayer() {
    static std::map<sqlite3_vfs*, std::unique_ptr<Layer>> layers; // by the layer below
    sqlite3_vfs* below = sqlite3_vfs_find(nullptr);
    if (!below) return nullptr;
    noteCreations();
    for (const auto& [over, layer] : layers)
        if (over == below || &layer->vfs == below) return layer->name.c_str();
    auto layer = std::make_unique<Layer>();
    layer->under = below;
    layer->name = std::string("vmx-journal-") + below->zName;
    sqlite3_vfs& v = layer->vfs;
    v.iVersion = below->iVersion >= 2 && below->xCurrentTimeInt64 ? 2 : 1;
    v.szOsFile = static_cast<int>(kRealOffset) + below->szOsFile;
    v.mxPathname = below->mxPathname;
    v.zName = layer->name.c_str();
    v.pAppData = layer.get();
    v.xOpen = layerOpen;
    v.xDelete = layerDelete;
    v.xAccess = layerAccess;
    v.xFullPathname = layerFullPathname;
    v.xDlOpen = layerDlOpen;
    v.xDlError = layerDlError;
    v.xDlSym = layerDlSym;
    v.xDlClose = layerDlClose;
    v.xRandomness = layerRandomness;
    v.xSleep = layerSleep;
    v.xCurrentTime = layerCurrentTime;
    v.xGetLastError = layerLastError;
    if (v.iVersion >= 2) v.xCurrentTimeInt64 = layerCurrentTimeInt64;
    if (sqlite3_vfs_register(&v, 0) != SQLITE_OK) return nullptr;
    return layers.emplace(below, std::move(layer)).first->second->name.c_str();
}

} // namespace vmx::detail
