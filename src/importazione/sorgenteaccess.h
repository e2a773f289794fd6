// The Access databases of the import: libmdb works on them only in the reader program
// (common/lettore.h), within a time and a memory limit, its warnings kept from the terminal. A
// database that is not a whole number of pages, or whose catalogue cannot be read whole (a read
// that fails, warns, loops or runs out of its limits) or lists no table, is refused when it is
// opened; a table whose reading warned (libmdb's warnings, and the reader's own on rows or
// columns that do not hold together), or that gives other rows than its definition says it
// holds, is refused when it is chosen, saying whether its definition (as the reader tells) or
// some of its rows are damaged. A reader that does not answer in its time is said to be so,
// not the file unreadable: on a slow share a sound file may be slow.
#pragma once

#include "importazione/sorgente.h"

#include <memory>

// The seconds the reader is given for the catalogue and for a table, counted once it has
// started (tests shorten them).
struct TempiAccess {
    int catalogo = 20;
    int tabella = 60;
};
inline TempiAccess tempiaccess;

// Throws ErroreSorgente for a missing or unreadable database.
std::unique_ptr<SorgenteImportazione> apriaccess(const QString& percorso);
