// The language of the three programs: Italian whatever the desktop's, and the C library's
// numbers as other programs read them.
#pragma once

#include <QIdentityProxyModel>
#include <QTranslator>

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
};

// Italian for the whole program whatever the desktop's language: the default locale (dates,
// numbers), Qt's own translations of its standard dialogs and buttons, and the program's own
// for the dialog texts Qt's leave in English. Answers whether Qt's translations were found.
// Called right after the application object, which has set the C library's locale from the
// environment: its numeric part goes back to "C" (see numericac).
bool impostaitaliano();

// Workbooks, XML, telematic files and PDFs written through C formatting (printf in the
// libraries) carry a decimal point whatever the user's locale.
void numericac();
