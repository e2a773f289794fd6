// Old binary workbooks (.xls), for the spreadsheet and the import alike: the library that reads
// them runs only in the reader program (lettore.h), which first checks what the file declares,
// then answers the names of the sheets or the values of one, within the bounds of a sheet.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// What a sheet may hold to be read: up to massimecelle cells that hold something, the grid
// they span (at least the rows and columns a new sheet shows) up to massimagriglia cells.
inline constexpr qsizetype massimecelle = 1'000'000;
inline constexpr qint64 massimagriglia = 10'000'000;

// Why a sheet whose cells reach righe and colonne cannot be held ("le sue celle occupano …"),
// or nothing.
QString motivooltre(qint64 righe, qint64 colonne);
QString motivotroppecelle();

struct CellaXls {
    int riga = 0, colonna = 0; // from 1
    QVariant valore;           // a number, or a text (dates as dd/mm/yyyy)
};

struct LetturaXls {
    enum Esito : qint32 {
        Letto,
        NonXls,      // the library does not read it as a workbook, or not that sheet
        Illeggibile, // the library crashed, hung or ran out of its bounds on it
        Oltre,       // a sheet declares more than a sheet holds: righe and colonne say what
        TroppeCelle,
    } esito = Illeggibile;
    qint64 righe = 0, colonne = 0; // the sheet's grid
    QStringList fogli;             // every sheet's name, in the workbook's order
    QString nome, avviso;          // the sheet read, what the user should know of its formulas
    std::vector<CellaXls> celle;   // those that hold something
    // For Oltre and TroppeCelle: why, as motivooltre says it.
    QString motivo() const;
};

// The names of the sheets.
LetturaXls fogliexls(const QString& percorso);
// The sheet at indice (from 0), or the first named nome, with the last values of its formulas.
LetturaXls leggifoglioxls(const QString& percorso, int indice);
LetturaXls leggifoglioxls(const QString& percorso, const QString& nome);

// The reader's answer, as the two above read it: the cells written as they come, in the form the
// library gives them (texts in UTF-8), then the rest of the reading.
class RispostaXls {
public:
    void numero(int riga, int colonna, double valore);
    void testo(int riga, int colonna, QByteArrayView utf8);
    void valore(int riga, int colonna, const QVariant& valore);
    qsizetype celle() const { return celle_; }
    // What lettura says besides its cells, then the cells written here.
    QByteArray chiudi(const LetturaXls& lettura) const;

private:
    void cella(int riga, int colonna, bool numero);
    QByteArray dati_;
    qsizetype celle_ = 0;
};
