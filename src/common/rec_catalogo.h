// The one table of the program's archives: per code its record type's field list and key
// length, the creation option, where it lives, its number in the error report and the
// maintenance operations that take it. Adding an archive means one row here (and, for an
// operation that reports, that operation's report position).
#pragma once

#include <QString>
#include <cstdint>
#include <span>

// Where an archive lives: the installation, a company, or one accounting year of a company.
enum class AmbitoArchivio { Installazione, Azienda, AnnoAzienda };

// Archive numbers given to the withholding register and the print layouts, which have no
// number of their own in the older table.
enum : int16_t {
    ArchivioRegistroRitenute = 61,
    ArchivioModuli = 62,
    ArchivioCampiModulo = 63,
    ArchivioColonneModulo = 64,
};

// The operations that take an archive, as bits of DescrittoreArchivio::operazioni.
enum OperazioneCatalogo : uint16_t {
    PerCreazioneAzienda = 1 << 0,  // created with a new company and its first year
    PerNuovoAnno = 1 << 1,         // created for the year after the working year
    PerRiportoAnno = 1 << 2,       // its records are carried into the year after
    PerCancellazioneAnno = 1 << 3, // deleted by name with a year (others go by the database list)
    PerIndici = 1 << 4,            // its indexes are rebuilt
    PerIndiciRidotti = 1 << 5,     // ... also by the reduced rebuild
};

struct DescrittoreArchivio {
    const char* codice; // lower case: "pc", "kra", ...
    const char* descrittore;
    int lunghezzachiave;
    int opzioni; // 32768 for "xx", 0 for every other archive
    AmbitoArchivio ambito;
    int16_t numero;      // archive number in the error report; 0: never reported
    uint16_t operazioni; // OperazioneCatalogo bits

    bool prende(OperazioneCatalogo operazione) const { return (operazioni & operazione) != 0; }
};

// The archive of a code, matched without regard to case ("Kra" = "kra"); nullptr when unknown.
const DescrittoreArchivio* descrittorearchivio(const QString& codice);

// The archive of a code the program itself names; a code missing from the table is a
// programming error and stops the program.
const DescrittoreArchivio& archiviocatalogo(const char* codice);

// All archives: installation first, then those of a company and of a company-year.
std::span<const DescrittoreArchivio> catalogoarchivi();

// The archive's name as the engine takes it: the data folder, then (company-year) year and
// company code, or (company) the company code, then the archive code.
QString nomearchivio(const DescrittoreArchivio& archivio, const QString& cartella,
                     const QString& anno, const QString& azienda);

// True when the codes are exactly the archives the catalogue gives the operation, each once.
bool tabellacoerente(OperazioneCatalogo operazione, std::span<const char* const> codici);
// The operations check their own tables of report positions with it on their first run: a
// table that misses an archive the catalogue gives them, or names one it does not, is a
// programming error and stops the program.
void verificatabella(OperazioneCatalogo operazione, std::span<const char* const> codici);

// Creates the archive under the name with its field list, key length and option.
int16_t creadalcatalogo(const DescrittoreArchivio& archivio, const QString& nome);
