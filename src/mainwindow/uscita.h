// The exit of the program: the question when other windows are open, the backup reminder,
// the closing of the run's archives and the last company remembered in "www".
#pragma once

#include <QString>
#include <optional>

// Ends the program, or returns when the user keeps it open.
void esci();

// Offers the backup when pg_giorni_backup days have passed since the date in the company and
// year's "BK.DAT", or when no date can be read from it.
void ricordabackup();

// Closes "dataz", "civa", "ct", "pc" and "pr" and writes the current company's name into "www".
void chiudisessione();

// The backup date file of the current company and year.
QString filebackup();
// Days from the first line of the file to dataodierna; none when the file or the date in it
// cannot be read. The line itself, as read, in *riga.
std::optional<int> giornidalbackup(QString* riga);
