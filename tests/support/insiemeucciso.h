// A set of files put in place together, its save killed after each step in turn.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace testsupport {

struct InsiemeUcciso {
    std::function<void()> salvavecchio; // saves the old set, as the program does
    std::function<void()> salvanuovo;   // saves the new one
    // The set's files as the next load reads them (through the program's own load).
    std::function<std::vector<QByteArray>()> carica;
    int numerofile = 0;
};

// For every step of putting the new set in place in turn: the old set is saved, a save of the
// new one runs in a forked child killed after that step; the next load must read the old set
// whole when the kill came before the set's commit (its files synced, its marker made) and the
// new one after; the next save must leave no temporary in the folder. Answers the steps met.
int uccidiognipasso(const QString& cartella, const InsiemeUcciso& insieme);

} // namespace testsupport
