// A file put in place whole and on the disk before the program says it is saved: written
// beside its target under a name of this save's own (name.<tag>.tmp), synced, renamed over the
// target, and the folder synced after the rename. Used as a QSaveFile is: open, write, commit.
// The temporary keeps the target's permissions, and is locked while it is written: the next
// save of the same file removes what a killed save of it left (the temporaries no save holds,
// made by an ended process of this workstation, or left unchanged far longer than any save
// takes), and nothing else.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>

// The tag of a save's temporaries: the workstation, the process, a mark of the system it runs
// in and a random number, so that two saves never share a name and the program can tell the
// names it made, and which of them a process of this system made.
QString etichettasalvataggio();
// Whether no save can still be writing the temporary files made under the tag (guardiano the
// one whose lock the writer holds), its lock aside: the tag names a process of this system that
// has ended, or this process, which does not hold guardiano; or the files have not changed for
// far longer than any save takes. What the clean-up asks besides the lock, which tells nothing
// of other workstations on a share whose locks are each client's own, or that has none.
bool scrittoreassente(const QString& tag, const QString& guardiano, const QStringList& file);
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
// (no save holds their lock, see Custodia, and scrittoreassente), and nothing else.
void rimuoviabbandonati(const QString& percorso);
// Gives the file open on fd the permission bits of the file it is to replace, where there is
// one.
void tienipermessi(int fd, const QString& finale);

// The lock a save holds while a library writes its files by name (the backup's zip): held on an
// empty temporary of the save's own, the library's files named after it (percorso() followed by
// '.' and more), from before the library writes until they are put in place. The clean-up
// removes them only when it can take that lock, so only once their writer is gone. FileSicuro
// holds the same lock on its own temporary.
class Custodia {
public:
    // Makes the temporary (a fresh name, percorsotemporaneo()) and locks it.
    explicit Custodia(const QString& temporaneo);
    // Removes the temporary.
    ~Custodia();
    Custodia(const Custodia&) = delete;
    Custodia& operator=(const Custodia&) = delete;
    // False when the temporary could not be made.
    bool tenuta() const { return fd_ >= 0; }
    const QString& percorso() const { return percorso_; }

private:
    QString percorso_;
    int fd_ = -1;
};
// Puts a temporary written whole (by a library that closed it) in the place of the file:
// syncs it, gives it the file's permission bits, renames it over the file and syncs the folder. 0
// when the file is in place and on the disk, else the system's error; when it was not renamed the
// temporary is removed and the file is as it was. *postato tells whether the file is in place,
// saved, also when the answer is the error of the folder's sync after the rename.
int mettiaposto(const QString& temporaneo, const QString& finale, bool* postato = nullptr);

class FileSicuro : public QFile {
public:
    explicit FileSicuro(const QString& percorso);
    ~FileSicuro() override;
    FileSicuro(const FileSicuro&) = delete;
    FileSicuro& operator=(const FileSicuro&) = delete;

    // Opens the temporary for writing (whatever the mode asks besides).
    bool open(OpenMode modo) override;
    // Puts the file in place: true when it is there and on the disk. A caller that tells the
    // user reads it through salvafile().
    bool commit();
    // Whether the file is in place: commit() answered true, or the disk reported its error only
    // once the file was there (the folder's sync after the rename), so that the file is saved
    // and errorString() is the disk's warning.
    bool salvato() const { return salvato_; }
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
    bool salvato_ = false;
    bool detto_ = false;
    int codice_ = 0;
};

// Commits the file; when the disk reported an error once the file was in place, shows its
// warning (style 48, "Attenzione"), as for a registration stored with a disk error. True when
// the file is saved; on false errorString() says why it is not, and the old file stays.
bool salvafile(FileSicuro& file);
// salvafile, and when the file is not saved the user is told why (style 48, "Errore"), as every
// save of a file tells it. True when the file is saved.
bool salvafileodici(FileSicuro& file);
// A small file written whole from dati and saved through salvafileodici.
bool salvacontenuto(const QString& percorso, const QByteArray& dati);

// The disk's warning for a file saved, in place, while the disk reported an error after.
QString avvisosalvato(const QString& percorso);

// A failed read of the user's file as the user reads it, as a failed save is told: the path and
// the system's reason (codice, the errno of the failed call; 0 when it gave none), in Italian.
QString erroreletturafile(const QString& percorso, int codice);

// A file read whole: its bytes, or why not.
struct FileLetto {
    std::optional<QByteArray> dati; // nullopt when it could not be read
    bool mancante = false;          // not there: errore says so all the same
    // Refused before it was read: what was opened is not a regular file (a folder included), or
    // it holds more than the bound (also when it grew past it while it was read).
    bool nonordinario = false;
    bool oltre = false;
    int codice = 0; // the system's error of the open, the look or the read that failed
    QString errore; // for the user, naming the file
};
// A file read whole through what was opened, without blocking (apriordinario), and only when
// that is a regular file of at most massimo bytes: a pipe in its place would hold the read until
// a writer came, a device would never end, and a file far larger than it should be would take
// all the memory; none is read. Named to the user as mostrato (percorso when empty): a file the
// disk cannot read is not an empty one. The program's own files are read within a bound far
// above what it writes there, so that what stands beyond it was not written by the program.
FileLetto leggifileproprio(const QString& percorso, qint64 massimo, const QString& mostrato = {});
