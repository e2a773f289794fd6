// Warnings for a purchase registration dated inside a period whose register has already been
// printed for good. They only warn: the registration goes on.
#pragma once

#include <QString>

// Against the purchase VAT register (marker "regia1" of "pr"). The marker holds the month
// printed ("03": a registration of March or earlier warns, naming the month) or, after a print
// by date range, the date printed up to ("15/03/2016": a registration on or before that day
// warns, naming its month).
void controllastampaia(const QString& dataregistrazione);

// Against the accounting journal (marker "giornale", yyyymmdd). dataregistrazione is
// dd/mm/yyyy; an empty date never warns.
void controllastampagiornale(const QString& dataregistrazione);
