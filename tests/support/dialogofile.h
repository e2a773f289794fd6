// Reading Qt's file dialog as the user sees it.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QFileDialog;

namespace testsupport {

// A file of 194 bytes last modified on 17/12/2026 at 10:30, as the dialog should list it
// ("194 byte", "17/12/2026 10:30"); false when it cannot be made.
bool filedatato(const QString& percorso);

// The cells of the dialog's detailed list (name, size, kind, date) on the row of the entry, once
// the folder has been read; empty when the entry does not come up.
QStringList rigadialogofile(QFileDialog* dialogo, const QString& nome);

// The detailed list's columns that the dialog does not show whole without scrolling, each
// named with its heading and why: off the list's width, narrower than the entry's text in it,
// or the list beyond the dialog. Empty when name, size, kind and date all show.
QStringList colonnenascoste(QFileDialog* dialogo, const QStringList& riga);

// While it lives, the settings hold what an earlier dialog may have left there: a name column
// of 446 pixels, wider than the list of a dialog opened at 1024x768. The value before is put
// back at its end.
class NomeLargoSalvato {
public:
    NomeLargoSalvato();
    ~NomeLargoSalvato();
    NomeLargoSalvato(const NomeLargoSalvato&) = delete;
    NomeLargoSalvato& operator=(const NomeLargoSalvato&) = delete;

private:
    QVariant prima_;
};

} // namespace testsupport
