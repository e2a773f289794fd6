// Backup of archives to a zip file: one company-year with the company's own archives, or every
// file of the program in the data folder.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Percentage of the work done, 0 to 100.
using Avanzamento = std::function<void(int)>;

struct DatiBackup {
    QString codice; // the company chosen, as listed
    QString ragionesociale;
    QString anno;
    bool tutto = true; // the whole data folder
    QString cartella;  // where the zip goes
    QString nome;      // the zip's name without its extension
};

enum class EsitoBackup {
    Effettuato,
    Fallito,        // the zip could not be made; a zip of that name is kept as it was
    SceltaMancante, // no company or no year
    NomeMancante,
    NomeNonValido,  // a character the name may not hold
    LetturaFallita, // the chosen company's slot could not be read
};

// The zip of the folder and name: "<cartella>/<nome>.zip".
QString percorsobackup(const QString& cartella, const QString& nome);

// Names (in the data folder) of the files a backup takes: every file of the program, or the
// company-year's database, log and stamp with the company's database.
QStringList filedabackup(bool tutto, const QString& anno, const QString& codice);

// Writes the files into the zip: each database is first copied as one consistent state, the
// zip is written under a temporary name, checked (every copy passes the database check, every
// entry of the zip on disk reads back whole against its CRC and size) and only then put in the
// place of an older zip. Answers 0, or the number of the step that failed; a zip put in place
// while the disk then reported an error is made, its warning shown.
int scrivibackup(const QStringList& nomi, const QString& zip, const Avanzamento& avanzamento);

// "OK" of the backup window: the checks of the choices and the name, the five archives kept
// open closed and opened again around the zip, the message, and after a success the log line
// and the backup date of every company-year saved.
EsitoBackup effettuabackup(const DatiBackup& dati, const Avanzamento& avanzamento);

namespace backuptest {
// When set, asked at each step of scrivibackup ("copia", "zip", "verifica", "sostituzione");
// true makes that step fail.
inline std::function<bool(const char* fase)> guasto;
} // namespace backuptest
