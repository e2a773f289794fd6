// The chart of accounts printout, composed as plain lines page by page with the standard
// report heading (five lines: rule, date, title and page, company, rule, column heads), the
// body lines aligned with blanks for the fixed-pitch print font and the closing rule of each
// page; then laid out on the page surface.
#pragma once

#include "printing/rapporto.h"

#include <QString>
#include <QStringList>
#include <vector>

class Superficie;

SchemaRapporto schemastampapc();

// Reads "pc" (hpc) and each printed account's total (sommaimporticonto). The page breaks
// when the line counter, compared after an entry's line, exceeds righeperpagina, so a page
// never ends on the blank line that opens a mastro's group. An open or a read that fails is
// told once and makes no page (and the printout prints nothing).
std::vector<QStringList> paginestampapc(bool alfabetico, int righeperpagina);

// Page set-up from the print settings, the pages, the end of the document (which then goes
// to the printer unless anteprima).
void componistampapc(Superficie& superficie, const QString& titolo,
                     const std::vector<QStringList>& pagine, bool anteprima);

// The whole printout with the hourglass pointer, then the preview shown modally, or the
// preview switch set off after direct printing.
void stampapianoconti(const QString& titolo, bool alfabetico, bool anteprima);
