// Reading Qt's file dialog as the user sees it.
#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;

namespace testsupport {

// A file of 194 bytes last modified on 17/12/2026 at 10:30, as the dialog should list it
// ("194 byte", "17/12/2026 10:30"); false when it cannot be made.
bool filedatato(const QString& percorso);

// The cells of the dialog's detailed list (name, size, kind, date) on the row of the entry, once
// the folder has been read; empty when the entry does not come up.
QStringList rigadialogofile(QFileDialog* dialogo, const QString& nome);

} // namespace testsupport
