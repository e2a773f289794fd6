// The accounting year after the working year: its archives, its counters, and what it takes
// over from the working year (chart of accounts, bank and cash accounts, open due dates).
#pragma once

#include <QString>

enum class EsitoNuovoAnno {
    Effettuato,
    GiaAperti,      // the next year's marker "ct" opens already
    AnnoNonGestito, // the next year is past the last year the program handles
    Annullato,      // the confirmation was not answered Yes
    NonEffettuato,  // a step failed: nothing of the next year is left behind
};

// The whole operation of "OK", questions and messages included, on the current company and
// working year. Everything written into the next year is one transaction, and the year
// marker "ct" comes last, after the commit: a next year either exists complete or not at all.
EsitoNuovoAnno aprinuovoanno();
