#include "common/dialoghi.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QIdentityProxyModel>
#include <QPrintDialog>

namespace {

QWidget* padre(QWidget* genitore) {
    return genitore ? genitore : QApplication::activeWindow();
}

// The file dialog writes dates and sizes in the system's language: these are the program's
// Italian ones ("17/12/2026 10:30", "194 byte").
class DateItaliane : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& indice, int ruolo) const override {
        const auto* file = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (ruolo != Qt::DisplayRole || !file) return QIdentityProxyModel::data(indice, ruolo);
        const QModelIndex origine = mapToSource(indice);
        if (indice.column() == 3)
            return QLocale().toString(file->lastModified(origine),
                                      QStringLiteral("dd/MM/yyyy HH:mm"));
        if (indice.column() == 1 && !file->isDir(origine))
            return QLocale().formattedDataSize(file->size(origine));
        return QIdentityProxyModel::data(indice, ruolo);
    }
};

void preparadialogo(QFileDialog& dialogo) {
    dialogo.setProxyModel(new DateItaliane(&dialogo));
}

QString dialogofile(QWidget* genitore, const RichiestaFile& richiesta, bool salvataggio) {
    QFileDialog dialogo(padre(genitore), richiesta.titolo, richiesta.cartella, richiesta.filtro);
    preparadialogo(dialogo);
    dialogo.setAcceptMode(salvataggio ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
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

Dialoghi*& installati() {
    static Dialoghi* d = nullptr;
    return d;
}

} // namespace

std::optional<QColor> Dialoghi::colore(QWidget* genitore, const QColor& iniziale) {
    const QColor scelto = QColorDialog::getColor(iniziale, padre(genitore));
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
    dialogo.setOption(QFileDialog::ShowDirsOnly);
    preparadialogo(dialogo);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
    return dialogo.selectedFiles().constFirst();
}

std::optional<QFont> Dialoghi::carattere(QWidget* genitore, const QFont& iniziale) {
    bool confermato = false;
    const QFont scelto = QFontDialog::getFont(&confermato, iniziale, padre(genitore));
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

void impostadialoghi(Dialoghi* altri) {
    installati() = altri;
}
