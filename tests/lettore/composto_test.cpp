// The compound file the reader hands freexl, read back by the programs' own reader of compound
// files, which takes the allocation table's sectors as the header counts and lists them: a
// stream of a workbook's size (4,096 bytes at least, below which it would be a small stream for
// that reader) comes back whole, a second sector of the table from 1,023 sectors of stream on
// (with the table's own and the directory's, 1,025 entries), a third from 2,047.
#include "common/formulexls.h"
#include "lettore/composto.h"
#include "support/biff.h"

#include <gtest/gtest.h>

namespace {

TEST(Composto, TheProgramsReaderReadsTheStreamBackWholeAtEverySize) {
    for (const qint64 settori : {2, 1022, 1023, 2046, 2047}) {
        SCOPED_TRACE(settori);
        const QByteArray flusso = testsupport::biff::librodinumeri(settori * 4096);
        ASSERT_GT(flusso.size(), (settori - 1) * 4096);
        const QString copia = inmemoria(flusso);
        ASSERT_FALSE(copia.isEmpty());
        const std::optional<LibroXls> libro = LibroXls::apri(copia);
        ASSERT_TRUE(libro);
        const QByteArray letto = libro->perlalibreria();
        EXPECT_EQ(letto.size(), flusso.size());
        EXPECT_TRUE(letto == flusso);
    }
}

} // namespace
