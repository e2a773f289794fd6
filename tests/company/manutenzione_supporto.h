// Helpers of the maintenance suites: the raw content of database files, damage done to them
// behind the engine's back, and zip files made by hand.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace manutenzione {

// Every row of every table of the database file (catalogue included), each value with its
// type, rows in their stored order: two equal contents hold the same records byte for byte.
using Contenuto = std::map<std::string, std::vector<std::string>>;
Contenuto contenuto(const std::string& database);

// The bytes of every page that holds the table or one of its indexes.
std::string paginedi(const std::string& database, const std::string& tabella);

// Writes a stored index value that does not match the record's field.
void disallineaindice(const std::string& database, const std::string& tabella,
                      const std::string& colonna);

std::string leggifile(const std::string& percorso);
void scrivifile(const std::string& percorso, const std::string& dati);

// A zip of named entries; a link entry is stored with the link mode bits.
struct Voce {
    std::string nome;
    std::string dati;
    bool collegamento = false;
};
void creazip(const std::string& percorso, const std::vector<Voce>& voci);

// Rewrites the uncompressed size an entry declares, in its local header and in the central
// directory alike, leaving its data and CRC as they are: a zip that lies about its sizes.
void dichiaradimensione(const std::string& zip, const std::string& nome, uint32_t dimensione);

// The entry names of a zip, in order.
std::vector<std::string> vocizip(const std::string& percorso);
// Extracts one entry into memory.
std::string estraivoce(const std::string& zip, const std::string& nome);

} // namespace manutenzione

#include <QString>

namespace manutenzione {

// Writes one record whose texts hold `valore` under a key of its own into every archive of the
// company-year and of the company ("bp", "nx" and "kra" included, created when missing).
void riempiarchivi(const QString& anno, const QString& codice, const std::string& valore);

} // namespace manutenzione
