// Deletion of one accounting year of a company, and of the company itself with its last year.
#pragma once

#include <QString>

enum class EsitoCancellazione {
    Cancellata,      // every archive of the year went
    AziendaMancante, // no company chosen
    AnnoMancante,    // no year chosen
    AziendaCorrente, // the company in use is never deleted
    LetturaFallita,  // the company's slot could not be read, or holds another company now
    NonConfermata,
    Incompleta, // some archive could not be deleted: the year stays listed, the slot stays
};

// Deletes every archive of the year of the company (code and name as listed), after the two
// confirmations; when no other year of the company is left and every deletion succeeded, also
// the company's own archives, and frees its slot in the register. letturadataz holds the
// current company again afterwards.
EsitoCancellazione cancellaarchivi(const QString& codice, const QString& ragionesociale,
                                   const QString& anno);
