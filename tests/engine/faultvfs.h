// A file layer of SQLite's for tests, registered over the default one before any connection
// opens (the engine's journal layer then sits over it, so it sees the calls that reach the
// system): it passes every call through, and fails the Nth call of one kind once it is armed.
// With it a sweep runs one whole save for every N until a save meets no failure.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace faultvfs {

enum class Call { Write, Sync, Lock, Unlock, Read, Truncate, FileSize, Open, Delete };
inline constexpr Call kCalls[] = {Call::Write,    Call::Sync, Call::Lock,
                                  Call::Unlock,   Call::Read, Call::Truncate,
                                  Call::FileSize, Call::Open, Call::Delete};
const char* name(Call call);

// The answers a failed call of the kind gets from the system's layer.
std::vector<int> failures(Call call);

// From now on the nth call of the kind (1: the next) answers code; calls are counted afresh.
void arm(Call call, int nth, int code);
void disarm();
// Whether the armed call was reached and failed.
bool fired();

// Called before every call with its kind and whether it is on a transaction's journal (a
// removal: false); its answer, when not SQLITE_OK, is the call's. Empty: none.
using Observer = std::function<int(Call call, bool journal)>;
void observe(Observer observer);
// As observe, with the path of the file the call is on as SQLite named it ("" for one without
// a name; for an open or a removal, the path opened or removed), after the observer.
using FileObserver = std::function<int(Call call, const std::string& path)>;
void observeFiles(FileObserver observer);

// The state of every database of a folder: its integrity check and its rows, table by table.
struct Snapshot {
    std::map<std::string, std::string> integrity; // by file: "ok" when whole
    std::map<std::string, std::string> rows;      // by file and table
    bool operator==(const Snapshot&) const = default;
};
Snapshot snapshot(const std::string& folder);
// The tables whose rows differ, "file/table" each.
std::vector<std::string> differences(const Snapshot& before, const Snapshot& after);

// Overwrites a leaf page of the table in the middle of it, behind every connection's back, so
// that reading through the table fails there (SQLite finds the page damaged) while the records
// before it stay readable; the change counter moves, so that a connection kept open reads the
// pages again.
void damageTable(const std::string& database, const std::string& table);

struct Save {
    std::function<bool()> run; // one whole save: true when the program reported it done
    // After a save reported failed, with the code that failed and the saves done before: what
    // the user was shown, and what the program reads back (the saves done, nothing more).
    std::function<void(int code, int done)> failed;
    // After a save reported done: the saves done so far are all there, once each.
    std::function<void(int done)> passed;
};

struct Sweep {
    int points = 0;  // saves run with a failure armed that was reached
    int done = 0;    // saves reported done
    int refused = 0; // saves reported failed
};

// For each kind of call and each answer the system's layer gives when it fails (a full disk
// only on a write), runs the save failing its 1st, 2nd, ... call of that kind until one meets
// no failure; after every failed save the folder's databases must be whole and as before it.
// Its size is the save's own number of calls.
Sweep sweep(const std::string& folder, const Save& save);

// The lookups of a save as they meet a failing disk. Before each run another connection changes
// every database of the folder, as another workstation's save does, so that the save reads what
// it looks up from the files, not from its cache. For each kind of call a lookup makes (the lock
// it takes, the size and the pages it reads), runs the save failing its 1st, 2nd, ... call of
// that kind until one meets no failure; after each run, checked gets the save's answer (true:
// reported done). Answers the runs that met their failure.
int sweepReads(const std::string& folder, const std::function<bool()>& run,
               const std::function<void(bool done)>& checked);

} // namespace faultvfs
