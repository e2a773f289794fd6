// The sheet's formulas: numbers, cell references (A1, $A$1), ranges, + - * /, parentheses, error
// values (#NUM!) and SUM, by its Italian name or the file format's. A formula is a text that
// begins with "=" or with "Sum(" in any case.
#pragma once

#include <QString>
#include <functional>

struct ValoreCella {
    enum Tipo { Vuoto, Numero, Testo, Errore };
    Tipo tipo = Vuoto;
    double numero = 0;
    QString testo; // the text, or the error's own text ("#RIF!")
    static ValoreCella errore(const char* testo) { return {Errore, 0, QString::fromLatin1(testo)}; }
};

inline const char* const erroreriferimento = "#RIF!";
inline const char* const errorenome = "#NOME?";
inline const char* const errorevalore = "#VALORE!";
inline const char* const erroredivisione = "#DIV/0!";
inline const char* const errorenumero = "#NUM!";

bool eformula(const QString& testo);

// The formula as the workbook file holds it: no "=", the file format's names of its functions
// (SUM) and errors (#REF!), in capitals, whatever the user typed.
QString formulaxlsx(const QString& formula);
// A workbook file's formula (no "=") as the window shows it: its functions and errors by their
// Italian names (SOMMA, #RIF!).
QString formulaitaliana(const QString& formula);
// The cell (from 1) a formula reads; a reference outside the sheet reads as empty.
using LettoreCella = std::function<ValoreCella(int riga, int colonna)>;
// The cells of a range (from 1, corners in order) that hold something, row by row, each given to
// visita until it returns false: a range costs what its occupied cells cost, not its size.
using CelleOccupate = std::function<void(int riga1, int colonna1, int riga2, int colonna2,
                                         const std::function<bool(int riga, int colonna)>& visita)>;
ValoreCella calcolaformula(const QString& formula, const LettoreCella& leggi,
                           const CelleOccupate& occupate);
// Whether the sheet computes the formula: it holds nothing but what the sheet knows.
bool formulacalcolata(const QString& formula);

// The formula with its references moved for quante rows (righe) or columns inserted before
// the row or column da (from 1); quante negative deletes them from da on. A reference into
// deleted cells becomes "#RIF!"; a range keeps what remains of it.
QString spostariferimenti(const QString& formula, bool righe, int da, int quante);

// The formula of a cell that moves from row (column) da to a, as sorting moves it: its
// references to its own row, and its ranges within that row alone, go with it.
QString spostarigapropria(const QString& formula, bool righe, int da, int a);

// "A" for 1, "AA" for 27; 0 for a text that names no column.
QString letterecolonna(int colonna);
int numerocolonna(const QString& lettere);
