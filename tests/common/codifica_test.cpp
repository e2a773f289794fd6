/*
 * Checks the conversion between QString and Windows-1252 bytes, the search for the first character
 * that the code page cannot hold, and the replacement of control characters by spaces. Short fixed
 * texts give the expected results first; then one special character is moved through every place
 * of a nine-character text and passed to the three functions in turn. The tests share no state.
 */
#include "common/codifica.h"

#include <QStringView>
#include <gtest/gtest.h>

namespace {

TEST(Codifica, Windows1252BothWays) {
    EXPECT_EQ(inwindows1252(QStringLiteral("Aà€—ÿ")), QByteArray("A\xE0\x80\x97\xFF"));
    // The emoji is two UTF-16 units but gives one question mark, so a surrogate pair counts as a
    // single character.
    EXPECT_EQ(inwindows1252(QStringLiteral("Ωx😀")), QByteArray("?x?"));
    EXPECT_EQ(dawindows1252(QByteArray("\x80\x8A\x9F\xA0\xE9")), QStringLiteral("€ŠŸ\u00A0é"));
    QByteArray tutti;
    for (int b = 0; b < 256; ++b)
        tutti.append(static_cast<char>(b));
    // All 256 byte values must survive the round trip, those with no printable character included:
    // 0x81 comes back as 0x81.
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
        // With the flag set, the capital must fit too, yet the character reported is the one
        // typed: "ƒ", not its capital.
        const auto primo = primononrappresentabile(QString::fromUtf8(c.testo), c.maiuscolo);
        if (c.primo == nullptr)
            EXPECT_FALSE(primo.has_value());
        else
            EXPECT_EQ(primo.value_or(QString()), QString::fromUtf8(c.primo));
    }
    // Half a surrogate pair, with nothing after it, is reported as it stands.
    const QChar senzacoppia(static_cast<char16_t>(0xD800));
    EXPECT_EQ(primononrappresentabile(QStringLiteral("a") + senzacoppia).value_or(QString()),
              QString(senzacoppia));

    // Each control character becomes one space, so CR LF leaves two and the length does not
    // change.
    EXPECT_EQ(senzacontrollo(QStringLiteral("Studio\r\nRossi\tAssociati\x1F\u0085\u2028.")),
              QStringLiteral("Studio  Rossi Associati   ."));
    const QString pulito = QStringLiteral("nulla da cambiare");
    QString copia;
    // The same data pointer shows that a text with nothing to replace is returned without a copy.
    EXPECT_EQ(leggibile(pulito, copia).data(), pulito.data());
    EXPECT_TRUE(copia.isEmpty());
}

// Texts are taken four characters at a time: a character that needs care must be seen at every
// place of a group of four, and a conversion cut anywhere.
TEST(Codifica, EveryPlaceOfALongTextIsSeen) {
    // U+0080 and U+2028 convert to a question mark and still count as held, because they are
    // control characters; U+0100 is not one and is reported.
    const struct {
        char16_t carattere;
        char byte;
        bool controllo;
        bool tenuto;
    } casi[] = {
        {u'\x1F', '\x1F', true, true},  {u' ', ' ', false, true},
        {u'~', '~', false, true},       {u'\x7F', '\x7F', true, true},
        {u'\x80', '?', true, true},     {u'\x81', '\x81', true, true},
        {u'\xA0', '\xA0', false, true}, {u'\xFF', '\xFF', false, true},
        {u'€', '\x80', false, true},    {u'\x2028', '?', true, true},
        {u'\x100', '?', false, false},
    };
    // Two groups of four and one character over, so place 8 falls outside a full group.
    constexpr int lunghezza = 9;
    for (const auto& c : casi)
        for (int posto = 0; posto < lunghezza; ++posto) {
            SCOPED_TRACE(testing::Message() << int(c.carattere) << " at " << posto);
            QString testo(lunghezza, QLatin1Char('a'));
            testo[posto] = QChar(c.carattere);
            QByteArray atteso(lunghezza, 'a');
            atteso[posto] = c.byte;
            for (int massimo = 0; massimo <= lunghezza; ++massimo) {
                char uscita[lunghezza];
                // The output has no terminator, so the returned count gives its length; a limit of
                // 0 writes nothing.
                const qsizetype n = inwindows1252(testo, uscita, massimo);
                EXPECT_EQ(QByteArray(uscita, n), atteso.left(massimo));
            }
            QString copia;
            QString pulito = testo;
            if (c.controllo) pulito[posto] = QLatin1Char(' ');
            EXPECT_EQ(leggibile(testo, copia), pulito);
            EXPECT_EQ(primononrappresentabile(testo).value_or(QString()),
                      c.tenuto ? QString() : QString(QChar(c.carattere)));
        }
}

} // namespace
