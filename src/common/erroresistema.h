// The system's reason for a failed file operation, as the user reads it: the C library's own
// text follows the language packs installed, not the program's language.
#pragma once

#include <QString>

// A short Italian text for an errno value ("permesso negato", "è una cartella"), to follow a
// colon after what failed.
QString testoerrore(int codice);
// The failure in Italian (the system's code), then the path.
QString erroresistema(int errore, const QString& percorso);
