// Every archive code with the field list, primary-key length and options it is created with.
#pragma once

#include <QString>
#include <span>

struct DescrittoreArchivio {
    const char* codice; // lower case: "pc", "kra", ...
    const char* descrittore;
    int lunghezzachiave;
    int opzioni; // 32768 for "xx", 0 for every other archive
};

// The archive of a code, matched without regard to case ("Kra" = "kra"); nullptr when unknown.
const DescrittoreArchivio* descrittorearchivio(const QString& codice);

// All archives: installation first, then those of a company and of a company-year.
std::span<const DescrittoreArchivio> catalogoarchivi();
