// The archives of a new company and of its first accounting year: what each is created with,
// in the order of creation, and the records a new company-year starts with.
#pragma once

#include "common/rec_catalogo.h"

#include <QString>
#include <cstdint>
#include <span>

// A catalogue archive with the position of its creation's report.
struct ArchivioNuovo : DescrittoreArchivio {
    int16_t posizione;
};

// Every archive of a new company, in creation order ("pr" last).
std::span<const ArchivioNuovo> archivinuovaazienda();

struct ContatoreIniziale {
    const char* nome;
    int32_t valore;
    const char* testo;
    int16_t posizione; // 0: the write is not reported
};

// The counters of "pr" of a new company, in the order they are written.
std::span<const ContatoreIniziale> contatoriiniziali();

// Archive name of a row: data folder, then year and code (company-year) or code (company).
QString nomearchivionuovo(const ArchivioNuovo& archivio, const QString& anno,
                          const QString& codice);

// Creates the archives of the company `codice` and its year `anno` in order: "ct" and "si"
// with their marker records, "cc" with the cash account, "pr" with the initial counters.
// Every status is reported and the sequence goes on; nothing is undone.
void creaarchivinuovaazienda(const QString& anno, const QString& codice);
