// A set of files of one folder that belong together (a saved invoice, a working copy, the
// certification's entries), put in place together: after a kill, a failure or a power cut at
// any instant the set reads as it was or as it was written, never as a mix of the two.
//
// How: every file is written under a temporary name of this save's own (name.<tag>.tmp, the
// tag naming the workstation, the process and a random number), and all are synced; then an
// empty marker (first-name.insieme.<tag>) is made and the folder synced, which is the commit;
// then the files are renamed into place, the folder synced again and the marker removed.
// Whoever comes next to the set (a save or a load, under the set's lock,
// first-name.insieme.lck) finishes the renames of a marker it finds and removes the temporaries
// of the set that no marker names and no save can still be writing (scrittoreassente). A load that
// cannot finish them reads the committed set through its temporaries; a save that cannot is
// refused, so that no two commits of the set stand at once. Nothing is removed beside the set but
// what carries a save's tag.
#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Holds the set's lock after finishing or dropping what a kill left of a save of it. The wait
// for another's hold (another workstation, or another program or window of this one) is
// bounded, under a wait cursor: past it the user is asked whether to go on waiting, and a no
// ends the wait with the refusal. A load reads the set while holding one, and shows no message
// meanwhile.
class BloccoInsieme {
public:
    enum class Uso { Lettura, Scrittura };
    // The paths of the set's files, all in one folder; the first names the set. Where the lock
    // file cannot be made (a read-only folder) a read takes a shared lock on the one there, or
    // goes unguarded where there is none; a write is then refused.
    explicit BloccoInsieme(const QStringList& percorsi, Uso uso = Uso::Lettura);
    ~BloccoInsieme();
    BloccoInsieme(const BloccoInsieme&) = delete;
    BloccoInsieme& operator=(const BloccoInsieme&) = delete;

    // "" when the set can be read (or written) whole; else why not, for the user.
    const QString& errore() const { return errore_; }
    // Whether the user would not wait for another's hold of the lock.
    bool rinunciato() const { return rinunciato_; }
    // Where the set's i-th file is read: its own path, or the committed temporary that could
    // not be put in its place.
    QString file(qsizetype i) const { return lettura_.value(i); }

private:
    QString prendi(const QString& lck, Uso uso);

    int descrittore_ = -1;
    QStringList lettura_;
    QString errore_;
    bool rinunciato_ = false;
};

// Puts the files (path and contents) in place together. "" when done (the set is on the disk,
// or committed there and put in place by the next comer), else the failure for the user: the
// set is then as it was. When the disk reports an error once the set is committed (a rename,
// the folder's sync after), the set is saved and the disk's warning naming its first file is
// shown (avvisosalvato, style 48, "Attenzione"), as salvafile() does for a single file.
QString scriviinsieme(const std::vector<std::pair<QString, QByteArray>>& file);

// Whether the set is saved (its first file is there, or committed and read through its
// temporary), once what a kill left of a save of it is finished or dropped. nullopt when that
// cannot be told, with why for the user in errore: the user would not wait for the set's lock,
// or the set cannot be read.
std::optional<bool> insiemesalvato(const QStringList& percorsi, QString& errore);
// Before a window saves the set: true when the save may go on, the set not saved yet or the user
// agreeing to overwrite it; false when the user says no, or when insiemesalvato cannot tell
// (its refusal shown, "the data were not saved").
bool salvataggioconfermato(const QStringList& percorsi);

// The first files of the folder's sets that a killed save left committed but not yet in
// place (their markers), for a listing of the saved sets to finish them first (a BloccoInsieme
// of each).
QStringList insiemisospesi(const QString& cartella);

// The keys of the sets saved in the folder, each once: `primo` matches a set's first file and
// captures its key, `percorsi` gives a key's files. A set a killed save left committed is
// finished first, to be listed; where it cannot be, it is listed all the same, as a load reads
// it through its temporaries. In the folder's order; the caller sorts. nullopt, with why for
// the user in errore, when the user would not wait for the lock of such a set.
std::optional<QStringList>
insiemisalvati(const QString& cartella, const QRegularExpression& primo,
               const std::function<QStringList(const QString& chiave)>& percorsi, QString& errore);

// Test hooks: called after each step of putting a set in place (each temporary synced, the
// marker made and synced, each rename, the marker removed), numbered from 1, where a test
// kills the process; and the lock's wait (the pause between tries and the wait
// before asking, in milliseconds, and what is called at each pause).
void impostapassoinsieme(std::function<void(int)> passo);
void impostaattesainsieme(int pausams, int attesams, std::function<void()> ognipausa = {});
