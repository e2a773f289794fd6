#include "common/codifica.h"

#include <QStringView>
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

TEST(Codifica, WhatTheCodePageCannotHoldAndTheControlCharacters) {
    const struct {
        const char* testo;
        bool maiuscolo;
        const char* primo; // nullptr: every character is held
    } casi[] = {
        {"Nicolò D’Amico € Š œ ÿ", true, nullptr},
        {"Wałęsa", false, "ł"},
        {"STUDIO ŌSAKA", false, "Ō"},
        {"riga\r\n\tuno\x01\x7F", true, nullptr},
        {"x😀y", false, "😀"},
        {"10µm", false, nullptr},
        {"10µm", true, "µ"}, // upper-cased it is a Greek capital
        {"ƒ", true, "ƒ"},
        {"", true, nullptr},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        const auto primo = primononrappresentabile(QString::fromUtf8(c.testo), c.maiuscolo);
        if (c.primo == nullptr)
            EXPECT_FALSE(primo.has_value());
        else
            EXPECT_EQ(primo.value_or(QString()), QString::fromUtf8(c.primo));
    }
    const QChar senzacoppia(static_cast<char16_t>(0xD800));
    EXPECT_EQ(primononrappresentabile(QStringLiteral("a") + senzacoppia).value_or(QString()),
              QString(senzacoppia));

    EXPECT_EQ(senzacontrollo(QStringLiteral("Studio\r\nRossi\tAssociati\x1F\u0085\u2028.")),
              QStringLiteral("Studio  Rossi Associati   ."));
    const QString pulito = QStringLiteral("nulla da cambiare");
    QString copia;
    EXPECT_EQ(leggibile(pulito, copia).data(), pulito.data());
    EXPECT_TRUE(copia.isEmpty());
}

} // namespace
