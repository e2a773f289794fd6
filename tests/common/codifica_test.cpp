#include "common/codifica.h"

#include <gtest/gtest.h>

namespace {

TEST(Codifica, Windows1252BothWays) {
    EXPECT_EQ(inwindows1252(QStringLiteral("Aà€—ÿ")), QByteArray("A\xE0\x80\x97\xFF"));
    EXPECT_EQ(inwindows1252(QStringLiteral("Ωx😀")), QByteArray("?x?"));
    EXPECT_EQ(dawindows1252(QByteArray("\x80\x8A\x9F\xA0\xE9")), QStringLiteral("€ŠŸ\u00A0é"));
    QByteArray tutti;
    for (int b = 0; b < 256; ++b)
        tutti.append(static_cast<char>(b));
    EXPECT_EQ(inwindows1252(dawindows1252(tutti)), tutti);
}

} // namespace
