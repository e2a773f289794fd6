// A set of files of one folder that belong together (a saved invoice, a working copy, the
// certification's entries), put in place together: after a kill or a failure at any instant
// the set reads as it was or as it was written, never as a mix of the two.
//
// How: every file is written under a temporary name of this save's own (name.<tag>.tmp, the
// tag naming the workstation, the process and a random number), and all are synced; then an
// empty marker (first-name.insieme.<tag>) is made, which is the commit; then the files are
// renamed into place and the marker removed. Whoever comes next to the set (a save or a load,
// under the set's lock, first-name.insieme.lck) finishes the renames of a marker it finds and
// removes every temporary of the set that no marker names. The file names and contents are
// those of the set alone; what the mechanism adds sits beside them under names that no reader
// of the set looks for. The syncs are the files' own, as a QSaveFile makes for one file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

// Holds the set's lock (waiting for another workstation's save of it) after finishing or
// dropping what a kill left of a save of it. A load reads the set while holding one.
class BloccoInsieme {
public:
    // The paths of the set's files, all in one folder; the first names the set.
    explicit BloccoInsieme(const QStringList& percorsi);
    ~BloccoInsieme();
    BloccoInsieme(const BloccoInsieme&) = delete;
    BloccoInsieme& operator=(const BloccoInsieme&) = delete;

private:
    int descrittore_ = -1;
};

// Puts the files (path and contents) in place together. "" when done, else the system's
// text of the failure: the set is then as it was, or (when the commit was made) becomes the
// new one at the next save or load.
QString scriviinsieme(const std::vector<std::pair<QString, QByteArray>>& file);

// The first files of the folder's sets that a killed save left committed but not yet in
// place (their markers), for a listing of the saved sets to finish them first (a BloccoInsieme
// of each).
QStringList insiemisospesi(const QString& cartella);

// Test hook: called after each step of putting a set in place (each temporary synced, the
// marker made, each rename, the marker removed), numbered from 1; a test kills the process
// there.
void impostapassoinsieme(std::function<void(int)> passo);
