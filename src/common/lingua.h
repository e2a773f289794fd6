// The language of the three programs: Italian whatever the desktop's, and the C library's
// numbers as other programs read them.
#pragma once

#include <QIdentityProxyModel>
#include <QStringList>
#include <QTranslator>
#include <algorithm>
#include <type_traits>

// The texts of Qt's standard dialogs that Qt's own Italian catalogues leave in English.
// Answers only the texts it holds, so that installed before Qt's catalogues it is asked last
// and a later Qt catalogue that has a text keeps its own.
class TraduzioniDialoghi : public QTranslator {
    Q_OBJECT
public:
    using QTranslator::QTranslator;
    QString translate(const char* contesto, const char* testo, const char* disambiguazione,
                      int n) const override;
    bool isEmpty() const override { return false; }
};

// A file dialog's model as the dialog lists it, with the modification dates and the sizes in the
// program's Italian ("17/12/2026 10:30", "194 byte"): Qt's file model writes them in the
// system's language, which the default locale does not change.
class DateFileItaliane : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& indice, int ruolo) const override;
    // The usual longest texts of the size, kind and date columns ("1023 byte", "Documento PDF",
    // "18/12/2026 04:05"); none for the name.
    static QStringList testilunghi(int colonna);
};

// Size, kind and date of a file dialog's detailed list as wide as their headings and usual
// texts, and the name the rest, so that all four show as the dialog opens, whatever widths an
// earlier dialog left in the settings (a name column wider than the whole list). The list is a
// QTreeView, a template here so that this header needs no more than Qt Core.
template <typename Vista> void adattacolonnefile(Vista* vista) {
    auto* testata = vista->header();
    using Testata = std::remove_pointer_t<decltype(testata)>;
    using Stile = std::remove_pointer_t<decltype(vista->style())>;
    const int margine = 2 * vista->style()->pixelMetric(Stile::PM_HeaderMargin, nullptr, vista) + 8;
    testata->setStretchLastSection(false);
    testata->setSectionResizeMode(0, Testata::Stretch);
    for (int colonna = 1; colonna < 4 && colonna < testata->count(); ++colonna) {
        int larghezza = 0;
        QStringList testi = DateFileItaliane::testilunghi(colonna);
        testi << vista->model()->headerData(colonna, Qt::Horizontal).toString();
        for (const QString& t : testi)
            larghezza = std::max({larghezza, vista->fontMetrics().horizontalAdvance(t),
                                  testata->fontMetrics().horizontalAdvance(t)});
        testata->setSectionResizeMode(colonna, Testata::Interactive);
        testata->resizeSection(colonna, larghezza + margine);
    }
}

// Italian for the whole program whatever the desktop's language: the default locale (dates,
// numbers), Qt's own translations of its standard dialogs and buttons, and the program's own
// for the dialog texts Qt's leave in English. Answers whether Qt's translations were found.
// Called right after the application object, which has set the C library's locale from the
// environment: its numeric part goes back to "C" (see numericac).
bool impostaitaliano();

// Workbooks, XML, telematic files and PDFs written through C formatting (printf in the
// libraries) carry a decimal point whatever the user's locale.
void numericac();
