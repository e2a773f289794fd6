// The values of the formula cells of an old binary workbook (.xls), for the spreadsheet and the
// import alike. The reader of its cells (freexl) passes over formulas; the workbook keeps each
// formula's last computed value beside it, in the sheet's records inside the compound file, and
// this reads them from there.
#pragma once

#include "common/campixls.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <map>
#include <optional>
#include <utility>
#include <vector>

struct FormuleXls {
    bool letto = false; // the sheet's records could be read
    // (row, column) from 1: a number, a text, or an error's code text ("#DIV/0!"); the cells
    // that hold an error among them, which the library is not given.
    std::map<std::pair<int, int>, QVariant> valori;
    int illeggibili = 0; // formula cells whose value could not be read
    bool troppe = false; // more values than a sheet holds (massimecelle): those past it dropped
    // (row, column) from 1: the text cells the library is not given (their text longer than it
    // takes, or run on into the records after its own, or a rich text's), as the walk read
    // them, and the dates and times it reads wrong, as testodataxls gives them; an empty one
    // holds nothing. A date that is no day is among valori, as its number.
    std::map<std::pair<int, int>, QString> testi;
};

// The largest file read as a workbook: the walk holds it whole.
inline constexpr qint64 massimofilexls = 128LL * 1024 * 1024;

// What the user is told of the formula cells left empty: nothing when every value was read.
QString avvisoformule(const FormuleXls& formule);

// An old workbook's records, read from the file once for both of what follows.
class LibroXls {
public:
    // None for a file that is no workbook, is protected by a password (protetto then set) or
    // is larger than massimofilexls.
    static std::optional<LibroXls> apri(const QString& percorso, bool* protetto = nullptr);
    // The rows and columns that each sheet declares, in the workbook's order ((0, 0) for one
    // that declares none): what the library that reads the cells takes room for before it
    // reads them.
    std::vector<std::pair<qint64, qint64>> dimensioni() const;
    // Whether every text that its shared strings declare lies in them (the SST record and the
    // CONTINUE records after it): the library reads each text as long as it declares, past
    // the record that holds it.
    bool testisani() const;
    // Whether the records of every sheet run from its start, inside the stream, to its end,
    // before the next sheet, its grid declared once and its cells' records each as long as
    // their kind is: a record's length that is not its own puts every record after it out of
    // step, and freexl then reads none of the sheet's cells, or other ones, without a word.
    bool foglisani() const;
    // Whether every record of the stream that the library reads a text or a run of cells from
    // holds what it declares (a number format's text, a sheet's name, a text cell, the cells
    // of a run), every sheet has a name, and every record of a length of its own (a start, a
    // cell format, a sheet's grid …) has it at least: the library reads past the record as far
    // as the record says, or as its kind is long. A row, a grid, a font, a text cell or a
    // formula is as long as what it holds, no longer (lunghezzagiusta): one longer hides the
    // records after it from both walks.
    bool recordsani() const;
    // The values of the formulas of the sheet at indice (from 0, in the workbook's order) that
    // fall inside its first righe rows and colonne columns, and the errors, texts and dates it
    // is not given or reads wrong.
    FormuleXls valori(int indice, qint64 righe, qint64 colonne) const;
    // The stream as the library reads it, for a workbook the walks found sound: the shared
    // texts laid out again with none cut between records (one too long for a record left to
    // valori), a text cell run on into the records after it, a chart or other part inside a
    // sheet and its formats' texts put in the form it reads them as they are meant; a cell that
    // holds an error, a date system inside a sheet and a record of kind 0 hidden from it.
    QByteArray perlalibreria() const;

private:
    QByteArray d_; // the workbook's stream
    bool biff8_ = false;
    std::vector<qint64> fogli_; // where each sheet's records begin, after its start; -1 none
    std::map<quint32, QString> lunghi_; // the shared texts too long for the library, by index
    quint16 codifica_ = 1252;           // the code page of a BIFF5 book's texts
    bool testisani_ = true;             // as testisani answers, found when it is opened
    // What each cell format (by its index) shows a number as, the unit of an elapsed time.
    struct FormaCella {
        Forma forma = Forma::Numero;
        char trascorso = 0;
    };
    std::vector<FormaCella> formecelle_;
    bool dal1904_ = false; // the book's date system
};

// The same for one use, from the file.
FormuleXls valoriformulexls(const QString& percorso, int indice = 0, qint64 righe = 65536,
                            qint64 colonne = 256);

std::optional<std::vector<std::pair<qint64, qint64>>> dimensionixls(const QString& percorso);
