// The copy of the current company-year's chart of accounts into another company's year.
#pragma once

#include <QString>
#include <QStringList>

// The names of the register's companies in name order, the current company left out.
QStringList aziendecopia();

// The years 1990 to 2030 of the company of that name whose marker "ct" opens.
QStringList annicopia(const QString& nome);

// The position in anni of the year of today's date, -1 when it is not there.
int annocopiapreferito(const QStringList& anni);

struct SceltaCopia {
    QString azienda; // name in the register
    QString anno;
    bool pianoconti = true; // mastri and accounts
    bool clienti = true;
    bool fornitori = true;
};

enum class EsitoCopia {
    Effettuata,
    NienteDaCopiare,    // "Piano dei conti" not ticked: nothing written
    ArchiviNonPresenti, // no such company, or its year has no marker
    NonEffettuabile,    // the target chart has entries of its own
    NonEffettuata,      // a counter could not be read, or a write failed: nothing written
};

// Copies the chosen kinds of entries into the target's chart, leaving entries whose code the
// target holds, and moves the target's "conto" past the source's, in one transaction of the
// target's year. Shows the refusals' messages.
EsitoCopia copiaarchivi(const SceltaCopia& scelta);

// Reads the current company's slot back into letturadataz, as every closing of the window does.
void rileggiaziendacopia();
