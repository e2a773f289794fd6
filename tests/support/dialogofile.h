// Reading Qt's file dialog as the user sees it.
#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;

namespace testsupport {

// The cells of the dialog's detailed list (name, size, kind, date) on the row of the entry, once
// the folder has been read; empty when the entry does not come up.
QStringList rigadialogofile(QFileDialog* dialogo, const QString& nome);

} // namespace testsupport
