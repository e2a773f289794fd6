/*
 * Puts Qt's texts, dates and sizes into Italian. impostaitaliano sets the default locale and
 * installs two translators: TraduzioniDialoghi, which searches the table below, and one loaded
 * from Qt's catalogues. DateFileItaliane reads that default locale whenever it writes a date or a
 * size, so impostaitaliano has to run before a file dialog shows its list. numericac stands apart,
 * since it acts on the C library's locale and not on Qt's.
 */
#include "common/lingua.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <clocale>
#include <cstring>

namespace {

struct Traduzione {
    const char* contesto;
    const char* testo;
    const char* italiano;
};

// The file dialog's kind of entry and the printer dialog's options and their properties.
constexpr Traduzione traduzioni[] = {
    {"QAbstractFileIconProvider", "Folder", "Cartella"},
    {"QAbstractFileIconProvider", "Drive", "Unità"},
    {"QPrintSettingsOutput", "Pages", "Pagine"},
    {"QPrintSettingsOutput", "Double Sided Printing", "Stampa fronte/retro"},
    {"QPrintSettingsOutput", "Off", "No"},
    {"QPrintSettingsOutput", "Long side binding", "Rilegatura sul lato lungo"},
    {"QPrintSettingsOutput", "Short side binding", "Rilegatura sul lato corto"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers "
     "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Indicare le pagine o gli intervalli separati da virgole. Un intervallo è dato da due "
     "numeri separati da un trattino. Ad esempio 3,5-7,9 stampa le pagine 3, 5, 6, 7 e 9."},
    {"QPrintPropertiesWidget", "Advanced", "Avanzate"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "Alcune opzioni sono in conflitto: correggerle."},
};

} // namespace

QString TraduzioniDialoghi::translate(const char* contesto, const char* testo, const char*,
                                      int) const {
    // A null string tells Qt that this translator has no answer, and the search goes on to the
    // next one. An empty but non-null string would count as a translation and blank the text.
    if (!contesto || !testo) return {};
    for (const Traduzione& t : traduzioni)
        if (std::strcmp(t.contesto, contesto) == 0 && std::strcmp(t.testo, testo) == 0)
            return QString::fromUtf8(t.italiano);
    return {};
}

QVariant DateFileItaliane::data(const QModelIndex& indice, int ruolo) const {
    // The file model's columns: name, size, kind, date; its path role (FilePathRole) names the
    // entry, so that this needs no more than Qt Core.
    constexpr int colonnadimensione = 1, colonnadata = 3, ruolopercorso = Qt::UserRole + 1;
    // Without a source model there is nothing to ask for the path, and the base class copes with
    // that case by itself.
    if (ruolo != Qt::DisplayRole || !sourceModel() ||
        (indice.column() != colonnadimensione && indice.column() != colonnadata))
        return QIdentityProxyModel::data(indice, ruolo);
    const QString percorso = QIdentityProxyModel::data(indice, ruolopercorso).toString();
    const QFileInfo file(percorso);
    // An entry can vanish from the disk while the dialog still lists it; the model's own text then
    // stays.
    if (percorso.isEmpty() || !file.exists()) return QIdentityProxyModel::data(indice, ruolo);
    // The date is answered before the folder test, so folders get theirs too, while their size is
    // left to the model.
    if (indice.column() == colonnadata)
        return QLocale().toString(file.lastModified(), QStringLiteral("dd/MM/yyyy HH:mm"));
    if (file.isDir()) return QIdentityProxyModel::data(indice, ruolo);
    return QLocale().formattedDataSize(file.size());
}

QStringList DateFileItaliane::testilunghi(int colonna) {
    const QLocale italiano;
    switch (colonna) {
    case 1:
        // Sizes step to the next unit at 1024, so 1023 is the largest written in bytes; 999990 /
        // 1024 gives 976,55, three digits before the comma and two after.
        return {italiano.formattedDataSize(1023), italiano.formattedDataSize(999'990)};
    case 2:
        return {QStringLiteral("Cartella"), QStringLiteral("Documento PDF")};
    case 3:
        return {QStringLiteral("00/00/0000 00:00")};
    default:
        return {};
    }
}

void numericac() {
    // Only the numeric category changes, but for the whole process: a later setlocale on LC_ALL
    // would undo it.
    std::setlocale(LC_NUMERIC, "C");
}

bool impostaitaliano() {
    numericac();
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    QLocale::setDefault(italiano);
    // The translators live as long as the program; a second call finds them loaded.
    const QString nome = QStringLiteral("traduzioni_it");
    QCoreApplication* programma = QCoreApplication::instance();
    // On a second call the answer comes from the presence of qt_it, so it repeats what the first
    // call answered.
    if (programma->findChild<QTranslator*>(nome))
        return programma->findChild<QTranslator*>(QStringLiteral("qt_it")) != nullptr;
    // Asked last: Qt's own catalogues answer first wherever they hold a text.
    auto* proprie = new TraduzioniDialoghi(programma);
    proprie->setObjectName(nome);
    QCoreApplication::installTranslator(proprie);
    // "qt" gathers the catalogues of every Qt module installed; "qtbase" alone where it is
    // missing.
    auto* qt = new QTranslator(programma);
    qt->setObjectName(QStringLiteral("qt_it"));
    const QString cartella = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool caricato = false;
    for (const char* catalogo : {"qt", "qtbase"})
        if (!caricato)
            caricato =
                qt->load(italiano, QString::fromLatin1(catalogo), QStringLiteral("_"), cartella);
    if (!caricato) {
        // Deleting it also takes it from the application's children, which keeps a later call from
        // finding qt_it. The locale and the program's own texts remain in force.
        delete qt;
        return false;
    }
    QCoreApplication::installTranslator(qt);
    return true;
}
