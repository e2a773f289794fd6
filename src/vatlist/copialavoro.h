// The working copy of the communication: eight text files in the data folder, per company and
// year, one value a line (Windows-1252, CR LF). "SPG" holds 34 lines of the declarant boxes and
// the VAT code choices, "SP1" to "SP7" the rows of the seven lists as blocks of lines.
#pragma once

#include "vatfile/comunicazione.h"
#include "vatlist/datielenco.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

inline constexpr int righetestata = 34;

// The file's name: the data folder, the prefix ("SPG", "SP1" .. "SP7"), the year, the company
// code and ".dat".
QString nomecopia(const QString& prefisso);
QString prefissolista(Lista lista);
// Lines of one row's block: the account code (first three lists), one per column, a spare.
int righeblocco(Lista lista);

// The lines of a list's blocks, and the rows read back from them. Only whole blocks are read:
// incompleta tells that lines were left over.
QStringList righelista(Lista lista, const std::vector<RigaOperazione>& righe);
std::vector<RigaOperazione> leggirighe(Lista lista, const QStringList& righe, bool* incompleta);

// A file's bytes: every line ended by CR LF, a line break inside a value written as a blank.
QByteArray contenutocopia(const QStringList& righe);
QStringList righecopia(const QByteArray& contenuto);

// The first character of the texts that the code page cannot hold, with where it stands: the
// declarant's box by its caption, "Dati contribuente" for the header's other lines, the list,
// row and column for a cell.
using CarattereNonSalvabile = CarattereFuoriPagina;
std::optional<CarattereNonSalvabile> caratterenonsalvabile(const QStringList& testata,
                                                           const DatiElenco& dati);
QString messaggiocarattere(const CarattereNonSalvabile& c);

// The eight files of the working copy: the header's, then the lists' in their order.
QStringList filecopia();
// Whether a working copy is saved (its header's file), once what a kill left of a save of it
// is finished or dropped; nullopt, with why in errore, when that cannot be told (the user would
// not wait for another's save).
std::optional<bool> copiasalvata(QString& errore);

// Puts the eight files in place together (common/insiemefile.h). Answers "" or the system's
// error text; on a failure the files as they were stay.
QString scrivicopia(const QStringList& testata, const DatiElenco& dati);

// The most a file of the working copy is read at. The lists are the largest: a row takes a few
// hundred bytes (a name of 30 characters, every "&" doubled, codes, a date and amounts, a line
// each), and a year's register numbers its documents in five digits, so that a list collected
// from it stays under 50 MB (rows typed one by one are far fewer); the header's 34 lines take
// a few kilobytes at most.
inline constexpr qint64 massimofilecopia = 64LL * 1024 * 1024;

// The header's and the lists' lines as the file nome holds them now; a missing file reads
// empty. One the disk cannot read, or not a regular file within massimofilecopia, answers
// nothing, with errore the message naming percorso.
std::optional<QStringList> leggifilecopia(const QString& nome, const QString& percorso,
                                          QString& errore);
