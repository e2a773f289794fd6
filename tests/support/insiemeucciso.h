// A set of files put in place together, its save killed after each step in turn, cut by a
// power failure after each sync, or meeting renames that fail.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace testsupport {

struct InsiemeUcciso {
    // Save the old set and the new one, as the program does: whether it reported them done.
    std::function<bool()> salvavecchio;
    std::function<bool()> salvanuovo;
    // The set's files as the next load reads them (through the program's own load).
    std::function<std::vector<QByteArray>()> carica;
    int numerofile = 0;
};

// Runs the save in a forked child killed after that step of putting its set in place: whether
// it was killed (false: the save ended before the step).
bool uccididopo(const std::function<void()>& salva, int passo);

// For every step of putting the new set in place in turn: the old set is saved, a save of the
// new one runs in a forked child killed after that step; the next load must read the old set
// whole when the kill came before the set's commit (its files synced, its marker made) and the
// new one after; the next save must leave no temporary in the folder. Answers the steps met.
int uccidiognipasso(const QString& cartella, const InsiemeUcciso& insieme);

// The old set saved, then the new one with the power cut after each sync of the folder or its
// files and after the save's answer: the folder as the cut left it must load as the old set
// whole or the new one, the new one once the save answered. Answers the states met.
int interrompiognisync(const QString& cartella, const InsiemeUcciso& insieme);

// For each rename of the new set's files in turn, failing once and then failing every try: the
// save answers done and every later load reads the new set whole, while the rename fails and
// after; the next save goes through once the renames do.
void fallisciognirinomina(const QString& cartella, const InsiemeUcciso& insieme);

// A save of the new set killed after its commit and its first rename, then a load and a save
// of the old set meeting renames that fail (once, or every try): the load reads the new set
// whole; the save is refused while the older commit cannot be finished, and once it is
// answered done the old set is what every later load reads.
void finiscedopocommit(const QString& cartella, const InsiemeUcciso& insieme);

} // namespace testsupport
