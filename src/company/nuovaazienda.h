// A new company: a free slot of the company register and every archive of its first year.
#pragma once

#include <QString>

struct DatiNuovaAzienda {
    QString ragionesociale;
    QString indirizzo;
    QString citta;
    QString partitaiva;
    QString anno; // as typed: digits only, four of them from 1990 to 2050 to be accepted
};

enum class EsitoNuovaAzienda {
    Creata,
    AnnoMancante,  // empty or 0
    AnnoNonValido, // not four digits from 1990 to 2050
    RagioneSocialeMancante,
    GiaRegistrata,   // a company of that name exists
    AziendeEsaurite, // no slot can be given
};

// The numeric value of the year box: 0 when empty, -1 when it is not one to four digits.
int valoreanno(const QString& anno);

// Registers the company in the first slot it may take and creates its archives, then opens
// the current company's "pc", "pr" and "ct" again and reads its register entry back into
// letturadataz. A refusal shows its message (if it has one) and writes nothing. The slot's
// code goes to *codice on success.
EsitoNuovaAzienda creanuovaazienda(const DatiNuovaAzienda& dati, QString* codice = nullptr);
