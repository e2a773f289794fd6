// A file put in place whole and on the disk before the program says it is saved: written
// beside its target under a name of this save's own (name.<tag>.tmp), synced, renamed over the
// target, and the folder synced after the rename. Used as a QSaveFile is: open, write, commit.
// The next save of the same file removes what a killed save of it left (its temporaries whose
// process is gone), and nothing else.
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
// Removes what killed saves of the file left beside it: the temporaries carrying the tag of a
// process of this workstation that has ended, and nothing else.
void rimuoviabbandonati(const QString& percorso);
// Puts a temporary written whole (by a library that closed it) in the place of the file:
// syncs it, renames it over the file and syncs the folder. 0 when the file is in place and on
// the disk, else the system's error; when it was not renamed the temporary is removed and the
// file is as it was.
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
    // was given.
    int codice() const { return codice_; }

protected:
    // A write that fails once fails the commit, as in QSaveFile, whether or not its caller
    // looked at what it answered.
    qint64 writeData(const char* dati, qint64 quanti) override;

private:
    QString finale_;
    bool fallita_ = false;
    int codice_ = 0;
};
