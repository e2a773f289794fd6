/*
 * Asks the user for a colour, file, folder, font or printer through Qt's modal dialogs, and turns
 * a cancelled dialog into an empty result or false. Callers reach the dialogs through dialoghi(),
 * which returns the installed object if there is one and the built-in one otherwise. File and
 * folder requests share the same preparation of the file list.
 */
#include "common/dialoghi.h"

#include "common/lingua.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QPrintDialog>
#include <QStyle>
#include <QTreeView>

namespace {

// With no active window either, the result is null and the dialog has no parent.
QWidget* padre(QWidget* genitore) {
    return genitore ? genitore : QApplication::activeWindow();
}

void preparadialogo(QFileDialog& dialogo) {
    // The proxy goes in before the columns are adapted, because setting it changes the model the
    // view shows.
    dialogo.setProxyModel(new DateFileItaliane(&dialogo));
    auto* vista = dialogo.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (vista && vista->model()) adattacolonnefile(vista);
}

QString dialogofile(QWidget* genitore, const RichiestaFile& richiesta, bool salvataggio) {
    QFileDialog dialogo(padre(genitore), richiesta.titolo, richiesta.cartella, richiesta.filtro);
    preparadialogo(dialogo);
    dialogo.setAcceptMode(salvataggio ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet; opening requires an existing file.
    dialogo.setFileMode(salvataggio ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!salvataggio) dialogo.setOption(QFileDialog::ReadOnly);
    if (!richiesta.suffisso.isEmpty()) dialogo.setDefaultSuffix(richiesta.suffisso);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
    return dialogo.selectedFiles().constFirst();
}

Dialoghi& predefiniti() {
    static Dialoghi d;
    return d;
}

// Returns the pointer by reference, so that impostadialoghi can replace it.
Dialoghi*& installati() {
    static Dialoghi* d = nullptr;
    return d;
}

} // namespace

std::optional<QColor> Dialoghi::colore(QWidget* genitore, const QColor& iniziale) {
    const QColor scelto = QColorDialog::getColor(iniziale, padre(genitore));
    // Qt reports a cancelled choice as an invalid colour.
    if (!scelto.isValid()) return std::nullopt;
    return scelto;
}

QString Dialoghi::apri(QWidget* genitore, const RichiestaFile& richiesta) {
    return dialogofile(genitore, richiesta, false);
}

QString Dialoghi::salva(QWidget* genitore, const RichiestaFile& richiesta) {
    return dialogofile(genitore, richiesta, true);
}

QString Dialoghi::cartella(QWidget* genitore, const QString& titolo, const QString& iniziale) {
    QFileDialog dialogo(padre(genitore), titolo, iniziale);
    dialogo.setFileMode(QFileDialog::Directory);
    // Qt honours this option only in Directory mode, set just above.
    dialogo.setOption(QFileDialog::ShowDirsOnly);
    preparadialogo(dialogo);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
    return dialogo.selectedFiles().constFirst();
}

std::optional<QFont> Dialoghi::carattere(QWidget* genitore, const QFont& iniziale) {
    bool confermato = false;
    const QFont scelto = QFontDialog::getFont(&confermato, iniziale, padre(genitore));
    // On cancel getFont hands back the initial font, so only the flag tells a refusal from a
    // choice.
    if (!confermato) return std::nullopt;
    return scelto;
}

bool Dialoghi::stampante(QWidget* genitore, QPrinter& stampante) {
    QPrintDialog dialogo(&stampante, padre(genitore));
    return dialogo.exec() == QDialog::Accepted;
}

Dialoghi& dialoghi() {
    return installati() ? *installati() : predefiniti();
}

// The object is not owned: it must outlive its use here, and null brings the built-in dialogs
// back.
void impostadialoghi(Dialoghi* altri) {
    installati() = altri;
}
