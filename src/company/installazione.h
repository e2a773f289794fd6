// The installation archives a data folder needs before the program can start, and what a new
// installation finds in them.
#pragma once

#include "common/rec_installazione.h"
#include "common/rec_param.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The 380 slot codes of the company register in their order: "AB", "AC", ... "ZV", "ZZ".
QStringList codiciaziende();

// The 25 rows of the VAT table, keys "0" and "01" to "24".
std::vector<std::pair<QString, RecCiva>> codiciivainstallazione();
// The payment terms, keys "0001" upward.
std::vector<std::pair<QString, RecCpag>> pagamentiinstallazione();
// The parameter record, key "1".
RecParam parametriinstallazione();
// The notes record, key "1".
RecParnot notesinstallazione();

// Creates, with its contents, every installation archive of the data folder that is missing;
// an archive that exists is left as it is. A failure is reported and the archives after it are
// prepared no further; the open that follows at start-up reports what is still missing.
void preparainstallazione();

// The manual of the program folder copied into the data folder, where F1 opens it, when the
// data folder has none or an older one. A copy that fails leaves what was there.
void preparamanuale(const QString& cartellaprogramma);

// With no PDF reader in the parameters (a new installation), the first reader found on the
// machine is written into them; none found leaves them as they are.
void preparalettorepdf();
