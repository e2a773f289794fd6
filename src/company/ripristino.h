// Restore of a backup zip into the data folder.
#pragma once

#include <QString>
#include <functional>

// Results of a restore besides the zip library's own error numbers (1 to 39).
enum RisultatoRipristino : int {
    RipristinoRiuscito = 0,
    VoceNonAmmessa = 101,      // an entry that is not one of the program's own files
    EstrazioneFallita = 102,   // the staging folder could not be written
    ArchivioDanneggiato = 103, // a database of the zip fails its check
    ElencoNonSostituito = 104, // the user kept the register of companies made since
    ArchivioInUso = 105,       // a database to replace is still open in this program
    SostituzioneFallita = 106, // the files could not be moved into place (all were put back)
};

// Puts the files of the zip into the data folder, all or none: the entries are checked, then
// extracted into a staging folder inside the data folder, every database checked, the
// register of companies prepared (the zip's one when conelenco, keeping the companies made
// since; else the present one), and only then every file moved into place. The archives of
// the program must be closed. Answers 0 or the number of what failed; on failure nothing in
// the data folder has changed.
int ripristinazip(const QString& zip, bool conelenco, const std::function<void(int)>& avanzamento);

enum class EsitoRipristino { Effettuato, Fallito, PercorsoMancante, NonConfermato };

// "OK" of the restore window: the confirmation, the five archives kept open closed around the
// restore and opened again, its message and, after a success, the log line.
EsitoRipristino effettuaripristino(const QString& zip, bool conelenco,
                                   const std::function<void(int)>& avanzamento);

namespace ripristinotest {
// When set, asked before each file is moved into place; true makes that move fail.
inline std::function<bool(const QString& nome)> guastospostamento;
} // namespace ripristinotest
