// Text widths as composing takes them: the same as laying the text out, for every font the
// parameters offer, whether or not the font's characters can be added up.
#include "printing/caratteri.h"

#include <gtest/gtest.h>

namespace {

TEST(MisureCaratteri, AWidthIsTheLaidOutAdvanceOfTheText) {
    const char* const nomi[] = {"Courier New", "Arial", "Times New Roman", "Arial Narrow"};
    const QString testi[] = {
        QString(),
        QStringLiteral("Totali progressivi:"),
        QStringLiteral("00017 15/03/2026 Fattura 12/2026   Rossi Mario S.r.l.  1.234,56 -0,01"),
        QStringLiteral("Società Città perché ÀÉÌÒÙ àèìòù ç ñ ß ÿ «»° ±§"),
        QStringLiteral("fi fl ffi ffl -> => != == <= >= www ... Th"),
        QStringLiteral("€ 1.000,00 — “virgolette” ‘x’ …"), // outside Latin-1
        QStringLiteral("Ω ∑ 漢字 emoji 😀"),
        QStringLiteral("tab\there\x7f end, soft\u00adhyphen"),
        QString(140, u'-'),
        QString(300, u'W') + QStringLiteral(" fine"),
    };
    for (const char* nome : nomi)
        for (const double dimensione : {10.0, 8.5, 6.0})
            for (const bool grassetto : {false, true}) {
                Carattere c;
                c.nome = QString::fromLatin1(nome);
                c.dimensione = dimensione;
                c.grassetto = grassetto;
                const MisureCarattere m(c);
                for (const QString& testo : testi)
                    EXPECT_EQ(m.larghezza(testo), m.metriche.horizontalAdvance(testo))
                        << nome << " " << dimensione << (grassetto ? " bold: " : ": ")
                        << testo.toStdString();
            }
}

} // namespace
