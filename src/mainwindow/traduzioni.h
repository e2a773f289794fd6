// The texts of Qt's standard dialogs that Qt's own Italian catalogues leave in English.
#pragma once

#include <QTranslator>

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
