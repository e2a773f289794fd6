// The choice of company and accounting year: what the company-and-year window asks of the
// archives.
#pragma once

#include <QString>
#include <QStringList>

// Names of the companies of the register, in the order of its name index.
QStringList elencoaziende();

// The first line of "www" (the company used last), "" when it cannot be read.
QString ultimaazienda();

// The years 1990 to 2050 for which the company of that name has its year marker "ct".
QStringList annidisponibili(const QString& nome);

// The year to select: the current calendar year when listed, else the latest; -1 for none.
int annopreferito(const QStringList& anni);

// A year that may reach an archive name: four digits from 1990 to 2050.
bool annoammesso(const QString& anno);

// Checks that the company is in the register and its year exists, leaving the company in
// letturadataz and its code in *codice; false (with "Archivi azienda non aperti") when not.
bool provaaziendaanno(const QString& nome, const QString& anno, QString* codice);

// Switches the run to the company and year: opens "pr", sets the shared company and year
// values and the main window's labels.
void impostaaziendaanno(const QString& codice, const QString& anno);

// After the password: opens "ct" and "pc", marks the archive version, fills the section RE
// table.
void completaaziendaanno();
