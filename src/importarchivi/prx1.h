// The archive procedures of the import programs: their own folder, company, year and handles,
// the openers and closers with their fixed reports, the archive error report and the birth-date
// check. Callers go on whatever the status: they test statoarchivio where they need it.
#pragma once

#include <QString>
#include <cstdint>

namespace importa {

// The program's own folder, ending with "/": the import programs never follow the main
// program to a network data folder.
inline QString cartelladati;
inline QString codiceazienda;
inline QString annolavoro;
inline int16_t statoarchivio = 0;
inline int32_t hdataz = 0, hpc = 0, hpr = 0, hcpag = 0;

// Sets cartelladati and reads the archive password of the installation there.
void impostacartella(const QString& cartella);

QString nomeinstallazione(const QString& codice);
QString nomeannoazienda(const QString& codice);

// Opens an archive by its full name with the archive password: the status, the handle set.
int16_t apri(const QString& nome, int32_t& handle);

void apricpag();   // (2, 20, 21)
void chiudicpag(); // (3, 20, 40)
void apripc();     // (2, 1, 23)
void chiudipc();   // (3, 1, 43)
void apripr();     // (2, 4, 25)
void chiudipr();   // (3, 4, 44)

// Nothing for status 0; otherwise a beep, the status's own box for 12, 11, 13, 14 and 18, then
// (except for status 4) the four lines of the report. A write
// or commit stored while the disk reported an error (vmx::StoredDiskError) is done: a warning
// instead, and statoarchivio becomes 0.
void mostraerrorearchivio(int16_t operazione, int16_t archivio, int16_t posizione);

// Day, month and year of two, two and four digits: the Gregorian calendar, years 1850 to 2100.
// A refusal beeps and shows "La data inserita non è valida". The text may be emptied.
bool verificadatanascita(QString& data);

} // namespace importa
