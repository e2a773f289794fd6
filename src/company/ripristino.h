// Restore of a backup zip into the data folder.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// Results of a restore besides the zip library's own error numbers (1 to 39).
enum RisultatoRipristino : int {
    RipristinoRiuscito = 0,
    VoceNonAmmessa = 101,       // an entry that is not one of the program's own files
    EstrazioneFallita = 102,    // the staging folder could not be written
    ArchivioDanneggiato = 103,  // a database of the zip fails its check
    ElencoNonSostituito = 104,  // the user kept the register of companies made since
    ArchivioInUso = 105,        // a database to replace is still open in this program
    SostituzioneFallita = 106,  // the files could not be moved into place (all were put back)
    DimensioneErrata = 107,     // an entry expands to another size than the one it declares
    SpazioInsufficiente = 108,  // the declared sizes exceed the free space of the data folder
    BackupTroppoGrande = 109,   // the declared sizes reach dimensionemassimaripristino
    RipristinoInterrotto = 110, // an earlier interrupted restore could not be undone
    // The moves failed and could not all be undone: the journal stays for the next start
    SostituzioneIncompleta = 111,
    // A database, staged or in place, could not be read or checked for the disk's error: the
    // backup says nothing by it
    LetturaFallita = 112,
    // A database of the zip holds schema objects the program does not make (a trigger, a view)
    OggettiEstranei = 113,
    // Another workstation went on writing an archive to replace and the user stopped waiting
    ArchivioOccupato = 114,
};

// No company-year with its company and the installation comes near this: a zip declaring more
// is refused before anything is written.
constexpr quint64 dimensionemassimaripristino = quint64{4} << 30;

// The most the journal of the moves is read at: it names each of the program's files at most
// once, 124,385 names (the installation's database, one for each of the 676 company codes, and
// three files of each code for each year from 1990 to 2050), a line each of at most 17 bytes:
// under 1.5 MB.
constexpr qint64 massimogiornaleripristino = 2 * 1024 * 1024;

// Undoes a restore interrupted while its files were being moved into place, from the journal
// it left in its staging folder: every file back as before it, then the staging folder
// removed. True when no swap is left unfinished (also when there was none); false keeps the
// staging folder, which holds the only copy of the files replaced.
bool annullaripristinointerrotto();

// Puts the files of the zip into the data folder, all or none: the entries are checked, then
// extracted into a staging folder of its own inside the data folder, every database checked
// (it holds nothing the program does not make), every archive to replace held as a save holds
// it (waiting for a save going on at another workstation), the register of companies prepared
// (the zip's one when conelenco, keeping the companies made since; else the present one), and
// only then every file moved into place. The archives of
// the program must be closed. The moves are written in a journal first, so that a restore
// cut short among them is undone by annullaripristinointerrotto, which the next restore and
// the next start run before anything else. Answers 0 or the number of what failed; on failure
// nothing in the data folder has changed, but for SostituzioneIncompleta.
int ripristinazip(const QString& zip, bool conelenco, const std::function<void(int)>& avanzamento);

enum class EsitoRipristino { Effettuato, Fallito, PercorsoMancante, NonConfermato };

// "OK" of the restore window: the confirmation, the five archives kept open closed around the
// restore and opened again, its message and, after a success, the log line.
EsitoRipristino effettuaripristino(const QString& zip, bool conelenco,
                                   const std::function<void(int)>& avanzamento);

namespace ripristinotest {
// When set, asked before each file is moved into place; true makes that move fail, as the
// disk would (EIO).
inline std::function<bool(const QString& nome)> guastospostamento;
// When set, called before each rename of the swap and once after the last, with the number of
// renames done; a test throws from it to leave the folder as a crash at that point would.
inline std::function<void(int fatti)> interruzione;
// When set, the free space of the data folder and the size limit the extraction measures
// the zip against.
inline std::function<qint64()> spaziolibero;
inline std::function<quint64()> dimensionemassima;
} // namespace ripristinotest
