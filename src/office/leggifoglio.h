// Reading a workbook into the sheet: sheet 1 of an Office Open XML workbook (.xlsx) with what
// the sheet itself writes, or the values and name of sheet 1 of an old binary one (.xls).
#pragma once

#include "common/librixls.h"
#include "office/cella.h"
#include "office/operazioni.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>
#include <map>
#include <optional>
#include <vector>

struct CellaLetta {
    int riga = 0, colonna = 0; // from 1
    QVariant valore;           // a number, a text or the formula text ("=SUM(A1:A5)")
    bool formula = false;      // valore is a formula's text, not a text the file holds
    QString formato;           // Italian pattern
    std::optional<QFont> carattere;
    std::optional<QColor> colore, sfondo;
    int allineamento = 0;
    Bordi bordi;
};

struct FoglioLetto {
    QString nome;
    ImpostazioniStampa stampa;
    std::vector<CellaLetta> celle;
    std::map<int, double> larghezze; // column from 1: characters
    std::map<int, double> altezze;   // row from 1: points
    std::vector<Intervallo> unioni;  // merged cells
    QString avviso;                  // what the user should know of what was read
    // Puts it in place of what the sheet holds.
    void applica(QTableWidget& foglio) const;
};

// What a workbook may hold to be opened: a member of the zip archive up to massimomembro bytes
// once inflated, and a sheet within the bounds of librixls.h (massimecelle, massimagriglia).
inline constexpr qint64 massimomembro = 64 * 1024 * 1024;
// The most characters a cell of a workbook holds: a longer text is no workbook's.
inline constexpr qsizetype massimotestocella = 32767;

// False, foglio untouched, for a file that cannot be read as a workbook; rifiuto then says why
// in a message for the user that names the file: not a regular file or not readable, a
// workbook the sheet cannot hold or whose archive is out of bounds, a damaged member, a sheet
// that is not there, an old workbook its reader could not read or a reader that could not
// start, the zip library missing, a file that is no workbook at all. leggixlsx alone leaves it
// empty for a file that is no workbook of its kind.
bool leggifoglio(const QString& percorso, FoglioLetto* foglio, QString* rifiuto = nullptr);
bool leggixlsx(const QString& percorso, FoglioLetto* foglio, QString* rifiuto = nullptr);
bool leggixls(const QString& percorso, FoglioLetto* foglio, QString* rifiuto = nullptr);
