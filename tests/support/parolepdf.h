// A PDF read back with poppler's tools: its words where they stand, and its pages' sizes.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace testsupport {

// A program that fails or takes over 30 seconds fails the test and gives an empty string, from
// which leggipdf makes no pages and no words.
inline QString esegui(const QString& programma, const QStringList& argomenti) {
    QProcess processo;
    processo.start(programma, argomenti);
    if (!processo.waitForFinished(30000) || processo.exitCode() != 0) {
        ADD_FAILURE() << programma.toStdString()
                      << " failed: " << processo.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(processo.readAllStandardOutput());
}

// A word and its box, in points from the page's top-left corner.
struct Parola {
    int pagina;
    double x, y, xfine, yfine;
    QString testo;
};

// Page n of a Parola has its size at pagine[n - 1].
struct LetturaPdf {
    std::vector<QSizeF> pagine; // points
    std::vector<Parola> parole;
};

inline LetturaPdf leggipdf(const QString& pdf) {
    const QString html = esegui(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"});
    // One pattern with two alternatives keeps pages and words in the order of the output, which is
    // what ties a word to its page. Groups 1 and 2 are filled by a page, 3 to 7 by a word.
    static const QRegularExpression voce(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word xMin=\"([0-9.]+)\" "
                       "yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    LetturaPdf letto;
    for (auto it = voce.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            letto.pagine.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        // The page is the number of page tags met so far, so it counts from 1: a word after the
        // second tag gets 2.
        letto.parole.push_back({static_cast<int>(letto.pagine.size()), m.captured(3).toDouble(),
                                m.captured(4).toDouble(), m.captured(5).toDouble(),
                                m.captured(6).toDouble(),
                                m.captured(7).replace(QLatin1String("&amp;"), QLatin1String("&"))});
    }
    return letto;
}

inline std::vector<Parola> parole(const QString& pdf) {
    return leggipdf(pdf).parole;
}

// Gives the first word equal to the whole of testo on that page, or null. The pointer goes into
// elenco, so the list must outlive it: keep the result of parole in a variable first.
inline const Parola* cerca(const std::vector<Parola>& elenco, const QString& testo,
                           int pagina = 1) {
    for (const auto& p : elenco)
        if (p.testo == testo && p.pagina == pagina) return &p;
    return nullptr;
}

} // namespace testsupport
