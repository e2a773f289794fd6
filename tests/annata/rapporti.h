// The reports of the year composed from the archives as they stand, and every archive of the
// company and its years written out, so that two states of the data folder compare line by line.
#pragma once

#include "anno.h"

namespace annata {

std::map<QString, QStringList> rapporti();
// The printouts whose sheets the layout check reads, composed now at the installation's print
// settings (the run's own are kept).
std::vector<Foglio> fogli(const std::map<QString, QString>& codici);
Istantanea istantanea();

} // namespace annata
