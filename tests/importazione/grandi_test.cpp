// Workbooks whose stream passes 4 MB: the reader hands freexl the stream in a compound file of
// its own, whose allocation table then takes more than one sector, and every cell is read.
#include "common/librixls.h"
#include "support/biff.h"
#include "support/datafolder.h"

#include <QFile>

namespace {

namespace b = testsupport::biff;

class LibriGrandi : public testsupport::DataFolderTest {};

// 1,022 sectors of stream fill the one sector of the table with the header's and the
// directory's; 1,023 need a second, which the header counts and lists.
TEST_F(LibriGrandi, AStreamOfMoreSectorsThanATableSectorCountsIsReadWhole) {
    for (const qint64 settori : {1022, 1023}) {
        SCOPED_TRACE(settori);
        const QByteArray flusso = b::librodinumeri(settori * 4096);
        ASSERT_GT(flusso.size(), (settori - 1) * 4096);
        ASSERT_LE(flusso.size(), settori * 4096);
        const QString percorso = QString::fromStdString(path("grande.xls"));
        {
            QFile file(percorso);
            const QByteArray dati = b::composto(flusso, QStringLiteral("Workbook"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(dati) == dati.size());
        }
        const qint64 numeri =
            (flusso.size() - b::librodinumeri(0).size()) / b::numero(0, 0, 0).size();
        qint64 letti = 0, fuoriposto = 0;
        const LetturaXls l =
            leggifoglioxls(percorso, 0, [&](const LetturaXls&, int r, int c, const QVariant& v) {
                ++letti;
                if (v != QVariant((r - 1) * 10.0 + (c - 1))) ++fuoriposto;
            });
        EXPECT_EQ(l.esito, LetturaXls::Letto) << l.rifiuto(percorso).toStdString();
        EXPECT_EQ(l.celle, numeri);
        EXPECT_EQ(letti, numeri);
        EXPECT_EQ(fuoriposto, 0);
    }
}

} // namespace
