// The Access databases of the import: libmdb works on them only in the reader program
// (common/lettore.h), within a time and a memory limit, its warnings kept from the terminal. A
// database that is not a whole number of pages, or whose catalogue cannot be read whole (a read
// that fails, warns, loops or runs out of its limits), is refused when it is opened; a table
// whose reading warned is refused when it is chosen.
#pragma once

#include "importazione/sorgente.h"

#include <memory>

// Throws ErroreSorgente for a missing or unreadable database.
std::unique_ptr<SorgenteImportazione> apriaccess(const QString& percorso);
