// Whether the zip library, which the backup and the workbooks need, can be loaded: its calls
// fail alike when it is missing and when an archive is bad, and only this tells them apart.
#pragma once

#include <QString>

bool libzipdisponibile();

// Why the zip library cannot be used, to follow "...non è stato effettuato: ": that it is
// missing, or, when a file of it is there but could not be loaded (not read, not a library, a
// library it needs missing), the loader's words naming the file and the reason. uso says what
// the library does for the caller ("legge i file di backup").
QString senzalibzip(const QString& uso);
