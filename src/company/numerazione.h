// Headed and numbered blank sheets for the official registers: one sheet per number, up to
// four heading lines, the number at a chosen column of the first.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class Superficie;

struct DatiNumerazione {
    QString riga1, riga2, riga3, riga4;
    int numeroiniziale = 0;
    int numerofinale = 0;
    int colonna = 0;      // the number begins after this many characters of the first line
    int saltorighe = 0;   // empty lines before the first line
    bool conanno = false; // the working year and "/" before the number
    QString nomestampa;   // the print job's name: the window's title
};

// The message of the first check that fails, empty when the sheets can be printed.
QString controllanumerazione(const DatiNumerazione& dati);

// The lines of every sheet, in order.
std::vector<QStringList> foglinumerazione(const DatiNumerazione& dati, const QString& anno);

// Page set-up from the print settings, the sheets, and the end of the document, which goes
// straight to the printer.
void stampanumerazione(Superficie& superficie, const DatiNumerazione& dati);
