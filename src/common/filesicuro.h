// A file put in place whole and on the disk before the program says it is saved: written
// beside its target under a name of this save's own (name.<tag>.tmp), synced, renamed over the
// target, and the folder synced after the rename. Used as a QSaveFile is: open, write, commit.
// The temporary keeps the target's mode, and is locked while it is written: the next save of
// the same file removes what a killed save of it left (the temporaries no save holds), and
// nothing else.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// The tag of a save's temporaries: the workstation, the process and a random number, so that
// two saves never share a name and the program can tell the names it made.
QString etichettasalvataggio();
// Whether the text is a tag etichettasalvataggio() makes.
bool etichettavalida(const QString& tag);
// The tag of a temporary the program made for the file named nome (name.<tag>.tmp); "" when
// voce is not one.
QString etichettatemporaneo(const QString& voce, const QString& nome);
QString percorsotemporaneo(const QString& percorso, const QString& tag);
// The names of the folder's files, in no order (one reading of the folder, no look at each).
QStringList filecartella(const QString& cartella);
// Syncs the folder's entries (new names, renames, removals): 0 or the system's error.
int sincronizzacartella(const QString& cartella);
// Removes what killed saves of the file left beside it: the temporaries whose writer is gone
// (no save holds their lock, see Custodia), from whatever workstation, and nothing else.
void rimuoviabbandonati(const QString& percorso);
// Gives the file open on fd the mode of the file it is to replace, where there is one.
void tienipermessi(int fd, const QString& finale);

// The lock a save holds on a temporary that a library writes by name (the backup's zip), from
// before the library writes it until it is put in place: the clean-up removes a temporary, or
// a library's own named after it, only when it can take that lock, so only once its writer is
// gone. FileSicuro holds the same lock on its own temporary.
class Custodia {
public:
    // Makes the temporary (empty) where it is not there, and locks it.
    explicit Custodia(const QString& temporaneo);
    ~Custodia();
    Custodia(const Custodia&) = delete;
    Custodia& operator=(const Custodia&) = delete;
    // Locks anew what the name holds now, after a library put its own file in its place; false
    // when the temporary cannot be made or is gone.
    bool riprendi();

private:
    QString percorso_;
    int fd_ = -1;
};
// Puts a temporary written whole (by a library that closed it) in the place of the file:
// syncs it, gives it the file's mode, renames it over the file and syncs the folder. 0 when the
// file is in place and on the disk, else the system's error; when it was not renamed the temporary
// is removed and the file is as it was.
int mettiaposto(const QString& temporaneo, const QString& finale);

class FileSicuro : public QFile {
public:
    explicit FileSicuro(const QString& percorso);
    ~FileSicuro() override;
    FileSicuro(const FileSicuro&) = delete;
    FileSicuro& operator=(const FileSicuro&) = delete;

    // Opens the temporary for writing (whatever the mode asks besides).
    bool open(OpenMode modo) override;
    // Puts the file in place: true when it is there and on the disk.
    bool commit();
    // Drops what was written: the target stays as it was.
    void cancelWriting();
    // The system's error of the step that failed (open, write, sync or rename); 0 when none
    // was given. errorString() then tells it to the user, in Italian, with the file's path.
    int codice() const { return codice_; }

protected:
    // A write that fails once fails the commit, as in QSaveFile, whether or not its caller
    // looked at what it answered.
    qint64 writeData(const char* dati, qint64 quanti) override;

private:
    void fallisce(int codice);

    QString finale_;
    bool fallita_ = false;
    bool detto_ = false;
    int codice_ = 0;
};
