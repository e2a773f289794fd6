// Old binary workbooks (.xls), for the spreadsheet and the import alike: the library that reads
// them runs only in the reader program (lettore.h), which first checks what the file declares,
// then answers the names of the sheets or the values of one, within the bounds of a sheet.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class LettoreAperto;

// What a sheet may hold to be read: up to massimecelle cells that hold something, the grid
// they span (at least the rows and columns a new sheet shows) up to massimagriglia cells.
inline constexpr qsizetype massimecelle = 1'000'000;
inline constexpr qint64 massimagriglia = 10'000'000;

// Why a sheet whose cells reach righe and colonne cannot be held ("le sue celle occupano …"),
// or nothing.
QString motivooltre(qint64 righe, qint64 colonne);
QString motivotroppecelle();

struct LetturaXls {
    enum Esito : qint32 {
        Letto,
        NonXls,      // the library does not read it as a workbook, or not that sheet
        Illeggibile, // the library crashed, hung or ran out of its bounds on it
        Oltre,       // a sheet declares more than a sheet holds: righe and colonne say what
        TroppeCelle,
        TroppoGrande, // the file is larger than the reader holds (massimofilexls)
        Protetto,     // the workbook is protected by a password, which the reader does not read
    } esito = Illeggibile;
    qint64 righe = 0, colonne = 0; // the sheet's grid
    QStringList fogli;             // every sheet's name, in the workbook's order
    QString nome, avviso;          // the sheet read, what the user should know of its formulas
    qint64 celle = 0;              // how many of its cells hold something
    // Illeggibile because the reader, started, gave no whole answer in its time.
    bool scaduto = false;
    // For Oltre and TroppeCelle: why, as motivooltre says it.
    QString motivo() const;
    // What the user is told of the file at percorso when the reading ended other than Letto,
    // in the same words by both programs.
    QString rifiuto(const QString& percorso) const;
};

// Tests: the time a reader has for a workbook once started (0: the program's).
void impostatempoletturaxls(int millisecondi);

// A file opened for reading without blocking, so that a pipe or a device answers at once, and
// kept open only when it is a regular one.
struct AperturaOrdinaria {
    int descrittore = -1;  // the regular file opened (the caller closes it), -1 otherwise
    int errore = 0;        // the system's error when it could not be opened or looked at
    bool cartella = false; // else, with errore 0 and no descrittore: another kind of file
    qint64 dimensione = 0;
};
AperturaOrdinaria apriordinario(const QString& percorso);

// The file opened for reading when it is a regular one; -1, with the refusal in rifiuto (its
// path and the reason), when it cannot be opened or is anything else: a pipe or a device would
// hold the open, or never end.
int apriordinario(const QString& percorso, QString* rifiuto);
// The same refusal, or nothing for a file that apriordinario opens.
QString nonordinario(const QString& percorso);

// A cell that holds something, from 1 within the sheet's grid: a number, or a text (dates as
// dd/mm/yyyy, one whose format shows its time of day as dd/mm/yyyy hh:mm:ss). It comes while the
// reader still reads, after the grid is known (the reading given is what the reader said before
// the cells); a reading that ends other than Letto leaves what came of no use.
using CellaXls = std::function<void(const LetturaXls&, int riga, int colonna, QVariant valore)>;

// The sheet at indice (from 0), or the first named nome, with the last values of its formulas.
LetturaXls leggifoglioxls(const QString& percorso, int indice, const CellaXls& cella);
LetturaXls leggifoglioxls(const QString& percorso, const QString& nome, const CellaXls& cella);

// A workbook kept open in a reader of its own, for one sheet after another: the file as it was
// when it was opened.
class CartellaXls {
public:
    explicit CartellaXls(const QString& percorso);
    ~CartellaXls();
    CartellaXls(const CartellaXls&) = delete;
    CartellaXls& operator=(const CartellaXls&) = delete;
    // The names of the sheets, as the reader answered when it opened the file.
    const LetturaXls& fogli() const { return fogli_; }
    // The first sheet named nome; Illeggibile, and the reader gone, when it fails.
    LetturaXls foglio(const QString& nome, const CellaXls& cella);

private:
    LetturaXls chiedi(const QByteArray& richiesta, const CellaXls* cella);
    std::unique_ptr<LettoreAperto> lettore_;
    LetturaXls fogli_;
};

// The reader's answer, as the calls above read it: what the reading says before its cells,
// the cells as they come, in the form the library gives them (texts in UTF-8), and how it ended.
// It goes to descrittore a part at a time.
class RispostaXls {
public:
    explicit RispostaXls(int descrittore) : descrittore_(descrittore) {}
    void testa(const LetturaXls& lettura);
    void numero(int riga, int colonna, double valore);
    void testo(int riga, int colonna, QByteArrayView utf8);
    void valore(int riga, int colonna, const QVariant& valore);
    // False when the answer could not be written.
    bool fine(LetturaXls::Esito esito);
    bool scritta() const { return !guasto_; }

private:
    // Room for a cell's record of n bytes (its kind, row and column first, as given), after
    // what came before went out when it had grown to a part; where the rest of it goes.
    char* cella(char tipo, int riga, int colonna, qsizetype n);
    bool scarica();
    int descrittore_;
    QByteArray dati_;
    bool guasto_ = false;
};
